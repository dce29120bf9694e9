// The colour commands of the colour popup and the colour each one applies.
#pragma once

#include <QColor>

constexpr int ID_COLOR_FIRST = 32782;  // "Black"
constexpr int ID_COLOR_AUTOMATIC = 32798;

// The colour of a colour command; "Automatic" and any other ID give the window-text colour.
QColor ColorFromCommand(int commandId);
