#pragma once
// The room map's layout: an area's rooms placed on a grid of cells, at the builder's own map
// positions where rooms have an M line, elsewhere by their exits; and each exit classified as
// the drawing shows it. Deterministic: the same rooms give the same layout.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zq::map {

// Exit directions as the server numbers them; 10 leads "somewhere" and has no place.
enum Direction : int {
    kNorth = 0,
    kEast,
    kSouth,
    kWest,
    kUp,
    kDown,
    kNorthEast,
    kNorthWest,
    kSouthEast,
    kSouthWest,
    kSomewhere
};

// The name the server gives a direction ("north", ...); "direction N" for others.
std::string directionName(int direction);

// Bits of an exit's flags the map shows.
constexpr std::uint32_t kExitIsDoor = 1;
constexpr std::uint32_t kExitClosed = 2;
constexpr std::uint32_t kExitLocked = 4;

struct MapExit {
    int direction = 0;
    std::int32_t target = 0;
    std::uint32_t flags = 0;
    std::int64_t line = 0;
};

struct MapPosition {
    int x = 0;
    int y = 0;
};

struct MapRoom {
    std::int32_t vnum = 0;
    std::string name;  // as the file holds it (Windows-1252)
    int sector = 0;
    std::optional<MapPosition> position;  // the room's M line
    std::vector<MapExit> exits;
    std::int64_t line = 0;  // of the vnum
    std::int64_t endLine = 0;
};

// What the layout is given: the rooms of one area, in file order, and the rooms its resets
// and portals name, which count as reached.
struct AreaRooms {
    std::vector<MapRoom> rooms;
    std::vector<std::int32_t> namedRooms;
};

struct Cell {
    int x = 0;
    int y = 0;
    int level = 0;  // up is +1, down -1
    friend bool operator==(const Cell &, const Cell &) = default;
};

struct PlacedRoom {
    const MapRoom *room = nullptr;
    Cell cell;
    int block = 0;           // the connected group of rooms it belongs to
    bool unreached = false;  // no exit of the area leads in, no reset or portal names it
};

enum class ExitTarget {
    InArea,     // a room of this area
    OtherArea,  // not in this area; another area of the world, or limbo, defines it
    Nowhere,    // no area of the known world defines it
    Unknown     // not in this area, and the world is not known
};

struct PlacedExit {
    const MapRoom *from = nullptr;
    const MapExit *exit = nullptr;
    std::size_t fromRoom = 0;  // index in RoomLayout::rooms
    ExitTarget target = ExitTarget::InArea;
    std::string areaName;    // of an OtherArea target, when the world names it
    bool oneWay = false;     // the target room has no exit back
    bool misplaced = false;  // the two rooms are not neighbours in the exit's direction
};

struct RoomLayout {
    std::vector<PlacedRoom> rooms;  // in file order
    std::vector<PlacedExit> exits;  // in file order
    int blocks = 0;

    // The placed room with `vnum` (its first record when repeated), or null.
    const PlacedRoom *find(std::int32_t vnum) const;

    std::unordered_map<std::int32_t, std::size_t> index;  // vnum to its first room
};

// The rooms of the world's other areas: vnum to the name of the area that defines it.
using WorldRooms = std::unordered_map<std::int32_t, std::string>;

// Lays the rooms out; `world` is null when the world is not known. The returned layout points
// into `area`, which must outlive it.
RoomLayout Layout_rooms(const AreaRooms &area, const WorldRooms *world = nullptr);

}  // namespace zq::map
