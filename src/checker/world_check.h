#pragma once
// Cross-checks of a world of areas: what each area's facts say about the others. They come
// after every file's own check and never change its report.

#include "area_facts.h"
#include "check_report.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

struct WorldArea {
    std::string path;
    const AreaFacts *facts;
};

// A place in one of the areas checked.
struct WorldPlace {
    std::size_t area;  // index into the areas checked
    LineNumber line;
};

// One warning about the world, at a line of one of its areas.
struct WorldFinding {
    std::size_t area;  // index into the areas checked
    LineNumber line;
    std::string_view kind;  // a message kind's key, e.g. "World.one-way-exit"
    std::string message;    // "World: ...", without a line end
    // The definition in another area the message names (the first definition of a vnum, the
    // far room of an exit, what a reset names), if any.
    std::optional<WorldPlace> related = std::nullopt;
};

// The warnings about `areas`, in the order of the areas, then of their lines. Vnums below
// 300 belong to the server's own limbo area: they are never reported as missing. The areas
// are checked `threads` at a time (0: one per core), with the same warnings however many.
std::vector<WorldFinding> Check_world(std::span<const WorldArea> areas, unsigned threads = 1);

}  // namespace zq
