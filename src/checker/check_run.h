#pragma once
// The state of one check run and the two operations every reader reports through.

#include "area_facts.h"
#include "area_stream.h"
#include "bitvector_list.h"
#include "check_report.h"
#include "vnum_table.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zq {

class ReadingMap;

// Area bytes that stay their owner's while a run reads them.
struct BorrowedBytes {
    std::string_view bytes;
};

// Everything one run reads and fills: the stream, the report, the vnum tables and the
// readers' working buffers. The named-constant list is shared and only read.
struct CheckRun {
    // Reads `bytes`, which the run keeps.
    CheckRun(std::string bytes, const BitvectorList &constants);
    // Reads bytes that must outlive the run.
    CheckRun(BorrowedBytes bytes, const BitvectorList &constants);

    AreaStream stream;
    CheckReport report;
    LineLocator lines;
    const BitvectorList *constants;

    // Entry n is 1 shifted left by n; all zero until a run fills it (the list loader reads 0).
    std::array<std::int32_t, 32> BitValues{};

    VnumTable MobileVnums;
    VnumTable ObjectVnums;
    VnumTable RoomVnums;
    std::vector<std::uint32_t> RoomExitMasks;  // parallel to RoomVnums

    // Facts for the cross-checks of a world, when asked for; their lines are counted apart,
    // so recording them never changes how the report's lines are counted.
    AreaFacts *facts = nullptr;
    LineLocator factLines;

    // What the run read where, when asked for; recording it never changes the report.
    ReadingMap *map = nullptr;

    // Working buffers of the token readers (see token_reader.h).
    std::string lineBuffer;
    std::string wordBuffer;
    std::string stringBuffer;
};

// Sets BitValues entry n to 1 shifted left by n, as every check run does before reading.
void fillBitValues(CheckRun &run);

// Formats like printf (%d, %s and %c) and appends the message to the run's report.
void Check_log(CheckRun &run, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Appends a message printed already, as Check_log appends it; `kind` is the key
// Kind_written_with gives for the message's format.
void Log_message(CheckRun &run, std::string_view message, std::string_view kind);

// Appends a message printed already and "LINE: %d\n" after it, as Log_message then
// Log_line_number append them.
void Log_error(CheckRun &run, std::string_view message, std::string_view kind);

// Appends a summary line ("Loaded Area.\n"), which is its own format.
void Log_summary(CheckRun &run, const char *summary);

// Appends "LINE: %d\n" with the line at the stream's position; the stream is not moved.
void Log_line_number(CheckRun &run);

// The line at the stream's current position, as Log_line_number prints it.
LineNumber currentLine(CheckRun &run);

}  // namespace zq
