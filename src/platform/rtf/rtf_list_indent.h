#pragma once
// A list item's marker is drawn left of the item's first line. A paragraph that hangs its
// first line out to the left (\fi-360\li360) means the marker to sit in that hang and the
// text to start at the left indent; laid out as written, its first line would start in the
// hang and push the marker out of the page. Such an item's first line therefore starts at
// the left indent. An item that hangs less than a marker needs, or not at all (\fi0\li0),
// has its first line start that room right of where it is written to, so its marker shows
// there. What the layout moves is kept beside the block format, so the paragraph reads and
// writes back as written. Indents are the block format's logical pixels.

#include <QTextBlockFormat>

#include <algorithm>

namespace zq::rtf {

inline constexpr int kListHangProperty = QTextFormat::UserProperty + 32;
// The room before a list item's text that its marker is given at least: the hang of the
// bullet command (360 twips).
inline constexpr double kListMarkerRoom = 360 / 15.0;

// Gives `format` the first-line indent `indent` of a paragraph that is a list item
// (`listItem`) or not.
inline void setFirstLineIndent(QTextBlockFormat &format, double indent, bool listItem)
{
    const double shown = listItem ? std::max(0.0, indent + kListMarkerRoom) : indent;
    format.setTextIndent(shown);
    // Set even when nothing moves, so that merging the format replaces an earlier one.
    format.setProperty(kListHangProperty, shown - indent);
}

// The paragraph's first-line indent as written; a hang counts only while the block is in a
// list (`listItem`), since only then was its first line moved.
inline double firstLineIndent(const QTextBlockFormat &format, bool listItem)
{
    const double hang = listItem ? format.doubleProperty(kListHangProperty) : 0;
    return format.textIndent() - hang;
}

}  // namespace zq::rtf
