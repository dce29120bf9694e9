/*
 * Builds the text of a new record and picks the byte offset where it goes; the area's bytes are
 * only read. Insert_record_template takes vnums and positions from the reading map, skeleton
 * writes the record with its placeholders in braces, and fill takes the braces out and notes where
 * each placeholder landed. An exit goes inside the room under the caret, while the other kinds go
 * into the section sectionOf names, which is written whole when the area has none. The map must
 * have been read from these same bytes, because its offsets index straight into them.
 */
#include "record_templates.h"

#include "map_lookup.h"

#include <algorithm>
#include <array>

namespace zq {

namespace {

// A new area's first vnum when it has no records: the first past the server's limbo area.
constexpr std::int32_t kFirstAreaVnum = 300;

// The skeleton's text; each placeholder stands in braces.
std::string skeleton(RecordTemplate kind, std::int32_t vnum, std::int32_t mobile, std::int32_t room)
{
    // The record's own vnum stands outside braces and so becomes no field, unlike the mobile and
    // room a reset or exit names.
    const std::string number = std::to_string(vnum);
    switch (kind) {
    case RecordTemplate::Room:
        return "#" + number
            + "\n{A new room}~\n{It is a new room.}\n~\n"
              "0 {0} {SECT_INSIDE} 0 0 0\nS\n";
    case RecordTemplate::Mobile:
        return "#" + number
            + "\n{new mobile}~\n{a new mobile}~\n{A new mobile stands here.}\n~\n"
              "{It looks new.}\n~\n"
              "S {ACT_IS_NPC} {0} {0} {1} 0 {SEX_NEUTRAL} {POS_STANDING}\n";
    case RecordTemplate::Object:
        return "#" + number
            + "\n{new object}~\n{a new object}~\n{A new object lies here.}~\n~\n"
              "{ITEM_TYPE_TREASURE} {0} {ITEM_WEAR_TAKE}\n{0} {0} {0} {0}\n"
              "{1} {10} 0 {ITEM_QUALITY_AVERAGE} {COND_GOOD} {MATERIAL_WOOD}\n";
    case RecordTemplate::Reset:
        return "M 0 {" + std::to_string(mobile) + "} {1} {" + std::to_string(room) + "}\n";
    case RecordTemplate::Exit:
        break;
    }
    // The empty braces give a field of length 0: a place to type in, with no text to replace.
    return "D{0}\n{The way on.}\n~\n{}~\n{0} {0} {" + std::to_string(room)
        + "} {EXIT_SIZE_NORMAL}\n";
}

// The section a kind's records go in, the token that closes its records, and the sections
// that name its vnums, before which a new one is made.
struct SectionOf {
    const char *keyword;
    const char *closing;
    // Null entries name nothing, so test each one before comparing it with a keyword.
    std::array<const char *, 5> before;
};

SectionOf sectionOf(RecordTemplate kind)
{
    constexpr std::array<const char *, 5> namers{"RESETS", "SHOPS", "REPAIRS", "SPECIALS",
                                                 "MUDPROGS"};
    switch (kind) {
    case RecordTemplate::Mobile:
        return {"MOBILES", "#0", namers};
    case RecordTemplate::Object:
        return {"OBJECTS", "#0", namers};
    case RecordTemplate::Reset:
        // With all five entries null, a new RESETS section goes at the end mark, or at the end of
        // the bytes.
        return {"RESETS", "S", {}};
    case RecordTemplate::Room:
    case RecordTemplate::Exit:
        break;
    }
    return {"ROOMS", "#0", namers};
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// Walks back to just after the previous line end: in "ab\ncd" offset 4 gives 3, and offset 3 stays
// 3.
std::size_t lineStart(std::string_view bytes, std::size_t offset)
{
    offset = std::min(offset, bytes.size());
    while (offset > 0 && !isLineEnd(bytes[offset - 1]))
        --offset;
    return offset;
}

// The start of the line after the one holding the byte before `end`; npos at the end of text.
std::size_t nextLineStart(std::string_view bytes, std::size_t end)
{
    std::size_t at = end;
    while (at < bytes.size() && !isLineEnd(bytes[at]))
        ++at;
    if (at == bytes.size())
        return std::string_view::npos;
    // A CR LF pair counts as one line end: for "#0\r\nX" and an end of 2 the result is 4, not 3,
    // which would split the pair.
    if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')
        ++at;
    return at + 1;
}

// The last token of `section` that reads as `closing` (its "#0" or "S"), or none.
std::optional<MapToken> closingToken(const ReadingMap &map, std::string_view bytes,
                                     const MapSection &section, std::string_view closing)
{
    std::optional<MapToken> found;
    for (std::size_t index = map.firstTokenFrom(section.begin); index < map.tokenCount(); ++index) {
        const MapToken token = map.token(index);
        // Tokens are in file order, so nothing after this one can be in the section.
        if (token.offset >= section.end)
            break;
        if (token.role == TokenRole::Letter && bytes.substr(token.offset, token.length) == closing)
            found = token;
    }
    return found;
}

const MapSection *firstSection(const ReadingMap &map, std::string_view keyword)
{
    for (const MapSection &section : map.sections()) {
        if (section.keyword == keyword)
            return &section;
    }
    return nullptr;
}

// The first vnum of `kind` the area defines, else the one a new record would take.
std::int32_t someVnum(const ReadingMap &map, VnumKind kind, std::int32_t besides = 0)
{
    // A nonzero `besides` is passed over so that an exit leads to another room if there is one.
    // With rooms 300 and 301, an exit added in 300 leads to 301; with 300 alone it leads back to
    // 300.
    for (const MapRecord &record : map.records()) {
        if (record.kind == kind && record.vnum != besides)
            return record.vnum;
    }
    return besides != 0 ? besides : Next_free_vnum(map, kind, kFirstAreaVnum);
}

// Where a new section goes, and whether a line end must come before it.
std::size_t newSectionPlace(const ReadingMap &map, std::string_view bytes, const SectionOf &wanted)
{
    // The earliest such section in the file wins, whatever its place in the list. Going before it
    // keeps the new records ahead of the lines that name them.
    for (const MapSection &section : map.sections()) {
        if (std::find_if(wanted.before.begin(), wanted.before.end(),
                         [&](const char *keyword) { return keyword && section.keyword == keyword; })
            != wanted.before.end())
            return section.begin;
    }
    for (std::size_t index = 0; index < map.tokenCount(); ++index) {
        if (const MapToken token = map.token(index); token.role == TokenRole::EndMark)
            return token.offset;
    }
    return bytes.size();
}

// Puts `text` with its braces taken out into `insertion`, each line ended by `lineEnd`.
void fill(TemplateInsertion &insertion, std::string_view text, std::string_view lineEnd)
{
    // Offsets are taken from the text built so far, so they already count the real line ends.
    // "#300\n{A new room}" gives a field at 5 with "\n" and at 6 with "\r\n", of length 10 both
    // times. One start is remembered, so braces must not nest.
    std::size_t fieldStart = 0;
    for (const char c : text) {
        if (c == '{') {
            fieldStart = insertion.text.size();
        } else if (c == '}') {
            insertion.fields.push_back({fieldStart, insertion.text.size() - fieldStart});
        } else if (c == '\n') {
            insertion.text += lineEnd;
        } else {
            insertion.text += c;
        }
    }
}

}  // namespace

TemplateInsertion Insert_record_template(const ReadingMap &map, std::string_view bytes,
                                         std::size_t caret, RecordTemplate kind,
                                         std::string_view lineEnd)
{
    TemplateInsertion insertion;
    if (kind == RecordTemplate::Exit) {
        // An exit is part of a room's record, so a caret in a mobile, an object or no record at
        // all ends here with a message and no text.
        const long index = map.recordAt(caret);
        if (index < 0 || map.records()[std::size_t(index)].kind != VnumKind::Room) {
            insertion.failure = "Put the caret in a room to add an exit to it.";
            return insertion;
        }
        const MapRecord &room = map.records()[std::size_t(index)];
        // Before the letter that closes the room, which its last token is.
        const std::optional<MapToken> last = map.tokenAt(room.end - 1);
        insertion.offset = lineStart(bytes, last ? last->offset : room.end);
        fill(insertion, skeleton(kind, 0, 0, someVnum(map, VnumKind::Room, room.vnum)), lineEnd);
        return insertion;
    }

    const SectionOf wanted = sectionOf(kind);
    // A reset falls to Room here, which does no harm: its skeleton leaves the new vnum out and
    // uses the mobile and room passed after it.
    const VnumKind recordKind = kind == RecordTemplate::Mobile ? VnumKind::Mobile
        : kind == RecordTemplate::Object                       ? VnumKind::Object
                                                               : VnumKind::Room;
    const std::string body =
        skeleton(kind, Next_free_vnum(map, recordKind, kFirstAreaVnum),
                 someVnum(map, VnumKind::Mobile), someVnum(map, VnumKind::Room));
    const MapSection *section = firstSection(map, wanted.keyword);
    if (section == nullptr) {
        insertion.offset = newSectionPlace(map, bytes, wanted);
        std::string text;
        // A '#' keyword must not be glued to the end of an unfinished line. The '\n' goes through
        // fill like the rest and comes out as `lineEnd`.
        if (insertion.offset > 0 && !isLineEnd(bytes[insertion.offset - 1]))
            text += '\n';
        text += std::string("#") + wanted.keyword + '\n' + body + wanted.closing + "\n\n";
        fill(insertion, text, lineEnd);
        return insertion;
    }

    const std::optional<MapToken> closing = closingToken(map, bytes, *section, wanted.closing);
    const std::size_t last = closing ? lineStart(bytes, closing->offset) : section->end;
    // The keyword is stored without its '#', hence the 1. Taking the minimum also absorbs npos and
    // keeps `first` at or below `last`, which std::clamp requires.
    const std::size_t first =
        std::min(last, nextLineStart(bytes, section->begin + section->keyword.size() + 1));
    std::size_t place = last;
    // A caret outside the section leaves the place at the end of its records. In RESETS no record
    // holds the caret, so a new reset goes before the line the caret is on.
    if (caret >= section->begin && caret < section->end) {
        const long index = map.recordAt(caret);
        place = index >= 0 ? nextLineStart(bytes, map.records()[std::size_t(index)].end)
                           : lineStart(bytes, caret);
        // Keeps the record below the keyword's line and above the closing token, also when
        // nextLineStart gave npos.
        place = std::clamp(place, first, last);
    }
    insertion.offset = place;
    std::string text;
    // Without a closing token the place can be in the middle of a line, right after the last token
    // read.
    if (place > 0 && !isLineEnd(bytes[place - 1]))
        text += '\n';
    fill(insertion, text + body, lineEnd);
    return insertion;
}

}  // namespace zq
