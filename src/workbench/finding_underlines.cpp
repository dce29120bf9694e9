/*
 * Turns the marked findings into one selection per block, in two passes. The first gathers the
 * blocks with their worst kind, the second makes a coloured underline for each.
 */
#include "workbench/finding_underlines.h"

#include "workbench/finding_icons.h"
#include "workbench/finding_list.h"

#include <QHash>
#include <QTextBlock>

QList<QTextEdit::ExtraSelection> FindingUnderlines(const CFindingList &findings)
{
    // The worst kind per line, with lines in file order.
    QHash<int, zq::FindingKind> worst;
    // The hash has no order of its own, so this list keeps the blocks in the order they were first
    // met.
    QList<QTextBlock> blocks;
    for (const CAnchoredFinding &entry : findings.Findings()) {
        if (!entry.marked)
            continue;
        const QTextBlock block = entry.anchor.block();
        const auto known = worst.find(block.blockNumber());
        if (known == worst.end()) {
            worst.insert(block.blockNumber(), entry.finding.kind);
            blocks.append(block);
        } else if (entry.finding.kind == zq::FindingKind::Error) {
            // Only an error overwrites a stored kind, so the outcome does not depend on which
            // finding of the line comes first.
            known.value() = zq::FindingKind::Error;
        }
    }
    QList<QTextEdit::ExtraSelection> underlines;
    for (const QTextBlock &block : blocks) {
        QTextEdit::ExtraSelection underline;
        underline.cursor = QTextCursor(block);
        underline.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        underline.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        underline.format.setUnderlineColor(FindingColor(worst.value(block.blockNumber())));
        underlines.append(underline);
    }
    return underlines;
}
