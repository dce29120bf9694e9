// The area view's clipboard and drop data: what a copy, cut or drag hands out, and how
// pasted or dropped data comes in.
#include "view/zqcheck_view.h"

#include "doc/embedded_item.h"
#include "doc/zqcheck_doc.h"
#include "platform/clipboard_formats.h"
#include "platform/embedded_storage.h"
#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_writer.h"

#include <QApplication>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

QString WithoutObjects(QString text)
{
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

// The rich text a data object offers, under either of its names; empty when none.
QByteArray OfferedRtf(const QMimeData &source)
{
    if (source.hasFormat(zq::kRtfMime))
        return source.data(zq::kRtfMime);
    if (source.hasFormat(zq::g_fmtRtf))
        return source.data(zq::g_fmtRtf);
    return {};
}

// Reads RTF into `document`; false when the bytes are not RTF.
bool ReadRtf(const QByteArray &rtf, QTextDocument &document)
{
    return zq::rtf::Reader().read(rtf, &document);
}

}  // namespace

QByteArray CZQCheckView::SelectionRtf() const
{
    QTextDocument selection;
    selection.setDefaultFont(document()->defaultFont());
    QTextCursor(&selection).insertFragment(textCursor().selection());
    return zq::rtf::Writer().write(selection);
}

QMimeData *CZQCheckView::createMimeDataFromSelection() const
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QTextDocumentFragment selection = textCursor().selection();
    auto *data = new QMimeData;
    data->setText(WithoutObjects(selection.toPlainText()));
    data->setHtml(selection.toHtml());
    const QByteArray rtf = SelectionRtf();
    data->setData(zq::kRtfMime, rtf);
    data->setData(zq::g_fmtRtf, rtf);
    // A selection that is one object and nothing else hands out the object's own data only.
    CZQCheckDoc *doc = GetZQCheckDoc();
    if (doc != nullptr && GetSelectionType() != SEL_OBJECT) {
        CEmbeddedItem item(*doc, textCursor().selectionStart(), textCursor().selectionEnd());
        item.m_pRichData = rtf;
        data->setData(zq::g_fmtEmbedded, item.StorageBytes());
    }
    QApplication::restoreOverrideCursor();
    return data;
}

bool CZQCheckView::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText() || source->hasHtml() || source->hasFormat(zq::kRtfMime)
        || source->hasFormat(zq::g_fmtRtf) || source->hasFormat(zq::g_fmtEmbedded);
}

void CZQCheckView::insertFromMimeData(const QMimeData *source)
{
    if (source == nullptr)
        return;
    BeforeEdit();
    // Data that also carries the rich-edit control's own objects format is never unpacked.
    if (!source->hasFormat(zq::g_fmtRichObjects) && source->hasFormat(zq::g_fmtEmbedded)) {
        switch (PasteNativeContents(source)) {
        case NativePaste::Inserted:
            return;
        case NativePaste::Refused:
            QApplication::beep();
            emit PasteRefused();
            return;
        case NativePaste::NotOurs:
            break;
        }
    }
    if (TakesPlainTextOnly()) {
        InsertPlainText(PlainTextOf(*source));
        return;
    }
    const QByteArray rtf = OfferedRtf(*source);
    QTextDocument read;
    if (!rtf.isEmpty() && ReadRtf(rtf, read)) {
        InsertFragment(QTextDocumentFragment(&read));
    } else if (source->hasHtml()) {
        InsertFragment(QTextDocumentFragment::fromHtml(source->html(), document()));
    } else {
        InsertPlainText(source->text());
    }
}

CZQCheckView::NativePaste CZQCheckView::PasteNativeContents(const QMimeData *source)
{
    const std::optional<zq::EmbeddedStorage> storage =
        zq::EmbeddedStorage::FromBytes(source->data(zq::g_fmtEmbedded));
    // Bytes that are no storage at all are damaged, whoever made them.
    if (!storage)
        return NativePaste::Refused;
    if (storage->classId != kDocumentClassId)
        return NativePaste::NotOurs;
    const std::optional<QByteArray> contents = storage->OpenStream(QStringLiteral("Contents"));
    QTextDocument read;
    if (!contents || !ReadRtf(*contents, read))
        return NativePaste::Refused;
    if (TakesPlainTextOnly())
        InsertPlainText(WithoutObjects(read.toPlainText()));
    else
        InsertFragment(QTextDocumentFragment(&read));
    return NativePaste::Inserted;
}

QString CZQCheckView::PlainTextOf(const QMimeData &source) const
{
    if (source.hasText())
        return source.text();
    QTextDocument read;
    if (ReadRtf(OfferedRtf(source), read))
        return WithoutObjects(read.toPlainText());
    if (source.hasHtml())
        return QTextDocumentFragment::fromHtml(source.html()).toPlainText();
    return {};
}

void CZQCheckView::InsertPlainText(const QString &text)
{
    // The caret's own format, so plain text brings no formats of where it came from.
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void CZQCheckView::InsertFragment(const QTextDocumentFragment &fragment)
{
    QTextCursor cursor = textCursor();
    cursor.insertFragment(fragment);
    setTextCursor(cursor);
    ensureCursorVisible();
}
