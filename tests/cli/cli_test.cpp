// Drives zqcheck-cli as a builder's script does: files in, report and exit status out.

#include "cli_process.h"

#include "../support/test_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The report of each file starts with this line, so a run over two files prints it twice.
const std::string kBanner = "Area Syntax Checker v2.0       ZQMUD v2.0\n";

using zq::cli::CliOutput;

// Each test gets a scratch folder that is also the program's working folder, so tests name their
// files without a path and a list file or area of one test cannot reach the next.
class CliTest : public testing::Test {
protected:
    void SetUp() override { m_folder = TestScratchFolder("zqcheck-cli-test"); }
    void TearDown() override { fs::remove_all(m_folder); }

    // The full path is returned for tests that pass it on; the others use the bare name, which
    // works because the program runs in the same folder.
    std::string write(const std::string &name, const std::string &bytes)
    {
        const fs::path path = m_folder / name;
        WriteTestFile(path.string(), bytes);
        return path.string();
    }

    // With `outputTo` set, standard output goes to that file and the result's text stays empty, so
    // such a test can only judge the errors and the status.
    CliOutput run(const std::string &arguments, const std::string &input = "",
                  const std::string &outputTo = "")
    {
        return zq::cli::Run_cli(m_folder.string(), arguments, input, outputTo);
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
    // The line number starts at 0 for an empty file and is 1 once there is text. Section names
    // must be in capitals, but blanks, a line end or quotes may come before or around them. Of the
    // two overlong keywords, 300 letters give only the bad section name, while 20000 also give the
    // word reader's own message, which quotes just the first ten letters.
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
         "Boot_db: bad section name.\nLINE: 1\n",
         1},
        {"rich text", "{\\rtf1\\ansi hello}\n", "Boot_db: # not found.\nLINE: 1\n", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The full path is put in single quotes because the argument text goes through the shell.
        const CliOutput output = run("'" + write("area.are", c.area) + "'");
        EXPECT_EQ(output.text, kBanner + c.report + "Finished.\n");
        EXPECT_EQ(output.status, c.status);
        // Mistakes inside an area belong to the report; standard error stays empty for them even
        // when the status is 1.
        EXPECT_EQ(output.errors, "");
    }
}

TEST_F(CliTest, AFileThatCannotBeReadIsReportedAndFailsTheRun)
{
    const std::string clean = write("clean.are", "#$\n");
    fs::create_directory(m_folder / "folder.are");
    // The test needs a real pipe with no writer, so it stops if the pipe cannot be made.
    ASSERT_EQ(mkfifo((m_folder / "pipe.are").c_str(), 0600), 0);
    const struct {
        const char *path;
        const char *reason;
    } cases[] = {
        {"missing.are", "No such file or directory"},
        {"folder.are", "Is a directory"},
        {"pipe.are", "Not a regular file"},  // opening it would wait for a writer
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        // A good file follows the bad one, to show that the run goes on after the failure instead
        // of ending there.
        const CliOutput output = run(std::string(c.path) + " clean.are");
        EXPECT_EQ(output.text,
                  kBanner + "Boot_db: cannot open " + c.path + ": " + c.reason + "\nFinished.\n"
                      + kBanner + "Finished.\n");
        // The reason is given twice, in the report and on standard error, so a script that drops
        // the report still sees it.
        EXPECT_EQ(output.errors, "zqcheck-cli: " + std::string(c.path) + ": " + c.reason + "\n");
        // The clean second file does not lower the status: one file that cannot be read is enough
        // for 2.
        EXPECT_EQ(output.status, 2);
    }
}

TEST_F(CliTest, RefusesWrongArgumentsOnStandardError)
{
    // An option matches by its whole name, so "--formats=gcc" is unknown although "--format"
    // begins it. A size must be above zero and fit in 64 bits: 99999999999G is about 10 to the
    // power 20, while 64 bits end near 1.8 times 10 to the power 19, so it is refused instead of
    // wrapping round to a small limit.
    const struct {
        const char *arguments;
        const char *message;
    } cases[] = {
        {"", "no area file given"},
        {"--format=xml x.are", "unknown format 'xml' (use report, gcc, json or sarif)"},
        {"--format xml x.are", "unknown format 'xml' (use report, gcc, json or sarif)"},
        {"--format", "--format needs a format (report, gcc, json or sarif)"},
        {"--bogus x.are", "unknown option '--bogus'"},
        {"--formats=gcc x.are", "unknown option '--formats=gcc'"},
        {"--constants", "--constants needs a list file"},
        {"--max-size 0 x.are", "--max-size needs a size in bytes, such as 1048576 or 64M"},
        {"--max-size=12X x.are", "--max-size needs a size in bytes, such as 1048576 or 64M"},
        {"--max-size=-1 x.are", "--max-size needs a size in bytes, such as 1048576 or 64M"},
        {"--max-size 99999999999G x.are",
         "--max-size needs a size in bytes, such as 1048576 or 64M"},
        {"--max-size", "--max-size needs a size in bytes, such as 1048576 or 64M"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliOutput output = run(c.arguments);
        EXPECT_EQ(output.status, 2);
        // The arguments are judged before a file is checked, so no banner appears even where x.are
        // is named.
        EXPECT_EQ(output.text, "");
        EXPECT_EQ(output.errors,
                  "zqcheck-cli: " + std::string(c.message)
                      + "\nTry 'zqcheck-cli --help' for more information.\n");
    }
}

// The help names every option and format the program takes, and says what each exit
// status means; asked for anywhere among the arguments, it is the same text.
TEST_F(CliTest, HelpAndVersion)
{
    const CliOutput help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.errors, "");
    EXPECT_TRUE(help.text.starts_with("Usage: zqcheck-cli [OPTION]... FILE...\n\n")) << help.text;
    // Each option is looked for at the start of an indented line and with two blanks after it, so
    // a mention inside another option's description does not count as its entry.
    for (const char *option :
         {"--constants LISTFILE  ", "--format FORMAT  ", "--werror  ", "--world  ", "--jobs N  ",
          "--max-size SIZE  ", "--explain KIND  ", "--list-kinds  ", "-h, --help  ", "--version  ",
          "--  ", "--disable KINDS  ", "--enable KINDS  ", "--severity LEVEL  ",
          "--sarif-base DIR  "})
        EXPECT_NE(help.text.find("\n  " + std::string(option)), std::string::npos) << option;
    // Each format has a line of its own under "Formats:", which the manual page lists too.
    const std::size_t formats = help.text.find("\nFormats:\n");
    // The position is where the search for the formats starts, so the test must not go on without
    // it.
    ASSERT_NE(formats, std::string::npos) << help.text;
    // The search begins at the "Formats:" heading, so that words from the options above it cannot
    // stand in for a missing line.
    for (const char *format : {"report  ", "gcc     ", "json    ", "sarif   "})
        EXPECT_NE(help.text.find("\n  " + std::string(format), formats), std::string::npos)
            << format;
    EXPECT_TRUE(help.text.ends_with(
        "\nExit status:\n"
        "  0  no report holds an error, or only errors that are left out\n"
        "  1  at least one report holds an error that is not left out (or, with --werror, a\n"
        "     warning, the world's warnings included)\n"
        "  2  wrong arguments, a mistake in a project file, a file or list file that cannot be\n"
        "     read, is larger than --max-size or changed while it was read, or output that\n"
        "     cannot be written\n"))
        << help.text;
    // The help wins over a file that does not exist and over an unknown option after it, each of
    // which would otherwise end with status 2.
    for (const char *arguments : {"-h", "x.are --help", "--world --help --bogus"}) {
        SCOPED_TRACE(arguments);
        const CliOutput again = run(arguments);
        EXPECT_EQ(again.text, help.text);
        EXPECT_EQ(again.status, 0);
        EXPECT_EQ(again.errors, "");
    }
    const CliOutput version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.text, "zqcheck-cli 2.0\n");
    EXPECT_EQ(version.errors, "");
}

TEST_F(CliTest, OptionValuesMayFollowAsTheNextArgument)
{
    write("bank.are", "#ECONOMY MY_GOLD 40000\n#$\n");
    // The list may stand on one line: the name, its value and the closing NULL are parted by
    // blanks.
    write("my.lst", "MY_GOLD 3 NULL\n");
    for (const char *arguments :
         {"--constants my.lst --format gcc bank.are", "--constants=my.lst --format=gcc bank.are"}) {
        SCOPED_TRACE(arguments);
        const CliOutput output = run(arguments);
        // Empty output shows that both options took hold: without the list MY_GOLD is a bad
        // format, and without gcc format the banner would be printed.
        EXPECT_EQ(output.text, "");
        EXPECT_EQ(output.status, 0);
    }
}

TEST_F(CliTest, DashReadsTheAreaFromStandardInput)
{
    const CliOutput report = run("-", "#AREA Docks~\n#$\n");
    EXPECT_EQ(report.text, kBanner + "Loaded Area.\nFinished.\n");
    EXPECT_EQ(report.status, 0);

    const CliOutput gcc = run("--format=gcc -", "#AREA Docks~\n#ECONOMY\nBOGUS 0\n#$\n");
    EXPECT_EQ(gcc.text, "<stdin>:3: error: Fread_number: bad format 'BOGUS'.\n");
    EXPECT_EQ(gcc.status, 1);
}

// A file or standard input past the size limit is refused before it is read whole, so that
// neither /dev/zero on standard input nor a huge file fills the memory.
TEST_F(CliTest, AnAreaPastTheSizeLimitIsRefused)
{
    // The two lines take 13 and 3 bytes, and 84 blanks fill them up to 100. One more byte makes
    // the area too large for a limit of 100.
    const std::string area = "#AREA Docks~\n#$\n" + std::string(84, ' ');  // 100 bytes
    write("big.are", area + "x");
    write("fits.are", area);
    const std::string tooLarge = "larger than the limit of 100 bytes (see --max-size)";
    const struct {
        const char *arguments;
        std::string input;
        const char *name;
    } refused[] = {
        {"--max-size 100 big.are", "", "big.are"},
        {"--max-size=100 -", area + "x", "<stdin>"},
        {"--world --max-size 100 big.are fits.are", "", "big.are"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.arguments);
        const CliOutput output = run(c.arguments, c.input);
        // Only the beginning is compared, because the world run goes on to the next area after the
        // refusal and prints more.
        EXPECT_TRUE(output.text.starts_with(kBanner + "Boot_db: cannot open " + c.name + ": "
                                            + tooLarge + "\nFinished.\n"))
            << output.text;
        EXPECT_EQ(output.errors, "zqcheck-cli: " + std::string(c.name) + ": " + tooLarge + "\n");
        EXPECT_EQ(output.status, 2);
    }
    // The limit itself is still allowed: 100 bytes pass at --max-size 100. With 1K the 101 bytes
    // that were refused above pass too.
    for (const char *arguments : {"--max-size 100 fits.are", "--max-size 1K big.are"}) {
        const CliOutput output = run(arguments);
        EXPECT_EQ(output.text, kBanner + "Loaded Area.\nFinished.\n") << arguments;
        EXPECT_EQ(output.status, 0) << arguments;
    }

    // A stream that never ends stops at the limit.
    const std::string errors = (m_folder / "errors").string();
    // Run_cli feeds standard input from a file, which has an end, so this case builds its own
    // pipe. The shell gives the status of the last program in the pipe, which is zqcheck-cli and
    // not cat.
    const int status = std::system(
        ("cat /dev/zero | '" ZQ_CLI_PATH "' --max-size 1M - > /dev/null 2> '" + errors + "'")
            .c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
    // The message gives the limit in bytes: 1M is 1024 times 1024, or 1048576.
    EXPECT_EQ(ReadTestFile(errors),
              "zqcheck-cli: <stdin>: larger than the limit of 1048576 bytes (see --max-size)\n");
}

TEST_F(CliTest, DoubleDashEndsTheOptions)
{
    write("-odd.are", "#AREA Docks~\n#$\n");
    // After "--" the leading dash is part of the file name.
    const CliOutput output = run("--format=gcc -- -odd.are");
    EXPECT_EQ(output.text, "");
    EXPECT_EQ(output.errors, "");
    EXPECT_EQ(output.status, 0);
    // Without "--" the same name is taken for an option, which is a usage error although the file
    // exists.
    EXPECT_EQ(run("-odd.are").status, 2);
}

// Output that does not arrive is a failure, never a clean run.
TEST_F(CliTest, OutputThatCannotBeWrittenFailsTheRun)
{
    write("clean.are", "#AREA Docks~\n#$\n");
    for (const char *arguments : {"clean.are", "--format=json clean.are", "--help"}) {
        SCOPED_TRACE(arguments);
        // Linux fails each write to /dev/full with "No space left on device", so the loss of
        // output can be tested without filling a disk.
        const CliOutput output = run(arguments, "", "/dev/full");
        EXPECT_EQ(output.errors, "zqcheck-cli: write error: No space left on device\n");
        // Both the area and the help would give 0 if the write had worked, so the 2 comes from the
        // lost output alone.
        EXPECT_EQ(output.status, 2);
    }
}

TEST_F(CliTest, ReadsNamedConstantsFromTheGivenListFile)
{
    // The economy is read as numbers, so an unknown name is a bad format.
    const std::string bank = "#ECONOMY MY_GOLD 40000\n#$\n";
    write("bank.are", bank);
    write("my.lst", "MY_GOLD 3 NULL\n");
    const CliOutput withList = run("--constants my.lst bank.are");
    // With the list the name is read as its number and the economy loads without a message.
    EXPECT_EQ(withList.text, kBanner + "Loaded Economy.\nFinished.\n");
    EXPECT_EQ(withList.status, 0);

    const CliOutput builtIn = run("bank.are");
    // The bad name is reported and reading goes on, so "Loaded Economy." still follows; the status
    // is what tells the two runs apart for a script.
    EXPECT_EQ(builtIn.text,
              kBanner
                  + "Fread_number: bad format 'MY_GOLD'.\nLINE: 1\n"
                    "Loaded Economy.\nFinished.\n");
    EXPECT_EQ(builtIn.status, 1);
}

TEST_F(CliTest, AGivenListFileThatCannotBeReadStopsTheRun)
{
    // The area holds plain numbers only and would pass without a list, so the failure can come
    // only from the list file.
    write("bank.are", "#ECONOMY 0 40000\n#$\n");
    fs::create_directory(m_folder / "folder.lst");
    const struct {
        const char *list;
        const char *reason;
    } cases[] = {
        {"missing.lst", "No such file or directory"},
        {"folder.lst", "Is a directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        const CliOutput output = run("--constants " + std::string(c.list) + " bank.are");
        // Nothing is checked with other names than the ones asked for: the run ends before the
        // first banner.
        EXPECT_EQ(output.text, "");
        EXPECT_EQ(output.errors, "zqcheck-cli: " + std::string(c.list) + ": " + c.reason + "\n");
        EXPECT_EQ(output.status, 2);
    }
}

TEST_F(CliTest, TheListFileInTheWorkingDirectoryReplacesTheBuiltInNames)
{
    write("area.are", "#ECONOMY ACT_SENTINEL 40000\n#$\n");
    // This list leaves out ACT_SENTINEL, a name the built-in list knows.
    write("ZQBIT.LST", "OTHER 1\nNULL\n");
    const CliOutput output = run("area.are");
    // The names are replaced, not added to, so ACT_SENTINEL is unknown as soon as the folder has a
    // list of its own.
    EXPECT_EQ(output.text,
              kBanner
                  + "Fread_number: bad format 'ACT_SENTINEL'.\nLINE: 1\n"
                    "Loaded Economy.\nFinished.\n");
    EXPECT_EQ(output.errors, "");
}

TEST_F(CliTest, AListFileInTheWorkingDirectoryThatCannotBeReadIsPassedOver)
{
    write("area.are", "#ECONOMY ACT_SENTINEL 40000\n#$\n");
    // A folder with the list's name is there but cannot be read as a file, which sets this case
    // apart from having no list at all.
    fs::create_directory(m_folder / "ZQBIT.LST");
    const CliOutput output = run("area.are");
    EXPECT_EQ(output.text, kBanner + "Loaded Economy.\nFinished.\n");
    // The user did not ask for this list, so the program says that it goes without it, checks with
    // the built-in names and ends with 0. The same failure of a list named by --constants ends
    // with 2.
    EXPECT_EQ(output.errors, "zqcheck-cli: ZQBIT.LST: Is a directory; list file passed over\n");
    EXPECT_EQ(output.status, 0);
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
    const CliOutput report = run("docks.are");
    // The plain report must hold the error first, so that the gcc output below is known to
    // describe the same findings.
    ASSERT_NE(report.text.find("bad format 'ROOM_BOGUS'"), std::string::npos) << report.text;

    const CliOutput output = run("--format=gcc docks.are");
    // The lines are those of the area text: the bad flag is on its 7th line and the M reset on its
    // 11th.
    EXPECT_EQ(output.text,
              "docks.are:7: error: Fread_number: bad format 'ROOM_BOGUS'.\n"
              "docks.are:11: warning: Load_resets: WARNING: mobile in LIMBO #100\n");
    EXPECT_EQ(output.status, 1);
    EXPECT_EQ(output.errors, "");
}

TEST_F(CliTest, WerrorCountsWarningsForTheExitStatus)
{
    write("warn.are",
          "#ROOMS\n#3001\nPier~\n~\n0 0 0 0 0 0\nS\n#0\n"
          "#RESETS\nM 0 100 1 3001\nS\n#$\n");
    // The same file runs twice: a warning alone leaves the status at 0, and only --werror turns it
    // into 1.
    EXPECT_EQ(run("warn.are").status, 0);
    EXPECT_EQ(run("--werror warn.are").status, 1);
}

// A mobile of toughness 21 and a trainer of level 18: the server marks both "ERROR:", and the
// report prints no line for either.
const char *const kMarkedErrors = "#MOBILES\n"
                                  "#11\n"
                                  "brute~\n"
                                  "a brute~\n"
                                  "A brute.\n"
                                  "~\n"
                                  "Big.\n"
                                  "~\n"
                                  "U 0 0 0 0 0 0 0\n"
                                  "1 2 3d21+1\n"
                                  "0 0 0 0 0 0 0 0\n"
                                  "0 0 0\n"
                                  "0 0 0 0 0 0 0\n"
                                  "% 18 0 kick~\n"
                                  "#0\n"
                                  "#$\n";

TEST_F(CliTest, MessagesMarkedErrorAreErrors)
{
    write("tough.are", kMarkedErrors);
    const CliOutput report = run("tough.are");
    // Neither message is followed by a "LINE:" line, unlike the errors of Fread_number and
    // Boot_db.
    EXPECT_EQ(report.text,
              kBanner
                  + "Load_mobiles:  ERROR: tough mob 11.\n"
                    "Load_mobiles:  ERROR: kick 18 Train level: 11.\n"
                    "Loaded 1 Mobiles.\nFinished.\n");
    EXPECT_EQ(report.status, 1);

    const CliOutput gcc = run("--format gcc tough.are");
    EXPECT_EQ(gcc.text,
              "tough.are:10: error: Load_mobiles:  ERROR: tough mob 11.\n"
              "tough.are:14: error: Load_mobiles:  ERROR: kick 18 Train level: 11.\n");
    EXPECT_EQ(gcc.status, 1);

    const CliOutput json = run("--format json tough.are");
    // JSON has to count them as errors as well, or the formats would disagree with the exit
    // status.
    EXPECT_NE(json.text.find("\"errors\": 2, \"warnings\": 0"), std::string::npos) << json.text;
}

TEST_F(CliTest, JsonFormatGivesOneObjectPerFile)
{
    write("docks.are", kAreaWithFindings);
    write("clean.are", "#AREA Clean~\n#$\n");
    const CliOutput output = run("--format=json docks.are clean.are");
    EXPECT_EQ(output.status, 1);
    // The whole text is compared, so the order of the keys, the indentation and the commas are
    // fixed along with the values. A file without findings still gets its object, with an empty
    // list, and files come in the order of the arguments.
    EXPECT_EQ(output.text,
              "[\n"
              "  {\"path\": \"docks.are\", \"opened\": true,\n"
              "   \"errors\": 1, \"warnings\": 1,\n"
              "   \"loaded\": {\"Area\": 1, \"Resets\": 1, \"Rooms\": 1},\n"
              "   \"findings\": [\n"
              "    {\"reader\": \"Fread_number\", \"kind\": \"Fread_number.bad-format\", "
              "\"severity\": \"error\", \"line\": 7, "
              "\"message\": \"Fread_number: bad format 'ROOM_BOGUS'.\"},\n"
              "    {\"reader\": \"Load_resets\", \"kind\": \"Load_resets.mobile-in-limbo\", "
              "\"severity\": \"warning\", \"line\": 11, "
              "\"message\": \"Load_resets: WARNING: mobile in LIMBO #100\"}\n"
              "   ]},\n"
              "  {\"path\": \"clean.are\", \"opened\": true,\n"
              "   \"errors\": 0, \"warnings\": 0,\n"
              "   \"loaded\": {\"Area\": 1},\n"
              "   \"findings\": []}\n"
              "]\n");
}

// Report bytes are Windows-1252 characters, as the editor shows them, written as UTF-8.
TEST_F(CliTest, GccAndJsonWriteTheReportsCharactersAsUtf8)
{
    // A bad flag word of the euro sign, the last byte of the C1 range (Y with diaeresis), the
    // byte 0xFF, an undefined byte and a control byte.
    write("caf\xc3\xa9.are", "#ECONOMY\n\x80\x9f\xff\x81\x01 0\n#$\n");
    // The expected text is UTF-8: 0x80 becomes the three bytes of the euro sign, 0x9F becomes C5
    // B8 and 0xFF becomes C3 BF.
    const char *message = "Fread_number: bad format '\xe2\x82\xac\xc5\xb8\xc3\xbf";
    const CliOutput gcc = run("--format=gcc 'caf\xc3\xa9.are'");
    EXPECT_EQ(gcc.text.substr(0, gcc.text.find('\n') + 1),
              "caf\xc3\xa9.are:2: error: " + std::string(message) + "\\u0081\\x01'.\n");

    const CliOutput json = run("--format=json 'caf\xc3\xa9.are'");
    EXPECT_NE(json.text.find("{\"path\": \"caf\xc3\xa9.are\""), std::string::npos) << json.text;
    EXPECT_NE(json.text.find("\"message\": \"" + std::string(message) + "\\u0081\\u0001'.\"}"),
              std::string::npos)
        << json.text;
}

// A finding is one line of gcc output, whatever its message quotes or its path holds, and
// a path keeps its bytes: escaped in gcc output, as surrogate escapes in JSON.
TEST_F(CliTest, GccGivesOneLinePerFindingAndPathsKeepTheirBytes)
{
    // A quoted word runs over lines into the message; it must not read as a finding.
    write("forged.are", "#ECONOMY\n*'x\n/etc/passwd:1: error: injected\r\x1b[2K' 0\n#$\n");
    // Three findings give exactly three lines. The line end, carriage return and escape byte
    // inside the quoted word are written out as \n, \r and \x1b, so the text that looks like a
    // finding stays in the middle of its line.
    EXPECT_EQ(run("--format=gcc forged.are").text,
              "forged.are:3: error: Fread_number: bad format "
              "'*x\\n/etc/passwd:1: error: injected\\r\\x1b[2K'.\n"
              "forged.are:3: error: Fread_number: bad format '*0'.\n"
              "forged.are:3: error: Boot_db: # not found.\n");

    const struct {
        const char *path;
        const char *gcc;   // the path as gcc output gives it
        const char *json;  // the path's JSON string
    } cases[] = {
        {"two\nlines.are", "two\\nlines.are", "\"two\\nlines.are\""},
        {"red\x1b[31m\r.are", "red\\x1b[31m\\r.are", "\"red\\u001b[31m\\r.are\""},
        {"back\\slash.are", "back\\\\slash.are", "\"back\\\\slash.are\""},
        {"\xe9t\xe9.are", "\\xe9t\\xe9.are", "\"\\udce9t\\udce9.are\""},
        {"caf\xc3\xa9\xc3.are", "caf\xc3\xa9\\xc3.are", "\"caf\xc3\xa9\\udcc3.are\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gcc);
        write(c.path, "#ECONOMY\nBAD 0\n#$\n");
        // Single quotes carry line ends, backslashes and odd bytes through the shell unchanged;
        // none of the names holds a single quote itself.
        const std::string quoted = "'" + std::string(c.path) + "'";
        EXPECT_EQ(run("--format=gcc " + quoted).text,
                  std::string(c.gcc) + ":2: error: Fread_number: bad format 'BAD'.\n");
        const CliOutput json = run("--format=json " + quoted);
        // Only the start of the JSON is compared, as this case is about the path and not about the
        // finding after it.
        EXPECT_TRUE(json.text.starts_with("[\n  {\"path\": " + std::string(c.json) + ", "))
            << json.text;
    }
}

TEST_F(CliTest, TheBundledExamplesGiveTheirKnownReports)
{
    const CliOutput clean = run("--format=gcc '" ZQ_SOURCE_DIR "/examples/midgaard-docks.are'");
    // In gcc format a clean area prints nothing at all, not even a banner, so empty text and
    // status 0 belong together.
    EXPECT_EQ(clean.text, "");
    EXPECT_EQ(clean.status, 0);

    const CliOutput mistakes = run("'" ZQ_SOURCE_DIR "/examples/common-mistakes.are'");
    // The stored report is compared byte for byte, so a change to a message, to the order of the
    // findings or to the example itself needs a new stored report.
    EXPECT_EQ(mistakes.text, ReadTestFile(ZQ_TEST_DATA_DIR "/areas/common-mistakes.report"));
    EXPECT_EQ(mistakes.status, 1);
}

// Every section in one file: resets before the rooms they name, a repeated vnum in each
// record section, and a second MOBILES section that shares the first one's table.
TEST_F(CliTest, AWholeAreaWithEverySectionGivesItsKnownReport)
{
    const CliOutput output = run("'" ZQ_TEST_DATA_DIR "/areas/every-section.are'");
    // Sections work on one another's records here, so a change to one reader can alter lines that
    // belong to another; the whole text is compared for that reason.
    EXPECT_EQ(output.text, ReadTestFile(ZQ_TEST_DATA_DIR "/areas/every-section.report"));
    EXPECT_EQ(output.status, 1);
}

}  // namespace
