/*
 * Lays out tiny areas built from short specs and checks the cell of each room, the class of each
 * exit and which rooms count as unreached. Each test turns its specs into AreaRooms with one
 * helper and passes them to Layout_rooms, with or without a world of other rooms. The expected
 * cells show the axes: x grows to the east, y to the south and level upwards. Names, flags and
 * line numbers are filler here, as no test looks at them.
 */
#include "map/room_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace zq::map {
namespace {

struct ExitSpec {
    int direction;
    std::int32_t target;
};

struct RoomSpec {
    std::int32_t vnum;
    std::vector<ExitSpec> exits;
    // Left out, the room has no map position and its cell must come from exits or from the placing
    // of its group.
    std::optional<MapPosition> position = std::nullopt;
};

// `named` stands for the rooms that resets refer to, which count as reached even with no exit into
// them.
AreaRooms areaOf(const std::vector<RoomSpec> &specs, std::vector<std::int32_t> named = {})
{
    AreaRooms area;
    for (const RoomSpec &spec : specs) {
        MapRoom room;
        room.vnum = spec.vnum;
        room.name = "Room " + std::to_string(spec.vnum);
        room.position = spec.position;
        for (const ExitSpec &exit : spec.exits)
            room.exits.push_back({exit.direction, exit.target, 0, 0});
        area.rooms.push_back(room);
    }
    area.namedRooms = std::move(named);
    return area;
}

using Cells = std::map<std::int32_t, std::tuple<int, int, int>>;

// Keyed by vnum, so the comparison does not depend on the order of the rooms in the layout. Vnums
// must be unique within an area, or a later room would replace an earlier one.
Cells cellsOf(const RoomLayout &layout)
{
    Cells cells;
    for (const PlacedRoom &room : layout.rooms)
        cells[room.room->vnum] = {room.cell.x, room.cell.y, room.cell.level};
    return cells;
}

TEST(RoomLayoutTest, PlacesRoomsByTheirMapLinesAndExits)
{
    // In the collision case 4 goes south of 2 to (1, 1) and 3 goes south of 1 to (0, 1); 5, east
    // of 3, also wants (1, 1) and moves on to (2, 1). In the case of unconnected groups the first
    // ends at x = 1, the next starts at 4 and the last at 7, leaving two columns free between
    // them. They go by vnum, so 9 comes last although it is listed before 4.
    const struct {
        const char *name;
        std::vector<RoomSpec> rooms;
        Cells expected;
    } cases[] = {
        {"map positions are kept",
         {{1, {{kEast, 2}}, MapPosition{10, 5}}, {2, {{kWest, 1}}, MapPosition{30, 40}}},
         {{1, {10, 5, 0}}, {2, {30, 40, 0}}}},
        {"a square of four rooms from its exits",
         {{1, {{kEast, 2}, {kSouth, 4}}},
          {2, {{kWest, 1}, {kSouth, 3}}},
          {3, {{kNorth, 2}, {kWest, 4}}},
          {4, {{kEast, 3}, {kNorth, 1}}}},
         {{1, {0, 0, 0}}, {2, {1, 0, 0}}, {3, {1, 1, 0}}, {4, {0, 1, 0}}}},
        {"rooms reached only by exits into them",
         {{5, {}}, {6, {{kWest, 5}}}, {7, {{kNorth, 5}}}},
         {{5, {0, 0, 0}}, {6, {1, 0, 0}}, {7, {0, 1, 0}}}},
        {"a collision moves the room to the nearest free cell",
         {{1, {{kEast, 2}, {kSouth, 3}}}, {2, {{kSouth, 4}}}, {3, {{kEast, 5}}}, {4, {}}, {5, {}}},
         {{1, {0, 0, 0}}, {2, {1, 0, 0}}, {3, {0, 1, 0}}, {4, {1, 1, 0}}, {5, {2, 1, 0}}}},
        {"up and down are levels of their own",
         {{1, {{kUp, 2}, {kDown, 3}}}, {2, {{kDown, 1}}}, {3, {{kUp, 1}}}},
         {{1, {0, 0, 0}}, {2, {0, 0, 1}}, {3, {0, 0, -1}}}},
        {"each unconnected group is a block to the right of the last",
         {{1, {{kEast, 2}}}, {2, {}}, {9, {}}, {4, {{kSouth, 5}}}, {5, {}}},
         {{1, {0, 0, 0}}, {2, {1, 0, 0}}, {4, {4, 0, 0}}, {5, {4, 1, 0}}, {9, {7, 0, 0}}}},
        {"groups without map lines follow the server's grid",
         {{1, {}, MapPosition{3, 3}}, {2, {}}},
         {{1, {3, 3, 0}}, {2, {5, 0, 0}}}},
    };
    for (const auto &c : cases) {
        const AreaRooms area = areaOf(c.rooms);
        const RoomLayout layout = Layout_rooms(area);
        EXPECT_EQ(cellsOf(layout), c.expected) << c.name;
        // A second layout of the same area must give the same cells, so that a map does not change
        // from one run to the next.
        EXPECT_EQ(cellsOf(Layout_rooms(area)), cellsOf(layout)) << c.name << ": not repeatable";
    }
}

TEST(RoomLayoutTest, ClassifiesEachExit)
{
    // Between 1 and 2 the exits answer each other, so neither is one-way. 1 leads south to 3, but
    // 3's north exit goes to 4, so that one is. 4 has no exits, which makes both exits into it
    // one-way. 9999 and 100 are outside the area.
    const AreaRooms area = areaOf({{1, {{kEast, 2}, {kSouth, 3}, {kNorth, 9999}, {kWest, 100}}},
                                   {2, {{kWest, 1}, {kSouth, 4}}},
                                   {3, {{kNorth, 4}}},
                                   {4, {}}});
    // Flattens each exit to a tuple that can be compared whole; the expected value below borrows
    // its type through decltype, which does not run the call.
    const auto flags = [](const RoomLayout &layout) {
        std::vector<std::tuple<std::int32_t, std::int32_t, ExitTarget, bool, bool, std::string>>
            out;
        for (const PlacedExit &exit : layout.exits)
            out.emplace_back(exit.from->vnum, exit.exit->target, exit.target, exit.oneWay,
                             exit.misplaced, exit.areaName);
        return out;
    };
    using E = ExitTarget;
    EXPECT_EQ(flags(Layout_rooms(area)),
              (decltype(flags(Layout_rooms(area))){
                  {1, 2, E::InArea, false, false, ""},
                  {1, 3, E::InArea, true, false, ""},
                  {1, 9999, E::Unknown, false, false, ""},
                  {1, 100, E::OtherArea, false, false, ""},
                  {2, 1, E::InArea, false, false, ""},
                  {2, 4, E::InArea, true, false, ""},
                  // north of 3 lies 1, not 4
                  {3, 4, E::InArea, true, true, ""},
              }));

    const WorldRooms world{{9999, "The Far Shore"}};
    const RoomLayout inWorld = Layout_rooms(area, &world);
    // Index 2 is the north exit of room 1 to 9999, by the order checked above. Without a world its
    // target is Unknown; a world that lists 9999 turns it into OtherArea and supplies the name.
    EXPECT_EQ(inWorld.exits[2].target, E::OtherArea);
    EXPECT_EQ(inWorld.exits[2].areaName, "The Far Shore");
    // An empty world is not the same as none: with a null pointer the target stays Unknown, while
    // a world that lacks the room proves it is Nowhere.
    const WorldRooms empty;
    EXPECT_EQ(Layout_rooms(area, &empty).exits[2].target, E::Nowhere);
}

TEST(RoomLayoutTest, MarksRoomsNothingLeadsTo)
{
    // 3 has an exit of its own but none into it; 4 only an exit into itself; 5 a reset.
    const AreaRooms area = areaOf(
        {{1, {{kEast, 2}}}, {2, {{kWest, 1}}}, {3, {{kNorth, 1}}}, {4, {{kUp, 4}}}, {5, {}}}, {5});
    std::map<std::int32_t, bool> unreached;
    // The loop binds to a member of the returned layout, which keeps that temporary alive until
    // the loop ends.
    for (const PlacedRoom &room : Layout_rooms(area).rooms)
        unreached[room.room->vnum] = room.unreached;
    // 4 shows that an exit from a room into itself does not reach it, and 5 that a reset alone is
    // enough.
    EXPECT_EQ(
        unreached,
        (std::map<std::int32_t, bool>{{1, false}, {2, false}, {3, true}, {4, true}, {5, false}}));
}

}  // namespace
}  // namespace zq::map
