/*
 * Builds documents with a text cursor, writes them as RTF, reads the result back and compares the
 * two documents. The table of cases goes through one parameterised test, which reduces both
 * documents to plain paragraphs with paragraphsOf, so the exact RTF spelling does not matter
 * there. The remaining tests look at the written bytes themselves, or at content that is meant to
 * come back in another form, such as images and indent levels. Because the reader takes part in
 * the round trips, a failure there can come from either side; the messages therefore include the
 * RTF.
 */
#include "platform/rtf/rtf_charset.h"
#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_writer.h"

#include "rtf_test_support.h"

#include <QImage>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace zq::rtf::test;
using zq::rtf::Reader;
using zq::rtf::Writer;

// Starts from an empty format, so just the properties that the callback sets are present. This
// lets a case build a format inside a call.
QTextCharFormat charFormat(const std::function<void(QTextCharFormat &)> &change)
{
    QTextCharFormat format;
    change(format);
    return format;
}

QTextBlockFormat blockFormat(const std::function<void(QTextBlockFormat &)> &change)
{
    QTextBlockFormat format;
    change(format);
    return format;
}

// The build function gets a cursor at the start of an empty document and fills it.
struct RoundTripCase {
    const char *name;
    std::function<void(QTextCursor &)> build;
};

void PrintTo(const RoundTripCase &testCase, std::ostream *out)
{
    *out << testCase.name;
}

class RtfWriterTest : public testing::Test {
protected:
    // Runs before the first fixture object is made, so the application exists by the time the
    // QTextDocument members are constructed. The parameterised fixture inherits it.
    static void SetUpTestSuite() { ensureApplication(); }

    // The document written and read back.
    void roundTrip()
    {
        // Kept in a member so that the tests can search it and print it on failure.
        written = Writer().write(original);
        Reader reader;
        // ASSERT_TRUE needs a function that returns void. On failure it leaves this helper, not
        // the calling test.
        ASSERT_TRUE(reader.read(written, &readBack)) << reader.errorString().toStdString();
    }

    QTextDocument original;
    QTextDocument readBack;
    QByteArray written;
};

// RtfWriterTest already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class RtfRoundTripTest : public RtfWriterTest,
                         public testing::WithParamInterface<RoundTripCase> { };

TEST_P(RtfRoundTripTest, ReadsBackTheSameTextAndFormats)
{
    QTextCursor cursor(&original);
    GetParam().build(cursor);
    roundTrip();
    const std::vector<Paragraph> expected = paragraphsOf(original);
    const std::vector<Paragraph> actual = paragraphsOf(readBack);
    // Stops the test when the counts differ, since the loop below indexes both vectors by the
    // expected size.
    ASSERT_EQ(actual.size(), expected.size()) << written.toStdString();
    for (size_t index = 0; index < expected.size(); ++index)
        EXPECT_EQ(actual[index], expected[index]) << "paragraph " << index << "\n"
                                                  << written.toStdString();
}

const QTextOption::Tab tabAt(int twips, QTextOption::TabType type)
{
    QTextOption::Tab tab(zq::rtf::twipsToPixels(twips), type);
    // A delimiter tab lines text up on a given character, here the full stop.
    if (type == QTextOption::DelimiterTab)
        tab.delimiter = u'.';
    return tab;
}

// Appends a list after the current paragraph and leaves the cursor at the end of its last item.
// The items must not be empty, as the first one is taken without a check.
void addList(QTextCursor &cursor, QTextListFormat::Style style, const QStringList &items)
{
    QTextListFormat format;
    format.setStyle(style);
    // createList turns the cursor's current block into the first item, so a new block is opened
    // first to keep the preceding paragraph out of the list.
    cursor.insertBlock();
    QTextList *list = cursor.createList(format);
    cursor.insertText(items.first());
    for (qsizetype index = 1; index < items.size(); ++index) {
        cursor.insertBlock();
        list->add(cursor.block());
        cursor.insertText(items[index]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Features, RtfRoundTripTest,
    testing::Values(
        RoundTripCase{"PlainText", [](QTextCursor &c) { c.insertText(u"Hello, world."_qs); }},
        RoundTripCase{"EmptyDocument", [](QTextCursor &) {}},
        RoundTripCase{"ParagraphsAndEmptyOnes",
                      [](QTextCursor &c) {
                          // Gives four paragraphs, "one", an empty one, "three" and a last empty
                          // one, so that empty paragraphs are tested both in the middle and at the
                          // end.
                          c.insertText(u"one"_qs);
                          c.insertBlock();
                          c.insertBlock();
                          c.insertText(u"three"_qs);
                          c.insertBlock();
                      }},
        RoundTripCase{"Fonts",
                      [](QTextCursor &c) {
                          c.insertText(u"mono "_qs, charFormat([](QTextCharFormat &f) {
                                           f.setFontFamilies({u"Courier New"_qs});
                                       }));
                          c.insertText(u"sans"_qs, charFormat([](QTextCharFormat &f) {
                                           f.setFontFamilies({u"Arial"_qs});
                                       }));
                          // The empty format is passed explicitly, because insertText without one
                          // would carry on in the font of the text before the cursor.
                          c.insertText(u" default"_qs, QTextCharFormat());
                      }},
        RoundTripCase{"Sizes",
                      [](QTextCursor &c) {
                          // 7.5 and 36.5 points are 15 and 73 half-points, odd numbers that would
                          // be lost if sizes were kept in whole points.
                          for (const double points : {7.5, 12.0, 36.5, 72.0})
                              c.insertText(QString::number(points), charFormat([=](auto &f) {
                                               f.setFontPointSize(points);
                                           }));
                      }},
        RoundTripCase{"BoldItalicUnderlineStrikeOut",
                      [](QTextCursor &c) {
                          // One format object is changed step by step, so neighbouring runs differ
                          // in some attributes and share others. The later steps switch attributes
                          // off while underline and strike-out stay on.
                          QTextCharFormat format;
                          c.insertText(u"plain "_qs, format);
                          format.setFontWeight(QFont::Bold);
                          c.insertText(u"bold "_qs, format);
                          format.setFontItalic(true);
                          c.insertText(u"bold italic "_qs, format);
                          format.setFontUnderline(true);
                          c.insertText(u"and underlined "_qs, format);
                          format.setFontStrikeOut(true);
                          c.insertText(u"all four "_qs, format);
                          format.setFontWeight(QFont::Normal);
                          format.setFontItalic(false);
                          c.insertText(u"underlined struck "_qs, format);
                          format.setFontUnderline(false);
                          c.insertText(u"struck "_qs, format);
                          c.insertText(u"plain again"_qs, QTextCharFormat());
                      }},
        RoundTripCase{"Colours",
                      [](QTextCursor &c) {
                          // Red comes back after another colour, so a colour used twice is covered
                          // too.
                          for (const QColor colour :
                               {QColor(255, 0, 0), QColor(1, 128, 254), QColor(255, 0, 0)})
                              c.insertText(u"x"_qs,
                                           charFormat([=](auto &f) { f.setForeground(colour); }));
                          c.insertText(u"automatic"_qs, QTextCharFormat());
                      }},
        RoundTripCase{"Alignments",
                      [](QTextCursor &c) {
                          const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter,
                                                              Qt::AlignRight, Qt::AlignJustify};
                          for (const Qt::Alignment alignment : alignments) {
                              // The document's first block stays empty with default alignment, so
                              // the comparison covers five paragraphs.
                              c.insertBlock(
                                  blockFormat([=](auto &f) { f.setAlignment(alignment); }));
                              c.insertText(u"text"_qs);
                          }
                      }},
        RoundTripCase{"Indents",
                      [](QTextCursor &c) {
                          using zq::rtf::twipsToPixels;
                          c.setBlockFormat(blockFormat([](auto &f) {
                              f.setLeftMargin(twipsToPixels(720));
                              f.setRightMargin(twipsToPixels(1440));
                              f.setTextIndent(twipsToPixels(-360));
                          }));
                          c.insertText(u"hanging"_qs);
                          c.insertBlock(blockFormat([](auto &f) {
                              // 7 and 361 twips are not whole pixels at 15 twips each, so rounding
                              // to pixels on the way would show as a difference.
                              f.setLeftMargin(twipsToPixels(7));
                              f.setTextIndent(twipsToPixels(361));
                          }));
                          c.insertText(u"odd twips"_qs);
                      }},
        RoundTripCase{"SpacingAndLineHeights",
                      [](QTextCursor &c) {
                          using zq::rtf::twipsToPixels;
                          c.setBlockFormat(blockFormat([](auto &f) {
                              f.setTopMargin(twipsToPixels(240));
                              f.setBottomMargin(twipsToPixels(120));
                              f.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
                          }));
                          c.insertText(u"one and a half"_qs);
                          c.insertBlock(blockFormat([](auto &f) {
                              // 300 twips are 20 pixels, which the comparison reports as "at least
                              // 300".
                              f.setLineHeight(twipsToPixels(300), QTextBlockFormat::MinimumHeight);
                          }));
                          c.insertText(u"at least"_qs);
                          c.insertBlock(blockFormat([](auto &f) {
                              f.setLineHeight(twipsToPixels(285), QTextBlockFormat::FixedHeight);
                          }));
                          c.insertText(u"exactly"_qs);
                      }},
        RoundTripCase{"TabStops",
                      [](QTextCursor &c) {
                          c.setBlockFormat(blockFormat([](auto &f) {
                              // 2881 and 5000 twips fall between whole pixels, and the four stops
                              // cover the four tab types.
                              f.setTabPositions({tabAt(720, QTextOption::LeftTab),
                                                 tabAt(2881, QTextOption::CenterTab),
                                                 tabAt(5000, QTextOption::RightTab),
                                                 tabAt(8640, QTextOption::DelimiterTab)});
                          }));
                          c.insertText(u"a\tb\tc\td"_qs);
                      }},
        RoundTripCase{"Lists",
                      [](QTextCursor &c) {
                          c.insertText(u"before"_qs);
                          addList(c, QTextListFormat::ListDisc, {u"one"_qs, u"two"_qs});
                          // The fresh block format belongs to no list, which ends the list. A
                          // plain insertBlock() would copy the current format and make "between"
                          // another item.
                          c.insertBlock(QTextBlockFormat());
                          c.insertText(u"between"_qs);
                          addList(c, QTextListFormat::ListDecimal, {u"first"_qs, u"second"_qs});
                          // Follows the decimal list with no paragraph between them, so the change
                          // of style has to survive on its own.
                          addList(c, QTextListFormat::ListUpperRoman, {u"roman"_qs});
                      }},
        RoundTripCase{"SpecialCharacters",
                      [](QTextCursor &c) {
                          // The line separator U+2028 breaks the line without starting a
                          // paragraph. Braces and the backslash are RTF syntax and have to be
                          // escaped to come back as text.
                          c.insertText(u"tab\tline\u2028nbsp\u00a0soft\u00adhyphen\u2011"
                                       u"{braces} back\\slash"_qs);
                      }},
        RoundTripCase{"CharactersBeyondAscii",
                      [](QTextCursor &c) {
                          // Mixes characters of code page 1252, two C1 control characters,
                          // Cyrillic, Japanese, an emoji that takes two UTF-16 units, and U+FFFF,
                          // the highest value a single unit can hold.
                          c.insertText(u"caf\u00e9 \u20ac\u2026 \u0081\u009d \u041f\u0440\u0438 "
                                       u"\u65e5\u672c \U0001F600 \uffff"_qs);
                      }},
        RoundTripCase{"TextThatLooksLikeParameters",
                      [](QTextCursor &c) {
                          QTextCharFormat bold;
                          bold.setFontWeight(QFont::Bold);
                          // Text starting with a digit or a minus right after a control word would
                          // be read as its parameter: \b followed by 1 is \b1. A leading space
                          // would be swallowed as the delimiter, so the texts with spaces test
                          // that too.
                          c.insertText(u"1"_qs, bold);
                          c.insertText(u"  2 spaces"_qs, QTextCharFormat());
                          c.insertText(u"-3"_qs, bold);
                          c.insertText(u" ;"_qs, QTextCharFormat());
                      }}),
    [](const testing::TestParamInfo<RoundTripCase> &info) { return std::string(info.param.name); });

TEST_F(RtfWriterTest, WritesSevenBitRtfWithBalancedGroups)
{
    QTextCursor cursor(&original);
    cursor.insertText(u"caf\u00e9 {x} \u041f \U0001F600"_qs);
    written = Writer().write(original);

    EXPECT_TRUE(written.startsWith("{\\rtf1\\ansi\\ansicpg1252")) << written.toStdString();
    int depth = 0;
    for (qsizetype index = 0; index < written.size(); ++index) {
        // Plain char may be signed, and a byte above 0x7F would then be negative and pass the
        // comparison with 0x80.
        const unsigned char byte = written[index];
        ASSERT_LT(byte, 0x80) << "at " << index;
        if (byte == '\\')
            ++index;  // an escaped character is not a group mark
        else if (byte == '{')
            ++depth;
        else if (byte == '}') {
            // The value before the decrement is compared, so a closing brace with no open group
            // fails at once, even if a later opening brace would even out the total.
            ASSERT_GT(depth--, 0) << "at " << index;
        }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_TRUE(written.contains("caf\\'e9")) << "code page 1252 text as \\'hh";
    EXPECT_TRUE(written.contains("\\u1055?")) << "other text as \\uN with a fallback";
    EXPECT_TRUE(written.contains("\\u-10179?\\u-8704?")) << "one \\uN per UTF-16 unit";
}

TEST_F(RtfWriterTest, ObjectCutShortAfterABackslashIsWrittenClosed)
{
    QTextDocument document;
    // The input ends with two groups open and a lone backslash. The result of this read is not
    // checked; what matters is the content it leaves in the document.
    Reader().read("{\\rtf1 a{\\object\\objemb x\\", &document);
    const QByteArray written = Writer().write(document);
    QTextDocument again;
    // A backslash copied out just before the closing brace would turn it into the escaped
    // character \} and leave the group open, so reading the output again tests the ending.
    EXPECT_TRUE(Reader().read(written, &again)) << written.toStdString();
    EXPECT_EQ(again.toRawText(), document.toRawText());
}

TEST_F(RtfWriterTest, EveryAnsiByteRoundTripsAsItself)
{
    QByteArray bytes;
    // The counter is an int, as an unsigned char would wrap from 0xFF to 0 and never end the loop.
    // Starting at 0x20 leaves out tabs and line ends but includes the braces and the backslash.
    for (int byte = 0x20; byte <= 0xFF; ++byte)
        bytes.append(char(byte));
    const QString text = zq::rtf::decodeCodePage(bytes, zq::rtf::ansiCodePage);
    QTextCursor(&original).insertText(text);
    roundTrip();
    EXPECT_EQ(readBack.toRawText(), text);
    EXPECT_FALSE(QString::fromLatin1(written).contains(QRegularExpression(u"\\\\u-?[0-9]"_qs)))
        << "no character of the set needs \\uN";
}

TEST_F(RtfWriterTest, LeavesImagesOutAndKeepsTheText)
{
    QTextCursor cursor(&original);
    cursor.insertText(u"before"_qs);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Registers the picture under the name insertImage uses, so the document holds an image that
    // can be loaded.
    original.addResource(QTextDocument::ImageResource, QUrl(u"red.png"_qs), image);
    cursor.insertImage(u"red.png"_qs);
    cursor.insertText(u"after"_qs);
    roundTrip();
    EXPECT_EQ(readBack.toPlainText(), u"beforeafter"_qs);
}

TEST_F(RtfWriterTest, IndentLevelsBecomeLeftIndent)
{
    QTextCursor cursor(&original);
    cursor.setBlockFormat(blockFormat([](auto &f) {
        f.setIndent(2);
        f.setLeftMargin(zq::rtf::twipsToPixels(100));
    }));
    cursor.insertText(u"indented"_qs);
    roundTrip();
    // Twice the indent width is added to the 100 twips of margin. At a width of 40 pixels that is
    // 80 pixels, or 1200 twips, giving 1300.
    const int expected = 100 + zq::rtf::pixelsToTwips(2 * original.indentWidth());
    EXPECT_EQ(paragraphsOf(readBack).at(0).leftIndent, expected) << written.toStdString();
}

}  // namespace
