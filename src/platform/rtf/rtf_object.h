#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QTextObjectInterface>

class QTextDocument;

namespace zq::rtf {

// An object of another program inside rich text: its \object group exactly as it was read,
// written back unchanged, and what the reader could make of it for showing.
struct EmbeddedObject {
    QByteArray group;   // the group's bytes, braces included
    QString className;  // \objclass; empty when the group names none
    QImage picture;     // the \result picture; null when there is none Qt can draw
    QSizeF size;        // on the page, in document pixels
};

// The object type of the text format that holds an object; the object stands in the text as
// one QChar::ObjectReplacementCharacter.
inline constexpr int objectTextFormat = QTextFormat::UserObject + 1;

QTextCharFormat objectFormat(const EmbeddedObject &object);
bool isObjectFormat(const QTextFormat &format);
// The object a format made by objectFormat holds; an empty object for any other format.
EmbeddedObject objectOf(const QTextFormat &format);

// Draws objects in a document's layout: the picture scaled to the object's size, or a framed
// placeholder with the class name.
class ObjectPainter : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
                    const QTextFormat &format) override;
};

// Makes the document's current layout draw objects; call again after the layout changes.
void registerObjectPainter(QTextDocument *document);

}  // namespace zq::rtf
