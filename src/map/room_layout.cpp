/*
 * Turns an area's rooms and exits into a grid: a cell and block number for each room and a
 * classification for each exit. Rooms joined by exits, in either direction, form a block, and each
 * block is laid out breadth first from its positioned rooms or, without any, from its lowest vnum.
 * A Layouter does this for one call, its constructor building the lookup tables that the later
 * steps share. Cells must be final before exits are classified, since that step compares the cells
 * of both ends. The result points into the caller's area data, which therefore has to outlive it.
 */
#include "room_layout.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <numeric>
#include <tuple>
#include <unordered_set>

namespace zq::map {
namespace {

constexpr std::int32_t kFirstAreaVnum = 300;  // below it, the server's own limbo area
constexpr int kBlockGap = 2;                  // cells between the blocks of unconnected rooms

struct Delta {
    int x;
    int y;
    int level;
};

// North is up, east is right; up and down change the level.
constexpr Delta kDeltas[] = {{0, -1, 0}, {1, 0, 0},  {0, 1, 0},   {-1, 0, 0}, {0, 0, 1},
                             {0, 0, -1}, {1, -1, 0}, {-1, -1, 0}, {1, 1, 0},  {-1, 1, 0}};

// The direction number is the index into kDeltas, so that table must keep the order of the
// direction constants. Null means the direction has no step on the grid, as with "somewhere";
// callers have to handle it.
const Delta *deltaOf(int direction)
{
    if (direction < kNorth || direction > kSouthWest)
        return nullptr;
    return &kDeltas[direction];
}

// A sign of -1 walks an exit backwards: if a room's east exit leads to (5, 5), that room is wanted
// at (4, 5).
Cell moved(Cell cell, const Delta &delta, int sign)
{
    return {cell.x + sign * delta.x, cell.y + sign * delta.y, cell.level + sign * delta.level};
}

// Which cells are taken, and the nearest free one to a wanted cell: the closest ring first,
// within a ring the cells nearest in steps, then top to bottom, left to right.
class Grid {
public:
    Cell place(Cell wanted)
    {
        Cell cell = isFree(wanted) ? wanted : nearestFree(wanted);
        taken_.emplace(std::make_tuple(cell.level, cell.y, cell.x), true);
        return cell;
    }

private:
    bool isFree(Cell cell) const
    {
        return !taken_.contains(std::make_tuple(cell.level, cell.y, cell.x));
    }

    // Stays on the wanted level and always ends, because only finitely many cells are taken.
    // Around a taken (3, 3) it tries (3, 2), (2, 3), (4, 3), (3, 4) and then the diagonals,
    // starting at (2, 2).
    Cell nearestFree(Cell wanted) const
    {
        for (int radius = 1;; ++radius) {
            std::vector<Cell> ring;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                    if (std::max(std::abs(dx), std::abs(dy)) == radius)
                        ring.push_back({wanted.x + dx, wanted.y + dy, wanted.level});
            // The sort must be stable: the loops above produce the cells top to bottom, left to
            // right, and that order decides between cells the same number of steps away.
            std::stable_sort(ring.begin(), ring.end(), [&](const Cell &a, const Cell &b) {
                const int stepsA = std::abs(a.x - wanted.x) + std::abs(a.y - wanted.y);
                const int stepsB = std::abs(b.x - wanted.x) + std::abs(b.y - wanted.y);
                return stepsA < stepsB;
            });
            for (const Cell &cell : ring)
                if (isFree(cell))
                    return cell;
        }
    }

    // Keyed by level, y, x. Only the presence of a key counts; the bool is never read.
    std::map<std::tuple<int, int, int>, bool> taken_;
};

class Layouter {
public:
    Layouter(const AreaRooms &area, const WorldRooms *world)
        : area_(area)
        , world_(world)
    {
        const auto &rooms = area.rooms;
        // When a vnum occurs twice, the first room keeps it. The later one still gets a cell, but
        // exits to that vnum lead to the first.
        for (std::size_t i = 0; i < rooms.size(); ++i)
            indexOf_.try_emplace(rooms[i].vnum, i);
        incoming_.resize(rooms.size());
        placed_.resize(rooms.size());
        component_.resize(rooms.size());
        // Each room starts as its own group; the joins below merge the groups at both ends of
        // every exit inside the area.
        std::iota(component_.begin(), component_.end(), 0);
        for (std::size_t i = 0; i < rooms.size(); ++i)
            for (const MapExit &exit : rooms[i].exits)
                if (const auto target = roomIndex(exit.target)) {
                    incoming_[*target].push_back({i, &exit});
                    join(i, *target);
                }
    }

    RoomLayout run()
    {
        RoomLayout layout;
        layout.rooms.resize(area_.rooms.size());
        for (std::size_t i = 0; i < area_.rooms.size(); ++i)
            layout.rooms[i].room = &area_.rooms[i];
        // Copied rather than moved, because roomIndex still reads indexOf_ in the steps that
        // follow.
        layout.index = indexOf_;
        placeBlocks(layout);
        markUnreached(layout);
        classifyExits(layout);
        return layout;
    }

private:
    struct Incoming {
        std::size_t from;
        const MapExit *exit;
    };

    std::optional<std::size_t> roomIndex(std::int32_t vnum) const
    {
        const auto found = indexOf_.find(vnum);
        if (found == indexOf_.end())
            return std::nullopt;
        return found->second;
    }

    // Finds the representative of a room's group. Each step also points the room at its
    // grandparent, which keeps later lookups short.
    std::size_t root(std::size_t room)
    {
        while (component_[room] != room)
            room = component_[room] = component_[component_[room]];
        return room;
    }

    void join(std::size_t a, std::size_t b) { component_[root(a)] = root(b); }

    // Each connected group, in order of its lowest vnum: breadth first over its exits both
    // ways. Groups with map positions share the server's grid; the others follow to its right.
    void placeBlocks(RoomLayout &layout)
    {
        std::map<std::size_t, std::vector<std::size_t>> members;
        for (std::size_t i = 0; i < area_.rooms.size(); ++i)
            members[root(i)].push_back(i);
        std::vector<std::vector<std::size_t>> blocks;
        for (auto &[root, rooms] : members)
            blocks.push_back(std::move(rooms));
        // The lowest room index breaks ties between equal vnums, so the block order, and with it
        // the block numbers, is the same on every run.
        const auto lowestVnum = [&](const std::vector<std::size_t> &rooms) {
            std::int32_t lowest = area_.rooms[rooms.front()].vnum;
            for (std::size_t room : rooms)
                lowest = std::min(lowest, area_.rooms[room].vnum);
            return std::make_pair(lowest, rooms.front());
        };
        std::sort(blocks.begin(), blocks.end(),
                  [&](const auto &a, const auto &b) { return lowestVnum(a) < lowestVnum(b); });

        Grid serverGrid;
        // This start value makes nextLeft 0 when no block has positions, so the first block then
        // begins in column 0.
        int right = -kBlockGap;
        std::vector<std::size_t> unpositioned;
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            const bool positioned =
                std::any_of(blocks[b].begin(), blocks[b].end(), [&](std::size_t room) {
                    return area_.rooms[room].position.has_value();
                });
            if (!positioned) {
                unpositioned.push_back(b);
                continue;
            }
            placeBlock(layout, blocks[b], static_cast<int>(b), serverGrid);
            for (std::size_t room : blocks[b])
                right = std::max(right, layout.rooms[room].cell.x);
        }
        int nextLeft = right + kBlockGap;
        for (std::size_t b : unpositioned) {
            // A grid of its own lets the block spread freely around the origin; it is moved to its
            // final place afterwards.
            Grid grid;
            placeBlock(layout, blocks[b], static_cast<int>(b), grid);
            int left = layout.rooms[blocks[b].front()].cell.x;
            int top = layout.rooms[blocks[b].front()].cell.y;
            for (std::size_t room : blocks[b]) {
                left = std::min(left, layout.rooms[room].cell.x);
                top = std::min(top, layout.rooms[room].cell.y);
            }
            // All cells of the block shift by the same amount, so their relative places hold. With
            // x from -1 to 1 and nextLeft 7, the block lands on 7 to 9, its width is 3 and the
            // next block starts at 12. The top row becomes 0; levels stay as they are.
            int width = 0;
            for (std::size_t room : blocks[b]) {
                Cell &cell = layout.rooms[room].cell;
                cell.x += nextLeft - left;
                cell.y -= top;
                width = std::max(width, cell.x - nextLeft + 1);
            }
            nextLeft += width + kBlockGap;
        }
        layout.blocks = static_cast<int>(blocks.size());
    }

    void placeBlock(RoomLayout &layout, const std::vector<std::size_t> &rooms, int block,
                    Grid &grid)
    {
        std::vector<bool> &placed = placed_;
        std::deque<std::size_t> queue;
        // Marks the room as placed at once, not when it leaves the queue, so a second exit to it
        // can't place it again.
        const auto put = [&](std::size_t room, Cell wanted) {
            layout.rooms[room].cell = grid.place(wanted);
            layout.rooms[room].block = block;
            placed[room] = true;
            queue.push_back(room);
        };

        std::vector<std::size_t> seeds;
        for (std::size_t room : rooms)
            if (area_.rooms[room].position)
                seeds.push_back(room);
        if (seeds.empty())
            seeds.push_back(*std::min_element(rooms.begin(), rooms.end(), [&](auto a, auto b) {
                return area_.rooms[a].vnum < area_.rooms[b].vnum;
            }));
        // If two rooms claim the same position, the lower vnum gets it and the other moves to the
        // nearest free cell.
        std::stable_sort(seeds.begin(), seeds.end(),
                         [&](auto a, auto b) { return area_.rooms[a].vnum < area_.rooms[b].vnum; });
        // All seeds go in before any neighbour is derived, so within the block a given position
        // wins over a cell worked out from an exit.
        for (std::size_t seed : seeds) {
            const auto &position = area_.rooms[seed].position;
            put(seed, position ? Cell{position->x, position->y, 0} : Cell{});
        }

        // Exits out of placed rooms first; a room only an exit into a placed room leads from
        // is placed from that exit once no other way is left.
        std::vector<std::size_t> order;
        std::size_t scan = 0;
        for (;;) {
            while (!queue.empty()) {
                const std::size_t room = queue.front();
                queue.pop_front();
                order.push_back(room);
                const Cell here = layout.rooms[room].cell;
                for (const MapExit &exit : area_.rooms[room].exits) {
                    const auto target = roomIndex(exit.target);
                    if (!target || placed[*target])
                        continue;
                    const Delta *delta = deltaOf(exit.direction);
                    // Without a step the room's own cell is wanted. That one is taken, so the grid
                    // picks the nearest free cell beside it.
                    put(*target, delta ? moved(here, *delta, 1) : here);
                }
            }
            // Rooms passed over have every room leading in placed, and placed rooms stay so.
            while (scan < order.size()
                   && std::all_of(incoming_[order[scan]].begin(), incoming_[order[scan]].end(),
                                  [&](const Incoming &in) { return placed[in.from]; }))
                ++scan;
            if (scan == order.size())
                return;
            const auto from = order.begin() + static_cast<std::ptrdiff_t>(scan);
            for (const Incoming &incoming : incoming_[*from]) {
                if (placed[incoming.from])
                    continue;
                const Delta *delta = deltaOf(incoming.exit->direction);
                put(incoming.from,
                    delta ? moved(layout.rooms[*from].cell, *delta, -1) : layout.rooms[*from].cell);
                // Only one room is placed backwards per pass. The queue then runs again, so that
                // the new room's own exits place its neighbours before another exit is followed
                // backwards. Each pass places a room, so the loop ends.
                break;
            }
        }
    }

    // An exit from a room to itself doesn't count as a way in, and a room listed in namedRooms is
    // never marked. This looks at direct entries only: two rooms that lead just to each other both
    // count as entered.
    void markUnreached(RoomLayout &layout)
    {
        const std::unordered_set<std::int32_t> named(area_.namedRooms.begin(),
                                                     area_.namedRooms.end());
        for (std::size_t i = 0; i < area_.rooms.size(); ++i) {
            const bool entered = std::any_of(incoming_[i].begin(), incoming_[i].end(),
                                             [&](const Incoming &in) { return in.from != i; });
            layout.rooms[i].unreached = !entered && !named.contains(area_.rooms[i].vnum);
        }
    }

    void classifyExits(RoomLayout &layout)
    {
        for (std::size_t i = 0; i < area_.rooms.size(); ++i) {
            const MapRoom &room = area_.rooms[i];
            for (const MapExit &exit : room.exits) {
                PlacedExit placed;
                placed.from = &room;
                placed.exit = &exit;
                placed.fromRoom = i;
                if (const auto target = roomIndex(exit.target)) {
                    const auto &back = area_.rooms[*target].exits;
                    // Any exit back to this room will do, whatever its direction.
                    placed.oneWay = std::none_of(back.begin(), back.end(), [&](const MapExit &e) {
                        return e.target == room.vnum;
                    });
                    const Delta *delta = deltaOf(exit.direction);
                    // True when the target isn't exactly one step away in the exit's direction: a
                    // north exit from (2, 2) expects (2, 1), so a target pushed to (1, 1) is
                    // misplaced. Exits without a step are not judged.
                    placed.misplaced = delta
                        && !(layout.rooms[*target].cell == moved(layout.rooms[i].cell, *delta, 1));
                } else if (world_ && world_->contains(exit.target)) {
                    placed.target = ExitTarget::OtherArea;
                    placed.areaName = world_->at(exit.target);
                } else if (exit.target < kFirstAreaVnum) {
                    placed.target = ExitTarget::OtherArea;
                } else {
                    placed.target = world_ ? ExitTarget::Nowhere : ExitTarget::Unknown;
                }
                layout.exits.push_back(std::move(placed));
            }
        }
    }

    const AreaRooms &area_;
    const WorldRooms *world_;
    std::unordered_map<std::int32_t, std::size_t> indexOf_;
    // Indexed by the target room: the exits that lead into it from this area, including its own
    // exits to itself.
    std::vector<std::vector<Incoming>> incoming_;
    std::vector<std::size_t> component_;
    std::vector<bool> placed_;
};

}  // namespace

std::string directionName(int direction)
{
    static const char *const kNames[] = {"north",     "east",      "south",     "west",
                                         "up",        "down",      "northeast", "northwest",
                                         "southeast", "southwest", "somewhere"};
    // Numbers outside the table are spelled out, so -1 gives "direction -1".
    if (direction < kNorth || direction > kSomewhere)
        return "direction " + std::to_string(direction);
    return kNames[direction];
}

// The pointer refers into this layout's rooms and lasts only as long as they do.
const PlacedRoom *RoomLayout::find(std::int32_t vnum) const
{
    const auto found = index.find(vnum);
    return found == index.end() ? nullptr : &rooms[found->second];
}

// The area must not be a temporary, as the layout keeps pointers to its rooms and exits. A null
// world is allowed; exits that leave the area are then told apart by vnum alone.
RoomLayout Layout_rooms(const AreaRooms &area, const WorldRooms *world)
{
    return Layouter(area, world).run();
}

}  // namespace zq::map
