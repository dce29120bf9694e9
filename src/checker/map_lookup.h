#pragma once
// Questions the editor and the language server ask of a reading map: what vnum a place names,
// how to say what a reference names, which named constants fit the field at a place, and the
// next vnum an area has free. All of it is read off the map; nothing here reads the area again.

#include "bitvector_list.h"
#include "reading_map.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// A vnum the map read at a place: a record's "#VNUM" or a reference to one.
struct VnumSpot {
    VnumKind kind = VnumKind::Room;
    std::int32_t vnum = 0;
    long reference = -1;  // index into references(), -1 for a definition
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// The vnum whose token holds the byte at `offset` (or ends just before it, as a caret after
// it stands), or nullopt.
std::optional<VnumSpot> Vnum_at(const ReadingMap &map, std::size_t offset);

// `room 3001 "The Temple Square"` when `name` is given, else "no area defines room 3075".
// The name's bytes are the file's; the caller decodes them.
std::string Describe_vnum(VnumKind kind, std::int32_t vnum, const std::string *name);

// A family of named constants by the prefix their names share, and what its names are for.
struct ConstantFamily {
    const char *prefix;       // e.g. "ACT_"
    const char *description;  // e.g. "a mobile's act flags"
};

// The family a name belongs to (the longest prefix that fits), or null.
const ConstantFamily *Family_of_constant(std::string_view name);

// The family of the field that holds the byte at `offset` of `bytes` (the text the map was
// read from), or null when the place is in no field that takes named constants. A caret
// right after a term or after its '|' is in that term's number.
const ConstantFamily *Field_family_at(const ReadingMap &map, std::string_view bytes,
                                      std::size_t offset);

// The names of `family` in the list, each once with the value a lookup gives it, ordered by
// value and then name.
std::vector<BitvectorEntry> Constants_of_family(const BitvectorList &list,
                                                const ConstantFamily &family);

// "2 (bit 1)", "6 (bits 1, 2)", "0 (no bits)", "-1 (bits 0 to 31)" for a value's bits.
std::string Describe_constant_value(std::int32_t value);

// The lowest vnum of `kind` the area does not define, from the lowest vnum any of its records
// has; `fallback` when it has no records.
std::int32_t Next_free_vnum(const ReadingMap &map, VnumKind kind, std::int32_t fallback);

}  // namespace zq
