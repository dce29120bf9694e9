/*
 * Turns the findings of a world check into text, as a report, as plain warning lines or as JSON.
 * The report wraps the warning lines in a heading and a count, so both share one line format. A
 * finding names its area by index, so `files` must be in the same order as the areas that were
 * checked.
 */
#include "world_format.h"

namespace zq::cli {
namespace {

// The index is not checked here: finding.area must be less than files.size().
std::string Gcc_line(const std::vector<CheckedFile> &files, const WorldFinding &finding)
{
    return gccText(files[finding.area].path) + ':' + std::to_string(finding.line)
        + ": warning: " + gccText(finding.message) + '\n';
}

}  // namespace

std::string formatWorldReport(const std::vector<CheckedFile> &files,
                              const std::vector<WorldFinding> &findings)
{
    std::string out = "World check of " + std::to_string(files.size())
        + (files.size() == 1 ? " area:\n" : " areas:\n");
    out += formatWorldGcc(files, findings);
    out += "World check: " + std::to_string(findings.size())
        + (findings.size() == 1 ? " warning.\n" : " warnings.\n");
    return out;
}

std::string formatWorldGcc(const std::vector<CheckedFile> &files,
                           const std::vector<WorldFinding> &findings)
{
    std::string out;
    for (const WorldFinding &finding : findings)
        out += Gcc_line(files, finding);
    return out;
}

std::string formatWorldJson(const std::vector<CheckedFile> &files,
                            const std::vector<WorldFinding> &findings)
{
    std::string out = "{\"files\": " + formatJson(files);
    // Without this the comma that follows would start a new line instead of standing right after
    // the closing bracket.
    out.pop_back();  // the array's line end
    out += ",\n \"world\": {\"areas\": " + std::to_string(files.size())
        + ", \"warnings\": " + std::to_string(findings.size()) + ", \"findings\": [";
    bool first = true;
    for (const WorldFinding &finding : findings) {
        out += first ? "\n  {\"path\": " : ",\n  {\"path\": ";
        first = false;
        appendJsonPath(out, files[finding.area].path);
        out += ", \"line\": " + std::to_string(finding.line) + ", \"kind\": ";
        appendJsonString(out, finding.kind);
        out += ", \"message\": ";
        // The message is ASCII but for the file names it quotes, which keep their bytes.
        appendJsonPath(out, finding.message);
        out += '}';
    }
    // `first` is still true when there were no findings, and the array then closes as "[]". The
    // two braces end "world" and the outer object.
    out += first ? "]}}\n" : "\n ]}}\n";
    return out;
}

}  // namespace zq::cli
