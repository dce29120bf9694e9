// Documents as the client holds them: positions in UTF-16 and UTF-8, edits, line ends, and
// the Windows-1252 bytes the checker reads for the text.

#include "lsp/checker_text.h"
#include "lsp/text_document.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace zq::lsp {
namespace {

// "a€b😀c" on line 0: € is three UTF-8 bytes and one UTF-16 unit; 😀 is four and two.
const std::string kLine = "a\xE2\x82\xAC"
                          "b\xF0\x9F\x98\x80"
                          "c";

TEST(TextDocumentTest, PositionsCountTheAgreedUnits)
{
    struct Case {
        PositionEncoding encoding;
        std::size_t character;
        std::size_t offset;  // the byte offset the position names
    };
    const Case cases[] = {
        {PositionEncoding::Utf16, 0, 0},
        {PositionEncoding::Utf16, 1, 1},
        {PositionEncoding::Utf16, 2, 4},
        {PositionEncoding::Utf16, 3, 5},
        // Inside the surrogate pair: the character's start.
        {PositionEncoding::Utf16, 4, 5},
        {PositionEncoding::Utf16, 5, 9},
        {PositionEncoding::Utf16, 6, 10},
        // Past the line's end: the line's end, never the next line.
        {PositionEncoding::Utf16, 60, 10},
        {PositionEncoding::Utf8, 4, 4},
        {PositionEncoding::Utf8, 9, 9},
        {PositionEncoding::Utf8, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.encoding) << " " << c.character);
        const TextDocument document(kLine + "\nx", c.encoding);
        EXPECT_EQ(document.offsetAt({0, c.character}), c.offset);
    }
    const TextDocument utf16(kLine, PositionEncoding::Utf16);
    EXPECT_EQ(utf16.positionAt(9).character, 5u);
    const TextDocument utf8(kLine, PositionEncoding::Utf8);
    EXPECT_EQ(utf8.positionAt(9).character, 9u);
}

TEST(TextDocumentTest, EveryLineEndEndsALine)
{
    const TextDocument document("a\nb\r\nc\rd", PositionEncoding::Utf16);
    EXPECT_EQ(document.lineCount(), 4u);
    EXPECT_EQ(document.offsetAt({2, 0}), 5u);
    EXPECT_EQ(document.lineEnd(1), 3u);
    EXPECT_EQ(document.offsetAt({3, 1}), 8u);
    EXPECT_EQ(document.offsetAt({9, 0}), 8u);
}

// Edits applied one by one must leave the same lines as the text read afresh; the edits
// join and split "\r\n" pairs, which is where an index goes wrong.
TEST(TextDocumentTest, EditsKeepTheLinesOfTheTextReadAfresh)
{
    std::mt19937 random(7);
    const char *pieces[] = {"", "\r", "\n", "\r\n", "ab", "\xC3\xA9", "x\ry", "\n\n"};
    TextDocument document("one\r\ntwo\nthree\rfour", PositionEncoding::Utf16);
    for (int edit = 0; edit < 2000; ++edit) {
        const auto pick = [&](std::size_t below) { return random() % (below + 1); };
        const std::size_t line = pick(document.lineCount());
        const Position start{line, pick(4)};
        const Position end{line + pick(1), pick(4)};
        document.replace(start, end, pieces[random() % 8]);
        const TextDocument fresh(document.text(), PositionEncoding::Utf16);
        ASSERT_EQ(document.lineCount(), fresh.lineCount()) << edit;
        for (std::size_t l = 0; l < fresh.lineCount(); ++l)
            ASSERT_EQ(document.lineStart(l), fresh.lineStart(l)) << edit << " line " << l;
    }
}

TEST(TextDocumentTest, ABackwardRangeIsTurnedRound)
{
    TextDocument document("abcdef", PositionEncoding::Utf16);
    document.replace({0, 4}, {0, 1}, "-");
    EXPECT_EQ(document.text(), "a-ef");
}

TEST(CheckerTextTest, TheCheckerReadsTheFilesBytes)
{
    struct Case {
        const char *name;
        std::string text;   // UTF-8, as the client sends it
        std::string bytes;  // what the checker reads
    };
    const Case cases[] = {
        {"ASCII", "#ROOMS\n", "#ROOMS\n"},
        {"Windows-1252 characters", "\xE2\x82\xAC\xC3\xA9\xC5\xB8", "\x80\xE9\x9F"},
        {"a client that read the file as Latin-1", "\xC2\x80\xC2\x9F", "\x80\x9F"},
        {"a character beyond Windows-1252 keeps its UTF-8", "\xE2\x86\x92", "\xE2\x86\x92"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckerText(c.text).bytes(), c.bytes);
    }
}

TEST(CheckerTextTest, OffsetsMapBothWays)
{
    // "é→x": é is two UTF-8 bytes and one checker byte, → three of each.
    const CheckerText text("\xC3\xA9\xE2\x86\x92x");
    const std::size_t bytes[] = {0, 1, 4};
    const std::size_t texts[] = {0, 2, 5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(text.textOffset(bytes[i]), texts[i]);
        EXPECT_EQ(text.byteOffset(texts[i]), bytes[i]);
    }
    EXPECT_EQ(Utf8_of_windows_1252("\x80\xE9"), "\xE2\x82\xAC\xC3\xA9");
}

}  // namespace
}  // namespace zq::lsp
