/*
 * Drives a CRoomMapPane by itself, with three hand-made rooms instead of a checked area. SetUp
 * calls EnsureApplication before it builds the pane, since Qt widgets need an application object.
 * The tests act through mouse events on the canvas or through the setters, then read back
 * RoomRect, RoomAt, the selected room and the roomActivated signal.
 */
#include "../platform/test_application.h"

#include "workbench/room_map_pane.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

namespace {

zq::map::AreaRooms ThreeRooms()
{
    using namespace zq::map;
    AreaRooms area;
    // Gate has Yard to its east and Tower above it, and each exit has its way back, so Tower lands
    // one level over the other two. Yard's 6 is the number that roomActivated must report.
    area.rooms = {{100, "Gate", 1, std::nullopt, {{kEast, 101, 0, 3}, {kUp, 102, 0, 4}}, 1, 5},
                  {101, "Yard", 2, std::nullopt, {{kWest, 100, 0, 8}}, 6, 9},
                  {102, "Tower", 0, std::nullopt, {{kDown, 100, 0, 12}}, 10, 13}};
    return area;
}

class RoomMapPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        m_owner = std::make_unique<CRoomMapPane>();
        m_owner->resize(600, 400);
        m_owner->SetArea(ThreeRooms(), {}, QStringLiteral("Keep"));
    }
    std::unique_ptr<CRoomMapPane> m_owner;
};

TEST_F(RoomMapPaneTest, AClickOnARoomAsksForItsRecordAndOutlinesIt)
{
    QSignalSpy activated(m_owner.get(), &CRoomMapPane::roomActivated);
    const QRect yard = m_owner->RoomRect(101);
    ASSERT_FALSE(yard.isEmpty());
    QTest::mouseClick(m_owner->Canvas(), Qt::LeftButton, {}, yard.center());
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.first().first().toLongLong(), 6);
    EXPECT_EQ(m_owner->SelectedRoom(), 101);

    // a press that moves is a pan, not a click
    QTest::mousePress(m_owner->Canvas(), Qt::LeftButton, {}, m_owner->RoomRect(100).center());
    // A move event has no button of its own; the held left button goes in the buttons argument,
    // which makes this a 30-pixel drag.
    QMouseEvent move(QEvent::MouseMove, m_owner->RoomRect(100).center() + QPoint(30, 0),
                     QCursor::pos() + QPoint(30, 0), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(m_owner->Canvas(), &move);
    QTest::mouseRelease(m_owner->Canvas(), Qt::LeftButton, {}, m_owner->RoomRect(100).center());
    EXPECT_EQ(activated.count(), 1);
}

TEST_F(RoomMapPaneTest, LevelsAndZoomChangeWhatIsDrawnWhere)
{
    auto *levels = m_owner->findChild<QComboBox *>();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->count(), 3);  // all, +1, ground
    EXPECT_FALSE(m_owner->RoomRect(102).isEmpty());

    // Level 0 holds Gate and Yard; a room that is not drawn has an empty rectangle.
    m_owner->SetLevel(0);
    EXPECT_TRUE(m_owner->RoomRect(102).isEmpty());
    EXPECT_FALSE(m_owner->RoomRect(100).isEmpty());
    // selecting a room of another level shows that level
    m_owner->SelectRoom(102);
    EXPECT_EQ(m_owner->Level(), 1);
    EXPECT_FALSE(m_owner->RoomRect(102).isEmpty());

    m_owner->SetZoom(1.0);
    const QRect before = m_owner->RoomRect(102);
    m_owner->SetZoom(2.0);
    const QRect after = m_owner->RoomRect(102);
    // Rectangles are in whole pixels, so doubling may be off by rounding.
    EXPECT_NEAR(after.width(), before.width() * 2, 2);
    EXPECT_EQ(m_owner->RoomAt(after.center())->room->vnum, 102);

    // Fit shows the whole width, and never more than actual size.
    m_owner->show();
    m_owner->FitWidth();
    EXPECT_LE(m_owner->Canvas()->width(), m_owner->Canvas()->parentWidget()->width());
    EXPECT_LE(m_owner->Zoom(), 1.0);
}

}  // namespace
