#include "platform/file.h"
#include "platform/rich_edit_view.h"
#include "platform/text_codecs.h"
#include "test_application.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

using zq::TextEncoding;

QByteArray AllByteValues()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes += char(value);
    return bytes;
}

// Every byte value once per line, the lines joined by `lineEnd`, the line ends themselves
// being the only CR and LF bytes.
QByteArray AllBytesInLines(const QByteArray& lineEnd)
{
    QByteArray line = AllByteValues();
    line.replace('\r', "").replace('\n', "");
    return "#ROOMS" + lineEnd + line + lineEnd + line + lineEnd + "#$" + lineEnd;
}

TEST(TextCodecTest, EveryByteDecodesAndEncodesBack)
{
    const QByteArray bytes = AllByteValues();
    for (TextEncoding encoding : {TextEncoding::Ansi, TextEncoding::Oem}) {
        const QString text = zq::DecodeText(bytes, encoding);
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
        {0x09, TextEncoding::Oem, u'\t'},   // control characters stay controls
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
    for (const auto& entry : cases) {
        const char byte = char(entry.byte);
        EXPECT_EQ(zq::DecodeText(QByteArrayView(&byte, 1), entry.encoding),
                  QString(QChar(entry.character)))
            << int(entry.byte);
    }
    EXPECT_EQ(zq::EncodeText(u"\u2502\u20AC", TextEncoding::Ansi), QByteArray("?\x80"));
}

TEST(TextCodecTest, ConvertsBetweenTheSets)
{
    QByteArray oem("\x82t\x82 \xB3", 5);  // "été" then a box line, in code page 437
    zq::OemToAnsi(oem.data(), oem.size());
    EXPECT_EQ(oem, QByteArray("\xE9t\xE9 ?", 5));
    zq::AnsiToOem(oem.data(), oem.size());
    EXPECT_EQ(oem, QByteArray("\x82t\x82 ?", 5));
}

class PlainTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    CRichEditView view;
};

TEST_F(PlainTextTest, BytesRoundTripExactly)
{
    const struct {
        const char* name;
        QByteArray bytes;
        TextEncoding encoding;
    } cases[] = {
        {"LF, ANSI", AllBytesInLines("\n"), TextEncoding::Ansi},
        {"CRLF, ANSI", AllBytesInLines("\r\n"), TextEncoding::Ansi},
        {"CRLF, MS-DOS", AllBytesInLines("\r\n"), TextEncoding::Oem},
        {"LF, MS-DOS", AllBytesInLines("\n"), TextEncoding::Oem},
        {"all bytes raw", AllByteValues(), TextEncoding::Ansi},
        {"mixed ends", "a\r\nb\nc\rd\r\r\n\n\re", TextEncoding::Ansi},
        {"no final end", "#AREA x~\r\n#$", TextEncoding::Ansi},
        {"only ends", "\r\n\r\n", TextEncoding::Ansi},
        {"empty", "", TextEncoding::Ansi},
        {"nbsp, tab, form feed", "a\xA0" "b\tc\x0C" "d\n", TextEncoding::Ansi},
    };
    for (const auto& entry : cases) {
        ASSERT_TRUE(view.SetTextBytes(entry.bytes, SF_TEXT, entry.encoding)) << entry.name;
        EXPECT_EQ(view.GetTextBytes(SF_TEXT, entry.encoding), entry.bytes) << entry.name;
    }
}

TEST_F(PlainTextTest, TextShowsInTheChosenSet)
{
    view.SetTextBytes(QByteArray("\x82t\xE9\r\n\xB3", 6), SF_TEXT, TextEncoding::Oem);
    EXPECT_EQ(view.toPlainText(), QString::fromUtf8("\u00E9t\u0398\n\u2502"));
    view.SetTextBytes("a\x80\n", SF_TEXT, TextEncoding::Ansi);
    EXPECT_EQ(view.toPlainText(), QString::fromUtf8("a\u20AC\n"));
}

TEST_F(PlainTextTest, TypedLinesTakeTheFilesLineEnd)
{
    for (const QByteArray& lineEnd : {QByteArray("\r\n"), QByteArray("\n")}) {
        view.SetTextBytes("#AREA x~" + lineEnd + "#$" + lineEnd, SF_TEXT);
        QTextCursor cursor(view.document());
        cursor.movePosition(QTextCursor::EndOfBlock);
        view.setTextCursor(cursor);
        QTest::keyClick(&view, Qt::Key_Return);
        QTest::keyClicks(&view, "#AUTHOR me~");
        EXPECT_EQ(view.GetTextBytes(SF_TEXT),
                  "#AREA x~" + lineEnd + "#AUTHOR me~" + lineEnd + "#$" + lineEnd);
    }
}

TEST_F(PlainTextTest, StreamsThroughFilesUnchanged)
{
    QTemporaryDir folder;
    const QString source = folder.filePath("in.are");
    const QString target = folder.filePath("out.are");
    const QByteArray bytes = AllBytesInLines("\r\n").repeated(40);  // several blocks
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    CFile in;
    ASSERT_TRUE(in.Open(source, CFile::modeRead));
    view.StreamIn(in, SF_TEXT);
    CFile out;
    ASSERT_TRUE(out.Open(target, CFile::modeCreate | CFile::modeWrite));
    view.StreamOut(out, SF_TEXT);
    out.Close();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes);
}

TEST_F(PlainTextTest, RichTextStreamsThroughTheRtfReaderAndWriter)
{
    ASSERT_TRUE(view.SetTextBytes("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 plain \\b bold}",
                                  SF_RTF));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("plain bold"));
    const QByteArray written = view.GetTextBytes(SF_RTF);
    EXPECT_TRUE(written.startsWith("{\\rtf"));
    CRichEditView other;
    ASSERT_TRUE(other.SetTextBytes(written, SF_RTF));
    EXPECT_EQ(other.toPlainText(), QStringLiteral("plain bold"));
    EXPECT_FALSE(view.SetTextBytes("plain words", SF_RTF)) << "bytes that are no rich text fail";
}

}  // namespace
