#pragma once
// A frame's bar layout as a self-describing byte string: a tag and version, the window's
// docking state (QMainWindow::saveState) and whether each named bar is shown.

#include <QByteArray>
#include <QList>

#include <utility>

class QMainWindow;
class QWidget;

// The layout of `frame` with the visibility of each of `bars` (named by their object names).
QByteArray SaveBarLayout(QMainWindow &frame, const QList<QWidget *> &bars);

// Applies a layout made by SaveBarLayout to `frame` and those of `bars` it names. Returns
// false, changing nothing, for an empty string or one it does not recognise.
bool RestoreBarLayout(QMainWindow &frame, const QList<QWidget *> &bars, const QByteArray &layout);

// The bars a layout names, by control ID (the number that ends each bar's name), and whether
// each is shown; empty for an empty or unknown layout.
QList<std::pair<int, bool>> LayoutBarEntries(const QByteArray &layout);
// `layout` with every entry of bar `controlId` shown or hidden; a layout without entries, or
// one this program cannot read, comes back unchanged.
QByteArray SetLayoutBarShown(const QByteArray &layout, int controlId, bool shown);
