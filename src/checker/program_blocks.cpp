// Program blocks of mobiles, objects and rooms, and the line-oriented sections MUDPROGS,
// SHOPS, REPAIRS and SPECIALS. They keep nothing; they keep the readers in step with the file.

#include "map_recording.h"
#include "section_readers.h"
#include "token_reader.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zq {

void Read_prog_blocks(CheckRun &run)
{
    for (;;) {
        const int letter = Fread_nonblank(run);
        if (letter == '|') {
            Fread_past_line(run);
            return;
        }
        if (letter != '>') {
            Check_log(run, "Load_mobiles: bad MOBPROG.\n");
            Log_line_number(run);
            return;
        }
        // A trigger name too long to read has been reported; it is no "in_file_prog", so
        // the block carries its argument list like every other.
        const std::optional<std::string_view> trigger = Fread_word(run);
        if (!trigger || *trigger != "in_file_prog")
            Skip_string(run);
        Skip_string(run);
    }
}

void Load_mudprogs(CheckRun &run)
{
    for (;;) {
        const int letter = Fread_nonblank(run);
        switch (letter) {
        case '*':
            Fread_past_line(run);
            mapComment(run);
            break;
        case 'M':
        case 'm':
            Record_attachment(run, AttachmentSection::Mudprogs, VnumKind::Mobile,
                              Fread_number(run));
            Fread_word(run);
            Fread_past_line(run);
            break;
        case 'S':
        case 's':
            Fread_past_line(run);
            return;
        default:
            Check_log(run, "Load_mudprogs: bad command '%c'.", letter);
            Log_line_number(run);
            return;
        }
    }
}

namespace {

// A keeper vnum of 0 closes SHOPS and REPAIRS.
std::int32_t Read_keeper(CheckRun &run, AttachmentSection section)
{
    const std::int32_t keeper = Fread_number(run);
    if (keeper != 0)
        Record_attachment(run, section, VnumKind::Mobile, keeper);
    return keeper;
}

}  // namespace

void Load_shops(CheckRun &run)
{
    while (Read_keeper(run, AttachmentSection::Shops) != 0) {
        for (int number = 0; number < 9; ++number)
            Fread_number(run);
        Fread_past_line(run);
    }
    Check_log(run, "Loaded Shops.\n");
}

void Load_repairs(CheckRun &run)
{
    while (Read_keeper(run, AttachmentSection::Repairs) != 0) {
        for (int number = 0; number < 7; ++number)
            Fread_number(run);
        Fread_past_line(run);
    }
}

void Load_specials(CheckRun &run)
{
    for (;;) {
        const int letter = Fread_nonblank(run);
        switch (letter) {
        case '*':
            Fread_past_line(run);
            mapComment(run);
            break;
        case 'M':
        case 'O':
            Record_attachment(run, AttachmentSection::Specials,
                              letter == 'M' ? VnumKind::Mobile : VnumKind::Object,
                              Fread_number(run));
            Fread_word(run);
            Fread_past_line(run);
            break;
        case 'S':
            Check_log(run, "Loaded Specials.\n");
            return;
        default:
            Check_log(run, "Load_specials: letter '%c' not *MS.\n", letter);
            Log_line_number(run);
            Check_log(run, "Loaded Specials.\n");
            return;
        }
    }
}

}  // namespace zq
