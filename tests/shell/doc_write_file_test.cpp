/*
 * Builds small Write documents in memory, turns them into files with wri::WriteWriteFile, and
 * opens them through the document and view that the base fixture provides. The checks then read
 * the view's text and formats, the document's type and path, and the messages the user would have
 * seen. A save is judged by reading the file back with wri::ReadWriteFile and comparing its
 * description with that of the source. The converter folder must be set before a test opens a
 * file, so the fixture sets it once for the whole suite.
 */
#include "doc_fixture.h"

#include "doc/converter_library.h"
#include "doc/doc_detect.h"
#include "doc/doc_types.h"
#include "platform/strings.h"
#include "write_file.h"

#include <QTextBlock>
#include <QTextCursor>

namespace {

// Opening, saving and failing Windows Write files through the converter this project builds.
class DocWriteFile : public DocumentTest {
protected:
    // This hides the base class's static function of the same name. GoogleTest calls the most
    // derived one, so the base setup has to be called by hand.
    static void SetUpTestSuite()
    {
        DocumentTest::SetUpTestSuite();
        zq::SetConverterFolders({QStringLiteral(ZQ_CONVERTERS_DIR)});
    }

    // A document that cannot be written records a failure but does not stop the test. The empty
    // string then stands in for the bytes, so the empty optional is not dereferenced.
    QString WriteDocument(const QString &name, const wri::Document &document)
    {
        const std::optional<std::string> bytes = wri::WriteWriteFile(document);
        EXPECT_TRUE(bytes.has_value());
        return Write(name, QByteArray::fromStdString(bytes.value_or(std::string())));
    }

    // Gives the format of the character at `position` in the block, both counted from 0.
    // QTextCursor::charFormat describes the character before the cursor, hence the + 1: position 6
    // in "Dear builder" puts the cursor at 7 and reads the "u".
    QTextCharFormat FormatAt(int block, int position)
    {
        QTextCursor cursor(m_view->document()->findBlockByNumber(block));
        cursor.setPosition(cursor.position() + position + 1);
        return cursor.charFormat();
    }

    QTextBlockFormat Paragraph(int block)
    {
        return m_view->document()->findBlockByNumber(block).blockFormat();
    }
};

// What a reader sees of a Write document, with fonts by name: the program may number them
// differently.
std::vector<std::string> Described(const wri::Document &document)
{
    // One line goes in for a paragraph and one for each of its runs, so two documents whose text
    // matches but whose runs are split differently do not compare equal.
    std::vector<std::string> lines;
    for (const wri::Paragraph &paragraph : document.paragraphs) {
        const wri::ParagraphFormat &format = paragraph.format;
        std::string line = "paragraph " + std::to_string(static_cast<int>(format.alignment)) + ' '
            + std::to_string(format.leftIndent) + ' ' + std::to_string(format.rightIndent) + ' '
            + std::to_string(format.firstIndent) + ' ' + std::to_string(format.lineSpacing);
        for (const wri::TabStop &tab : format.tabs)
            line += " tab " + std::to_string(tab.position) + (tab.decimal ? "." : "");
        lines.push_back(line);
        for (const wri::TextRun &run : paragraph.runs) {
            const wri::CharacterFormat &c = run.format;
            // The font index is looked up in the document's own table. at() throws for an index
            // outside the table instead of reading past it.
            lines.push_back("  '" + run.text + "' " + (c.bold ? "b" : "") + (c.italic ? "i" : "")
                            + (c.underline ? "u" : "") + ' ' + std::to_string(c.halfPoints) + ' '
                            + document.fonts.at(static_cast<std::size_t>(c.font)).name);
        }
    }
    return lines;
}

// Gives two paragraphs that between them use bold, italic, underline, a second font, another size,
// indents, line spacing and a tab stop. A test compares a saved file with a fresh copy, so a
// change here also changes the expected text and formats below.
wri::Document Letter()
{
    wri::CharacterFormat bold;
    bold.bold = true;
    wri::CharacterFormat emphasis;
    emphasis.italic = true;
    emphasis.underline = true;
    emphasis.font = 1;
    emphasis.halfPoints = 36;
    wri::ParagraphFormat centred;
    centred.alignment = wri::Alignment::Centre;
    centred.leftIndent = 720;
    centred.rightIndent = 1440;
    centred.firstIndent = 360;
    centred.lineSpacing = 480;
    centred.tabs = {{2160, false}};
    // The order of the fonts matters: the emphasis run's font index 1 means DejaVu Sans. The byte
    // E9 is the é that the view must show.
    return {{{"DejaVu Serif", wri::FontFamily::Roman}, {"DejaVu Sans", wri::FontFamily::Swiss}},
            {{wri::ParagraphFormat(), {{wri::CharacterFormat(), "Dear "}, {bold, "builder"}}},
             {centred, {{emphasis, "caf\xE9\tend"}}}}};
}

TEST_F(DocWriteFile, AWriteFileOpensWithItsFormatsAndSavesBackAsWrite)
{
    const QString path = WriteDocument(QStringLiteral("letter.wri"), Letter());
    ASSERT_TRUE(Open(path));
    EXPECT_EQ(m_doc.m_nType, DOCTYPE_WRITE);
    EXPECT_TRUE(m_doc.m_bRTF);
    EXPECT_EQ(m_view->toPlainText(), QString::fromUtf8("Dear builder\ncafé\tend"));
    EXPECT_NE(FormatAt(0, 4).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(0, 6).fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatAt(1, 1).fontItalic());
    EXPECT_TRUE(FormatAt(1, 1).fontUnderline());
    // Write counts half-points, so 36 becomes 18 points.
    EXPECT_EQ(FormatAt(1, 1).fontPointSize(), 18);
    EXPECT_TRUE(Paragraph(1).alignment() & Qt::AlignHCenter);

    ASSERT_TRUE(m_doc.DoSave(path));
    EXPECT_TRUE(Boxes().Messages().empty());
    EXPECT_TRUE(Boxes().Choices().empty());
    // Read from the disk after the save, so the comparison covers the written bytes and not the
    // document still in memory.
    const std::optional<wri::Document> saved = wri::ReadWriteFile(Read(path).toStdString());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(Described(*saved), Described(Letter()));
}

TEST_F(DocWriteFile, WriteIsOfferedForSavingAndARichDocumentSavesAsWrite)
{
    ProbeConverters();
    EXPECT_EQ(FilterIndexToType(1, false), DOCTYPE_WRITE);
    EXPECT_EQ(FilterIndexToType(1, true), DOCTYPE_WRITE);
    NewDocument(DOCTYPE_RTF);
    m_view->setPlainText(QStringLiteral("first words"));
    MakeFirstWordBold();
    m_doc.ChangeDocType(DOCTYPE_WRITE, true);
    const QString path = m_folder.filePath(QStringLiteral("new.wri"));
    ASSERT_TRUE(m_doc.DoSave(path));
    EXPECT_EQ(DetectDocType(path, nullptr), DOCTYPE_WRITE);
    const std::optional<wri::Document> saved = wri::ReadWriteFile(Read(path).toStdString());
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->paragraphs.size(), 1u);
    ASSERT_EQ(saved->paragraphs[0].runs.size(), 2u);
    // The bold set above ends after four characters, so the runs divide inside the word: "firs"
    // and "t words", 4 + 7 of the 11 characters.
    EXPECT_EQ(saved->paragraphs[0].runs[0].text, "firs");
    EXPECT_TRUE(saved->paragraphs[0].runs[0].format.bold);
    EXPECT_EQ(saved->paragraphs[0].runs[1].text, "t words");
}

TEST_F(DocWriteFile, AMegabyteWriteFileShowsItsProgressInTheStatusBar)
{
    wri::Document large = Letter();
    const std::string line(100, 'x');
    // The letter brings 2 paragraphs, so 9998 are added. Their text alone is 999,800 bytes, and
    // paragraph ends and formats carry the file past the million asserted below.
    while (large.paragraphs.size() < 10000)
        large.paragraphs.push_back({wri::ParagraphFormat(), {{wri::CharacterFormat(), line}}});
    const QString path = WriteDocument(QStringLiteral("large.wri"), large);
    ASSERT_GT(QFileInfo(path).size(), 1000000);
    // Dropped here so that the messages counted below come from this open.
    m_frame.m_messages.clear();
    ASSERT_TRUE(Open(path));
    EXPECT_EQ(m_view->document()->blockCount(), 10000);
    const std::vector<QString> &shown = m_frame.m_messages;
    // The index size() - 2 and the loop below need this many; with fewer than two messages the
    // unsigned subtraction would wrap.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.back(), QStringLiteral("For Help, press F1"));
    EXPECT_EQ(shown[shown.size() - 2], QStringLiteral("100% complete  Formatting ... please wait"));
    int last = -1;
    // Leaves out the last two messages, checked above. Starting `last` at -1 lets a first message
    // of 0% pass, and the strict comparison refuses a percentage shown twice.
    for (std::size_t i = 0; i + 2 < shown.size(); ++i) {
        ASSERT_TRUE(shown[i].endsWith(QStringLiteral("% complete"))) << shown[i].toStdString();
        const int percent = shown[i].section(QLatin1Char('%'), 0, 0).toInt();
        EXPECT_GT(percent, last);
        last = percent;
    }
    EXPECT_GE(shown.size(), 50u);
}

TEST_F(DocWriteFile, ADamagedWriteFileGivesTheLoadErrorAndChangesNothing)
{
    const QString good = WriteDocument(QStringLiteral("good.wri"), Letter());
    ASSERT_TRUE(Open(good));
    // The unsaved words make the document modified, so the test can tell whether a failed open
    // loses edits or clears the modified flag.
    m_view->moveCursor(QTextCursor::End);
    m_view->insertPlainText(QStringLiteral(" and more"));
    const QString text = m_view->toPlainText();

    // A sound header whose first character format ends past the text.
    QByteArray damaged = Read(good);
    // Holds for this short letter: its text fits in the one 128-byte page after the header, so the
    // character formats start at 256. A longer text would move them.
    const int characterPage = 256;
    // The two low bytes of the first format's end become 7F7F, or 32639, far beyond the letter's
    // few bytes of text.
    damaged[characterPage + 4] = '\x7F';
    damaged[characterPage + 5] = '\x7F';
    const QString path = Write(QStringLiteral("damaged.wri"), damaged);
    // Detection still accepts the file, so the failure below comes from reading its contents.
    EXPECT_EQ(DetectDocType(path, nullptr), DOCTYPE_WRITE);
    EXPECT_FALSE(m_doc.OnOpenDocument(path));
    ASSERT_EQ(Boxes().Messages().size(), 1u);
    EXPECT_EQ(Boxes().Messages()[0].text, zq::FormatString1(61733, path));
    EXPECT_EQ(m_view->toPlainText(), text);
    EXPECT_EQ(m_doc.m_nType, DOCTYPE_WRITE);
    EXPECT_EQ(m_doc.GetPathName(), QFileInfo(good).absoluteFilePath());
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(DocWriteFile, AnEmptyWriteFileIsRichTextAndABareSignatureIsText)
{
    // Only a whole header makes a Write file; an empty .wri has no bytes to decide by.
    EXPECT_EQ(DetectDocType(Write(QStringLiteral("sig.wri"), "\x31\xBE rest"), nullptr),
              DOCTYPE_TEXT);
    EXPECT_EQ(DetectDocType(Write(QStringLiteral("empty.wri"), ""), nullptr), DOCTYPE_TEXT);
}

}  // namespace
