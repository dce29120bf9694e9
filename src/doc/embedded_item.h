// The server item: all or part of a document as another program's object sees it - its
// native data (the text as rich text), its size and its picture. Made for one transfer.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QUuid>

#include <memory>
#include <optional>

class CRichEditDoc;
class QTextDocument;

// The class ID objects of this program carry.
inline const QUuid kDocumentClassId{0x73FDDC80, 0xAEA9, 0x101A, 0x98, 0xA7, 0x00,
                                    0xAA,       0x00,   0x37,   0x49, 0x59};

class CEmbeddedItem {
public:
    // The characters [rangeStart, rangeEnd) of the document's text; rangeEnd -1 is the end.
    CEmbeddedItem(CRichEditDoc &document, int rangeStart, int rangeEnd);

    // For a copied selection, the selection's rich text; none stands for the whole document.
    std::optional<QByteArray> m_pRichData;

    // The native data: the selection's rich text, or the whole document in its own stream
    // format (rich or plain text). Empty when the document has no view.
    QByteArray Serialize() const;
    // The storage other programs embed: the class ID and the native data as "Contents".
    QByteArray StorageBytes() const;
    // The range's size in HIMETRIC (0.01 mm), laid out as the view wraps; empty without a view.
    QSize OnGetExtent() const;
    // The range drawn as an image of its extent; null without a view.
    QImage OnDraw() const;

    int m_nRangeStart;
    int m_nRangeEnd;

private:
    // The range's extent in twips and, when `picture` is given, the range drawn into it.
    std::optional<QSize> DrawContent(QImage *picture) const;
    // The range as a document of its own.
    std::unique_ptr<QTextDocument> RangeDocument() const;

    CRichEditDoc &m_document;
};
