/*
 * Draws small hand-made areas as SVG and checks the text of the picture with regular expressions,
 * then checks the geometry that places panels and room boxes. The data goes from AreaRooms through
 * Layout_rooms to a DrawnArea, which Map_svg and MapGeometry both take. A DrawnArea holds a
 * pointer to its layout, so the tests keep each layout in a named local while it is in use. The
 * expected lists follow the order of rooms and exits in the area, so reordering the sample data
 * changes them.
 */
#include "../support/regex_captures.h"
#include "map/map_drawing.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace zq::map {
namespace {

// Four rooms that cover the kinds of exit the drawing tells apart: a door between 3050 and 3051, a
// plain exit south to 3052, one north to 3001, which this area lacks, and one up from 3052 to 3053
// on another level.
AreaRooms dockArea()
{
    AreaRooms area;
    MapRoom gate{3050, "The Harbour Gate & Arch", 1, std::nullopt, {}, 1, 10};
    // The door is locked from this side only; the shop's exit back has just kExitIsDoor. The two
    // sides must therefore be drawn with different door classes.
    gate.exits = {{kEast, 3051, kExitIsDoor | kExitClosed | kExitLocked, 4},
                  {kSouth, 3052, 0, 5},
                  {kNorth, 3001, 0, 6}};
    // The byte 0x92 is the Windows-1252 apostrophe, here to show that names are converted for the
    // UTF-8 picture. The literal is safe to continue with "s", which is no hexadecimal digit.
    MapRoom shop{
        3051, "The Chandler\x92s Shop", 0, std::nullopt, {{kWest, 3050, kExitIsDoor, 12}}, 11, 14};
    MapRoom pier{3052, "The Long Pier", 6, std::nullopt, {{kUp, 3053, 0, 17}}, 15, 18};
    MapRoom mast{3053, "Up the Mast", 9, std::nullopt, {}, 19, 20};
    area.rooms = {gate, shop, pier, mast};
    return area;
}

TEST(MapDrawingTest, OneGroupPerRoomAndOnePathPerExit)
{
    const AreaRooms area = dockArea();
    const RoomLayout layout = Layout_rooms(area);
    const std::string svg = Map_svg({{"The Docks", &layout, {{3052, RoomMark::Error}}}});

    EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
    EXPECT_EQ(Regex_captures(svg, "<g class=\"room[^\"]*\" data-vnum=\"([0-9]+)\""),
              (std::vector<std::string>{"3050", "3051", "3052", "3053"}));
    EXPECT_EQ(Regex_captures(svg, "<path class=\"exit[^\"]*\" data-from=\"([0-9]+)\""),
              (std::vector<std::string>{"3050", "3050", "3050", "3051", "3052"}));
    EXPECT_EQ(Regex_captures(svg, "data-dir=\"([a-z]+)\""),
              (std::vector<std::string>{"east", "south", "north", "west", "up"}));
    // the locked door on 3050's east exit, and the open one back
    const std::string drawing = svg.substr(0, svg.find("<g class=\"legend\">"));
    // The search stops where the legend begins, so door lines in the legend cannot be counted as
    // doors of the area.
    EXPECT_EQ(Regex_captures(drawing, "<line class=\"(door[a-z ]*)\""),
              (std::vector<std::string>{"door closed locked", "door"}));
    // names are escaped and turned into UTF-8; a finding marks its room
    EXPECT_NE(svg.find("The Harbour Gat\xE2\x80\xA6"), std::string::npos);
    // The label above is cut short with an ellipsis, but the full name must still appear in the
    // picture, with its ampersand escaped for XML.
    EXPECT_NE(svg.find("#3050 The Harbour Gate &amp; Arch"), std::string::npos);
    EXPECT_NE(svg.find("The Chandler\xE2\x80\x99s Shop"), std::string::npos);
    EXPECT_NE(svg.find("class=\"room sector-6 error\" data-vnum=\"3052\""), std::string::npos);
    // the exit out of the area and the one up to another level are stubs with their targets
    EXPECT_EQ(Regex_captures(svg, "<text class=\"stub-label[^\"]*\"[^>]*>([^<]+)</text>"),
              (std::vector<std::string>{"north 3001"}));
    EXPECT_EQ(Regex_captures(svg, "<text class=\"levels\"[^>]*>([^<]+)</text>"),
              (std::vector<std::string>{"\u21913053"}));
    // The upper level comes first: 3053 lies up from 3052 and so gets level 1, above the ground
    // panel 0.
    EXPECT_EQ(Regex_captures(svg, "<g class=\"panel\" data-level=\"(-?[0-9]+)\""),
              (std::vector<std::string>{"1", "0"}));
}

TEST(MapDrawingTest, AWorldDrawsExitsBetweenItsAreasAsLines)
{
    // Room 3001 is the target that 3050's north exit could not find in the single-area drawing.
    // With both areas drawn, that exit and the one back become lines, and no stub label remains.
    AreaRooms city;
    city.rooms = {{3001, "The Temple Square", 1, std::nullopt, {{kSouth, 3050, 0, 2}}, 1, 3}};
    const AreaRooms docks = dockArea();
    const RoomLayout cityLayout = Layout_rooms(city);
    const RoomLayout docksLayout = Layout_rooms(docks);
    const std::string svg = Map_svg({{"City", &cityLayout, {}}, {"Docks", &docksLayout, {}}});
    EXPECT_EQ(Regex_captures(svg, "<path class=\"exit between-areas\" data-from=\"([0-9]+)\""),
              (std::vector<std::string>{"3001", "3050"}));
    EXPECT_EQ(Regex_captures(svg, "<text class=\"stub-label[^\"]*\"[^>]*>([^<]+)</text>"),
              std::vector<std::string>{});
}

TEST(MapDrawingTest, APanelHoldsTheLabelsOfTheStubsThatLeaveItSideways)
{
    // One stub on each side: 3075 is missing from the world below and is labelled "no room", while
    // 4000 is listed there and brings a long name that the panel must make room for.
    AreaRooms area;
    area.rooms = {{3056,
                   "Among the Pilings",
                   6,
                   std::nullopt,
                   {{kWest, 3075, 0, 2}, {kEast, 4000, 0, 3}},
                   1,
                   4}};
    const WorldRooms world{{4000, "The Northern Highlands of the Realm"}};
    const RoomLayout layout = Layout_rooms(area, &world);
    const std::vector<DrawnArea> areas{{"The Docks", &layout, {}}};
    const std::string svg = Map_svg(areas);
    ASSERT_EQ(MapGeometry(areas).panels().size(), 1u);
    // The box is copied out, because the MapGeometry is a temporary that ends with this statement.
    const Box panel = MapGeometry(areas).panels()[0].box;

    // the x and the text of the one label anchored at `anchor`
    const auto labelAt = [&svg](const std::string &anchor) {
        std::smatch found;
        const std::regex label("<text class=\"stub-label[^\"]*\" text-anchor=\"" + anchor
                               + "\" x=\"([0-9.]+)\"[^>]*>([^<]+)<");
        // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void
        // and this lambda returns the strings.
        EXPECT_TRUE(std::regex_search(svg, found, label)) << anchor;
        return std::vector<std::string>{found[1].str(), found[2].str()};
    };
    // Text anchored at "end" runs left from its x and text anchored at "start" runs right, so the
    // west label is measured against the panel's left edge and the east one against its right.
    const auto west = labelAt("end");
    const auto east = labelAt("start");
    EXPECT_EQ(west[1], "west 3075 (no room)");
    EXPECT_EQ(east[1], "east 4000 (The Northern Highlands of the Realm)");
    // six pixels a character is what the picture's type takes on average
    EXPECT_GE(std::stod(west[0]) - 6.0 * double(west[1].size()), panel.x);
    // The east label has 47 characters, so it needs 47 * 6 = 282 pixels to the right of its x.
    // size() counts bytes, which equals characters here because both labels are ASCII.
    EXPECT_LE(std::stod(east[0]) + 6.0 * double(east[1].size()), panel.x + panel.width);
}

TEST(MapDrawingTest, TheGeometryFindsTheRoomUnderAPoint)
{
    const AreaRooms area = dockArea();
    const RoomLayout layout = Layout_rooms(area);
    const std::vector<DrawnArea> areas{{"The Docks", &layout, {}}};
    const MapGeometry all(areas);
    for (const PlacedRoom &room : layout.rooms) {
        // The first argument is the index into `areas`, which has one entry.
        const Box *box = all.roomBox(0, room);
        ASSERT_NE(box, nullptr);
        // A point one pixel inside the lower left corner must give back the very PlacedRoom in the
        // layout, compared by address.
        EXPECT_EQ(all.roomAt(box->x + 1, box->y + box->height - 1), &room);
    }
    EXPECT_EQ(all.roomAt(0, 0), nullptr);

    // Restricted to level 0, the geometry has no box for 3053 on level 1 and answers with null.
    const MapGeometry ground(areas, 0);
    EXPECT_EQ(ground.levels(), std::vector<int>{0});
    EXPECT_EQ(ground.roomBox(0, *layout.find(3053)), nullptr);
}

}  // namespace
}  // namespace zq::map
