/*
 * Checks the conversion of Write files to a Document and back, and of a Document to RTF and back.
 * One file is assembled byte by byte, so the reader is held to a layout the writer had no part in;
 * a round trip alone would also pass if both shared a mistake. The same bytes, damaged one place
 * at a time, must be refused. A Document built in memory must come back equal through both
 * formats.
 */
#include "write_file.h"
#include "write_rtf_reader.h"
#include "write_rtf_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace wri;

// Little-endian bytes for the hand-built file.
std::string Words(std::initializer_list<unsigned> words)
{
    // Low byte first: 0xBE31 becomes 31 BE. A value must fit 16 bits, as higher bits are lost; a
    // 32-bit position is passed low word first, as in {147, 0}.
    std::string bytes;
    for (unsigned word : words) {
        bytes += static_cast<char>(word & 0xFF);
        bytes += static_cast<char>(word >> 8);
    }
    return bytes;
}

std::string Page(const std::string &start, const std::string &end = std::string())
{
    // `end` sits flush against byte 127, where the format pages keep their entry count. Both parts
    // together must fit 128 bytes, since resize cuts a longer `start` silently.
    std::string page = start;
    page.resize(128 - end.size(), '\0');
    return page + end;
}

// A Write file laid out byte by byte: "Hello bold" then a centred "Next", with the word
// "bold" bold, in 12 points Arial, and a page break after "Next".
std::string HandBuiltFile()
{
    const std::string text = "Hello bold\r\nNext\f\r\n";  // 19 bytes: the text ends at 147
    // The text end is at byte 14, six page numbers at 18 to 29, the page count 5 at byte 96 (30 +
    // 66). Text is page 1 and characters page 2, so the first number, 3, is the paragraph page and
    // the last, 4, the font page. The damage cases write over these offsets and must move with
    // them.
    const std::string header = Words({0xBE31, 0, 0xAB00, 0, 0, 0, 0}) + Words({147, 0})
        + Words({3, 4, 4, 4, 4, 4}) + std::string(66, '\0') + Words({5});
    // Characters 128 to 134 plain, 134 to 138 bold (font 0, 24 half points), the rest plain;
    // a property is found at byte 4 of its page plus its offset, here 120.
    const std::string characters = Page(Words({128, 0}) + Words({134, 0, 0xFFFF})
                                            + Words({138, 0, 120}) + Words({147, 0, 0xFFFF}),
                                        std::string("\x02\x01\x01", 3) + std::string(1, '\x03'));
    // The first paragraph left, the second centred (jc 1 is the property's second byte).
    const std::string paragraphs =
        Page(Words({128, 0}) + Words({140, 0, 0xFFFF}) + Words({147, 0, 120}),
             std::string("\x02\x3D\x01", 3) + std::string(1, '\x02'));
    // One font, its entry 7 bytes long: family byte 0x20, five letters, closing zero. The explicit
    // length keeps that zero, and the literal is split because "\x20A" would read as one longer
    // escape.
    const std::string fonts = Page(Words({1, 7})
                                   + std::string("\x20"
                                                 "Arial\0",
                                                 7)
                                   + Words({0}));
    return Page(header) + Page(text) + characters + paragraphs + fonts;
}

CharacterFormat Bold()
{
    CharacterFormat format;
    format.bold = true;
    return format;
}

TEST(WriteFormat, AHandBuiltFileReadsAsItsStructureSays)
{
    const std::optional<Document> document = ReadWriteFile(HandBuiltFile());
    ASSERT_TRUE(document.has_value());
    ASSERT_EQ(document->fonts, (std::vector<Font>{{"Arial", FontFamily::Swiss}}));
    ASSERT_EQ(document->paragraphs.size(), 2u);
    // The "\r\n" that closes a paragraph is not part of its runs, while the page break "\f" stays
    // in the text.
    EXPECT_EQ(document->paragraphs[0].runs,
              (std::vector<TextRun>{{CharacterFormat(), "Hello "}, {Bold(), "bold"}}));
    EXPECT_EQ(document->paragraphs[0].format, ParagraphFormat());
    EXPECT_EQ(document->paragraphs[1].runs, (std::vector<TextRun>{{CharacterFormat(), "Next\f"}}));
    EXPECT_EQ(document->paragraphs[1].format.alignment, Alignment::Centre);
    EXPECT_TRUE(HasWriteHeader(HandBuiltFile()));
}

// Every feature the converter keeps, in more runs, tabs and fonts than one page holds.
Document EveryFeature()
{
    Document document;
    // At 32 bytes or more an entry (length 2, family 1, name 28, zero 1), twelve fonts overrun a
    // 128-byte page.
    for (int font = 0; font < 12; ++font)
        document.fonts.push_back({"Font face with a long name " + std::to_string(font),
                                  static_cast<FontFamily>((font % 6) << 4)});
    CharacterFormat italic;
    italic.italic = true;
    italic.font = 11;
    CharacterFormat underlined;
    underlined.underline = true;
    underlined.halfPoints = 40;
    CharacterFormat raised;
    raised.position = 6;
    raised.font = 3;
    CharacterFormat lowered;
    lowered.position = -4;
    lowered.bold = true;
    CharacterFormat pageNumber;
    pageNumber.pageNumber = true;
    ParagraphFormat indented;
    indented.leftIndent = 720;
    indented.rightIndent = 360;
    indented.firstIndent = -360;
    indented.lineSpacing = 480;
    indented.alignment = Alignment::Justified;
    indented.tabs = {{1440, false}, {2880, true}};
    ParagraphFormat right;
    right.alignment = Alignment::Right;
    for (int i = 1; i <= 14; ++i)
        right.tabs.push_back({i * 500, i % 2 == 0});
    // Tab, braces and backslash have a meaning of their own in RTF, so they come back as text only
    // if escaped on the way out.
    document.paragraphs.push_back(
        {indented, {{Bold(), "Bold"}, {italic, "\titalic"}, {underlined, " {under} \\lined"}}});
    document.paragraphs.push_back({right,
                                   {{raised, "x\xB2"},
                                    {lowered,
                                     "sub\x1F"
                                     "a"}}});
    document.paragraphs.push_back(
        {ParagraphFormat(), {{pageNumber, "\x01"}, {CharacterFormat(), "\f"}}});
    document.paragraphs.push_back({ParagraphFormat(), {}});
    // A format page has room for 20 entries of 6 bytes between its 4-byte start and its count
    // byte, so these 120 runs need several pages. Bold "b" differs from the run before it, which
    // keeps the two from being merged.
    for (int i = 0; i < 60; ++i) {
        CharacterFormat format;
        format.halfPoints = 16 + i;
        format.font = i % 12;
        document.paragraphs.push_back(
            {i % 2 ? indented : right, {{format, "run " + std::to_string(i)}, {Bold(), "b"}}});
    }
    return document;
}

TEST(WriteFormat, EveryFeatureRoundTripsThroughTheFileAndThroughRtf)
{
    const Document document = EveryFeature();
    const std::optional<std::string> bytes = WriteWriteFile(document);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size() % 128, 0u);
    EXPECT_EQ(ReadWriteFile(*bytes), document);
    EXPECT_EQ(RtfToDocument(DocumentToRtf(document)), document);
}

TEST(WriteFormat, ValuesWriteCannotHoldAreBroughtIntoItsRange)
{
    CharacterFormat huge;
    huge.halfPoints = 1000;
    ParagraphFormat tabs;
    for (int i = 1; i <= 20; ++i)
        tabs.tabs.push_back({i * 100, false});
    const Document document{{{"Arial", FontFamily::Swiss}}, {{tabs, {{huge, "big"}}}}};
    const std::optional<Document> read = ReadWriteFile(*WriteWriteFile(document));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->paragraphs[0].runs[0].format.halfPoints, 254);
    EXPECT_EQ(read->paragraphs[0].format.tabs.size(), 14u);
}

TEST(WriteFormat, DamagedFilesAreRefused)
{
    const std::string good = HandBuiltFile();
    // Overwrites as many bytes as it is given, so the size and every other offset stay as they
    // were.
    const auto with = [&good](std::size_t at, const std::string &bytes) {
        std::string damaged = good;
        damaged.replace(at, bytes.size(), bytes);
        return damaged;
    };
    // The second character entry starts at 256 + 10, after a 4-byte start and one 6-byte entry.
    // Its end 200 passes the text end 147, and 130 falls before the first entry's 134. Offset 0x80
    // leads to byte 4 + 128 = 132, beyond the page; a count of 0x30 would need 288 bytes.
    const struct {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 128)},
        {"cut short", good.substr(0, good.size() - 1)},
        {"another program's file", with(4, Words({0x1234}))},
        {"text end inside the header", with(14, Words({100, 0}))},
        {"text end past the file", with(14, Words({60000, 0}))},
        {"paragraph pages before the character pages", with(18, Words({1}))},
        {"font table past the last page", with(28, Words({9}))},
        {"a format ending past the text", with(256 + 10, Words({200, 0}))},
        {"a format ending before the one before", with(256 + 10, Words({130, 0}))},
        {"a property outside its page", with(256 + 14, Words({0x80}))},
        {"more formats than a page holds", with(256 + 127, "\x30")},
        {"a font entry past the file", with(512 + 2, Words({0x7000}))},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(ReadWriteFile(c.bytes).has_value()) << c.what;
}

TEST(WriteFormat, RtfFromOtherWritersReadsAsFarAsWriteCanHold)
{
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
        "{\\f1\\froman{\\*\\panose 02020603050405020304}Times New Roman;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}"
        "{\\*\\generator Another writer 1.0;}{\\info{\\title Kept out}}"
        "\\viewkind4\\uc1\\pard\\qc\\sl360\\slmult1\\f1\\fs20 caf\\'e9 \\u8364?\\lquote x\\rquote"
        "{\\b\\super 2}\\line{\\pict\\wmetafile8 0102}\\par\n"
        "\\pard\\tqr\\tx100\\tqdec\\tx200 a\\tab b\\~\\-c\\par}";
    const Document document = RtfToDocument(rtf);
    ASSERT_EQ(
        document.fonts,
        (std::vector<Font>{{"Arial", FontFamily::Swiss}, {"Times New Roman", FontFamily::Roman}}));
    ASSERT_EQ(document.paragraphs.size(), 3u);
    CharacterFormat small;
    small.font = 1;
    small.halfPoints = 20;
    // The group inherits the format around it, and its closing brace ends bold and raised.
    CharacterFormat raised = small;
    raised.bold = true;
    raised.position = 6;
    EXPECT_EQ(document.paragraphs[0].runs,
              (std::vector<TextRun>{{small, "caf\xE9 \x80\x91x\x92"}, {raised, "2"}}));
    EXPECT_EQ(document.paragraphs[0].format.alignment, Alignment::Centre);
    EXPECT_EQ(document.paragraphs[0].format.lineSpacing, 360);
    EXPECT_TRUE(document.paragraphs[1].runs.empty());
    // A new paragraph keeps the character format.
    EXPECT_EQ(document.paragraphs[2].runs,
              (std::vector<TextRun>{{small,
                                     "a\tb\xA0\x1F"
                                     "c"}}));
    // The right tab (\tqr) is kept as an ordinary one; \tqdec sets the flag.
    EXPECT_EQ(document.paragraphs[2].format.tabs,
              (std::vector<TabStop>{{100, false}, {200, true}}));
}

}  // namespace
