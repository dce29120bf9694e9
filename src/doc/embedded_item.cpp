/*
 * Gives a range of the document's text as native data, as a size and as a picture. Serialize
 * supplies the bytes that StorageBytes wraps. OnGetExtent and OnDraw both go through DrawContent,
 * which lays out a separate copy of the range, so the reported size and the drawn image come from
 * the same layout and the view's own text is not disturbed.
 */
#include "doc/embedded_item.h"

#include "platform/embedded_storage.h"
#include "platform/rich_edit_doc.h"
#include "platform/rich_edit_view.h"
#include "platform/rtf/rtf_units.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

// The layout width when the view wraps neither to its window nor to the paper.
constexpr int kUnboundedTwips = 32767;
// An empty range still shows as a strip four inches wide and one line high.
constexpr QSize kEmptyRangeTwips{5760, 241};
// The text starts 15 pixels into the view, which is not part of its width.
constexpr int kViewInsetPixels = 15;
constexpr int kBottomMarginPixels = 3;

// An inch is 1440 twips or 2540 HIMETRIC units, and adding 720 rounds to the nearest unit: 5760
// twips become 10160. The 64-bit product keeps heights above about 845,000 twips from overflowing.
int TwipsToHimetric(int twips)
{
    return int((qint64(twips) * 2540 + 720) / 1440);
}

}  // namespace

// The document is kept by reference and must outlive the item.
CEmbeddedItem::CEmbeddedItem(CRichEditDoc &document, int rangeStart, int rangeEnd)
    : m_nRangeStart(rangeStart)
    , m_nRangeEnd(rangeEnd)
    , m_document(document)
{ }

QByteArray CEmbeddedItem::Serialize() const
{
    // A copied selection is returned as it was stored, whatever the document's format or later
    // edits.
    if (m_pRichData)
        return *m_pRichData;
    // Written from the whole text, also while a load still runs.
    CRichEditView *view = m_document.GetView();
    if (view == nullptr)
        return {};
    return view->GetTextBytes(m_document.m_bRTF ? SF_RTF : SF_TEXT, m_document.PlainTextEncoding());
}

QByteArray CEmbeddedItem::StorageBytes() const
{
    zq::EmbeddedStorage storage;
    storage.classId = kDocumentClassId;
    storage.streams.append({QStringLiteral("Contents"), Serialize()});
    return storage.ToBytes();
}

// Needs a view, which DrawContent checks before calling.
std::unique_ptr<QTextDocument> CEmbeddedItem::RangeDocument() const
{
    const CRichEditView *view = m_document.GetView();
    QTextCursor range(view->document());
    // The character count includes the closing paragraph mark, so "hello" counts 6 and its last
    // cursor position is 5. An end of -1 or 99 then both select up to 5.
    const int last = view->document()->characterCount() - 1;
    range.setPosition(qBound(0, m_nRangeStart, last));
    range.setPosition(m_nRangeEnd < 0 ? last : qBound(0, m_nRangeEnd, last),
                      QTextCursor::KeepAnchor);
    auto copy = std::make_unique<QTextDocument>();
    // Text without a font of its own takes the default font, so the copy needs the view's to
    // measure the same.
    copy->setDefaultFont(view->document()->defaultFont());
    copy->setDocumentMargin(0);
    if (range.hasSelection())
        QTextCursor(copy.get()).insertFragment(range.selection());
    return copy;
}

std::optional<QSize> CEmbeddedItem::DrawContent(QImage *picture) const
{
    const CRichEditView *view = m_document.GetView();
    if (view == nullptr)
        return std::nullopt;
    int widthTwips = kUnboundedTwips;
    if (view->m_nWordWrap == CRichEditView::WrapToWindow)
        widthTwips = (view->viewport()->width() - kViewInsetPixels) * zq::rtf::twipsPerPixel;
    else if (view->m_nWordWrap == CRichEditView::WrapToTargetDevice)
        widthTwips = view->m_sizePaper.width() - view->m_rcMargin.left() - view->m_rcMargin.right();

    const std::unique_ptr<QTextDocument> range = RangeDocument();
    QSize twips(widthTwips, 0);
    if (range->isEmpty()) {
        // Replaces the width too, whichever wrapping the view uses.
        twips = kEmptyRangeTwips;
    } else {
        // The width has to be set before the height is read, because line breaks decide the
        // height.
        range->setTextWidth(zq::rtf::twipsToPixels(widthTwips));
        twips.setHeight(zq::rtf::pixelsToTwips(range->size().height()));
    }
    twips.rheight() += kBottomMarginPixels * zq::rtf::twipsPerPixel;
    if (view->horizontalScrollBar()->isVisible())
        twips.rheight() += 1;
    if (picture != nullptr) {
        *picture = QImage(int(zq::rtf::twipsToPixels(twips.width())),
                          int(zq::rtf::twipsToPixels(twips.height())),
                          QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared before the text is painted over
        // it.
        picture->fill(Qt::transparent);
        QPainter painter(picture);
        range->drawContents(&painter);
    }
    return twips;
}

QSize CEmbeddedItem::OnGetExtent() const
{
    const std::optional<QSize> twips = DrawContent(nullptr);
    if (!twips)
        return {};
    return {TwipsToHimetric(twips->width()), TwipsToHimetric(twips->height())};
}

QImage CEmbeddedItem::OnDraw() const
{
    QImage picture;
    // The result can be ignored: without a view the picture is left null.
    DrawContent(&picture);
    return picture;
}
