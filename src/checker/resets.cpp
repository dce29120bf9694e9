// The RESETS section: every reset is checked against the mobiles, objects and rooms read
// earlier in the run, and door resets against the exits of their rooms.

#include "area_limits.h"
#include "map_recording.h"
#include "section_readers.h"
#include "token_reader.h"

#include <cstdint>

namespace zq {

namespace {

// What the numbers mean depends on the letter: arg1 is a vnum for most, but a trap's flags for
// 'T', and arg2 is a direction for 'D' and a number checked against the directions for 'R'.
struct Reset {
    int command;
    std::int32_t arg1;
    std::int32_t arg2;
    std::int32_t arg3;
    MapNumber at1;  // where arg1 and arg3 were read, for the reading map
    MapNumber at3;
};

// For these letters arg3 stays 0 and at3 stays empty, so no check or record may use them. Letters
// not listed, unknown ones included, have a third number read.
bool Has_no_arg3(int command)
{
    return command == 'G' || command == 'R' || command == 'H';
}

// A missing room is logged with its line number, while a missing mobile or object gets a warning
// without one.
void Check_room(CheckRun &run, std::int32_t vnum)
{
    if (run.RoomVnums.contains(vnum))
        return;
    Check_log(run, "Load_resets: bad room #%d\n", vnum);
    Log_line_number(run);
}

void Check_mobile(CheckRun &run, std::int32_t vnum)
{
    if (run.MobileVnums.contains(vnum))
        return;
    // The vnum only chooses the wording: kFirstAreaVnum itself already counts as "not in area".
    if (vnum < kFirstAreaVnum)
        Check_log(run, "Load_resets: WARNING: mobile in LIMBO #%d\n", vnum);
    else
        Check_log(run, "Load_resets: WARNING: mobile not in area #%d\n", vnum);
}

void Check_object(CheckRun &run, std::int32_t vnum)
{
    if (run.ObjectVnums.contains(vnum))
        return;
    if (vnum < kFirstAreaVnum)
        Check_log(run, "Load_resets: WARNING: object in LIMBO #%d\n", vnum);
    else
        Check_log(run, "Load_resets: WARNING: object not in area #%d\n", vnum);
}

// Differs from Check_object only in the wording for vnums from kFirstAreaVnum up.
void Check_container(CheckRun &run, std::int32_t vnum)
{
    if (run.ObjectVnums.contains(vnum))
        return;
    if (vnum < kFirstAreaVnum)
        Check_log(run, "Load_resets: WARNING: object in LIMBO #%d\n", vnum);
    else
        Check_log(run, "Load_resets: WARNING: container not in area #%d\n", vnum);
}

// A door needs an exit in its direction; a room that does not exist has none.
void Check_door(CheckRun &run, const Reset &reset)
{
    Check_room(run, reset.arg1);
    std::uint32_t mask = 0;
    // A missing room leaves the mask at 0, so one reset gives two findings: for direction 2, the
    // bad room and then "bad exit #2 (0)".
    if (const auto room = run.RoomVnums.find(reset.arg1))
        mask = run.RoomExitMasks[*room];
    const std::int32_t direction = reset.arg2;
    // The range test must come first, since the direction indexes BitValues.
    if (direction >= 0 && direction <= kLastMaskedDirection
        && (mask & static_cast<std::uint32_t>(run.BitValues[direction])))
        return;
    Check_log(run, "Load_resets: bad exit #%d (%d)\n", direction, static_cast<int>(mask));
    Log_line_number(run);
}

void Check_randomized_exits(CheckRun &run, const Reset &reset)
{
    Check_room(run, reset.arg1);
    // Only the range is tested, with 0 and kLastDirection both allowed; the room's own exits are
    // not consulted.
    if (reset.arg2 >= 0 && reset.arg2 <= kLastDirection)
        return;
    Check_log(run, "Load_resets: bad exit #%d\n", reset.arg2);
    Log_line_number(run);
}

// A trap sits in a room when its flags have 1, else on an object when they have 2.
void Check_trap(CheckRun &run, const Reset &reset)
{
    // The 1 bit wins: flags of 3 check a room, 2 an object, and 4 gives the "neither" message. The
    // missing object is logged here with its line number, which Check_object would not do.
    if (reset.arg1 & 1) {
        Check_room(run, reset.arg3);
    } else if (reset.arg1 & 2) {
        if (!run.ObjectVnums.contains(reset.arg3)) {
            Check_log(run, "Load_resets: bad object #%d\n", reset.arg3);
            Log_line_number(run);
        }
    } else {
        Check_log(run, "Load_resets: trap neither mob nor room.\n");
        Log_line_number(run);
    }
}

// What the reset names, for the cross-checks of a world and the reading map.
void Record_targets(CheckRun &run, const Reset &reset, LineNumber line)
{
    const char command = static_cast<char>(reset.command);
    // The two lambdas record arg1 and arg3. Record_reset is called with or without a reading map;
    // the map's reference is added only when the run has one.
    const auto first = [&](VnumKind kind, bool loads) {
        Record_reset(run, command, kind, reset.arg1, loads, line);
        if (run.map)
            MapRecording::reference(run, reset.at1, ReferenceKind::Reset, command, kind,
                                    reset.arg1);
    };
    const auto third = [&](VnumKind kind, ReferenceKind referenceKind) {
        Record_reset(run, command, kind, reset.arg3, false, line);
        if (run.map)
            MapRecording::reference(run, reset.at3, referenceKind, command, kind, reset.arg3);
    };
    switch (reset.command) {
    case 'M':
        first(VnumKind::Mobile, true);
        third(VnumKind::Room, ReferenceKind::Reset);
        break;
    case 'O':
        first(VnumKind::Object, true);
        third(VnumKind::Room, ReferenceKind::Reset);
        break;
    case 'P':
        first(VnumKind::Object, true);
        third(VnumKind::Object, ReferenceKind::Container);
        break;
    case 'E':
    case 'G':
        first(VnumKind::Object, true);
        break;
    case 'H':
        first(VnumKind::Object, false);
        break;
    case 'D':
    case 'R':
        first(VnumKind::Room, false);
        break;
    case 'T':
        // arg1 holds flags here, not a vnum, so only arg3 is recorded. The bits are tested in the
        // same order as in Check_trap, so the target recorded is the one that was checked.
        if (reset.arg1 & 1)
            third(VnumKind::Room, ReferenceKind::Reset);
        else if (reset.arg1 & 2)
            third(VnumKind::Object, ReferenceKind::Reset);
        break;
    default:
        break;
    }
}

void Check_reset(CheckRun &run, const Reset &reset)
{
    switch (reset.command) {
    // Accepted without a check, though Load_resets has read its numbers like those of other
    // letters.
    case 'C':
        break;
    case 'D':
        Check_door(run, reset);
        break;
    case 'E':
    case 'G':
    case 'H':
        Check_object(run, reset.arg1);
        break;
    case 'M':
        Check_mobile(run, reset.arg1);
        Check_room(run, reset.arg3);
        break;
    case 'O':
        Check_object(run, reset.arg1);
        Check_room(run, reset.arg3);
        break;
    case 'P':
        Check_object(run, reset.arg1);
        Check_container(run, reset.arg3);
        break;
    case 'R':
        Check_randomized_exits(run, reset);
        break;
    case 'T':
        Check_trap(run, reset);
        break;
    default:
        // The numbers and the rest of the line are already read by now, so the loop goes on with
        // the next reset.
        Check_log(run, "Load_resets: bad command '%c'.\n", reset.command);
        Log_line_number(run);
        break;
    }
}

}  // namespace

void Load_resets(CheckRun &run)
{
    for (;;) {
        const int command = Fread_nonblank(run);
        // This is the normal end of the section, and the only one that logs "Loaded Resets."
        if (command == 'S') {
            Check_log(run, "Loaded Resets.\n");
            return;
        }
        if (command == '*') {
            Fread_past_line(run);
            mapComment(run);
            continue;
        }
        // Without its closing S the section would read the end of the file forever.
        if (command == AreaStream::kEndOfFile) {
            Check_log(run, "Load_resets: bad command '%c'.\n", command);
            Log_line_number(run);
            return;
        }

        // Taken before the numbers and the rest of the line are read, so that Record_targets gets
        // the line of the reset's letter.
        const LineNumber line = Fact_line(run);
        // Every number is read before the checks, which log the line the stream has reached.
        Reset reset{command, 0, 0, 0, {}, {}};
        // The first number is read and dropped. In "M 0 3001 1 3000" that is the 0, leaving arg1
        // 3001, arg2 1 and arg3 3000.
        Fread_number(run);
        reset.arg1 = Fread_number(run);
        // Must directly follow the read of arg1: once arg2 is read, the last number is a different
        // one.
        reset.at1 = mapLastNumber(run);
        reset.arg2 = Fread_number(run);
        if (!Has_no_arg3(command)) {
            reset.arg3 = Fread_number(run);
            reset.at3 = mapLastNumber(run);
        }
        Fread_past_line(run);
        Check_reset(run, reset);
        // Runs whatever the checks found, so a reset naming a missing target is recorded too.
        Record_targets(run, reset, line);
    }
}

}  // namespace zq
