#pragma once
// How the readers fill a run's reading map. Each call does nothing when the run records no
// map, and none moves the stream, so the report is the same either way.

#include "check_run.h"
#include "reading_map.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zq {

// The byte range of a number read, as the reference calls take it.
struct MapNumber {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The recording itself; the readers call the inline functions below.
struct MapRecording {
    // Empties `map` for a run over `bytes` bytes.
    static void start(ReadingMap &map, std::size_t bytes);
    static void token(ReadingMap &map, std::size_t begin, std::size_t end, TokenRole role,
                      std::uint32_t extra = 0);
    static void letter(CheckRun &run);
    static void string(CheckRun &run, std::size_t begin);
    static void text(CheckRun &run, std::size_t begin, TokenRole role);
    static void number(CheckRun &run, std::size_t begin, std::size_t end);
    static void section(CheckRun &run, std::size_t hash, std::string_view keyword);
    static void unknownSection(CheckRun &run, std::size_t hash);
    static void endMark(CheckRun &run, std::size_t hash);
    static void stop(CheckRun &run, std::size_t offset, StopReason reason,
                     std::string_view message);
    static void definition(CheckRun &run, VnumKind kind, std::int32_t vnum);
    static void recordsEnd(CheckRun &run);
    static void reference(CheckRun &run, MapNumber number, ReferenceKind kind, char command,
                          VnumKind target, std::int32_t vnum);
    static void comment(CheckRun &run);
    static void room(CheckRun &run, std::int32_t sector);
    static void roomExit(CheckRun &run, std::int32_t direction, std::int32_t flags,
                         std::int32_t target);
    static void roomPosition(CheckRun &run, std::int32_t x, std::int32_t y);
    static void finish(CheckRun &run);
    // Around each message of the report: before it, and after it, when the findings it
    // made get the places where their messages began; `lineNumber` when the message was a
    // line number, which moves the finding it makes an error to where it stands.
    static void messageBegins(CheckRun &run);
    static void messageDone(CheckRun &run, bool lineNumber);
    // Where a number that begins at `begin` begins with the '#' read in front of it, if any.
    static std::size_t withHash(const CheckRun &run, std::size_t begin);
    // Ends the open record before `boundary`, and the open section too when `sectionToo`.
    static void closeBefore(ReadingMap &map, std::size_t boundary, bool sectionToo);
    // The token list as the run builds it: it grows and shrinks at its end only.
    static void popToken(ReadingMap &map);
    // Drops or shortens the last tokens where they reach `begin` or past it.
    static void clearFrom(ReadingMap &map, std::size_t begin);
    static void setLength(ReadingMap &map, std::size_t index, std::size_t length);
    static void setCode(ReadingMap &map, std::size_t index, std::uint32_t code);
    // The first of the last tokens whose offsets are at or after `begin`.
    static std::size_t lastTokensFrom(const ReadingMap &map, std::size_t begin);
    // The end of the last token that ends at or before `boundary`, or `fallback` when none
    // does.
    static std::uint32_t endBefore(const ReadingMap &map, std::size_t boundary,
                                   std::uint32_t fallback);
    static MapNumber lastNumber(const ReadingMap &map)
    {
        return {map.m_recording.lastNumberBegin, map.m_recording.lastNumberEnd};
    }
};

// The number read last, for a reference recorded after more numbers are read.
inline MapNumber mapLastNumber(const CheckRun &run)
{
    return run.map ? MapRecording::lastNumber(*run.map) : MapNumber{};
}

// Records that the number read last names `vnum` as `target`.
inline void mapReference(CheckRun &run, ReferenceKind kind, VnumKind target, std::int32_t vnum)
{
    if (run.map)
        MapRecording::reference(run, mapLastNumber(run), kind, 0, target, vnum);
}

// Records that the '*' read last and the line passed over after it are a comment.
inline void mapComment(CheckRun &run)
{
    if (run.map)
        MapRecording::comment(run);
}

// Records the "#0" just read as the end of a section's records.
inline void mapRecordsEnd(CheckRun &run)
{
    if (run.map)
        MapRecording::recordsEnd(run);
}

// Records the sector of the room whose record is open.
inline void mapRoom(CheckRun &run, std::int32_t sector)
{
    if (run.map)
        MapRecording::room(run, sector);
}

// Records an exit of the open room; the number read last is its destination.
inline void mapRoomExit(CheckRun &run, std::int32_t direction, std::int32_t flags,
                        std::int32_t target)
{
    if (run.map)
        MapRecording::roomExit(run, direction, flags, target);
}

// Records the open room's place on the server's map grid.
inline void mapRoomPosition(CheckRun &run, std::int32_t x, std::int32_t y)
{
    if (run.map)
        MapRecording::roomPosition(run, x, y);
}

}  // namespace zq
