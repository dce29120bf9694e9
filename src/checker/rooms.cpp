// The ROOMS section: room records, their exits and map positions, and the exit masks that
// door resets are checked against later in the run.

#include "area_limits.h"
#include "map_recording.h"
#include "section_readers.h"
#include "token_reader.h"

#include <cstdint>

namespace zq {

namespace {

constexpr int kLastMapX = 78;
constexpr int kLastMapY = 48;

void Read_exit(CheckRun &run, std::int32_t vnum)
{
    const std::int32_t direction = Fread_number(run);
    if (direction < 0 || direction > kLastDirection) {
        Check_log(run, "Fread_rooms: vnum %d has bad dor number.\n", vnum);
        Log_line_number(run);
    }
    Skip_string(run);
    Skip_string(run);
    const std::int32_t flags = Fread_number(run);
    // Keys 0 and -1 mean the exit has none.
    if (const std::int32_t key = Fread_number(run); key > 0)
        mapReference(run, ReferenceKind::Key, VnumKind::Object, key);
    const std::int32_t target = Fread_number(run);
    Record_exit(run, vnum, direction, target);
    mapRoomExit(run, direction, flags, target);
    Fread_number(run);  // size

    if (direction < 0 || direction > kLastMaskedDirection)
        return;
    const auto bit = static_cast<std::uint32_t>(run.BitValues[direction]);
    std::uint32_t &mask = run.RoomExitMasks.back();
    if (mask & bit)
        Check_log(run, "Fread_rooms: WARNING: vnum %d has same dir number.\n", vnum);
    mask |= bit;
}

void Read_map_position(CheckRun &run)
{
    Fread_number(run);
    const std::int32_t x = Fread_number(run);
    const std::int32_t y = Fread_number(run);
    Fread_nonblank(run);
    mapRoomPosition(run, x, y);
    if (y < 0 || y > kLastMapY) {
        Check_log(run, "Fread_rooms: map y (%d) out of range.\n", y);
        Log_line_number(run);
    }
    if (x < 0 || x > kLastMapX) {
        Check_log(run, "Fread_rooms: map x (%d) out of range.\n", x);
        Log_line_number(run);
    }
}

// Reads the parts of one room up to its closing letter. Returns false when the file ends
// first: that is reported once, as the stray letter it is, and the section stops.
bool Read_room_parts(CheckRun &run, std::int32_t vnum)
{
    for (;;) {
        const int letter = Fread_nonblank(run);
        switch (letter) {
        case 'S':
        case '|':
            return true;
        case '>':
            run.stream.unget(letter);
            Read_prog_blocks(run);
            break;
        case 'M':
            Read_map_position(run);
            break;
        case 'D':
            Read_exit(run, vnum);
            break;
        case 'E':
            Skip_string(run);
            Skip_string(run);
            break;
        default:
            Check_log(run, "Load_rooms: vnum %d has flag not 'DES'.\n", vnum);
            Check_log(run, "%c\n", letter);
            Log_line_number(run);
            if (letter == AreaStream::kEndOfFile)
                return false;
            break;
        }
    }
}

}  // namespace

void Load_rooms(CheckRun &run)
{
    for (;;) {
        if (Fread_nonblank(run) != '#') {
            Check_log(run, "Load_rooms: # not found.\n");
            Log_line_number(run);
            return;
        }

        const std::int32_t vnum = Fread_number(run);
        if (vnum == 0) {
            mapRecordsEnd(run);
            Check_log(run, "Loaded %d Rooms.\n", run.RoomVnums.count());
            return;
        }

        // Every earlier copy is reported; the room is read and counted all the same.
        for (std::int32_t i = run.RoomVnums.occurrences(vnum); i > 0; --i) {
            Check_log(run, "Load_rooms: vnum %d repeated.\n", vnum);
            Log_line_number(run);
        }
        run.RoomVnums.append(vnum);
        run.RoomExitMasks.push_back(0);
        Record_definition(run, VnumKind::Room, vnum);

        Skip_string(run);
        Skip_string(run);
        // The third of the six numbers is the room's sector.
        Skip_numbers(run, 2);
        const std::int32_t sector = Fread_number(run);
        Skip_numbers(run, 3);
        mapRoom(run, sector);

        if (!Read_room_parts(run, vnum))
            return;
    }
}

}  // namespace zq
