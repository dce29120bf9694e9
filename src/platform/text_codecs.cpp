/*
 * Converts text between UTF-16 and two 8-bit sets, and bytes of one set straight into the other.
 * The conversions meet in DecodeByte and EncodeCharacter: a byte becomes a UTF-16 unit through a
 * 128-entry table, and a unit becomes a byte through a hash built from that same table. Values
 * below 0x80 are the same in both sets and skip the tables. One byte stands for one UTF-16 unit
 * throughout, so no conversion changes a length.
 */
#include "text_codecs.h"

#include "charset/windows_1252.h"

#include <QHash>

namespace zq {
namespace {

// Code page 437, bytes 0x80 to 0xFF.
constexpr char16_t kOemHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

const char16_t *HighTable(TextEncoding encoding)
{
    return encoding == TextEncoding::Ansi ? kWindows1252High.data() : kOemHigh;
}

// Character to byte for the upper half of one set.
const QHash<char16_t, char> &EncodeTable(TextEncoding encoding)
{
    static const auto build = [](const char16_t *high) {
        QHash<char16_t, char> table;
        for (int index = 0; index < 128; ++index)
            table.insert(high[index], char(0x80 + index));
        return table;
    };
    // Both hashes are built on the first call, whichever set is asked for, and live until the
    // program ends, so the returned reference stays valid.
    static const QHash<char16_t, char> ansi = build(kWindows1252High.data());
    static const QHash<char16_t, char> oem = build(kOemHigh);
    return encoding == TextEncoding::Ansi ? ansi : oem;
}

char EncodeCharacter(char16_t character, TextEncoding encoding)
{
    const int byte = ByteOf(character, encoding);
    return byte >= 0 ? char(byte) : '?';
}

char16_t DecodeByte(unsigned char byte, TextEncoding encoding)
{
    return byte < 0x80 ? char16_t(byte) : HighTable(encoding)[byte - 0x80];
}

// Each byte goes through UTF-16: OEM 0x80 decodes to U+00C7 and encodes to ANSI 0xC7. OEM 0xC4 is
// the box line U+2500, which Windows-1252 lacks, so it turns into '?' and converting back cannot
// restore it.
void ConvertInPlace(char *buffer, qsizetype length, TextEncoding from, TextEncoding to)
{
    for (qsizetype index = 0; index < length; ++index)
        buffer[index] = EncodeCharacter(DecodeByte((unsigned char)buffer[index], from), to);
}

}  // namespace

int ByteOf(char16_t character, TextEncoding encoding)
{
    if (character < 0x80)
        return character;
    const auto found = EncodeTable(encoding).constFind(character);
    // The hash holds plain char, which may be signed: without the unsigned cast 0xC7 could come
    // out as -57, which EncodeCharacter takes for a missing character.
    return found != EncodeTable(encoding).constEnd() ? int((unsigned char)*found) : -1;
}

QString DecodeText(QByteArrayView bytes, TextEncoding encoding)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype index = 0; index < bytes.size(); ++index)
        out[index] = QChar(DecodeByte((unsigned char)bytes[index], encoding));
    return text;
}

QByteArray EncodeText(QStringView text, TextEncoding encoding)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    // A character beyond U+FFFF is two surrogate units, neither of them in a table, so it becomes
    // two '?'.
    for (qsizetype index = 0; index < text.size(); ++index)
        out[index] = EncodeCharacter(text[index].unicode(), encoding);
    return bytes;
}

void OemToAnsi(char *buffer, qsizetype length)
{
    ConvertInPlace(buffer, length, TextEncoding::Oem, TextEncoding::Ansi);
}

void AnsiToOem(char *buffer, qsizetype length)
{
    ConvertInPlace(buffer, length, TextEncoding::Ansi, TextEncoding::Oem);
}

}  // namespace zq
