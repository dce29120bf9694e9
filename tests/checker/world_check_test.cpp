// The world's cross-checks on hand-made facts, the area list, and checking files on a pool.

#include "checker/area_list.h"
#include "checker/world_check.h"
#include "checker/world_run.h"

#include "report_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace zq {
namespace {

namespace fs = std::filesystem;

// The findings of a world as "AREA:LINE KIND" lines, which is what the rules decide, with
// " -> AREA:LINE" where a finding names a definition in another area.
std::vector<std::string> Findings_of(const std::vector<AreaFacts> &facts)
{
    // Each WorldArea keeps the address of an element of `facts`, so the vector must stay alive and
    // unchanged until Check_world has returned.
    std::vector<WorldArea> areas;
    for (std::size_t i = 0; i < facts.size(); ++i)
        areas.push_back({"area" + std::to_string(i), &facts[i]});
    std::vector<std::string> lines;
    // The findings are taken in the order Check_world gives them, so a comparison of these lines
    // pins that order too. `related` is followed only where it is set.
    for (const WorldFinding &finding : Check_world(areas))
        lines.push_back(std::to_string(finding.area) + ":" + std::to_string(finding.line) + " "
                        + std::string(finding.kind)
                        + (finding.related ? " -> " + std::to_string(finding.related->area) + ":"
                                   + std::to_string(finding.related->line)
                                           : ""));
    return lines;
}

constexpr auto Mobile = VnumKind::Mobile;
constexpr auto Object = VnumKind::Object;
constexpr auto Room = VnumKind::Room;

TEST(WorldCheckTest, TheRulesBesideThePlantedProblems)
{
    struct Case {
        const char *name;
        // An area's facts are written as definitions, exits, resets and attachments. An exit reads
        // from-room, direction, to-room, line; a reset reads letter, kind, vnum, whether it loads
        // what it names, line.
        std::vector<AreaFacts> world;
        std::vector<std::string> findings;
    };
    const Case cases[] = {
        {"limbo vnums are never missing",
         {{{},
           {{3000, 0, 200, 5}, {3000, 1, -1, 6}},
           {{'M', Mobile, 12, true, 7}},
           {{AttachmentSection::Shops, Mobile, 3, 8}}}},
         {}},
        {"limbo ends at 299: from 300 on, a vnum no area defines is missing",
         {{{},
           {{3000, 0, 299, 1}, {3000, 1, 300, 2}},
           {{'M', Mobile, 299, true, 3}, {'O', Object, 300, true, 4}},
           {{AttachmentSection::Shops, Mobile, 299, 5},
            {AttachmentSection::Specials, Object, 300, 6}}}},
         {"0:2 World.exit-to-no-area", "0:4 World.reset-no-area", "0:6 World.special-not-defined"}},
        {"an exit back in any direction counts",
         {{{{Room, 3000, 1}, {Room, 3001, 2}}, {{3000, 0, 3001, 3}, {3001, 4, 3000, 4}}, {}, {}}},
         {}},
        {"an exit back only counts from the area that defines the room",
         {{{{Room, 3000, 1}}, {{3000, 0, 3100, 3}}, {}, {}},
          {{{Room, 3100, 1}}, {}, {}, {}},
          {{{Room, 3100, 9}}, {{3100, 2, 3000, 10}}, {}, {}}},
         {"0:3 World.one-way-exit -> 1:1", "2:9 World.vnum-in-two-areas -> 1:1"}},
        {"a repeat inside one area is the area's own check's",
         {{{{Mobile, 3000, 1}, {Mobile, 3000, 9}}, {}, {{'M', Mobile, 3000, true, 20}}, {}}},
         {}},
        {"hiding an object or holding it does not load it",
         {{{{Object, 3000, 1}, {Object, 3001, 2}, {Object, 3002, 3}},
           {},
           {{'H', Object, 3000, false, 10},
            {'P', Object, 3002, true, 11},
            {'P', Object, 3001, false, 11}},
           {}}},
         {"0:1 World.object-never-reset", "0:2 World.object-never-reset"}},
        {"a record no reset loads is reported once, where it counts",
         {{{{Mobile, 3000, 4}}, {}, {}, {}}, {{{Mobile, 3000, 7}}, {}, {}, {}}},
         {"0:4 World.mobile-never-reset", "1:7 World.vnum-in-two-areas -> 0:4"}},
        {"repairs and programs need their mobile; specials their object",
         {{{},
           {},
           {},
           {{AttachmentSection::Repairs, Mobile, 3000, 1},
            {AttachmentSection::Mudprogs, Mobile, 3001, 2},
            {AttachmentSection::Specials, Object, 3002, 3}}}},
         {"0:1 World.keeper-not-defined", "0:2 World.keeper-not-defined",
          "0:3 World.special-not-defined"}},
        {"a reset into another area names it; findings come in line order",
         {{{}, {}, {{'D', Room, 3100, false, 8}, {'G', Object, 3999, true, 2}}, {}},
          {{{Room, 3100, 1}}, {}, {}, {}}},
         {"0:2 World.reset-no-area", "0:8 World.reset-other-area -> 1:1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Whole vectors are compared, so an extra finding, a missing one or a change of order
        // fails the case.
        EXPECT_EQ(Findings_of(c.world), c.findings);
    }
}

TEST(WorldCheckTest, AMessageQuotesAFileNameOfAnyLength)
{
    // Area 0 loads mobile 3100, which area 1 defines. That gives one finding for the reset into
    // another area and one for mobile 3000, which nothing loads; 3100 itself counts as loaded,
    // because a reset from another area is enough.
    const AreaFacts resetting{{}, {}, {{'M', Mobile, 3100, true, 3}}, {}};
    const AreaFacts defining{{{Mobile, 3100, 1}, {Mobile, 3000, 2}}, {}, {}, {}};
    // The name has 1004 characters and must come back whole in the message, so a cut at some
    // shorter fixed length would fail the comparison below.
    const std::string longName = std::string(1000, 'a') + ".are";
    const WorldArea areas[] = {{"r.are", &resetting}, {longName, &defining}};
    const std::vector<WorldFinding> findings = Check_world(areas);
    // The test has to stop here on another count, as the lines below index both findings.
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].message,
              "World: M reset names mobile 3100, defined in " + longName + ".");
    EXPECT_EQ(findings[1].message, "World: mobile 3000 is loaded by no reset of the world.");
}

TEST(WorldCheckTest, AnAreaListNamesFilesBesideItUpToItsEnd)
{
    // The process id keeps two runs at the same time out of each other's folder.
    const fs::path folder =
        fs::temp_directory_path() / ("zq-area-list-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path list = folder / "AREA.LST";
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // it is read. Binary mode keeps "\r\n" as it is written.
    std::ofstream(list, std::ios::binary)
        << "  docks.are \r\n\nsub/tower.are\n/abs/x.are\n$\nlater.are\n";
    std::string error;
    const auto files = Read_area_list(list.string(), error);
    ASSERT_TRUE(files);
    // The blanks and the carriage return around "docks.are" are gone, relative names are joined to
    // the list's own folder, the absolute path is kept, and "later.are" is left out because it
    // follows "$".
    EXPECT_EQ(*files,
              (std::vector<std::string>{(folder / "docks.are").string(),
                                        (folder / "sub/tower.are").string(), "/abs/x.are"}));

    const auto entries = Read_area_list_entries(list.string(), error);
    ASSERT_TRUE(entries);
    std::vector<LineNumber> lines;
    for (const AreaListEntry &entry : *entries)
        lines.push_back(entry.line);
    EXPECT_EQ(lines, (std::vector<LineNumber>{1, 3, 4}));

    std::ofstream(list, std::ios::binary) << "docks.are";  // no "$", no line end
    EXPECT_EQ(Read_area_list(list.string(), error)->size(), 1u);
    fs::remove_all(folder);

    EXPECT_FALSE(Read_area_list((folder / "gone.lst").string(), error));
    EXPECT_EQ(error, "No such file or directory");
}

TEST(WorldCheckTest, APoolGivesEachFilesResultInTheOrderOfThePaths)
{
    std::vector<std::string> paths;
    for (const char *folder : {"tests/data/world", "tests/data/world-clean", "examples"}) {
        for (const auto &entry : fs::directory_iterator(fs::path(ZQ_SOURCE_DIR) / folder)) {
            if (entry.path().extension() == ".are")
                paths.push_back(entry.path().string());
        }
    }
    // A file that cannot be opened must keep its place among the results like the others, rather
    // than shorten the list.
    paths.push_back("no-such-file.are");
    for (const unsigned threads : {1u, 3u, 64u}) {
        SCOPED_TRACE(threads);
        const std::vector<CheckedArea> checked =
            Check_area_files(paths, Built_in_constants(), threads);
        ASSERT_EQ(checked.size(), paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            AreaFacts facts;
            // The same file checked by itself, into facts of its own, is the expected result. The
            // report is compared in full, the definitions and resets by their number.
            const CheckResult alone = Check_area_file(paths[i], Built_in_constants(), &facts);
            EXPECT_EQ(checked[i].path, paths[i]);
            EXPECT_EQ(checked[i].result.report, alone.report);
            EXPECT_EQ(checked[i].result.opened, alone.opened);
            EXPECT_EQ(checked[i].facts.definitions.size(), facts.definitions.size());
            EXPECT_EQ(checked[i].facts.resets.size(), facts.resets.size());
        }
    }
}

// A world of every stored area and every fuzz input, whose vnums clash, whose exits run one
// way and whose resets name what no area defines: the same findings, in the same order, on
// any number of threads.
TEST(WorldCheckTest, TheCrossCheckFindsTheSameOnAnyNumberOfThreads)
{
    std::vector<std::string> paths;
    for (const char *folder :
         {"tests/data/world", "tests/data/world-clean", "examples", "fuzz/corpus"}) {
        for (const auto &entry : fs::directory_iterator(fs::path(ZQ_SOURCE_DIR) / folder))
            paths.push_back(entry.path().string());
    }
    // A directory iterator promises no order, and findings carry the area's index, so the paths
    // are sorted to build the same world on each run.
    std::sort(paths.begin(), paths.end());
    const std::vector<CheckedArea> checked = Check_area_files(paths, Built_in_constants(), 4);
    std::vector<WorldArea> world;
    // The world points into `checked`, which therefore must not grow or go away while `described`
    // is still called.
    for (const CheckedArea &area : checked)
        world.push_back({area.path, &area.facts});
    const auto described = [&](unsigned threads) {
        std::vector<std::string> lines;
        for (const WorldFinding &finding : Check_world(world, threads)) {
            const std::string related = finding.related
                ? " (" + std::to_string(finding.related->area) + ":"
                    + std::to_string(finding.related->line) + ")"
                : "";
            // Area, line, kind, message and related place all go into the line, so a difference in
            // one of them shows up between thread counts.
            lines.push_back(std::to_string(finding.area) + ":" + std::to_string(finding.line) + " "
                            + std::string(finding.kind) + " " + finding.message + related);
        }
        return lines;
    };
    const std::vector<std::string> serial = described(1);
    std::set<std::string> kinds;
    for (const WorldFinding &finding : Check_world(world, 1))
        kinds.insert(std::string(finding.kind));
    // Without enough different kinds of finding, equal results on all thread counts would prove
    // little.
    EXPECT_GE(kinds.size(), 6u) << "the world should break most rules";
    // The run on one thread is the yardstick, and a thread count of 0 has to give the same
    // findings as well.
    for (const unsigned threads : {2u, 8u, 64u, 0u})
        EXPECT_EQ(described(threads), serial) << threads << " threads";
}

}  // namespace
}  // namespace zq
