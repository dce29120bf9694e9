#pragma once

#include <QByteArray>
#include <QHash>
#include <QTextListFormat>

namespace zq::rtf {

// What the reader needs of \listtable and \listoverridetable: the marker style of each list
// override's first level, so that a paragraph's \lsN can be shown as a bullet or a number.
class ListTable {
public:
    // Takes one control word of either table, in the order they come.
    void handleControlWord(const QByteArray &word, int parameter);

    // The style for \lsN: the first level's style of the list it names; a bullet when the
    // override is unknown; ListStyleUndefined (no list) for \ls0 and for lists without markers.
    QTextListFormat::Style styleForOverride(int override) const;

private:
    bool m_readingOverrides = false;
    int m_levelCount = 0;
    QTextListFormat::Style m_firstLevelStyle = QTextListFormat::ListDisc;
    int m_overrideList = 0;
    QHash<int, QTextListFormat::Style> m_listStyles;
    QHash<int, int> m_overrideLists;
};

}  // namespace zq::rtf
