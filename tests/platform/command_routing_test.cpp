/*
 * Checks how a command id travels through a router to the targets registered with it, and which of
 * them answers. The targets share one string log, where a handler that runs leaves its target's
 * name and the id, so a test can compare both the choice and the order of calls. Handlers are put
 * into the targets' tables first, then the router is asked to execute or update ids, directly or
 * through bound menu actions.
 */
#include "platform/command_ids.h"
#include "platform/command_routing.h"
#include "test_application.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A target that records which of its handlers ran.
class Target : public CCmdTarget {
public:
    Target(std::string name, std::vector<std::string> *log)
        : m_name(std::move(name))
        , m_log(log)
    { }
    void Handle(int id)
    {
        // The id is captured at registration, so the log shows the table entry that matched, which
        // can differ from the id that was sent to the router.
        OnCommand(id, [this, id] { m_log->push_back(m_name + ":" + std::to_string(id)); });
    }
    void HandleRange(int first, int last)
    {
        // Here the handler receives the id, so a range entry logs the command that arrived and not
        // the bounds of its range.
        OnCommandRange(first, last,
                       [this](int id) { m_log->push_back(m_name + ":" + std::to_string(id)); });
    }
    void UpdateWith(int id, bool enabled, int check)
    {
        OnUpdateCommand(id, [enabled, check](CCmdUI &cmdUI) {
            cmdUI.Enable(enabled);
            cmdUI.SetCheck(check);
        });
    }
    void Relabel(int id, const QString &text)
    {
        OnUpdateCommand(id, [text](CCmdUI &cmdUI) { cmdUI.SetText(text); });
    }

private:
    std::string m_name;
    std::vector<std::string> *m_log;
};

// Sends one command on as another before its table is consulted.
class RedirectingTarget : public Target {
public:
    using Target::Target;
    // Swaps just the id and leaves the table lookup to the base class. The change is local to this
    // target: targets asked earlier have already seen the original id.
    bool OnCmdMsg(int id, CommandMessage message, CCmdUI *pCmdUI) override
    {
        return Target::OnCmdMsg(id == ID_OBJECT_VERB_MENU ? ID_OLE_VERB_FIRST : id, message,
                                pCmdUI);
    }
};

class CommandRoutingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    void SetUp() override
    {
        router.SetView(&view);
        router.SetDocument(&document);
        router.SetFrame(&frame);
        router.SetApplication(&application);
    }

    // Members are destroyed in reverse order, so the router goes first, then the targets it points
    // to, then the log they write to. Keep the log at the top and the router at the bottom.
    std::vector<std::string> log;
    Target view{"view", &log};
    RedirectingTarget document{"document", &log};
    Target frame{"frame", &log};
    Target application{"application", &log};
    zq::CommandRouter router;
};

TEST_F(CommandRoutingTest, FirstHandlerInViewDocumentFrameApplicationOrderRuns)
{
    application.Handle(1);
    frame.Handle(1);
    frame.Handle(2);
    application.Handle(2);
    document.Handle(2);
    application.Handle(3);
    view.Handle(4);
    document.Handle(4);

    // Registration order is mixed on purpose. Id 2 is registered by the frame, then the
    // application, then the document, and still logs document:2, because the router's order
    // decides.
    for (int id : {1, 2, 3, 4})
        EXPECT_TRUE(router.Execute(id));
    EXPECT_FALSE(router.Execute(5));
    EXPECT_EQ(log, (std::vector<std::string>{"frame:1", "document:2", "application:3", "view:4"}));
}

TEST_F(CommandRoutingTest, RangesPassTheirCommandAndTargetsMayBeMissing)
{
    view.HandleRange(ID_COLOR_BLACK, ID_COLOR_WHITE);
    router.SetDocument(nullptr);
    router.SetFrame(nullptr);
    // The view's range takes the id. ID_COLOR_AUTO lies outside it, so that search has to get past
    // the two null targets to the application and still report false.
    EXPECT_TRUE(router.Execute(ID_COLOR_BLACK + 3));
    EXPECT_FALSE(router.Execute(ID_COLOR_AUTO));
    EXPECT_EQ(log, (std::vector<std::string>{"view:32785"}));
}

TEST_F(CommandRoutingTest, UpdateHandlersDecideAndCommandsWithoutOneFollowTheirHandler)
{
    application.Handle(10);
    view.Handle(11);
    document.UpdateWith(11, false, 0);  // an update handler wins over a command handler
    frame.UpdateWith(12, true, 1);
    application.UpdateWith(12, false, 0);  // the frame's comes first

    // Id 10 has just a command handler and comes out enabled; id 13 has no handler of either kind
    // and comes out disabled.
    const CCmdUI handled = router.Update(10);
    const CCmdUI vetoed = router.Update(11);
    const CCmdUI checked = router.Update(12);
    const CCmdUI unhandled = router.Update(13);
    EXPECT_TRUE(handled.m_bEnabled);
    EXPECT_FALSE(vetoed.m_bEnabled);
    EXPECT_TRUE(checked.m_bEnabled);
    EXPECT_EQ(checked.m_nCheck, 1);
    EXPECT_FALSE(unhandled.m_bEnabled);

    EXPECT_FALSE(router.Execute(11)) << "a disabled command does not run";
    EXPECT_TRUE(log.empty());
}

TEST_F(CommandRoutingTest, TargetCanRerouteACommandBeforeItsTable)
{
    document.Handle(ID_OLE_VERB_FIRST);
    EXPECT_TRUE(router.Execute(ID_OBJECT_VERB_MENU));
    EXPECT_EQ(log, (std::vector<std::string>{"document:57872"}));
}

TEST_F(CommandRoutingTest, BoundActionsRunCommandsAndTakeUpdateResultsWhenTheirMenuOpens)
{
    view.Handle(ID_CHAR_BOLD);
    view.UpdateWith(ID_CHAR_BOLD, true, 1);
    document.Handle(ID_FILE_SAVE);
    document.Relabel(ID_FILE_SAVE, QStringLiteral("&Save Area"));
    QMenu menu;
    QAction *bold = menu.addAction(QStringLiteral("Bold"));
    QAction *save = menu.addAction(QStringLiteral("Save"));
    QAction *orphan = menu.addAction(QStringLiteral("Nothing"));
    router.BindAction(bold, ID_CHAR_BOLD);
    router.BindAction(save, ID_FILE_SAVE);
    router.BindAction(orphan, 40000);
    router.UpdateBeforeShowing(&menu);

    // Emitting the signal by hand runs the update without opening a menu. An action reports
    // checked only if it is checkable, and nothing here makes bold so, which means the router has
    // to.
    emit menu.aboutToShow();
    EXPECT_TRUE(bold->isChecked());
    EXPECT_EQ(save->text(), QStringLiteral("&Save Area"));
    EXPECT_FALSE(orphan->isEnabled());

    bold->trigger();
    save->trigger();
    EXPECT_EQ(log, (std::vector<std::string>{"view:32799", "document:57603"}));
    EXPECT_EQ(router.Action(ID_FILE_SAVE), save);
}

TEST_F(CommandRoutingTest, MixedStateShowsUnchecked)
{
    view.Handle(ID_CHAR_ITALIC);
    view.UpdateWith(ID_CHAR_ITALIC, true, 2);
    QAction italic(QStringLiteral("Italic"));
    italic.setCheckable(true);
    // Starting out checked makes the test meaningful: the update with check state 2 has to clear
    // the mark, not just leave it alone.
    italic.setChecked(true);
    router.BindAction(&italic, ID_CHAR_ITALIC);
    router.UpdateActions();
    EXPECT_FALSE(italic.isChecked());
}

}  // namespace
