// The in-place frame's rules on rectangles: its growth for the resize bar and the ruler, the
// smallest size a resize leaves, the bars' places and the embedded type's bar layouts.
#include "frame/in_place_frame.h"

#include "doc/doc_types.h"
#include "settings/zqcheck_settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kRulerHeight = 26;

// Makes frames that share one settings object, so a layout stored by one frame can be read by the
// next, and notes which type codes they ask for.
class InPlaceFrame : public ::testing::Test {
protected:
    CInPlaceFrame MakeFrame(int logPixelsX = 96, int logPixelsY = 96)
    {
        // The callback must return a reference, as its spelled-out return type says; a copy would
        // lose the layouts the frame stores. It captures the fixture, not the frame, so it stays
        // valid when the frame is returned.
        CInPlaceFrame frame(
            [this](int code) -> CTypeOptions & {
                m_codesAsked.push_back(code);
                return m_settings.GetTypeOptions(code);
            },
            logPixelsX, logPixelsY);
        // Fixed heights keep the expected rectangles independent of the style and fonts in use.
        frame.m_nRulerHeight = kRulerHeight;
        frame.m_nToolBarHeight = 28;
        frame.m_nFormatBarHeight = 30;
        return frame;
    }

    CZQCheckSettings m_settings;
    std::vector<int> m_codesAsked;
};

TEST_F(InPlaceFrame, GrowsFifteenPixelsLeftAndFiveUpBeyondTheObject)
{
    const CInPlaceFrame frame = MakeFrame();
    // The right and bottom edges stay put: the left goes from 100 to 85 and the width from 200 to
    // 215, the top from 80 to 75 and the height from 120 to 125.
    EXPECT_EQ(frame.RepositionFrame(QRect(100, 80, 200, 120)), QRect(85, 75, 215, 125));
    EXPECT_EQ(frame.RepositionFrame(QRect(0, 0, 1, 1)), QRect(-15, -5, 16, 6));
}

TEST_F(InPlaceFrame, MinimumSizeIsAQuarterInchAndOneLineWithTheRulerWhileItShows)
{
    struct Case {
        int dpiX;
        int dpiY;
        bool ruler;
        QSize minimum;
    };
    // At 96 dpi the width is 96 / 4 + 15 = 39. The height is 96 / 6 + 1 for the line and 5 for the
    // margin, 22, and 48 with the ruler's 26. Horizontal and vertical resolution are used
    // separately: 144 by 72 gives 51 by 44. Fractions are dropped, so 97 dpi gives the same as 96.
    for (const Case c : {Case{96, 96, true, {39, 48}}, Case{96, 96, false, {39, 22}},
                         Case{120, 120, false, {45, 26}}, Case{144, 72, true, {51, 44}},
                         Case{97, 97, false, {39, 22}}}) {
        CInPlaceFrame frame = MakeFrame(c.dpiX, c.dpiY);
        frame.m_bRulerVisible = c.ruler;
        EXPECT_EQ(frame.MinimumTrackSize(), c.minimum) << c.dpiX << "x" << c.dpiY << c.ruler;
    }
}

TEST_F(InPlaceFrame, AResizeStopsAtTheMinimumOnTheEdgeDragged)
{
    CInPlaceFrame frame = MakeFrame();
    const QRect start(100, 100, 200, 150);  // minimum 39 by 48 with the ruler
    struct Case {
        Qt::Edges edges;
        QPoint delta;
        QRect expected;
    };
    // The edge opposite the dragged one must not move. Dragging the left edge too far keeps the
    // right side at 300, so the left stops at 300 - 39 = 261; the top stops at 250 - 48 = 202.
    const Case cases[] = {
        {Qt::RightEdge | Qt::BottomEdge, {40, 30}, QRect(100, 100, 240, 180)},
        {Qt::RightEdge, {-500, 0}, QRect(100, 100, 39, 150)},
        {Qt::LeftEdge, {500, 0}, QRect(261, 100, 39, 150)},
        {Qt::TopEdge, {0, 149}, QRect(100, 202, 200, 48)},
        {Qt::BottomEdge | Qt::LeftEdge, {-10, -1000}, QRect(90, 100, 210, 48)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(frame.TrackResize(start, c.edges, c.delta), c.expected) << c.delta.x();
    frame.m_bRulerVisible = false;
    EXPECT_EQ(frame.TrackResize(start, Qt::BottomEdge, {0, -1000}).height(), 22);
}

TEST_F(InPlaceFrame, ThePositionAskedForAfterAResizeLeavesOutTheMarginsTheRulerAndTheBorder)
{
    const QRect object(100, 80, 200, 120);
    for (const bool ruler : {true, false}) {
        CInPlaceFrame frame = MakeFrame();
        frame.m_bRulerVisible = ruler;
        // The frame as placed: the margins, and the ruler's room above the view.
        const QRect placed =
            frame.RepositionFrame(object).adjusted(0, ruler ? -kRulerHeight : 0, 0, 0);
        const QRect inFrame(QPoint(0, 0), placed.size());
        // Undoes the placement. With the ruler, the frame starts at 85, 49; adding 15 across and
        // 26 + 5 down gives 100, 80 again.
        EXPECT_EQ(frame.OnResizeChild(inFrame, placed.topLeft()), object) << ruler;
        // Dragging the bottom right corner grows the object by the drag and no more.
        const QRect dragged = frame.TrackResize(inFrame, Qt::RightEdge | Qt::BottomEdge, {30, 20});
        EXPECT_EQ(frame.OnResizeChild(dragged, placed.topLeft()), object.adjusted(0, 0, 30, 20))
            << ruler;
    }
    CInPlaceFrame bordered = MakeFrame();
    bordered.m_bRulerVisible = false;
    bordered.m_viewBorder = QMargins(2, 3, 4, 5);
    // The left is 10 + 15 + 2 = 27 and the top 20 + 5 + 3 = 28. QRect's corners are inclusive, so
    // the right is 10 + 99 - 4 = 105 and the bottom 20 + 99 - 5 = 114.
    EXPECT_EQ(bordered.OnResizeChild(QRect(0, 0, 100, 100), QPoint(10, 20)),
              QRect(QPoint(27, 28), QPoint(105, 114)));
    bordered.m_bActiveDocument = false;
    // Without an active document no position is asked for, which is an empty result and not an
    // empty rectangle.
    EXPECT_FALSE(bordered.OnResizeChild(QRect(0, 0, 100, 100), QPoint(10, 20)).has_value());
}

TEST_F(InPlaceFrame, BarsGoToTheContainersTopAndTheRulerAboveTheView)
{
    const QRect container(0, 0, 800, 600);
    const QRect frameClient(50, 200, 300, 150);
    CInPlaceFrame frame = MakeFrame();
    CInPlaceFrame::BarPlacement all = frame.PlaceBars(container, frameClient);
    EXPECT_EQ(all.toolBar, QRect(0, 0, 800, 28));
    EXPECT_EQ(all.formatBar, QRect(0, 28, 800, 30));
    // The ruler is cut from the top of the frame's own client area, while the two bars span the
    // container.
    EXPECT_EQ(all.ruler, QRect(50, 200, 300, kRulerHeight));
    EXPECT_EQ(all.view, QRect(50, 200 + kRulerHeight, 300, 150 - kRulerHeight));

    frame.m_bToolBarVisible = false;
    frame.m_bRulerVisible = false;
    CInPlaceFrame::BarPlacement some = frame.PlaceBars(container, frameClient);
    EXPECT_TRUE(some.toolBar.isNull());
    // With the toolbar hidden the format bar moves up to the top and leaves no gap.
    EXPECT_EQ(some.formatBar, QRect(0, 0, 800, 30));
    EXPECT_TRUE(some.ruler.isNull());
    EXPECT_EQ(some.view, frameClient);
}

TEST_F(InPlaceFrame, BarLayoutsAreTheEmbeddedTypesWhateverTypeIsNamed)
{
    CInPlaceFrame editing = MakeFrame();
    editing.m_bRulerVisible = false;  // hidden from the View menu
    editing.m_bFormatBarVisible = false;
    // 0 stores the current layout and 1 brings it back. Although rich text is named here, the
    // frame asks for the embedded type's options, and rich text's stay empty.
    editing.OnDocTypeBars(0, DOCTYPE_RTF);
    EXPECT_EQ(m_codesAsked, std::vector<int>{DOCTYPE_EMBEDDED});
    EXPECT_TRUE(m_settings.GetTypeOptions(DOCTYPE_RTF).m_dockMain.isEmpty());
    EXPECT_FALSE(m_settings.GetTypeOptions(DOCTYPE_EMBEDDED).m_dockAux.isEmpty());

    // The next activation starts without the ruler and the format bar.
    CInPlaceFrame next = MakeFrame();
    next.OnDocTypeBars(1, DOCTYPE_EMBEDDED);
    EXPECT_FALSE(next.m_bRulerVisible);
    EXPECT_TRUE(next.m_bToolBarVisible);
    EXPECT_FALSE(next.m_bFormatBarVisible);
    EXPECT_EQ(next.MinimumTrackSize().height(), 22);

    // -1 does nothing; a layout that cannot be read changes nothing.
    m_codesAsked.clear();
    // Shown again by hand, so a layout wrongly restored below would be seen to hide it.
    next.m_bRulerVisible = true;
    next.OnDocTypeBars(0, -1);
    next.OnDocTypeBars(1, -1);
    EXPECT_TRUE(m_codesAsked.empty());
    // One stored part is no layout at all and the other is cut short. Both must be passed over, so
    // the ruler stays shown and the format bar stays hidden.
    m_settings.GetTypeOptions(DOCTYPE_EMBEDDED).m_dockMain = "not a layout";
    m_settings.GetTypeOptions(DOCTYPE_EMBEDDED).m_dockAux.chop(3);
    next.OnDocTypeBars(1, DOCTYPE_EMBEDDED);
    EXPECT_TRUE(next.m_bRulerVisible);
    EXPECT_FALSE(next.m_bFormatBarVisible);
}

}  // namespace
