/*
 * Looks a command ID up in handler tables and walks a chain of targets until one answers. Execute
 * asks Update whether the command is enabled before it runs anything, and Update falls back to
 * probing the same command tables, so menus and execution follow one decision. UpdateActions
 * copies those decisions into the bound actions, then works out the submenu titles from the
 * result.
 */
#include "command_routing.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <utility>

bool CCmdTarget::OnCmdMsg(int id, CommandMessage message, CCmdUI *pCmdUI)
{
    // An Update message dereferences pCmdUI, so it must not be null here. A false result says
    // nothing about command handlers; CommandRouter::Update probes for those separately.
    if (message == CommandMessage::Update) {
        if (auto found = m_updates.constFind(id); found != m_updates.constEnd()) {
            found.value()(*pCmdUI);
            return true;
        }
        for (const UpdateRange &range : m_updateRanges) {
            if (id >= range.first && id <= range.last) {
                range.handler(*pCmdUI);
                return true;
            }
        }
        return false;
    }
    // Probe follows the same lookup as Command without the call, so both agree on which IDs are
    // handled.
    const bool run = message == CommandMessage::Command;
    if (auto found = m_commands.constFind(id); found != m_commands.constEnd()) {
        if (run)
            found.value()();
        return true;
    }
    // Tried after the exact IDs and in registration order, both ends included: with ranges 10-20
    // and 15-30, ID 17 goes to the first.
    for (const Range &range : m_commandRanges) {
        if (id >= range.first && id <= range.last) {
            if (run)
                range.handler(id);
            return true;
        }
    }
    return false;
}

void CCmdTarget::OnCommand(int id, CommandHandler handler)
{
    // A second handler for the same ID replaces the first, whereas overlapping ranges are all kept
    // and the earliest wins.
    m_commands.insert(id, std::move(handler));
}

void CCmdTarget::OnCommandRange(int firstId, int lastId, RangeHandler handler)
{
    m_commandRanges.push_back({firstId, lastId, std::move(handler)});
}

void CCmdTarget::OnUpdateCommand(int id, UpdateHandler handler)
{
    m_updates.insert(id, std::move(handler));
}

void CCmdTarget::OnUpdateCommandRange(int firstId, int lastId, UpdateHandler handler)
{
    m_updateRanges.push_back({firstId, lastId, std::move(handler)});
}

namespace zq {

CommandRouter::CommandRouter(QObject *parent)
    : QObject(parent)
{ }

std::vector<CCmdTarget *> CommandRouter::Targets() const
{
    // Built anew on each call, so a changed view or document counts from the next command on.
    std::vector<CCmdTarget *> targets;
    for (CCmdTarget *target : {m_view, m_document, m_frame, m_application}) {
        if (target != nullptr)
            targets.push_back(target);
    }
    return targets;
}

bool CommandRouter::Execute(int id)
{
    // A disabled command is not run, even when it arrives by accelerator or from a script.
    if (!Update(id).m_bEnabled)
        return false;
    for (CCmdTarget *target : Targets()) {
        if (target->OnCmdMsg(id, CommandMessage::Command, nullptr))
            return true;
    }
    return false;
}

CCmdUI CommandRouter::Update(int id)
{
    CCmdUI cmdUI(id);
    const std::vector<CCmdTarget *> targets = Targets();
    for (CCmdTarget *target : targets) {
        if (target->OnCmdMsg(id, CommandMessage::Update, &cmdUI))
            return cmdUI;
    }
    bool handled = false;
    for (CCmdTarget *target : targets)
        handled = handled || target->HasCommandHandler(id);
    cmdUI.Enable(handled);
    return cmdUI;
}

void CommandRouter::BindAction(QAction *action, int id)
{
    // Binding an ID again replaces its entry here, but the earlier action stays connected and
    // still executes the command.
    m_actions.insert(id, action);
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    connect(action, &QObject::destroyed, this, [this, id, action] {
        // An action that has been replaced must not remove its successor's entry when it is
        // destroyed.
        if (m_actions.value(id) == action)
            m_actions.remove(id);
    });
}

void CommandRouter::UpdateActions()
{
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it) {
        const CCmdUI cmdUI = Update(it.key());
        QAction *action = it.value();
        action->setEnabled(cmdUI.m_bEnabled);
        // Qt ignores setChecked on an action that is not checkable, so this comes first.
        if (cmdUI.m_nCheck != 0 && !action->isCheckable())
            action->setCheckable(true);
        // An indeterminate state (2) shows as unchecked: an action has no third state.
        if (action->isCheckable())
            action->setChecked(cmdUI.m_nCheck == 1);
        if (cmdUI.m_bTextSet)
            action->setText(cmdUI.m_strText);
    }
    // Runs after the loop above because it reads the enabled states set there. A destroyed menu
    // leaves a null entry, which is skipped.
    for (const QPointer<QMenu> &submenu : std::as_const(m_submenus)) {
        if (submenu.isNull())
            continue;
        const QList<QAction *> items = submenu->actions();
        // Separators are left out because they count as enabled by default; an empty submenu ends
        // up disabled.
        submenu->menuAction()->setEnabled(
            std::any_of(items.begin(), items.end(),
                        [](QAction *item) { return !item->isSeparator() && item->isEnabled(); }));
    }
}

void CommandRouter::EnableWhileAnyItemIs(QMenu *submenu)
{
    m_submenus.append(submenu);
}

void CommandRouter::UpdateBeforeShowing(QMenu *menu)
{
    connect(menu, &QMenu::aboutToShow, this, &CommandRouter::UpdateActions);
}

QAction *CommandRouter::Action(int id) const
{
    // Null when no action is bound to the ID.
    return m_actions.value(id);
}

}  // namespace zq
