#pragma once
// A list item's marker is drawn left of the item's first line. A paragraph that hangs its
// first line out to the left (\fi-360\li360) means the marker to sit in that hang and the
// text to start at the left indent; laid out as written, its first line would start in the
// hang and push the marker out of the page. Such an item's first line therefore starts at
// the left indent, and the hang is kept beside the block format, so the paragraph reads and
// writes back as written. Indents are the block format's logical pixels.

#include <QTextBlockFormat>

namespace zq::rtf {

inline constexpr int kListHangProperty = QTextFormat::UserProperty + 32;

// Gives `format` the first-line indent `indent` of a paragraph that is a list item
// (`listItem`) or not.
inline void setFirstLineIndent(QTextBlockFormat &format, double indent, bool listItem)
{
    const bool hang = listItem && indent < 0;
    format.setTextIndent(hang ? 0 : indent);
    // Set even when there is no hang, so that merging the format replaces an earlier one.
    format.setProperty(kListHangProperty, hang ? -indent : 0.0);
}

// The paragraph's first-line indent as written; a hang counts only while the block is in a
// list (`listItem`), since only then was its first line moved.
inline double firstLineIndent(const QTextBlockFormat &format, bool listItem)
{
    const double hang = listItem ? format.doubleProperty(kListHangProperty) : 0;
    return format.textIndent() - hang;
}

}  // namespace zq::rtf
