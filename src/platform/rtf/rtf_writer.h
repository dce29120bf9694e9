#pragma once

#include <QByteArray>

class QTextDocument;

namespace zq::rtf {

// Writes a QTextDocument as RTF (7-bit bytes: code page 1252 text as \'hh, other characters
// as \uN with a "?" fallback). Writes the features the Reader understands, in the units of
// rtf_units.h; a run without a font family or size gets the document's default font. An
// object the Reader kept is written as the bytes of its \object group; images and other
// objects in the text are left out.
class Writer {
public:
    Writer() = default;

    // Returns the whole document as RTF bytes. Cannot fail.
    QByteArray write(const QTextDocument &document);
};

}  // namespace zq::rtf
