/*
 * Checks that text loaded into a CRichEditView as bytes comes back as the same bytes, in the ANSI
 * and the MS-DOS set and with LF, CRLF, CR or mixed line ends. The bytes are read back whole, in
 * slices through CTextBytesCopy, or by way of files. The editing tests change the text by keys or
 * a QTextCursor and compare the bytes again, which shows the line end each line carries. The
 * encoding used for loading has to be given again for reading; a last test does the round trip for
 * rich text.
 */
#include "platform/file.h"
#include "platform/rich_edit_view.h"
#include "platform/text_codecs.h"
#include "test_application.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using zq::TextEncoding;

// Runs from 0 to 255 in order, so it holds a zero byte and a lone LF (10) apart from a lone CR
// (13), not a CRLF pair.
QByteArray AllByteValues()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes += char(value);
    return bytes;
}

// Every byte value once per line, the lines joined by `lineEnd`, the line ends themselves
// being the only CR and LF bytes.
QByteArray AllBytesInLines(const QByteArray &lineEnd)
{
    // Without its CR and LF the line has 254 bytes; left in, they would add line ends of a kind
    // the caller did not ask for.
    QByteArray line = AllByteValues();
    line.replace('\r', "").replace('\n', "");
    return "#ROOMS" + lineEnd + line + lineEnd + line + lineEnd + "#$" + lineEnd;
}

// The bytes with their line ends spelt out, so a failure shows which end changed.
std::string Escaped(QByteArray bytes)
{
    return bytes.replace("\r", "\\r").replace("\n", "\\n").toStdString();
}

class PlainTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    CRichEditView view;
};

TEST_F(PlainTextTest, BytesRoundTripExactly)
{
    // A zero byte cannot be written in these literals, since it would end them, so it comes in
    // through AllByteValues(). The literal with \xA0 is in pieces because a hex escape would
    // swallow a following "b" or "d". That byte matters because toPlainText() gives a plain space
    // for a no-break space.
    const struct {
        const char *name;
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
        {"nbsp, tab, form feed",
         "a\xA0"
         "b\tc\x0C"
         "d\n",
         TextEncoding::Ansi},
    };
    // One view takes all the cases in turn, so each load also has to replace whatever line ends
    // the case before it left behind.
    for (const auto &entry : cases) {
        ASSERT_TRUE(view.SetTextBytes(entry.bytes, SF_TEXT, entry.encoding)) << entry.name;
        EXPECT_EQ(view.GetTextBytes(SF_TEXT, entry.encoding), entry.bytes) << entry.name;
    }
}

TEST_F(PlainTextTest, ACopyInSlicesGivesTheBytesOfTheWholeText)
{
    const QByteArray mixed = "#AREA x~\r\n#AUTHOR a~\n#RANGES\r1 2\r\n\r\n\n#$\r\n";
    const struct {
        const char *name;
        QByteArray bytes;
        TextEncoding encoding;
        bool typedLine;  // a line typed in, with its own line end, after the second
    } cases[] = {
        {"LF, ANSI", AllBytesInLines("\n"), TextEncoding::Ansi, false},
        {"CRLF, MS-DOS", AllBytesInLines("\r\n"), TextEncoding::Oem, false},
        {"all bytes raw", AllByteValues(), TextEncoding::Ansi, false},
        {"mixed ends", mixed, TextEncoding::Ansi, false},
        {"mixed ends and a typed line", mixed, TextEncoding::Ansi, true},
        {"no final end", "#AREA x~\r\n#$", TextEncoding::Ansi, false},
        {"empty", "", TextEncoding::Ansi, false},
    };
    for (const auto &entry : cases) {
        // From a single character up to 1,048,576, which takes any text here in one step; the
        // result must not depend on the size.
        for (const int slice : {1, 3, 40, 1 << 20}) {
            // Loaded anew for each slice size, because the typed line below changes the text.
            ASSERT_TRUE(view.SetTextBytes(entry.bytes, SF_TEXT, entry.encoding)) << entry.name;
            if (entry.typedLine) {
                QTextCursor cursor(view.document()->findBlockByNumber(1));
                cursor.movePosition(QTextCursor::EndOfBlock);
                // U+2029 starts a new block, so the rest becomes a line of its own. U+0100 has no
                // byte in the ANSI set, which gives both ways of copying an unsavable character to
                // report.
                cursor.insertText(QStringLiteral("\u00E9\u2029typed \u0100"));
            }
            int unsavable = -1;
            const QByteArray whole = view.GetTextBytes(SF_TEXT, entry.encoding, &unsavable);
            CTextBytesCopy copy(view, entry.encoding);
            // Starts at 1 because the loop does not count the last call, the one that returns
            // true.
            int steps = 1;
            while (!copy.Step(slice))
                ++steps;
            EXPECT_EQ(Escaped(copy.TakeBytes()), Escaped(whole))
                << entry.name << ", " << slice << " characters a step";
            EXPECT_EQ(copy.FirstUnsavable(), unsavable)
                << entry.name << ", " << slice << " characters a step";
            // One character a step still copies a whole line: a step for each line that
            // holds text or ends.
            const QTextDocument &document = *view.document();
            // An empty last block has length 1, just its separator, and costs no step. "#AREA x~",
            // CRLF, "#$" has two blocks with text and takes 2 steps; the empty text has one empty
            // block, 1 - 1 = 0, and max() raises that to the one call that is always made.
            if (slice == 1) {
                EXPECT_EQ(
                    steps,
                    std::max(1, document.blockCount() - int(document.lastBlock().length() == 1)))
                    << entry.name;
            }
        }
    }
}

TEST_F(PlainTextTest, TextShowsInTheChosenSet)
{
    // The same byte means different characters in the two sets: 0xE9 is a theta in the MS-DOS set
    // and would be an e with acute accent in ANSI. A CRLF shows as a single line break in the
    // view.
    view.SetTextBytes(QByteArray("\x82t\xE9\r\n\xB3", 6), SF_TEXT, TextEncoding::Oem);
    EXPECT_EQ(view.toPlainText(), QString::fromUtf8("\u00E9t\u0398\n\u2502"));
    view.SetTextBytes("a\x80\n", SF_TEXT, TextEncoding::Ansi);
    EXPECT_EQ(view.toPlainText(), QString::fromUtf8("a\u20AC\n"));
}

TEST_F(PlainTextTest, TypedLinesTakeTheFilesLineEnd)
{
    for (const QByteArray &lineEnd : {QByteArray("\r\n"), QByteArray("\n")}) {
        view.SetTextBytes("#AREA x~" + lineEnd + "#$" + lineEnd, SF_TEXT);
        QTextCursor cursor(view.document());
        // Enter at the end of the first line makes a new line between two that share one kind of
        // end, so the typed line must come out with that end too.
        cursor.movePosition(QTextCursor::EndOfBlock);
        view.setTextCursor(cursor);
        QTest::keyClick(&view, Qt::Key_Return);
        QTest::keyClicks(&view, "#AUTHOR me~");
        EXPECT_EQ(view.GetTextBytes(SF_TEXT),
                  "#AREA x~" + lineEnd + "#AUTHOR me~" + lineEnd + "#$" + lineEnd);
    }
}

TEST_F(PlainTextTest, EditsKeepTheLineEndsOfMixedLines)
{
    // LF and CRLF lines; lines typed into the text take the ends of the lines they came from.
    const QByteArray mixed = "#AREA x~\r\n#AUTHOR a~\n#RANGES\r\n1 2\n#$\r\n";
    const auto at = [this](int line, int column) {
        // The step runs long after `at` has returned, so line and column are captured by value.
        // The cursor is placed only when the step runs, on the text loaded by then.
        return [this, line, column] {
            QTextCursor cursor(view.document()->findBlockByNumber(line));
            cursor.setPosition(cursor.position() + column);
            view.setTextCursor(cursor);
        };
    };
    const auto key = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [this, key, modifiers] { QTest::keyClick(&view, key, modifiers); };
    };
    const auto undo = key(Qt::Key_Z, Qt::ControlModifier);
    const auto redo = key(Qt::Key_Y, Qt::ControlModifier);
    const auto enter = key(Qt::Key_Return);
    const auto backspace = key(Qt::Key_Backspace);
    // A split gives both parts the end of the line they came from: "#AUTHOR a~" ends in LF, so
    // both of its halves do. A join keeps the end of the upper line: "#RANGES" with CRLF joined to
    // "1 2" with LF ends in CRLF. Undo has to restore the lost end as well; the selection from 3
    // to 25 reaches from the first line into the third and removes one CRLF and one LF.
    const struct {
        const char *name;
        std::vector<std::function<void()>> steps;
        QByteArray expected;
    } cases[] = {
        {"split in the middle",
         {at(1, 5), enter},
         "#AREA x~\r\n#AUTH\nOR a~\n#RANGES\r\n1 2\n#$\r\n"},
        {"split at the start",
         {at(3, 0), enter},
         "#AREA x~\r\n#AUTHOR a~\n#RANGES\r\n\n1 2\n#$\r\n"},
        {"split at the end",
         {at(1, 10), enter},
         "#AREA x~\r\n#AUTHOR a~\n\n#RANGES\r\n1 2\n#$\r\n"},
        {"split undone", {at(2, 3), enter, undo}, mixed},
        {"join keeps the first line's end",
         {at(2, 0), backspace},
         "#AREA x~\r\n#AUTHOR a~#RANGES\n1 2\n#$\r\n"},
        {"join by Delete",
         {at(2, 7), key(Qt::Key_Delete)},
         "#AREA x~\r\n#AUTHOR a~\n#RANGES1 2\r\n#$\r\n"},
        {"join undone", {at(2, 0), backspace, undo}, mixed},
        {"join undone and redone",
         {at(3, 0), backspace, undo, redo},
         "#AREA x~\r\n#AUTHOR a~\n#RANGES1 2\r\n#$\r\n"},
        {"several lines deleted and undone",
         {[this] { view.SetSel(3, 25); }, key(Qt::Key_Delete), undo},
         mixed},
    };
    for (const auto &entry : cases) {
        ASSERT_TRUE(view.SetTextBytes(mixed, SF_TEXT));
        // Loading must not count as an edit; otherwise an undo step below could take back the load
        // instead of the edit under test.
        EXPECT_FALSE(view.document()->isUndoAvailable()) << entry.name;
        EXPECT_FALSE(view.document()->isModified()) << entry.name;
        for (const auto &step : entry.steps)
            step();
        EXPECT_EQ(Escaped(view.GetTextBytes(SF_TEXT)), Escaped(entry.expected)) << entry.name;
    }
}

TEST_F(PlainTextTest, CharactersTypedIntoTheTextBecomeTheirBytes)
{
    // A line break is 0x0B, an object nothing, a character the set lacks '?'; each line
    // keeps its end, a CR line among LF and CRLF ones too.
    const struct {
        const char *name;
        QString inserted;
        TextEncoding encoding;
        // The same three characters give different bytes by set: ANSI has only the euro sign, at
        // 0x80, and MS-DOS only the box line, at 0xB3, so the other two become '?' each time.
        QByteArray expected;
    } cases[] = {
        {"line break", QString(QChar::LineSeparator), TextEncoding::Ansi, "a\x0B\r\nb\nc\rd"},
        {"object", QString(QChar::ObjectReplacementCharacter), TextEncoding::Ansi, "a\r\nb\nc\rd"},
        {"not in the set", QString::fromUtf8("\u4E2D\u20AC\u2502"), TextEncoding::Ansi,
         "a?\x80?\r\nb\nc\rd"},
        {"in the MS-DOS set", QString::fromUtf8("\u4E2D\u20AC\u2502"), TextEncoding::Oem,
         "a??\xB3\r\nb\nc\rd"},
    };
    for (const auto &entry : cases) {
        ASSERT_TRUE(view.SetTextBytes("a\r\nb\nc\rd", SF_TEXT, entry.encoding));
        QTextCursor cursor(view.document());
        cursor.movePosition(QTextCursor::EndOfBlock);
        // Inserted before the first line's CRLF, so that end must follow the new bytes and the LF
        // and CR further down must stay put.
        cursor.insertText(entry.inserted);
        EXPECT_EQ(Escaped(view.GetTextBytes(SF_TEXT, entry.encoding)), Escaped(entry.expected))
            << entry.name;
    }
}

TEST_F(PlainTextTest, StreamsThroughFilesUnchanged)
{
    QTemporaryDir folder;
    const QString source = folder.filePath("in.are");
    const QString target = folder.filePath("out.are");
    // One copy is 524 bytes, so the file has 20,960.
    const QByteArray bytes = AllBytesInLines("\r\n").repeated(40);  // several blocks
    WriteTestFile(source, bytes);
    CFile in;
    ASSERT_TRUE(in.Open(source, CFile::modeRead));
    view.StreamIn(in, SF_TEXT);
    CFile out;
    ASSERT_TRUE(out.Open(target, CFile::modeCreate | CFile::modeWrite));
    view.StreamOut(out, SF_TEXT);
    // Closed before the file is read back, so the comparison sees all that was written.
    out.Close();
    EXPECT_EQ(ReadTestFile(target), bytes);
}

TEST_F(PlainTextTest, RichTextStreamsThroughTheRtfReaderAndWriter)
{
    ASSERT_TRUE(
        view.SetTextBytes("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 plain \\b bold}", SF_RTF));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("plain bold"));
    // The writer may word the same text differently from the source, so its bytes are not
    // compared. They are loaded into a second view, and the text shown there has to match.
    const QByteArray written = view.GetTextBytes(SF_RTF);
    EXPECT_TRUE(written.startsWith("{\\rtf"));
    CRichEditView other;
    ASSERT_TRUE(other.SetTextBytes(written, SF_RTF));
    EXPECT_EQ(other.toPlainText(), QStringLiteral("plain bold"));
    EXPECT_FALSE(view.SetTextBytes("plain words", SF_RTF)) << "bytes that are no rich text fail";
}

}  // namespace
