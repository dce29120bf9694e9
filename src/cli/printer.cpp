/*
 * Passes results through the formatter to the output and gathers the exit status alongside. The
 * constructor writes the header, file() takes each checked file, and finish() writes the footer
 * and returns the status, so it has to come last.
 */
#include "printer.h"

#include <cstdio>

namespace zq::cli {

Printer::Printer(Formatter &formatter, const RunInfo &run, Failing failing, Output &output)
    : m_formatter(formatter)
    , m_status(failing)
    , m_output(output)
{
    m_formatter.header(run, m_text);
    flush();
}

void Printer::file(CheckedFile file, const FindingChoice &choice)
{
    // Comes before the status and the formatter, so that a finding left out counts in neither.
    choice.apply(file.result.findings);
    if (!file.result.opened)
        std::fprintf(stderr, "zqcheck-cli: %s: %s\n", file.path.c_str(),
                     file.result.failure.c_str());
    m_status.file(file.result);
    if (m_formatter.printsReportAsIs()) {
        // Nothing waits in m_text: each call flushes what it appends.
        m_output.write(file.result.report);
        return;
    }
    m_formatter.file(file, m_text);
    flush();
}

int Printer::finish(const WorldResult *world, const FindingChoice &choice)
{
    std::vector<WorldFinding> counted;
    WorldResult chosen;
    if (world) {
        // The choice edits this copy, as `world` is const.
        counted.assign(world->findings.begin(), world->findings.end());
        choice.apply(counted);
        chosen = {world->paths, counted};
        m_status.world(counted);
    }
    m_formatter.footer(world ? &chosen : nullptr, m_text);
    flush();
    return m_status.code();
}

void Printer::flush()
{
    m_output.write(m_text);
    // Without this the next flush would write the same text again.
    m_text.clear();
}

}  // namespace zq::cli
