/*
 * Checks the ruler in three layers: the pure functions that compute ticks and default tabs, a
 * ruler attached to a bare view, and the ruler inside the running application. Positions are in
 * twips, 1440 to the inch, measured from the left edge of the text column. The widget tests set a
 * paragraph format on the view, let the ruler poll it, send mouse events to the ruler and read the
 * resulting format back from the view. A poll must come between a format or unit change and the
 * next look at the ruler, which is why the helpers end with one.
 */
#include "app_test_support.h"

#include "dialogs/measurement_units.h"
#include "frame/main_frame.h"
#include "frame/ruler_bar.h"
#include "view/zqcheck_view.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

enum Unit { Inches = 0, Centimetres = 1, Points = 2, Picas = 3 };

// Keeps the order of `ticks`; the limit is exclusive, so a tick exactly at `below` is left out.
QList<int> TicksOf(const QList<RulerTick> &ticks, RulerTick::Kind kind, int below)
{
    QList<int> positions;
    for (const RulerTick &tick : ticks) {
        if (tick.kind == kind && tick.twips < below)
            positions << tick.twips;
    }
    return positions;
}

QStringList NumbersOf(const QList<RulerTick> &ticks, int count)
{
    QStringList numbers;
    for (const RulerTick &tick : ticks) {
        if (tick.kind == RulerTick::Number && numbers.size() < count)
            numbers << tick.text;
    }
    return numbers;
}

TEST(RulerScale, EachUnitHasItsNumbersAndTicks)
{
    EnsureApplication();
    LoadUnitNames();
    // A medium tick's place also carries a small tick, but a number's place does not: 720 twips is
    // in both lists for inches, while for points, where 720 is the number 36, the small ticks skip
    // from 600 past it. A centimetre counts as 568 twips, four small ticks of 142.
    const struct {
        Unit unit;
        QStringList numbers;
        QList<int> numberPlaces;
        QList<int> medium;  // below 1500 twips
        QList<int> small;   // below 800 twips
    } cases[] = {
        {Inches, {"1", "2", "3"}, {1440, 2880, 4320}, {720}, {180, 360, 540, 720}},
        {Centimetres, {"1", "2", "3"}, {568, 1136, 1704}, {284, 852, 1420}, {142, 284, 426, 710}},
        {Points, {"36", "72", "108"}, {720, 1440, 2160}, {}, {120, 240, 360, 480, 600}},
        {Picas, {"6", "12", "18"}, {1440, 2880, 4320}, {}, {240, 480, 720}},
    };
    for (const auto &c : cases) {
        // 8640 is the text width and 10440 the paper's right edge, the values a 12240-twip page
        // gives with margins of 1800.
        const QList<RulerTick> ticks = RulerTicks(CurrentUnit(c.unit), 8640, 10440);
        EXPECT_EQ(NumbersOf(ticks, 3), c.numbers) << c.unit;
        EXPECT_EQ(TicksOf(ticks, RulerTick::Number, 10440).first(3), c.numberPlaces) << c.unit;
        EXPECT_EQ(TicksOf(ticks, RulerTick::Medium, 1500), c.medium) << c.unit;
        EXPECT_EQ(TicksOf(ticks, RulerTick::Small, 800), c.small) << c.unit;
        for (const RulerTick &tick : ticks) {
            // At the right margin, where the text column's edge is, a number only.
            if (tick.twips == 8640) {
                EXPECT_EQ(tick.kind, RulerTick::Number) << c.unit;
            }
            EXPECT_LT(tick.twips, 10440) << c.unit;
        }
    }
}

// Default tabs lie at multiples of 720, strictly beyond the furthest tab stop and strictly below
// the limit. With stops 1000 and 200, given out of order, 1000 counts and the first default is
// 1440; a limit of 720 leaves none.
TEST(RulerScale, DefaultTabsFollowTheLastTabStop)
{
    EXPECT_EQ(DefaultTabTicks({}, 2500), (QList<int>{720, 1440, 2160}));
    EXPECT_EQ(DefaultTabTicks({720}, 2500), (QList<int>{1440, 2160}));
    EXPECT_EQ(DefaultTabTicks({1000, 200}, 2500), (QList<int>{1440, 2160}));
    EXPECT_EQ(DefaultTabTicks({}, 720), QList<int>{});
}

// A ruler over a rich-text view of two paragraphs, the first selected.
class Ruler : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        LoadUnitNames();
        auto *layout = new QVBoxLayout(&m_window);
        m_ruler = new CRulerControlBar(&m_window);
        m_view = new CZQCheckView(&m_window);
        layout->addWidget(m_ruler);
        layout->addWidget(m_view);
        m_window.resize(900, 400);
        m_view->m_rcMargin = QMargins(1800, 1440, 1800, 1440);
        m_view->setPlainText(QStringLiteral("first\nsecond"));
        // The ruler gets a function instead of a value, so a test changes the unit by assigning
        // `m_unit` and polling again.
        m_ruler->SetUnitIndex([this] { return m_unit; });
        m_ruler->SetView(m_view);
        m_view->SetSel(0, 0);
    }

    // `offset` is relative to `start`: later lines begin at start + offset, so a negative offset
    // gives a hanging indent. An empty `tabs` clears the paragraph's stops, because the mask
    // includes them. The list must fit in `rgxTabs`; the longest one passed here has 32 entries.
    void Format(int start, int offset, int right, QList<int> tabs)
    {
        CParaFormat format;
        format.dwMask = PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT | PFM_TABSTOPS;
        format.dxStartIndent = start;
        format.dxOffset = offset;
        format.dxRightIndent = right;
        format.cTabCount = std::int16_t(tabs.size());
        for (qsizetype index = 0; index < tabs.size(); ++index)
            format.rgxTabs[size_t(index)] = tabs[index];
        m_view->SetParaFormat(format);
        m_ruler->OnUpdateCmdUI();
    }

    void Mouse(QEvent::Type type, QPoint point)
    {
        // Qt reports the buttons still held after the event, so a release of the left button
        // carries none.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, m_ruler->mapToGlobal(point), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(m_ruler, &event);
    }

    // Presses at `from` (twips, content row y), drags to `to` and releases there.
    void Drag(int from, int y, int to, int toY)
    {
        Mouse(QEvent::MouseButtonPress, m_ruler->PointAt(from, y));
        Mouse(QEvent::MouseMove, m_ruler->PointAt(to, toY));
        Mouse(QEvent::MouseButtonRelease, m_ruler->PointAt(to, toY));
        // The frame has the ruler poll the view after every change.
        m_ruler->OnUpdateCmdUI();
    }
    // A press and release without movement on row 10, which adds a tab stop on an empty place.
    // Tests that click set the indents to 0 first, keeping the markers away from the clicked
    // places.
    void Click(int at) { Drag(at, 10, at, 10); }

    CParaFormat Paragraph() const { return m_view->GetParaFormatSelection(); }
    QList<int> Tabs() const
    {
        const CParaFormat format = Paragraph();
        QList<int> tabs;
        for (int index = 0; index < format.cTabCount; ++index)
            tabs << format.rgxTabs[size_t(index)];
        return tabs;
    }

    // Declared before `m_window`, so it is destroyed after the window and the ruler whose unit
    // function reads it.
    int m_unit = Inches;
    QWidget m_window;
    CRulerControlBar *m_ruler = nullptr;
    CZQCheckView *m_view = nullptr;
};

TEST_F(Ruler, TheMarkersShowTheSelectionsIndentsAndTabs)
{
    EXPECT_EQ(m_ruler->TextWidth(), 12240 - 3600);
    EXPECT_EQ(m_ruler->PaperRight(), 12240 - 1800);
    Format(720, 360, 540, {1440, 2880});
    EXPECT_EQ(m_ruler->FirstLineIndent(), 720);
    EXPECT_EQ(m_ruler->LeftIndent(), 1080);
    EXPECT_EQ(m_ruler->RightIndent(), 8640 - 540);
    EXPECT_EQ(m_ruler->TabPositions(), (QList<int>{1440, 2880}));

    // The first-line marker keeps its own value even though the pair moved it along.
    Format(1440, -720, 0, {});
    EXPECT_EQ(m_ruler->FirstLineIndent(), 1440);
    EXPECT_EQ(m_ruler->LeftIndent(), 720);
    EXPECT_TRUE(m_ruler->TabPositions().isEmpty());
}

TEST_F(Ruler, NumbersStandClearOfTheRightMarginsEdgeAndMarker)
{
    // With no right indent, the marker also stands at this edge. Inch number 6 belongs exactly
    // here (6 × 1440 = 8640), so its label has to be set aside from the edge without being
    // dropped.
    const int edge = RulerPixels(m_ruler->TextWidth());
    for (const int unit : {Inches, Centimetres, Points, Picas}) {
        SCOPED_TRACE(unit);
        m_unit = unit;
        m_ruler->OnUpdateCmdUI();
        const QList<RulerTick> ticks =
            RulerTicks(m_ruler->Unit(), m_ruler->TextWidth(), m_ruler->PaperRight());
        QStringList numbers;
        for (const RulerTick &tick : ticks) {
            if (tick.kind != RulerTick::Number)
                continue;
            numbers << tick.text;
            const QRect label = m_ruler->NumberRect(tick);
            EXPECT_FALSE(label.intersects(m_ruler->RightIndentRect())) << tick.text.toStdString();
            // An overlap test with the three pixel columns around the edge; `QRect::right()` is
            // the last column inside the label.
            EXPECT_FALSE(label.left() <= edge + 1 && label.right() >= edge - 1)
                << tick.text.toStdString() << " is crossed by the text column's edge";
        }
        // Six inches of text: the number at its end is shown.
        if (unit == Inches) {
            EXPECT_TRUE(numbers.contains(QStringLiteral("6"))) << numbers.join(u' ').toStdString();
        }
    }
}

TEST_F(Ruler, TheBoxDragsTheFirstLineAlongAndTheTriangleMovesAlone)
{
    Format(720, 0, 0, {});
    // The box (content rows 17 to 22) under the left indent.
    Drag(720, 19, 1440, 19);
    // Both indents move by 720, so the offset between them stays 0. The triangle afterwards moves
    // the left indent alone to 2160, giving an offset of 2160 - 1440 = 720.
    EXPECT_EQ(Paragraph().dxStartIndent, 1440);
    EXPECT_EQ(Paragraph().dxOffset, 0);

    // The triangle (rows 9 to 16) moves only the later lines.
    Drag(1440, 14, 2160, 14);
    EXPECT_EQ(Paragraph().dxStartIndent, 1440);
    EXPECT_EQ(Paragraph().dxOffset, 720);
    // Only the selection's paragraph changed.
    m_view->SetSel(8, 8);
    EXPECT_EQ(Paragraph().dxStartIndent, 0);
}

TEST_F(Ruler, DragsSnapToTheUnitsMinimumMoveAndStayWithinTheirBounds)
{
    const struct {
        Unit unit;
        int clickedAt;
        int tab;
    } cases[] = {
        {Inches, 1000, 990}, {Centimetres, 1000, 994}, {Points, 1000, 1000}, {Picas, 1000, 960}};
    for (const auto &c : cases) {
        m_unit = c.unit;
        // Clears the previous unit's tab and also polls the ruler, so the new unit applies before
        // the click. The expected stops are whole steps near 1000: 990 is 11 sixteenths of an
        // inch, 994 is 7 × 142, 1000 is 50 points and 960 is 4 picas.
        Format(0, 0, 0, {});
        Click(c.clickedAt);
        EXPECT_EQ(Tabs(), QList<int>{c.tab}) << c.unit;
    }

    m_unit = Inches;
    Format(720, 0, 1440, {});
    // The first-line marker stops at the right indent, the right indent at the left ones.
    Drag(720, 3, 9000, 3);
    EXPECT_EQ(Paragraph().dxStartIndent, 8640 - 1440);
    // The left indent is 720 + 1440 = 2160, further right than the first line, so it is what stops
    // the right marker: 8640 - 2160 = 6480.
    Format(720, 1440, 1440, {});
    Drag(8640 - 1440, 14, 0, 14);
    EXPECT_EQ(Paragraph().dxRightIndent, 8640 - 2160);
}

TEST_F(Ruler, TabStopsAreAddedMovedMergedAndDraggedOff)
{
    Format(0, 0, 0, {1440, 2880});
    Click(4320);
    EXPECT_EQ(Tabs(), (QList<int>{1440, 2880, 4320}));
    // A tab dragged onto another becomes one stop with it.
    Drag(2880, 10, 1440, 10);
    EXPECT_EQ(Tabs(), (QList<int>{1440, 4320}));
    // Dragged below the strip, or past the paper's right edge, it is removed.
    Drag(4320, 10, 4320, 30);
    EXPECT_EQ(Tabs(), QList<int>{1440});
    Drag(1440, 10, m_ruler->PaperRight() + 300, 10);
    EXPECT_TRUE(Tabs().isEmpty());
}

TEST_F(Ruler, The33rdTabStopIsNotMade)
{
    QList<int> tabs;
    // The stops end at 32 × 180 = 5760, so the click at 6000 meets a free place and the count
    // alone keeps a stop from being added.
    for (int index = 1; index <= 32; ++index)
        tabs << index * 180;
    Format(0, 0, 0, tabs);
    ASSERT_EQ(m_ruler->TabPositions().size(), 32);
    Click(6000);
    EXPECT_EQ(Tabs(), tabs);
}

// Adds nothing to the base fixture; it gives the whole-application test a suite name of its own.
class RulerInFrame : public ScratchFolderTest { };

TEST_F(RulerInFrame, NewPageMarginsShowOnTheRulerOnceTheApplicationAnnouncesThem)
{
    CZQCheckApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CRulerControlBar &ruler = *app.GetMainFrame()->Ruler();
    CZQCheckView &view = *app.GetView();
    ruler.OnUpdateCmdUI();
    const int paper = view.m_sizePaper.width();
    EXPECT_EQ(ruler.TextWidth(), paper - 1800 - 1800);
    view.m_rcMargin = QMargins(720, 1440, 1440, 1440);
    // No poll follows, so the new width must reach the ruler through the broadcast itself. The
    // paper width is read again afterwards, in case the broadcast changes it.
    app.BroadcastPrinterChange(false);
    EXPECT_EQ(ruler.TextWidth(), view.m_sizePaper.width() - 720 - 1440);
}

}  // namespace
