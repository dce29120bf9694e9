/*
 * Turns blocks of the text into the checker's line numbers and back. While no line ends in a
 * carriage return alone, a line is its block number plus one; otherwise both directions use a
 * table of each block's line, rebuilt at the first question after a change.
 */
#include "workbench/checker_lines.h"

#include "platform/rich_edit_view.h"

#include <QTextDocument>

#include <algorithm>

CCheckerLines::CCheckerLines(const CRichEditView &view)
    : m_view(view)
{
    // A change only marks the table, so a run of edits costs one rebuild at most.
    connect(view.document(), &QTextDocument::contentsChange, this, [this] { m_stale = true; });
}

const std::vector<int> &CCheckerLines::LinesOfBlocks() const
{
    if (!m_stale)
        return m_lineOfBlock;
    m_lineOfBlock.clear();
    int line = 1;
    for (QTextBlock block = m_view.document()->begin(); block.isValid(); block = block.next()) {
        // Stored before the block's own ending counts: endings of carriage return, line feed and
        // none give 1, 1, 2.
        m_lineOfBlock.push_back(line);
        if (m_view.EndsWithLineFeed(block))
            ++line;
    }
    m_stale = false;
    return m_lineOfBlock;
}

int CCheckerLines::LineOfBlock(const QTextBlock &block) const
{
    if (!block.isValid())
        return 0;
    // Usually every block ends in a line feed and the count is the block's number.
    if (!m_view.HasCarriageReturnLines())
        return block.blockNumber() + 1;
    return LinesOfBlocks().at(size_t(block.blockNumber()));
}

int CCheckerLines::LineOfNextBlock(const QTextBlock &block, int line) const
{
    // Without lines ended by a carriage return alone, every block but the last ends in a
    // line feed.
    if (!m_view.HasCarriageReturnLines())
        return line + 1;
    return m_view.EndsWithLineFeed(block) ? line + 1 : line;
}

QTextBlock CCheckerLines::FirstBlockOfLine(int line) const
{
    const QTextDocument *document = m_view.document();
    line = std::clamp(line, 1, LineCount());
    if (!m_view.HasCarriageReturnLines())
        return document->findBlockByNumber(line - 1);
    const std::vector<int> &lines = LinesOfBlocks();
    const auto first = std::lower_bound(lines.begin(), lines.end(), line);
    return document->findBlockByNumber(int(first - lines.begin()));
}

int CCheckerLines::LineCount() const
{
    if (!m_view.HasCarriageReturnLines())
        return m_view.document()->blockCount();
    // A QTextDocument has at least one block, so the table is not empty here.
    return LinesOfBlocks().back();
}
