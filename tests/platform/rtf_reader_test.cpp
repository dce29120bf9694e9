/*
 * Feeds RTF to the reader and compares the resulting document with the paragraphs, runs, tabs and
 * lists expected of it. Most tests go through the fixture's read, which demands success and
 * returns a summary of the document, or through textOf, which needs only the characters. Both
 * leave the document in the fixture, so a test can go on to look at its lists or its layout. The
 * tests of cut, damaged and foreign data call the reader directly, because there a failed read is
 * a valid outcome, and what stays in the document matters.
 */
#include "platform/rtf/rtf_reader.h"

#include "rtf_test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextListFormat>

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace zq::rtf::test;
using zq::rtf::Reader;

// The expected tabs and paragraphs hold these as plain integers. Where a paragraph's list is
// compared, 0 means that it is in no list.
constexpr int leftTab = QTextOption::LeftTab;
constexpr int rightTab = QTextOption::RightTab;
constexpr int bullet = QTextListFormat::ListDisc;
constexpr int decimal = QTextListFormat::ListDecimal;

class RtfReaderTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    // Reads the RTF into the fixture's document; the read must succeed.
    std::vector<Paragraph> read(const QByteArray &rtf)
    {
        // A new reader for each call keeps an earlier error from showing up in this one.
        Reader reader;
        EXPECT_TRUE(reader.read(rtf, &document)) << reader.errorString().toStdString();
        EXPECT_FALSE(reader.hasError());
        return paragraphsOf(document);
    }

    // The paragraphs' texts joined by '\n', every character kept as it is in the document.
    QString textOf(const QByteArray &rtf)
    {
        read(rtf);
        QStringList texts;
        // The blocks are read one by one because toPlainText turns line separators into '\n' and
        // no-break spaces into plain ones, which would hide exactly the characters some cases are
        // about.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            texts.append(block.text());
        return texts.join(u'\n');
    }

    // Each test gets its own fixture and so an empty document; within a test, a later read
    // replaces what an earlier one left.
    QTextDocument document;
};

// What is not set here keeps the defaults of TextRun, so a run compares equal only if the reader
// added no further formatting. Sizes are in half-points as in \fs: 24 is 12 points.
TextRun plainRun(const std::string &text, const std::string &family, int halfPoints)
{
    TextRun run;
    run.text = text;
    run.family = family;
    run.halfPoints = halfPoints;
    return run;
}

// This and the next helpers take a run by value and hand back the changed copy, so they can be
// nested to build a run with several effects.
TextRun boldRun(TextRun run)
{
    run.bold = true;
    return run;
}
TextRun italicRun(TextRun run)
{
    run.italic = true;
    return run;
}
TextRun underlinedRun(TextRun run)
{
    run.underline = true;
    return run;
}
TextRun struckRun(TextRun run)
{
    run.strikeOut = true;
    return run;
}
TextRun colouredRun(TextRun run, const std::string &colour)
{
    run.colour = colour;
    return run;
}

// Indents, spacing, tabs and the list keep their defaults, which a test overrides where its input
// sets them.
Paragraph paragraph(const std::string &alignment, std::vector<TextRun> runs)
{
    Paragraph result;
    result.alignment = alignment;
    result.runs = std::move(runs);
    return result;
}

// The indents are in twips: the text stands at 720 and the first line starts 360 before it,
// leaving that room for the marker.
Paragraph listItem(int list, std::vector<TextRun> runs)
{
    Paragraph result = paragraph("left", std::move(runs));
    result.list = list;
    result.leftIndent = 720;
    result.firstLineIndent = -360;
    return result;
}

TEST_F(RtfReaderTest, ReadsAFileOfAnotherWordProcessor)
{
    QFile file(QStringLiteral(ZQ_TEST_DATA_DIR "/rtf/word_processor.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<Paragraph> paragraphs = read(file.readAll());

    const auto times = [](const std::string &text) {
        return plainRun(text, "Times New Roman", 24);
    };
    Paragraph indented = paragraph(
        "left", {times("Indented\tmiddle\tright\u2028second line {braces} \\ back\u00A0slash")});
    indented.leftIndent = 1080;
    indented.rightIndent = 720;
    indented.firstLineIndent = -360;
    indented.tabs = {{2880, leftTab}, {8640, rightTab}};

    Paragraph heading = paragraph("left", {boldRun(plainRun("Midgaard Notes", "Arial", 32))});
    heading.spaceBefore = 240;
    heading.spaceAfter = 60;
    Paragraph right = paragraph("right", {times("Right: \u20ac 5 \U0001F600 end")});
    right.lineSpacing = "150%";

    std::vector<Paragraph> expected = {
        heading,
        paragraph("justify",
                  {times("The "), boldRun(times("bold")), times(", "), italicRun(times("italic")),
                   times(", "), underlinedRun(times("underlined")), times(", "),
                   struckRun(times("struck")), times(", "), colouredRun(times("red"), "#ff0000"),
                   times(" and "),
                   colouredRun(plainRun("large blue", "Times New Roman", 36), "#0000ff"),
                   times(" words.")}),
        paragraph("centre",
                  {times("Centred caf\u00e9 \u201cquoted\u201d\u2014and "),
                   plainRun("\u041f\u0440\u0438\u0432\u0435\u0442", "Arial Cyr", 24),
                   times(" and "), plainRun("\u65e5\u672c", "\uff2d\uff33 \u660e\u671d", 24)}),
        right,
        indented,
        listItem(bullet, {times("First word bullet")}),
        listItem(bullet, {times("Second word bullet")}),
        listItem(decimal, {times("Numbered item")}),
        paragraph("left",
                  {times("A link: "), colouredRun(underlinedRun(times("example site")), "#0000ff"),
                   times(", a picture\ufffc and an object\ufffc done. with text kept")}),
        paragraph("left", {plainRun("#AREA  Midgaard~", "Courier New", 20)}),
    };
    // All paragraphs but the first and the last have 200 twips after them. The bounds skip index
    // 0, the heading with its own spacing, and index 9, the line in Courier New.
    for (size_t index = 1; index + 1 < expected.size(); ++index)
        expected[index].spaceAfter = 200;
    // The loop below indexes both lists, so a wrong count has to stop the test first.
    ASSERT_EQ(paragraphs.size(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index)
        EXPECT_EQ(paragraphs[index], expected[index]) << "paragraph " << index;

    // Five steps from the start lead to paragraph 5, the first bullet. The two bullets must share
    // one list, and the numbered item after them must be in a different one.
    const QTextBlock first = document.begin().next().next().next().next().next();
    ASSERT_NE(first.textList(), nullptr);
    EXPECT_EQ(first.textList(), first.next().textList()) << "both bullets in one list";
    EXPECT_NE(first.textList(), first.next().next().textList());
}

struct TextCase {
    // It also becomes part of the test's name, so it may hold only letters and digits, and no two
    // cases may share one.
    const char *name;
    QByteArray rtf;
    QString text;
};

// GoogleTest finds this overload by the argument's type and prints the case by its name instead of
// dumping its bytes.
void PrintTo(const TextCase &testCase, std::ostream *out)
{
    *out << testCase.name;
}

class RtfReaderTextTest : public RtfReaderTest, public testing::WithParamInterface<TextCase> { };

TEST_P(RtfReaderTextTest, ReadsTheText)
{
    EXPECT_EQ(textOf(GetParam().rtf), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfReaderTextTest,
    testing::Values(
        TextCase{"LastParDoesNotAddAParagraph", "{\\rtf1 a\\par}", u"a"_qs},
        TextCase{"EmptyLastParagraphKept", "{\\rtf1 a\\par\\par}", u"a\n"_qs},
        TextCase{"Paragraphs", "{\\rtf1 a\\par b\\par\\par c}", u"a\nb\n\nc"_qs},
        TextCase{"LineAndTab", "{\\rtf1 a\\line b\\tab c}", u"a\u2028b\tc"_qs},
        TextCase{"Escapes", "{\\rtf1 \\{\\}\\\\}", u"{}\\"_qs},
        TextCase{"SpecialCharacters",
                 "{\\rtf1 \\~\\-\\_\\emdash\\endash"
                 "\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}",
                 u"\u00a0\u00ad\u2011\u2014\u2013\u2018\u2019\u201c\u201d\u2022"_qs},
        TextCase{"UnicodeSkipsOneFallback", "{\\rtf1 a\\u8364?b}", u"a\u20acb"_qs},
        TextCase{"UnicodeWithoutFallback", "{\\rtf1\\uc0 a\\u8364 b}", u"a\u20acb"_qs},
        TextCase{"FallbackOfHexBytes", "{\\rtf1\\uc2 \\u8364\\'80\\'80x}", u"\u20acx"_qs},
        TextCase{"FallbackCountIsScoped", "{\\rtf1 {\\uc2\\u8364 ab}\\u8364 zq}",
                 u"\u20ac\u20acq"_qs},
        TextCase{"FallbackEndsWithTheGroup", "{\\rtf1 {\\uc3\\u8364 a}bc}", u"\u20acbc"_qs},
        TextCase{"NegativeUnicodeIsAboveHalf", "{\\rtf1 \\u-3913?}", u"\uf0b7"_qs},
        TextCase{"AnsiBytes", "{\\rtf1\\ansi caf\\'e9 \\'80\\'85}", u"caf\u00e9 \u20ac\u2026"_qs},
        TextCase{"UndefinedAnsiByteKept", "{\\rtf1 \\'81\\'8d\\'8f\\'90\\'9d}",
                 u"\u0081\u008d\u008f\u0090\u009d"_qs},
        TextCase{"ControlCharactersCarryNoText",
                 QByteArray("{\\rtf1\\uc0 a\\'00\\'0a\x01\0b\\u13 c\\'09\\u65532 d}", 43),
                 u"abc\td"_qs},
        TextCase{"ObjectWordAfterTextIsNoObject", "{\\rtf1 ab{cd\\object ef}gh}", u"abcdefgh"_qs},
        TextCase{"RawHighBytesAreAnsi", "{\\rtf1 caf\xe9}", u"caf\u00e9"_qs},
        TextCase{"DocumentCodePage", "{\\rtf1\\ansi\\ansicpg1251 \\'cf}", u"\u041f"_qs},
        TextCase{"DosCodePage", "{\\rtf1\\pc \\'82}", u"\u00e9"_qs},
        TextCase{"FontCharset",
                 "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset161 Greek;}}\\'e1\\f1\\'e1}",
                 u"\u00e1\u03b1"_qs},
        TextCase{"UnknownWordsIgnored", "{\\rtf1 a\\foo12 b\\bar c}", u"abc"_qs},
        TextCase{"StarredDestinationSkipped", "{\\rtf1 a{\\*\\foo hidden{\\b x}}b}", u"ab"_qs},
        TextCase{"UnknownGroupKeepsText", "{\\rtf1 a{\\foo b}c}", u"abc"_qs},
        TextCase{"PictureWithBinaryIsOneCharacter", "{\\rtf1 a{\\pict\\bin3 }}}}b}",
                 u"a\ufffcb"_qs},
        TextCase{"ObjectIsOneCharacter",
                 "{\\rtf1 a{\\object{\\*\\objdata 0102}{\\result{\\pict 01}}}b}", u"a\ufffcb"_qs},
        TextCase{"MarkerTextsSkipped", "{\\rtf1{\\pntext\\'b7\\tab}a{\\listtext 1.\\tab}b}",
                 u"ab"_qs},
        TextCase{"FieldShowsItsResult",
                 "{\\rtf1{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt shown}}}", u"shown"_qs},
        TextCase{"TableCellsAndRows", "{\\rtf1 a\\cell b\\cell\\row c}", u"a\tb\t\nc"_qs},
        TextCase{"HeaderAndInfoSkipped",
                 "{\\rtf1{\\info{\\title T}}{\\header h\\par}{\\stylesheet{Normal;}}a}", u"a"_qs},
        TextCase{"BytesAfterTheEndIgnored", "{\\rtf1 a}b}c", u"a"_qs}),
    [](const testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

TEST_F(RtfReaderTest, CharacterFormatsFollowGroupsAndResets)
{
    const std::vector<Paragraph> paragraphs =
        read("{\\rtf1\\deff1{\\fonttbl\\f0\\froman Times;\\f1\\fswiss Helvetica;}"
             "{\\colortbl;\\red255\\green0\\blue0;}"
             "a{\\b\\i\\ul\\strike\\cf1\\fs40\\f0 b}c\\b\\ul d\\b0\\ulnone e\\ul\\cf1 f\\ul0\\cf0 g"
             "\\fs18\\i h\\plain i\\fs0 j}");
    const auto helvetica = [](const std::string &text, int halfPoints = 24) {
        return plainRun(text, "Helvetica", halfPoints);
    };
    // \fs0 falls back to 24 half-points rather than giving a size of zero, so "i" and "j" have
    // equal formats and come back as a single run.
    const std::vector<TextRun> expected = {
        helvetica("a"),
        colouredRun(struckRun(underlinedRun(italicRun(boldRun(plainRun("b", "Times", 40))))),
                    "#ff0000"),
        helvetica("c"),
        underlinedRun(boldRun(helvetica("d"))),
        helvetica("e"),
        colouredRun(underlinedRun(helvetica("f")), "#ff0000"),
        helvetica("g"),
        italicRun(helvetica("h", 18)),
        helvetica("ij"),
    };
    ASSERT_EQ(paragraphs.size(), 1u);
    EXPECT_EQ(paragraphs[0].runs, expected);
}

// \qc and \li720 come after "one" but before its \par, and still apply to it. \pard then resets
// everything for the next paragraph. \tqc applies to the one \tx after it: the tab at 100 is
// centred, while the bar tab at 200 is read as a left one.
TEST_F(RtfReaderTest, ParagraphTakesThePropertiesInForceAtItsEnd)
{
    const std::vector<Paragraph> paragraphs =
        read("{\\rtf1 one\\qc\\li720\\par two\\pard\\ri1440\\tqc\\tx100\\tb200 three\\par}");
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[0].alignment, "centre");
    EXPECT_EQ(paragraphs[0].leftIndent, 720);
    EXPECT_EQ(paragraphs[1].alignment, "left");
    EXPECT_EQ(paragraphs[1].leftIndent, 0);
    EXPECT_EQ(paragraphs[1].rightIndent, 1440);
    const std::vector<Tab> tabs = {{100, QTextOption::CenterTab}, {200, leftTab}};
    EXPECT_EQ(paragraphs[1].tabs, tabs);
}

TEST_F(RtfReaderTest, MeasuresAtTheEndsOfTheRangeReadWithoutOverflow)
{
    // An exact line spacing is a negative \sl: the most negative one has no positive twin.
    const std::vector<Paragraph> paragraphs =
        read("{\\rtf1\\sl-2147483648\\li-2147483648\\ri2147483647 a\\par"
             "\\sl-99999999999 b}");
    ASSERT_EQ(paragraphs.size(), 2u);
    // Turning -2147483648 into a positive distance would overflow an int, so the result stops at
    // 2147483647. The left indent keeps its sign, so it can hold INT_MIN as it is.
    EXPECT_EQ(paragraphs[0].lineSpacing, "exactly 2147483647");
    EXPECT_EQ(paragraphs[0].leftIndent, INT_MIN);
    EXPECT_EQ(paragraphs[0].rightIndent, INT_MAX);
    EXPECT_EQ(paragraphs[1].lineSpacing, "exactly 2147483647") << "an overlong number is cut";
}

// No \par follows "two", so the end of the file closes the paragraph, with the properties that are
// in force there.
TEST_F(RtfReaderTest, LastParagraphWithoutAMarkKeepsItsProperties)
{
    const std::vector<Paragraph> paragraphs = read("{\\rtf1 one\\par\\qr\\li360 two}");
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[1].alignment, "right");
    EXPECT_EQ(paragraphs[1].leftIndent, 360);
}

TEST_F(RtfReaderTest, ReadsParagraphNumberingGroups)
{
    // The \pntext groups hold the marker as text for readers that know no lists, so it must not
    // appear in the runs. "Two" has no \pn group of its own and stays a bullet because no \pard
    // came in between. \pnlvlcont continues an item without a marker, so that paragraph is in no
    // list. The \f1 inside the groups must not leak out, hence Arial.
    const std::vector<Paragraph> paragraphs =
        read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
             "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
             "\\fi-720\\li720 One\\par{\\pntext\\f1\\'B7\\tab}Two\\par"
             "\\pard Plain\\par"
             "\\pard{\\pntext I.\\tab}{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart1{\\pntxta .}}Roman\\par"
             "\\pard{\\*\\pn\\pnlvlcont}Continued\\par}");
    ASSERT_EQ(paragraphs.size(), 5u);
    EXPECT_EQ(paragraphs[0].list, bullet);
    EXPECT_EQ(paragraphs[0].leftIndent, 720);
    EXPECT_EQ(paragraphs[0].firstLineIndent, -720);
    EXPECT_EQ(paragraphs[0].runs, std::vector<TextRun>{plainRun("One", "Arial", 24)});
    EXPECT_EQ(paragraphs[1].list, bullet);
    EXPECT_EQ(paragraphs[2].list, 0);
    EXPECT_EQ(paragraphs[3].list, int(QTextListFormat::ListUpperRoman));
    EXPECT_EQ(paragraphs[3].runs, std::vector<TextRun>{plainRun("Roman", "Arial", 24)});
    EXPECT_EQ(paragraphs[4].list, 0);

    const QTextBlock one = document.begin();
    EXPECT_EQ(one.textList(), one.next().textList());
    // Qt shifts a list further right for each step of its indent, which would come on top of the
    // paragraph's own margin, so the list must have none.
    EXPECT_EQ(one.textList()->format().indent(), 0);
    // The text starts at the left indent, the bullet in the hang before it.
    document.documentLayout()->documentSize();
    // The first line's indent of -720 would take it back to 0, yet its text has to start at 48
    // pixels, level with the later lines. The plain paragraph after the list shows that the indent
    // ends with it.
    EXPECT_DOUBLE_EQ(one.layout()->lineAt(0).x(), 720 / 15.0);
    EXPECT_DOUBLE_EQ(one.next().next().layout()->lineAt(0).x(), 0.0);
}

// There is no list table here to look up number 7, so the item falls back to a bullet instead of
// losing its marker. Number 0 means no list.
TEST_F(RtfReaderTest, UnknownListOverrideIsABullet)
{
    const std::vector<Paragraph> paragraphs = read("{\\rtf1\\ls7 item\\par\\pard\\ls0 not\\par}");
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[0].list, bullet);
    EXPECT_EQ(paragraphs[1].list, 0);
}

// The limit lies somewhere between 100 and 5000 levels. Past it the group's text is dropped, but
// its braces still have to be counted, or "b" would be lost and the read would fail.
TEST_F(RtfReaderTest, SkipsGroupsNestedTooDeep)
{
    const QByteArray deep = QByteArray(5000, '{') + "lost" + QByteArray(5000, '}');
    EXPECT_EQ(textOf("{\\rtf1 a" + deep + "b}"), u"ab"_qs);
    const QByteArray nested = QByteArray(100, '{') + "kept" + QByteArray(100, '}');
    EXPECT_EQ(textOf("{\\rtf1 a" + nested + "b}"), u"akeptb"_qs);
}

TEST_F(RtfReaderTest, CutOrDamagedFilesNeverBreakTheReader)
{
    QFile file(QStringLiteral(ZQ_TEST_DATA_DIR "/rtf/word_processor.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    Reader reader;
    // The longest cut ends just before the last closing brace, so the outer group is left open in
    // each of them and the read must fail. The steps of 37 bytes let the cuts fall inside words,
    // numbers and hex data as well as between them.
    for (qsizetype length = 5; length <= whole.lastIndexOf('}'); length += 37) {
        EXPECT_FALSE(reader.read(whole.first(length), &document)) << "cut at " << length;
        EXPECT_TRUE(reader.hasError());
    }
    // Overwrite bytes with the characters that matter most to RTF, at spread-out places.
    const char marks[] = {'{', '}', '\\', '\'', '-', '9', '\0'};
    QByteArray damaged = whole;
    // Starting at 7 leaves the opening {\rtf1 intact; without it the data would be rejected at
    // once and the rest would go untested. The marks hold one byte each, so sizeof gives their
    // number, and the zero byte is one of them.
    for (qsizetype index = 7, mark = 0; index < damaged.size(); index += 53, ++mark)
        damaged[index] = marks[mark % sizeof marks];
    // The result is left open, since overwritten braces may or may not leave the file balanced.
    // What counts is that the reader comes to an end and some text survives.
    reader.read(damaged, &document);
    EXPECT_FALSE(document.toPlainText().isEmpty());
}

TEST_F(RtfReaderTest, EveryParagraphIsLaidOutForTheViewThatShowsIt)
{
    const QByteArray cases[] = {
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\fs28 One line.\\par}",
        "{\\rtf1 One line without a mark}",
        "{\\rtf1 first\\par second\\par}",
        "{\\rtf1 cut short",
    };
    // With the layout made before the read, the document has to report its changes to it. A block
    // the layout was not told about would have no height, and the view would show nothing for it.
    QAbstractTextDocumentLayout *layout = document.documentLayout();  // a view's, made first
    for (const QByteArray &rtf : cases) {
        // The last case is cut short and fails to read, but what it leaves in the document has to
        // be laid out all the same.
        Reader().read(rtf, &document);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            EXPECT_GT(layout->blockBoundingRect(block).height(), 0) << rtf.toStdString();
    }
}

TEST_F(RtfReaderTest, RejectsDataThatIsNotRtf)
{
    document.setPlainText(QStringLiteral("kept"));
    Reader reader;
    // The last entry stops one character short of {\rtf. Data refused at the start must leave the
    // document alone, unlike data that turns out to be cut later on, which replaces the old text.
    for (const QByteArray &data : {QByteArray(), QByteArray("#AREA"), QByteArray("{\\rt")}) {
        EXPECT_FALSE(reader.read(data, &document)) << data.toStdString();
        EXPECT_TRUE(reader.hasError());
        EXPECT_FALSE(reader.errorString().isEmpty());
        EXPECT_EQ(document.toPlainText(), u"kept"_qs);
    }
}

TEST_F(RtfReaderTest, TruncatedDataKeepsWhatWasReadAndFails)
{
    Reader reader;
    // Two groups are still open at the end, the bold one and the outer one. The paragraph in
    // progress is kept too, although it has no \par.
    EXPECT_FALSE(reader.read("{\\rtf1 first\\par {\\b second", &document));
    EXPECT_TRUE(reader.hasError());
    EXPECT_EQ(document.toPlainText(), u"first\nsecond"_qs);

    // The same reader is used again on purpose, and the document must hold only the new text, with
    // nothing left of the failed read.
    EXPECT_TRUE(reader.read("{\\rtf1 whole}", &document));
    EXPECT_FALSE(reader.hasError()) << "a good read clears the last error";
    EXPECT_EQ(document.toPlainText(), u"whole"_qs);
}

}  // namespace
