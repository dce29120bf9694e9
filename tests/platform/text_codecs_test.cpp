/*
 * Checks the conversion between bytes and QString text for the Ansi and Oem encodings, and the
 * in-place conversion of a buffer from one set to the other. A round trip over the byte values
 * shows that nothing is lost, but a table with two characters swapped would pass it too. Single
 * byte and character pairs therefore pin down the tables themselves, and the last test covers
 * characters that the other set lacks.
 */
#include "platform/text_codecs.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace {

using zq::TextEncoding;

TEST(TextCodecTest, EveryByteDecodesAndEncodesBack)
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes += char(value);
    for (TextEncoding encoding : {TextEncoding::Ansi, TextEncoding::Oem}) {
        const QString text = zq::DecodeText(bytes, encoding);
        // One character per byte: a decoder that dropped or merged bytes stops here, before the
        // comparison of the way back.
        ASSERT_EQ(text.size(), 256);
        EXPECT_EQ(zq::EncodeText(text, encoding), bytes);
    }
}

TEST(TextCodecTest, CharactersOfBothSets)
{
    const struct {
        unsigned char byte;
        TextEncoding encoding;
        char16_t character;
    } cases[] = {
        {0x41, TextEncoding::Ansi, u'A'},
        {0x09, TextEncoding::Oem, u'\t'},  // control characters stay controls
        {0x80, TextEncoding::Ansi, u'\u20AC'},
        {0x81, TextEncoding::Ansi, u'\u0081'},  // the five undefined bytes keep their value
        {0x8D, TextEncoding::Ansi, u'\u008D'},
        {0x8F, TextEncoding::Ansi, u'\u008F'},
        {0x90, TextEncoding::Ansi, u'\u0090'},
        {0x9D, TextEncoding::Ansi, u'\u009D'},
        {0x9F, TextEncoding::Ansi, u'\u0178'},
        {0xE9, TextEncoding::Ansi, u'\u00E9'},
        {0x80, TextEncoding::Oem, u'\u00C7'},
        {0xB3, TextEncoding::Oem, u'\u2502'},
        {0xE1, TextEncoding::Oem, u'\u00DF'},
        {0xFF, TextEncoding::Oem, u'\u00A0'},
    };
    for (const auto &entry : cases) {
        const char byte = char(entry.byte);
        EXPECT_EQ(zq::DecodeText(QByteArrayView(&byte, 1), entry.encoding),
                  QString(QChar(entry.character)))
            << int(entry.byte);
    }
    // U+2502 has no Ansi byte and becomes '?', while U+20AC becomes 0x80.
    EXPECT_EQ(zq::EncodeText(u"\u2502\u20AC", TextEncoding::Ansi), QByteArray("?\x80"));
}

TEST(TextCodecTest, ConvertsBetweenTheSets)
{
    QByteArray oem("\x82t\x82 \xB3", 5);  // "été" then a box line, in code page 437
    zq::OemToAnsi(oem.data(), oem.size());
    EXPECT_EQ(oem, QByteArray("\xE9t\xE9 ?", 5));
    // The box line was already replaced by '?', so the way back restores the letters but not the
    // line.
    zq::AnsiToOem(oem.data(), oem.size());
    EXPECT_EQ(oem, QByteArray("\x82t\x82 ?", 5));
}

}  // namespace
