#include "../platform/test_application.h"

#include "checker/bitvector_list.h"
#include "platform/plain_text_layout.h"
#include "platform/rich_edit_view.h"
#include "workbench/area_highlighter.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>

#include <set>
#include <tuple>

namespace {

using Token = CAreaHighlighter::TokenClass;

// Each line's tokens are listed in the table below.
const QByteArray kArea = "#AREA Harbour Docks~\n"                   // 0
                         "#MOBILES\n"                               // 1
                         "#3050\n"                                  // 2
                         "harbourmaster~\n"                         // 3
                         "the harbourmaster~\n"                     // 4
                         "The old man leans on the rail.\n"         // 5
                         "~\n"                                      // 6
                         "He keeps ACT_WATCH on the tides.\n"       // 7
                         "~\n"                                      // 8
                         "S ACT_IS_NPC|ACT_SENTINAL 0 -500 BV03\n"  // 9
                         "% 8 60 kick~\n"                           // 10
                         "#0\n"                                     // 11
                         "#OBLIVION\n"                              // 12
                         "#$\n";                                    // 13

struct Range {
    int line;
    int from;
    int length;
    Token token;
};

const Range kTokens[] = {
    {0, 0, 5, Token::Keyword},     {0, 6, 13, Token::StringText}, {0, 19, 1, Token::StringEnd},
    {1, 0, 8, Token::Keyword},     {2, 0, 5, Token::Vnum},        {3, 0, 13, Token::StringText},
    {3, 13, 1, Token::StringEnd},  {4, 0, 17, Token::StringText}, {4, 17, 1, Token::StringEnd},
    {5, 0, 30, Token::StringText}, {6, 0, 1, Token::StringEnd},   {7, 0, 32, Token::StringText},
    {8, 0, 1, Token::StringEnd},   {9, 2, 10, Token::Constant},   {9, 13, 12, Token::UnknownName},
    {9, 26, 1, Token::Number},     {9, 28, 4, Token::Number},     {9, 33, 4, Token::Constant},
    {10, 2, 1, Token::Number},     {10, 4, 2, Token::Number},     {10, 7, 4, Token::StringText},
    {10, 11, 1, Token::StringEnd}, {11, 0, 2, Token::Vnum},       {12, 0, 9, Token::UnknownName},
    {13, 0, 2, Token::Keyword},
};

using Found = std::set<std::tuple<int, int, int, QString>>;

QString Colour(const QTextCharFormat &format)
{
    return format.foreground().color().name()
        + (format.underlineStyle() == QTextCharFormat::WaveUnderline ? "~" : "");
}

class AreaHighlighter : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    AreaHighlighter()
    {
        m_constants.add("ACT_IS_NPC", 1);
        m_view.SetTextBytes(kArea, SF_TEXT);
    }

    // The ranges the highlighter draws, with their colours, for lines `first` to `last`.
    Found Drawn(int first, int last)
    {
        Found found;
        for (int line = first; line <= last; ++line) {
            QList<QTextLayout::FormatRange> formats;
            m_highlighter.AddFormats(m_view.document()->findBlockByNumber(line), formats);
            for (const QTextLayout::FormatRange &range : formats)
                found.insert({line, range.start, range.length, Colour(range.format)});
        }
        return found;
    }

    static Found Expected(int first, int last)
    {
        Found found;
        for (const Range &range : kTokens) {
            if (range.line >= first && range.line <= last) {
                found.insert({range.line, range.from, range.length,
                              Colour(CAreaHighlighter::FormatOf(range.token))});
            }
        }
        return found;
    }

    zq::BitvectorList m_constants;
    CRichEditView m_view;
    bool m_enabled = true;
    CAreaHighlighter m_highlighter{*m_view.document(), m_constants, [this] { return m_enabled; }};
};

TEST_F(AreaHighlighter, ColoursEachTokenClassOnItsRange)
{
    std::set<QString> colours;
    for (const Token token : {Token::Keyword, Token::Vnum, Token::StringText, Token::StringEnd,
                              Token::Number, Token::Constant, Token::UnknownName})
        colours.insert(Colour(CAreaHighlighter::FormatOf(token)));
    EXPECT_EQ(colours.size(), 7u) << "every class looks different";

    EXPECT_EQ(Drawn(0, 13), Expected(0, 13));
}

TEST_F(AreaHighlighter, ALineDrawnAloneIsReadFromTheLinesAboveIt)
{
    // The second line of a description is string text, whatever it holds.
    EXPECT_EQ(Drawn(7, 7), Expected(7, 7));
    EXPECT_EQ(Drawn(9, 9), Expected(9, 9));
}

TEST_F(AreaHighlighter, ATildeTypedIntoAStringRereadsTheLinesBelow)
{
    Drawn(0, 13);
    QSignalSpy below(&m_highlighter, &CAreaHighlighter::LinesBelowChanged);
    QTextCursor cursor(m_view.document()->findBlockByNumber(5));
    cursor.insertText(QStringLiteral("~"));
    Drawn(5, 5);
    QApplication::processEvents();
    EXPECT_EQ(below.count(), 1);

    // The long description ended early: "~" on line 6 now ends the description, and line 7
    // is read as the record's numbers, where ACT_WATCH is a name the list does not know.
    const Found line7 = Drawn(7, 7);
    EXPECT_EQ(line7.count({7, 9, 9, Colour(CAreaHighlighter::FormatOf(Token::UnknownName))}), 1u);
}

TEST_F(AreaHighlighter, DrawsNothingWhileTurnedOff)
{
    m_enabled = false;
    EXPECT_TRUE(Drawn(0, 13).empty());
}

TEST_F(AreaHighlighter, ALineFarDownIsDrawnPlainUntilTheLinesAboveItHaveBeenRead)
{
    // A description far longer than the lines read at once, then a record's numbers.
    QByteArray area = "#MOBILES\n#3001\nrat~\na rat~\nA rat.\n~\n";
    for (int line = 0; line < 20000; ++line)
        area += "The rat gnaws on ACT_NOTHING.\n";
    area += "~\nS ACT_IS_NPC 0\n";
    m_view.SetTextBytes(area, SF_TEXT);
    m_view.CompleteLoad();
    const int numbers = m_view.document()->blockCount() - 2;

    EXPECT_TRUE(Drawn(numbers, numbers).empty());
    QSignalSpy read(&m_highlighter, &CAreaHighlighter::LinesBelowChanged);
    for (int slice = 0; slice < 1000 && read.isEmpty(); ++slice)
        QApplication::processEvents();
    ASSERT_EQ(read.count(), 1);

    const QString constant = Colour(CAreaHighlighter::FormatOf(Token::Constant));
    const QString number = Colour(CAreaHighlighter::FormatOf(Token::Number));
    EXPECT_EQ(Drawn(numbers, numbers),
              Found({{numbers, 2, 10, constant}, {numbers, 13, 1, number}}));
    EXPECT_EQ(Drawn(numbers - 2, numbers - 2),
              Found({{numbers - 2, 0, 29, Colour(CAreaHighlighter::FormatOf(Token::StringText))}}));
}

// The view's plain-text layout asks only for the lines it draws and never changes the text.
class RecordingDecorator : public CLineDecorator {
public:
    void AddFormats(const QTextBlock &block, QList<QTextLayout::FormatRange> &) override
    {
        m_asked.insert(block.blockNumber());
    }
    std::set<int> m_asked;
};

TEST(LineDecorator, IsAskedForTheLinesDrawnOnly)
{
    EnsureApplication();
    CRichEditView view;
    QByteArray lines;
    for (int line = 0; line < 5000; ++line)
        lines += "#" + QByteArray::number(line) + "\n";
    view.SetTextBytes(lines, SF_TEXT);
    view.CompleteLoad();
    RecordingDecorator decorator;
    view.SetLineDecorator(&decorator);
    view.resize(400, 300);
    const int undoSteps = view.document()->availableUndoSteps();

    QImage image(400, 300, QImage::Format_RGB32);
    view.viewport()->render(&image);

    ASSERT_FALSE(decorator.m_asked.empty());
    EXPECT_EQ(*decorator.m_asked.begin(), 0);
    EXPECT_LT(*decorator.m_asked.rbegin(), 100) << "a screen holds far fewer lines";
    EXPECT_FALSE(view.document()->isModified());
    EXPECT_EQ(view.document()->availableUndoSteps(), undoSteps);
}

}  // namespace
