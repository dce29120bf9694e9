// The two 8-bit character sets of plain-text documents. Decoding never loses a byte:
// encoding the decoded text gives the same bytes back.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace zq {

enum class TextEncoding {
    Ansi,  // Windows-1252; its five undefined bytes stand for the code points of their value
    Oem,   // code page 437, the MS-DOS set; bytes below 0x80 are ASCII and control characters
};

QString DecodeText(QByteArrayView bytes, TextEncoding encoding);
// Characters the set cannot hold become '?'.
QByteArray EncodeText(QStringView text, TextEncoding encoding);
// The byte of `character` in the set, or -1 when the set has none for it.
int ByteOf(char16_t character, TextEncoding encoding);

// Byte-to-byte conversion between the two sets in place; a character the target set lacks
// becomes '?'.
void OemToAnsi(char *buffer, qsizetype length);
void AnsiToOem(char *buffer, qsizetype length);

}  // namespace zq
