// Command routing: each class keeps a small table of command and update handlers; a router
// tries the active view, its document, the frame and the application, in that order.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;

// What an update handler decides about one command's menu item or button.
class CCmdUI {
public:
    explicit CCmdUI(int id)
        : m_nID(id)
    { }

    void Enable(bool enabled = true) { m_bEnabled = enabled; }
    void SetCheck(int check = 1) { m_nCheck = check; }
    void SetText(const QString &text)
    {
        m_strText = text;
        m_bTextSet = true;
    }

    int m_nID;
    bool m_bEnabled = true;
    int m_nCheck = 0;  // 0 clear, 1 checked, 2 indeterminate (a mixed selection)
    QString m_strText;
    bool m_bTextSet = false;
};

enum class CommandMessage {
    Command,  // run the command's handler
    Update,   // run its update handler on the given CCmdUI
    Probe,    // only tell whether a command handler exists
};

// A class that answers commands. Handlers are registered by the class's constructor.
class CCmdTarget {
public:
    using CommandHandler = std::function<void()>;
    using RangeHandler = std::function<void(int id)>;
    using UpdateHandler = std::function<void(CCmdUI &)>;

    virtual ~CCmdTarget() = default;

    // Handles one message for command `id` (pCmdUI is used by Update only); false when this
    // class has no handler for it. Overridden to re-route a command before the table.
    virtual bool OnCmdMsg(int id, CommandMessage message, CCmdUI *pCmdUI);

    bool HasCommandHandler(int id) { return OnCmdMsg(id, CommandMessage::Probe, nullptr); }

protected:
    void OnCommand(int id, CommandHandler handler);
    void OnCommandRange(int firstId, int lastId, RangeHandler handler);
    void OnUpdateCommand(int id, UpdateHandler handler);
    void OnUpdateCommandRange(int firstId, int lastId, UpdateHandler handler);

private:
    struct Range {
        int first;
        int last;
        RangeHandler handler;
    };
    struct UpdateRange {
        int first;
        int last;
        UpdateHandler handler;
    };

    QHash<int, CommandHandler> m_commands;
    std::vector<Range> m_commandRanges;
    QHash<int, UpdateHandler> m_updates;
    std::vector<UpdateRange> m_updateRanges;
};

namespace zq {

// Sends commands along view, document, frame, application and keeps one QAction per ID.
class CommandRouter : public QObject {
    Q_OBJECT
public:
    explicit CommandRouter(QObject *parent = nullptr);

    // Any of them may be null; the view and document change when a document is opened.
    void SetView(CCmdTarget *view) { m_view = view; }
    void SetDocument(CCmdTarget *document) { m_document = document; }
    void SetFrame(CCmdTarget *frame) { m_frame = frame; }
    void SetApplication(CCmdTarget *application) { m_application = application; }

    // Runs the first handler found; false when no target handles the command.
    bool Execute(int id);
    // The first update handler decides; without one, a command is enabled when some target
    // has a handler for it and disabled otherwise.
    CCmdUI Update(int id);

    // Connects the action so that triggering it executes the command. The router does not
    // own the action.
    void BindAction(QAction *action, int id);
    // Runs the update handlers for every bound action (before menus open, on idle, on
    // selection changes) and applies their results.
    void UpdateActions();
    // Makes the menu's actions update just before it opens.
    void UpdateBeforeShowing(QMenu *menu);
    // At each update, the submenu's own item (its title in the menu above) is enabled while
    // any of its items is. The router does not own the menu.
    void EnableWhileAnyItemIs(QMenu *submenu);

    QAction *Action(int id) const;

private:
    std::vector<CCmdTarget *> Targets() const;

    CCmdTarget *m_view = nullptr;
    CCmdTarget *m_document = nullptr;
    CCmdTarget *m_frame = nullptr;
    CCmdTarget *m_application = nullptr;
    QHash<int, QAction *> m_actions;
    QList<QPointer<QMenu>> m_submenus;
};

}  // namespace zq
