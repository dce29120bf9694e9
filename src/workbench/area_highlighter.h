#pragma once
// Colours for an area file's syntax, drawn over the lines on screen only: section keywords,
// vnums, strings and the "~" that ends each, numbers, the symbolic names the named-constant
// list knows, and names it does not know (underlined, as the checker would call them a bad
// format). Nothing is written into the document.
//
// Which text is a string follows the records' layouts: after a vnum the strings a record of
// the section opens with, after "E" (and "D" in rooms) two, after "%" and two numbers in
// mobiles one, after a program's ">" and trigger two; the rest of "#AREA", "#AUTHOR" and
// "#RESETMSG", and a help's keywords and text. A string runs to its "~" across lines, so each
// line's state at its end is kept in its block, worked out lazily from the first line that changed
// down to the lines drawn; a line far below the last one worked out is drawn plain while the lines
// up to it are read in small slices between events, and coloured once they are.

#include "platform/plain_text_layout.h"

#include <QObject>
#include <QTextCharFormat>
#include <QTimer>

#include <functional>

class QTextDocument;

namespace zq {
class BitvectorList;
}

class CAreaHighlighter : public QObject, public CLineDecorator {
    Q_OBJECT
public:
    enum TokenClass { Keyword, Vnum, StringText, StringEnd, Number, Constant, UnknownName };

    // Colours `document`'s lines while `enabled` says so; names are looked up in
    // `constants`, which must outlive the highlighter.
    CAreaHighlighter(QTextDocument &document, const zq::BitvectorList &constants,
                     std::function<bool()> enabled);

    void AddFormats(const QTextBlock &block, QList<QTextLayout::FormatRange> &formats) override;
    // The format a token class is drawn with.
    static QTextCharFormat FormatOf(TokenClass token);

signals:
    // A line's end state changed, so the lines drawn below it need drawing again.
    void LinesBelowChanged();

private:
    // The state at the end of the line before `block`, working out what is missing; -1
    // when that is too far to read at once and is left to the slices.
    int StateBefore(const QTextBlock &block);
    // Reads the end states of up to `lines` lines after the last one worked out.
    void ReadStates(int lines);
    void ReadSlice();
    void OnContentsChange(int position);

    QTextDocument &m_document;
    const zq::BitvectorList &m_constants;
    std::function<bool()> m_enabled;
    int m_validBlocks = 0;   // leading blocks whose end states are up to date
    int m_wantedBlocks = 0;  // how far the slices read before the lines drawn are coloured
    QTimer m_slices;
};
