/*
 * Keeps an embedded object in the properties of a character format and draws it through Qt's text
 * layout. objectFormat packs the object and objectOf unpacks it, while the painter reads the same
 * properties directly. The layout asks intrinsicSize for the room to leave and later passes
 * drawObject the rectangle, but only once registerObjectPainter has tied the object type to a
 * painter.
 */
#include "platform/rtf/rtf_object.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

namespace zq::rtf {

namespace {

enum ObjectProperty {
    // Starts above the list hang's UserProperty + 32, so the two sets of custom properties do not
    // overlap.
    GroupProperty = QTextFormat::UserProperty + 64,
    ClassProperty,
    PictureProperty,
    SizeProperty,
};

const QSizeF placeholderSize(96, 48);
constexpr qreal documentDpi = 96;  // document pixels to the inch

}  // namespace

QTextCharFormat objectFormat(const EmbeddedObject &object)
{
    QTextCharFormat format;
    format.setObjectType(objectTextFormat);
    format.setProperty(GroupProperty, object.group);
    format.setProperty(ClassProperty, object.className);
    // Leaving the property out loses nothing: objectOf reads a missing one as a null image.
    if (!object.picture.isNull())
        format.setProperty(PictureProperty, object.picture);
    format.setProperty(SizeProperty, object.size);
    return format;
}

bool isObjectFormat(const QTextFormat &format)
{
    return format.objectType() == objectTextFormat;
}

EmbeddedObject objectOf(const QTextFormat &format)
{
    if (!isObjectFormat(format))
        return {};
    EmbeddedObject object;
    object.group = format.property(GroupProperty).toByteArray();
    object.className = format.stringProperty(ClassProperty);
    object.picture = format.property(PictureProperty).value<QImage>();
    object.size = format.property(SizeProperty).toSizeF();
    return object;
}

QSizeF ObjectPainter::intrinsicSize(QTextDocument *document, int, const QTextFormat &format)
{
    QSizeF size = format.property(SizeProperty).toSizeF();
    // Empty means either side is zero or less, which includes the default QSizeF of an object
    // whose size was never found.
    if (size.isEmpty())
        size = placeholderSize;
    // A layout for a device of its own, as a printer's, takes the object at its length there.
    const QPaintDevice *device = document->documentLayout()->paintDevice();
    if (device == nullptr)
        return size;
    // At 600 dpi the 96 by 48 placeholder becomes 600 by 300 device pixels.
    size = QSizeF(size.width() * device->logicalDpiX() / documentDpi,
                  size.height() * device->logicalDpiY() / documentDpi);
    // Paper does not scroll: an object larger than the page is shrunk to fit it.
    const QSizeF page = document->pageSize();
    // A page size without two positive sides sets no limit. On a page 4800 wide and 6600 high, an
    // object of 9600 by 4800 becomes 4800 by 2400.
    if (page.width() > 0 && page.height() > 0
        && (size.width() > page.width() || size.height() > page.height()))
        size.scale(page, Qt::KeepAspectRatio);
    return size;
}

void ObjectPainter::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int,
                               const QTextFormat &format)
{
    const QImage picture = format.property(PictureProperty).value<QImage>();
    if (!picture.isNull()) {
        painter->drawImage(rect, picture);
        return;
    }
    // The layout goes on using this painter, so the pen and brush set here are undone at the end.
    painter->save();
    // A pixel of the document wide, so that the dashes print as the view shows them.
    const QPaintDevice *device = document->documentLayout()->paintDevice();
    const qreal pen = device == nullptr ? 1 : qMax<qreal>(1, device->logicalDpiX() / documentDpi);
    painter->setPen(QPen(Qt::darkGray, pen, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    // The stroke is centred on the rectangle's edge; moving in by half a pen keeps all of it
    // inside the object's room.
    painter->drawRect(rect.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
    QString name = format.stringProperty(ClassProperty);
    if (name.isEmpty())
        name = QStringLiteral("Object");
    painter->setPen(Qt::darkGray);
    const QFontMetricsF metrics(painter->font());
    painter->drawText(rect, Qt::AlignCenter,
                      metrics.elidedText(name, Qt::ElideRight, rect.width() - 4));
    painter->restore();
}

void registerObjectPainter(QTextDocument *document)
{
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    // One painter serves the document however often this is called. As the document's child it
    // outlives a replaced layout and is deleted with the document.
    auto *painter = document->findChild<ObjectPainter *>(QString(), Qt::FindDirectChildrenOnly);
    if (painter == nullptr)
        painter = new ObjectPainter(document);
    layout->registerHandler(objectTextFormat, painter);
}

}  // namespace zq::rtf
