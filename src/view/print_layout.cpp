#include "view/print_layout.h"

#include "view/page_setup_units.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>

namespace {

constexpr int kTwipsPerInch = 1440;

int ToDeviceX(int twips, const QPaintDevice &device)
{
    return MulDiv(twips, device.logicalDpiX(), kTwipsPerInch);
}

int ToDeviceY(int twips, const QPaintDevice &device)
{
    return MulDiv(twips, device.logicalDpiY(), kTwipsPerInch);
}

}  // namespace

CPrintLayout::CPrintLayout(const QTextDocument &source, QPrinter &printer,
                           const QMargins &marginsTwips, const PrintTextRule &rule)
    : m_document(source.clone())
{
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    m_body = QRect(
        QPoint(ToDeviceX(marginsTwips.left(), printer), ToDeviceY(marginsTwips.top(), printer)),
        QPoint(paper.width() - ToDeviceX(marginsTwips.right(), printer) - 1,
               paper.height() - ToDeviceY(marginsTwips.bottom(), printer) - 1));
    if (m_body.width() <= 0 || m_body.height() <= 0) {
        m_body = QRect();
        return;
    }
    // Fonts in points take the printer's resolution, as on paper.
    m_document->documentLayout()->setPaintDevice(&printer);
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
}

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
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    // The next page's first line starts on this page's lower edge: it must not be drawn here,
    // where clipping would hide it but the text would still be in the page.
    context.clip = view.adjusted(0, 0, 0, -1);
    context.palette.setColor(QPalette::Text, Qt::black);
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();
}

void DrawPreviewMargins(QPainter &painter, const QMargins &marginsTwips, const QSize &paperTwips)
{
    const QPaintDevice *device = painter.device();
    if (device == nullptr)
        return;
    const int left = ToDeviceX(marginsTwips.left(), *device);
    const int right = ToDeviceX(paperTwips.width() - marginsTwips.right(), *device);
    const int top = ToDeviceY(marginsTwips.top(), *device);
    const int bottom = ToDeviceY(paperTwips.height() - marginsTwips.bottom(), *device);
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
