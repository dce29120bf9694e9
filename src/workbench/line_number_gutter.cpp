/*
 * Draws a strip of line numbers and marks beside a text view and answers tooltips over it.
 * Painting and tooltips both start from a y coordinate, turn it into a text block through the
 * view, then ask the line table and the finding list about that block. No text or findings are
 * kept here: a scroll, an edit or a change of findings only queues a repaint, which reads the
 * current state again. The view, the line table and the finding list are held by reference, so
 * they must still exist whenever the strip paints or is asked for a tooltip.
 */
#include "workbench/line_number_gutter.h"

#include "platform/text_codecs.h"
#include "workbench/checker_lines.h"
#include "workbench/finding_icons.h"
#include "workbench/finding_list.h"

#include <QAbstractTextDocumentLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int kPadding = 4;

}  // namespace

CLineNumberGutter::CLineNumberGutter(QTextEdit &view, const CCheckerLines &lines,
                                     const CFindingList &findings)
    : QWidget(&view)
    , m_view(view)
    , m_lines(lines)
    , m_findings(findings)
{
    setObjectName(QStringLiteral("LineNumberGutter"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::AlternateBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::PlaceholderText));
    setPalette(colours);
    // update() only queues a paint event, so several signals in a row can share one repaint, and
    // the painting happens after the signal's sender has finished its change.
    const auto repaint = [this] { update(); };
    connect(view.verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(view.document(), &QTextDocument::contentsChange, this, repaint);
    connect(&findings, &CFindingList::FindingsChanged, this, repaint);
    connect(&findings, &CFindingList::FindingsAdded, this, repaint);
    connect(&findings, &CFindingList::PositionsChanged, this, repaint);
}

int CLineNumberGutter::MarkerWidth() const
{
    return m_view.fontMetrics().height();
}

QSize CLineNumberGutter::sizeHint() const
{
    // At least three digits are reserved, so the hint does not grow until the count reaches 1000.
    // With a marker 16 wide, digits 8 wide and 1200 lines the width is 16 + 4 * 8 + 2 * 4 = 56.
    const int digits = int(QString::number(m_lines.LineCount()).size());
    const QFontMetrics metrics(m_view.document()->defaultFont());
    const int width =
        MarkerWidth() + metrics.horizontalAdvance(u'9') * qMax(3, digits) + 2 * kPadding;
    return QSize(width, 0);
}

// Block boxes are in document coordinates, so the scroll value is taken off: a block at 500 with
// the bar at 480 is drawn at 20, and one partly scrolled out gets a negative top.
qreal CLineNumberGutter::TopOf(const QTextBlock &block) const
{
    const QRectF box = m_view.document()->documentLayout()->blockBoundingRect(block);
    return box.top() - m_view.verticalScrollBar()->value();
}

// Relies on the gutter and the view's viewport having the same y origin. cursorForPosition picks
// the nearest text position, so a y below the text still yields the last block; LineAt sorts that
// case out.
QTextBlock CLineNumberGutter::BlockAt(int y) const
{
    return m_view.cursorForPosition(QPoint(0, y)).block();
}

namespace {

// An octagon with a bar across it: the sign for "no further".
void PaintStopSign(QPainter &painter, const QRectF &box)
{
    // Cutting 0.29 of the width off each corner makes the sides nearly equal: in a box 100 wide
    // the straight sides are 42 long and the slanted ones about 41.
    const qreal cut = box.width() * 0.29;
    const QPointF corners[] = {
        {box.left() + cut, box.top()},     {box.right() - cut, box.top()},
        {box.right(), box.top() + cut},    {box.right(), box.bottom() - cut},
        {box.right() - cut, box.bottom()}, {box.left() + cut, box.bottom()},
        {box.left(), box.bottom() - cut},  {box.left(), box.top() + cut},
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x4a, 0x4a, 0x4a));
    painter.drawPolygon(corners, 8);
    // The floor of 1.5 keeps the bar visible in a small box: a height of 12 gives 2, but a height
    // of 6 would give only 1.
    const qreal bar = std::max<qreal>(1.5, box.height() / 6);
    painter.setBrush(Qt::white);
    painter.drawRect(
        QRectF(box.left() + box.width() / 5, box.center().y() - bar / 2, box.width() * 3 / 5, bar));
    painter.restore();
}

}  // namespace

void CLineNumberGutter::paintEvent(QPaintEvent *event)
{
    // The function is asked anew for each paint. With none set a default mark is used, since
    // calling an empty std::function throws.
    const CStopMark stop = m_stopMark ? m_stopMark() : CStopMark();
    // A negative position means no stop. The invalid block then equals none of the blocks in the
    // loop, which handles valid ones only.
    const QTextBlock stopBlock =
        stop.position >= 0 ? m_view.document()->findBlock(stop.position) : QTextBlock();
    QPainter painter(this);
    painter.setFont(m_view.document()->defaultFont());
    const QFontMetrics metrics(painter.font());
    const int bottom = event->rect().bottom();
    const int numberRight = width() - kPadding;
    QTextBlock block = BlockAt(event->rect().top());
    while (block.isValid()) {
        const qreal top = TopOf(block);
        if (top > bottom)
            break;
        // This is the height of one text row, not of the block: in a wrapped block the number and
        // the mark sit beside the first row.
        const int lineHeight = metrics.height();
        // A block after a line ended by a carriage return alone continues that line.
        const QTextBlock previous = block.previous();
        if (!previous.isValid() || m_lines.LineOfBlock(previous) != m_lines.LineOfBlock(block)) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(
                QRect(MarkerWidth(), int(top), numberRight - MarkerWidth(), lineHeight),
                Qt::AlignRight | Qt::AlignVCenter, QString::number(m_lines.LineOfBlock(block)));
        }
        const std::vector<int> marked = m_findings.MarkedOn(block);
        // Two pixels stay free on either side: a marker width of 20 gives a box from 2 to 18,
        // centred on the text row.
        const qreal side = MarkerWidth() - 4;
        const QRectF markBox(2, top + (lineHeight - side) / 2, side, side);
        // The stop outranks a finding's mark: the finding's message is in its tooltip too.
        if (block == stopBlock) {
            PaintStopSign(painter, markBox);
        } else if (!marked.empty()) {
            // An error outranks the warnings of the same line.
            zq::FindingKind kind = zq::FindingKind::Warning;
            for (const int index : marked) {
                if (m_findings.At(index).kind == zq::FindingKind::Error)
                    kind = zq::FindingKind::Error;
            }
            PaintFindingMark(painter, markBox, kind);
        }
        block = block.next();
    }
}

QTextBlock CLineNumberGutter::LineAt(int y) const
{
    const QTextBlock block = BlockAt(y);
    // Below the last line there is no line to speak of.
    if (!block.isValid()
        || y >= TopOf(block)
                + m_view.document()->documentLayout()->blockBoundingRect(block).height()) {
        return QTextBlock();
    }
    return block;
}

QString CLineNumberGutter::StopReasonAt(int y) const
{
    // The whole block answers for the sign, wrapped rows included, although the sign is drawn
    // beside its first row only.
    const QTextBlock block = LineAt(y);
    const CStopMark stop = m_stopMark ? m_stopMark() : CStopMark();
    if (!block.isValid() || stop.position < 0
        || m_view.document()->findBlock(stop.position) != block)
        return QString();
    return stop.reason;
}

QString CLineNumberGutter::MessagesAt(int y) const
{
    const QTextBlock block = LineAt(y);
    if (!block.isValid())
        return QString();
    QStringList messages;
    for (const int index : m_findings.MarkedOn(block)) {
        const std::string_view message = m_findings.At(index).message;
        messages << zq::DecodeText(QByteArrayView(message.data(), qsizetype(message.size())),
                                   zq::TextEncoding::Ansi);
    }
    return messages.join(u'\n');
}

bool CLineNumberGutter::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString stop = StopReasonAt(help->pos().y());
        QString messages = MessagesAt(help->pos().y());
        if (!stop.isEmpty())
            messages = messages.isEmpty() ? stop : stop + u'\n' + messages;
        // Without the hiding, the tooltip of a marked line could stay up after the mouse has moved
        // on to an unmarked one.
        if (messages.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), messages, this);
        // Tooltip requests end here even with nothing to show. Other events must reach QWidget,
        // which passes paint events on to paintEvent.
        return true;
    }
    return QWidget::event(event);
}
