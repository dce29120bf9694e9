/*
 * Runs area text through the checker and compares the rooms, exits, room references and marks the
 * map derives from that reading. A helper makes one checking pass that yields the findings and a
 * reading map, then builds the rooms from the map, so both halves describe the same text. One test
 * reads an example area and pins vnums, line ranges and exits; the other feeds a small broken area
 * and follows the findings to the rooms they fall in.
 */
#include "../support/built_in_constants.h"
#include "../support/test_files.h"
#include "checker/check_area.h"
#include "map/area_rooms.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace zq::map {
namespace {

struct Read {
    CheckResult result;
    AreaRooms rooms;
};

Read readRooms(const std::string &text)
{
    // Must be filled by the check before Rooms_of reads it, hence the two steps: the rooms start
    // empty and are set on the next statement.
    ReadingMap reading;
    Read read{Check_area_text(text, Built_in_constants(), nullptr, &reading), {}};
    read.rooms = Rooms_of(reading);
    return read;
}

TEST(AreaRoomsTest, TheRoomsAsTheCheckerReadThem)
{
    const Read read = readRooms(ReadTestFile(ZQ_SOURCE_DIR "/examples/midgaard-docks.are"));
    using Room = std::tuple<std::int32_t, std::string, int, bool, std::int64_t, std::int64_t>;
    std::vector<Room> rooms;
    for (const MapRoom &room : read.rooms.rooms)
        rooms.emplace_back(room.vnum, room.name, room.sector, room.position.has_value(), room.line,
                           room.endLine);
    EXPECT_EQ(rooms,
              (std::vector<Room>{{3050, "The Harbour Gate", 1, false, 150, 175},
                                 {3051, "The Chandler's Shop", 0, false, 176, 186},
                                 {3052, "The Long Pier", 1, false, 187, 217},
                                 {3053, "The End of the Pier", 1, true, 218, 235},
                                 {3054, "The Harbourmaster's Office", 0, false, 236, 246},
                                 {3055, "The Bonded Warehouse", 0, false, 247, 257},
                                 {3056, "Among the Pilings", 6, false, 258, 281}}));
    // Index 3 is room 3053, the one room expected above to have a position, so the optional can be
    // dereferenced.
    const MapRoom &end = read.rooms.rooms[3];
    EXPECT_EQ(end.position->x, 40);
    EXPECT_EQ(end.position->y, 24);
    using Exit = std::tuple<int, std::int32_t, std::uint32_t, std::int64_t>;
    std::vector<Exit> exits;
    for (const MapExit &exit : end.exits)
        exits.emplace_back(exit.direction, exit.target, exit.flags, exit.line);
    EXPECT_EQ(exits, (std::vector<Exit>{{kNorth, 3052, 0, 228}, {kWest, 3055, 7, 233}}));
    // the rooms of the M, D, O, T, R and C resets, in file order
    EXPECT_EQ(read.rooms.namedRooms,
              (std::vector<std::int32_t>{3054, 3051, 3052, 3053, 3052, 3054, 3053, 3055, 3052, 3055,
                                         3056, 3056, 3056}));
}

TEST(AreaRoomsTest, FindingsMarkTheRoomsTheyAreFoundIn)
{
    // Room 10 has the exit D11 and is marked Error. Room 11 gives D0 twice, which earns a Warning.
    // Room 12 has nothing wrong and is expected to be absent from the marks, not present with a
    // neutral value.
    const Read read =
        readRooms("#ROOMS\n#10\nA~\n~\n0 0 1 0 0 0\nD11\n~\n~\n0 0 11 0\nS\n"
                  "#11\nB~\n~\n0 0 1 0 0 0\nD0\n~\n~\n0 0 10 0\nD0\n~\n~\n0 0 10 0\nS\n"
                  "#12\nC~\n~\n0 0 1 0 0 0\nS\n#0\n#$\n");
    EXPECT_EQ(Marks_of(read.rooms, read.result.findings),
              (std::map<std::int32_t, RoomMark>{{10, RoomMark::Error}, {11, RoomMark::Warning}}));
}

}  // namespace
}  // namespace zq::map
