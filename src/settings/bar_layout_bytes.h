#pragma once
// The stored form of a frame's bar layout: a self-describing byte string of a tag and version,
// the window's docking state and whether each named bar is shown. The frame makes and applies
// layouts (frame/bar_layout.h); the settings and the Options dialog read and change them here.

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// The version of the docking state a layout holds (QMainWindow::saveState's argument).
inline constexpr int kBarLayoutVersion = 1;

struct BarLayoutBytes {
    QByteArray state;                      // the window's docking state
    QList<std::pair<QString, bool>> bars;  // each bar's object name and whether it is shown
};

// The byte string of `layout`.
QByteArray composeBarLayout(const BarLayoutBytes &layout);
// Reads a byte string made by composeBarLayout into `parsed`. Returns false for an empty
// string or one it does not recognise; `parsed` may then hold part of it.
bool parseBarLayout(const QByteArray &bytes, BarLayoutBytes &parsed);

// The bars a layout names, by control ID (the number that ends each bar's name), and whether
// each is shown; empty for an empty or unknown layout.
QList<std::pair<int, bool>> layoutBarEntries(const QByteArray &layout);
// `layout` with every entry of bar `controlId` shown or hidden; a layout without entries, or
// one this program cannot read, comes back unchanged.
QByteArray setLayoutBarShown(const QByteArray &layout, int controlId, bool shown);
