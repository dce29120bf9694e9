/*
 * Drives the list of check findings through a whole application: a check fills the table, and the
 * tests then read its cells, send commands by their ids and look at the caret and selection in the
 * text. The fixture's application, view, workbench and panel are shared by the steps of a test,
 * and rows exist only once a check has run. Edits to the text afterwards change the line numbers
 * the rows show, without another check. The last test needs no window and sends the settings
 * through a file and back.
 */
#include "workbench_fixture.h"

#include "dialogs/help_window.h"
#include "dialogs/options_sheet.h"
#include "doc/doc_types.h"
#include "doc/zqcheck_doc.h"
#include "frame/format_bar.h"
#include "platform/modal_dialog.h"
#include "settings/zqcheck_settings.h"
#include "workbench/message_help.h"
#include "workbench/outline_pane.h"

#include <QCheckBox>
#include <QTextBrowser>

#include <QAction>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

// Errors first, each group in file order.
const QStringList kLinesErrorsFirst = {"32",  "108", "199", "235", "296", "299", "308",
                                       "327", "327", "52",  "54",  "57",  "100", "140",
                                       "161", "273", "277", "277", "293", "293", "296"};

// sendEvent delivers the key straight to the widget and returns when it has been handled, so the
// event can live on the stack and the widget needs no focus. There is no key release.
void PressKey(QWidget *widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

class FindingsPanel : public WorkbenchTest {
protected:
    // Reads the table's model by role, for what a cell has besides its text: tooltip, icon and
    // colour. Rows count in the order the panel shows at the moment.
    QVariant Cell(int row, int column, int role) const
    {
        const QAbstractItemModel &rows = *m_panel->Table()->model();
        return rows.data(rows.index(row, column), role);
    }
};

TEST_F(FindingsPanel, ListsEveryErrorAndWarningOfTheCheckWithCountsInTheTitle)
{
    // Before a check the title has no counts. After a check of a text without faults it has zeros,
    // so the two states can be told apart.
    EXPECT_EQ(m_panel->windowTitle(), QStringLiteral("Check Results"));
    EXPECT_FALSE(m_panel->isHidden());
    EXPECT_EQ(m_frame->Router().Update(ID_VIEW_CHECK_RESULTS).m_nCheck, 1);

    RunCheck();

    EXPECT_EQ(m_panel->windowTitle(), QStringLiteral("Check Results - 9 errors, 12 warnings"));
    EXPECT_EQ(Column(CFindingsPanel::LineColumn), kLinesErrorsFirst);
    EXPECT_EQ(m_panel->CellText(0, CFindingsPanel::ReaderColumn), QStringLiteral("Fread_number"));
    EXPECT_EQ(m_panel->CellText(0, CFindingsPanel::MessageColumn),
              QStringLiteral("Fread_number: bad format 'ACT_SENTINAL'."));
    EXPECT_EQ(Cell(0, CFindingsPanel::SeverityColumn, Qt::ToolTipRole), QStringLiteral("Error"));
    EXPECT_FALSE(
        Cell(0, CFindingsPanel::SeverityColumn, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(Cell(9, CFindingsPanel::SeverityColumn, Qt::ToolTipRole), QStringLiteral("Warning"));
    EXPECT_EQ(m_panel->CellText(9, CFindingsPanel::MessageColumn),
              QStringLiteral("Load_mobiles:  WARNING: tough mob 3051."));

    m_panel->SetErrorsFirst(false);
    QStringList fileOrder = kLinesErrorsFirst;
    // Compared as numbers, because as text "108" would come before "32".
    std::stable_sort(fileOrder.begin(), fileOrder.end(),
                     [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(Column(CFindingsPanel::LineColumn), fileOrder);
}

TEST_F(FindingsPanel, ReportBoxFollowsItsSettingAndThePanelFillsEitherWay)
{
    RunCheck();
    ASSERT_EQ(m_boxes.Script().Messages().size(), 1u);
    EXPECT_TRUE(m_boxes.Script().Messages()[0].text.endsWith(QStringLiteral("Finished.\n")));

    m_app.Settings().m_bCheckReportBox = false;
    // A small area without faults, so the second check can be told from the first by its empty
    // table and its counts of 0.
    m_view->setPlainText(QStringLiteral("#AREA Docks~\n#MOBILES\n#0\n#$\n"));
    RunCheck();
    EXPECT_EQ(m_boxes.Script().Messages().size(), 1u) << "no second box";
    EXPECT_EQ(m_panel->windowTitle(), QStringLiteral("Check Results - 0 errors, 0 warnings"));
    EXPECT_EQ(m_panel->Table()->model()->rowCount(), 0);
}

TEST_F(FindingsPanel, EnterSelectsTheFindingsLineInTheText)
{
    RunCheck();
    QTableView *table = m_panel->Table();
    table->setCurrentIndex(table->model()->index(1, 0));
    PressKey(table, Qt::Key_Return);
    EXPECT_EQ(CaretLine(), 108);
    const QTextBlock line = m_view->document()->findBlockByNumber(107);
    EXPECT_EQ(m_view->textCursor().selectedText(), line.text());
    // Without this an empty selection on an empty line would pass the comparison above.
    EXPECT_FALSE(line.text().isEmpty());
}

TEST_F(FindingsPanel, F8AndShiftF8StepThroughThePanelsOrderAndWrap)
{
    RunCheck();
    EXPECT_EQ(m_frame->Router().Action(ID_NEXT_FINDING)->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(m_frame->Router().Action(ID_PREVIOUS_FINDING)->shortcut(),
              QKeySequence(Qt::SHIFT | Qt::Key_F8));
    QStringList visited;
    for (int step = 0; step < kLinesErrorsFirst.size() + 1; ++step) {
        Execute(ID_NEXT_FINDING);
        visited << QString::number(CaretLine());
    }
    EXPECT_EQ(visited, kLinesErrorsFirst + QStringList{"32"});

    Execute(ID_PREVIOUS_FINDING);
    EXPECT_EQ(CaretLine(), 296) << "back past the first row to the last";

    m_panel->SetErrorsFirst(false);
    Execute(ID_NEXT_FINDING);
    Execute(ID_NEXT_FINDING);
    EXPECT_EQ(CaretLine(), 52) << "file order: the second finding is the tough mob";
}

TEST_F(FindingsPanel, AFindingJumpedToComesToTheMiddleOfTheWindow)
{
    // The window is shown and its events are handled before the height is taken, so that the
    // layout has given the view its real size.
    m_frame->resize(800, 600);
    m_frame->show();
    QApplication::processEvents();
    RunCheck();
    const int middle = m_view->viewport()->height() / 2;
    // A text that fits into the window cannot scroll, and no line of it could be brought to the
    // middle.
    ASSERT_GT(m_view->verticalScrollBar()->maximum(), 0);
    // Every finding of the fixture has lines enough above and below it to be centred; the
    // order goes down the file and back up to line 52.
    for (const QString &expected : kLinesErrorsFirst) {
        Execute(ID_NEXT_FINDING);
        QApplication::processEvents();
        ASSERT_EQ(QString::number(CaretLine()), expected);
        const QRect caret = m_view->cursorRect();
        // One caret height is allowed either way, as whole lines and rounding keep the caret from
        // the exact middle.
        EXPECT_LE(std::abs(caret.center().y() - middle), caret.height())
            << "line " << expected.toStdString() << " at " << caret.center().y() << " of "
            << m_view->viewport()->height();
    }
}

TEST_F(FindingsPanel, FindingsFollowLinesInsertedAndRemovedAboveThem)
{
    RunCheck();
    QTextCursor top(m_view->document());
    top.insertText(QStringLiteral("* one\n* two\n* three\n"));

    EXPECT_EQ(Column(CFindingsPanel::LineColumn).first(), QStringLiteral("35"));
    Execute(ID_NEXT_FINDING);
    EXPECT_EQ(CaretLine(), 35);
    EXPECT_TRUE(m_view->textCursor().selectedText().contains(QStringLiteral("ACT_SENTINAL")));

    QTextCursor second(m_view->document()->findBlockByNumber(1));
    // Selecting up to the start of the next block takes the line end along, so the block itself
    // goes and not just its text. Three lines in and one out move the last row from 296 to 298.
    second.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    second.removeSelectedText();
    EXPECT_EQ(Column(CFindingsPanel::LineColumn).last(), QStringLiteral("298"));
}

// Every finding's line, asked for one by one.
std::vector<int> LinesOneByOne(const CFindingList &findings)
{
    std::vector<int> lines;
    // CurrentLine answers for one finding at a time and gives 0 when its line is gone. This is the
    // slow way that CurrentLines is compared with.
    for (int index = 0; index < findings.Count(); ++index)
        lines.push_back(findings.CurrentLine(index));
    return lines;
}

TEST_F(FindingsPanel, AllLinesAtOnceAreTheLinesOneByOne)
{
    // Takes a block number, counted from 0 in the text as it is at the call.
    const auto removeLine = [this](int block) {
        QTextCursor line(m_view->document()->findBlockByNumber(block));
        line.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        line.removeSelectedText();
    };
    const CFindingList &findings = m_workbench->Findings();
    RunCheck();
    ASSERT_GT(findings.Count(), 10);
    EXPECT_EQ(findings.CurrentLines(), LinesOneByOne(findings)) << "as checked";
    QTextCursor(m_view->document()).insertText(QStringLiteral("* one\n* two\n"));
    removeLine(107);
    removeLine(108);
    const std::vector<int> edited = LinesOneByOne(findings);
    EXPECT_EQ(findings.CurrentLines(), edited) << "lines added and removed";
    EXPECT_NE(std::count(edited.begin(), edited.end(), 0), 0) << "a removed line among them";

    // Lines that end in a carriage return alone run on into the next block.
    QByteArray text = ReadTestFile(m_path);
    // Changes line feeds in the first half of the file only, each at least 40 bytes after the one
    // before, so the text holds both kinds of line end.
    for (qsizetype at = text.indexOf('\n'); at >= 0 && at < text.size() / 2;
         at = text.indexOf('\n', at + 40))
        text[at] = '\r';
    ASSERT_TRUE(m_app.OpenDocumentFile(WriteFile(QStringLiteral("returns.are"), text)));
    RunCheck();
    // Two empty lists would be equal too, so the check of the changed file must have found enough
    // to compare.
    ASSERT_GT(findings.Count(), 10);
    EXPECT_EQ(findings.CurrentLines(), LinesOneByOne(findings)) << "carriage returns alone";
}

TEST_F(FindingsPanel, AFindingWhoseLineIsRemovedSaysSoUntilUndoBringsTheLineBack)
{
    RunCheck();
    m_view->setFocus();
    const QStringList checked = Column(CFindingsPanel::LineColumn);
    const QStringList removed(checked.size(), QStringLiteral("line removed"));
    // Undoes by the key, as a user would, and repeats until nothing is left, since one press may
    // take back only part of the typing.
    const auto undoAll = [this] {
        while (m_view->document()->isUndoAvailable())
            QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier);
    };

    // Selecting everything and typing over it removes the line of every finding at once.
    QTest::keyClick(m_view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(m_view, QStringLiteral("9999"));
    EXPECT_EQ(Column(CFindingsPanel::LineColumn), removed);
    EXPECT_EQ(Cell(0, CFindingsPanel::MessageColumn, Qt::ForegroundRole).value<QBrush>(),
              QPalette().brush(QPalette::Disabled, QPalette::Text))
        << "greyed";
    // Takes any selection away first, so that one found after the command could only come from the
    // jump.
    m_view->setTextCursor(QTextCursor(m_view->document()));
    Execute(ID_NEXT_FINDING);
    EXPECT_FALSE(m_view->textCursor().hasSelection()) << "a removed line is nowhere to go";

    undoAll();
    EXPECT_EQ(m_view->document()->blockCount(), 365);
    EXPECT_EQ(Column(CFindingsPanel::LineColumn), checked);
    // A row whose line is back has no colour of its own again; the model returns nothing for it.
    EXPECT_TRUE(Cell(0, CFindingsPanel::MessageColumn, Qt::ForegroundRole).isNull());
    // GoToFinding takes the number of a finding, not of a row. RowOrder turns the first row into
    // that number.
    m_workbench->GoToFinding(m_panel->RowOrder()[0]);
    EXPECT_EQ(CaretLine(), 32);
    EXPECT_TRUE(m_view->textCursor().selectedText().contains(QStringLiteral("ACT_SENTINAL")));

    while (m_view->document()->isRedoAvailable())
        QTest::keyClick(m_view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Column(CFindingsPanel::LineColumn), removed) << "redo removes them again";
    undoAll();
    EXPECT_EQ(Column(CFindingsPanel::LineColumn), checked);

    // One line removed: its row says so, the rows below move up; undo puts both back.
    QTextCursor line108(m_view->document()->findBlockByNumber(107));
    line108.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    // The selection is set on the view and removed with a key, so the change goes through the
    // view's own editing and can be undone by key below.
    m_view->setTextCursor(line108);
    QTest::keyClick(m_view, Qt::Key_Delete);
    QStringList oneRemoved = checked;
    for (QString &line : oneRemoved) {
        if (line.toInt() > 108)
            line = QString::number(line.toInt() - 1);
    }
    oneRemoved[1] = QStringLiteral("line removed");
    EXPECT_EQ(Column(CFindingsPanel::LineColumn), oneRemoved);
    QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Column(CFindingsPanel::LineColumn), checked);
}

// A check with many findings runs off the window's thread, and its rows come into the bar in
// slices between events, the title counting them as they come.
TEST_F(FindingsPanel, ALongCheckFillsTheBarInSlicesWithItsCountInTheTitle)
{
    constexpr int kFaults = 60000;
    QByteArray area = "#AREA Faults~\n#RESETS\n";
    for (int line = 0; line < kFaults; ++line)
        area += "Z 0 0 0\n";
    area += "S\n#$\n";
    ASSERT_TRUE(m_app.OpenDocumentFile(WriteFile(QStringLiteral("faults.are"), area)));
    m_view->CompleteLoad();
    m_app.Settings().m_bCheckReportBox = false;

    // Whatever the id's name suggests, this is the command that starts the check, as the next line
    // shows.
    Execute(ID_INSERT_DATE_TIME);
    EXPECT_TRUE(m_view->IsChecking()) << "the command returns before the check is done";
    QStringList partialTitles;
    int passes = 0;
    // Two stages follow each other: the check, then the filling of the table. Waiting for the
    // first alone would stop before the rows are complete.
    while (m_view->IsChecking() || m_workbench->Findings().IsFilling()) {
        QApplication::processEvents();
        ++passes;
        const int rows = m_panel->Table()->model()->rowCount();
        // Only passes that show some rows but not all count, as these prove that the rows come in
        // slices.
        if (rows > 0 && rows < kFaults)
            partialTitles << m_panel->windowTitle();
    }
    ASSERT_FALSE(partialTitles.isEmpty()) << "no pass showed part of the rows";
    EXPECT_TRUE(partialTitles.first().endsWith(QStringLiteral(" (more coming)")));
    // The title has to count the rows that have come so far and must not give the final number
    // early.
    EXPECT_NE(partialTitles.first(),
              QStringLiteral("Check Results - %1 errors, 0 warnings (more coming)").arg(kFaults));
    EXPECT_EQ(m_panel->Table()->model()->rowCount(), kFaults);
    EXPECT_EQ(m_panel->windowTitle(),
              QStringLiteral("Check Results - %1 errors, 0 warnings").arg(kFaults));
    EXPECT_EQ(m_panel->CellText(kFaults - 1, CFindingsPanel::LineColumn),
              QString::number(kFaults + 2));

    // A new document empties the list behind the panel as well as the table.
    m_app.GetDocument()->OnNewDocument();
    EXPECT_EQ(m_panel->Table()->model()->rowCount(), 0);
    EXPECT_EQ(m_workbench->Findings().Count(), 0);
}

TEST_F(FindingsPanel, F1OpensTheSelectedFindingsHelpPage)
{
    RunCheck();
    QTableView *table = m_panel->Table();
    // The key acts on the current row, so a row has to be made current before it is sent.
    table->setCurrentIndex(table->model()->index(0, 0));
    PressKey(table, Qt::Key_F1);

    const QTextBrowser *help = CHelpWindow::Instance().Browser();
    EXPECT_EQ(help->source().toString(),
              QStringLiteral("qrc:/help/messages/Fread_number.bad-format.html"));
    // The address alone could be right while the page is missing, so its text is looked at too.
    EXPECT_TRUE(help->toPlainText().contains(QStringLiteral("What it means")));
}

TEST(MessageHelp, AMessageOfNoKindSaysThereIsNoPage)
{
    // This test has no fixture to start the application, which the help window needs.
    EnsureApplication();
    EXPECT_TRUE(MessageHelpUrl("Load_nowhere: something odd.").isEmpty());
    // False tells the caller that no page was found, but the help window still shows a text saying
    // so.
    EXPECT_FALSE(ShowMessageHelp("Load_nowhere: something odd."));
    EXPECT_TRUE(CHelpWindow::Instance().Browser()->toPlainText().contains(
        QStringLiteral("There is no help page")));
    // The page is named after the function and the kind of message. The number 3001 is not part of
    // the name.
    EXPECT_EQ(MessageHelpUrl("Load_rooms: vnum 3001 repeated.").toString(),
              QStringLiteral("qrc:/help/messages/Load_rooms.vnum-repeated.html"));
}

TEST_F(FindingsPanel, TheReportBoxIsABoxOnTheOptionsSheetsFirstPage)
{
    zq::ScopedModalDialogScript dialogs;
    // The answer is queued before the sheet opens, because DoModal returns only when the dialog
    // has been closed.
    dialogs.Script().Queue([](QDialog &sheet) {
        for (QCheckBox *box : sheet.findChildren<QCheckBox *>()) {
            if (box->text() == QStringLiteral("Show the check report in a message &box")) {
                EXPECT_TRUE(box->isChecked());
                box->setChecked(false);
                return int(QDialog::Accepted);
            }
        }
        // Reached when no box has exactly this label, the "&" of its shortcut included. The sheet
        // is still closed, so the test fails and does not hang.
        ADD_FAILURE() << "no box for the check report";
        return int(QDialog::Rejected);
    });
    COptionsSheet sheet(m_app.Settings(), 0);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_FALSE(m_app.Settings().m_bCheckReportBox);
}

TEST_F(FindingsPanel, OpeningAnotherFileEmptiesItAndEachTypeKeepsWhetherItShows)
{
    RunCheck();
    ASSERT_GT(m_panel->Table()->model()->rowCount(), 0);
    // The command switches the panel over: it was shown, so this hides it. The second use, with
    // rich text open, shows it.
    Execute(ID_VIEW_CHECK_RESULTS);
    EXPECT_TRUE(m_panel->isHidden());

    m_app.m_nTypeForNew = DOCTYPE_RTF;
    // Keeps the program from asking for the type, so the empty path below makes a new rich text
    // document at once.
    m_app.m_bAskNewType = false;
    ASSERT_TRUE(m_app.OpenDocumentFile(QString()));
    EXPECT_EQ(m_panel->Table()->model()->rowCount(), 0);
    EXPECT_EQ(m_panel->windowTitle(), QStringLiteral("Check Results"));
    EXPECT_TRUE(m_panel->isHidden()) << "rich text does without the area's tools at first";
    EXPECT_TRUE(m_frame->OutlinePane()->isHidden());
    EXPECT_FALSE(m_frame->FormatBar()->isHidden()) << "and has the other bars as they first were";
    Execute(ID_VIEW_CHECK_RESULTS);
    EXPECT_FALSE(m_panel->isHidden());

    // The two types now hold opposite choices, so going back and forth shows that neither
    // overwrites the other.
    ASSERT_TRUE(m_app.OpenDocumentFile(m_path));
    EXPECT_TRUE(m_panel->isHidden()) << "area files keep it hidden";
    EXPECT_FALSE(m_frame->OutlinePane()->isHidden());
    ASSERT_TRUE(m_app.OpenDocumentFile(QString()));
    EXPECT_FALSE(m_panel->isHidden()) << "rich text keeps it shown";
}

TEST(WorkbenchSettings, ReportBoxAndEachTypesLineNumbersAreKept)
{
    EnsureApplication();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kept.conf"));
    CZQCheckSettings first;
    EXPECT_TRUE(first.m_bCheckReportBox);
    EXPECT_TRUE(first.GetTypeOptions(DOCTYPE_AREA).m_bHighlight);
    // Line numbers belong to area files and the plain text checked like them.
    const struct {
        int type;
        bool lineNumbers;
    } defaults[] = {{DOCTYPE_AREA, true},     {DOCTYPE_TEXT, true},   {DOCTYPE_OEMTEXT, true},
                    {DOCTYPE_RTF, false},     {DOCTYPE_WORD6, false}, {DOCTYPE_WRITE, false},
                    {DOCTYPE_EMBEDDED, false}};
    for (const auto &d : defaults)
        EXPECT_EQ(first.GetTypeOptions(d.type).m_bLineNumbers, d.lineNumbers) << d.type;
    // Each value is set to the opposite of its default, so one that was not stored would come back
    // as the default and fail below.
    first.m_bCheckReportBox = false;
    first.GetTypeOptions(DOCTYPE_AREA).m_bHighlight = false;
    first.GetTypeOptions(DOCTYPE_AREA).m_bLineNumbers = false;
    first.GetTypeOptions(DOCTYPE_RTF).m_bLineNumbers = true;
    {
        // The store ends with this block, and its destructor writes the file out before the second
        // settings object reads it.
        QSettings store(path, QSettings::IniFormat);
        first.SaveSettings(store);
    }
    CZQCheckSettings second;
    second.LoadSettings(QSettings(path, QSettings::IniFormat), QLocale::c(), {});
    EXPECT_FALSE(second.m_bCheckReportBox);
    EXPECT_FALSE(second.GetTypeOptions(DOCTYPE_AREA).m_bHighlight);
    // Highlighting was switched off for area files alone, and rich text keeps its own value.
    EXPECT_TRUE(second.GetTypeOptions(DOCTYPE_RTF).m_bHighlight);
    EXPECT_FALSE(second.GetTypeOptions(DOCTYPE_AREA).m_bLineNumbers);
    // Text and area files share their stored section: the area file's choice is the one kept.
    EXPECT_FALSE(second.GetTypeOptions(DOCTYPE_TEXT).m_bLineNumbers);
    EXPECT_TRUE(second.GetTypeOptions(DOCTYPE_RTF).m_bLineNumbers);
    // Line numbers were switched on for rich text alone; this type does not take them over.
    EXPECT_FALSE(second.GetTypeOptions(DOCTYPE_WORD6).m_bLineNumbers);
}

}  // namespace
