#pragma once
// The images of the frame: toolbar and format bar buttons, the document types' icons and the
// program's icon. Each follows the desktop's icon theme where it has the image and falls
// back to our own SVG, which stays sharp at every size.

#include <QIcon>

#include <span>

// The toolbar's 17 button images, in the order of its commands.
std::span<const QIcon> ToolbarImages();
// The format bar's 8 button images, in the order of its commands.
std::span<const QIcon> FormatBarImages();

QIcon DefaultDocumentIcon();
QIcon PlainTextIcon();
QIcon AreaFileIcon();
QIcon WriteIcon();
QIcon ApplicationIcon();
