// The outline, Go to Vnum, F12 and Shift+F12 across a world, hovers, completion of named
// constants and record templates, on a started editor.

#include "../shell/app_test_support.h"

#include "checker/check_area.h"
#include "doc/zqcheck_doc.h"
#include "frame/main_frame.h"
#include "platform/command_ids.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "view/zqcheck_view.h"
#include "workbench/area_navigator.h"
#include "workbench/area_reading.h"
#include "workbench/checker_lines.h"
#include "workbench/outline_pane.h"
#include "workbench/workbench.h"
#include "workbench/workbench_commands.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

namespace {

class NavigationTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        ASSERT_TRUE(m_app.InitInstance({}));
        m_view = m_app.GetView();
        m_frame = m_app.GetMainFrame();
        m_frame->show();
        m_workbench = m_view->findChild<CWorkbench *>();
        ASSERT_NE(m_workbench, nullptr);
    }

    // Opens a copy of `source` (relative to the repository) under its own name.
    void Open(const QString &source)
    {
        const QString name = QFileInfo(source).fileName();
        const QString path =
            WriteFile(name, ReadTestFile(QStringLiteral(ZQ_SOURCE_DIR "/") + source));
        ASSERT_TRUE(m_app.OpenDocumentFile(path));
    }

    // The three areas of the test world and its list, in the scratch folder; opens `first`.
    void OpenWorld(const QString &first)
    {
        for (const char *name : {"area.lst", "docks.are", "market.are", "tower.are"})
            WriteFile(QString::fromLatin1(name),
                      ReadTestFile(QStringLiteral(ZQ_TEST_DATA_DIR "/world/") + name));
        ASSERT_TRUE(m_app.OpenDocumentFile(ScratchPath(first)));
    }

    CAreaNavigator &Navigator() const { return m_workbench->Navigator(); }
    QString OpenFile() const { return QFileInfo(m_app.GetDocument()->GetPathName()).fileName(); }
    int CaretLine() const { return m_workbench->Lines().LineOfBlock(m_view->textCursor().block()); }
    // The text's position `after` characters into the first `needle` at or after `from`.
    int PositionOf(const QString &needle, int after = 0, int from = 0) const
    {
        const int at = int(m_view->document()->toPlainText().indexOf(needle, from));
        EXPECT_GE(at, 0) << needle.toStdString();
        return at + after;
    }
    void PutCaret(int position)
    {
        QTextCursor caret = m_view->textCursor();
        caret.setPosition(position);
        m_view->setTextCursor(caret);
    }
    // The shown rows under `parent`, one line each.
    std::string Rows(const QTreeWidgetItem *parent, int column = 0) const
    {
        std::string rows;
        for (int child = 0; child < parent->childCount(); ++child) {
            if (!parent->child(child)->isHidden())
                rows += parent->child(child)->text(column).toStdString() + "\n";
        }
        return rows;
    }
    // Waits for the outline to show the text as it settled after a change.
    void WaitForOutline() const
    {
        QTreeWidget *tree = m_frame->OutlinePane()->Tree();
        EXPECT_TRUE(QTest::qWaitFor([tree] { return tree->topLevelItemCount() > 0; }));
    }

    zq::ScopedMessageBoxScript m_boxes;
    zq::ScopedModalDialogScript m_dialogs;
    CZQCheckApp m_app;
    CZQCheckView *m_view = nullptr;
    CMainFrame *m_frame = nullptr;
    CWorkbench *m_workbench = nullptr;
};

TEST_F(NavigationTest, OutlineOfTheDocks)
{
    Open(QStringLiteral("examples/midgaard-docks.are"));
    COutlinePane &outline = *m_frame->OutlinePane();
    ASSERT_TRUE(outline.isVisible());
    WaitForOutline();
    QTreeWidget &tree = *outline.Tree();
    EXPECT_EQ(Rows(tree.invisibleRootItem()),
              "#AREA\n#AUTHOR\n#RANGES\n#FLAGS\n#ECONOMY\n#RESETMSG\n#HELPS\n#MOBILES\n"
              "#OBJECTS\n#ROOMS\n#RESETS\n#SHOPS\n#REPAIRS\n#SPECIALS\n");
    EXPECT_EQ(Rows(tree.topLevelItem(7)),
              "#3050 the harbourmaster\n#3051 the ship's chandler\n#3052 a dock rat\n");
    EXPECT_EQ(Rows(tree.topLevelItem(8)),
              "#3060 a coil of tarred rope\n#3061 a cargo crate\n#3062 an iron warehouse key\n"
              "#3063 a notched cutlass\n#3064 a sailor's cap\n#3065 a bolt of southern silk\n"
              "#3066 an oilskin pouch\n");
    EXPECT_EQ(Rows(tree.topLevelItem(9)),
              "#3050 The Harbour Gate\n#3051 The Chandler's Shop\n#3052 The Long Pier\n"
              "#3053 The End of the Pier\n#3054 The Harbourmaster's Office\n"
              "#3055 The Bonded Warehouse\n#3056 Among the Pilings\n");
    EXPECT_EQ(tree.topLevelItem(10)->childCount(), 0);

    // The filter: a vnum from its start, a name anywhere, case aside.
    outline.Filter()->setText(QStringLiteral("pier"));
    EXPECT_EQ(Rows(tree.topLevelItem(9)), "#3052 The Long Pier\n#3053 The End of the Pier\n");
    EXPECT_TRUE(tree.topLevelItem(7)->isHidden());
    outline.Filter()->setText(QStringLiteral("3066"));
    EXPECT_EQ(Rows(tree.topLevelItem(8)), "#3066 an oilskin pouch\n");
    EXPECT_TRUE(tree.topLevelItem(9)->isHidden());
    outline.Filter()->clear();

    // A row chosen goes to its record; the caret's record is the current row.
    QTreeWidgetItem *pier = tree.topLevelItem(9)->child(2);
    emit tree.itemActivated(pier, 0);
    EXPECT_EQ(m_view->textCursor().block().text(), QStringLiteral("#3052"));
    PutCaret(PositionOf(QStringLiteral("The Bonded Warehouse"), 4));
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(9)->child(5));
    PutCaret(PositionOf(QStringLiteral("M 0 3051 1 3051")));
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(10));
}

TEST_F(NavigationTest, OutlineCountsFindingsPerRecordAndFollowsEdits)
{
    // Room 3001 has a bad direction (an error) and a repeated one (a warning), and its two
    // exits east lead to a room with no exit back (a world warning each).
    WriteFile(QStringLiteral("counts.are"),
              "#AREA Counts~\n#ROOMS\n#3001\nA~\nB.\n~\n0 0 0 0 0 0\nD12\n~\n~\n0 0 3001 0\n"
              "D1\n~\n~\n0 0 3002 0\nD1\n~\n~\n0 0 3002 0\nS\n#3002\nC~\nD.\n~\n0 0 0 0 0 0\nS\n"
              "#0\n#$\n");
    ASSERT_TRUE(m_app.OpenDocumentFile(ScratchPath(QStringLiteral("counts.are"))));
    m_frame->Router().Execute(ID_INSERT_DATE_TIME);
    m_workbench->CompleteCheck();
    WaitForOutline();
    QTreeWidget &tree = *m_frame->OutlinePane()->Tree();
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&tree] {
        return tree.topLevelItem(1)->childCount() == 2
            && !tree.topLevelItem(1)->child(0)->text(1).isEmpty();
    }));
    EXPECT_EQ(Rows(tree.topLevelItem(1), COutlinePane::ErrorsColumn), "1\n\n");
    EXPECT_EQ(Rows(tree.topLevelItem(1), COutlinePane::WarningsColumn), "3\n\n");

    // A record typed in shows once the text has settled.
    QTextCursor end(m_view->document());
    end.setPosition(PositionOf(QStringLiteral("#0\n#$")));
    end.insertText(QStringLiteral("#3003\nNew~\nE.\n~\n0 0 0 0 0 0\nS\n"));
    EXPECT_TRUE(QTest::qWaitFor([&tree] { return tree.topLevelItem(1)->childCount() == 3; }));
    EXPECT_EQ(tree.topLevelItem(1)->child(2)->text(0), QStringLiteral("#3003 New"));
}

TEST_F(NavigationTest, GoToDefinitionAcrossTheWorld)
{
    OpenWorld(QStringLiteral("docks.are"));
    // The exit south from 3051 leads to the market's square.
    PutCaret(PositionOf(QStringLiteral("0 0 3100"), 6));
    EXPECT_EQ(Navigator().HoverText(PositionOf(QStringLiteral("0 0 3100"), 5)),
              QStringLiteral("room 3100 \"The Market Square\""));
    m_frame->Router().Execute(ID_GOTO_DEFINITION);
    EXPECT_EQ(OpenFile(), QStringLiteral("market.are"));
    EXPECT_EQ(m_view->textCursor().block().text(), QStringLiteral("#3100"));
    // Back into the docks by the exit north.
    PutCaret(PositionOf(QStringLiteral("0 0 3051"), 5));
    EXPECT_TRUE(Navigator().GoToDefinition());
    EXPECT_EQ(OpenFile(), QStringLiteral("docks.are"));
    EXPECT_EQ(CaretLine(), 41);
    // An exit to a room no area defines goes nowhere and says so.
    PutCaret(PositionOf(QStringLiteral("9901"), 1));
    EXPECT_FALSE(Navigator().GoToDefinition());
    EXPECT_EQ(OpenFile(), QStringLiteral("docks.are"));
    EXPECT_EQ(Navigator().HoverText(PositionOf(QStringLiteral("9901"), 1)),
              QStringLiteral("no area defines room 9901"));
    // Not on a vnum.
    PutCaret(PositionOf(QStringLiteral("SECT_")));
    EXPECT_FALSE(Navigator().GoToDefinition());
}

TEST_F(NavigationTest, DuringALoadHoversAndNavigationWaitAndSwitchesActAtOnce)
{
    // Docks, then more lines than a load puts in place at once.
    QByteArray text = ReadTestFile(QStringLiteral(ZQ_TEST_DATA_DIR "/world/docks.are"));
    text += QByteArray("* filler\n").repeated(60000);
    ASSERT_TRUE(m_app.OpenDocumentFile(WriteFile(QStringLiteral("large.are"), text)));
    ASSERT_TRUE(m_view->IsLoading());
    PutCaret(PositionOf(QStringLiteral("0 0 3051"), 5));
    const int lineNumbers = m_frame->Router().Update(ID_VIEW_LINE_NUMBERS).m_nCheck;

    EXPECT_EQ(Navigator().HoverText(PositionOf(QStringLiteral("0 0 3051"), 5)), QString())
        << "resting the mouse does not wait for the rest";
    EXPECT_TRUE(m_view->IsLoading());
    m_frame->Router().Execute(ID_GOTO_DEFINITION);
    m_frame->Router().Execute(ID_VIEW_LINE_NUMBERS);
    // A '|' offers names once it is in: after the load, with the key.
    QTest::keyClicks(m_view, QStringLiteral("|"));
    QApplication::processEvents();
    EXPECT_TRUE(m_view->IsLoading());
    EXPECT_NE(CaretLine(), 41) << "the definition waits for the whole text";
    EXPECT_NE(m_frame->Router().Update(ID_VIEW_LINE_NUMBERS).m_nCheck, lineNumbers)
        << "a switch of what is shown acts at once";
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_view->IsLoading() && CaretLine() == 41; }));
}

TEST_F(NavigationTest, GoingToALargeAreaWaitsForItsLoad)
{
    OpenWorld(QStringLiteral("docks.are"));
    const QString market = ScratchPath(QStringLiteral("market.are"));
    WriteFile(QStringLiteral("market.are"),
              ReadTestFile(market) + QByteArray("* filler\n").repeated(60000));
    PutCaret(PositionOf(QStringLiteral("0 0 3100"), 6));
    m_frame->Router().Execute(ID_GOTO_DEFINITION);
    EXPECT_EQ(OpenFile(), QStringLiteral("market.are"));
    EXPECT_TRUE(m_view->IsLoading()) << "the window answers while the rest comes";
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return m_view->textCursor().block().text() == QStringLiteral("#3100"); }));
}

TEST_F(NavigationTest, FindUsesAcrossTheWorld)
{
    OpenWorld(QStringLiteral("docks.are"));
    PutCaret(PositionOf(QStringLiteral("#3051"), 2, PositionOf(QStringLiteral("#ROOMS"))));
    m_frame->Router().Execute(ID_FIND_USES);
    QTreeWidget &uses = Navigator().UsesList();
    ASSERT_EQ(uses.topLevelItemCount(), 3);
    QStringList rows;
    for (int row = 0; row < uses.topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = uses.topLevelItem(row);
        rows << item->text(0) + ":" + item->text(1) + " " + item->text(2);
    }
    EXPECT_EQ(rows,
              QStringList({"docks.are:39 exit of room 3050", "docks.are:59 reset M",
                           "market.are:43 exit of room 3100"}));
    EXPECT_TRUE(uses.isVisible());
    // A row of another file opens it at the row's line.
    emit uses.itemActivated(uses.topLevelItem(2), 0);
    EXPECT_EQ(OpenFile(), QStringLiteral("market.are"));
    EXPECT_EQ(CaretLine(), 43);
    PutCaret(PositionOf(QStringLiteral("Stalls")));
    EXPECT_EQ(Navigator().FindUses(), -1);
}

TEST_F(NavigationTest, GoToVnumAsksTheKindWhenItIsAmbiguous)
{
    OpenWorld(QStringLiteral("docks.are"));
    // 3050 is a mobile and a room of the docks: the builder picks the room.
    m_dialogs.Script().Queue([](QDialog &dialog) {
        static_cast<QInputDialog &>(dialog).setIntValue(3050);
        return int(QDialog::Accepted);
    });
    QStringList offered;
    m_dialogs.Script().Queue([&offered](QDialog &dialog) {
        auto &choice = static_cast<QInputDialog &>(dialog);
        offered = choice.comboBoxItems();
        choice.setTextValue(QStringLiteral("room"));
        return int(QDialog::Accepted);
    });
    m_frame->Router().Execute(ID_EDIT_GOTO_VNUM);
    EXPECT_EQ(offered, QStringList({"room", "mobile"}));
    EXPECT_EQ(CaretLine(), 26);
    // One kind only, in another area: no question, and that area opens.
    m_dialogs.Script().Queue([](QDialog &dialog) {
        static_cast<QInputDialog &>(dialog).setIntValue(3202);
        return int(QDialog::Accepted);
    });
    m_dialogs.Script().Queue([](QDialog &dialog) {
        static_cast<QInputDialog &>(dialog).setTextValue(QStringLiteral("mobile"));
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(Navigator().AskAndGoToVnum());
    EXPECT_EQ(OpenFile(), QStringLiteral("tower.are"));
    EXPECT_EQ(m_view->textCursor().block().text(), QStringLiteral("#3202"));
    // No area defines it.
    m_dialogs.Script().Queue([](QDialog &dialog) {
        static_cast<QInputDialog &>(dialog).setIntValue(4000);
        return int(QDialog::Accepted);
    });
    EXPECT_FALSE(Navigator().AskAndGoToVnum());
    ASSERT_FALSE(m_boxes.Script().Messages().empty());
    EXPECT_EQ(m_boxes.Script().Messages().back().text,
              QStringLiteral("No area defines vnum 4000."));
}

TEST_F(NavigationTest, HoversOnConstantsAndVnums)
{
    Open(QStringLiteral("examples/midgaard-docks.are"));
    struct Case {
        const char *needle;
        int after;
        const char *hover;
    };
    const Case cases[] = {
        {"ACT_SENTINEL", 3, "ACT_SENTINEL = 2 (bit 1)\na mobile's act flags (ACT_...)"},
        {"SECT_CITY", 0, "SECT_CITY = 1 (bit 0)\na room's sector (SECT_...)"},
        {"0 3051 EXIT", 3, "room 3051 \"The Chandler's Shop\""},
        {"M 0 3050 1", 5, "mobile 3050 \"the harbourmaster\""},
        {"0 0 3001 EXIT", 5, "no area defines room 3001"},
        {"The Harbour Gate", 2, ""},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.needle);
        EXPECT_EQ(Navigator().HoverText(PositionOf(QString::fromLatin1(test.needle), test.after)),
                  QString::fromLatin1(test.hover));
    }
}

TEST_F(NavigationTest, CompletionOffersTheNamesThatFitTheField)
{
    Open(QStringLiteral("examples/midgaard-docks.are"));
    // After "ACT_IS_NPC|" in a mobile's act flags: the act flags, the term replaced.
    const int term = PositionOf(QStringLiteral("ACT_SENTINEL"));
    CAreaNavigator::Completions found = Navigator().CompletionsAt(term + 3);
    ASSERT_FALSE(found.names.empty());
    for (const zq::BitvectorEntry &entry : found.names)
        EXPECT_TRUE(entry.name.starts_with("ACT_")) << entry.name;
    EXPECT_EQ(found.from, term);
    EXPECT_EQ(found.to, term + 12);
    EXPECT_EQ(found.description, QStringLiteral("a mobile's act flags"));

    // A sector chosen from the list replaces the one written.
    const int sector = PositionOf(QStringLiteral("SECT_CITY"));
    PutCaret(sector + 5);
    ASSERT_TRUE(Navigator().Complete());
    Navigator().InsertCompletion(QStringLiteral("SECT_FOREST"));
    EXPECT_EQ(m_view->textCursor().block().text(),
              QStringLiteral("0 ROOM_NO_MOB SECT_FOREST 0 0 0"));
    // Enter takes the first name that fits what is written.
    const int written = PositionOf(QStringLiteral("SECT_FOREST"));
    PutCaret(written + 6);
    ASSERT_TRUE(Navigator().Complete());
    const std::vector<zq::BitvectorEntry> fits = Navigator().CompletionsAt(written + 6).names;
    const auto first = std::find_if(fits.begin(), fits.end(), [](const zq::BitvectorEntry &e) {
        return e.name.starts_with("SECT_F");
    });
    ASSERT_NE(first, fits.end());
    QTest::keyClick(m_view, Qt::Key_Return);
    EXPECT_EQ(m_view->textCursor().block().text(),
              QStringLiteral("0 ROOM_NO_MOB %1 0 0 0").arg(QString::fromStdString(first->name)));
    // A string takes none.
    PutCaret(PositionOf(QStringLiteral("The Harbour Gate"), 3));
    EXPECT_FALSE(Navigator().Complete());
    EXPECT_TRUE(Navigator().CompletionsAt(m_view->textCursor().position()).names.empty());
}

TEST_F(NavigationTest, TemplatesInsertWithPlaceholdersAndCheckClean)
{
    Open(QStringLiteral("examples/midgaard-docks.are"));
    const auto problems = [this] {
        int count = 0;
        for (const zq::Finding &finding :
             zq::Check_area_text(Navigator().Reading().Bytes(), m_app.Constants()).findings)
            count += finding.kind != zq::FindingKind::Summary;
        return count;
    };
    const int before = problems();
    PutCaret(PositionOf(QStringLiteral("The Long Pier")));
    m_frame->Router().Execute(ID_INSERT_ROOM);
    // The first placeholder, the name, is selected; Tab goes on to the description.
    EXPECT_EQ(m_view->textCursor().selectedText(), QStringLiteral("A new room"));
    m_view->insertPlainText(QStringLiteral("The Slipway"));
    QTest::keyClick(m_view, Qt::Key_Tab);
    EXPECT_EQ(m_view->textCursor().selectedText(), QStringLiteral("It is a new room."));
    EXPECT_EQ(problems(), before);
    const zq::MapRecord *room = Navigator().Reading().Map().definition(zq::VnumKind::Room, 3057);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->name, "The Slipway");

    PutCaret(PositionOf(QStringLiteral("The Slipway")));
    m_frame->Router().Execute(ID_INSERT_EXIT);
    for (const int id : {ID_INSERT_MOBILE, ID_INSERT_OBJECT, ID_INSERT_RESET})
        m_frame->Router().Execute(id);
    EXPECT_EQ(problems(), before);
    EXPECT_NE(Navigator().Reading().Map().definition(zq::VnumKind::Mobile, 3053), nullptr);
    // The lowest vnum the area's range has free for an object: its objects start at 3060.
    EXPECT_NE(Navigator().Reading().Map().definition(zq::VnumKind::Object, 3050), nullptr);

    // An exit outside a room has no place: the builder is told.
    PutCaret(0);
    EXPECT_FALSE(Navigator().InsertTemplate(zq::RecordTemplate::Exit));
    ASSERT_FALSE(m_boxes.Script().Messages().empty());
    EXPECT_EQ(m_boxes.Script().Messages().back().text,
              QStringLiteral("Put the caret in a room to add an exit to it."));
}

}  // namespace
