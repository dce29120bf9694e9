#pragma once
// The reading map: what a check run read at each byte range of an area file, the records and
// the vnum references it met, and where it stopped reading. A run fills one only when asked
// (see check_area.h); the report and the findings are the same with it and without.

#include "area_facts.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zq {

// What a byte range was read as.
enum class TokenRole : std::uint8_t {
    SectionKeyword,  // '#' and the keyword, e.g. "#ROOMS"; extra: its section's index
    EndMark,         // the "#$" that ends the area
    VnumDefinition,  // '#' and the vnum of a mobile, object or room; extra: its record's index
    VnumReference,   // a number naming a mobile, object or room; extra: its reference's index
    String,          // a string's text up to its tilde; extra: 1 when the file ends inside it
    Tilde,           // the '~' that ends a string
    Number,          // a number's digits (with its sign)
    NamedConstant,   // a known symbolic name or BV bit; extra: its value's 32 bits
    UnknownName,     // a term or a section keyword that reads as nothing known
    Letter,          // a letter that marks a part of a record: S, D, E, M, A, %, >, | ...
    Word,            // a word (a program's trigger, a special's function) or a line read whole
    Skipped,         // text the reader passes over: a '*' comment line, the rest of a line
};

// One range the run read, as the map gives it. Offsets count bytes from the start of the file
// (files under 4 GiB).
struct MapToken {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    TokenRole role = TokenRole::Skipped;
    std::uint32_t extra = 0;
};

// A section from its keyword to the last token read before the next keyword or the stop.
// Lines count from 1 and are those of the first and last byte of the range.
struct MapSection {
    std::string keyword;  // without its '#', e.g. "ROOMS"
    std::uint32_t begin = 0;
    std::uint32_t end = 0;  // one past the last byte
    LineNumber line = 0;
    LineNumber endLine = 0;
};

// A mobile, object or room: from its "#VNUM" to the last token read before the next record
// or the section's closing "#0".
struct MapRecord {
    VnumKind kind = VnumKind::Room;
    std::int32_t vnum = 0;
    // A room's name; a mobile's or object's short description (its second string). The bytes
    // as the file holds them, empty while the record has none.
    std::string name;
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    LineNumber line = 0;
    LineNumber endLine = 0;
    std::size_t section = 0;  // index into sections()
};

// Where a vnum is named: which field names it.
enum class ReferenceKind : std::uint8_t {
    Exit,       // an exit's destination room
    Key,        // an exit's key object (only a key above 0 is one)
    Reset,      // a reset's mobile, object or room (`command` says which reset)
    Container,  // the container a 'P' reset puts an object in
    Shop,       // a SHOPS keeper
    Repair,     // a REPAIRS keeper
    Special,    // the mobile or object of a SPECIALS line
    Program,    // the mobile of a MUDPROGS line
};

struct MapReference {
    ReferenceKind kind = ReferenceKind::Exit;
    char command = 0;  // the reset's letter for Reset and Container; 0 otherwise
    VnumKind target = VnumKind::Room;
    std::int32_t vnum = 0;
    std::uint32_t offset = 0;  // the number's range
    std::uint32_t length = 0;
    LineNumber line = 0;
    long record = -1;       // the record holding it (exits and keys), -1 for none
    bool resolves = false;  // whether this area defines the target
};

// An exit as a room's record gives it: direction, flags and destination, at the
// destination's number.
struct MapExit {
    std::int32_t direction = 0;
    std::int32_t flags = 0;
    std::int32_t target = 0;
    std::uint32_t offset = 0;
};

// What the room map needs of a room beyond its record: its sector, its position on the
// server's map grid (its M line) and its exits, in file order.
struct MapRoom {
    std::size_t record = 0;  // index into records()
    std::int32_t sector = 0;
    bool hasPosition = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::vector<MapExit> exits;
};

enum class StopReason : std::uint8_t {
    EndMark,     // "#$": the bytes after it are never read
    EndOfFile,   // the file ends where a section keyword was expected
    FatalError,  // a message that ends the check, e.g. "Boot_db: bad section name."
};

// Where the run stops reading: everything from `offset` on is unread.
struct StopPoint {
    std::uint32_t offset = 0;
    LineNumber line = 0;
    StopReason reason = StopReason::EndOfFile;
    std::string message;  // a short reason for people, e.g. "#$ ends the area"
};

class ReadingMap {
public:
    // Tokens are in file order, none overlapping; white space between them is in none.
    std::size_t tokenCount() const { return m_offsets.size(); }
    // The token at `index`, which must be under tokenCount().
    MapToken token(std::size_t index) const;
    // The index of the first token that begins at or after `offset`; tokenCount() when none
    // does.
    std::size_t firstTokenFrom(std::size_t offset) const;
    // The index of the first token that ends after `offset`; tokenCount() when none does.
    std::size_t firstTokenEndingAfter(std::size_t offset) const;
    const std::vector<MapSection> &sections() const { return m_sections; }
    const std::vector<MapRecord> &records() const { return m_records; }
    const std::vector<MapReference> &references() const { return m_references; }
    const StopPoint &stop() const { return m_stop; }
    // The rooms in file order.
    const std::vector<MapRoom> &rooms() const { return m_rooms; }
    // Where the run stood when it reported each finding, by the finding's index in the
    // report: one past the last byte read. Findings reported outside the reading (a file
    // that cannot be opened, the closing line) have none.
    const std::vector<std::uint32_t> &findingOffsets() const { return m_findingOffsets; }

    // The bytes the tokens take, their extras and the tables that find them (without the
    // room reserved for more).
    std::size_t tokenMemory() const;
    // The token holding the byte at `offset`, or none when that byte is in none.
    std::optional<MapToken> tokenAt(std::size_t offset) const;
    // The index of the record whose range holds `offset`, or -1.
    long recordAt(std::size_t offset) const;
    // The first record defining `vnum` as `kind`, or null.
    const MapRecord *definition(VnumKind kind, std::int32_t vnum) const;
    // Indexes of the records of any kind with this vnum, in file order.
    std::vector<std::size_t> recordsWithVnum(std::int32_t vnum) const;
    // Indexes of the references that name `vnum` as `kind`, in file order.
    std::vector<std::size_t> referencesTo(VnumKind kind, std::int32_t vnum) const;
    // Where each line begins: 0, then one past each line feed.
    const std::vector<std::uint32_t> &lineStarts() const { return m_lineStarts; }
    // The 1-based line holding the byte at `offset` (the last line for offsets past the end).
    LineNumber lineAt(std::size_t offset) const;
    // The index of the token the run had read last when it reported finding `index` on
    // `line`, when that token begins on that line; -1 otherwise.
    long findingToken(std::size_t index, LineNumber line) const;

private:
    friend struct MapRecording;

    // Tokens as the map holds them, six bytes each: the offsets in one list, and in another
    // `length << kCodeBits | code`, the code being the role, or kUnendedString for a String
    // the file ends inside. Their extras are kept apart, for the roles that carry one.
    static constexpr std::uint32_t kCodeBits = 4;
    static constexpr std::uint32_t kCodeMask = (1u << kCodeBits) - 1;
    // A length too long for its 12 bits is kept in m_longLengths.
    static constexpr std::uint32_t kLongLength = (1u << (16 - kCodeBits)) - 1;
    static constexpr std::uint32_t kUnendedString = 12;
    std::uint32_t codeOf(std::size_t index) const { return m_shapes[index] & kCodeMask; }
    // Whether a token of this code has its extra in m_extras.
    static bool carriesExtra(std::uint32_t code)
    {
        constexpr std::uint32_t kCarrying = 1u << std::uint32_t(TokenRole::SectionKeyword)
            | 1u << std::uint32_t(TokenRole::VnumDefinition)
            | 1u << std::uint32_t(TokenRole::VnumReference)
            | 1u << std::uint32_t(TokenRole::NamedConstant);
        return (kCarrying >> code) & 1u;
    }
    std::size_t lengthOf(std::size_t index) const
    {
        const std::uint32_t length = m_shapes[index] >> kCodeBits;
        return length != kLongLength ? length : longLengthOf(index);
    }
    std::size_t longLengthOf(std::size_t index) const;

    std::vector<std::uint32_t> m_offsets;
    std::vector<std::uint16_t> m_shapes;
    // The extras of the tokens that carry one, in token order; while the run records, the
    // last belong to the last tokens. Once it is done, a bit a token says which carry one,
    // and the count of extras before each 64 tokens finds a token's extra at once.
    std::vector<std::uint32_t> m_extras;
    std::vector<std::uint64_t> m_extraBits;
    std::vector<std::uint32_t> m_extrasBefore;
    // The lengths of the tokens too long for their 12 bits, by token index.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_longLengths;
    std::vector<MapSection> m_sections;
    std::vector<MapRecord> m_records;
    std::vector<MapReference> m_references;
    std::vector<MapRoom> m_rooms;
    std::vector<std::uint32_t> m_findingOffsets;
    StopPoint m_stop;
    std::vector<std::uint32_t> m_lineStarts;
    std::vector<std::size_t> m_recordsByVnum;  // record indexes by vnum, then file order

    // The state of the run that fills the map.
    struct Recording {
        std::size_t lastNumberBegin = 0;  // byte range of the number read last
        std::size_t lastNumberEnd = 0;
        long openRecord = -1;
        int stringsInRecord = 0;
        bool sectionOpen = false;
        std::size_t messageOffset = 0;  // where the message being reported began
    } m_recording;
};

}  // namespace zq
