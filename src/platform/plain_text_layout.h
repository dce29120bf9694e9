// A light document layout for text read as plain text. The standard layout keeps every block
// at a pixel position and moves all the blocks below an edit on each keystroke, which makes
// typing near the start of a file of several megabytes slow. Here every line has the height of
// the document's default font, so a block's place follows from the line numbers the document
// already keeps, and blocks are laid out only when they are shown or asked about.
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QList>
#include <QTextLayout>

class QTextBlock;
class QTextDocument;

// Adds formats to the lines the layout draws, such as the colours of a syntax, without any
// change to the document: only blocks that are drawn are asked.
class CLineDecorator {
public:
    virtual ~CLineDecorator() = default;
    // Appends ranges (in positions within `block`) to draw `block`'s text with.
    virtual void AddFormats(const QTextBlock &block, QList<QTextLayout::FormatRange> &formats) = 0;
};

class CPlainTextLayout : public QAbstractTextDocumentLayout {
    Q_OBJECT
public:
    explicit CPlainTextLayout(QTextDocument *document);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    // Lays the block out first, so cursors can move through its lines.
    QRectF blockBoundingRect(const QTextBlock &block) const override;
    // Who adds formats to drawn lines; null for none. Not owned.
    void SetLineDecorator(CLineDecorator *decorator) { m_decorator = decorator; }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // Lays out `block` for the current width unless it is already; true when the document's
    // size may have changed: its number of lines changed (then the rows from it down are
    // asked to be drawn again) or it holds the widest line yet.
    bool EnsureLayout(const QTextBlock &block) const;
    qreal LineHeight() const;
    qreal BlockTop(const QTextBlock &block) const;
    // Width lines wrap at; 0 or less: no wrapping.
    qreal WrapWidth() const;
    // Notes the line count and tells the view when the document's size changed.
    void NoteSizeChange() const;

    mutable qreal m_widestLine = 0;
    mutable int m_lineCount = 0;  // the rows the view was last told of
    mutable QSizeF m_lastSize;
    qreal m_layoutWidth = -1;  // the wrap width blocks were laid out for
    CLineDecorator *m_decorator = nullptr;
};
