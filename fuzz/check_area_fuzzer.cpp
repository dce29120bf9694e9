// Checks arbitrary bytes as an area file. Every run must end with "Finished.\n", every
// "LINE: N" of the report must follow the message of its own error finding, found at line N,
// no finding may lie past the input's last line, and recording a reading map changes nothing
// of the report while its tokens lie in order up to its stop.
//
//   fuzz/run.sh check_area [SECONDS]

#include "checker/bitvector_list.h"
#include "checker/check_area.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void fail(const char *what, const std::string &report)
{
    std::fprintf(stderr, "%s\n--- report ---\n", what);
    std::fwrite(report.data(), 1, report.size(), stderr);
    std::fprintf(stderr, "--- end ---\n");
    std::abort();
}

// The number of the input's last line, as the line locator counts: a final line without a
// line feed counts, and an empty input has none.
int lastLineOf(std::string_view bytes)
{
    const auto lineFeeds = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
    return lineFeeds + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
}

// The report's lines split at line feeds, without the carriage returns around them (the
// "\n\r" line end leaves one at the start of the next line).
std::vector<std::string_view> linesOf(std::string_view report)
{
    std::vector<std::string_view> lines;
    while (!report.empty()) {
        while (report.starts_with('\r'))
            report.remove_prefix(1);
        const auto end = report.find('\n');
        std::string_view line = report.substr(0, end);
        while (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        report.remove_prefix(end == std::string_view::npos ? report.size() : end + 1);
    }
    return lines;
}

// The N of a line "LINE: N", or -1 for any other line.
int lineNumberOf(std::string_view line)
{
    constexpr std::string_view prefix = "LINE: ";
    if (!line.starts_with(prefix) || line.size() == prefix.size() || line.size() > 16)
        return -1;
    int number = 0;
    for (const char c : line.substr(prefix.size())) {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

// The indexes of the findings whose message spans lines (it quotes a string of the input).
std::vector<std::size_t> multiLineMessages(const zq::CheckResult &result)
{
    std::vector<std::size_t> indexes;
    for (std::size_t index = 0; index < result.findings.size(); ++index) {
        if (result.findings[index].message.find_first_of("\r\n") != std::string::npos)
            indexes.push_back(index);
    }
    return indexes;
}

// Whether a line of the report lies inside one of these messages from finding `first` on:
// a quoted string may hold a line that reads "LINE: N".
bool isInsideMessage(const zq::CheckResult &result, const std::vector<std::size_t> &multiLine,
                     std::size_t first, std::string_view line)
{
    for (auto index = std::lower_bound(multiLine.begin(), multiLine.end(), first);
         index != multiLine.end(); ++index) {
        const std::string_view message = result.findings[*index].message;
        for (auto at = message.find(line); at != std::string_view::npos;
             at = message.find(line, at + 1)) {
            if (at > 0 && (message[at - 1] == '\n' || message[at - 1] == '\r'))
                return true;
        }
    }
    return false;
}

// Pairs each "LINE: N" with the next error finding, in report order, that holds the text
// just before it and was found at line N; a LINE no finding takes, or one that would need a
// finding a second time, is a fault.
void checkLineNumbers(const zq::CheckResult &result)
{
    const std::vector<std::string_view> lines = linesOf(result.report);
    const std::vector<std::size_t> multiLine = multiLineMessages(result);
    std::size_t next = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int number = lineNumberOf(lines[i]);
        if (number < 0 || isInsideMessage(result, multiLine, next, lines[i]))
            continue;
        const auto owner =
            std::find_if(result.findings.begin() + static_cast<std::ptrdiff_t>(next),
                         result.findings.end(), [&](const zq::Finding &finding) {
                             return finding.kind == zq::FindingKind::Error && finding.line == number
                                 && std::string_view(finding.message).ends_with(lines[i - 1]);
                         });
        if (owner == result.findings.end()) {
            std::fprintf(stderr, "report line %zu: ", i + 1);
            fail("a LINE of the report belongs to no finding of its own", result.report);
        }
        next = static_cast<std::size_t>(owner - result.findings.begin()) + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const zq::BitvectorList constants = [] {
        zq::BitvectorList list;
        zq::Load_default_bitvectors(list);
        return list;
    }();
    std::string bytes(reinterpret_cast<const char *>(data), size);
    const int lastLine = lastLineOf(bytes);
    zq::ReadingMap map;
    const zq::CheckResult mapped = zq::Check_area_text(bytes, constants, nullptr, &map);
    const zq::CheckResult result = zq::Check_area_text(std::move(bytes), constants);
    if (mapped.report != result.report || mapped.findings != result.findings)
        fail("recording a reading map changes the report", result.report);
    std::size_t end = 0;
    for (std::size_t index = 0; index < map.tokenCount(); ++index) {
        const zq::MapToken token = map.token(index);
        if (token.offset < end || token.length == 0)
            fail("the reading map's tokens overlap or are empty", result.report);
        end = std::size_t{token.offset} + token.length;
    }
    if (end > map.stop().offset || map.stop().offset > size)
        fail("the reading map reads past its stop or past the input", result.report);
    if (!result.report.ends_with("Finished.\n"))
        fail("the report does not end with \"Finished.\"", result.report);
    checkLineNumbers(result);
    for (const zq::Finding &finding : result.findings) {
        if (finding.line < 0 || finding.line > lastLine)
            fail("a finding lies past the input's last line", result.report);
    }
    return 0;
}
