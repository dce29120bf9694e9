/*
 * Turns RTF charset numbers into code pages, bytes of those pages into text, and characters back
 * into bytes of 1252. Decoding first tries a Qt decoder by name and falls back to the table below,
 * so even a page unknown here yields text. The same table read backwards serves windows1252Byte,
 * so a byte decoded through it encodes to itself again.
 */
#include "platform/rtf/rtf_charset.h"

#include <QStringDecoder>

#include <array>

namespace zq::rtf {

namespace {

// Bytes 0x80 to 0x9F; zero where 1252 leaves the byte undefined, which then stands for itself.
constexpr std::array<char16_t, 32> windows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t windows1252Character(unsigned char byte)
{
    // 0x80 gives U+20AC; 0x81 finds a zero in the table and comes back as U+0081.
    if (byte >= 0x80 && byte <= 0x9F && windows1252High[byte - 0x80] != 0)
        return windows1252High[byte - 0x80];
    return byte;
}

const char *codecName(int codePage)
{
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 10000: return "macintosh";
    // 1252 itself lands here as well, which sends decodeCodePage to the table.
    default: return nullptr;
    }
}

} // namespace

int codePageForCharset(int charset)
{
    switch (charset) {
    case 1: return 0;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return ansiCodePage;
    }
}

QString decodeCodePage(QByteArrayView bytes, int codePage)
{
    if (const char *name = codecName(codePage)) {
        QStringDecoder decoder(name);
        // The name may be one this Qt build has no decoder for; the loop below then reads the
        // bytes as 1252.
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text.append(QChar(windows1252Character(static_cast<unsigned char>(byte))));
    return text;
}

int windows1252Byte(char16_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return character;
    for (int index = 0; index < int(windows1252High.size()); ++index) {
        const char16_t mapped = windows1252High[index];
        // U+0081 matches the zero entry at index 1, but U+0080 gives -1, since byte 0x80 already
        // stands for U+20AC.
        if (mapped == character || (mapped == 0 && character == 0x80 + index))
            return 0x80 + index;
    }
    return -1;
}

} // namespace zq::rtf
