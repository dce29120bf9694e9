#pragma once

#include <QList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextListFormat>
#include <QTextOption>

class QTextDocument;
class QTextList;

namespace zq::rtf {

// A paragraph's properties as RTF states them, lengths in twips.
struct ParagraphProperties {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstLineIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;           // \sl: 0 single, above 0 at least, below 0 exactly
    bool lineMultiple = false;     // \slmult1: \sl is in 240ths of a line
    QList<QTextOption::Tab> tabs;  // positions already in pixels
    QTextOption::TabType nextTabType = QTextOption::LeftTab;            // for the coming \tx
    QTextListFormat::Style list = QTextListFormat::ListStyleUndefined;  // no list
};

// Fills a document paragraph by paragraph as the reader finds text and paragraph marks.
class DocumentBuilder {
public:
    // Empties the document; it must outlive the builder.
    explicit DocumentBuilder(QTextDocument *document);

    void insertText(const QString &text, const QTextCharFormat &format);
    // Ends the current paragraph with these properties; the mark's format is the one an
    // empty paragraph shows.
    void endParagraph(const ParagraphProperties &properties, const QTextCharFormat &markFormat);
    // Gives the last paragraph its properties unless a paragraph mark already ended it.
    void finish(const ParagraphProperties &properties, const QTextCharFormat &markFormat);

private:
    void openPendingParagraph();
    void applyProperties(const ParagraphProperties &properties, const QTextCharFormat &markFormat);

    QTextCursor m_cursor;
    bool m_paragraphPending = false;
    QTextList *m_list = nullptr;
};

}  // namespace zq::rtf
