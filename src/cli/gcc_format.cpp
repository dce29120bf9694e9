// --format=gcc: one line per error or warning, "FILE:LINE: SEVERITY: MESSAGE", as editors
// and CI systems read compiler messages.

#include "formatter.h"
#include "output_text.h"

namespace zq::cli {
namespace {

// `message` is UTF-8; the path is the system's bytes. A finding of the file as a whole (line
// 0, found before its first byte) names the file alone, as compilers do.
void appendLine(std::string &out, std::string_view path, LineNumber line, FindingKind severity,
                std::string_view message)
{
    out += gccText(path);
    if (line > 0)
        out += ':' + std::to_string(line);
    out += std::string(": ") + Severity_name(severity) + ": " + gccText(message) + '\n';
}

class GccFormatter : public Formatter {
public:
    void file(const CheckedFile &file, std::string &out) override
    {
        // A file an area list names but that cannot be read is the list's line's fault.
        const bool atListLine = !file.result.opened && file.listLine > 0;
        for (const Finding &finding : file.result.findings) {
            if (finding.kind == FindingKind::Summary)
                continue;
            if (atListLine && finding.line == 0)
                appendLine(out, file.list, file.listLine, finding.kind,
                           reportText(finding.message));
            else
                appendLine(out, file.path, finding.line, finding.kind, reportText(finding.message));
        }
    }

    void footer(const WorldResult *world, std::string &out) override
    {
        if (world)
            Append_world_gcc_lines(*world, out);
    }
};

}  // namespace

void Append_world_gcc_lines(const WorldResult &world, std::string &out)
{
    // The message is ASCII but for the file names it quotes, which keep their bytes.
    for (const WorldFinding &finding : world.findings)
        appendLine(out, world.paths[finding.area], finding.line, FindingKind::Warning,
                   finding.message);
}

std::unique_ptr<Formatter> Make_gcc_formatter()
{
    return std::make_unique<GccFormatter>();
}

}  // namespace zq::cli
