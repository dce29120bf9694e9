#pragma once
// A frame's bar layout: the window's docking state and whether each named bar is shown, in
// the stored form of settings/bar_layout_bytes.h.

#include <QByteArray>
#include <QList>

class QMainWindow;
class QWidget;

// The layout of `frame` with the visibility of each of `bars` (named by their object names).
QByteArray saveBarLayout(QMainWindow &frame, const QList<QWidget *> &bars);

// Applies a layout made by saveBarLayout to `frame` and those of `bars` it names. Returns
// false, changing nothing, for an empty string or one it does not recognise.
bool restoreBarLayout(QMainWindow &frame, const QList<QWidget *> &bars, const QByteArray &layout);
