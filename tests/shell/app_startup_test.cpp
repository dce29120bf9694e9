/*
 * Checks what a start of the program does with its command line, from the show command and the
 * first document's type to printing, desktop registration and exit codes. Most tests build a
 * CZQCheckApp in the test process and call InitInstance, whose false result means that the program
 * ends without its event loop, be it after an error or after a finished print. ExitInstance or Run
 * then gives the exit code. Message boxes, dialogs and printers are replaced by scripted ones that
 * live as long as their scope, so they have to be set up before the step that uses them. Tables of
 * cases drive the parts with many combinations.
 */
#include "app_test_support.h"
#include "print_test_support.h"

#include "dialogs/margins_dialog.h"
#include "dialogs/measurement_units.h"
#include "doc/zqcheck_doc.h"
#include "frame/main_frame.h"
#include "platform/data_exchange.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "view/print_layout.h"
#include "view/print_messages.h"
#include "view/zqcheck_view.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QStatusBar>

#include <QLineEdit>

#include <ostream>

namespace {

// Two decisions checked together: the first three fields go into DecideStartupShow, the last two
// are what must come out.
struct ShowCase {
    bool embedding;
    int systemShow;
    bool maximized;
    int expectedShow;
    bool expectedBanner;
};

// Test names show the case's fields, not its bytes.
void PrintTo(const ShowCase &c, std::ostream *out)
{
    *out << "embedding " << c.embedding << ", show " << c.systemShow << ", maximized "
         << c.maximized;
}

class StartupShowTable : public testing::TestWithParam<ShowCase> { };

TEST_P(StartupShowTable, DecidesShowCommandAndBanner)
{
    const ShowCase &c = GetParam();
    // The last argument is true in every row, so the table shows only what the other three decide.
    const StartupShow show = DecideStartupShow(c.embedding, c.systemShow, c.maximized, true);
    EXPECT_EQ(show.showCommand, c.expectedShow);
    EXPECT_EQ(show.showBanner, c.expectedBanner);
}

// The maximized state changes some show commands and leaves others alone: 1 and 10 become
// SW_SHOWMAXIMIZED, while 2, 7 and 11 stay as they are. Embedding overrides both and gives
// SW_SHOWNORMAL. Without embedding, the commands 0, 2, 6 and 7 suppress the banner.
INSTANTIATE_TEST_SUITE_P(Table, StartupShowTable,
                         testing::Values(ShowCase{true, 0, true, SW_SHOWNORMAL, true},
                                         ShowCase{false, 0, true, 0, false},
                                         ShowCase{false, 2, true, 2, false},
                                         ShowCase{false, 6, false, 6, false},
                                         ShowCase{false, 7, true, 7, false},
                                         ShowCase{false, 1, false, 1, true},
                                         ShowCase{false, 1, true, SW_SHOWMAXIMIZED, true},
                                         ShowCase{false, 10, true, SW_SHOWMAXIMIZED, true},
                                         ShowCase{false, 11, true, 11, true}));

// The script catches message boxes for the whole test, so none waits for a click and a test can
// count what was shown.
class Startup : public ScratchFolderTest {
protected:
    zq::ScopedMessageBoxScript m_boxes;
};

struct FirstTypeCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    QStringList arguments;  // "@" stands for the scratch file
    QByteArray fileBytes;
    int expectedType;
    bool expectedTextOnly;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay in the same
// one as the struct.
void PrintTo(const FirstTypeCase &c, std::ostream *out)
{
    *out << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time beside the one from Startup.
class FirstDocument : public Startup, public testing::WithParamInterface<FirstTypeCase> { };

TEST_P(FirstDocument, TypeFollowsTheCommandLine)
{
    const FirstTypeCase &c = GetParam();
    QStringList arguments;
    // Written even for cases that do not name it, so "no_file" also shows that a file lying in the
    // folder is not opened unasked.
    const QString file = WriteFile(QStringLiteral("zone.are"), c.fileBytes);
    for (const QString &argument : c.arguments)
        arguments << (argument == QStringLiteral("@") ? file : argument);

    CZQCheckApp app;
    ASSERT_TRUE(app.InitInstance(arguments));
    ASSERT_NE(app.GetDocument(), nullptr);
    EXPECT_EQ(app.GetDocument()->m_nType, c.expectedType);
    EXPECT_EQ(app.m_startupCommand.m_bTextOnly, c.expectedTextOnly);
    EXPECT_TRUE(app.m_bAskNewType);
    EXPECT_TRUE(m_boxes.Script().Messages().empty());
}

// The content decides, not the file's extension: zone.are with rich text in it gives type 4, with
// area text type 2. "/t" or "-t" forces type 5 whatever the content, whereas a capital "/T" is not
// that flag and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, FirstDocument,
    testing::Values(FirstTypeCase{"no_file", {}, "", 2, false},
                    FirstTypeCase{"text_flag", {"/t"}, "", 5, true},
                    FirstTypeCase{"text_flag_dash", {"-t"}, "", 5, true},
                    FirstTypeCase{"capital_T_passed_on", {"/T"}, "", 2, false},
                    FirstTypeCase{"area_file", {"@"}, "#AREA x~\n#$\n", 2, false},
                    FirstTypeCase{"rich_text_file", {"@"}, "{\\rtf1 hello}", 4, false},
                    FirstTypeCase{"rich_text_forced_plain", {"/t", "@"}, "{\\rtf1 hello}", 5, true},
                    FirstTypeCase{"capital_T_with_file", {"/T", "@"}, "{\\rtf1 hello}", 4, false}),
    [](const testing::TestParamInfo<FirstTypeCase> &info) { return std::string(info.param.name); });

TEST_F(Startup, OpensTheNamedFileInTheWindow)
{
    const QString file = WriteFile(QStringLiteral("zone.are"), "#AREA Docks~\n#$\n");
    CZQCheckApp app;
    ASSERT_TRUE(app.InitInstance({file}));
    EXPECT_EQ(app.GetDocument()->GetPathName(), file);
    // The text arrives with its last line break and nothing added.
    EXPECT_EQ(app.GetView()->toPlainText(), QStringLiteral("#AREA Docks~\n#$\n"));
    EXPECT_TRUE(app.GetMainFrame()->isVisible());
    EXPECT_TRUE(app.GetMainFrame()->windowTitle().startsWith(QStringLiteral("zone.are")));
}

TEST_F(Startup, ForcedTextShowsRichTextMarkup)
{
    const QString file = WriteFile(QStringLiteral("notes.rtf"), "{\\rtf1 hello}");
    CZQCheckApp app;
    ASSERT_TRUE(app.InitInstance({"/t", file}));
    EXPECT_EQ(app.GetView()->toPlainText(), QStringLiteral("{\\rtf1 hello}"));
}

TEST_F(Startup, MissingFileEndsTheProgramAfterTheDocumentsMessage)
{
    CZQCheckApp app;
    EXPECT_FALSE(app.InitInstance({ScratchPath(QStringLiteral("missing.are"))}));
    EXPECT_EQ(m_boxes.Script().Messages().size(), 1u);
}

TEST_F(Startup, EmbeddingAndAutomationSayTheyAreUnavailableAndEnd)
{
    for (const QString &flag : {QStringLiteral("/Embedding"), QStringLiteral("-Automation")}) {
        // A script for each round, so that the count of one message below starts from zero every
        // time.
        zq::ScopedMessageBoxScript boxes;
        CZQCheckApp app;
        EXPECT_FALSE(app.InitInstance({flag})) << flag.toStdString();
        // The refusal comes before any window is made.
        EXPECT_EQ(app.GetMainFrame(), nullptr);
        ASSERT_EQ(boxes.Script().Messages().size(), 1u);
        EXPECT_EQ(boxes.Script().Messages()[0].caption, QStringLiteral("ZQCheck"));
        EXPECT_FALSE(boxes.Script().Messages()[0].text.isEmpty());
    }
}

TEST_F(Startup, OnlyAnOrdinaryStartRegistersWithTheDesktop)
{
    // The registration never creates this folder, so without it the second half would find no
    // entry.
    ASSERT_TRUE(QDir().mkpath(DataPath()));
    {
        CZQCheckApp app;
        EXPECT_FALSE(app.InitInstance({QStringLiteral("/Embedding")}));
    }
    // Still empty after the refused start; this has to be checked before the ordinary start below
    // fills the folder.
    EXPECT_TRUE(QDir(DataPath()).isEmpty());
    {
        CZQCheckApp app;
        ASSERT_TRUE(app.InitInstance({}));
    }  // the end of the program waits for the registration
    EXPECT_TRUE(ReadFile(DataPath() + QStringLiteral("/applications/zqcheck.desktop"))
                    .contains(QFile::encodeName(QCoreApplication::applicationFilePath())));
}

// One print start: what is installed and asked for, then either the message or the printer that
// must have the output. At most one of the last two is filled in.
struct CommandLinePrintCase {
    const char *name;
    QStringList printers;   // installed; the first is the default
    QStringList arguments;  // "@" stands for the area file
    QString message;        // shown and written to standard error; empty: none
    QString printedOn;      // the printer whose output holds the area; empty: none
};

void PrintTo(const CommandLinePrintCase &c, std::ostream *out)
{
    *out << c.name;
}

class CommandLinePrint : public Startup,
                         public testing::WithParamInterface<CommandLinePrintCase> { };

TEST_P(CommandLinePrint, PrintsOnTheNamedPrinterOrSaysWhyNotAndEnds)
{
    const CommandLinePrintCase &c = GetParam();
    const QString file = WriteFile(QStringLiteral("zone.are"), "#AREA Docks~\n#$\n");
    // value(0) on an empty list gives an empty name, which stands for having no default printer.
    zq::ScopedPrinterCatalog printers(c.printers, c.printers.value(0), m_scratch.path());
    QStringList arguments;
    for (const QString &argument : c.arguments)
        arguments << (argument == QStringLiteral("@") ? file : argument);

    CZQCheckApp app;
    // Standard error is diverted until GetCapturedStderr is called. Only an EXPECT may stand in
    // between, as an ASSERT that fails would return and leave it diverted.
    testing::internal::CaptureStderr();
    // False for a successful print as well, since the program ends after printing; the exit code
    // below tells success from failure.
    EXPECT_FALSE(app.InitInstance(arguments));
    const std::string errors = testing::internal::GetCapturedStderr();
    // The main frame exists, because printing needs the document and its view, but it is never
    // shown.
    EXPECT_FALSE(app.GetMainFrame()->isVisible());
    EXPECT_EQ(app.ExitInstance(), c.message.isEmpty() ? 0 : 1);
    if (c.message.isEmpty()) {
        EXPECT_TRUE(m_boxes.Script().Messages().empty());
        EXPECT_EQ(errors.find("print"), std::string::npos) << errors;
    } else {
        ASSERT_EQ(m_boxes.Script().Messages().size(), 1u);
        EXPECT_EQ(m_boxes.Script().Messages()[0].text, c.message);
        // Qt's own warnings may come with it.
        EXPECT_NE(errors.find(c.message.toStdString() + "\n"), std::string::npos) << errors;
    }
    // Every installed printer is checked, not only the expected one, so output that went to the
    // wrong printer is caught too.
    for (const QString &printer : c.printers) {
        const QString output = printers.Catalog().OutputPath(printer);
        EXPECT_EQ(QFile::exists(output), printer == c.printedOn) << printer.toStdString();
        if (printer == c.printedOn) {
            // An area prints with its name and the date above, the page number below.
            QStringList lines = PdfPageLines(output, 1);
            // Name and date stand apart on the header line; simplified() shrinks the gap to one
            // space, so its width does not matter.
            if (!lines.isEmpty())
                lines.first() = lines.first().simplified();
            const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
            EXPECT_EQ(
                lines,
                (QStringList{"zone.are " + date, "#AREA Docks~", "#$", PageFooterText(1, 1)}));
        }
    }
}

// "/p" takes the default printer, here Office, while "/pt" takes the named one, and the driver and
// port after it may be left out. An unknown name is an error even with Office installed: nothing
// is printed there instead.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLinePrint,
    testing::Values(
        CommandLinePrintCase{"print_without_printer", {}, {"/p", "@"}, NoPrinterMessage({}), ""},
        CommandLinePrintCase{"print_on_default", {"Office", "Lab"}, {"/p", "@"}, "", "Office"},
        CommandLinePrintCase{
            "print_to_named", {"Office", "Lab"}, {"/pt", "@", "Lab", "driver", "port"}, "", "Lab"},
        CommandLinePrintCase{
            "print_to_without_driver_and_port", {"Office", "Lab"}, {"/pt", "@", "Lab"}, "", "Lab"},
        CommandLinePrintCase{"print_to_unknown",
                             {"Office"},
                             {"/pt", "@", "Nowhere", "d", "p"},
                             UnknownPrinterMessage("Nowhere"),
                             ""},
        CommandLinePrintCase{"print_to_without_printer",
                             {},
                             {"/pt", "@", "Office", "d", "p"},
                             UnknownPrinterMessage("Office"),
                             ""}),
    [](const testing::TestParamInfo<CommandLinePrintCase> &info) {
        return std::string(info.param.name);
    });

TEST_F(Startup, PageMarginsSetInPageSetupAreWhereTheNextStartBegins)
{
    zq::ScopedPrinterCatalog printers({}, QString(), m_scratch.path());
    {
        CZQCheckApp app;
        ASSERT_TRUE(app.InitInstance({}));
        // Fixes the unit, so that the 0.5 typed below does not depend on the locale's choice.
        app.Settings().m_nUnitIndex = 0;
        zq::ScopedModalDialogScript dialogs;
        // Queued before OnPageSetup, which does not return until the dialog is closed. The cast to
        // a reference throws if some other dialog turns up.
        dialogs.Script().Queue([](QDialog &dialog) {
            auto &margins = dynamic_cast<CMarginsDialog &>(dialog);
            margins.findChild<QLineEdit *>(ControlName(IDC_BOX_LEFT))->setText("0.5");
            margins.accept();
            return margins.result();
        });
        app.GetView()->OnPageSetup();
        // The first program is completely gone before the next one starts, so the margin can only
        // come from what was stored.
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    CZQCheckApp next;
    ASSERT_TRUE(next.InitInstance({}));
    // The order is left, top, right, bottom. The 0.5 typed for the left side comes back as 720, at
    // 1440 to the unit; the other three are the values nobody touched.
    EXPECT_EQ(next.GetView()->m_rcMargin, QMargins(720, 1440, 1800, 1440));
}

TEST_F(Startup, PrintOfAMissingFileEndsWithFailure)
{
    zq::ScopedPrinterCatalog printers({"Office"}, "Office", m_scratch.path());
    CZQCheckApp app;
    EXPECT_FALSE(app.InitInstance({"/p", ScratchPath(QStringLiteral("missing.are"))}));
    EXPECT_EQ(app.ExitInstance(), 1);
    // One message for the missing file and none about printing on top of it.
    EXPECT_EQ(m_boxes.Script().Messages().size(), 1u);
    EXPECT_FALSE(QFile::exists(printers.Catalog().OutputPath("Office")));
}

TEST_F(Startup, LoadsTheBuiltInConstantsLastWhenNoListFileIsThere)
{
    CZQCheckApp app;
    // Empty until InitInstance has run, so the constructor alone does not load the names.
    EXPECT_EQ(app.Constants().size(), 0u);
    ASSERT_TRUE(app.InitInstance({}));
    // The exact number of built-in names; it has to be changed along with that list.
    EXPECT_EQ(app.Constants().size(), 1575u);
}

TEST_F(Startup, LoadsTheUnitAbbreviations)
{
    CZQCheckApp app;
    ASSERT_TRUE(app.InitInstance({}));
    QStringList abbreviations;
    // Order matters: the list is compared in the sequence of the table.
    for (const MeasurementUnit &unit : MeasurementUnits())
        abbreviations << unit.abbreviation;
    EXPECT_EQ(abbreviations, QStringList({"\"", "cm", "pt", "pi", "in", "inch", "inches"}));
}

TEST_F(Startup, AListFileThatCannotBeReadIsPassedOverAndTheStatusBarSaysSo)
{
    // A folder in place of the list file can be found but not read. That fails for root as well,
    // whom missing permissions would not stop.
    ASSERT_TRUE(QDir().mkdir(ScratchPath(QStringLiteral("ZQBIT.LST"))));
    CZQCheckApp app;
    ASSERT_TRUE(app.InitInstance({}));
    // Finding a built-in name shows that the start went on with the built-in list and did not end
    // up with none.
    EXPECT_EQ(app.Constants().find("ACT_SENTINEL"), 2);
    EXPECT_EQ(app.GetMainFrame()->statusBar()->currentMessage(),
              QStringLiteral("List file ZQBIT.LST passed over: Is a directory. "
                             "The built-in names are used."));
}

TEST_F(Startup, AStartThatFailsEndsWithANonZeroExitCode)
{
    CZQCheckApp app;
    // Run has to come back by itself here; an event loop started after the refusal would hang the
    // test.
    EXPECT_NE(app.Run({QStringLiteral("/Embedding")}), 0);
    EXPECT_EQ(m_boxes.Script().Messages().size(), 1u);
}

// InitInstance is not called, so these are the values a newly built program object has before any
// settings are read.
TEST(TypeOptions, EachCodeReachesItsRecordWithItsDefaultWrap)
{
    CZQCheckApp app;
    // Codes 0, 7, 8, -1 and 12 have no wrap mode of their own to show and give 0, so negative and
    // too large codes must be accepted as well.
    const struct {
        int code;
        int wrap;
    } cases[] = {{5, 0}, {6, 0}, {2, 0}, {4, 1}, {1, 2},  {3, 2},
                 {9, 2}, {0, 0}, {7, 0}, {8, 0}, {-1, 0}, {12, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(app.GetTypeOptions(c.code).m_nWrapMode, c.wrap) << c.code;

    // Addresses are compared because equal values prove nothing: 5 and 2 both have wrap mode 0 but
    // separate records. Codes 5 and 6 share one, so a change made through either shows in both.
    EXPECT_EQ(&app.GetTypeOptions(5), &app.GetTypeOptions(6));
    EXPECT_NE(&app.GetTypeOptions(5), &app.GetTypeOptions(2));
    // A code without a record of its own gets the same fallback record, whether it is 0 or 42.
    EXPECT_EQ(&app.GetTypeOptions(0), &app.GetTypeOptions(42));
    // The flag picks between two dock states inside the type's own record, so a change to one
    // reaches neither the other nor another type's.
    EXPECT_EQ(&app.GetTypeDockState(4, true), &app.GetTypeOptions(4).m_dockMain);
    EXPECT_EQ(&app.GetTypeDockState(4, false), &app.GetTypeOptions(4).m_dockAux);
}

}  // namespace
