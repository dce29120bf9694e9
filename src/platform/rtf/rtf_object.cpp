#include "platform/rtf/rtf_object.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

namespace zq::rtf {

namespace {

enum ObjectProperty {
    GroupProperty = QTextFormat::UserProperty + 64,
    ClassProperty,
    PictureProperty,
    SizeProperty,
};

const QSizeF placeholderSize(96, 48);

}  // namespace

QTextCharFormat objectFormat(const EmbeddedObject &object)
{
    QTextCharFormat format;
    format.setObjectType(objectTextFormat);
    format.setProperty(GroupProperty, object.group);
    format.setProperty(ClassProperty, object.className);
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

QSizeF ObjectPainter::intrinsicSize(QTextDocument *, int, const QTextFormat &format)
{
    const QSizeF size = format.property(SizeProperty).toSizeF();
    return size.isEmpty() ? placeholderSize : size;
}

void ObjectPainter::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                               const QTextFormat &format)
{
    const QImage picture = format.property(PictureProperty).value<QImage>();
    if (!picture.isNull()) {
        painter->drawImage(rect, picture);
        return;
    }
    painter->save();
    painter->setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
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
    auto *painter = document->findChild<ObjectPainter *>(QString(), Qt::FindDirectChildrenOnly);
    if (painter == nullptr)
        painter = new ObjectPainter(document);
    layout->registerHandler(objectTextFormat, painter);
}

}  // namespace zq::rtf
