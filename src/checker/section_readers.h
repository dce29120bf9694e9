#pragma once
// The section readers: each reads one section's body after its keyword and leaves the stream
// directly behind the body's end mark. What they find goes into the run's report.

#include "check_run.h"

#include <span>
#include <string_view>

namespace zq {

// Area header sections.
void Load_area(CheckRun &run);
void Load_author(CheckRun &run);
void Load_flags(CheckRun &run);
void Load_ranges(CheckRun &run);
void Load_economy(CheckRun &run);
void Load_resetmsg(CheckRun &run);
void Load_helps(CheckRun &run);
void Load_justice(CheckRun &run);
void Load_weather(CheckRun &run);

// Program blocks and the line-oriented record sections.
void Read_prog_blocks(CheckRun &run);
void Load_mudprogs(CheckRun &run);
void Load_shops(CheckRun &run);
void Load_repairs(CheckRun &run);
void Load_specials(CheckRun &run);

// Record sections that fill the vnum tables, and the resets that look vnums up in them.
void Load_mobiles(CheckRun &run);
void Load_objects(CheckRun &run);
void Load_rooms(CheckRun &run);
void Load_resets(CheckRun &run);

struct SectionReader {
    std::string_view keyword;
    void (*read)(CheckRun &run);
};

// The section keywords in the order the dispatch tests them.
std::span<const SectionReader> Section_readers();

}  // namespace zq
