// zqcheck-cli --symbols: the reading map of each file as JSON.

#include "cli_process.h"

#include "../support/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

using zq::cli::CliOutput;

// Runs start in a scratch folder of the test's own, so relative names such as missing.are are
// looked up there, and files from the source tree need their full path.
class SymbolsTest : public testing::Test {
protected:
    void SetUp() override { m_folder = TestScratchFolder("zqcheck-symbols-test"); }
    void TearDown() override { fs::remove_all(m_folder); }

    CliOutput run(const std::string &arguments, const std::string &input = "")
    {
        return zq::cli::Run_cli(m_folder.string(), arguments, input);
    }

    fs::path m_folder;
};

TEST_F(SymbolsTest, RecordsReferencesAndTheStopOfAFile)
{
    const std::string area = "#ROOMS\n"
                             "#3001 The Temple Square~ Stone.~ 0 0 0 0 0 0\n"
                             "D0 a~ ~ 0 3060 3002 0\n"
                             "S\n"
                             "#0\n"
                             "#RESETS\n"
                             "M 0 3050 1 3001\n"
                             "S\n"
                             "#$\n";
    const CliOutput output = run("--symbols -", area);
    // Unresolved references are facts in the map and not errors, so the run still succeeds.
    EXPECT_EQ(output.status, 0);
    // The text is compared whole, which fixes the layout and the order too: references follow the
    // file, the key before the exit and the mobile before the room.
    EXPECT_EQ(output.text,
              "[\n"
              "  {\"path\": \"<stdin>\", \"opened\": true,\n"
              "   \"records\": [\n"
              "    {\"kind\": \"room\", \"vnum\": 3001, \"name\": \"The Temple Square\", "
              "\"line\": 2, \"endLine\": 4}\n"
              "   ],\n"
              "   \"references\": [\n"
              "    {\"kind\": \"key\", \"line\": 3, \"target\": {\"kind\": \"object\", "
              "\"vnum\": 3060}, \"resolves\": false},\n"
              "    {\"kind\": \"exit\", \"line\": 3, \"target\": {\"kind\": \"room\", "
              "\"vnum\": 3002}, \"resolves\": false},\n"
              "    {\"kind\": \"reset\", \"command\": \"M\", \"line\": 7, \"target\": "
              "{\"kind\": \"mobile\", \"vnum\": 3050}, \"resolves\": false},\n"
              "    {\"kind\": \"reset\", \"command\": \"M\", \"line\": 7, \"target\": "
              "{\"kind\": \"room\", \"vnum\": 3001}, \"resolves\": true}\n"
              "   ],\n"
              "   \"stopsAt\": {\"line\": 9, \"reason\": \"end-mark\", \"message\": "
              "\"#$ ends the area\"}}\n"
              "]\n");
}

// The examples and a file that cannot be read, in one array that a JSON reader takes.
TEST_F(SymbolsTest, TheExamplesAsOneJsonArray)
{
    // The single quotes keep each path one argument even when the source folder has a space in its
    // name.
    const std::string examples = "'" ZQ_SOURCE_DIR "/examples/midgaard-docks.are' '" ZQ_SOURCE_DIR
                                 "/examples/common-mistakes.are'";
    const CliOutput output = run("--symbols " + examples + " missing.are");
    // One unreadable file sets the status to 2, yet the output must still be a complete array with
    // an entry for it.
    EXPECT_EQ(output.status, 2);
    EXPECT_EQ(output.errors, "zqcheck-cli: missing.are: No such file or directory\n");
    WriteTestFile((m_folder / "symbols.json").string(), output.text);
    // Each file's object, in order: the clean example reads to its end mark; the other stops
    // at the stray letter of its SPECIALS section; the missing file was never opened.
    const std::string check = "cd '" + m_folder.string()
        + "' && python3 -c 'import json; files = json.load(open(\"symbols.json\"));"
          " assert [f[\"opened\"] for f in files] == [True, True, False];"
          " assert files[0][\"stopsAt\"][\"reason\"] == \"end-mark\";"
          " assert files[1][\"stopsAt\"] == {\"line\": 327, \"reason\": \"fatal-error\","
          " \"message\": \"Boot_db: # not found.\"};"
          " assert {\"kind\": \"exit\", \"line\": 161, \"target\": {\"kind\": \"room\","
          " \"vnum\": 3001}, \"resolves\": False} in files[1][\"references\"];"
          " assert files[2][\"records\"] == [] and files[2][\"stopsAt\"][\"line\"] == 1;"
          " rooms = [r for r in files[0][\"records\"] if r[\"kind\"] == \"room\"];"
          " assert len(rooms) > 3 and all(r[\"name\"] and r[\"line\"] <= r[\"endLine\"]"
          " for r in rooms)'";
    // The test needs python3 on the path; without it the command fails just as a wrong map would.
    // The map is printed on failure to tell the two apart.
    EXPECT_EQ(std::system(check.c_str()), 0) << output.text;
}

}  // namespace
