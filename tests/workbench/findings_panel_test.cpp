#include "workbench_fixture.h"

#include "settings/zqcheck_settings.h"
#include "workbench/message_help_window.h"

#include <QAction>
#include <QKeyEvent>


namespace {

// Errors first, each group in file order.
const QStringList kLinesErrorsFirst = {"32",  "108", "199", "235", "296", "299", "308",
                                       "327", "327", "52",  "54",  "57",  "277", "293"};

void PressKey(QWidget *widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

using FindingsPanel = WorkbenchTest;

TEST_F(FindingsPanel, ListsEveryErrorAndWarningOfTheCheckWithCountsInTheTitle)
{
    EXPECT_EQ(m_panel->windowTitle(), QStringLiteral("Check Results"));
    EXPECT_FALSE(m_panel->isHidden());
    EXPECT_EQ(m_frame->Router().Update(ID_VIEW_CHECK_RESULTS).m_nCheck, 1);

    RunCheck();

    EXPECT_EQ(m_panel->windowTitle(), QStringLiteral("Check Results - 9 errors, 5 warnings"));
    EXPECT_EQ(Column(CFindingsPanel::LineColumn), kLinesErrorsFirst);
    const QTreeWidgetItem *first = m_panel->Table()->topLevelItem(0);
    EXPECT_EQ(first->text(CFindingsPanel::ReaderColumn), QStringLiteral("Fread_number"));
    EXPECT_EQ(first->text(CFindingsPanel::MessageColumn),
              QStringLiteral("Fread_number: bad format 'ACT_SENTINAL'."));
    EXPECT_EQ(first->toolTip(CFindingsPanel::SeverityColumn), QStringLiteral("Error"));
    EXPECT_FALSE(first->icon(CFindingsPanel::SeverityColumn).isNull());
    const QTreeWidgetItem *warning = m_panel->Table()->topLevelItem(9);
    EXPECT_EQ(warning->toolTip(CFindingsPanel::SeverityColumn), QStringLiteral("Warning"));
    EXPECT_EQ(warning->text(CFindingsPanel::MessageColumn),
              QStringLiteral("Load_mobiles:  WARNING: tough mob 3051."));

    m_panel->SetErrorsFirst(false);
    QStringList fileOrder = kLinesErrorsFirst;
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
    m_view->setPlainText(QStringLiteral("#AREA Docks~\n#MOBILES\n#0\n#$\n"));
    RunCheck();
    EXPECT_EQ(m_boxes.Script().Messages().size(), 1u) << "no second box";
    EXPECT_EQ(m_panel->windowTitle(), QStringLiteral("Check Results - 0 errors, 0 warnings"));
    EXPECT_EQ(m_panel->Table()->topLevelItemCount(), 0);
}

TEST_F(FindingsPanel, EnterSelectsTheFindingsLineInTheText)
{
    RunCheck();
    QTreeWidget *table = m_panel->Table();
    table->setCurrentItem(table->topLevelItem(1));
    PressKey(table, Qt::Key_Return);
    EXPECT_EQ(CaretLine(), 108);
    const QTextBlock line = m_view->document()->findBlockByNumber(107);
    EXPECT_EQ(m_view->textCursor().selectedText(), line.text());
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
    EXPECT_EQ(CaretLine(), 293) << "back past the first row to the last";

    m_panel->SetErrorsFirst(false);
    Execute(ID_NEXT_FINDING);
    Execute(ID_NEXT_FINDING);
    EXPECT_EQ(CaretLine(), 52) << "file order: the second finding is the tough mob";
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
    second.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    second.removeSelectedText();
    EXPECT_EQ(Column(CFindingsPanel::LineColumn).last(), QStringLiteral("295"));
}

TEST_F(FindingsPanel, F1OpensTheSelectedFindingsHelpPage)
{
    RunCheck();
    QTreeWidget *table = m_panel->Table();
    table->setCurrentItem(table->topLevelItem(0));
    PressKey(table, Qt::Key_F1);

    const CMessageHelpWindow *help = m_workbench->HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->source().toString(),
              QStringLiteral("qrc:/help/messages/Fread_number.bad-format.html"));
    EXPECT_TRUE(help->toPlainText().contains(QStringLiteral("What it means")));
}

TEST(FindingsHelpWindow, AMessageOfNoKindSaysThereIsNoPage)
{
    EnsureApplication();
    CMessageHelpWindow help;
    EXPECT_FALSE(help.ShowPageFor("Load_nowhere: something odd."));
    EXPECT_TRUE(help.toPlainText().contains(QStringLiteral("There is no help page")));
    EXPECT_TRUE(help.ShowPageFor("Load_rooms: vnum 3001 repeated."));
}

TEST(WorkbenchSettings, ReportBoxAndLineNumbersAreKept)
{
    EnsureApplication();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kept.conf"));
    CZQCheckSettings first;
    EXPECT_TRUE(first.m_bCheckReportBox);
    EXPECT_TRUE(first.m_bLineNumbers);
    first.m_bCheckReportBox = false;
    first.m_bLineNumbers = false;
    {
        QSettings store(path, QSettings::IniFormat);
        first.SaveSettings(store);
    }
    CZQCheckSettings second;
    second.LoadSettings(QSettings(path, QSettings::IniFormat), QLocale::c(), {});
    EXPECT_FALSE(second.m_bCheckReportBox);
    EXPECT_FALSE(second.m_bLineNumbers);
}

}  // namespace
