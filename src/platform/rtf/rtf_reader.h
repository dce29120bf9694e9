#pragma once

#include <QByteArrayView>
#include <QString>

class QTextDocument;

namespace zq::rtf {

// Reads RTF into a QTextDocument.
//
// Understood: font table and charsets (text in the document's ANSI code page, 1252 unless
// \ansicpg says otherwise, \'hh and \uN with \ucN), colour table, sizes, bold, italic,
// underline, strike-out, text colour, \plain, alignment, left/right/first-line indents,
// spacing before and after, line spacing, tab stops, bullet and numbered paragraphs (\pn
// groups, and \lsN with the list table; \pntext and \listtext are skipped as the rendered
// marker), \par, \line, \tab, the special characters, escaped \{ \} \\. Everything
// else - \* destinations, stylesheet, info, pictures outside objects, headers, footers,
// unknown control words - is skipped.
//
// An \object group becomes one QChar::ObjectReplacementCharacter whose format holds the
// group's bytes exactly as read (see rtf_object.h), so the writer gives them back unchanged;
// a group the input cuts short keeps what there is, closed with the braces it lacks (the
// \binN data it ends in claims the bytes there are).
//
// A paragraph takes the properties in force at its mark; the mark that ends the last
// paragraph adds no empty one. Groups nested more than a thousand deep are skipped.
// In the document: sizes in points, margins, indents and tab positions in pixels (see
// rtf_units.h); bullets are QTextList items with style ListDisc and indent 0 (the block's own
// margins place the text, as in RTF); \line is QChar::LineSeparator.
class Reader {
public:
    Reader() = default;

    // Replaces the document's contents with the RTF's text and formats. Returns false and sets
    // errorString() when the bytes do not start with "{\rtf" (the document is then left as it
    // was) or end before the outermost group closes (the document keeps what was read).
    bool read(QByteArrayView rtf, QTextDocument *document);

    bool hasError() const { return !m_errorString.isEmpty(); }
    QString errorString() const { return m_errorString; }

private:
    QString m_errorString;
};

}  // namespace zq::rtf
