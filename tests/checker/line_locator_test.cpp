#include "checker/check_area.h"
#include "checker/check_report.h"
#include "checker/check_run.h"

#include "../support/built_in_constants.h"
#include "../support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zq {
namespace {

// The line of the last character before each position of `text`, counted one byte at a time.
std::vector<int> LinesByWalking(const std::string &text)
{
    std::vector<int> lines(text.size() + 1, 0);
    int line = 1;
    for (std::size_t position = 1; position <= text.size(); ++position) {
        lines[position] = line;
        line += text[position - 1] == '\n';
    }
    return lines;
}

TEST(LineLocator, CountsLongTextsInBlocksAsByWalking)
{
    // Line feeds packed together (more than a byte can count), spread out, and on either side of
    // the edges of blocks of 255, 4032 and 8064 bytes, up to the text's last byte.
    std::string text(17000, 'x');
    for (std::size_t i = 0; i < 8300; ++i)
        text[i] = '\n';
    for (const std::size_t block : {255, 4032, 8064}) {
        for (std::size_t edge = block; edge < text.size(); edge += block) {
            text[edge - 1] = '\n';
            text[edge] = '\n';
        }
    }
    for (std::size_t i = 9000; i < text.size(); i += 7)
        text[i] = '\n';
    text.back() = '\n';
    const std::vector<int> expected = LinesByWalking(text);

    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "wide steps" : "narrow steps");
        setWideLineCounting(wide);
        LineLocator rising;
        LineLocator falling;
        LineLocator pushedBack;  // two steps forward, one back, as a reader that pushes back
        for (std::size_t position = 0; position <= text.size(); ++position) {
            SCOPED_TRACE(position);
            LineLocator fresh;
            EXPECT_EQ(fresh.lineAt(text, position), expected[position]);
            EXPECT_EQ(rising.lineAt(text, position), expected[position]);
            EXPECT_EQ(falling.lineAt(text, text.size() - position),
                      expected[text.size() - position]);
            const std::size_t ahead = std::min(position + 1, text.size());
            EXPECT_EQ(pushedBack.lineAt(text, position + 1), expected[ahead]);
            EXPECT_EQ(pushedBack.lineAt(text, position), expected[position]);
        }
    }
    setWideLineCounting(true);
}

// The bytes the line locators of a whole check look at, with the world's facts recorded.
std::size_t LineCountingWork(const std::string &area)
{
    AreaFacts facts;
    auto run = std::make_unique<CheckRun>(BorrowedBytes{area}, Built_in_constants());
    run->facts = &facts;
    Check_run(*run);
    return run->lines.bytesCounted() + run->factLines.bytesCounted();
}

// Each repetition makes the readers push back and report an error: the line of every one
// must cost what the bytes since the one before cost, not a count from the file's start.
TEST(LineLocator, AWholeCheckCountsLinesInTimeLinearInTheFilesSize)
{
    for (const std::string pattern : {"#MOBILES\n#X\n", "#MOBILES\n#OBJECTS\n#ROOMS\n"}) {
        SCOPED_TRACE(pattern);
        std::string small;
        for (int i = 0; i < 2000; ++i)
            small += pattern;
        const std::string large = small + small + small + small;
        const std::size_t smallWork = LineCountingWork(small);
        const std::size_t largeWork = LineCountingWork(large);
        EXPECT_GT(smallWork, small.size() / 2);
        // Four times the bytes may cost four times the work, and a little more.
        EXPECT_LE(largeWork, 4 * smallWork + pattern.size() * 8) << smallWork;
    }
}

// A summary tells of a section, not of a line: a clean area's check counts no lines at all.
TEST(LineLocator, ACleanAreaCountsNoLines)
{
    const std::string area = ReadTestFile(ZQ_SOURCE_DIR "/examples/midgaard-docks.are");
    auto run = std::make_unique<CheckRun>(BorrowedBytes{area}, Built_in_constants());
    const CheckResult result = Check_run(*run);
    ASSERT_GT(result.findings.size(), 3u);
    for (const Finding &finding : result.findings) {
        EXPECT_EQ(finding.kind, FindingKind::Summary) << finding.message;
        EXPECT_EQ(finding.line, 0) << finding.message;
    }
    EXPECT_EQ(run->lines.bytesCounted(), 0u);
}

// Past 2^31 - 1 lines the report prints the count as the server's int does; the finding
// keeps the line.
TEST(CheckReport, AFindingKeepsALineTheReportsCountWrapsAt)
{
    const LineNumber line = (LineNumber{1} << 31) + 53;
    CheckReport report;
    report.appendMessage("Load_rooms: vnum 3001 repeated.\n", line);
    report.appendLineNumber(line);
    EXPECT_EQ(report.text(), "Load_rooms: vnum 3001 repeated.\nLINE: -2147483595\n");
    ASSERT_EQ(report.findings().size(), 1u);
    EXPECT_EQ(report.findings()[0].line, 2147483701);
}

}  // namespace
}  // namespace zq
