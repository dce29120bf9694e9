#pragma once
// The checker's reading of the text in an area view, as the outline, navigation, hovers,
// completion and record templates use it: the reading map of the text as it is now, its
// bytes as the file would hold them, and byte offsets turned into places in the text.

#include "checker/reading_map.h"

#include <QObject>
#include <QTimer>

#include <string>
#include <vector>

class CRichEditView;

namespace zq {
class BitvectorList;
}

class CAreaReading : public QObject {
    Q_OBJECT
public:
    // Reads `view`'s text with `constants`; both outlive it.
    CAreaReading(CRichEditView &view, const zq::BitvectorList &constants);

    // The map of the text as it is now, read again when the text changed since.
    const zq::ReadingMap &Map();
    // The bytes the map was read from.
    const std::string &Bytes();
    // The place in the text of the byte at `offset` (the text's end past its last byte).
    int PositionOf(std::size_t offset);
    // The byte offset of the place `position` of the text.
    std::size_t OffsetOf(int position);
    // True when the text changed since it was last read.
    bool IsStale() const { return m_stale; }

signals:
    // A short pause after the text changed, and after the first read: asking for Map() now
    // reads the text as it is.
    void TextSettled();

private:
    void Read();

    CRichEditView &m_view;
    const zq::BitvectorList &m_constants;
    zq::ReadingMap m_map;
    std::string m_bytes;
    std::vector<std::size_t> m_blockOffsets;  // the byte offset of each block's first character
    bool m_stale = true;
    QTimer m_settle;
};
