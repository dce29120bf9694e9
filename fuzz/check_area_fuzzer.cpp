// Checks arbitrary bytes as an area file. Every run must end with "Finished.\n", every
// "LINE: N" of the report must follow the message of its own error finding, found at line N,
// and no finding may lie past the input's last line.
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
    std::fprintf(stderr, "%s\n--- report ---\n%s--- end ---\n", what, report.c_str());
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

// Pairs each "LINE: N" with the next error finding, in report order, that holds the text
// just before it and was found at line N; a LINE no finding takes, or one that would need a
// finding a second time, is a fault.
void checkLineNumbers(const zq::CheckResult &result)
{
    const std::vector<std::string_view> lines = linesOf(result.report);
    std::size_t next = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int number = lineNumberOf(lines[i]);
        if (number < 0)
            continue;
        const auto owner = std::find_if(
            result.findings.begin() + static_cast<std::ptrdiff_t>(next), result.findings.end(),
            [&](const zq::Finding &finding) {
                return finding.kind == zq::FindingKind::Error && finding.line == number
                    && std::string_view(finding.message).ends_with(lines[i - 1]);
            });
        if (owner == result.findings.end())
            fail("a LINE of the report belongs to no finding of its own", result.report);
        next = static_cast<std::size_t>(owner - result.findings.begin()) + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const zq::BitvectorList constants = [] {
        zq::BitvectorList list;
        zq::Load_default_bitvectors(list);
        return list;
    }();
    std::string bytes(reinterpret_cast<const char *>(data), size);
    const int lastLine = lastLineOf(bytes);
    const zq::CheckResult result = zq::Check_area_text(std::move(bytes), constants);
    if (!result.report.ends_with("Finished.\n"))
        fail("the report does not end with \"Finished.\"", result.report);
    checkLineNumbers(result);
    for (const zq::Finding &finding : result.findings) {
        if (finding.line < 0 || finding.line > lastLine)
            fail("a finding lies past the input's last line", result.report);
    }
    return 0;
}
