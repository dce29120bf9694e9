// The OBJECTS section: object records up to the closing "#0", their vnums kept for the resets.

#include "map_recording.h"
#include "section_readers.h"
#include "token_reader.h"

#include <cstdint>

namespace zq {

// Neither a missing "#" nor a repeated vnum stops the section: only a vnum of 0 does, and the
// number reader gives 0 at the end of the file, so the section always ends there.
void Load_objects(CheckRun &run)
{
    for (;;) {
        // The letter is dropped either way; a vnum written without "#" loses its first digit.
        if (Fread_nonblank(run) != '#') {
            Check_log(run, "Load_objects: # not found.\n");
            Log_line_number(run);
        }
        const std::int32_t vnum = Fread_number(run);
        if (vnum == 0) {
            mapRecordsEnd(run);
            Check_log(run, "Loaded %d Objects.\n", run.ObjectVnums.count());
            return;
        }
        // One finding per earlier copy; the object is counted all the same.
        for (std::int32_t copy = run.ObjectVnums.occurrences(vnum); copy > 0; --copy) {
            Check_log(run, "Load_objects: vnum %d repeated.\n", vnum);
            Log_line_number(run);
        }
        run.ObjectVnums.append(vnum);
        Record_definition(run, VnumKind::Object, vnum);

        for (int i = 0; i < 4; ++i)
            Skip_string(run);
        Skip_numbers(run, 13);

        int letter = Fread_nonblank(run);
        for (;;) {
            if (letter == 'A') {
                Skip_numbers(run, 2);
            } else if (letter == 'E') {
                Skip_string(run);
                Skip_string(run);
            } else {
                break;
            }
            letter = Fread_nonblank(run);
        }
        run.stream.unget(letter);
        if (letter == '>')
            Read_prog_blocks(run);
    }
}

}  // namespace zq
