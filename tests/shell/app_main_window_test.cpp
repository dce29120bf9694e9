/*
 * Starts the real application without a file and drives its main frame: menus, command ids, status
 * bar, title, closing and the stored bar layouts. Commands go through the frame's router, which
 * maps an id to its action and can execute it or report its state. Message boxes are answered by a
 * script, so an answer has to be queued before the step that asks the question.
 */
#include "app_test_support.h"

#include "doc/zqcheck_doc.h"
#include "frame/main_frame.h"
#include "platform/command_ids.h"
#include "platform/message_box.h"
#include "view/zqcheck_view.h"

#include <QMenu>
#include <QStatusBar>

#include <algorithm>

namespace {

// Every test gets its own started application and scratch folder.
class MainWindow : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        // The base class sets up the scratch folder first. The frame is fetched only after
        // InitInstance has succeeded; a failed assertion here keeps the test body from running
        // with a null frame.
        ScratchFolderTest::SetUp();
        ASSERT_TRUE(m_app.InitInstance({}));
        m_frame = m_app.GetMainFrame();
    }

    // The labels of the menu's command items; submenus and separators left out.
    static QStringList Items(const QMenu *menu)
    {
        QStringList items;
        for (const QAction *action : menu->actions()) {
            if (!action->isSeparator() && !action->menu())
                items << action->text();
        }
        return items;
    }

    // Declared before the application, so the script is in place before the application is
    // constructed and outlives it: members are destroyed in reverse order.
    zq::ScopedMessageBoxScript m_boxes;
    CZQCheckApp m_app;
    CMainFrame *m_frame = nullptr;
};

TEST_F(MainWindow, MenusInOrderWithTheirItems)
{
    const QList<QMenu *> menus = m_frame->Menus();
    QStringList titles;
    for (const QMenu *menu : menus)
        titles << menu->title();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Insert", "F&ormat", "&Help"}));

    // The indexes follow the titles checked above: 0 File, 2 View, 3 Insert, 4 Format, 5 Help.
    // This menu is compared whole, the others only for single items.
    EXPECT_EQ(Items(menus[3]),
              (QStringList{"&Check Area\tF7", "&Object...", "&Room", "&Mobile", "O&bject", "R&eset",
                           "E&xit"}));
    EXPECT_TRUE(Items(menus[0]).contains("Page Set&up..."));
    EXPECT_TRUE(Items(menus[0]).contains("&Print...\tCtrl+P"));
    EXPECT_TRUE(Items(menus[0]).contains("Sen&d..."));
    EXPECT_TRUE(Items(menus[2]).contains("&Options..."));
    EXPECT_TRUE(Items(menus[4]).contains("&Bullet Style"));
    EXPECT_TRUE(Items(menus[4]).contains("&Paragraph..."));
    EXPECT_TRUE(Items(menus[4]).contains("&Tabs..."));
    EXPECT_TRUE(Items(menus[5]).contains("&About ZQCheck"));
}

// Looks up the action by id and compares its label, which shows that the id is bound to the
// intended item. The check command, for example, sits on ID_INSERT_DATE_TIME.
TEST_F(MainWindow, MenuItemsSendTheirCommandIds)
{
    const struct {
        const char *label;
        int id;
    } cases[] = {{"&New...\tCtrl+N", ID_FILE_NEW},
                 {"&Open...\tCtrl+O", ID_FILE_OPEN},
                 {"&Save\tCtrl+S", ID_FILE_SAVE},
                 {"Page Set&up...", ID_PAGE_SETUP},
                 {"Sen&d...", ID_FILE_SEND_MAIL},
                 {"&Options...", ID_VIEW_OPTIONS},
                 {"&Check Area\tF7", ID_INSERT_DATE_TIME},
                 {"&Bullet Style", ID_FORMAT_BULLET},
                 {"&Paragraph...", ID_FORMAT_PARAGRAPH},
                 {"&Tabs...", ID_FORMAT_TABS},
                 {"Bold", ID_CHAR_BOLD},
                 {"Center", ID_PARA_CENTER},
                 {"&Status Bar", ID_VIEW_STATUS_BAR},
                 {"&About ZQCheck", ID_APP_ABOUT}};
    for (const auto &c : cases) {
        QAction *bound = m_frame->Router().Action(c.id);
        ASSERT_NE(bound, nullptr) << c.label;
        EXPECT_EQ(bound->text(), QString::fromUtf8(c.label)) << c.id;
    }
}

TEST_F(MainWindow, ItemsShowTheirPromptInTheStatusBar)
{
    // The check command's item says what it does while it is highlighted.
    const struct {
        const char *label;
        const char *prompt;
    } checkItems[] = {{"&Check Area\tF7", "Saves the area and checks it for errors"}};
    const QList<QAction *> insert = m_frame->Menus().at(3)->actions();
    for (const auto &item : checkItems) {
        const auto found = std::find_if(insert.begin(), insert.end(), [&](QAction *action) {
            return action->text() == QString::fromUtf8(item.label);
        });
        // The iterator is dereferenced next, so a missing item has to end the test here.
        ASSERT_NE(found, insert.end()) << item.label;
        (*found)->showStatusText(m_frame);
        EXPECT_EQ(m_frame->statusBar()->currentMessage(), QString::fromUtf8(item.prompt))
            << item.label;
    }
    // With the message cleared, the bar is expected to fall back to its idle prompt instead of
    // staying empty.
    m_frame->statusBar()->clearMessage();
    EXPECT_EQ(m_frame->Router().Action(ID_FILE_OPEN)->statusTip(),
              QStringLiteral("Opens an existing document"));
    EXPECT_EQ(m_frame->statusBar()->currentMessage(), QStringLiteral("For Help, press F1"));

    m_frame->SetMessageText(QStringLiteral("40% complete"));
    EXPECT_EQ(m_frame->statusBar()->currentMessage(), QStringLiteral("40% complete"));
    m_frame->statusBar()->clearMessage();
    EXPECT_EQ(m_frame->statusBar()->currentMessage(), QStringLiteral("For Help, press F1"));
}

TEST_F(MainWindow, ClosingKeepsTheTypesLayoutAndAsksAboutChanges)
{
    // Typed text makes the document modified, which is what makes closing ask.
    m_app.GetView()->insertPlainText(QStringLiteral("x"));
    m_boxes.Script().QueueAnswer(IDCANCEL);
    // Cancel stops the close, and the layout for type 2 is still empty: it is stored only by a
    // close that goes through.
    EXPECT_FALSE(m_frame->close());
    EXPECT_EQ(m_boxes.Script().Messages().size(), 1u);
    EXPECT_TRUE(m_app.GetTypeDockState(2, true).isEmpty());

    // No gives up the change and lets the window close, so the layout is now there.
    m_boxes.Script().QueueAnswer(IDNO);
    EXPECT_TRUE(m_frame->close());
    EXPECT_FALSE(m_app.GetTypeDockState(2, true).isEmpty());
}

TEST_F(MainWindow, AboutNamesTheProgram)
{
    EXPECT_TRUE(m_frame->Router().Execute(ID_APP_ABOUT));
    ASSERT_EQ(m_boxes.Script().Messages().size(), 1u);
    EXPECT_EQ(m_boxes.Script().Messages()[0].text, QStringLiteral("ZQCheck"));
}

TEST_F(MainWindow, StatusBarToggleHidesAndShowsIt)
{
    EXPECT_EQ(m_frame->Router().Update(ID_VIEW_STATUS_BAR).m_nCheck, 1);
    m_frame->Router().Execute(ID_VIEW_STATUS_BAR);
    // isHidden looks at the bar's own state; isVisible would also depend on whether the frame is
    // shown.
    EXPECT_TRUE(m_frame->statusBar()->isHidden());
    EXPECT_EQ(m_frame->Router().Update(ID_VIEW_STATUS_BAR).m_nCheck, 0);
    m_frame->Router().Execute(ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(m_frame->statusBar()->isHidden());
}

TEST_F(MainWindow, TitleNamesTheDocument)
{
    // "[*]" is Qt's place for the modified mark and stays in the string that windowTitle returns,
    // so the title reads the same before and after a change. The changed state is checked with
    // isWindowModified.
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("Untitled[*] - ZQCheck"));
    const QString path = WriteFile(QStringLiteral("docks.are"), "#$\n");
    ASSERT_TRUE(m_app.OpenDocumentFile(path));
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("docks.are[*] - ZQCheck"));
    m_app.GetView()->insertPlainText(QStringLiteral("x"));
    EXPECT_TRUE(m_frame->isWindowModified());
}

TEST_F(MainWindow, BarLayoutIsKeptPerTypeAndNoTypeChangesNothing)
{
    // Stores the layout under type 4, and the neighbouring type 5 must stay empty.
    m_frame->OnDocTypeBars(0, 4);
    EXPECT_FALSE(m_app.GetTypeDockState(4, true).isEmpty());
    EXPECT_TRUE(m_app.GetTypeDockState(5, true).isEmpty());

    // Type -1 stands for no type. Neither call may store a layout under a real one, so the loop
    // expects types 0 to 9 to be empty except 4, which the first call filled.
    m_frame->OnDocTypeBars(0, -1);
    m_frame->OnDocTypeBars(1, -1);
    for (int code = 0; code <= 9; ++code) {
        if (code != 4) {
            EXPECT_TRUE(m_app.GetTypeDockState(code, true).isEmpty()) << code;
        }
    }
}

}  // namespace
