/*
 * Builds a small Word 6 document byte by byte, wraps it in a compound file with libgsf and runs it
 * through type detection, opening and saving. The negative cases start from the same stream and
 * change one field or the stream's name, so each failure has a single cause. The suite's setup
 * sets the converter folders first, because reading the format depends on a converter.
 */
#include "doc_fixture.h"

#include "doc/converter_library.h"
#include "doc/doc_detect.h"
#include "doc/doc_types.h"
#include "platform/strings.h"

#include <QTextBlock>
#include <QTextCursor>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

namespace {

// Stores the low byte first, so 0xA5EC becomes EC A5. Both bytes must lie inside the array.
void PutWord(QByteArray &bytes, int at, unsigned value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

void PutDoubleWord(QByteArray &bytes, int at, unsigned value)
{
    PutWord(bytes, at, value & 0xFFFF);
    PutWord(bytes, at + 2, value >> 16);
}

// Offsets of the Word 6 file information block's fields that the hand-made document uses.
constexpr int kTextStart = 0x18;
constexpr int kTextEnd = 0x1C;
constexpr int kStreamEnd = 0x20;
constexpr int kTextLength = 0x34;
// From here on each field is a pair: an offset in the stream, and 4 bytes further on the length of
// what lies there.
constexpr int kStyleSheetOriginal = 0x58;
constexpr int kStyleSheet = 0x60;
constexpr int kSections = 0x88;
constexpr int kCharacterBins = 0xB8;
constexpr int kParagraphBins = 0xC0;
constexpr int kFonts = 0xD0;

// The WordDocument stream of a Word 6.0 document laid out by hand: "Hello bold" with "bold"
// bold, then "Centred", bold and centred. Text from 0x400, character properties on page 4,
// paragraph properties on page 5, then the bin tables, the section table, a font table and
// an empty style sheet.
QByteArray HandMadeWordDocumentStream()
{
    // The stream starts as zeros and keeps its size, since each replace puts in as many bytes as
    // it takes out. Whatever is not set below therefore reads as 0.
    QByteArray s(0x1000, '\0');
    const QByteArray text("Hello bold\rCentred\r");
    const int n = static_cast<int>(text.size());
    const int textStart = 0x400;
    s.replace(textStart, n, text);
    PutWord(s, 0, 0xA5EC);  // a Word document
    PutWord(s, 2, 101);     // Word 6.0
    PutWord(s, 6, 0x0409);
    PutWord(s, 0xC, 101);
    PutDoubleWord(s, kTextStart, textStart);
    // The end is exclusive: the text has 11 + 8 = 19 characters with its paragraph marks, so it
    // runs from 0x400 up to 0x413.
    PutDoubleWord(s, kTextEnd, textStart + n);
    PutDoubleWord(s, kStreamEnd, 0x1000);
    PutDoubleWord(s, kTextLength, n);

    // Character runs: "Hello " default, the rest with the bold property (sprm 85, on).
    const int characters = 0x800;
    // Two runs need three boundaries: 0x400, 0x406 after "Hello ", and 0x413. The second run
    // crosses the paragraph mark, which makes "Centred" bold as well.
    PutDoubleWord(s, characters, textStart);
    PutDoubleWord(s, characters + 4, textStart + 6);
    PutDoubleWord(s, characters + 8, textStart + n);
    // One byte for each run follows the boundaries, at +12 and +13, holding half the offset of its
    // properties in the page: 0x78 stands for 0xF0. The first run's byte stays 0, which means
    // default.
    s[characters + 13] = static_cast<char>(0xF0 / 2);
    s.replace(characters + 0xF0, 3, QByteArray("\x02\x55\x01", 3));
    // The last byte of a 512-byte page holds its number of runs.
    s[characters + 511] = 2;

    // Paragraphs: the first default, the second centred (sprm 5, value 1).
    const int paragraphs = 0xA00;
    PutDoubleWord(s, paragraphs, textStart);
    // The first paragraph is "Hello bold" and its mark, 11 characters.
    PutDoubleWord(s, paragraphs + 4, textStart + 11);
    PutDoubleWord(s, paragraphs + 8, textStart + n);
    // Paragraph entries are 7 bytes long, so the second starts at 12 + 7 = 19. Again half the
    // offset is stored, 0x80 and 0x84.
    s[paragraphs + 12] = static_cast<char>(0x100 / 2);
    s[paragraphs + 19] = static_cast<char>(0x108 / 2);
    s[paragraphs + 0x100] = 1;
    s.replace(paragraphs + 0x108, 5, QByteArray("\x02\x00\x00\x05\x01", 5));
    s[paragraphs + 511] = 2;

    const int tables = 0xC00;
    PutDoubleWord(s, tables, textStart);
    PutDoubleWord(s, tables + 4, textStart + n);
    // The bin table names a page by number: 0x800 / 512 = 4, and 0xA00 / 512 = 5 for the
    // paragraphs. The pages must therefore start at multiples of 512.
    PutWord(s, tables + 8, characters / 512);
    PutDoubleWord(s, kCharacterBins, tables);
    // Two 4-byte boundaries and a 2-byte page number make 10 bytes.
    PutDoubleWord(s, kCharacterBins + 4, 10);
    PutDoubleWord(s, tables + 0x10, textStart);
    PutDoubleWord(s, tables + 0x14, textStart + n);
    PutWord(s, tables + 0x18, paragraphs / 512);
    PutDoubleWord(s, kParagraphBins, tables + 0x10);
    PutDoubleWord(s, kParagraphBins + 4, 10);
    // One section over the whole text, without properties of its own.
    PutDoubleWord(s, tables + 0x24, n);
    PutDoubleWord(s, tables + 0x2A, 0xFFFFFFFF);
    PutDoubleWord(s, kSections, tables + 0x20);
    // Two 4-byte positions and a 12-byte descriptor make 20 bytes. These positions count
    // characters from the start of the text, 0 to 19, unlike the stream offsets in the bin tables.
    PutDoubleWord(s, kSections + 4, 20);
    // The literal is split because A is a hex digit: "\x00Arial" would be read as the escape \x00A
    // followed by "rial". The length is given since the data contains zeros.
    const QByteArray font("\x0C\x00\x0B\x26\x90\x01\x00\x00"
                          "Arial\0",
                          14);
    s.replace(tables + 0x40, static_cast<int>(font.size()), font);
    PutDoubleWord(s, kFonts, tables + 0x40);
    PutDoubleWord(s, kFonts + 4, static_cast<unsigned>(font.size()));
    PutWord(s, tables + 0x80, 14);
    PutWord(s, tables + 0x84, 10);
    // Both fields point at the same style sheet, 16 bytes long: the 2-byte count and the 14 bytes
    // it counts.
    for (int field : {kStyleSheet, kStyleSheetOriginal}) {
        PutDoubleWord(s, field, tables + 0x80);
        PutDoubleWord(s, field + 4, 16);
    }
    return s;
}

// A compound file holding one stream.
void WriteCompoundFile(const QString &path, const char *streamName, const QByteArray &stream)
{
    gsf_init();
    GError *error = nullptr;
    GsfOutput *file = gsf_output_stdio_new(QFile::encodeName(path).constData(), &error);
    ASSERT_NE(file, nullptr);
    GsfOutfile *compound = gsf_outfile_msole_new(file);
    GsfOutput *child = gsf_outfile_new_child(compound, streamName, FALSE);
    gsf_output_write(child, static_cast<size_t>(stream.size()),
                     reinterpret_cast<const guint8 *>(stream.constData()));
    // The child is closed before the compound file, and the compound file before its references
    // are dropped, since closing is what completes the output.
    gsf_output_close(child);
    g_object_unref(child);
    gsf_output_close(GSF_OUTPUT(compound));
    g_object_unref(compound);
    g_object_unref(file);
}

class DocWord6File : public DocumentTest {
protected:
    static void SetUpTestSuite()
    {
        // This function hides the one of the base class, which therefore has to be called here.
        DocumentTest::SetUpTestSuite();
        zq::SetConverterFolders({QStringLiteral(ZQ_CONVERTERS_DIR)});
    }

    QString Word6(const QString &name, const QByteArray &stream = HandMadeWordDocumentStream(),
                  const char *streamName = "WordDocument")
    {
        const QString path = m_folder.filePath(name);
        WriteCompoundFile(path, streamName, stream);
        return path;
    }

    QTextCharFormat FormatOf(int block, int index)
    {
        QTextCursor cursor(m_view->document()->findBlockByNumber(block));
        // charFormat() describes the character before the cursor, hence the + 1: index 6 of the
        // first block is the "b" of "bold", read with the cursor at 7.
        cursor.setPosition(cursor.position() + index + 1);
        return cursor.charFormat();
    }
};

TEST_F(DocWord6File, AHandMadeWord6DocumentOpensWithItsFormats)
{
    const QString path = Word6(QStringLiteral("letter.doc"));
    EXPECT_EQ(DetectDocType(path, nullptr), DOCTYPE_WORD6);
    ASSERT_TRUE(Open(path));
    EXPECT_EQ(m_doc.m_nType, DOCTYPE_WORD6);
    // The mark after "Centred" ends the last paragraph and adds no empty line.
    EXPECT_EQ(m_view->toPlainText(), QStringLiteral("Hello bold\nCentred"));
    // Index 5 is the space before "bold", the last character of the default run.
    EXPECT_NE(FormatOf(0, 5).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatOf(0, 6).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatOf(1, 0).fontWeight(), QFont::Bold);
    EXPECT_FALSE(m_view->document()->findBlockByNumber(0).blockFormat().alignment()
                 & Qt::AlignHCenter);
    EXPECT_TRUE(m_view->document()->findBlockByNumber(1).blockFormat().alignment()
                & Qt::AlignHCenter);
}

TEST_F(DocWord6File, Word6IsReadButNeverWrittenAndSaveAsOffersTheOthers)
{
    ProbeConverters();
    EXPECT_TRUE(g_typeTable.Row(DOCTYPE_WORD6).bCanOpen);
    EXPECT_FALSE(g_typeTable.Row(DOCTYPE_WORD6).bCanSave);
    EXPECT_EQ(TypeToFilterIndex(DOCTYPE_WORD6, false), -1);
    EXPECT_NE(TypeToFilterIndex(DOCTYPE_RTF, false), -1);

    const QString path = Word6(QStringLiteral("kept.doc"));
    const QByteArray original = Read(path);
    ASSERT_TRUE(Open(path));
    m_view->insertPlainText(QStringLiteral("changed "));
    Boxes().QueueAnswer(2);  // Cancel
    EXPECT_FALSE(m_doc.DoSave(path));
    ASSERT_EQ(Boxes().Choices().size(), 1u);
    // The user is asked once; after Cancel the file keeps its bytes and the document its type.
    EXPECT_EQ(Boxes().Choices()[0].text, zq::LoadString(126));
    EXPECT_EQ(Read(path), original);
    EXPECT_EQ(m_doc.m_nType, DOCTYPE_WORD6);
}

TEST_F(DocWord6File, CompoundFilesThatAreNotWord6DocumentsAreText)
{
    QByteArray notWord = HandMadeWordDocumentStream();
    PutWord(notWord, 0, 0x1234);
    QByteArray word97 = HandMadeWordDocumentStream();
    PutWord(word97, 2, 193);
    // Each file lacks one thing: any content behind the signature, a stream named WordDocument,
    // the first word 0xA5EC, or the version 101.
    const QString cases[] = {
        Write(QStringLiteral("signature.doc"),
              QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 and nothing else", 25)),
        Word6(QStringLiteral("other_stream.doc"), HandMadeWordDocumentStream(), "Contents"),
        Word6(QStringLiteral("not_word.doc"), notWord),
        Word6(QStringLiteral("word97.doc"), word97),
    };
    for (const QString &path : cases)
        EXPECT_EQ(DetectDocType(path, nullptr), DOCTYPE_TEXT) << path.toStdString();
}

TEST_F(DocWord6File, ADocumentThatBreaksTheReaderGivesTheLoadErrorAndChangesNothing)
{
    // Starting with another type and some text makes it visible if a failed open changes either.
    NewDocument(DOCTYPE_RTF);
    m_view->setPlainText(QStringLiteral("kept"));
    // A character bin table far outside the stream: the reading program breaks down on it.
    QByteArray damaged = HandMadeWordDocumentStream();
    PutDoubleWord(damaged, kCharacterBins, 0x7FFFFF00);
    const QString path = Word6(QStringLiteral("damaged.doc"), damaged);
    // Detection does not notice the damage, so the failure below comes from reading the document
    // and not from taking it for text.
    ASSERT_EQ(DetectDocType(path, nullptr), DOCTYPE_WORD6);
    EXPECT_FALSE(m_doc.OnOpenDocument(path));
    ASSERT_EQ(Boxes().Messages().size(), 1u);
    EXPECT_EQ(Boxes().Messages()[0].text, zq::FormatString1(61733, path));
    EXPECT_EQ(m_view->toPlainText(), QStringLiteral("kept"));
    EXPECT_EQ(m_doc.m_nType, DOCTYPE_RTF);
}

}  // namespace
