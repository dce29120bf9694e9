// The colours of an area drawn from the checker's reading map: each role on its range, the
// text after the stop greyed with its mark in the gutter, and how the colours follow edits
// until the text's next reading comes.

#include "../platform/test_application.h"

#include "checker/bitvector_list.h"
#include "platform/rich_edit_view.h"
#include "workbench/area_highlighter.h"
#include "workbench/area_reading.h"
#include "workbench/checker_lines.h"
#include "workbench/finding_list.h"
#include "workbench/line_number_gutter.h"
#include "workbench/reading_worker.h"
#include "workbench/text_edits.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <set>
#include <tuple>

namespace {

using Role = zq::TokenRole;

// Each line's ranges are listed in the table below.
const QByteArray kArea = "#AREA Harbour Docks~\n"            // 0
                         "#ROOMS\n"                          // 1
                         "#3050\n"                           // 2
                         "The Pier~\n"                       // 3
                         "A long pier.\n"                    // 4
                         "~\n"                               // 5
                         "0 ROOM_NO_MOB SECT_SEA 0 0 0\n"    // 6
                         "D0\n"                              // 7
                         "North.\n"                          // 8
                         "~\n"                               // 9
                         "~\n"                               // 10
                         "0 0 3051 EXIT_SIZE_LARGE\n"        // 11
                         "D2\n"                              // 12
                         "~\n"                               // 13
                         "~\n"                               // 14
                         "0 0 9901 EXIT_SIZE_LARGE\n"        // 15
                         "S\n"                               // 16
                         "#3051\n"                           // 17
                         "The Shop~\n"                       // 18
                         "~\n"                               // 19
                         "0 0 SECT_CITY 0 0 0\n"             // 20
                         "S\n"                               // 21
                         "#0\n"                              // 22
                         "#RESETS\n"                         // 23
                         "* the pier's crate\n"              // 24
                         "O 0 3060 0 3050\n"                 // 25
                         "S\n"                               // 26
                         "#$\n"                              // 27
                         "Notes the server never reads.\n";  // 28

// Lines count from 0 and columns from the start of the line, as findBlockByNumber and the start of
// a format range do. The format is the text Key makes, so two looks compare as plain strings.
struct Range {
    int line;
    int from;
    int length;
    QString format;
};

// Boils a format down to its foreground colour, underline style, background and italics. Formats
// that differ in anything else, such as weight, get the same key and count as one look in these
// tests.
QString Key(const QTextCharFormat &format)
{
    // A background that is not set is left out, not read: a default brush has a colour too, black,
    // and would pass for a black background.
    return format.foreground().color().name() + u'/' + QString::number(int(format.underlineStyle()))
        + u'/'
        + (format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color().name()
                                                            : QString())
        + (format.fontItalic() ? QStringLiteral("/italic") : QString());
}

QString Of(Role role, bool resolves = true)
{
    return Key(CAreaHighlighter::FormatOf(role, resolves));
}

// A constant of the namespace, so UnreadFormat is called during static initialisation, before any
// suite's set-up has made the application object.
const QString kUnread = Key(CAreaHighlighter::UnreadFormat());

// A format's name for a reader of a failed test.
std::string NameOf(const QString &key)
{
    static const std::pair<Role, const char *> names[] = {
        {Role::SectionKeyword, "keyword"},
        {Role::VnumDefinition, "definition"},
        {Role::VnumReference, "reference"},
        {Role::String, "string"},
        {Role::Tilde, "tilde"},
        {Role::Number, "number"},
        {Role::NamedConstant, "constant"},
        {Role::UnknownName, "unknown"},
        {Role::Letter, "letter"},
        {Role::Word, "word"},
        {Role::Skipped, "skipped"},
    };
    // The first match wins, so two roles that looked alike would share a name and a mix-up between
    // them would go unseen. The first test rules that out for the roles named here by requiring
    // their looks to differ.
    for (const auto &[role, name] : names) {
        if (key == Of(role))
            return name;
    }
    if (key == Of(Role::VnumReference, false))
        return "unresolved";
    // A look with no name comes back as its raw key, so a failed test still shows the colour that
    // was drawn.
    return key == kUnread ? "unread" : key.toStdString();
}

const std::vector<Range> &Expected()
{
    // Built at the first call and kept, as each call of ExpectedOn walks the whole table.
    static const std::vector<Range> ranges = {
        {0, 0, 5, Of(Role::SectionKeyword)},
        {0, 6, 13, Of(Role::String)},
        {0, 19, 1, Of(Role::Tilde)},
        {1, 0, 6, Of(Role::SectionKeyword)},
        {2, 0, 5, Of(Role::VnumDefinition)},
        {3, 0, 8, Of(Role::String)},
        {3, 8, 1, Of(Role::Tilde)},
        {4, 0, 12, Of(Role::String)},
        {5, 0, 1, Of(Role::Tilde)},
        {6, 0, 1, Of(Role::Number)},
        {6, 2, 11, Of(Role::NamedConstant)},
        {6, 14, 8, Of(Role::UnknownName)},
        {6, 23, 1, Of(Role::Number)},
        {6, 25, 1, Of(Role::Number)},
        {6, 27, 1, Of(Role::Number)},
        {7, 0, 1, Of(Role::Letter)},
        {7, 1, 1, Of(Role::Number)},
        {8, 0, 6, Of(Role::String)},
        {9, 0, 1, Of(Role::Tilde)},
        {10, 0, 1, Of(Role::Tilde)},
        {11, 0, 1, Of(Role::Number)},
        {11, 2, 1, Of(Role::Number)},
        {11, 4, 4, Of(Role::VnumReference)},
        {11, 9, 15, Of(Role::NamedConstant)},
        {12, 0, 1, Of(Role::Letter)},
        {12, 1, 1, Of(Role::Number)},
        {13, 0, 1, Of(Role::Tilde)},
        {14, 0, 1, Of(Role::Tilde)},
        {15, 0, 1, Of(Role::Number)},
        {15, 2, 1, Of(Role::Number)},
        {15, 4, 4, Of(Role::VnumReference, false)},
        {15, 9, 15, Of(Role::NamedConstant)},
        {16, 0, 1, Of(Role::Letter)},
        {17, 0, 5, Of(Role::VnumDefinition)},
        {18, 0, 8, Of(Role::String)},
        {18, 8, 1, Of(Role::Tilde)},
        {19, 0, 1, Of(Role::Tilde)},
        {20, 0, 1, Of(Role::Number)},
        {20, 2, 1, Of(Role::Number)},
        {20, 4, 9, Of(Role::NamedConstant)},
        {20, 14, 1, Of(Role::Number)},
        {20, 16, 1, Of(Role::Number)},
        {20, 18, 1, Of(Role::Number)},
        {21, 0, 1, Of(Role::Letter)},
        {22, 0, 2, Of(Role::Letter)},
        {23, 0, 7, Of(Role::SectionKeyword)},
        {24, 0, 18, Of(Role::Skipped)},
        {25, 0, 1, Of(Role::Letter)},
        {25, 2, 1, Of(Role::Number)},
        {25, 4, 4, Of(Role::VnumReference, false)},
        {25, 9, 1, Of(Role::Number)},
        {25, 11, 4, Of(Role::VnumReference)},
        {26, 0, 1, Of(Role::Letter)},
        {27, 0, 2, Of(Role::EndMark)},
        {28, 0, 29, kUnread},
    };
    return ranges;
}

// Gives hand-written expectations the same names that Drawn gives the ranges it finds.
std::string Is(Role role)
{
    return NameOf(Of(role));
}

using Found = std::set<std::tuple<int, int, int, std::string>>;

Found ExpectedOn(int first, int last, int movedBy = 0)
{
    Found found;
    for (const Range &range : Expected()) {
        if (range.line >= first && range.line <= last)
            found.insert({range.line + movedBy, range.from, range.length, NameOf(range.format)});
    }
    return found;
}

// A view with a reading and a highlighter on it, without the main window. The order of the members
// matters: they are destroyed from the last to the first, so the highlighter goes before the view
// that owns its reading, and the constants the reading looks up go last.
class AreaColours : public testing::Test {
protected:
    // Runs before the first fixture object is made. The view is a member and a widget, and a
    // widget cannot be constructed without the application.
    static void SetUpTestSuite() { EnsureApplication(); }

    AreaColours()
    {
        m_constants.add("ROOM_NO_MOB", 4);
        m_constants.add("SECT_CITY", 1);
        m_constants.add("EXIT_SIZE_LARGE", 3);
        m_view.resize(500, 700);
    }

    void Load(const QByteArray &bytes)
    {
        // CompleteLoad comes before the wait, so that the whole text is in the document when its
        // lines are counted and its reading is awaited.
        m_view.SetTextBytes(bytes, SF_TEXT);
        m_view.CompleteLoad();
        WaitForReading();
    }
    void WaitForReading() const
    {
        // qWaitFor runs the event loop, by default for up to five seconds, so the worker's result
        // can be delivered. A failed ASSERT leaves this function only: Load and the test that
        // called it go on.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_reading->IsStale(); }));
    }

    // The ranges drawn on lines `first` to `last`, with their formats.
    Found Drawn(int first, int last)
    {
        // The list is new for each line because AddFormats adds to what it is given. As the result
        // is a set, the order of the ranges does not matter and one range added twice counts once.
        Found found;
        for (int line = first; line <= last; ++line) {
            QList<QTextLayout::FormatRange> formats;
            m_highlighter.AddFormats(m_view.document()->findBlockByNumber(line), formats);
            for (const QTextLayout::FormatRange &range : formats)
                found.insert({line, range.start, range.length, NameOf(Key(range.format))});
        }
        return found;
    }
    int Lines() const { return m_view.document()->blockCount(); }

    zq::BitvectorList m_constants;
    CRichEditView m_view;
    // Captured through `this` by the highlighter's callback, so a test can switch the colours off
    // after loading, without another reading.
    bool m_enabled = true;
    // The view owns it.
    CAreaReading *m_reading = new CAreaReading(
        m_view, [] { return std::string(); },
        [this](const std::string &) {
            // Shares ownership with an empty pointer, so the result points at the fixture's member
            // but never deletes it. It stays valid only as long as the fixture does.
            return std::shared_ptr<const zq::BitvectorList>(std::shared_ptr<void>(), &m_constants);
        },
        [] { return true; });
    CAreaHighlighter m_highlighter{*m_reading, [this] { return m_enabled; }};
};

TEST_F(AreaColours, EachRoleOnTheRangeTheCheckerReadAsIt)
{
    // Two looks to start with and eleven roles from the loop make 13. Any two that are alike fall
    // together in the set and make it smaller.
    std::set<QString> looks = {kUnread, Of(Role::VnumReference, false)};
    for (const Role role : {Role::SectionKeyword, Role::VnumDefinition, Role::VnumReference,
                            Role::String, Role::Tilde, Role::Number, Role::NamedConstant,
                            Role::UnknownName, Role::Letter, Role::Word, Role::Skipped})
        looks.insert(Of(role));
    EXPECT_EQ(looks.size(), 13u) << "every role looks different";

    Load(kArea);
    // The sets must be equal over the whole document, so a range too many fails the test just as a
    // missing one does.
    EXPECT_EQ(Drawn(0, Lines() - 1), ExpectedOn(0, Lines() - 1));
    m_enabled = false;
    EXPECT_TRUE(Drawn(0, Lines() - 1).empty());
}

TEST_F(AreaColours, ATextWithAnEndOfLineOfTwoBytesIsColouredAlike)
{
    // The copy is needed because replace changes the array it is called on. The expected columns
    // stay as they are, since a line's columns end before its line end.
    Load(QByteArray(kArea).replace("\n", "\r\n"));
    EXPECT_EQ(Drawn(0, Lines() - 1), ExpectedOn(0, Lines() - 1));
}

TEST_F(AreaColours, TheTextAfterTheStopIsGreyedAndTheGutterSaysWhy)
{
    Load(kArea);
    const CStopMark stop = m_highlighter.StopMark();
    EXPECT_EQ(m_view.document()->findBlock(stop.position).blockNumber(), 27);
    EXPECT_EQ(stop.reason, QStringLiteral("The server stops reading here: #$ ends the area"));

    CCheckerLines lines(m_view);
    CFindingList findings(*m_view.document(), lines);
    CLineNumberGutter gutter(m_view, lines, findings);
    // The gutter gets a function and not the mark, so it sees the new state after the second Load
    // without being told.
    gutter.SetStopMark([this] { return m_highlighter.StopMark(); });
    // The layout gives a line's place in the document. Taking off the scroll bar's value turns it
    // into a height in the visible part, which is what StopReasonAt is asked with.
    const auto middleOf = [this](int line) {
        const QRectF box = m_view.document()->documentLayout()->blockBoundingRect(
            m_view.document()->findBlockByNumber(line));
        return int(box.center().y()) - m_view.verticalScrollBar()->value();
    };
    EXPECT_EQ(gutter.StopReasonAt(middleOf(27)), stop.reason);
    EXPECT_TRUE(gutter.StopReasonAt(middleOf(26)).isEmpty());
    EXPECT_TRUE(gutter.StopReasonAt(middleOf(28)).isEmpty());

    // An area that ends where it should has nothing after its end to mark.
    Load(kArea.left(kArea.indexOf("Notes")));
    EXPECT_EQ(m_highlighter.StopMark().position, -1);
    EXPECT_TRUE(gutter.StopReasonAt(middleOf(27)).isEmpty());
}

TEST_F(AreaColours, AStringWithoutItsTildeRunsOnAsTheLoaderReadsIt)
{
    const QByteArray area =
        ReadTestFile(QStringLiteral(ZQ_SOURCE_DIR "/examples/common-mistakes.are"));
    // The columns below depend on this beginning. Three blanks put the name at column 8, its 18
    // characters end the first line, the empty line has no range, and "#AUTHOR Harbourwright" is
    // 21 characters long.
    ASSERT_TRUE(area.startsWith("#AREA   The Midgaard Docks\n\n#AUTHOR Harbourwright~\n"));
    Load(area);
    // The name runs to the first "~": "#AUTHOR" is text of it, never a section.
    EXPECT_EQ(Drawn(0, 2),
              Found({{0, 0, 5, Is(Role::SectionKeyword)},
                     {0, 8, 18, Is(Role::String)},
                     {2, 0, 21, Is(Role::String)},
                     {2, 21, 1, Is(Role::Tilde)}}));
    // The check ends at a fault near the end; everything after it is greyed.
    const CStopMark stop = m_highlighter.StopMark();
    EXPECT_EQ(stop.reason, QStringLiteral("The server stops reading here: Boot_db: # not found."));
    const QTextBlock stopLine = m_view.document()->findBlock(stop.position);
    EXPECT_EQ(stopLine.blockNumber(), 326);
    const int last = Lines() - 1;
    ASSERT_GT(last, 327);
    for (const auto &[line, from, length, format] : Drawn(327, last))
        EXPECT_EQ(format, "unread") << "line " << line + 1;
    // The loop above checks nothing when nothing is drawn, so the greyed text has to be shown to
    // exist as well.
    EXPECT_FALSE(Drawn(327, last).empty());
}

TEST_F(AreaColours, RangesBelowAnEditMoveWithItUntilTheNewReadingComes)
{
    // With so long a pause no new reading starts by itself during the test, and the old one stays
    // on show until ReadSoon is called.
    m_reading->SetPause(60 * 1000);
    Load(kArea);
    const CAreaText *before = m_reading->Shown();
    QTextCursor cursor(m_view.document()->findBlockByNumber(3));
    cursor.insertText(QStringLiteral("Long "));
    cursor.setPosition(m_view.document()->findBlockByNumber(1).position());
    cursor.insertText(QStringLiteral("#AUTHOR Harbourwright~\n"));
    ASSERT_TRUE(m_reading->IsStale());
    ASSERT_EQ(m_reading->Shown(), before);

    // The document is one line longer than before, so its last line, Lines() - 1, was Lines() - 2
    // in the text that was read.
    EXPECT_EQ(Drawn(5, Lines() - 1), ExpectedOn(4, Lines() - 2, 1));
    // On the edited line the string and its tilde moved on past what was typed before them.
    EXPECT_EQ(Drawn(4, 4), Found({{4, 5, 8, Is(Role::String)}, {4, 13, 1, Is(Role::Tilde)}}));
    EXPECT_TRUE(Drawn(1, 1).empty()) << "the new line is not read yet";
    EXPECT_EQ(Drawn(0, 0), ExpectedOn(0, 0));

    // The new reading colours the new text too.
    m_reading->ReadSoon();
    WaitForReading();
    // The string now starts at 0 and takes in the five typed characters: 5 + 8 = 13. Before this
    // reading the same line had its string at 5 with length 8.
    EXPECT_EQ(Drawn(4, 4), Found({{4, 0, 13, Is(Role::String)}, {4, 13, 1, Is(Role::Tilde)}}));
    EXPECT_EQ(Drawn(1, 1),
              Found({{1, 0, 7, Is(Role::SectionKeyword)},
                     {1, 8, 13, Is(Role::String)},
                     {1, 21, 1, Is(Role::Tilde)}}));
}

TEST_F(AreaColours, AReadingOfATextChangedSinceIsDropped)
{
    m_reading->SetPause(60 * 1000);
    Load(kArea);
    const CAreaText *before = m_reading->Shown();
    QTextCursor cursor(m_view.document()->findBlockByNumber(1));
    cursor.insertText(QStringLiteral("#MOBILES\n#0\n"));
    m_reading->ReadSoon();
    // No event is handled between the request and this edit, so the result cannot arrive before
    // the text has changed again. The cursor stands after the first insertion, which puts
    // "#OBJECTS" below "#MOBILES".
    cursor.insertText(QStringLiteral("#OBJECTS\n#0\n"));
    // The reading asked for is long done; it is of a text that is gone.
    QTest::qWait(200);
    EXPECT_EQ(m_reading->Shown(), before);
    EXPECT_TRUE(m_reading->IsStale());

    // What the commands use waits for the text as it is.
    const zq::ReadingMap &map = m_reading->Map();
    // Guards the two indexes below. Section 0 is the area's own heading.
    ASSERT_GE(map.sections().size(), 3u);
    EXPECT_EQ(map.sections()[1].keyword, "MOBILES");
    EXPECT_EQ(map.sections()[2].keyword, "OBJECTS");
    EXPECT_EQ(Drawn(1, 4),
              Found({{1, 0, 8, Is(Role::SectionKeyword)},
                     {2, 0, 2, Is(Role::Letter)},
                     {3, 0, 8, Is(Role::SectionKeyword)},
                     {4, 0, 2, Is(Role::Letter)}}));
}

// Differs from the test before in that nothing is shown yet: a first reading is kept though the
// text has changed since, and its ranges are moved by the edits made meanwhile.
TEST_F(AreaColours, KeysDuringTheFirstReadingGetItsColoursAndWaitForThePause)
{
    // Else each key of a large text typed into as soon as it opens would drop the reading
    // under way and ask for one more, and the text would be read at every key.
    m_reading->SetPause(60 * 1000);
    m_view.SetTextBytes(kArea, SF_TEXT);
    m_view.CompleteLoad();
    m_reading->ReadSoon();
    QTextCursor cursor(m_view.document());
    cursor.insertText(QStringLiteral("x"));
    QTest::qWait(200);
    cursor.insertText(QStringLiteral("y"));
    QTest::qWait(200);
    ASSERT_NE(m_reading->Shown(), nullptr);
    EXPECT_EQ(m_reading->Shown()->bytes, kArea) << "the text as it was before the keys";
    EXPECT_TRUE(m_reading->IsStale()) << "read once, not at each key";
    // The reading knows nothing of "xy", so each range is moved by two: the keyword from 0 to 2,
    // the string from 6 to 8 and the tilde from 19 to 21.
    EXPECT_EQ(Drawn(0, 0),
              Found({{0, 2, 5, Is(Role::SectionKeyword)},
                     {0, 8, 13, Is(Role::String)},
                     {0, 21, 1, Is(Role::Tilde)}}));
}

TEST_F(AreaColours, AnEditDuringTheCopyOfTheTextStartsItAgain)
{
    m_reading->SetPause(60 * 1000);
    // One line is copied at a time, so the copy is still going on when ReadSoon returns and the
    // edit can fall into the middle of it.
    m_reading->SetSlice(1);
    m_view.SetTextBytes(kArea, SF_TEXT);
    m_view.CompleteLoad();
    m_reading->ReadSoon();
    ASSERT_TRUE(m_reading->IsCopying()) << "a line an event";
    // Into the line copied already.
    QTextCursor(m_view.document()->findBlockByNumber(0)).insertText(QStringLiteral("#AREA "));
    EXPECT_FALSE(m_reading->IsCopying());
    QTest::qWait(100);
    EXPECT_EQ(m_reading->Shown(), nullptr) << "nothing of the copy dropped is read";

    m_reading->ReadSoon();
    WaitForReading();
    ASSERT_NE(m_reading->Shown(), nullptr);
    // The inserted characters become part of the name, since the first "#AREA" is now the keyword:
    // the string starts at 6 and has 6 + 13 = 19 characters.
    EXPECT_EQ(m_reading->Shown()->bytes, "#AREA " + kArea);
    EXPECT_EQ(Drawn(0, 0),
              Found({{0, 0, 5, Is(Role::SectionKeyword)},
                     {0, 6, 19, Is(Role::String)},
                     {0, 25, 1, Is(Role::Tilde)}}));
}

TEST_F(AreaColours, WhatTheCommandsUseDuringACopyIsTheReadingOfTheTextNow)
{
    m_reading->SetPause(60 * 1000);
    Load(kArea);
    // Set after Load, so that only the second reading is copied line by line.
    m_reading->SetSlice(1);
    QTextCursor(m_view.document()->findBlockByNumber(1))
        .insertText(QStringLiteral("#MOBILES\n#0\n"));
    m_reading->ReadSoon();
    ASSERT_TRUE(m_reading->IsCopying());

    // No events are run here between the request and the result, so Map itself has to end the copy
    // and wait for a reading of the present text.
    const zq::ReadingMap &map = m_reading->Map();
    EXPECT_FALSE(m_reading->IsCopying());
    EXPECT_FALSE(m_reading->IsStale());
    ASSERT_GE(map.sections().size(), 2u);
    EXPECT_EQ(map.sections()[1].keyword, "MOBILES");
    EXPECT_EQ(m_reading->Bytes(), m_view.GetTextBytes(SF_TEXT).toStdString());
}

// Places in the text and bytes of the reading: a line end is one place, whatever its bytes.
TEST(AreaText, PlacesAndBytesWithEveryKindOfLineEnd)
{
    const auto constants = std::make_shared<zq::BitvectorList>();
    // The second function, called with no arguments, does nothing here: the test fetches each
    // result with Wait and needs no notice.
    CReadingWorker worker([constants](const std::string &) { return constants; }, [] {});
    // In "ab\r\ncd" the offsets 2 and 3 are both place 2, and place 3 is offset 4. Going back from
    // place 2 gives offset 2, the first byte of the line end.
    const struct {
        const char *name;
        QByteArray bytes;
        std::vector<int> places;      // of each offset, and of the end
        std::vector<size_t> offsets;  // of each place, and of the end
    } cases[] = {
        {"no line end", "", {0}, {0}},
        {"line feeds", "ab\ncd", {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
        {"carriage returns alone", "a\rb\rc", {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
        {"two-byte line ends", "ab\r\ncd", {0, 1, 2, 2, 3, 4, 5}, {0, 1, 2, 4, 5, 6}},
        {"the last line ended", "a\r\n", {0, 1, 1, 2}, {0, 1, 3}},
        {"two bytes, then one, then two",
         "a\r\nb\nc\rd\r\ne",
         {0, 1, 1, 2, 3, 4, 5, 6, 7, 7, 8, 9},
         {0, 1, 3, 4, 5, 6, 7, 8, 10, 11}},
        {"one byte, then two", "a\nb\r\nc", {0, 1, 2, 3, 3, 4, 5}, {0, 1, 2, 3, 5, 6}},
        {"two bytes, then one", "a\r\nb\nc", {0, 1, 1, 2, 3, 4, 5}, {0, 1, 3, 4, 5, 6}},
        {"a carriage return last", "a\r", {0, 1, 2}, {0, 1, 2}},
    };
    // Each text gets a number of its own, and Wait asks for that number, so the result of the case
    // before cannot be taken for this one.
    std::uint64_t generation = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        worker.Read(++generation, c.bytes, std::string());
        const std::shared_ptr<const CAreaText> text = worker.Wait(generation);
        for (std::size_t offset = 0; offset < c.places.size(); ++offset)
            EXPECT_EQ(text->PositionOf(offset), c.places[offset]) << "offset " << offset;
        for (std::size_t place = 0; place < c.offsets.size(); ++place)
            EXPECT_EQ(text->OffsetOf(int(place)), c.offsets[place]) << "place " << place;
    }
}

TEST(TextEdits, PlacesMoveWithTheEditsBeforeThem)
{
    // Each Add takes a position in the text as it stands at that moment, the characters removed
    // and the characters put in. The second Add is at 13 because the three characters typed at 10
    // are already there.
    CTextEdits edits;
    edits.Add(10, 0, 3);  // typed "abc" at 10
    edits.Add(13, 0, 1);  // and "d" after it: one edit
    edits.Add(2, 4, 1);   // 4 characters at 2 replaced by one
    struct Case {
        int then;
        int now;
    };
    // Behind both edits a place moves by 4 - 3 = 1, so 12 becomes 13. Between them it moves by -3,
    // so 9 becomes 6. Places 2 to 6, at or inside the replaced text, come out after its
    // replacement, at 3.
    for (const Case &place :
         {Case{0, 0}, Case{2, 3}, Case{4, 3}, Case{6, 3}, Case{9, 6}, Case{10, 11}, Case{12, 13}}) {
        EXPECT_EQ(edits.Forward(place.then), place.now) << place.then;
    }
    // The way back undoes the same sums. The four typed characters now stand at 7 to 10 and the
    // replacement at 2, which is why 8 and 2 have no place of their own to return to.
    for (const Case &place : {Case{0, 0}, Case{9, 6}, Case{12, 13}, Case{13, 14}, Case{15, 16}})
        EXPECT_EQ(edits.Backward(place.now), place.then) << place.now;
    // Inside typed text there was nothing, or the place it was typed at.
    EXPECT_EQ(edits.Backward(8), -1);
    EXPECT_EQ(edits.Backward(8, true), 10);
    EXPECT_EQ(edits.Backward(2), -1);
    EXPECT_EQ(edits.Backward(2, true), 2);
}

}  // namespace
