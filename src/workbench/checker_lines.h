#pragma once
// Line numbers as the checker counts them: a line is ended by a line feed, so a line that
// ends in a carriage return alone runs on into the next block of the text.

#include <QObject>
#include <QTextBlock>

#include <vector>

class CRichEditView;

class CCheckerLines : public QObject {
    Q_OBJECT
public:
    explicit CCheckerLines(const CRichEditView &view);

    // The 1-based line that holds `block`'s first character.
    int LineOfBlock(const QTextBlock &block) const;
    // The line of `block`'s next block, when `block` stands on `line` and is not the last: a
    // step through the text without counting from its start.
    int LineOfNextBlock(const QTextBlock &block, int line) const;
    // The first block of `line`, which is clamped to 1 .. LineCount().
    QTextBlock FirstBlockOfLine(int line) const;
    // The line after the last line feed counts, empty or not, as the caret can stand there.
    int LineCount() const;

private:
    // Line of each block, kept only while some line ends in a carriage return alone.
    const std::vector<int> &LinesOfBlocks() const;

    const CRichEditView &m_view;
    mutable std::vector<int> m_lineOfBlock;
    mutable bool m_stale = true;
};
