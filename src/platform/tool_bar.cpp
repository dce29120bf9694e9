/*
 * Fills a toolbar from a command table and a list of icons, reusing the router's action for a
 * command where there is one. LoadBitmap has to come before SetButtons, which checks the number of
 * icons and hands them out in table order. SetSizes may come before or after, because it and
 * SetButtons both apply the button size. Table and icons are held as spans, so their storage must
 * outlast the bar's use of them.
 */
#include "tool_bar.h"

#include "command_routing.h"
#include "strings.h"

#include <QAction>
#include <QToolButton>

CToolBar::CToolBar(int id, const QString &caption, zq::CommandRouter &router, QWidget *parent)
    : QToolBar(caption, parent)
    , m_nID(id)
    , m_router(router)
{
    setObjectName(QStringLiteral("ToolBar%1").arg(id));
}

bool CToolBar::LoadBitmap(std::span<const QIcon> images)
{
    m_images = images;
    return !images.empty();
}

bool CToolBar::SetButtons(std::span<const int> table, int count)
{
    if (count < 0 || std::size_t(count) > table.size())
        return false;
    std::size_t commands = 0;
    for (int entry = 0; entry < count; ++entry)
        commands += table[std::size_t(entry)] != 0 ? 1 : 0;
    if (commands > m_images.size())
        return false;

    m_table = table.first(std::size_t(count));
    clear();
    std::size_t image = 0;
    for (const int id : m_table) {
        if (id == 0) {
            addSeparator();
            continue;
        }
        QAction *action = m_router.Action(id);
        if (action == nullptr) {
            action = new QAction(this);
            m_router.BindAction(action, id);
        }
        // Only commands advance `image`: the table {10, 0, 11} takes icons 0 and 1, and its
        // separator none.
        action->setIcon(m_images[image++]);
        // The tooltip is the part of the command's string after the line break.
        action->setToolTip(zq::ExtractSubString(zq::LoadString(id), 1));
        // The action may be shared with a menu, so a status tip it already has is kept.
        if (action->statusTip().isEmpty())
            action->setStatusTip(zq::ExtractSubString(zq::LoadString(id), 0));
        addAction(action);
    }
    ApplyButtonSize();
    return true;
}

void CToolBar::SetSizes(QSize button, QSize image)
{
    m_buttonSize = button;
    setIconSize(image);
    ApplyButtonSize();
}

void CToolBar::ApplyButtonSize()
{
    if (!m_buttonSize.isValid())
        return;
    for (QAction *action : actions()) {
        if (auto *button = qobject_cast<QToolButton *>(widgetForAction(action)))
            button->setFixedSize(m_buttonSize);
    }
}

int CToolBar::GetCount() const
{
    return int(actions().size());
}

int CToolBar::CommandToIndex(int id) const
{
    for (std::size_t index = 0; index < m_table.size(); ++index) {
        // Zero marks a separator and is never found as a command, but separators count: 11 in {10,
        // 0, 11} is entry 2.
        if (m_table[index] == id && id != 0)
            return int(index);
    }
    return -1;
}

QRect CToolBar::GetItemRect(int index) const
{
    const QList<QAction *> shown = actions();
    if (index < 0 || index >= shown.size())
        return QRect();
    return actionGeometry(shown.at(index));
}
