#include "view/print_layout.h"

#include "platform/rtf/rtf_object.h"
#include "view/page_setup_units.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kPixelsPerInch = 96;  // the text's logical pixels
// Between the text and the preview's margin lines: a few pixels of the screen at the zooms
// a preview is read at.
constexpr int kPreviewLineGap = 60;

int ToDeviceX(int twips, const QPaintDevice &device)
{
    return MulDiv(twips, device.logicalDpiX(), kTwipsPerInch);
}

int ToDeviceY(int twips, const QPaintDevice &device)
{
    return MulDiv(twips, device.logicalDpiY(), kTwipsPerInch);
}

// Qt's layout takes a paragraph's left, right and first-line indents as dots of the device
// it lays out on (its spacing, tab stops and line heights it scales itself), and they are
// logical pixels of the text, 96 to the inch: on the printer each is scaled to its length on
// paper.
void ScaleIndents(QTextDocument &document, qreal scale)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.leftMargin() == 0 && format.rightMargin() == 0 && format.textIndent() == 0)
            continue;
        format.setLeftMargin(format.leftMargin() * scale);
        format.setRightMargin(format.rightMargin() * scale);
        format.setTextIndent(format.textIndent() * scale);
        QTextCursor(block).setBlockFormat(format);
    }
}

}  // namespace

QString PageFooterText(int page, int pageCount)
{
    return QCoreApplication::translate("CPrintLayout", "Page %1 of %2").arg(page).arg(pageCount);
}

CPrintLayout::CPrintLayout(const QTextDocument &source, QPrinter &printer,
                           const QMargins &marginsTwips, const PrintTextRule &rule)
    : m_document(source.clone())
    , m_headerLeft(rule.headerLeft)
    , m_headerRight(rule.headerRight)
{
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    QRect inside(
        QPoint(ToDeviceX(marginsTwips.left(), printer), ToDeviceY(marginsTwips.top(), printer)),
        QPoint(paper.width() - ToDeviceX(marginsTwips.right(), printer) - 1,
               paper.height() - ToDeviceY(marginsTwips.bottom(), printer) - 1));
    if (!m_headerLeft.isEmpty() || !m_headerRight.isEmpty()) {
        // A line of the text's font each, half a line apart from the text.
        const int line = QFontMetrics(m_document->defaultFont(), &printer).height();
        m_header = QRect(inside.left(), inside.top(), inside.width(), line);
        m_footer = QRect(inside.left(), inside.bottom() - line + 1, inside.width(), line);
        inside.adjust(0, line + line / 2, 0, -(line + line / 2));
    }
    if (inside.width() <= 0 || inside.height() <= 0)
        return;
    m_body = inside;
    // Fonts in points take the printer's resolution, as on paper.
    m_document->documentLayout()->setPaintDevice(&printer);
    // Pictures and objects as the view draws them.
    zq::rtf::registerObjectPainter(m_document.get());
    ScaleIndents(*m_document, qreal(printer.logicalDpiX()) / kPixelsPerInch);
    QTextOption option = m_document->defaultTextOption();
    option.setWrapMode(rule.wrapMode == QTextOption::NoWrap
                           ? QTextOption::WrapAtWordBoundaryOrAnywhere
                           : rule.wrapMode);
    option.setTabStopDistance(rule.tabStopDistance * printer.logicalDpiX()
                              / qMax(1, rule.sourceDpi));
    m_document->setDefaultTextOption(option);
    QTextFrameFormat frame = m_document->rootFrame()->frameFormat();
    frame.setMargin(0);
    frame.setPadding(0);
    frame.setBorder(0);
    m_document->rootFrame()->setFrameFormat(frame);
    m_document->setPageSize(m_body.size());
    if (!rule.continuationMarks)
        return;
    // The whole text is laid out once; then every row after a line's first is one that the
    // line continues on.
    m_document->pageCount();
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *rows = block.layout();
        for (int row = 1; row < rows->lineCount(); ++row) {
            const QTextLine line = rows->lineAt(row);
            const qreal top = rows->position().y() + line.y();
            m_continuedRows.emplace_back(top, top + line.ascent());
        }
    }
}

// Defined here because deleting the document needs the complete QTextDocument, which the header
// only declares.
CPrintLayout::~CPrintLayout() = default;

int CPrintLayout::PageCount() const
{
    return HasRoom() ? m_document->pageCount() : 0;
}

void CPrintLayout::PaintPage(QPainter &painter, int page) const
{
    if (!HasRoom())
        return;
    painter.save();
    const QRectF view(0, (page - 1) * m_body.height(), m_body.width(), m_body.height());
    painter.translate(m_body.left(), m_body.top() - view.top());
    paintContinuationMarks(painter, view);
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    // The next page's first line starts on this page's lower edge: it must not be drawn here,
    // where clipping would hide it but the text would still be in the page.
    context.clip = view.adjusted(0, 0, 0, -1);
    context.palette.setColor(QPalette::Text, Qt::black);
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();
    paintHeaderAndFooter(painter, page);
}

void CPrintLayout::paintContinuationMarks(QPainter &painter, const QRectF &view) const
{
    const auto first = std::lower_bound(
        m_continuedRows.begin(), m_continuedRows.end(), view.top(),
        [](const std::pair<qreal, qreal> &row, qreal top) { return row.first < top; });
    if (first == m_continuedRows.end() || first->first >= view.bottom())
        return;
    painter.setFont(m_document->defaultFont());
    painter.setPen(Qt::black);
    // In the left margin, a quarter of the mark's width away from the line the preview draws
    // there.
    const qreal width =
        QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(kContinuationMark);
    const qreal right = -width / 4 - ToDeviceX(kPreviewLineGap, *painter.device());
    for (auto row = first; row != m_continuedRows.end() && row->first < view.bottom(); ++row)
        painter.drawText(QPointF(right - width, row->second), QString(kContinuationMark));
}

void CPrintLayout::paintHeaderAndFooter(QPainter &painter, int page) const
{
    if (m_header.isEmpty())
        return;
    painter.save();
    painter.setFont(m_document->defaultFont());
    painter.setPen(Qt::black);
    const QFontMetrics metrics(painter.font(), painter.device());
    const int right = metrics.horizontalAdvance(m_headerRight);
    // A long path gives way in its middle; the date stays whole.
    const int room = qMax(0, m_header.width() - right - metrics.averageCharWidth() * 2);
    painter.drawText(m_header, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(m_headerLeft, Qt::ElideMiddle, room));
    painter.drawText(m_header, Qt::AlignRight | Qt::AlignVCenter, m_headerRight);
    painter.drawText(m_footer, Qt::AlignHCenter | Qt::AlignVCenter,
                     PageFooterText(page, PageCount()));
    painter.restore();
}

void DrawPreviewMargins(QPainter &painter, const QMargins &marginsTwips, const QSize &paperTwips)
{
    const QPaintDevice *device = painter.device();
    if (device == nullptr)
        return;
    // The lines frame the text from just outside: on the margin itself each would run through
    // the text's first column or row, since the text starts right there.
    const int left = ToDeviceX(marginsTwips.left() - kPreviewLineGap, *device);
    const int right =
        ToDeviceX(paperTwips.width() - marginsTwips.right() + kPreviewLineGap, *device);
    const int top = ToDeviceY(marginsTwips.top() - kPreviewLineGap, *device);
    const int bottom =
        ToDeviceY(paperTwips.height() - marginsTwips.bottom() + kPreviewLineGap, *device);
    // Each line runs to the paper's edge at any resolution.
    const int width = ToDeviceX(paperTwips.width(), *device);
    const int height = ToDeviceY(paperTwips.height(), *device);

    painter.save();
    // A cosmetic pen: its dots are pixels of the screen the preview is shown on.
    painter.setPen(QPen(painter.pen().color(), 0, Qt::DotLine));
    painter.drawLine(0, top, width, top);
    painter.drawLine(left, 0, left, height);
    painter.drawLine(0, bottom, width, bottom);
    painter.drawLine(right, 0, right, height);
    painter.restore();
}
