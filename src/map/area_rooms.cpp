/*
 * Turns the checker's reading of an area into the rooms the map draws, and spreads the checker's
 * findings over those rooms. Marks_of relies on the first and last lines that Rooms_of copies into
 * each room.
 */
#include "area_rooms.h"

#include <algorithm>

namespace zq::map {

AreaRooms Rooms_of(const ReadingMap &reading)
{
    AreaRooms area;
    area.rooms.reserve(reading.rooms().size());
    for (const zq::MapRoom &detail : reading.rooms()) {
        // `detail.record` is an index into the records, which hold the vnum, name and lines.
        const MapRecord &record = reading.records()[detail.record];
        MapRoom room;
        room.vnum = record.vnum;
        room.name = record.name;
        room.sector = detail.sector;
        // A room without a position keeps `position` empty, which differs from one at 0, 0.
        if (detail.hasPosition)
            room.position = MapPosition{detail.x, detail.y};
        room.line = record.line;
        room.endLine = record.endLine;
        for (const zq::MapExit &exit : detail.exits)
            room.exits.push_back({exit.direction, exit.target,
                                  static_cast<std::uint32_t>(exit.flags),
                                  reading.lineAt(exit.offset)});
        area.rooms.push_back(std::move(room));
    }
    for (const MapReference &reference : reading.references())
        if (reference.kind == ReferenceKind::Reset && reference.target == VnumKind::Room)
            area.namedRooms.push_back(reference.vnum);
    return area;
}

std::map<std::int32_t, RoomMark> Marks_of(const AreaRooms &rooms, std::span<const Finding> findings)
{
    // Rooms by their first line, to find the one a finding's line falls in.
    std::vector<const MapRoom *> byLine;
    // These point into `rooms`, which must stay unchanged while they are used.
    for (const MapRoom &room : rooms.rooms)
        byLine.push_back(&room);
    std::stable_sort(byLine.begin(), byLine.end(),
                     [](const MapRoom *a, const MapRoom *b) { return a->line < b->line; });
    std::map<std::int32_t, RoomMark> marks;
    for (const Finding &finding : findings) {
        if (finding.kind == FindingKind::Summary)
            continue;
        const auto after =
            std::upper_bound(byLine.begin(), byLine.end(), finding.line,
                             [](auto line, const MapRoom *room) { return line < room->line; });
        if (after == byLine.begin() || finding.line > (*(after - 1))->endLine)
            continue;
        RoomMark &mark = marks[(*(after - 1))->vnum];
        // An error replaces a warning and is never lowered again, so the order of findings does
        // not matter.
        if (finding.kind == FindingKind::Error)
            mark = RoomMark::Error;
        else if (mark != RoomMark::Error)
            mark = RoomMark::Warning;
    }
    return marks;
}

}  // namespace zq::map
