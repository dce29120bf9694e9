// A run records what an area says about the world beside its report, and never changes it.

#include "checker/area_facts.h"

#include "../support/test_files.h"
#include "report_cases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace zq {
namespace {

namespace fs = std::filesystem;

// Checks the same bytes twice, without and with a place for the facts, and wants equal results.
// The first run is the yardstick, so the test needs no stored reports and takes in new sample
// files by itself.
TEST(AreaFactsTest, RecordingFactsChangesNeitherTheReportNorTheFindings)
{
    std::vector<fs::path> areas;
    for (const char *folder : {"examples", "fuzz/corpus", "tests/data/areas", "tests/data/world"}) {
        // This form of directory_iterator throws when a folder is missing, so a moved folder fails
        // the test instead of quietly leaving its areas out.
        for (const auto &entry : fs::directory_iterator(fs::path(ZQ_SOURCE_DIR) / folder))
            areas.push_back(entry.path());
    }
    for (const fs::path &area : areas) {
        SCOPED_TRACE(area.string());
        const std::string bytes = ReadTestFile(area);
        AreaFacts facts;
        const CheckResult plain = Check_area_text(bytes, Built_in_constants());
        const CheckResult recorded = Check_area_text(bytes, Built_in_constants(), &facts);
        ASSERT_EQ(recorded.report, plain.report);
        // Ends the test on unequal sizes, because the loop below indexes both lists by the size of
        // one.
        ASSERT_EQ(recorded.findings.size(), plain.findings.size());
        for (std::size_t i = 0; i < plain.findings.size(); ++i) {
            EXPECT_EQ(recorded.findings[i].message, plain.findings[i].message);
            EXPECT_EQ(recorded.findings[i].line, plain.findings[i].line);
            EXPECT_EQ(recorded.findings[i].kind, plain.findings[i].kind);
        }
    }
}

const char *const kArea = "#MOBILES\n"
                          "#3050\nsailor~\na sailor~\nA sailor.\n~\nTar.\n~\n"
                          "S 0 0 0 1 0 0 0\n"
                          "#0\n"
                          "#OBJECTS\n"
                          "#3060\nrope~\na rope~\nA rope.~\n~\n0 0 0 0 0 0 0 1 5 0 0 0 0\n"
                          "#0\n"
                          "#ROOMS\n"
                          "#3070\nQuay~\nThe quay.\n~\n0 0 0 0 0 0\n"
                          "D2\n~\n~\n"
                          "EX_ISDOOR 3060 3071 0\n"
                          "D10\n~\n~\n0 0\n-1 0\n"
                          "S\n"
                          "#0\n"
                          "#RESETS\n"
                          "M 0 3050 1 3070\n"
                          "O 0 3060 1 3070\n"
                          "P 0 3061 1 3060\n"
                          "E 0 3062 1 WEAR_HEAD\n"
                          "G 0 3063 1\n"
                          "H 0 3064 1\n"
                          "D 0 3070 2 1\n"
                          "R 0 3071 2\n"
                          "T 0 1 0 3072\n"
                          "T 0 2 0 3065\n"
                          "T 0 4 0 3066\n"
                          "* comment\n"
                          "C 0 3073 0 0\n"
                          "S\n"
                          "#SHOPS\n3050 0 0 0 0 0 0 0 0 0\n0\n"
                          "#REPAIRS\n3051 0 0 0 0 0 0 0\n0\n"
                          "#MUDPROGS\nM 3052 a.prg\nS\n"
                          "#SPECIALS\nM 3053 spec_a\nO 3067 spec_b\nS\n"
                          "#$\n";

// The facts are copied into tuples, which compare as a whole; the vectors also fix the order,
// which is that of the text. The result of the check itself is not looked at here.
TEST(AreaFactsTest, RecordsDefinitionsExitsResetsAndAttachmentsWithTheirLines)
{
    AreaFacts facts;
    Check_area_text(kArea, Built_in_constants(), &facts);

    using Definition = std::tuple<VnumKind, std::int32_t, int>;
    std::vector<Definition> definitions;
    for (const DefinedVnum &d : facts.definitions)
        definitions.emplace_back(d.kind, d.vnum, d.line);
    // The line is that of the "#vnum" itself, not of the section or the name. The "#0" that closes
    // a section defines nothing.
    EXPECT_EQ(definitions,
              (std::vector<Definition>{{VnumKind::Mobile, 3050, 2},
                                       {VnumKind::Object, 3060, 12},
                                       {VnumKind::Room, 3070, 20}}));

    // The exit's third number is the room it leads to, at its own line.
    using Exit = std::tuple<std::int32_t, std::int32_t, std::int32_t, int>;
    std::vector<Exit> exits;
    for (const ExitFact &e : facts.exits)
        exits.emplace_back(e.room, e.direction, e.target, e.line);
    EXPECT_EQ(exits, (std::vector<Exit>{{3070, 2, 3071, 28}, {3070, 10, -1, 33}}));

    using Reset = std::tuple<char, VnumKind, std::int32_t, bool, int>;
    std::vector<Reset> resets;
    for (const ResetReference &r : facts.resets)
        resets.emplace_back(r.command, r.kind, r.vnum, r.loads, r.line);
    const auto M = VnumKind::Mobile, O = VnumKind::Object, R = VnumKind::Room;
    EXPECT_EQ(resets,
              (std::vector<Reset>{
                  {'M', M, 3050, true, 37},
                  {'M', R, 3070, false, 37},
                  {'O', O, 3060, true, 38},
                  {'O', R, 3070, false, 38},
                  {'P', O, 3061, true, 39},
                  {'P', O, 3060, false, 39},
                  {'E', O, 3062, true, 40},
                  {'G', O, 3063, true, 41},
                  {'H', O, 3064, false, 42},
                  {'D', R, 3070, false, 43},
                  {'R', R, 3071, false, 44},
                  {'T', R, 3072, false, 45},
                  {'T', O, 3065, false, 46},
              }));

    using Attached = std::tuple<AttachmentSection, VnumKind, std::int32_t, int>;
    std::vector<Attached> attachments;
    for (const Attachment &a : facts.attachments)
        attachments.emplace_back(a.section, a.kind, a.vnum, a.line);
    // In #SPECIALS the leading letter gives the kind, so "M 3053" is a mobile and "O 3067" an
    // object. The lone 0 that closes the shops and the repairs is not taken for a vnum.
    EXPECT_EQ(attachments,
              (std::vector<Attached>{
                  {AttachmentSection::Shops, M, 3050, 52},
                  {AttachmentSection::Repairs, M, 3051, 55},
                  {AttachmentSection::Mudprogs, M, 3052, 58},
                  {AttachmentSection::Specials, M, 3053, 61},
                  {AttachmentSection::Specials, O, 3067, 62},
              }));
}

}  // namespace
}  // namespace zq
