// Drives zqcheck-cli as a builder's script does: files in, report and exit status out.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kBanner = "Area Syntax Checker v2.0       ZQMUD v2.0\n";

struct Output {
    std::string text;
    int status = -1;
};

class CliTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path()
            / ("zqcheck-cli-test-" + std::to_string(::getpid()) + "-"
               + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string write(const std::string &name, const std::string &bytes)
    {
        const fs::path path = m_folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Runs the program in the test's folder, so no list file of the machine is picked up.
    Output run(const std::string &arguments)
    {
        const std::string command =
            "cd '" + m_folder.string() + "' && '" ZQ_CLI_PATH "' " + arguments + " 2>/dev/null";
        Output output;
        FILE *pipe = popen(command.c_str(), "r");
        char buffer[4096];
        std::size_t count;
        while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.text.append(buffer, count);
        const int status = pclose(pipe);
        output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return output;
    }

    fs::path m_folder;
};

TEST_F(CliTest, PrintsTheExactReportOfTheRunsEdgeCases)
{
    struct Case {
        const char *name;
        std::string area;
        std::string report;
        int status;
    };
    const Case cases[] = {
        {"empty file", "", "Boot_db: # not found.\nLINE: 0\n", 1},
        {"end marker only", "#$", "", 0},
        {"text after the end", "#$\ngarbage # here\n", "", 0},
        {"$END ends the run", "#$END\n#AREA\n", "", 0},
        {"a long end word ends the run", "#$" + std::string(300, 'E') + "\n#AREA\n", "", 0},
        {"blanks after #", "#  AREA Docks~\n#$\n", "Loaded Area.\n", 0},
        {"keyword on the next line", "#\nAREA Docks~\n#$\n", "Loaded Area.\n", 0},
        {"quoted keyword", "#'AREA' Docks~\n#$\n", "Loaded Area.\n", 0},
        {"lower-case keyword", "#area Docks~\n#$\n", "Boot_db: bad section name.\nLINE: 1\n", 1},
        {"tab before #", "\t#AREA Docks~\n#$\n", "Boot_db: # not found.\nLINE: 1\n", 1},
        {"missing end marker", "#AREA Docks~\n", "Loaded Area.\nBoot_db: # not found.\nLINE: 1\n",
         1},
        {"keyword too long for its buffer", "#" + std::string(300, 'A') + "\n#$\n",
         "Boot_db: bad section name.\nLINE: 1\n", 1},
        {"keyword too long for the word reader", "#" + std::string(20000, 'A') + "\n#$\n",
         "Fread_word: word 'AAAAAAAAAA' too long.\nLINE: 1\n"
         "Boot_db: bad section name.\nLINE: 1\n", 1},
        {"rich text", "{\\rtf1\\ansi hello}\n", "Boot_db: # not found.\nLINE: 1\n", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Output output = run("'" + write("area.are", c.area) + "'");
        EXPECT_EQ(output.text, kBanner + c.report + "Finished.\n");
        EXPECT_EQ(output.status, c.status);
    }
}

TEST_F(CliTest, AFileThatCannotBeOpenedIsReportedAndFailsTheRun)
{
    const std::string clean = write("clean.are", "#$\n");
    const Output output = run("missing.are '" + clean + "'");
    EXPECT_EQ(output.text, kBanner + "Boot_db: cannot open missing.are: No such file or directory\n"
                               "Finished.\n" + kBanner + "Finished.\n");
    EXPECT_EQ(output.status, 2);
}

TEST_F(CliTest, RefusesWrongArguments)
{
    for (const char *arguments : {"", "--format=xml x.are", "--bogus x.are", "--constants"}) {
        SCOPED_TRACE(arguments);
        const Output output = run(arguments);
        EXPECT_EQ(output.status, 2);
        EXPECT_EQ(output.text, "");
    }
    const Output help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.text.find("Exit status:"), std::string::npos);
}

TEST_F(CliTest, ReadsNamedConstantsFromTheGivenListFile)
{
    const std::string area = write("area.are", "#FLAGS\nMY_FLAG\n#$\n");
    const std::string list = write("my.lst", "MY_FLAG 3 NULL\n");
    EXPECT_EQ(run("--constants '" + list + "' '" + area + "'").status, 0);
    EXPECT_EQ(run("--constants missing.lst '" + area + "'").status, 2);
}

TEST_F(CliTest, TheListFileInTheWorkingDirectoryReplacesTheBuiltInNames)
{
    const std::string area = write("area.are", "#MOBILES\n#0\n#ROOMS\n#ACT_SENTINEL\n");
    write("ZQBIT.LST", "OTHER 1\nNULL\n");
    const Output output = run("area.are");
    EXPECT_NE(output.text.find("Fread_number: bad format 'ACT_SENTINEL'."), std::string::npos)
        << output.text;
}

// An area with one error (a bad flag name) and one warning (a reset to a mobile of limbo).
const char *const kAreaWithFindings = "#AREA Docks~\n"
                                      "#ROOMS\n"
                                      "#3001\n"
                                      "Pier~\n"
                                      "Planks.\n"
                                      "~\n"
                                      "0 ROOM_BOGUS 1 0 0 0\n"
                                      "S\n"
                                      "#0\n"
                                      "#RESETS\n"
                                      "M 0 100 1 3001\n"
                                      "S\n"
                                      "#$\n";

TEST_F(CliTest, GccFormatGivesOneLinePerFindingWithItsLine)
{
    const std::string area = write("docks.are", kAreaWithFindings);
    const Output report = run("docks.are");
    ASSERT_NE(report.text.find("bad format 'ROOM_BOGUS'"), std::string::npos) << report.text;

    const Output output = run("--format=gcc docks.are");
    EXPECT_EQ(output.text,
              "docks.are:7: error: Fread_number: bad format 'ROOM_BOGUS'.\n"
              "docks.are:11: warning: Load_resets: WARNING: mobile in LIMBO #100\n");
    EXPECT_EQ(output.status, 1);
}

TEST_F(CliTest, WerrorCountsWarningsForTheExitStatus)
{
    write("warn.are", "#ROOMS\n#3001\nPier~\n~\n0 0 0 0 0 0\nS\n#0\n"
                      "#RESETS\nM 0 100 1 3001\nS\n#$\n");
    EXPECT_EQ(run("warn.are").status, 0);
    EXPECT_EQ(run("--werror warn.are").status, 1);
}

TEST_F(CliTest, JsonFormatGivesOneObjectPerFile)
{
    write("docks.are", kAreaWithFindings);
    write("clean.are", "#AREA Clean~\n#$\n");
    const Output output = run("--format=json docks.are clean.are");
    EXPECT_EQ(output.status, 1);
    EXPECT_EQ(output.text,
              "[\n"
              "  {\"path\": \"docks.are\", \"opened\": true,\n"
              "   \"errors\": 1, \"warnings\": 1,\n"
              "   \"loaded\": {\"Area\": 1, \"Resets\": 1, \"Rooms\": 1},\n"
              "   \"findings\": [\n"
              "    {\"reader\": \"Fread_number\", \"severity\": \"error\", \"line\": 7, "
              "\"message\": \"Fread_number: bad format 'ROOM_BOGUS'.\"},\n"
              "    {\"reader\": \"Load_resets\", \"severity\": \"warning\", \"line\": 11, "
              "\"message\": \"Load_resets: WARNING: mobile in LIMBO #100\"}\n"
              "   ]},\n"
              "  {\"path\": \"clean.are\", \"opened\": true,\n"
              "   \"errors\": 0, \"warnings\": 0,\n"
              "   \"loaded\": {\"Area\": 1},\n"
              "   \"findings\": []}\n"
              "]\n");
}

} // namespace

namespace {

std::string readFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST_F(CliTest, TheBundledExamplesGiveTheirKnownReports)
{
    const Output clean = run("--format=gcc '" ZQ_SOURCE_DIR "/examples/midgaard-docks.are'");
    EXPECT_EQ(clean.text, "");
    EXPECT_EQ(clean.status, 0);

    const Output mistakes = run("'" ZQ_SOURCE_DIR "/examples/common-mistakes.are'");
    EXPECT_EQ(mistakes.text, readFile(ZQ_TEST_DATA_DIR "/areas/common-mistakes.report"));
    EXPECT_EQ(mistakes.status, 1);
}

// Every section in one file: resets before the rooms they name, a repeated vnum in each
// record section, and a second MOBILES section that shares the first one's table.
TEST_F(CliTest, AWholeAreaWithEverySectionGivesItsKnownReport)
{
    const Output output = run("'" ZQ_TEST_DATA_DIR "/areas/every-section.are'");
    EXPECT_EQ(output.text, readFile(ZQ_TEST_DATA_DIR "/areas/every-section.report"));
    EXPECT_EQ(output.status, 1);
}

} // namespace
