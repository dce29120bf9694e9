/*
 * Turns a colour command into its colour by using the ID's distance from the first command as an
 * index into a fixed table: 32791 gives index 9, pure red.
 */
#include "dialogs/color_commands.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace {

// The standard 16 colours in command order; "Gray" is the darker of the two greys.
constexpr std::array<QRgb, ID_COLOR_AUTOMATIC - ID_COLOR_FIRST> kCommandColors = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
    qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

}  // namespace

QColor ColorFromCommand(int commandId)
{
    const int index = commandId - ID_COLOR_FIRST;
    // The automatic command gives index 16, one past the table, and so falls through to the
    // palette.
    if (index >= 0 && index < static_cast<int>(kCommandColors.size()))
        return QColor(kCommandColors[static_cast<size_t>(index)]);
    return QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
}
