/*
 * Plays a user on the options sheet and checks what reaches the settings, the frame and the view.
 * Each test but the help one opens a small area document and runs the Options command, with a
 * queued script that clicks controls by id while the sheet is modal and then ends it with OK or
 * Cancel. After that the test reads the stored type options and bar layouts, and often the live
 * widgets as well. The help test builds a sheet on settings of its own and sends events straight
 * to its buttons. The fixture starts a fresh application for each test.
 */
#include "app_test_support.h"

#include "dialogs/help_service.h"
#include "dialogs/options_sheet.h"
#include "doc/doc_types.h"
#include "doc/zqcheck_doc.h"
#include "frame/main_frame.h"
#include "frame/ruler_bar.h"
#include "platform/command_ids.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/tool_bar.h"
#include "settings/bar_layout_bytes.h"
#include "view/zqcheck_view.h"
#include "workbench/findings_panel.h"
#include "workbench/line_number_gutter.h"
#include "workbench/outline_pane.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QTabWidget>

namespace {

// The values serve as indexes for GetPage, so their order has to match the tabs, from 0 for
// Options to 6 for Embedded.
enum Page { Measurement = 0, TextPage, AreaPage, RichTextPage, Word6Page, WritePage, EmbeddedPage };

// Finds a button by the object name made from its id, so 1029 is looked up as "control1029". Ids
// repeat between pages: 1029 is word selection on the measurement page and the format bar on a
// type page. The search therefore starts from one page, not from the sheet. The result is null
// when the page has no such button.
QAbstractButton *Control(QWidget &page, int id)
{
    return page.findChild<QAbstractButton *>(QStringLiteral("control%1").arg(id));
}

constexpr int kRulerBox = 1030;
constexpr int kToolbarBox = 1028;
constexpr int kStatusBox = 1031;
constexpr int kFormatBox = 1029;
constexpr int kCheckResultsBox = 1042;
constexpr int kOutlineBox = 1043;
constexpr int kLineNumbersBox = 1044;

class OptionsSheet : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_app = std::make_unique<CZQCheckApp>();
        ASSERT_TRUE(m_app->InitInstance({}));
    }
    // The application goes before the base fixture is torn down. SetOptionsSheet is called on the
    // document class, not on the application, so it gets its own reset.
    void TearDown() override
    {
        m_app.reset();
        CZQCheckDoc::SetOptionsSheet({});
        ScratchFolderTest::TearDown();
    }

    // Runs the Options command; `act` plays the user on the sheet, whose OK or Cancel is
    // `accept`.
    void RunOptions(const std::function<void(COptionsSheet &)> &act, bool accept)
    {
        // The script must be queued before the command runs, because Execute does not return until
        // the modal sheet has been answered. That is also why the lambda can hold `act` and
        // `accept` by reference.
        zq::ScopedModalDialogScript dialogs;
        dialogs.Script().Queue([&](QDialog &dialog) {
            auto *sheet = dynamic_cast<COptionsSheet *>(&dialog);
            EXPECT_NE(sheet, nullptr);
            // A dialog of another type fails the check above but still gets its answer, so the
            // test goes on instead of waiting in a modal loop.
            if (sheet != nullptr)
                act(*sheet);
            return accept ? QDialog::Accepted : QDialog::Rejected;
        });
        ASSERT_TRUE(m_app->GetMainFrame()->Router().Execute(ID_VIEW_OPTIONS));
        EXPECT_TRUE(dialogs.Script().ScriptUsedUp());
    }

    QString OpenArea()
    {
        const QString path = WriteFile(QStringLiteral("castle.are"), "#AREA Castle~\n#$\n");
        EXPECT_TRUE(m_app->OpenDocumentFile(path));
        return path;
    }

    // Reads the type's main layout, which the argument true selects. A bar without an entry counts
    // as not shown.
    bool LayoutShows(int type, int bar) const
    {
        for (const auto &[id, shown] :
             layoutBarEntries(m_app->Settings().GetTypeDockState(type, true))) {
            if (id == bar)
                return shown;
        }
        return false;
    }

    // Declared before m_app, so message boxes are already under the script when SetUp starts the
    // application, and still are while TearDown destroys it.
    zq::ScopedMessageBoxScript m_boxes;
    std::unique_ptr<CZQCheckApp> m_app;
};

TEST_F(OptionsSheet, OkWritesEveryPageIntoTheSettingsAndTheDocumentAppliesThem)
{
    OpenArea();
    CMainFrame &frame = *m_app->GetMainFrame();
    // Qt reports a child widget as hidden until its window is first shown, so without this the
    // tool bar check below could pass whatever was chosen.
    frame.show();
    // A click flips the box, so the test needs a known start: from true, one click must give
    // false.
    m_app->Settings().m_bAutoWordSelect = true;
    const QByteArray textLayout = m_app->Settings().GetTypeDockState(DOCTYPE_TEXT, true);
    RunOptions(
        [](COptionsSheet &sheet) {
            // The sheet opens on the page of the current document's type, here the area page.
            EXPECT_EQ(sheet.GetActiveIndex(), AreaPage);
            ASSERT_EQ(sheet.GetPageCount(), 7);
            const QStringList tabs = {"Options", "Text",  "ZQ Area", "Rich Text",
                                      "Word 6",  "Write", "Embedded"};
            for (int page = 0; page < 7; ++page)
                EXPECT_EQ(sheet.GetPage(page)->Caption(), tabs[page]);
            Control(sheet.MeasurementPage(), 1026)->click();  // Points
            Control(sheet.MeasurementPage(), 1029)->click();  // word selection off
            CHelpPropertyPage &area = *sheet.GetPage(AreaPage);
            // Area files are plain text: the format bar and the ruler are hidden.
            EXPECT_FALSE(Control(area, kRulerBox)->isChecked());
            EXPECT_TRUE(Control(area, kToolbarBox)->isChecked());
            Control(area, kToolbarBox)->click();
            Control(area, 1025)->click();  // wrap to the ruler
        },
        true);

    CZQCheckSettings &settings = m_app->Settings();
    // On the measurement page button 1026 gives unit index 2, and 1027 gives 3 in the restart
    // test.
    EXPECT_EQ(settings.m_nUnitIndex, 2);
    EXPECT_FALSE(settings.m_bAutoWordSelect);
    EXPECT_FALSE(m_app->GetView()->GetAutoWordSelect());
    // 59392 is the bar whose box was clicked and 59393 one that was left alone, so the pair shows
    // that OK changes one entry and keeps the other.
    EXPECT_FALSE(LayoutShows(DOCTYPE_AREA, 59392));
    EXPECT_TRUE(LayoutShows(DOCTYPE_AREA, 59393));
    EXPECT_EQ(settings.GetTypeOptions(DOCTYPE_AREA).m_nWrapMode, 2);
    // The area document shows the choices at once; the text type is left alone.
    EXPECT_TRUE(frame.ToolBar()->isHidden());
    EXPECT_EQ(m_app->GetView()->m_nWordWrap, 2);
    EXPECT_EQ(m_app->GetView()->lineWrapMode(), QTextEdit::FixedPixelWidth);
    // An inch has 1440 twips and 72 points, so a point is 1440 / 72 = 20 twips.
    EXPECT_EQ(frame.Ruler()->Unit().twipsPerUnit, 20);
    EXPECT_EQ(m_app->Settings().GetTypeDockState(DOCTYPE_TEXT, true), textLayout);
}

TEST_F(OptionsSheet, TheAreaToolsAreChoicesOfEachTypeOnForAreaAndTextOnly)
{
    OpenArea();
    CMainFrame &frame = *m_app->GetMainFrame();
    frame.show();
    RunOptions(
        [](COptionsSheet &sheet) {
            const struct {
                Page page;
                bool tools;
            } pages[] = {{TextPage, true},
                         {AreaPage, true},
                         {RichTextPage, false},
                         {Word6Page, false},
                         {WritePage, false}};
            for (const auto &p : pages) {
                CHelpPropertyPage &page = *sheet.GetPage(p.page);
                for (const int box : {kCheckResultsBox, kOutlineBox, kLineNumbersBox})
                    EXPECT_EQ(Control(page, box)->isChecked(), p.tools) << p.page << " " << box;
            }
            CHelpPropertyPage &embedded = *sheet.GetPage(EmbeddedPage);
            // The embedded page is not the active one, so isVisible would be false for all its
            // boxes. isVisibleTo asks whether the box would show if the page did.
            for (const int box : {kCheckResultsBox, kOutlineBox, kLineNumbersBox})
                EXPECT_FALSE(Control(embedded, box)->isVisibleTo(&embedded)) << box;
            CHelpPropertyPage &area = *sheet.GetPage(AreaPage);
            Control(area, kCheckResultsBox)->click();
            Control(area, kLineNumbersBox)->click();
            // click() needs an enabled button, not one on screen, so pages behind the active one
            // can be changed too.
            Control(*sheet.GetPage(RichTextPage), kLineNumbersBox)->click();
        },
        true);

    CZQCheckSettings &settings = m_app->Settings();
    // 33100 follows the check results box, which was clicked, and 33106 the outline box, which was
    // not.
    EXPECT_FALSE(LayoutShows(DOCTYPE_AREA, 33100));
    EXPECT_TRUE(LayoutShows(DOCTYPE_AREA, 33106));
    // Line numbers are kept in the type's options, not in its bar layout. One click turned them
    // off for area files and on for rich text.
    EXPECT_FALSE(settings.GetTypeOptions(DOCTYPE_AREA).m_bLineNumbers);
    EXPECT_TRUE(settings.GetTypeOptions(DOCTYPE_RTF).m_bLineNumbers);
    // The area document shows the choices at once.
    EXPECT_TRUE(frame.FindingsPanel()->isHidden());
    EXPECT_FALSE(frame.OutlinePane()->isHidden());
    EXPECT_FALSE(m_app->GetView()->findChild<CLineNumberGutter *>()->isVisibleTo(m_app->GetView()));
}

TEST_F(OptionsSheet, CancelAfterChangingEveryPageChangesNothing)
{
    OpenArea();
    std::unique_ptr<CZQCheckSettings> before;
    RunOptions(
        [&](COptionsSheet &sheet) {
            // What the settings hold as the sheet opens.
            before = std::make_unique<CZQCheckSettings>(m_app->Settings());
            Control(sheet.MeasurementPage(), 1027)->click();
            Control(sheet.MeasurementPage(), 1029)->click();
            for (CDocTypePage *page : sheet.DocTypePages()) {
                Control(*page, 1027)->click();
                for (const int box : {kToolbarBox, kFormatBox, kRulerBox, kStatusBox})
                    Control(*page, box)->click();
            }
        },
        false);
    // A failed ASSERT inside RunOptions only returns to this test, so `before` is still null if
    // the sheet never opened.
    ASSERT_NE(before, nullptr);
    CZQCheckSettings &after = m_app->Settings();
    EXPECT_EQ(after.m_nUnitIndex, before->m_nUnitIndex);
    EXPECT_EQ(after.m_bAutoWordSelect, before->m_bAutoWordSelect);
    for (const int type : {1, 2, 3, 4, 5, 9}) {
        EXPECT_EQ(after.GetTypeOptions(type).m_nWrapMode, before->GetTypeOptions(type).m_nWrapMode)
            << type;
        EXPECT_EQ(after.GetTypeDockState(type, true), before->GetTypeDockState(type, true)) << type;
    }
}

TEST_F(OptionsSheet, ATypeWhoseLayoutWasNeverStoredShowsEveryBarAndKeepsShowingThem)
{
    OpenArea();
    // An empty layout stands for one never stored, which is the precondition of this test.
    ASSERT_TRUE(m_app->Settings().GetTypeDockState(DOCTYPE_WORD6, true).isEmpty());
    RunOptions(
        [](COptionsSheet &sheet) {
            CHelpPropertyPage &word6 = *sheet.GetPage(Word6Page);
            for (const int box : {kToolbarBox, kFormatBox, kRulerBox, kStatusBox})
                EXPECT_TRUE(Control(word6, box)->isChecked()) << box;
            Control(word6, kRulerBox)->click();
        },
        true);
    // OK does not create a layout for the type, even though the ruler box was cleared.
    EXPECT_TRUE(m_app->Settings().GetTypeDockState(DOCTYPE_WORD6, true).isEmpty());
}

TEST_F(OptionsSheet, TheEmbeddedPageHasNoStatusBarBoxAndShowsEitherLayoutsBars)
{
    OpenArea();
    CMainFrame &frame = *m_app->GetMainFrame();
    frame.show();
    // Area files hide the ruler, so it has to be shown before the first layout is taken.
    frame.Ruler()->show();
    frame.OnDocTypeBars(0, DOCTYPE_EMBEDDED);
    // GetTypeDockState returns a reference, so this fills the in-place layout with a copy of the
    // main one. Hiding the ruler and calling OnDocTypeBars again then changes the main layout
    // only, and the two differ in the ruler.
    m_app->Settings().GetTypeDockState(DOCTYPE_EMBEDDED, false) =
        m_app->Settings().GetTypeDockState(DOCTYPE_EMBEDDED, true);
    frame.Ruler()->hide();
    frame.OnDocTypeBars(0, DOCTYPE_EMBEDDED);
    RunOptions(
        [](COptionsSheet &sheet) {
            CHelpPropertyPage &embedded = *sheet.GetPage(EmbeddedPage);
            EXPECT_TRUE(Control(embedded, kStatusBox)->isHidden());
            // The in-place layout shows the ruler though the main one does not.
            EXPECT_TRUE(Control(embedded, kRulerBox)->isChecked());
            Control(embedded, kRulerBox)->click();
        },
        true);
    // One box speaks for both layouts, so clearing it must hide the ruler in each.
    for (const bool main : {true, false}) {
        for (const auto &[id, shown] :
             layoutBarEntries(m_app->Settings().GetTypeDockState(DOCTYPE_EMBEDDED, main))) {
            if (id == ID_RULER_BAR) {
                EXPECT_FALSE(shown) << main;
            }
        }
    }
}

TEST_F(OptionsSheet, TheChoicesOutliveARestart)
{
    OpenArea();
    RunOptions(
        [](COptionsSheet &sheet) {
            Control(sheet.MeasurementPage(), 1027)->click();  // Picas
            Control(sheet.MeasurementPage(), 1029)->click();
            Control(*sheet.GetPage(AreaPage), kToolbarBox)->click();
            Control(*sheet.GetPage(RichTextPage), 1027)->click();  // no wrap
        },
        true);
    // The first application is closed and destroyed before the next is built, so the values
    // checked below cannot come from its memory. A copy still running could also take over the
    // start, as the start-up tests show.
    m_app->ExitInstance();
    m_app.reset();

    m_app = std::make_unique<CZQCheckApp>();
    ASSERT_TRUE(m_app->InitInstance({}));
    EXPECT_EQ(m_app->Settings().m_nUnitIndex, 3);
    EXPECT_FALSE(m_app->Settings().m_bAutoWordSelect);
    EXPECT_EQ(m_app->Settings().GetTypeOptions(DOCTYPE_RTF).m_nWrapMode, 0);
    EXPECT_FALSE(LayoutShows(DOCTYPE_AREA, 59392));
    OpenArea();
    EXPECT_TRUE(m_app->GetMainFrame()->ToolBar()->isHidden());
    EXPECT_FALSE(m_app->GetView()->GetAutoWordSelect());
}

TEST_F(OptionsSheet, HelpOnAControlAsksForItsTopic)
{
    CZQCheckSettings settings;
    COptionsSheet sheet(settings, 0);
    zq::ScopedHelpRecorder help;
    QAbstractButton *wordSel = Control(sheet.MeasurementPage(), 1029);
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack
    // and the requests are recorded in the order sent.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(wordSel, &f1);
    QHelpEvent whatsThis(QEvent::WhatsThis, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(Control(*sheet.GetPage(TextPage), 1027), &whatsThis);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(Control(*sheet.GetPage(AreaPage), kRulerBox), &rightClick);
    ASSERT_EQ(help.Requests().size(), 3u);
    // The topic number differs from the control id: button 1029 asks for topic 1019.
    EXPECT_EQ(help.Requests()[0].data, 1019u);
    EXPECT_EQ(help.Requests()[0].command, HELP_WM_HELP);
    EXPECT_EQ(help.Requests()[1].data, 1023u);
    EXPECT_EQ(help.Requests()[2].data, 1034u);
    EXPECT_EQ(help.Requests()[2].command, HELP_CONTEXTMENU);
}

}  // namespace
