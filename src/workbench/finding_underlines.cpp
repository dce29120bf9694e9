/*
 * Collects one underline per block that has marked findings, walking the blocks in text order.
 * Nothing is kept between calls, so the caller has to ask again once the findings, the text or the
 * range of blocks has changed.
 */
#include "workbench/finding_underlines.h"

#include "workbench/finding_icons.h"
#include "workbench/finding_list.h"

#include <QTextBlock>

#include <algorithm>

QList<QTextEdit::ExtraSelection> FindingUnderlines(const CFindingList &findings,
                                                   const QTextBlock &first, const QTextBlock &last)
{
    QList<QTextEdit::ExtraSelection> underlines;
    if (!first.isValid())
        return underlines;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const std::vector<int> marked = findings.MarkedOn(block);
        if (!marked.empty()) {
            // One error decides: three warnings and one error on a line still give the error's
            // colour.
            const bool error = std::any_of(marked.begin(), marked.end(), [&](int index) {
                return findings.At(index).kind == zq::FindingKind::Error;
            });
            QTextEdit::ExtraSelection underline;
            underline.cursor = QTextCursor(block);
            underline.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            underline.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            underline.format.setUnderlineColor(
                FindingColor(error ? zq::FindingKind::Error : zq::FindingKind::Warning));
            underlines.append(underline);
        }
        // Tested after the block is handled, so `last` itself gets its underline too.
        if (block == last)
            break;
    }
    return underlines;
}
