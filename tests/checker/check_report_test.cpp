/*
 * Feeds message pieces and line numbers to a CheckReport and checks its two outputs, the running
 * text and the list of findings. The first test plays a table of append sequences, the second
 * varies the characters before a message's colon, and the third takes the findings out of a report
 * and destroys it before reading them. Order matters: a piece can extend the message before it,
 * and a line number closes that message.
 */
#include "checker/check_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zq {
namespace {

// One call of a report: a message piece at a line, or the line number that follows one.
struct Append {
    std::string text;  // empty for appendLineNumber
    LineNumber line = 0;
};

// The message is expected without its final line end, and the reader is empty for a summary or
// when no valid name stands before the colon.
struct Expected {
    std::string reader;
    FindingKind kind;
    std::string message;
    LineNumber line;
};

TEST(CheckReport, MakesFindingsOfTheMessagesItIsGiven)
{
    // At 5013 characters the message must still take the continuation after it and keep its full
    // text.
    const std::string longMessage = "Load_rooms: " + std::string(5000, 'a') + ".";
    // The kind follows from the calls: a line number after the message or an "ERROR:" inside it
    // makes an Error, and a reader's message with neither is a Warning. A following number also
    // replaces the line, so a message given at 5 and followed by 7 is expected at 7.
    const struct {
        const char *name;
        std::vector<Append> appends;
        std::vector<Expected> findings;
    } cases[] = {
        {"followed by its line",
         {{"Load_rooms: vnum 3001 repeated.\n", 5}, {"", 7}},
         {{"Load_rooms", FindingKind::Error, "Load_rooms: vnum 3001 repeated.", 7}}},
        {"marked without a line",
         {{"Load_mobiles:  ERROR: tough mob 11.\n", 2}},
         {{"Load_mobiles", FindingKind::Error, "Load_mobiles:  ERROR: tough mob 11.", 2}}},
        {"a warning, its line end of either kind",
         {{"Load_rooms: a.\r\n", 3}, {"Load_rooms: b.\n", 4}},
         {{"Load_rooms", FindingKind::Warning, "Load_rooms: a.", 3},
          {"Load_rooms", FindingKind::Warning, "Load_rooms: b.", 4}}},
        {"a summary is never a continuation",
         {{"Load_rooms: x.\n", 1}, {"Loaded Rooms.\n", 9}},
         {{"Load_rooms", FindingKind::Warning, "Load_rooms: x.", 1},
          {"", FindingKind::Summary, "Loaded Rooms.", 9}}},
        {"in pieces, at the first piece's line",
         {{"Load_objects: vnum 5 has", 3}, {" flag not 'DES'.\n", 4}, {"", 4}},
         {{"Load_objects", FindingKind::Error, "Load_objects: vnum 5 has flag not 'DES'.", 4}}},
        {"a piece naming no reader continues the one before",
         {{"Load_objects: vnum 5 has flag not 'DES'.\n", 3}, {"X\n", 3}, {"", 3}},
         {{"Load_objects", FindingKind::Error, "Load_objects: vnum 5 has flag not 'DES'. X", 3}}},
        {"a long message continued",
         {{longMessage + "\n", 1}, {"Y\n", 1}},
         {{"Load_rooms", FindingKind::Warning, longMessage + " Y", 1}}},
        {"no reader when the text before the colon is no name",
         {{"Bad name: ERROR: x.\n", 1}, {"", 1}, {":x\n", 2}, {"", 2}, {"NoColon\n", 3}},
         {{"", FindingKind::Error, "Bad name: ERROR: x.", 1},
          {"", FindingKind::Error, ":x", 2},
          {"", FindingKind::Warning, "NoColon", 3}}},
        {"a continuation after a closed message is a message",
         {{"Load_rooms: a.\n", 1}, {"", 1}, {"X\n", 2}},
         {{"Load_rooms", FindingKind::Error, "Load_rooms: a.", 1},
          {"", FindingKind::Warning, "X", 2}}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        CheckReport report;
        std::string text;
        for (const Append &append : test.appends) {
            if (append.text.empty()) {
                report.appendLineNumber(append.line);
                // The text keeps the pieces byte for byte, line ends included, even where the
                // finding drops or joins them.
                text += "LINE: " + std::to_string(append.line) + "\n";
            } else {
                report.appendMessage(append.text, append.line);
                text += append.text;
            }
        }
        // Plain text must neither make a finding nor continue the last message, which some rows
        // leave open.
        report.appendPlain("Finished.\n");
        EXPECT_EQ(report.text(), text + "Finished.\n");
        ASSERT_EQ(report.findings().size(), test.findings.size());
        for (std::size_t i = 0; i < test.findings.size(); ++i) {
            const Finding &found = report.findings()[i];
            EXPECT_EQ(found.reader, test.findings[i].reader) << i;
            EXPECT_EQ(found.kind, test.findings[i].kind) << i;
            EXPECT_EQ(found.message, test.findings[i].message) << i;
            EXPECT_EQ(found.line, test.findings[i].line) << i;
        }
    }
}

// The reader is the message's text before its first colon when that text is a name of
// letters, digits and underscores, however long; a character of any other kind makes it none.
TEST(CheckReport, AReaderIsTheNameBeforeTheFirstColon)
{
    const std::string characters =
        "Load_rooms0123456789_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Lengths at and on either side of 16 and 32 show up a scan that goes wrong at a block's edge.
    for (const std::size_t length : {1, 15, 16, 17, 31, 32, 33, 70}) {
        std::string name;
        for (std::size_t i = 0; i < length; ++i)
            name += characters[i % characters.size()];
        SCOPED_TRACE(name);
        CheckReport report;
        report.appendMessage(name + ": x.\n", 1);
        ASSERT_EQ(report.findings().size(), 1u);
        EXPECT_EQ(report.findings()[0].reader, name);
        // Neighbours of the letter and digit ranges, plus bytes with the high bit set: 0xC1 is 'A'
        // and 0xFA is 'z' once that bit is dropped, so a test on seven bits would accept them.
        for (const char other : {'@', '[', '`', '{', '/', ' ', '-', '\xC1', '\x81', '\xFA'}) {
            for (const std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
                std::string broken = name;
                broken[at] = other;
                CheckReport brokenReport;
                brokenReport.appendMessage(broken + ": x.\n", 1);
                ASSERT_EQ(brokenReport.findings().size(), 1u);
                EXPECT_EQ(brokenReport.findings()[0].reader, "") << int(other) << " at " << at;
            }
        }
    }
}

// Findings are values: handed over and copied, they keep their texts after the report and
// the other copies are gone, however many a run made.
TEST(CheckReport, FindingsKeepTheirTextsAfterTheReportIsGone)
{
    const auto messageOf = [](int n) {
        return "Load_rooms: vnum " + std::to_string(n) + " " + std::string(n % 300, 'x') + ".";
    };
    std::vector<Finding> copies;
    {
        auto report = std::make_unique<CheckReport>();
        for (int n = 0; n < 3000; ++n) {
            report->appendMessage(messageOf(n) + "\n", n + 1, "Load_rooms.kind");
            // For even n this piece names no reader, so it joins the message just made and the
            // count stays at 3000.
            if (n % 2 == 0)
                report->appendMessage("Z\n", n + 1);
        }
        // The report is destroyed before the copy is made and the released vector goes at the end
        // of this block, so the checks below read texts that the copies alone must keep alive.
        std::vector<Finding> released = report->releaseFindings();
        report.reset();
        copies = released;
    }
    ASSERT_EQ(copies.size(), 3000u);
    for (int n = 0; n < 3000; ++n) {
        const Finding &finding = copies[static_cast<std::size_t>(n)];
        ASSERT_EQ(finding.message, messageOf(n) + (n % 2 == 0 ? " Z" : "")) << n;
        EXPECT_EQ(finding.reader, "Load_rooms");
        EXPECT_EQ(finding.messageKind, "Load_rooms.kind");
        EXPECT_EQ(finding.line, n + 1);
    }
}

}  // namespace
}  // namespace zq
