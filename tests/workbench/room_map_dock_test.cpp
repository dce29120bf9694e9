#include "workbench_fixture.h"

#include "workbench/go_to_line.h"
#include "workbench/room_map_pane.h"

#include <QDockWidget>
#include <QTest>

namespace {

using RoomMapDock = WorkbenchTest;

std::vector<std::int32_t> DrawnVnums(const CRoomMapPane &pane)
{
    std::vector<std::int32_t> vnums;
    for (const zq::map::PlacedRoom &room : pane.Layout().rooms)
        vnums.push_back(room.room->vnum);
    return vnums;
}

TEST_F(RoomMapDock, ShowsTheCheckedRoomsAndGoesBothWaysBetweenRoomAndRecord)
{
    QDockWidget *bar = m_frame->MapBar();
    CRoomMapPane *pane = m_frame->RoomMap();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("Map"));

    // Drawn from the check, once the bar shows.
    RunCheck();
    EXPECT_TRUE(DrawnVnums(*pane).empty());
    Execute(ID_VIEW_ROOM_MAP);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(DrawnVnums(*pane),
              (std::vector<std::int32_t>{3050, 3051, 3052, 3053, 3054, 3055, 3056}));
    // The rooms the findings fall in are marked, errors over warnings; 3050's mark is the
    // world's warning of its exit into no area.
    using zq::map::RoomMark;
    EXPECT_EQ(pane->Marks(),
              (std::map<std::int32_t, RoomMark>{{3050, RoomMark::Warning},
                                                {3052, RoomMark::Error},
                                                {3053, RoomMark::Error},
                                                {3056, RoomMark::Warning}}));

    // A click on a room puts the caret on its record's first line.
    m_frame->resize(1200, 800);
    const QRect pier = pane->RoomRect(3052);
    ASSERT_FALSE(pier.isEmpty());
    QTest::mouseClick(pane->Canvas(), Qt::LeftButton, {}, pier.center());
    EXPECT_EQ(CaretLine(), 188);

    // The caret in a record selects its room; outside every room, none.
    GoToLine(*m_view, m_workbench->Lines(), 240);
    EXPECT_EQ(pane->SelectedRoom(), 3054);
    GoToLine(*m_view, m_workbench->Lines(), 30);
    EXPECT_EQ(pane->SelectedRoom(), std::nullopt);
}

}  // namespace
