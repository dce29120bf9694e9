// --format=sarif: what the log holds. Its validity against the SARIF 2.1.0 schema is checked
// by validate_sarif.sh with the real schema.

#include "cli/explain.h"
#include "cli/output_text.h"

#include "format_run.h"

#include "checker/message_kinds.h"

#include "../checker/report_cases.h"

#include <gtest/gtest.h>

#include <string>

namespace zq::cli {
namespace {

// The search resumes one character after each hit, so overlapping matches count: "aa" is found
// twice in "aaa".
std::size_t Count(const std::string &text, const std::string &piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

// A rule's index is its kind's place in the catalog.
std::string Rule_index(std::string_view key)
{
    // The subtraction gives an index only while Find_message_kind returns a pointer into the array
    // behind Message_kinds(). The key must therefore be one the catalog holds.
    return std::to_string(Find_message_kind(key) - Message_kinds().data());
}

// The area is checked from memory and no file is opened. The path is just the name the log gives
// the result, so tests can use names that exist nowhere.
CheckedFile Checked(const std::string &path, const std::string &area)
{
    return {path, Check_area_text(area, Built_in_constants())};
}

TEST(SarifFormatTest, EveryKindIsARuleWithItsHelpPage)
{
    const std::string log = Formatted("sarif", {});
    // The line break and eight spaces tie the match to the rule entries; "automationDetails" also
    // has an id, but not at the start of such a line. The rules must all be listed even though no
    // file was checked.
    EXPECT_EQ(Count(log, "\n        {\"id\": "), Message_kinds().size());
    const std::string page = Help_for("Load_resets.bad-door-exit")->text;
    // The help page is escaped as the log escapes it. The result already includes its surrounding
    // quotes, which is why none are added where it is searched for.
    std::string quoted;
    appendJsonString(quoted, page);
    // The rule's name is its id with the separators dropped and the letter after each made a
    // capital: "Load_resets.bad-door-exit" becomes "LoadResetsBadDoorExit".
    EXPECT_NE(
        log.find("{\"id\": \"Load_resets.bad-door-exit\", \"name\": \"LoadResetsBadDoorExit\", "
                 "\"helpUri\": \"" ZQCHECK_HOMEPAGE
                 "/help/messages/Load_resets.bad-door-exit.html\", \"shortDescription\": "
                 "{\"text\": "
                 "\"A door reset names a direction in which its room has no exit; the "
                 "second number is the room's exit mask.\"}"),
        std::string::npos);
    EXPECT_NE(log.find("\"help\": {\"text\": " + quoted + "}"), std::string::npos);
    EXPECT_NE(log.find("\"name\": \"zqcheck-cli\", \"fullName\": \"ZQCheck area checker 2.0\", "
                       "\"version\": \"2.0\", \"informationUri\": \"" ZQCHECK_HOMEPAGE "\""),
              std::string::npos);
    EXPECT_NE(log.find("\"automationDetails\": {\"id\": \"zqcheck-cli/\"}"), std::string::npos);
    // Only the beginning is matched, since the rest is the folder the test happens to run in.
    EXPECT_NE(log.find("\"originalUriBaseIds\": {\"SRCROOT\": {\"uri\": \"file:///"),
              std::string::npos);
    EXPECT_NE(log.find("\"results\": []"), std::string::npos);
}

TEST(SarifFormatTest, EachErrorAndWarningIsAResultAtItsFileAndLine)
{
    const std::string log =
        Formatted("sarif",
                  {Checked("a b.are",
                           "#AREA x~\n#ROOMS\n#3001\nR~\n~\n0 0 0 0 0 0\nQ\nS\n#0\n#RESETS\n"
                           "M 0 100 1 3001\nS\n#$\n"),
                   Checked("empty.are", "")});
    // The summary lines are no results.
    EXPECT_EQ(Count(log, "\"ruleId\": "), 3u);
    EXPECT_NE(log.find("{\"ruleId\": \"Load_rooms.bad-part-letter\", \"ruleIndex\": "
                       + Rule_index("Load_rooms.bad-part-letter")
                       + ", \"level\": \"error\", \"message\": {\"text\": "
                         "\"Load_rooms: vnum 3001 has flag not 'DES'. Q\"},\n       "
                         "\"locations\": [{\"physicalLocation\": {\"artifactLocation\": "
                         "{\"uri\": \"a%20b.are\", \"uriBaseId\": \"SRCROOT\"}, \"region\": "
                         "{\"startLine\": 7}}}],\n       \"partialFingerprints\": "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\"ruleId\": \"Load_resets.mobile-in-limbo\", \"ruleIndex\": "
                       + Rule_index("Load_resets.mobile-in-limbo") + ", \"level\": \"warning\""),
              std::string::npos);
    // Line 0, before the file's first byte, names the file and no region.
    EXPECT_NE(log.find("\"message\": {\"text\": \"Boot_db: # not found.\"},\n       "
                       "\"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": "
                       "\"empty.are\", \"uriBaseId\": \"SRCROOT\"}}}]"),
              std::string::npos);
}

TEST(SarifFormatTest, WorldFindingsAreWarningsOfTheirOwnRules)
{
    const std::vector<CheckedFile> files = {Checked("w.are", "#$\n")};
    // The byte E9 is a Latin-1 "é" and not valid UTF-8 by itself. JSON must be UTF-8, so the log
    // has to hold it as the two bytes C3 A9.
    const std::vector<WorldFinding> world = {
        {0, 12, "World.one-way-exit",
         "World: room 3100: exit 2 leads to room 3201 of t\xe9.are, which has no exit back."}};
    const std::string log = Formatted("sarif", files, &world);
    EXPECT_NE(log.find("{\"ruleId\": \"World.one-way-exit\", \"ruleIndex\": "
                       + Rule_index("World.one-way-exit")
                       + ", \"level\": \"warning\", \"message\": {\"text\": \"World: room 3100: "
                         "exit 2 leads to room 3201 of t\xc3\xa9.are, which has no exit back.\"}"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("{\"uri\": \"w.are\", \"uriBaseId\": \"SRCROOT\"}, \"region\": "
                       "{\"startLine\": 12}"),
              std::string::npos);
}

// The fingerprints of the results, in order.
std::vector<std::string> Fingerprints(const std::string &log)
{
    const std::string key = "\"zqcheckFinding/v1\": \"";
    std::vector<std::string> prints;
    // A fingerprint is the 16 characters after the key. The key is matched with its opening quote,
    // so the cut starts at the value itself.
    for (std::size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1))
        prints.push_back(log.substr(at + key.size(), 16));
    return prints;
}

// A finding keeps its fingerprint from run to run and when lines are added above it; two
// findings that read alike in one file get two.
TEST(SarifFormatTest, FingerprintsStayWhenLinesMove)
{
    const std::string area = "#AREA x~\n#ECONOMY BOGUS 0\n#ECONOMY BOGUS 0\n#$\n";
    const std::string moved = "#AREA x~\n\n\n\n#ECONOMY BOGUS 0\n#ECONOMY BOGUS 0\n#$\n";
    const std::vector<std::string> first =
        Fingerprints(Formatted("sarif", {Checked("z.are", area)}));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0], first[1]);
    EXPECT_EQ(Fingerprints(Formatted("sarif", {Checked("z.are", area)})), first);
    EXPECT_EQ(Fingerprints(Formatted("sarif", {Checked("z.are", moved)})), first);
    // The same text under another path must not give the same list, so the file's name is part of
    // the fingerprint.
    EXPECT_NE(Fingerprints(Formatted("sarif", {Checked("y.are", area)})), first);
}

// A world finding that names a line of another file keeps its fingerprint when that line
// moves; the vnum and the other file still tell findings apart.
TEST(SarifFormatTest, FingerprintsLeaveOutTheLineOfAnotherFile)
{
    const std::vector<CheckedFile> files = {Checked("a.are", "#$\n"), Checked("b.are", "#$\n")};
    const auto fingerprintOf = [&](const char *message) {
        const std::vector<WorldFinding> world = {{1, 20, "World.vnum-in-two-areas", message}};
        return Fingerprints(Formatted("sarif", files, &world));
    };
    const std::vector<std::string> first =
        fingerprintOf("World: mobile 3101 is also defined in a.are, line 4.");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(fingerprintOf("World: mobile 3101 is also defined in a.are, line 19."), first);
    EXPECT_NE(fingerprintOf("World: mobile 3102 is also defined in a.are, line 4."), first);
    EXPECT_NE(fingerprintOf("World: mobile 3101 is also defined in c.are, line 4."), first);
}

TEST(SarifFormatTest, PathsBecomeUriReferences)
{
    const struct {
        const char *path;
        const char *uri;
    } cases[] = {
        {"area/docks.are", "area/docks.are"},
        {"/srv/mud/area/docks.are", "file:///srv/mud/area/docks.are"},
        {"my area #1.are", "my%20area%20%231.are"},
        {"caf\xc3\xa9.are", "caf%C3%A9.are"},
        {"100%.are", "100%25.are"},
        {"<stdin>", "%3Cstdin%3E"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(uriOf(c.path), c.uri) << c.path;
}

}  // namespace
}  // namespace zq::cli
