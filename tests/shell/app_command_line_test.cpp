/*
 * Checks both places where the program's arguments are read. CStartupCommandLine sorts them into a
 * shell command, a file name, printer fields and flags, which a table of command lines and two
 * printer tests cover. CommandLineInformation looks at the plain argument array and either returns
 * a text to print or no value, which means that the editor is to start.
 */
#include "app/command_line_help.h"
#include "app/startup_command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One command line and the fields expected from it. The rows below fill it by position, and the
// four bools in a row would accept swapped values without a compile error, so keep the order of
// the members when adding one.
struct ParseCase {
    QStringList arguments;
    ShellCommand command;
    QString fileName;
    bool textOnly;
    bool embedded;
    bool automated;
    bool showSplash;
};

// Test names show the command line, not the case's bytes.
void PrintTo(const ParseCase &c, std::ostream *out)
{
    *out << '"' << c.arguments.join(' ').toStdString() << '"';
}

class CommandLineParse : public testing::TestWithParam<ParseCase> { };

// Runs once per row of the table, each time on a new CStartupCommandLine, and compares all six
// fields so that a flag which sets too much is noticed as well.
TEST_P(CommandLineParse, FillsTheFields)
{
    const ParseCase &c = GetParam();
    CStartupCommandLine line;
    line.ParseCommandLine(c.arguments);
    EXPECT_EQ(line.m_nShellCommand, c.command);
    EXPECT_EQ(line.m_strFileName, c.fileName);
    EXPECT_EQ(line.m_bTextOnly, c.textOnly);
    EXPECT_EQ(line.m_bRunEmbedded, c.embedded);
    EXPECT_EQ(line.m_bRunAutomated, c.automated);
    EXPECT_EQ(line.m_bShowSplash, c.showSplash);
}

using SC = ShellCommand;
// A leading slash alone does not make a flag: "/home/builder/zone.are" is opened as a file, while
// "/tt" is ignored. "/p" and "/Embedding" are matched in either case, unlike "/t". Embedding and
// automation also turn the splash off. Of two file names the first is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineParse,
    testing::Values(
        ParseCase{{}, SC::FileNew, "", false, false, false, true},
        ParseCase{{"area.are"}, SC::FileOpen, "area.are", false, false, false, true},
        ParseCase{{"/t"}, SC::FileNew, "", true, false, false, true},
        ParseCase{{"-t", "area.are"}, SC::FileOpen, "area.are", true, false, false, true},
        ParseCase{{"area.are", "/t"}, SC::FileOpen, "area.are", true, false, false, true},
        // Capital T is not the program's flag; the standard parser ignores it.
        ParseCase{{"/T", "area.are"}, SC::FileOpen, "area.are", false, false, false, true},
        ParseCase{{"/T"}, SC::FileNew, "", false, false, false, true},
        // Only a flag is the flag: a file named "t" is a file.
        ParseCase{{"t"}, SC::FileOpen, "t", false, false, false, true},
        ParseCase{{"/tt"}, SC::FileNew, "", false, false, false, true},
        ParseCase{{"/p", "area.are"}, SC::FilePrint, "area.are", false, false, false, true},
        ParseCase{{"-P", "area.are"}, SC::FilePrint, "area.are", false, false, false, true},
        ParseCase{{"/pt", "a.are", "Laser", "drv", "lpt1"},
                  SC::FilePrintTo,
                  "a.are",
                  false,
                  false,
                  false,
                  true},
        ParseCase{{"/Embedding"}, SC::FileNew, "", false, true, false, false},
        ParseCase{{"-embedding"}, SC::FileNew, "", false, true, false, false},
        ParseCase{{"/Automation"}, SC::FileNew, "", false, false, true, false},
        ParseCase{{"/home/builder/zone.are"},
                  SC::FileOpen,
                  "/home/builder/zone.are",
                  false,
                  false,
                  false,
                  true},
        ParseCase{{"/t", "/srv/zone.are"}, SC::FileOpen, "/srv/zone.are", true, false, false, true},
        ParseCase{
            {"first.are", "second.are"}, SC::FileOpen, "first.are", false, false, false, true}));

// After "/pt" the plain arguments are taken by position: file, printer, driver, port.
TEST(CommandLinePrintTo, TakesPrinterDriverAndPortAfterTheFile)
{
    CStartupCommandLine line;
    line.ParseCommandLine({"/pt", "area.are", "Laser Jet", "driver", "port1"});
    EXPECT_EQ(line.m_strPrinterName, "Laser Jet");
    EXPECT_EQ(line.m_strDriverName, "driver");
    EXPECT_EQ(line.m_strPortName, "port1");
}

// The same four arguments without "/pt": the ones after the file are dropped, not stored as a
// printer.
TEST(CommandLinePrintTo, PlainOpenKeepsNoPrinter)
{
    CStartupCommandLine line;
    line.ParseCommandLine({"area.are", "Laser", "driver", "port"});
    EXPECT_TRUE(line.m_strPrinterName.isEmpty());
    EXPECT_TRUE(line.m_strPortName.isEmpty());
}

TEST(CommandLineInformation, HelpAndVersionAnswerBeforeTheEditorStarts)
{
    struct Case {
        std::vector<const char *> arguments;
        const char *beginning;  // of the answer; nullptr: the editor starts
    };
    // The first information flag decides, so "--version --help" gives the version, and it may
    // follow a file name. The match is on the whole word with dashes: "/h" and "--helpful" start
    // the editor.
    const Case cases[] = {
        {{"--help"}, "Usage: zqcheck [-t] [FILE]\n"},
        {{"-h"}, "Usage: zqcheck [-t] [FILE]\n"},
        {{"zone.are", "--version"}, "zqcheck 2.0\n"},
        {{"--version", "--help"}, "zqcheck 2.0\n"},
        {{"zone.are"}, nullptr},
        {{"/p", "zone.are"}, nullptr},
        {{"/h"}, nullptr},
        {{"--helpful"}, nullptr},
    };
    for (const Case &c : cases) {
        // The program's name goes first, as in main's argv, so the case's own arguments begin at
        // index 1.
        std::vector<const char *> argv{"zqcheck"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const std::optional<std::string> answer =
            CommandLineInformation(static_cast<int>(argv.size()), argv.data());
        // Names the command line in a failure from either branch below.
        SCOPED_TRACE(QStringList(c.arguments.begin(), c.arguments.end()).join(' ').toStdString());
        if (!c.beginning) {
            EXPECT_FALSE(answer);
            continue;
        }
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->starts_with(c.beginning)) << *answer;
    }
}

}  // namespace
