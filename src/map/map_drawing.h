#pragma once
// The room map drawn: where each room's box and each level's panel lie in the picture, and the
// picture as a standalone SVG document. The editor's dock and zqcheck-cli draw the same SVG.

#include "room_layout.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zq::map {

// The sector's name as the map shows it ("city", "forest", ...).
std::string sectorName(int sector);

enum class RoomMark { None, Warning, Error, Current };

// One area of the picture: its title, its layout and how each room is marked (by vnum).
struct DrawnArea {
    std::string title;  // UTF-8
    const RoomLayout *layout = nullptr;
    std::map<std::int32_t, RoomMark> marks;
};

struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool contains(double px, double py) const
    {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// The places of everything in the picture. Levels are drawn as panels of their own, the
// highest on top; the areas of a world side by side.
class MapGeometry {
public:
    // `level`, when given, draws that level alone.
    MapGeometry(const std::vector<DrawnArea> &areas, std::optional<int> level = std::nullopt);

    // The size of the drawn areas; the SVG adds its legend below them.
    double width() const { return width_; }
    double height() const { return height_; }
    // The box of a room of area `area`; null when its level is not drawn.
    const Box *roomBox(std::size_t area, const PlacedRoom &room) const;
    // The room under a point of the picture, or null.
    const PlacedRoom *roomAt(double x, double y) const;
    // The levels the areas use, highest first.
    const std::vector<int> &levels() const { return levels_; }

    struct Panel {
        std::size_t area;
        int level;
        Box box;
    };
    const std::vector<Panel> &panels() const { return panels_; }

private:
    std::vector<int> levels_;
    std::vector<Panel> panels_;
    std::vector<std::map<const PlacedRoom *, Box>> boxes_;
    double width_ = 0;
    double height_ = 0;
};

// A standalone SVG document of the areas: one <g> per room with data-vnum, one <path> per
// exit with data-from, data-to and data-dir, and a legend. Exits between two drawn areas are
// drawn as lines between their rooms.
std::string Map_svg(const std::vector<DrawnArea> &areas, std::optional<int> level = std::nullopt);

}  // namespace zq::map
