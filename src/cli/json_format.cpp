// --format=json: an array with one object per file; a world run wraps it as
// {"files": [...], "world": {"areas", "warnings", "findings"}}.

#include "formatter.h"
#include "output_text.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace zq::cli {
namespace {

// "Loaded 12 Mobiles." counts 12 mobiles; "Loaded Area." counts one area section.
std::map<std::string, long> loadedCounts(const CheckResult &result)
{
    // Sorted by name, so the output order does not depend on the order of the summaries.
    std::map<std::string, long> counts;
    for (const Finding &finding : result.findings) {
        if (finding.kind != FindingKind::Summary)
            continue;
        // Relies on each summary starting with the six letters of "Loaded". "Loaded 12 Mobiles."
        // becomes " 12 Mobiles.", then "12 Mobiles", and is stored as 12 under "Mobiles".
        std::string_view what = std::string_view(finding.message).substr(6);  // "Loaded"
        while (what.starts_with(' '))
            what.remove_prefix(1);
        if (what.ends_with('.'))
            what.remove_suffix(1);
        // Stands when no number follows, as in "Loaded Area."
        long count = 1;
        const std::size_t digits =
            std::find_if(what.begin(), what.end(),
                         [](char c) { return !(c == '-' || (c >= '0' && c <= '9')); })
            - what.begin();
        if (digits > 0) {
            // strtol needs a terminated string, which a view into the message is not, hence the
            // copy.
            count = std::strtol(std::string(what.substr(0, digits)).c_str(), nullptr, 10);
            what.remove_prefix(digits);
            while (what.starts_with(' '))
                what.remove_prefix(1);
        }
        // A new name starts at 0, so summaries that share a name add up.
        counts[std::string(what)] += count;
    }
    return counts;
}

std::size_t countOf(const CheckResult &result, FindingKind kind)
{
    return static_cast<std::size_t>(
        std::count_if(result.findings.begin(), result.findings.end(),
                      [kind](const Finding &f) { return f.kind == kind; }));
}

// Writes the last member of a file's object and also closes that object, so nothing may be
// appended to it afterwards.
void appendFindings(std::string &out, const CheckResult &result)
{
    out += "\"findings\": [";
    bool first = true;
    for (const Finding &finding : result.findings) {
        if (finding.kind == FindingKind::Summary)
            continue;
        // The separator goes before each finding but the first; `first` cannot be replaced by an
        // index, since skipped summaries take up places in the list.
        out += first ? "\n    {\"reader\": " : ",\n    {\"reader\": ";
        first = false;
        appendJsonString(out, reportText(finding.reader));
        // The message kind names the help page: zqcheck-cli --explain KIND.
        out += ", \"kind\": ";
        appendJsonString(out, finding.messageKind);
        out += ", \"severity\": \"";
        out += Severity_name(finding.kind);
        out += "\", \"line\": " + std::to_string(finding.line) + ", \"message\": ";
        appendJsonString(out, reportText(finding.message));
        out += '}';
    }
    // With no findings the array closes on the same line, as "[]".
    out += first ? "]}" : "\n   ]}";
}

// Writes one JSON document in pieces: header() opens it, file() adds an object per call and
// footer() closes it. The text parses only once all three have run in that order.
class JsonFormatter : public Formatter {
public:
    void header(const RunInfo &run, std::string &out) override
    {
        // The brace opened for a world run is closed by footer() only when it gets a WorldResult,
        // so `run.world` and that pointer must agree.
        out += run.world ? "{\"files\": [" : "[";
    }

    void file(const CheckedFile &file, std::string &out) override
    {
        const CheckResult &result = file.result;
        // The comma comes before the object because file() cannot know whether another file
        // follows. The count lives across calls, so one formatter serves one run.
        out += m_files++ == 0 ? "\n  {\"path\": " : ",\n  {\"path\": ";
        appendJsonPath(out, file.path);
        out += ", \"opened\": ";
        out += result.opened ? "true" : "false";
        out += ",\n   \"errors\": " + std::to_string(countOf(result, FindingKind::Error));
        out += ", \"warnings\": " + std::to_string(countOf(result, FindingKind::Warning));
        out += ",\n   \"loaded\": {";
        bool first = true;
        for (const auto &[what, count] : loadedCounts(result)) {
            out += first ? "" : ", ";
            first = false;
            appendJsonString(out, reportText(what));
            out += ": " + std::to_string(count);
        }
        out += "},\n   ";
        appendFindings(out, result);
    }

    void footer(const WorldResult *world, std::string &out) override
    {
        // A run without files gives "[]".
        out += m_files == 0 ? "]" : "\n]";
        if (!world) {
            out += '\n';
            return;
        }
        // Each world finding counts as a warning, so the total is the size of the list and the
        // entries carry no severity.
        out += ",\n \"world\": {\"areas\": " + std::to_string(world->paths.size())
            + ", \"warnings\": " + std::to_string(world->findings.size()) + ", \"findings\": [";
        bool first = true;
        for (const WorldFinding &finding : world->findings) {
            out += first ? "\n  {\"path\": " : ",\n  {\"path\": ";
            first = false;
            appendJsonPath(out, world->paths[finding.area]);
            out += ", \"line\": " + std::to_string(finding.line) + ", \"kind\": ";
            appendJsonString(out, finding.kind);
            out += ", \"message\": ";
            // The message is ASCII but for the file names it quotes, which keep their bytes.
            appendJsonPath(out, finding.message);
            out += '}';
        }
        // Closes the findings, the world object and the outer object that header() opened.
        out += first ? "]}}\n" : "\n ]}}\n";
    }

private:
    std::size_t m_files = 0;
};

}  // namespace

std::unique_ptr<Formatter> Make_json_formatter()
{
    return std::make_unique<JsonFormatter>();
}

}  // namespace zq::cli
