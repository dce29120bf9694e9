#pragma once
// The rooms of an area as the room map takes them, from the checker's reading of the area.

#include "map_drawing.h"
#include "room_layout.h"

#include "checker/check_report.h"
#include "checker/reading_map.h"

#include <map>
#include <span>
#include <vector>

namespace zq::map {

// The rooms `reading` holds, with their names, sectors, map positions and exits, and the
// rooms its resets name.
AreaRooms Rooms_of(const ReadingMap &reading);

// How the findings mark the rooms: a room with an error on one of its lines is marked as an
// error, else one with a warning as a warning.
std::map<std::int32_t, RoomMark> Marks_of(const AreaRooms &rooms,
                                          std::span<const Finding> findings);

}  // namespace zq::map
