#pragma once
// Skeletons of the records a builder adds to an area (a room, mobile, object, reset or exit)
// and where in the area each goes, read off the area's reading map.

#include "reading_map.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

enum class RecordTemplate { Room, Mobile, Object, Reset, Exit };

// A placeholder of an insertion: a byte range of its text, in the order a builder fills them.
struct TemplateField {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// Text to insert at `offset` of the area's bytes. Empty text and a `failure` for people when
// the record has no place (an exit with the caret in no room).
struct TemplateInsertion {
    std::size_t offset = 0;
    std::string text;
    std::vector<TemplateField> fields;
    std::string failure;
};

// Where and what to insert for `kind` with the caret at `caret` of `bytes`, which `map` was
// read from. The record goes at the caret when the caret is between records of the section it
// belongs to, after the caret's record when it is in one, and at the end of that section's
// records otherwise; a section the area lacks is made before the sections that name its
// vnums (or the end mark). A new record takes the next vnum the area has free. Every line the
// text holds ends in `lineEnd`.
TemplateInsertion Insert_record_template(const ReadingMap &map, std::string_view bytes,
                                         std::size_t caret, RecordTemplate kind,
                                         std::string_view lineEnd = "\n");

}  // namespace zq
