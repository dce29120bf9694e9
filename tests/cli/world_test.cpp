// zqcheck-cli --world on a small world with each cross-area problem planted once, and on a
// clean world that must give no finding.

#include "cli_process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace zq::cli {
namespace {

const std::string kProblemWorld = ZQ_TEST_DATA_DIR "/world";
const std::string kCleanWorld = ZQ_TEST_DATA_DIR "/world-clean";

// Nine lines, in the order the files are named and by rising line within a file. Both the gcc
// format and the closing part of the plain report are compared with this one text.
const std::string kProblemWorldWarnings =
    "docks.are:35: warning: World: room 3050: exit 0 leads to room 9901, which no area "
    "defines.\n"
    "docks.are:61: warning: World: O reset names object 3098, which no area defines.\n"
    "docks.are:65: warning: World: shop of mobile 3099, which no area defines.\n"
    "market.are:15: warning: World: object 3110 is loaded by no reset of the world.\n"
    "market.are:48: warning: World: room 3100: exit 2 leads to room 3201 of tower.are, "
    "which has no exit back.\n"
    "market.are:55: warning: World: M reset names mobile 3050, defined in docks.are.\n"
    "tower.are:12: warning: World: mobile 3202 is loaded by no reset of the world.\n"
    "tower.are:20: warning: World: mobile 3101 is also defined in market.are, line 4.\n"
    "tower.are:59: warning: World: mobile 3299 has a special function, but no area "
    "defines it.\n";

TEST(WorldTest, EachPlantedProblemIsFoundOnceAfterTheFilesOwnFindings)
{
    // The list has CRLF line ends, an empty line and a name after its "$".
    for (const char *arguments :
         {"--world --format=gcc area.lst", "--world --format=gcc docks.are market.are tower.are",
          "--world --jobs 1 --format=gcc area.lst"}) {
        SCOPED_TRACE(arguments);
        const CliOutput output = Run_cli(kProblemWorld, arguments);
        EXPECT_EQ(output.text,
                  "docks.are:61: warning: Load_resets: WARNING: object not in area #3098\n"
                  "market.are:55: warning: Load_resets: WARNING: mobile not in area #3050\n"
                      + kProblemWorldWarnings);
        EXPECT_EQ(output.status, 0);
    }
    EXPECT_EQ(Run_cli(kProblemWorld, "--world --werror area.lst").status, 1);
}

TEST(WorldTest, EveryFormatGivesTheSameOnAnyNumberOfJobs)
{
    for (const char *format : {"report", "gcc", "json", "sarif"}) {
        SCOPED_TRACE(format);
        const std::string formatOption = std::string(" --format=") + format;
        const CliOutput serial =
            Run_cli(kProblemWorld, "--world --jobs 1" + formatOption + " area.lst");
        for (const char *jobs : {"--jobs 2", "--jobs 3", "--jobs 64", ""}) {
            const CliOutput parallel =
                Run_cli(kProblemWorld, std::string("--world ") + jobs + formatOption + " area.lst");
            EXPECT_EQ(parallel.text, serial.text) << jobs;
            EXPECT_EQ(parallel.status, serial.status) << jobs;
        }
    }
}

TEST(WorldTest, EachReportStaysExactAndTheWorldFollowsThem)
{
    const CliOutput reports = Run_cli(kProblemWorld, "docks.are market.are tower.are");
    const CliOutput world = Run_cli(kProblemWorld, "--world area.lst");
    EXPECT_EQ(world.text,
              reports.text + "World check of 3 areas:\n" + kProblemWorldWarnings
                  + "World check: 9 warnings.\n");
}

TEST(WorldTest, ACleanWorldGivesNoFinding)
{
    // Only the end is compared, since the reports of the two files come first. In the gcc format a
    // run without findings prints nothing at all.
    const CliOutput output = Run_cli(kCleanWorld, "--world --werror area.lst");
    EXPECT_TRUE(output.text.ends_with("Finished.\nWorld check of 2 areas:\n"
                                      "World check: 0 warnings.\n"))
        << output.text;
    EXPECT_EQ(output.status, 0);
    EXPECT_EQ(Run_cli(kCleanWorld, "--world --format=gcc area.lst").text, "");
}

// Half of a clean world: the area alone is clean, but its exit leads into the other half.
// Its one world warning alone fails a --werror run, and nothing else does.
TEST(WorldTest, TheWorldsWarningsAloneFailAWerrorRun)
{
    const CliOutput alone = Run_cli(kCleanWorld, "--werror --format=gcc harbour.are");
    EXPECT_EQ(alone.text, "");
    EXPECT_EQ(alone.status, 0);
    const CliOutput world = Run_cli(kCleanWorld, "--world --format=gcc harbour.are");
    EXPECT_EQ(world.text,
              "harbour.are:42: warning: World: room 3300: exit 0 leads to room 3400, which no "
              "area defines.\n");
    EXPECT_EQ(world.status, 0);
    for (const char *format : {"report", "gcc", "json", "sarif"}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(Run_cli(kCleanWorld,
                          "--world --werror --format=" + std::string(format) + " harbour.are")
                      .status,
                  1);
    }
}

TEST(WorldTest, JsonHoldsTheFilesAndTheWorld)
{
    const CliOutput output = Run_cli(kProblemWorld, "--world --format=json area.lst");
    EXPECT_TRUE(output.text.starts_with("{\"files\": [\n  {\"path\": \"docks.are\""));
    // The counts come before the findings, whose first entry is compared in full.
    EXPECT_NE(output.text.find("],\n \"world\": {\"areas\": 3, \"warnings\": 9, \"findings\": [\n"
                               "  {\"path\": \"docks.are\", \"line\": 35, \"kind\": "
                               "\"World.exit-to-no-area\", \"message\": \"World: room 3050: exit "
                               "0 leads to room 9901, which no area defines.\"},\n"),
              std::string::npos)
        << output.text;
    // The bracket closes the findings, the first brace the world and the last one the whole
    // object.
    EXPECT_TRUE(output.text.ends_with("\"}\n ]}}\n"));
}

// Each failure is said on standard error alone; standard output holds only the reports of
// what could be checked.
TEST(WorldTest, AListThatCannotBeUsedIsAClearFailure)
{
    const std::string usage = "Try 'zqcheck-cli --help' for more information.\n";
    const std::string gone = "Area Syntax Checker v2.0       ZQMUD v2.0\n"
                             "Boot_db: cannot open gone.are: No such file or directory\n"
                             "Finished.\n";
    struct Case {
        const char *arguments;
        std::string text;    // standard output
        std::string errors;  // standard error
    };
    const Case cases[] = {
        {"--world missing.lst", "",
         "zqcheck-cli: cannot open area list 'missing.lst': No such file or directory\n"},
        {"--world /dev/null/none.LST", "",
         "zqcheck-cli: cannot open area list '/dev/null/none.LST': Not a directory\n"},
        {"--world docks.are --jobs 0", "",
         "zqcheck-cli: --jobs needs a number of files from 1 to 1024\n" + usage},
        {"--world docks.are --jobs=2x", "",
         "zqcheck-cli: --jobs needs a number of files from 1 to 1024\n" + usage},
        {"--world docks.are --jobs", "",
         "zqcheck-cli: --jobs needs a number of files from 1 to 1024\n" + usage},
        {"--world docks.are -", "", "zqcheck-cli: --world checks files, not standard input\n"},
        // A missing file is reported like any file that cannot open, as the file's own fault:
        // no line of it is to blame.
        {"--world --format=gcc gone.are",
         "gone.are: error: Boot_db: cannot open gone.are: No such file or directory\n",
         "zqcheck-cli: gone.are: No such file or directory\n"},
        {"--world gone.are", gone + "World check of 1 area:\nWorld check: 0 warnings.\n",
         "zqcheck-cli: gone.are: No such file or directory\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliOutput output = Run_cli(kProblemWorld, c.arguments);
        EXPECT_EQ(output.text, c.text);
        EXPECT_EQ(output.errors, c.errors);
        EXPECT_EQ(output.status, 2);
    }
}

// A list is trusted as the server trusts it: a file outside its folder is read, and what the
// check says of it quotes one token at a time, never a whole line or more.
TEST(WorldTest, AListNamesFilesAnywhereAndMessagesQuoteOnlyTheBadToken)
{
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("zqcheck-world-test-" + std::to_string(::getpid()));
    fs::create_directories(folder / "area");
    WriteTestFile((folder / "area/area.lst").string(), "../secret.txt\n$\n");
    WriteTestFile((folder / "secret.txt").string(),
                  "#ECONOMY\nroot:x:0:0:root:/root:/bin/bash\nsecond:line\n");
    const CliOutput output = Run_cli(folder.string(), "--world area/area.lst");
    EXPECT_EQ(output.text,
              "Area Syntax Checker v2.0       ZQMUD v2.0\n"
              "Fread_number: bad format 'root:x:0:0:root:/root:/bin/bash'.\nLINE: 2\n"
              "Fread_number: bad format 'rsecond:line'.\nLINE: 3\n"
              "Loaded Economy.\nBoot_db: # not found.\nLINE: 3\nFinished.\n"
              "World check of 1 area:\nWorld check: 0 warnings.\n");
    EXPECT_EQ(output.status, 1);
    fs::remove_all(folder);
}

// A file an area list names that cannot be read is the list's fault: gcc output points at the
// list's line, so an editor or a CI annotation leads to the name to mend.
TEST(WorldTest, AFileOfAListThatCannotBeReadIsReportedAtItsLineInTheList)
{
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("zqcheck-world-list-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    WriteTestFile((folder / "docks.are").string(), "#AREA Docks~\n#$\n");
    WriteTestFile((folder / "AREA.LST").string(), "docks.are\n\ntower.are\n$\n");
    const CliOutput output = Run_cli(folder.string(), "--world --format=gcc AREA.LST");
    EXPECT_EQ(output.text,
              "AREA.LST:3: error: Boot_db: cannot open tower.are: No such file or directory\n");
    EXPECT_EQ(output.errors, "zqcheck-cli: tower.are: No such file or directory\n");
    EXPECT_EQ(output.status, 2);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace zq::cli
