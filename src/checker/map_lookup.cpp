/*
 * Answers lookups by position or name from a ReadingMap's sections, records and tokens, without
 * parsing the area again. The longest path is Field_family_at: it finds the section and record
 * around the caret, replays the tokens up to it to work out a part letter, a string count and a
 * number index, and matches these against kFieldRules. The families it and Family_of_constant
 * return are elements of the one static table, and Constants_of_family tells families apart by
 * address. Binary searches over sections and records rely on both being sorted by where they
 * begin.
 */
#include "map_lookup.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

namespace zq {

namespace {

// The size must equal the number of rows: a missing row would leave a null prefix, which
// Family_of_constant would pass to strlen. Callers get pointers into this table, so a family is
// known by its address and a copy of a row doesn't count as that family.
constexpr std::array<ConstantFamily, 31> kFamilies{{
    {"ACT_", "a mobile's act flags"},
    {"AFF_", "affected flags"},
    {"SEX_", "a mobile's sex"},
    {"POS_", "a position"},
    {"RACE_", "a race"},
    {"CLASS_", "a class"},
    {"ITEM_TYPE_", "an object's type"},
    {"ITEM_FLAG_", "an object's extra flags"},
    {"ITEM_WEAR_", "an object's wear flags"},
    {"ITEM_QUALITY_", "an object's quality"},
    {"COND_", "an object's condition"},
    {"MATERIAL_", "a material"},
    {"APPLY_", "an affect's location"},
    {"CONT_", "a container's flags"},
    {"WEAPON_TYPE_", "a weapon's type"},
    {"LIQ_", "a liquid"},
    {"ROOM_", "a room's flags"},
    {"SECT_", "a room's sector"},
    {"DIR_", "a direction"},
    {"EX_", "an exit's flags"},
    {"EXIT_SIZE_", "an exit's size"},
    {"WEAR_", "a wear location"},
    {"DOOR_", "a door's state"},
    {"TRAP_FLAG_", "a trap's flags"},
    {"TRAP_TYPE_", "a trap's type"},
    {"SHOP_", "a repair shop's kind"},
    {"RIS_", "resistances, immunities and susceptibilities"},
    {"ATCK_", "attacks"},
    {"DFND_", "defenses"},
    {"LANG_", "languages"},
    {"SIZE_", "a size"},
}};

const ConstantFamily *familyNamed(std::string_view prefix)
{
    for (const ConstantFamily &family : kFamilies) {
        if (prefix == family.prefix)
            return &family;
    }
    // A rule whose prefix has no row above ends here, and its field then offers no names.
    return nullptr;
}

// Which family a field takes: the field is the `group`th number after the part's letter (or
// the record's start, letter 0) and `strings` strings.
struct FieldRule {
    const char *section;
    // '#' stands for no letter in the text: Field_family_at sets it when it meets the vnum that
    // opens a shop or repair entry.
    char part;
    // Tildes passed since the part's letter. Each one restarts the number count, so {'D', 2, 3} is
    // the fourth number after the second string of a 'D' part.
    int strings;
    int group;
    const char *prefix;
};

// Section, part, strings and group must all match, and a new row needs its prefix in kFamilies.
// Numbers left out here, such as an object's fourth, fall through to the name already written in
// the field.
constexpr FieldRule kFieldRules[] = {
    {"MOBILES", 'S', 0, 0, "ACT_"},       {"MOBILES", 'S', 0, 1, "AFF_"},
    {"MOBILES", 'S', 0, 5, "SEX_"},       {"MOBILES", 'S', 0, 6, "POS_"},
    {"MOBILES", 'U', 0, 0, "ACT_"},       {"MOBILES", 'U', 0, 1, "AFF_"},
    {"MOBILES", 'U', 0, 3, "POS_"},       {"MOBILES", 'U', 0, 4, "SEX_"},
    {"MOBILES", 'U', 0, 5, "RACE_"},      {"MOBILES", 'U', 0, 6, "CLASS_"},
    {"OBJECTS", 0, 4, 0, "ITEM_TYPE_"},   {"OBJECTS", 0, 4, 1, "ITEM_FLAG_"},
    {"OBJECTS", 0, 4, 2, "ITEM_WEAR_"},   {"OBJECTS", 0, 4, 10, "ITEM_QUALITY_"},
    {"OBJECTS", 0, 4, 11, "COND_"},       {"OBJECTS", 0, 4, 12, "MATERIAL_"},
    {"OBJECTS", 'A', 0, 0, "APPLY_"},     {"ROOMS", 0, 2, 1, "ROOM_"},
    {"ROOMS", 0, 2, 2, "SECT_"},          {"ROOMS", 'D', 0, 0, "DIR_"},
    {"ROOMS", 'D', 2, 0, "EX_"},          {"ROOMS", 'D', 2, 3, "EXIT_SIZE_"},
    {"RESETS", 'E', 0, 3, "WEAR_"},       {"RESETS", 'D', 0, 2, "DIR_"},
    {"RESETS", 'D', 0, 3, "DOOR_"},       {"RESETS", 'T', 0, 1, "TRAP_FLAG_"},
    {"RESETS", 'T', 0, 2, "TRAP_TYPE_"},  {"SHOPS", '#', 0, 1, "ITEM_TYPE_"},
    {"SHOPS", '#', 0, 2, "ITEM_TYPE_"},   {"SHOPS", '#', 0, 3, "ITEM_TYPE_"},
    {"SHOPS", '#', 0, 4, "ITEM_TYPE_"},   {"SHOPS", '#', 0, 5, "ITEM_TYPE_"},
    {"REPAIRS", '#', 0, 1, "ITEM_TYPE_"}, {"REPAIRS", '#', 0, 2, "ITEM_TYPE_"},
    {"REPAIRS", '#', 0, 3, "ITEM_TYPE_"}, {"REPAIRS", '#', 0, 5, "SHOP_"},
};

bool isTerm(TokenRole role)
{
    // A reference fills a number's place and so counts as one. A definition is left out, so a
    // record's own "#VNUM" doesn't shift the numbers after it.
    return role == TokenRole::Number || role == TokenRole::NamedConstant
        || role == TokenRole::UnknownName || role == TokenRole::VnumReference;
}

std::size_t tokenEnd(const MapToken &token)
{
    return std::size_t(token.offset) + token.length;
}

// True when the bytes between two terms join them into one number: a '|' and blanks.
bool joins(std::string_view between)
{
    // Blanks alone separate numbers, so "1 2" is two and "1 | 2" is one. A line feed or tab
    // between the terms also keeps them apart, even beside a '|'.
    return between.find('|') != std::string_view::npos
        && between.find_first_not_of("| ") == std::string_view::npos;
}

// The section whose reading the byte at `offset` belongs to, up to the next keyword.
const MapSection *sectionAt(const ReadingMap &map, std::size_t offset)
{
    // Nothing was read past the stop, so a place beyond it must not be credited to the last
    // section.
    if (offset > map.stop().offset)
        return nullptr;
    const auto &sections = map.sections();
    // Finds the first section that begins after the offset; the one before it is the section
    // wanted. With sections at 0 and 100, offset 100 gives the second, and an offset before the
    // first section gives null.
    const auto after = std::upper_bound(
        sections.begin(), sections.end(), offset,
        [](std::size_t at, const MapSection &section) { return at < section.begin; });
    return after == sections.begin() ? nullptr : &*(after - 1);
}

}  // namespace

std::optional<VnumSpot> Vnum_at(const ReadingMap &map, std::size_t offset)
{
    std::optional<MapToken> token = map.tokenAt(offset);
    // A caret just after a vnum stands on the next byte, which may be a blank or another token.
    // For a token at 10 of length 5, offset 15 fails here and byte 14 finds it.
    if ((!token
         || (token->role != TokenRole::VnumDefinition && token->role != TokenRole::VnumReference))
        && offset > 0)
        token = map.tokenAt(offset - 1);
    if (!token)
        return std::nullopt;
    VnumSpot spot;
    spot.offset = token->offset;
    spot.length = token->length;
    if (token->role == TokenRole::VnumDefinition) {
        // What `extra` means depends on the role: for a definition it indexes records(), for a
        // reference references(). Reading it before checking the role would index the wrong list.
        const MapRecord &record = map.records()[token->extra];
        spot.kind = record.kind;
        spot.vnum = record.vnum;
        return spot;
    }
    if (token->role == TokenRole::VnumReference) {
        const MapReference &reference = map.references()[token->extra];
        spot.kind = reference.target;
        spot.vnum = reference.vnum;
        spot.reference = long(token->extra);
        return spot;
    }
    return std::nullopt;
}

std::string Describe_vnum(VnumKind kind, std::int32_t vnum, const std::string *name)
{
    const std::string named = std::string(Vnum_kind_name(kind)) + ' ' + std::to_string(vnum);
    // Only a null pointer means undefined; a record with an empty name is still described, with
    // empty quotes.
    if (name == nullptr)
        return "no area defines " + named;
    return named + " \"" + *name + '"';
}

const ConstantFamily *Family_of_constant(std::string_view name)
{
    const ConstantFamily *best = nullptr;
    for (const ConstantFamily &family : kFamilies) {
        const std::size_t length = std::strlen(family.prefix);
        // The name must be longer than the prefix, so a bare "ACT_" belongs to no family. The
        // length comparison makes the result independent of the table's order, should one prefix
        // ever begin with another.
        if (name.size() > length && name.starts_with(family.prefix)
            && (best == nullptr || length > std::strlen(best->prefix)))
            best = &family;
    }
    return best;
}

const ConstantFamily *Field_family_at(const ReadingMap &map, std::string_view bytes,
                                      std::size_t offset)
{
    const MapSection *section = sectionAt(map, offset);
    if (section == nullptr)
        return nullptr;
    // Without a record the count starts behind the section's '#' and keyword, hence the 1.
    std::size_t from = section->begin + section->keyword.size() + 1;
    const long record = map.recordAt(offset);
    const auto &records = map.records();
    if (record >= 0) {
        from = records[std::size_t(record)].begin;
    } else {
        // Past a record's last token, the caret still adds to that record.
        const auto after = std::upper_bound(
            records.begin(), records.end(), offset,
            [](std::size_t at, const MapRecord &candidate) { return at < candidate.begin; });
        // The record before the caret may belong to an earlier section; its tokens would then
        // spoil the count, so it is taken only if it begins in this one.
        if (after != records.begin() && (after - 1)->begin >= section->begin)
            from = (after - 1)->begin;
    }

    // The three counters mirror FieldRule. For a room "#3001", two strings and "0 4 1" with the
    // caret on the 4, two tildes give strings 2, then 0 is group 0 and 4 is group 1, which is the
    // "ROOM_" rule.
    char part = 0;
    int strings = 0;
    int group = -1;
    std::optional<MapToken> lastTerm;
    std::optional<MapToken> termAtCaret;
    for (std::size_t index = map.firstTokenFrom(from); index < map.tokenCount(); ++index) {
        const MapToken token = map.token(index);
        // A term that begins at the caret is the field being asked about and is still counted. A
        // letter or tilde there lies ahead of the caret and must not reset the counters yet.
        if (token.offset > offset || (token.offset == offset && !isTerm(token.role)))
            break;
        switch (token.role) {
        case TokenRole::Letter:
            part = token.offset < bytes.size() ? bytes[token.offset] : 0;
            strings = 0;
            group = -1;
            lastTerm.reset();
            break;
        case TokenRole::Tilde:
            ++strings;
            group = -1;
            lastTerm.reset();
            break;
        default:
            if (!isTerm(token.role))
                break;
            // These entries have no letter to mark their start, so the keeper's vnum does it. It
            // becomes group 0 itself, and the numbers after it are 1, 2 and so on until the next
            // keeper.
            if (token.role == TokenRole::VnumReference
                && (map.references()[token.extra].kind == ReferenceKind::Shop
                    || map.references()[token.extra].kind == ReferenceKind::Repair)) {
                part = '#';
                strings = 0;
                group = 0;
            } else if (!lastTerm
                       || !joins(
                           bytes.substr(tokenEnd(*lastTerm), token.offset - tokenEnd(*lastTerm)))) {
                // Terms joined by '|' share one group: "1|2 4" counts two numbers, not three.
                ++group;
            }
            lastTerm = token;
            if (offset <= tokenEnd(token))
                termAtCaret = lastTerm;
            break;
        }
    }
    // After "3 0 " the caret is in group 2, where the next number would go, while after "3 0|" it
    // stays in group 1. The substr calls need `bytes` to be the text the map was read from, since
    // a start past its end throws.
    if (!termAtCaret) {
        // A caret in blanks starts the next number, unless a '|' before it continues one.
        const std::size_t end = lastTerm ? tokenEnd(*lastTerm) : offset;
        if (!lastTerm || end > offset || !joins(bytes.substr(end, offset - end)))
            ++group;
    }

    for (const FieldRule &rule : kFieldRules) {
        if (section->keyword == rule.section && rule.part == part && rule.strings == strings
            && rule.group == group)
            return familyNamed(rule.prefix);
    }
    // A field no rule names takes the family of a name already written in it.
    if (lastTerm && lastTerm->role == TokenRole::NamedConstant
        && (termAtCaret
            || joins(bytes.substr(tokenEnd(*lastTerm), offset - tokenEnd(*lastTerm))))) {
        // Serves fields whose meaning no rule can fix by position. The name must be at the caret
        // or joined to it by a '|'; a name in a finished number says nothing about the next one.
        return Family_of_constant(bytes.substr(lastTerm->offset, lastTerm->length));
    }
    return nullptr;
}

std::vector<BitvectorEntry> Constants_of_family(const BitvectorList &list,
                                                const ConstantFamily &family)
{
    std::vector<BitvectorEntry> found;
    std::unordered_set<std::string_view> seen;
    for (const BitvectorEntry &entry : list.entries()) {
        // The second test drops the bare prefix and names that a longer prefix claims. It compares
        // addresses, so `family` must be a row of kFamilies; any copy would give an empty list.
        if (!entry.name.starts_with(family.prefix) || Family_of_constant(entry.name) != &family
            || !seen.insert(entry.name).second)
            continue;
        // A name listed twice gets the value list.find gives, not that of whichever entry came
        // first, so the result agrees with what a lookup of the name yields.
        found.push_back({entry.name, list.find(entry.name).value_or(entry.value)});
    }
    // Names can share a value, and std::sort keeps no order among equals, so the name breaks the
    // tie.
    std::sort(found.begin(), found.end(), [](const BitvectorEntry &a, const BitvectorEntry &b) {
        return a.value != b.value ? a.value < b.value : a.name < b.name;
    });
    return found;
}

std::string Describe_constant_value(std::int32_t value)
{
    // Unsigned, so that bit 31 of a negative value can be tested like the others: the lowest int32
    // gives "bit 31".
    const auto bits = static_cast<std::uint32_t>(value);
    std::string text = std::to_string(value) + " (";
    if (bits == 0)
        return text + "no bits)";
    if (bits == UINT32_MAX)
        return text + "bits 0 to 31)";
    std::string list;
    int count = 0;
    for (int bit = 0; bit < 32; ++bit) {
        if (bits & (1u << bit)) {
            // The count picks the separator and later "bit" or "bits": 5 adds "0", then ", 2", and
            // ends as "5 (bits 0, 2)".
            list += (count++ ? ", " : "") + std::to_string(bit);
        }
    }
    return text + (count == 1 ? "bit " : "bits ") + list + ')';
}

std::int32_t Next_free_vnum(const ReadingMap &map, VnumKind kind, std::int32_t fallback)
{
    const auto &records = map.records();
    if (records.empty())
        return fallback;
    std::vector<std::int32_t> taken;
    // The start is the lowest vnum of any kind, not just the one asked for. With a mobile 3000 and
    // rooms from 3005, the next free room is 3000.
    std::int32_t lowest = records.front().vnum;
    for (const MapRecord &record : records) {
        lowest = std::min(lowest, record.vnum);
        if (record.kind == kind)
            taken.push_back(record.vnum);
    }
    std::sort(taken.begin(), taken.end());
    std::int32_t next = lowest;
    // Walks the sorted vnums while they leave no gap: 3000, 3001, 3001, 3003 gives 3002. A
    // repeated vnum is below `next` by then and is passed over; the first one above `next` proves
    // the gap.
    for (const std::int32_t vnum : taken) {
        if (vnum > next)
            break;
        if (vnum == next)
            ++next;
    }
    return next;
}

}  // namespace zq
