// Choosing what counts: --disable, --enable and --severity, and the project file .zqcheck,
// on every output but the report's text, and on the exit status.

#include "cli_process.h"

#include "../support/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

using zq::cli::CliOutput;

// One error (a bad flag name), one warning of the resets (a mobile of limbo) and one of the
// rooms (two exits the same way).
const std::string kArea = ReadTestFile(ZQ_TEST_DATA_DIR "/choice/docks.are");
// The expected lines begin with the bare file name, as the program prints the path it was given; a
// test that names the file from another folder puts "areas/" or "../areas/" in front.
const std::string kError = "docks.are:7: error: Fread_number: bad format 'ROOM_BOGUS'.\n";
const std::string kRoomWarning =
    "docks.are:15: warning: Fread_rooms: WARNING: vnum 3001 has same dir number.\n";
const std::string kResetWarning =
    "docks.are:19: warning: Load_resets: WARNING: mobile in LIMBO #100\n";

// The area lies in "areas" below the scratch folder, and the program runs there by default. A
// project file written to the scratch folder is thus in a parent of the working folder, and one in
// "areas" is nearer.
class ChoiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = TestScratchFolder("zqcheck-choice-test");
        fs::create_directories(m_folder / "areas");
        write("areas/docks.are", kArea);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // The name is relative to the scratch folder, not to the folder the program runs in.
    void write(const std::string &name, const std::string &bytes)
    {
        WriteTestFile((m_folder / name).string(), bytes);
    }

    // `folder` is relative to the scratch folder too: "." runs the program in the scratch folder
    // itself, one level above the area.
    CliOutput run(const std::string &arguments, const std::string &folder = "areas")
    {
        return zq::cli::Run_cli((m_folder / folder).string(), arguments);
    }

    fs::path m_folder;
};

TEST_F(ChoiceTest, OptionsLeaveOutKindsReadersAndSeverities)
{
    // All three findings must appear without options, or the cases below could pass for a finding
    // that was never there.
    ASSERT_EQ(run("--format=gcc docks.are").text, kError + kRoomWarning + kResetWarning);
    struct Case {
        const char *options;
        std::string gcc;
        int status;
    };
    // A kind that is enabled by name comes back although its whole reader is disabled, as in the
    // fourth case. The status follows what is left: with the one error disabled it is 0, and with
    // --werror it is 1 as long as a warning remains.
    const Case cases[] = {
        {"--disable Load_resets.mobile-in-limbo", kError + kRoomWarning, 1},
        {"--disable=Fread_rooms", kError + kResetWarning, 1},  // the reader: all of its kinds
        {"--disable Fread_rooms.same-direction,Load_resets", kError, 1},
        {"--disable Fread_rooms --enable Fread_rooms.same-direction",
         kError + kRoomWarning + kResetWarning, 1},
        {"--disable Load_resets --disable Fread_rooms,Fread_number", "", 0},
        {"--severity error", kError, 1},
        {"--severity=warning", kError + kRoomWarning + kResetWarning, 1},
        // Warnings fail a --werror run only while they are reported.
        {"--werror --disable Fread_number", kRoomWarning + kResetWarning, 1},
        {"--werror --disable Fread_number --severity error", "", 0},
        {"--werror --disable Fread_number,Fread_rooms.same-direction,Load_resets", "", 0},
    };
    for (const Case &c : cases) {
        const CliOutput output = run(std::string("--format=gcc ") + c.options + " docks.are");
        EXPECT_EQ(output.text, c.gcc) << c.options;
        EXPECT_EQ(output.status, c.status) << c.options;
        EXPECT_EQ(output.errors, "") << c.options;
    }
}

TEST_F(ChoiceTest, TheReportStaysWholeAndTheOtherFormatsFollow)
{
    // The report without options is the yardstick: disabling the error's reader changes the exit
    // status but not one byte of this text.
    const std::string report = run("docks.are").text;
    const CliOutput disabled = run("--disable Fread_number docks.are");
    EXPECT_EQ(disabled.text, report);
    EXPECT_EQ(disabled.status, 0);  // its one error is left out

    const CliOutput json = run("--format=json --severity error docks.are");
    EXPECT_NE(json.text.find("\"errors\": 1, \"warnings\": 0"), std::string::npos) << json.text;
    // Both warnings of the area hold "WARNING" in capitals, while the JSON key "warnings" is in
    // small letters, so the search cannot hit the key.
    EXPECT_EQ(json.text.find("WARNING"), std::string::npos) << json.text;
    EXPECT_NE(json.text.find("\"Rooms\": 1"), std::string::npos) << json.text;  // summary stays

    const CliOutput sarif = run("--format=sarif --disable Load_resets,Fread_number docks.are");
    // The search text ends in the dot after the reader's name, so it matches a result of whatever
    // kind that reader has, and the "ruleId" key keeps it from matching the name elsewhere in the
    // output.
    EXPECT_EQ(sarif.text.find("\"ruleId\": \"Load_resets."), std::string::npos) << sarif.text;
    EXPECT_EQ(sarif.text.find("\"ruleId\": \"Fread_number."), std::string::npos) << sarif.text;
    EXPECT_NE(sarif.text.find("\"ruleId\": \"Fread_rooms.same-direction\""), std::string::npos);
}

TEST_F(ChoiceTest, NamesThatAreNoKindAreUsageErrors)
{
    struct Case {
        const char *options;
        const char *error;
    };
    // In a list with a good and a bad name, only the bad one is quoted. The area's name is added
    // after the options, so the last case really reads "--severity docks.are", and the file name
    // is refused as a level.
    const Case cases[] = {
        {"--disable Load_room",
         "--disable: no message kind or reader 'Load_room' (zqcheck-cli --list-kinds lists them)"},
        {"--enable World,World.no-such",
         "--enable: no message kind or reader 'World.no-such' (zqcheck-cli --list-kinds lists "
         "them)"},
        {"--disable Load_rooms.loaded",
         "--disable: 'Load_rooms.loaded' is a summary line, not an error or a warning"},
        {"--disable=", "--disable needs message kinds or readers"},
        {"--severity info", "--severity needs error or warning"},
        {"--severity", "--severity needs error or warning"},
    };
    for (const Case &c : cases) {
        const CliOutput output = run(std::string(c.options) + " docks.are");
        EXPECT_EQ(output.errors,
                  std::string("zqcheck-cli: ") + c.error
                      + "\nTry 'zqcheck-cli --help' for more information.\n")
            << c.options;
        // Status 2 with nothing on standard output sets a usage error apart from status 1, which
        // means that an area holds an error.
        EXPECT_EQ(output.status, 2) << c.options;
        EXPECT_EQ(output.text, "") << c.options;
    }
}

TEST_F(ChoiceTest, AProjectFileInAParentHoldsAndTheCommandLineGoesOverIt)
{
    write(".zqcheck", "# the docks' world\ndisable = Load_resets\nseverity = error\n");
    struct Case {
        const char *options;
        std::string gcc;
        int status;
    };
    // Each setting is overridden by itself. "--severity warning" brings back the room warning, but
    // the reset warning stays out until its kind is enabled as well. "--disable Fread_number" adds
    // to the project's choice, whose severity still hides the warnings, so nothing is left and the
    // status is 0.
    const Case cases[] = {
        {"", kError, 1},
        {"--severity warning", kError + kRoomWarning, 1},
        {"--enable Load_resets.mobile-in-limbo --severity warning",
         kError + kRoomWarning + kResetWarning, 1},
        {"--disable Fread_number", "", 0},
    };
    for (const Case &c : cases) {
        const CliOutput output = run(std::string("--format=gcc ") + c.options + " docks.are");
        EXPECT_EQ(output.text, c.gcc) << c.options;
        EXPECT_EQ(output.status, c.status) << c.options;
    }
    // Named from elsewhere and on standard input: the file's folder, then the working one.
    EXPECT_EQ(run("--format=gcc areas/docks.are", ".").text, "areas/" + kError);
    fs::create_directories(m_folder / "elsewhere");
    // The working folder here is "elsewhere", but the project file above the area still holds, as
    // the two warnings stay out.
    EXPECT_EQ(run("--format=gcc ../areas/docks.are", "elsewhere").text, "../areas/" + kError);
    EXPECT_EQ(zq::cli::Run_cli((m_folder / "areas").string(), "--format=gcc -", kArea).text,
              "<stdin>:7: error: Fread_number: bad format 'ROOM_BOGUS'.\n");
    // A nearer project file holds alone.
    write("areas/.zqcheck", "disable = Fread_number\n");
    // The parent's file is not merged in: it would have hidden both warnings, by its severity and
    // its disabled reader, and here they are back.
    EXPECT_EQ(run("--format=gcc docks.are").text, kRoomWarning + kResetWarning);
}

TEST_F(ChoiceTest, AProjectFileNamesConstantsAndAWorld)
{
    write("areas/bits.lst", "ROOM_BOGUS 4\nNULL\n");
    write("areas/list.lst", "docks.are\n$\n");
    // Paths in the project file count from its own folder. The program runs in "areas", where
    // "areas/bits.lst" would not be found.
    write(".zqcheck",
          "constants = areas/bits.lst\nworld = areas/list.lst\n"
          "disable = Fread_rooms, Load_resets\n");
    // ROOM_BOGUS is now a known name, which removes the error, and the two disabled readers
    // account for both warnings.
    EXPECT_EQ(run("--format=gcc docks.are").text, "");
    // --constants goes over the project's; the built-in list knows no ROOM_BOGUS.
    write("areas/other.lst", "NOTHING 1\nNULL\n");
    // A path on the command line counts from the working folder, so this is areas/other.lst. The
    // warnings stay out, because only the constants are replaced and not the rest of the project
    // file.
    EXPECT_EQ(run("--format=gcc --constants other.lst docks.are").text, kError);
    // --world without a FILE checks the project's world, its findings chosen as the files'.
    const CliOutput world = run("--world --format=gcc");
    EXPECT_EQ(world.text, "");
    EXPECT_EQ(world.status, 0);
    EXPECT_NE(run("--world --enable Load_resets").text.find("mobile in LIMBO"), std::string::npos);

    write(".zqcheck", "constants = none.lst\n");
    const CliOutput missing = run("docks.are");
    // The message gives the path as joined to the project file's folder, seen from the working
    // folder, and names the project file that asked for it.
    EXPECT_EQ(missing.errors,
              "zqcheck-cli: ../none.lst (the constants of ../.zqcheck): No such "
              "file or directory\n");
    EXPECT_EQ(missing.status, 2);
    // An empty project file is no mistake; it just names no world, which leaves --world with
    // nothing to check.
    write(".zqcheck", "");
    EXPECT_EQ(run("--world").errors,
              "zqcheck-cli: no area file given, and no project file names a world\n"
              "Try 'zqcheck-cli --help' for more information.\n");
}

TEST_F(ChoiceTest, AMistakeInTheProjectFileStopsTheRunBeforeAnyOutput)
{
    write("areas/clean.are", "#$\n");
    write(".zqcheck", "severity = error\ndisable = Load_resets Load_reset\n");
    const CliOutput output = run("--format=gcc clean.are docks.are");
    EXPECT_EQ(output.text, "");
    EXPECT_EQ(output.errors,
              "zqcheck-cli: ../.zqcheck:2: no message kind or reader 'Load_reset' "
              "(zqcheck-cli --list-kinds lists them)\n");
    EXPECT_EQ(output.status, 2);
    // An unknown key is refused rather than passed over, and a run with --world reads the project
    // file under the same rule.
    write(".zqcheck", "warnings = off\n");
    EXPECT_EQ(run("--world docks.are").errors,
              "zqcheck-cli: ../.zqcheck:1: unknown key 'warnings' (the keys are disable, severity, "
              "constants and world)\n");
}

}  // namespace
