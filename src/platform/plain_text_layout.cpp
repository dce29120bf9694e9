/*
 * Places text by line number times line height and lays a block out when it is first drawn, hit or
 * measured. documentChanged drops the layouts of changed blocks; EnsureLayout rebuilds them and
 * corrects the block's line count, from which the vertical positions and the document's height
 * follow. Const queries can therefore change the size, so the members that track it are mutable,
 * and NoteSizeChange has to follow when EnsureLayout returns true.
 */
#include "plain_text_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <climits>
#include <cmath>

namespace {

// Unwrapped lines get a width no line of text reaches.
constexpr qreal kUnwrappedLineWidth = INT_MAX / 256;
// Width and height for update rectangles that reach past the last row, so its place need not be
// computed.
constexpr qreal kBelowEverything = 1e9;

}  // namespace

CPlainTextLayout::CPlainTextLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
{
    // Without alignment the text edit gives no page width when it does not wrap.
    setProperty("contentHasAlignment", false);
}

qreal CPlainTextLayout::LineHeight() const
{
    return QFontMetricsF(document()->defaultFont()).lineSpacing();
}

qreal CPlainTextLayout::WrapWidth() const
{
    const qreal page = document()->pageSize().width();
    if (page <= 0 || document()->defaultTextOption().wrapMode() == QTextOption::NoWrap)
        return 0;
    // At least 1, since callers read 0 as no wrapping: a page 6 wide with margins of 4 gives 1,
    // not -2.
    return qMax<qreal>(1, page - 2 * document()->documentMargin());
}

qreal CPlainTextLayout::BlockTop(const QTextBlock &block) const
{
    // With a margin of 4 and rows 15 high, a block whose first line is number 10 starts at 4 + 10
    // * 15 = 154.
    return document()->documentMargin() + block.firstLineNumber() * LineHeight();
}

bool CPlainTextLayout::EnsureLayout(const QTextBlock &block) const
{
    QTextLayout *layout = block.layout();
    // Having lines counts as being current, so whatever makes a layout stale must clear it first,
    // as documentChanged does.
    if (layout->lineCount() > 0)
        return false;
    const qreal width = WrapWidth();
    const qreal lineHeight = LineHeight();
    QTextOption option = document()->defaultTextOption();
    if (width > 0)
        option.setAlignment(block.blockFormat().alignment());
    else
        option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    const qreal widestBefore = m_widestLine;
    layout->beginLayout();
    int lines = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width > 0 ? width : kUnwrappedLineWidth);
        line.setPosition(QPointF(0, lines * lineHeight));
        // Only grows here; documentChanged sets it back to 0 when the wrap width changes.
        m_widestLine = qMax(m_widestLine, line.naturalTextWidth());
        ++lines;
    }
    layout->endLayout();
    lines = qMax(1, lines);
    if (block.lineCount() == lines)
        return m_widestLine > widestBefore;
    // A QTextBlock is a handle, so the count set through this copy reaches the document and
    // renumbers the lines of the blocks below.
    QTextBlock counted = block;
    counted.setLineCount(lines);
    // Its line count stood as an estimate, so every row from here down is drawn elsewhere
    // now, also when the layout was asked for outside a paint (a cursor moving onto it).
    emit const_cast<CPlainTextLayout *>(this)->update(
        QRectF(0, BlockTop(block), kBelowEverything, kBelowEverything));
    return true;
}

QSizeF CPlainTextLayout::documentSize() const
{
    const qreal margin = document()->documentMargin();
    const qreal page = document()->pageSize().width();
    // Without wrapping the width is that of the widest line laid out so far, so it can grow as
    // further blocks are shown.
    const qreal width = WrapWidth() > 0 ? page : m_widestLine + 2 * margin;
    return QSizeF(width, document()->lineCount() * LineHeight() + 2 * margin);
}

void CPlainTextLayout::NoteSizeChange() const
{
    m_lineCount = document()->lineCount();
    const QSizeF size = documentSize();
    if (size == m_lastSize)
        return;
    // Stored before the signal, so a listener that leads back here finds the size already noted
    // and does not set it off again.
    m_lastSize = size;
    emit const_cast<CPlainTextLayout *>(this)->documentSizeChanged(size);
}

QRectF CPlainTextLayout::frameBoundingRect(QTextFrame *) const
{
    return QRectF(QPointF(0, 0), documentSize());
}

QRectF CPlainTextLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid())
        return QRectF();
    // Has to come before lineCount() is read below, which may be an estimate until the block is
    // laid out.
    if (EnsureLayout(block))
        NoteSizeChange();
    const qreal width = WrapWidth() > 0 ? WrapWidth() : block.layout()->maximumWidth();
    return QRectF(document()->documentMargin(), BlockTop(block), width,
                  block.lineCount() * LineHeight());
}

void CPlainTextLayout::documentChanged(int from, int, int charsAdded)
{
    QTextDocument *doc = document();
    const qreal width = WrapWidth();
    // m_layoutWidth starts at -1, which WrapWidth never returns, so the first call takes in the
    // whole document.
    const bool widthChanged = width != m_layoutWidth;
    if (widthChanged) {
        m_layoutWidth = width;
        m_widestLine = 0;
    }
    const QTextBlock first = widthChanged ? doc->begin() : doc->findBlock(from);
    const QTextBlock last = widthChanged ? doc->lastBlock() : doc->findBlock(from + charsAdded);
    // One block, as in typing, is laid out at once; longer changes when they are shown, and
    // until then their line counts stand as estimates.
    const bool oneBlock = first == last;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        block.clearLayout();
        if (oneBlock)
            EnsureLayout(block);
        if (block == last)
            break;
    }
    // The rows below the change stay where they were only when the text kept its number of
    // lines: removing, merging or splitting blocks moves all of them.
    const bool rowsBelowMoved = !oneBlock || doc->lineCount() != m_lineCount;
    const qreal top = first.isValid() ? BlockTop(first) : 0;
    const qreal height = rowsBelowMoved ? kBelowEverything : first.lineCount() * LineHeight();
    emit update(QRectF(0, top, kBelowEverything, height));
    // Comes last because it overwrites m_lineCount, which the test for moved rows needs from
    // before the change.
    NoteSizeChange();
}

void CPlainTextLayout::draw(QPainter *painter, const PaintContext &context)
{
    const QTextDocument *doc = document();
    const qreal margin = doc->documentMargin();
    const qreal lineHeight = LineHeight();
    const QRectF clip = context.clip.isValid() ? context.clip : frameBoundingRect(nullptr);
    bool ok = false;
    int cursorWidth = property("cursorWidth").toInt(&ok);
    if (!ok)
        cursorWidth = 1;

    const int firstLine = qMax(0, int(std::floor((clip.top() - margin) / lineHeight)));
    bool sizeChanged = false;
    painter->setPen(context.palette.color(QPalette::Text));
    for (QTextBlock block = doc->findBlockByLineNumber(firstLine); block.isValid();
         block = block.next()) {
        // Read afresh for each block, as laying out the one before may have moved this one.
        const qreal top = BlockTop(block);
        if (top > clip.bottom())
            break;
        // The call stands left of the || so that it still runs for each block once sizeChanged is
        // true.
        sizeChanged = EnsureLayout(block) || sizeChanged;
        const int start = block.position();
        const int length = block.length();
        // Marks without a background (underlines) go first, the decorator's colours over
        // them, and selections with a background on top, so each stays visible.
        QList<QTextLayout::FormatRange> selections;
        QList<QTextLayout::FormatRange> filled;
        for (const Selection &selection : context.selections) {
            // From document positions to positions in the block: for a block at 100 of length 20,
            // a selection from 90 to 110 becomes 0 to 10. One that misses the block ends up with
            // to <= from.
            const int from = qMax(0, selection.cursor.selectionStart() - start);
            const int to = qMin(length, selection.cursor.selectionEnd() - start);
            if (to <= from)
                continue;
            const bool hasBackground = selection.format.hasProperty(QTextFormat::BackgroundBrush);
            (hasBackground ? filled : selections).append({from, to - from, selection.format});
        }
        if (m_decorator)
            m_decorator->AddFormats(block, selections);
        selections.append(filled);
        const QPointF origin(margin, top);
        block.layout()->draw(painter, origin, selections, clip);
        // The length counts the block separator, so a cursor after the last character is still
        // drawn here: a block at 100 of length 20 has positions 100 to 119.
        const int cursor = context.cursorPosition - start;
        if (cursor >= 0 && cursor < length)
            block.layout()->drawCursor(painter, origin, cursor, cursorWidth);
    }
    if (sizeChanged)
        NoteSizeChange();
}

int CPlainTextLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    const QTextDocument *doc = document();
    const qreal margin = doc->documentMargin();
    const bool exact = accuracy == Qt::ExactHit;
    // Rounded down, not cut off: a point just above the first row gives -1, where a plain cast
    // would give 0 and pass for a hit.
    const int line = int(std::floor((point.y() - margin) / LineHeight()));
    if (line < 0)
        return exact ? -1 : 0;
    if (line >= doc->lineCount())
        return exact ? -1 : doc->characterCount() - 1;
    const QTextBlock block = doc->findBlockByLineNumber(line);
    if (EnsureLayout(block))
        NoteSizeChange();
    const QTextLayout *layout = block.layout();
    // Layout may have left the block with fewer rows than estimated, so the row is held to those
    // it has: row 3 in a block of two lines becomes 1.
    const int inBlock = qBound(0, line - block.firstLineNumber(), layout->lineCount() - 1);
    const QTextLine textLine = layout->lineAt(inBlock);
    const qreal x = point.x() - margin;
    if (exact && (x < textLine.x() || x > textLine.x() + textLine.naturalTextWidth()))
        return -1;
    return block.position() + textLine.xToCursor(x);
}
