/*
 * Turns finished check results into text: the report as it stands, gcc-style lines, or one JSON
 * array. The functions only build strings and print nothing. The gcc and JSON forms leave Summary
 * findings out of their lists of findings; formatJson() instead has loadedCounts() read those
 * messages back into numbers for its "loaded" object.
 */
#include "report_formats.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

namespace zq::cli {
namespace {

// Whatever is not Error is named a warning, so callers skip Summary findings before asking.
const char *severityName(FindingKind kind)
{
    return kind == FindingKind::Error ? "error" : "warning";
}

// JSON text for a byte string; bytes above 127 stand for the ANSI characters of the same code.
void appendJsonString(std::string &out, std::string_view text)
{
    out += '"';
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += ch;
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += ch;
        }
    }
    out += '"';
}

// "Loaded 12 Mobiles." counts 12 mobiles; "Loaded Area." counts one area section.
std::map<std::string, long> loadedCounts(const CheckResult &result)
{
    std::map<std::string, long> counts;
    for (const Finding &finding : result.findings) {
        if (finding.kind != FindingKind::Summary)
            continue;
        // The message must hold at least six bytes, since substr() throws when it starts past the
        // end. "Loaded 12 Mobiles." leaves " 12 Mobiles." here, and "12 Mobiles" after the
        // trimming.
        std::string_view what = std::string_view(finding.message).substr(6);  // "Loaded"
        while (what.starts_with(' '))
            what.remove_prefix(1);
        if (what.ends_with('.'))
            what.remove_suffix(1);
        long count = 1;
        const std::size_t digits =
            std::find_if(what.begin(), what.end(),
                         [](char c) { return !(c == '-' || (c >= '0' && c <= '9')); })
            - what.begin();
        if (digits > 0) {
            // strtol() needs a null-terminated string, which a view into the message is not, hence
            // the copy.
            count = std::strtol(std::string(what.substr(0, digits)).c_str(), nullptr, 10);
            what.remove_prefix(digits);
            while (what.starts_with(' '))
                what.remove_prefix(1);
        }
        // Adds up, so two "Loaded Area." messages give Area 2. The map also puts the names in
        // sorted order for the JSON.
        counts[std::string(what)] += count;
    }
    return counts;
}

} // namespace

int countOf(const CheckResult &result, FindingKind kind)
{
    return static_cast<int>(std::count_if(result.findings.begin(), result.findings.end(),
                                          [kind](const Finding &f) { return f.kind == kind; }));
}

std::string formatReport(const CheckedFile &file)
{
    return file.result.report;
}

std::string formatGcc(const CheckedFile &file)
{
    std::string out;
    for (const Finding &finding : file.result.findings) {
        if (finding.kind == FindingKind::Summary)
            continue;
        out += file.path + ':' + std::to_string(finding.line) + ": "
            + severityName(finding.kind) + ": " + finding.message + '\n';
    }
    return out;
}

std::string formatJson(const std::vector<CheckedFile> &files)
{
    std::string out = "[";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const CheckResult &result = files[i].result;
        out += i == 0 ? "\n  {\"path\": " : ",\n  {\"path\": ";
        appendJsonString(out, files[i].path);
        out += ", \"opened\": ";
        out += result.opened ? "true" : "false";
        out += ",\n   \"errors\": " + std::to_string(countOf(result, FindingKind::Error));
        out += ", \"warnings\": " + std::to_string(countOf(result, FindingKind::Warning));
        out += ",\n   \"loaded\": {";
        bool first = true;
        for (const auto &[what, count] : loadedCounts(result)) {
            out += first ? "" : ", ";
            first = false;
            appendJsonString(out, what);
            out += ": " + std::to_string(count);
        }
        out += "},\n   \"findings\": [";
        // The loop over the counts may have cleared the flag; without this reset the first finding
        // would start with a comma.
        first = true;
        for (const Finding &finding : result.findings) {
            if (finding.kind == FindingKind::Summary)
                continue;
            out += first ? "\n    {\"reader\": " : ",\n    {\"reader\": ";
            first = false;
            appendJsonString(out, finding.reader);
            out += ", \"severity\": \"";
            out += severityName(finding.kind);
            out += "\", \"line\": " + std::to_string(finding.line) + ", \"message\": ";
            appendJsonString(out, finding.message);
            out += '}';
        }
        // `first` is still true when no error or warning was written, and the list then closes on
        // the same line as "[]".
        out += first ? "]}" : "\n   ]}";
    }
    // No files at all gives "[]" and a line feed, still a valid array.
    out += files.empty() ? "]\n" : "\n]\n";
    return out;
}

} // namespace zq::cli
