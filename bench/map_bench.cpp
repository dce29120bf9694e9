// Times the room map: reading an area's rooms, laying them out and drawing the SVG, for one
// area of 5,000 rooms and for a world of 200 areas. The rooms form a winding grid of streets
// with side rooms, doors, one-way exits, a few M lines, exits up and down and out of the area,
// varied by a seeded generator so no two areas are alike.

#include "bench_usage.h"
#include "checker/check_area.h"
#include "map/area_rooms.h"
#include "map/map_drawing.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

const char *const kSectors[] = {"SECT_CITY",   "SECT_FIELD",      "SECT_FOREST",
                                "SECT_INSIDE", "SECT_WATER_SWIM", "SECT_HILLS"};
const char *const kWords[] = {"Old",    "Narrow", "Muddy",  "Quiet",  "Sunken", "Windy", "Lane",
                              "Square", "Hall",   "Cellar", "Bridge", "Market", "Gate",  "Path"};

void appendExit(std::string &area, int direction, int target, bool door)
{
    area += "D" + std::to_string(direction) + "\nYou see the way on.\n~\n";
    area += door ? "door~\nEX_ISDOOR|EX_CLOSED 0 " : "~\n0 0 ";
    area += std::to_string(target) + " EXIT_SIZE_NORMAL\n";
}

// Rooms on a grid `width` wide from `first`; most are joined to their east and south
// neighbours both ways, some one way, some not at all.
std::string generateArea(int first, int rooms, int width, std::mt19937 &random)
{
    std::uniform_int_distribution<int> percent(0, 99);
    std::string area = "#AREA Generated~\n#ROOMS\n";
    for (int i = 0; i < rooms; ++i) {
        const int vnum = first + i;
        area += "#" + std::to_string(vnum) + "\n";
        area += std::string(kWords[random() % std::size(kWords)]) + " "
            + kWords[random() % std::size(kWords)] + " " + std::to_string(i) + "~\n";
        area += "A generated room.\n~\n0 0 ";
        area += kSectors[random() % std::size(kSectors)];
        area += " 0 0 0\n";
        const bool east = (i + 1) % width != 0 && i + 1 < rooms && percent(random) < 85;
        const bool south = i + width < rooms && percent(random) < 70;
        if (east)
            appendExit(area, 1, vnum + 1, percent(random) < 10);
        if (i % width != 0 && percent(random) < 80)
            appendExit(area, 3, vnum - 1, false);
        if (south)
            appendExit(area, 2, vnum + width, percent(random) < 10);
        if (i >= width && percent(random) < 60)
            appendExit(area, 0, vnum - width, false);
        if (percent(random) < 3)
            appendExit(area, 4, first + static_cast<int>(random() % rooms), false);
        if (percent(random) < 2)
            appendExit(area, 6, first + rooms + 100 + static_cast<int>(random() % 50), false);
        if (percent(random) < 2)
            area += "M 0 " + std::to_string(random() % 79) + " " + std::to_string(random() % 49)
                + " X\n";
        area += "S\n";
    }
    area += "#0\n\n#$\n";
    return area;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Drawn {
    zq::map::AreaRooms rooms;
    zq::map::RoomLayout layout;
};

}  // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> status =
            bench::answerUsage(argc, argv, "map_bench", "usage: map_bench\n"))
        return *status;
    zq::BitvectorList constants;
    zq::Load_default_bitvectors(constants);
    std::mt19937 random(20261219);

    const std::string big = generateArea(10000, 5000, 70, random);
    std::vector<std::string> world;
    for (int a = 0; a < 200; ++a)
        world.push_back(generateArea(20000 + a * 100, 20 + static_cast<int>(random() % 80),
                                     4 + static_cast<int>(random() % 8), random));

    for (int run = 0; run < 3; ++run) {
        auto start = std::chrono::steady_clock::now();
        zq::ReadingMap reading;
        zq::Check_area_text(big, constants, nullptr, &reading);
        const double checked = secondsSince(start);
        const zq::map::AreaRooms rooms = zq::map::Rooms_of(reading);
        const zq::map::RoomLayout layout = zq::map::Layout_rooms(rooms);
        const double laidOut = secondsSince(start) - checked;
        const std::string svg = zq::map::Map_svg({{"Generated", &layout, {}}});
        const double total = secondsSince(start);
        std::printf("area of %zu rooms (%.1f MB): check with map %.0f ms, layout %.0f ms, "
                    "SVG %.0f ms (%.1f MB); layout and drawing %.0f ms\n",
                    rooms.rooms.size(), big.size() / 1e6, checked * 1e3, laidOut * 1e3,
                    (total - checked - laidOut) * 1e3, svg.size() / 1e6, (total - checked) * 1e3);

        start = std::chrono::steady_clock::now();
        std::vector<Drawn> drawn(world.size());
        std::size_t roomCount = 0;
        for (std::size_t a = 0; a < world.size(); ++a) {
            zq::ReadingMap areaReading;
            zq::Check_area_text(world[a], constants, nullptr, &areaReading);
            drawn[a].rooms = zq::map::Rooms_of(areaReading);
            roomCount += drawn[a].rooms.rooms.size();
        }
        const double worldChecked = secondsSince(start);
        std::vector<zq::map::DrawnArea> areas;
        for (Drawn &area : drawn) {
            area.layout = zq::map::Layout_rooms(area.rooms);
            areas.push_back({"Area", &area.layout, {}});
        }
        const std::string worldSvg = zq::map::Map_svg(areas);
        const double worldTotal = secondsSince(start);
        std::printf("world of %zu areas, %zu rooms: checks with maps %.0f ms, layout and "
                    "drawing %.0f ms (SVG %.1f MB)\n",
                    world.size(), roomCount, worldChecked * 1e3, (worldTotal - worldChecked) * 1e3,
                    worldSvg.size() / 1e6);
    }
}
