/*
 * Pairs a desktop theme name with an SVG in the program's resources and turns such pairs into
 * QIcons. The two button sets are built on first request and then kept, so the spans handed out
 * stay valid; the single icons are built anew on each call. A position in a set stands for a
 * command, so rows must stay in the order of their bar's commands.
 */
#include "frame/frame_images.h"

#include <array>

namespace {

struct Image {
    const char *themeName;  // empty: the theme has no image for it
    const char *file;
};

// The SVG is handed to the theme lookup as its fallback, so a theme without the name still yields
// an icon. A file of "toolbar/pen.svg" is read from ":/toolbar/pen.svg".
QIcon Load(const Image &image)
{
    const QIcon own(QStringLiteral(":/%1").arg(QLatin1String(image.file)));
    if (*image.themeName == '\0')
        return own;
    return QIcon::fromTheme(QLatin1String(image.themeName), own);
}

// N comes from the table, so a row added there lengthens the set without a count to change here.
template<std::size_t N> std::array<QIcon, N> LoadAll(const Image (&images)[N])
{
    std::array<QIcon, N> icons;
    for (std::size_t index = 0; index < N; ++index)
        icons[index] = Load(images[index]);
    return icons;
}

constexpr Image kToolbarImages[] = {
    {"document-new", "toolbar/document-new.svg"},
    {"document-open", "toolbar/document-open.svg"},
    {"document-save", "toolbar/document-save.svg"},
    {"document-print", "toolbar/document-print.svg"},
    {"document-print-preview", "toolbar/document-print-preview.svg"},
    {"edit-find", "toolbar/edit-find.svg"},
    {"edit-cut", "toolbar/edit-cut.svg"},
    {"edit-copy", "toolbar/edit-copy.svg"},
    {"edit-paste", "toolbar/edit-paste.svg"},
    {"edit-undo", "toolbar/edit-undo.svg"},
    {"", "toolbar/area-check.svg"},
    {"", "toolbar/pen.svg"},
    {"", "toolbar/pen-period.svg"},
    {"", "toolbar/pen-space.svg"},
    {"", "toolbar/pen-backspace.svg"},
    {"", "toolbar/pen-newline.svg"},
    {"", "toolbar/pen-edit-text.svg"},
};

constexpr Image kFormatBarImages[] = {
    {"format-text-bold", "toolbar/format-text-bold.svg"},
    {"format-text-italic", "toolbar/format-text-italic.svg"},
    {"format-text-underline", "toolbar/format-text-underline.svg"},
    {"", "toolbar/format-text-color.svg"},
    {"format-justify-left", "toolbar/format-justify-left.svg"},
    {"format-justify-center", "toolbar/format-justify-center.svg"},
    {"format-justify-right", "toolbar/format-justify-right.svg"},
    {"format-list-unordered", "toolbar/format-list-unordered.svg"},
};

}  // namespace

std::span<const QIcon> ToolbarImages()
{
    // Built at the first call rather than at program start, because loading theme icons relies on
    // the application object.
    static const auto images = LoadAll(kToolbarImages);
    return images;
}

std::span<const QIcon> FormatBarImages()
{
    static const auto images = LoadAll(kFormatBarImages);
    return images;
}

QIcon DefaultDocumentIcon()
{
    return Load({"", "icons/document-default.svg"});
}

QIcon PlainTextIcon()
{
    return Load({"", "icons/document-text.svg"});
}

QIcon AreaFileIcon()
{
    return Load({"", "icons/document-area.svg"});
}

QIcon WriteIcon()
{
    return Load({"", "icons/document-write.svg"});
}

QIcon ApplicationIcon()
{
    return Load({"", "icons/zqcheck.svg"});
}
