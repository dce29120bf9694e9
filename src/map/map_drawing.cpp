/*
 * Draws laid-out areas as one SVG picture. MapGeometry gives each area a place in a grid, each of
 * its levels a panel and each drawn room a box; SvgWriter then writes panels, exits, rooms and a
 * legend from those boxes. roomAt answers from the same boxes, so a point in the picture leads
 * back to its room. Rooms are known by their address inside the layouts, which must therefore stay
 * in place while a geometry is in use.
 */
#include "map_drawing.h"

#include "charset/windows_1252.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <unordered_map>

namespace zq::map {
namespace {

// Lengths are in the picture's own units. A box is centred in its cell, so boxes in neighbouring
// cells stand 150 - 112 = 38 apart sideways and 84 - 50 = 34 apart up and down.
constexpr double kCellWidth = 150;
constexpr double kCellHeight = 84;
constexpr double kBoxWidth = 112;
constexpr double kBoxHeight = 50;
constexpr double kPanelPadding = 46;  // room for stubs and their labels
constexpr double kPanelTitle = 24;
constexpr double kGap = 30;  // between panels and between areas
constexpr double kStubLength = 30;
constexpr double kLevelTick = 9;
constexpr double kDoorHalfLength = 7;
constexpr std::size_t kNameCharacters = 16;

// Indexed by sector number. kSectorColours runs parallel to it and is checked against the same
// count, so an entry added to one needs its partner in the other.
const char *const kSectorNames[] = {"inside",   "city",    "field",       "forest",      "hills",
                                    "mountain", "water",   "deep water",  "underwater",  "air",
                                    "desert",   "unknown", "ocean floor", "underground", "woods",
                                    "road",     "tundra",  "barren"};
const char *const kSectorColours[] = {"#d9d2c5", "#c9c9d6", "#cfe8a9", "#8fc27a", "#c8b88a",
                                      "#a89a8a", "#a7d3f0", "#6fa8dc", "#4f7fb8", "#eef6fb",
                                      "#f0dc9c", "#dddddd", "#5b7f9e", "#a08f7d", "#79a86a",
                                      "#e0c9a6", "#e8eef0", "#c2b8a3"};
constexpr int kSectors = static_cast<int>(std::size(kSectorNames));

// Keeps the SVG short: 12.34 becomes "12.3" and 12.0 becomes "12".
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string out = text;
    if (out.ends_with(".0"))
        out.resize(out.size() - 2);
    return out;
}

// Text for XML content and attribute values; control characters, which XML cannot carry,
// become question marks.
std::string escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // The cast keeps bytes from 0x80 up, which are parts of UTF-8 characters, from
            // counting as negative and being replaced.
            out += (static_cast<unsigned char>(c) < 0x20 && c != '\t') ? '?' : c;
        }
    }
    return out;
}

// The cut is made while one byte is still one character, so it cannot split a UTF-8 sequence. A
// name of 17 characters gives 15 and an ellipsis; one of 16 is kept whole.
std::string nameStart(const std::string &name)
{
    if (name.size() <= kNameCharacters)
        return Windows1252ToUtf8(name);
    return Windows1252ToUtf8(name.substr(0, kNameCharacters - 1)) + "\u2026";
}

struct Point {
    double x;
    double y;
};

Point centre(const Box &box)
{
    return {box.x + box.width / 2, box.y + box.height / 2};
}

// Where the line from the box's centre towards `towards` leaves the box.
Point edgeToward(const Box &box, Point towards)
{
    // The line is stretched until it meets the nearer pair of sides. For a box 112 by 50 and a
    // target 100 right and 100 down, the factors are 0.56 and 0.25; the smaller wins and the line
    // leaves through the bottom edge, at 25 right and 25 down.
    const Point c = centre(box);
    const double dx = towards.x - c.x;
    const double dy = towards.y - c.y;
    if (dx == 0 && dy == 0)
        return c;
    // A line that runs straight along one axis never meets the sides across the other, so that
    // factor must not win the minimum.
    const double tx = dx == 0 ? INFINITY : (box.width / 2) / std::abs(dx);
    const double ty = dy == 0 ? INFINITY : (box.height / 2) / std::abs(dy);
    const double t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

// The way a stub points for an exit that leads off the drawn level or out of the area.
Point stubDirection(int direction)
{
    // y grows downwards in SVG, so north is negative. The vectors are about one unit long, which
    // gives slanted stubs the same length as straight ones.
    switch (direction) {
    case kNorth:
        return {0, -1};
    case kEast:
        return {1, 0};
    case kSouth:
        return {0, 1};
    case kWest:
        return {-1, 0};
    case kUp:
        return {0.5, -0.87};
    case kDown:
        return {-0.5, 0.87};
    case kNorthEast:
        return {0.71, -0.71};
    case kNorthWest:
        return {-0.71, -0.71};
    case kSouthEast:
        return {0.71, 0.71};
    case kSouthWest:
        return {-0.71, 0.71};
    default:
        return {0.87, 0.5};
    }
}

// The label of a stub: where the exit leads.
std::string stubLabel(const PlacedExit &exit)
{
    std::string label =
        directionName(exit.exit->direction) + " " + std::to_string(exit.exit->target);
    // A missing room is named as such even when an area name is set.
    if (exit.target == ExitTarget::Nowhere)
        label += " (no room)";
    else if (!exit.areaName.empty())
        label += " (" + Windows1252ToUtf8(exit.areaName) + ")";
    return label;
}

// A generous width of a stub label in the picture's 10 px type, bold included.
double labelWidth(std::string_view utf8)
{
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a two-byte
    // letter adds 6.5 and not 13.
    const auto characters = std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    });
    return 6.5 * static_cast<double>(characters);
}

}  // namespace

std::string sectorName(int sector)
{
    // A number outside the table is still shown: 40 gives "sector 40".
    if (sector < 0 || sector >= kSectors)
        return "sector " + std::to_string(sector);
    return kSectorNames[sector];
}

namespace {

std::string levelTitle(int level)
{
    // A negative number brings its own sign, so only the plus is added: "level +2", "level -1".
    if (level == 0)
        return "ground level";
    return "level " + std::string(level > 0 ? "+" : "") + std::to_string(level);
}

// The class names here must match those SvgWriter writes. Among rules of equal weight the later
// one wins, so the order decides: an error's stroke goes over that of an unreached room, which
// keeps its dashes, and a locked door's colour goes over a closed one's.
const char *kStyle = R"(
  .background { fill: #ffffff; }
  .panel rect { fill: #f7f7f4; stroke: #c8c8c0; }
  .panel text { font-size: 13px; font-weight: bold; fill: #444; }
  .room rect { stroke: #555; stroke-width: 1; }
  .room.unreached rect { stroke: #b000b0; stroke-width: 2.5; stroke-dasharray: 5 3; }
  .room.warning rect { stroke: #e08a00; stroke-width: 3; }
  .room.error rect { stroke: #d00000; stroke-width: 3; }
  .room.current rect { stroke: #0050d0; stroke-width: 3.5; }
  .room .vnum { font-weight: bold; }
  .exit { fill: none; stroke: #333; stroke-width: 1.6; }
  .exit.misplaced { stroke: #e08a00; stroke-dasharray: 6 3; }
  .exit.other-area, .exit.unknown { stroke: #707070; }
  .exit.between-areas { stroke: #3060a0; stroke-dasharray: 2 3; }
  .exit.nowhere { stroke: #d00000; stroke-width: 2.2; }
  .door { stroke: #7a4a10; stroke-width: 4; }
  .door.closed { stroke: #b06010; }
  .door.locked { stroke: #d00000; }
  .stub-label { font-size: 10px; fill: #444; }
  .room .levels { font-size: 10px; fill: #333; }
  .stub-label.nowhere { fill: #d00000; font-weight: bold; }
  .legend text { font-size: 11px; fill: #333; }
)";

// The room a panel needs left and right of its outer columns for the stubs that leave them
// sideways and their labels. Exits drawn as lines are counted too when their target is on
// another level or in another area: a little more room, never a label cut off.
std::pair<double, double> sidePadding(const RoomLayout &layout, int level, int minX, int maxX)
{
    double left = kPanelPadding;
    double right = kPanelPadding;
    // The 19 units between a box and the edge of its cell already serve the stub, so they are
    // taken off what it needs.
    const double besideBox = (kCellWidth - kBoxWidth) / 2;
    for (const PlacedExit &exit : layout.exits) {
        const PlacedRoom &from = layout.rooms[exit.fromRoom];
        const int direction = exit.exit->direction;
        // Exits up and down are drawn as ticks without a label and need no room at the sides.
        if (from.cell.level != level || direction == kUp || direction == kDown)
            continue;
        if (exit.target == ExitTarget::InArea) {
            const PlacedRoom *to = layout.find(exit.exit->target);
            // An exit to another room on this level is drawn as a line. One back into its own room
            // becomes a stub and is counted.
            if (to && to->cell.level == level && to != &from)
                continue;
        }
        const Point way = stubDirection(direction);
        // Stub, gap, label and a small margin: an exit due east with a label of 20 characters
        // reaches 30 + 3 + 130 + 4 = 167, which asks for a padding of 148. The 3 is the gap
        // writeStubLabel leaves.
        const double reach = kStubLength * std::abs(way.x) + 3 + labelWidth(stubLabel(exit)) + 4;
        // Only the outer columns can push past the panel's edge. Stubs that point straight up or
        // down pass neither test.
        if (way.x < -0.1 && from.cell.x == minX)
            left = std::max(left, reach - besideBox);
        else if (way.x > 0.1 && from.cell.x == maxX)
            right = std::max(right, reach - besideBox);
    }
    return {left, right};
}

}  // namespace

MapGeometry::MapGeometry(const std::vector<DrawnArea> &areas, std::optional<int> level)
{
    // Sorted from the highest down, so that upper levels get the upper panels. The set is shared
    // by all areas, and with a `level` given it holds that level at most.
    std::set<int, std::greater<>> levels;
    for (const DrawnArea &area : areas)
        for (const PlacedRoom &room : area.layout->rooms)
            if (!level || room.cell.level == *level)
                levels.insert(room.cell.level);
    levels_.assign(levels.begin(), levels.end());
    // One map for each area, empty for an area with nothing drawn, so roomBox can index it by any
    // area's number.
    boxes_.resize(areas.size());

    // A grid about as wide as it is high: 5 areas take 3 columns and 2 rows. With no areas this is
    // 0, but the loop that divides by it does not run.
    const auto columns = static_cast<std::size_t>(std::ceil(std::sqrt(double(areas.size()))));
    double rowTop = kGap;
    double rowHeight = 0;
    double left = kGap;
    for (std::size_t a = 0; a < areas.size(); ++a) {
        if (a > 0 && a % columns == 0) {
            // A new row begins below the tallest area of the row before.
            rowTop += rowHeight + kGap;
            rowHeight = 0;
            left = kGap;
        }
        double top = rowTop;
        double areaWidth = 0;
        for (const int drawn : levels_) {
            int minX = 0, maxX = 0, minY = 0, maxY = 0;
            bool any = false;
            for (const PlacedRoom &room : areas[a].layout->rooms) {
                if (room.cell.level != drawn)
                    continue;
                // The first room sets the bounds; starting from 0 would widen a panel whose cells
                // all lie far from the origin.
                minX = any ? std::min(minX, room.cell.x) : room.cell.x;
                maxX = any ? std::max(maxX, room.cell.x) : room.cell.x;
                minY = any ? std::min(minY, room.cell.y) : room.cell.y;
                maxY = any ? std::max(maxY, room.cell.y) : room.cell.y;
                any = true;
            }
            // An area without rooms on this level takes no height for it, so the same level may
            // stand at different heights in two areas.
            if (!any)
                continue;
            const auto [padLeft, padRight] = sidePadding(*areas[a].layout, drawn, minX, maxX);
            // Three columns and two rows at the least padding give 3 * 150 + 92 = 542 by 24 + 2 *
            // 84 + 92 = 284.
            const Box panel{left, top, (maxX - minX + 1) * kCellWidth + padLeft + padRight,
                            kPanelTitle + (maxY - minY + 1) * kCellHeight + 2 * kPanelPadding};
            panels_.push_back({a, drawn, panel});
            for (const PlacedRoom &room : areas[a].layout->rooms) {
                if (room.cell.level != drawn)
                    continue;
                // Cells are counted from the panel's own smallest column and row. In a panel at
                // 30, 30 with the least padding, the first box stands at 30 + 46 + 19 = 95 across
                // and 30 + 24 + 46 + 17 = 117 down.
                boxes_[a][&room] = {panel.x + padLeft + (room.cell.x - minX) * kCellWidth
                                        + (kCellWidth - kBoxWidth) / 2,
                                    panel.y + kPanelTitle + kPanelPadding
                                        + (room.cell.y - minY) * kCellHeight
                                        + (kCellHeight - kBoxHeight) / 2,
                                    kBoxWidth, kBoxHeight};
            }
            top += panel.height + kGap;
            areaWidth = std::max(areaWidth, panel.width);
        }
        // `top` has run one gap past the last panel. For an area that drew nothing the result is
        // negative, and the maximum ignores it.
        rowHeight = std::max(rowHeight, top - rowTop - kGap);
        left += areaWidth + kGap;
        width_ = std::max(width_, left);
    }
    height_ = rowTop + rowHeight + kGap;
    // A small map still leaves the legend a usable width.
    width_ = std::max(width_, 640.0);
}

const Box *MapGeometry::roomBox(std::size_t area, const PlacedRoom &room) const
{
    // Null means that the room lies on a level that is not drawn. `area` must be an index into the
    // areas the geometry was made from.
    const auto found = boxes_[area].find(&room);
    return found == boxes_[area].end() ? nullptr : &found->second;
}

const PlacedRoom *MapGeometry::roomAt(double x, double y) const
{
    // Null when the point lies between boxes, on a panel's title or outside the panels.
    for (const auto &boxes : boxes_)
        for (const auto &[room, box] : boxes)
            if (box.contains(x, y))
                return room;
    return nullptr;
}

namespace {

class SvgWriter {
public:
    // `areas` is held by reference and must outlive the writer. With one area worldRooms_ stays
    // empty, so exits out of it become stubs. Where two areas define the same vnum, try_emplace
    // keeps the first.
    SvgWriter(const std::vector<DrawnArea> &areas, std::optional<int> level)
        : areas_(areas)
        , geometry_(areas, level)
    {
        // In a world, an exit out of one area leads to the first area that defines its room.
        if (areas.size() > 1)
            for (std::size_t a = 0; a < areas.size(); ++a)
                for (const PlacedRoom &room : areas[a].layout->rooms)
                    worldRooms_.try_emplace(room.room->vnum, a, &room);
    }

    std::string write()
    {
        // Must come first: it fixes height_, which the opening tag below needs.
        layOutLegend();
        out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(geometry_.width())
            + "\" height=\"" + number(height_) + "\" viewBox=\"0 0 " + number(geometry_.width())
            + ' ' + number(height_)
            + "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"11\">\n";
        out_ += "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" "
                "markerWidth=\"6\" markerHeight=\"6\" orient=\"auto-start-reverse\">"
                "<path d=\"M0,0 L10,5 L0,10 z\" fill=\"#333\"/></marker></defs>\n";
        out_ += "<style>" + std::string(kStyle) + "</style>\n";
        out_ += "<rect class=\"background\" x=\"0\" y=\"0\" width=\"100%\" height=\"100%\"/>\n";
        // SVG paints in the order written: panels lie at the bottom, then exits, and rooms last,
        // so that boxes cover any line that passes behind them.
        for (const auto &panel : geometry_.panels())
            writePanel(panel);
        for (std::size_t a = 0; a < areas_.size(); ++a)
            for (const PlacedExit &exit : areas_[a].layout->exits)
                writeExit(a, exit);
        for (std::size_t a = 0; a < areas_.size(); ++a)
            for (const PlacedRoom &room : areas_[a].layout->rooms)
                writeRoom(a, room);
        writeLegend();
        out_ += "</svg>\n";
        // A member is not moved out by a plain return, so the move is spelled out. It leaves the
        // writer without its text, so write() serves once.
        return std::move(out_);
    }

private:
    void writePanel(const MapGeometry::Panel &panel)
    {
        const Box &box = panel.box;
        std::string title = areas_[panel.area].title;
        // The level is left out when the ground level is the only one drawn. An area titled
        // "Harbour" on two levels gets "Harbour, level +1".
        if (geometry_.levels().size() > 1 || panel.level != 0)
            title += (title.empty() ? "" : ", ") + levelTitle(panel.level);
        out_ += "<g class=\"panel\" data-level=\"" + std::to_string(panel.level) + "\"><rect x=\""
            + number(box.x) + "\" y=\"" + number(box.y) + "\" width=\"" + number(box.width)
            + "\" height=\"" + number(box.height) + "\" rx=\"6\"/><text x=\"" + number(box.x + 10)
            + "\" y=\"" + number(box.y + 18) + "\">" + escaped(title) + "</text></g>\n";
    }

    void writeRoom(std::size_t area, const PlacedRoom &room)
    {
        // Rooms on levels that are not drawn have no box and are passed over.
        const Box *box = geometry_.roomBox(area, room);
        if (!box)
            return;
        std::string classes = "room sector-" + std::to_string(room.room->sector);
        if (room.unreached)
            classes += " unreached";
        const auto mark = areas_[area].marks.find(room.room->vnum);
        if (mark != areas_[area].marks.end()) {
            // Indexed by the value of RoomMark, so the order must follow that enum.
            static const char *const kMarks[] = {"", " warning", " error", " current"};
            classes += kMarks[static_cast<int>(mark->second)];
        }
        const int sector = room.room->sector;
        // A sector outside the table is filled white, though its number still stands in the class.
        const char *fill = sector >= 0 && sector < kSectors ? kSectorColours[sector] : "#ffffff";
        const std::string vnum = std::to_string(room.room->vnum);
        // The baselines at 17 and 34, with levelRow's at 46, fit three rows into a box 50 high;
        // changing one means checking the others.
        out_ += "<g class=\"" + classes + "\" data-vnum=\"" + vnum + "\"><title>"
            + escaped(tooltip(room)) + "</title><rect x=\"" + number(box->x) + "\" y=\""
            + number(box->y) + "\" width=\"" + number(box->width) + "\" height=\""
            + number(box->height) + "\" rx=\"4\" fill=\"" + fill + "\"/><text class=\"vnum\" x=\""
            + number(box->x + 6) + "\" y=\"" + number(box->y + 17) + "\">" + vnum
            + "</text><text x=\"" + number(box->x + 6) + "\" y=\"" + number(box->y + 34) + "\">"
            + escaped(nameStart(room.room->name)) + "</text>" + levelRow(room, *box) + "</g>\n";
    }

    // The rooms the exits up and down lead to, as the box's last row.
    static std::string levelRow(const PlacedRoom &room, const Box &box)
    {
        // Taken from the room's own exits, whatever they lead to, because writeExit draws only an
        // unlabelled tick for them. Exits up to 3051 and down to 3040 give "↑3051 ↓3040".
        std::string row;
        for (const MapExit &exit : room.room->exits)
            if (exit.direction == kUp || exit.direction == kDown)
                row += std::string(row.empty() ? "" : " ")
                    + (exit.direction == kUp ? "\u2191" : "\u2193") + std::to_string(exit.target);
        if (row.empty())
            return {};
        return "<text class=\"levels\" x=\"" + number(box.x + 6) + "\" y=\"" + number(box.y + 46)
            + "\">" + row + "</text>";
    }

    std::string tooltip(const PlacedRoom &room) const
    {
        // Gives the name in full, since the box may show only its beginning.
        std::string text = "#" + std::to_string(room.room->vnum) + " "
            + Windows1252ToUtf8(room.room->name) + "\nsector: " + sectorName(room.room->sector);
        for (const MapExit &exit : room.room->exits)
            text += "\n" + directionName(exit.direction) + " to " + std::to_string(exit.target);
        if (room.unreached)
            text += "\nno exit, reset or portal leads here";
        return text;
    }

    void writeExit(std::size_t area, const PlacedExit &exit)
    {
        // An exit is drawn with the room it leaves, so it is dropped when that room's level is not
        // drawn.
        const Box *fromBox = geometry_.roomBox(area, areas_[area].layout->rooms[exit.fromRoom]);
        if (!fromBox)
            return;

        std::string classes = "exit";
        const Box *toBox = nullptr;
        if (exit.target == ExitTarget::InArea) {
            // A room on another level is reached by a stub: levels are panels of their own.
            const PlacedRoom *to = areas_[area].layout->find(exit.exit->target);
            const PlacedRoom &from = areas_[area].layout->rooms[exit.fromRoom];
            if (to->cell.level == from.cell.level)
                toBox = geometry_.roomBox(area, *to);
            if (exit.misplaced)
                classes += " misplaced";
            if (exit.oneWay)
                classes += " one-way";
        } else if (const auto found = worldRooms_.find(exit.exit->target);
                   found != worldRooms_.end() && found->second.first != area) {
            // Null when the other area's room lies on a level that is not drawn; the exit then
            // becomes a stub but keeps its class.
            toBox = geometry_.roomBox(found->second.first, *found->second.second);
            classes += " between-areas";
        } else {
            // Indexed by the value of ExitTarget, so the order must follow that enum.
            static const char *const kTargets[] = {"", " other-area", " nowhere", " unknown"};
            classes += kTargets[static_cast<int>(exit.target)];
        }
        // roomBox returns the address of the stored box, so equal pointers mean the same room.
        if (toBox && toBox == fromBox)
            toBox = nullptr;  // an exit into its own room is drawn as a stub

        Point start, end, middle;
        std::string path;
        if (toBox) {
            const Point a = centre(*fromBox);
            const Point b = centre(*toBox);
            if (exit.misplaced) {
                const double dx = b.x - a.x, dy = b.y - a.y;
                // The lower bound keeps the divisions below from dividing by zero when the centres
                // meet.
                const double length = std::max(1.0, std::hypot(dx, dy));
                const double bend = std::max(30.0, length * 0.2);
                // The curve's control point is moved sideways from the midpoint by a fifth of the
                // distance, at least 30. Centres 300 apart from left to right put it 60 below the
                // midpoint; the way back has its signs turned and bends above, so the two curves
                // stay apart.
                const Point control{(a.x + b.x) / 2 - dy / length * bend,
                                    (a.y + b.y) / 2 + dx / length * bend};
                start = edgeToward(*fromBox, control);
                end = edgeToward(*toBox, control);
                // The point of a quadratic curve at its half, where a door goes.
                middle = {(start.x + 2 * control.x + end.x) / 4,
                          (start.y + 2 * control.y + end.y) / 4};
                path = "M" + number(start.x) + "," + number(start.y) + " Q" + number(control.x)
                    + "," + number(control.y) + " " + number(end.x) + "," + number(end.y);
            } else {
                // Each end aims at the other box's centre, so the line runs from edge to edge.
                start = edgeToward(*fromBox, b);
                end = edgeToward(*toBox, a);
                // a third of the way, so the doors of the exits both ways stay apart
                middle = {start.x + (end.x - start.x) / 3, start.y + (end.y - start.y) / 3};
                path = "M" + number(start.x) + "," + number(start.y) + " L" + number(end.x) + ","
                    + number(end.y);
            }
        } else if (exit.exit->direction == kUp || exit.exit->direction == kDown) {
            // A tick out of the box's top or bottom; the box names where it leads.
            const bool up = exit.exit->direction == kUp;
            // Placed 10 in from the right edge, on the edge itself, so edgeToward is not needed.
            const double x = fromBox->x + fromBox->width - 10;
            start = {x, up ? fromBox->y : fromBox->y + fromBox->height};
            end = {x, start.y + (up ? -kLevelTick : kLevelTick)};
            // The tick is only 9 long, so a door's bar goes on the box's edge, where the tick
            // begins.
            middle = start;
            path = "M" + number(start.x) + "," + number(start.y) + " L" + number(end.x) + ","
                + number(end.y);
            classes += " stub";
        } else {
            const Point direction = stubDirection(exit.exit->direction);
            const Point c = centre(*fromBox);
            // Only the direction counts here, since edgeToward gives the same point for any
            // distance. Due east from a box centred at 100, 100 the stub runs from 156 to 186.
            start = edgeToward(*fromBox, {c.x + direction.x * 1000, c.y + direction.y * 1000});
            end = {start.x + direction.x * kStubLength, start.y + direction.y * kStubLength};
            middle = {(start.x + end.x) / 2, (start.y + end.y) / 2};
            path = "M" + number(start.x) + "," + number(start.y) + " L" + number(end.x) + ","
                + number(end.y);
            classes += " stub";
        }

        // Each stub gets an arrowhead. A line between two boxes gets one only when the exit is
        // one-way.
        const bool arrow = exit.oneWay || !toBox;
        out_ += "<path class=\"" + classes + "\" data-from=\"" + std::to_string(exit.from->vnum)
            + "\" data-to=\"" + std::to_string(exit.exit->target) + "\" data-dir=\""
            + directionName(exit.exit->direction) + "\" d=\"" + path + "\""
            + (arrow ? " marker-end=\"url(#arrow)\"" : "") + "/>\n";
        // The closed and locked flags have no effect unless the door flag is set as well.
        if (exit.exit->flags & kExitIsDoor)
            writeDoor(start, end, middle, exit.exit->flags);
        // Ticks go without a label because the box's last row names where they lead.
        if (!toBox && exit.exit->direction != kUp && exit.exit->direction != kDown)
            writeStubLabel(exit, end);
    }

    void writeDoor(Point start, Point end, Point middle, std::uint32_t flags)
    {
        const double dx = end.x - start.x, dy = end.y - start.y;
        const double length = std::max(1.0, std::hypot(dx, dy));
        // The direction turned by a right angle, 7 to each side: an exit due east gets an upright
        // bar 14 long. On a curve it still stands square, as the curve's middle runs parallel to
        // the line from start to end.
        const double nx = -dy / length * kDoorHalfLength, ny = dx / length * kDoorHalfLength;
        std::string classes = "door";
        // A door may carry both classes; the style's later rule for locked then gives the colour.
        if (flags & kExitClosed)
            classes += " closed";
        if (flags & kExitLocked)
            classes += " locked";
        out_ += "<line class=\"" + classes + "\" x1=\"" + number(middle.x + nx) + "\" y1=\""
            + number(middle.y + ny) + "\" x2=\"" + number(middle.x - nx) + "\" y2=\""
            + number(middle.y - ny) + "\"/>\n";
    }

    void writeStubLabel(const PlacedExit &exit, Point end)
    {
        const std::string label = stubLabel(exit);
        std::string classes = "stub-label";
        if (exit.target == ExitTarget::Nowhere)
            classes += " nowhere";
        const Point direction = stubDirection(exit.exit->direction);
        // The text grows away from the box: it ends at a stub that points left and starts at one
        // that points right.
        const char *anchor = direction.x < -0.1 ? "end" : direction.x > 0.1 ? "start" : "middle";
        // Below a stub that points down the baseline drops by 11 to clear its tip, above one that
        // points up it rises by 3, and beside a level one it drops by 4 to centre the text.
        const double y = end.y + (direction.y > 0.1 ? 11 : direction.y < -0.1 ? -3 : 4);
        out_ += "<text class=\"" + classes + "\" text-anchor=\"" + anchor + "\" x=\""
            + number(end.x + direction.x * 3) + "\" y=\"" + number(y) + "\">" + escaped(label)
            + "</text>\n";
    }

    // The legend's entries: each a symbol and its label, laid out in rows across the picture.
    struct LegendEntry {
        std::string symbol;  // SVG at (0, 0), 30 wide, centred on y 0
        std::string label;
        double x = 0;
        double y = 0;
    };

    void layOutLegend()
    {
        // Rooms on levels that are not drawn count too. The set lists each sector once, in the
        // order of its number.
        std::set<int> sectors;
        for (const DrawnArea &area : areas_)
            for (const PlacedRoom &room : area.layout->rooms)
                if (room.room->sector >= 0 && room.room->sector < kSectors)
                    sectors.insert(room.room->sector);
        for (const int sector : sectors)
            legend_.push_back({"<rect x=\"8\" y=\"-7\" width=\"14\" height=\"14\" stroke=\"#555\" "
                               "fill=\""
                                   + std::string(kSectorColours[sector]) + "\"/>",
                               sectorName(sector)});
        // Uses the map's own classes, so a change of style shows in the legend as well.
        const auto line = [](const char *classes, bool arrow = false) {
            return "<path class=\"" + std::string(classes) + "\" d=\"M0,0 L30,0\""
                + (arrow ? " marker-end=\"url(#arrow)\"" : "") + "/>";
        };
        legend_.push_back({line("exit"), "exit"});
        legend_.push_back({line("exit", true), "one-way exit"});
        legend_.push_back({line("exit misplaced"), "rooms not neighbours in the exit's direction"});
        legend_.push_back({line("exit other-area", true), "exit out of the area"});
        legend_.push_back({line("exit nowhere", true), "exit into no room"});
        legend_.push_back({"<path class=\"exit\" d=\"M0,0 L30,0\"/><line class=\"door\" x1=\"15\" "
                           "y1=\"-7\" x2=\"15\" y2=\"7\"/>",
                           "door"});
        legend_.push_back({"<path class=\"exit\" d=\"M0,0 L30,0\"/><line class=\"door closed\" "
                           "x1=\"15\" y1=\"-7\" x2=\"15\" y2=\"7\"/>",
                           "closed door"});
        legend_.push_back({"<path class=\"exit\" d=\"M0,0 L30,0\"/><line class=\"door locked\" "
                           "x1=\"15\" y1=\"-7\" x2=\"15\" y2=\"7\"/>",
                           "locked door"});
        // Repeats the stroke of the unreached rule in kStyle by hand, since that rule applies only
        // inside a room's group; change both together.
        legend_.push_back({"<rect x=\"3\" y=\"-7\" width=\"24\" height=\"14\" fill=\"#fff\" "
                           "stroke=\"#b000b0\" stroke-width=\"2.5\" stroke-dasharray=\"5 3\"/>",
                           "no exit, reset or portal leads here"});

        constexpr double kRow = 24;
        const double right = geometry_.width() - kGap;
        double x = kGap;
        double y = geometry_.height() + 12;
        for (LegendEntry &entry : legend_) {
            // The label starts at 36, after the symbol, and 18 separate it from the next entry:
            // "door" takes 36 + 26 + 18 = 80. Counting bytes fits because these labels are plain
            // ASCII.
            const double width = 36 + 6.5 * double(entry.label.size()) + 18;
            // The first entry of a row stays there even when it is too wide, which avoids an empty
            // row.
            if (x > kGap && x + width > right) {
                x = kGap;
                y += kRow;
            }
            entry.x = x;
            entry.y = y;
            x += width;
        }
        // The full height of the picture, legend included, where the geometry's own height ends at
        // the panels.
        height_ = y + kRow;
    }

    void writeLegend()
    {
        out_ += "<g class=\"legend\">\n";
        for (const LegendEntry &entry : legend_)
            out_ += "<g transform=\"translate(" + number(entry.x) + "," + number(entry.y) + ")\">"
                + entry.symbol + "<text x=\"36\" y=\"4\">" + escaped(entry.label) + "</text></g>\n";
        out_ += "</g>\n";
    }

    const std::vector<DrawnArea> &areas_;
    MapGeometry geometry_;
    // By vnum, the index of the area that defines the room and the room in that area's layout.
    std::unordered_map<std::int32_t, std::pair<std::size_t, const PlacedRoom *>> worldRooms_;
    std::vector<LegendEntry> legend_;
    double height_ = 0;
    std::string out_;
};

}  // namespace

std::string Map_svg(const std::vector<DrawnArea> &areas, std::optional<int> level)
{
    // The writer lives only for this expression, so `areas` need last no longer than the call.
    // Without a `level` all levels are drawn.
    return SvgWriter(areas, level).write();
}

}  // namespace zq::map
