/*
 * Packs a window's docking state and its bars' visibility into one byte string, and applies such a
 * string back to the window.
 */
#include "frame/bar_layout.h"

#include "settings/bar_layout_bytes.h"

#include <QHash>
#include <QMainWindow>

QByteArray saveBarLayout(QMainWindow &frame, const QList<QWidget *> &bars)
{
    BarLayoutBytes layout{frame.saveState(kBarLayoutVersion), {}};
    // isHidden is the bar's own state, so a minimized frame does not make its bars count as
    // hidden.
    for (const QWidget *bar : bars)
        layout.bars.append({bar->objectName(), !bar->isHidden()});
    return composeBarLayout(layout);
}

bool restoreBarLayout(QMainWindow &frame, const QList<QWidget *> &bars, const QByteArray &layout)
{
    BarLayoutBytes parsed;
    if (!parseBarLayout(layout, parsed) || !frame.restoreState(parsed.state, kBarLayoutVersion))
        return false;
    QHash<QString, bool> shown;
    for (const auto &[name, visible] : parsed.bars)
        shown.insert(name, visible);
    for (QWidget *bar : bars) {
        const auto it = shown.constFind(bar->objectName());
        // A bar the layout does not name keeps the visibility restoreState gave it.
        if (it != shown.constEnd())
            bar->setVisible(it.value());
    }
    return true;
}
