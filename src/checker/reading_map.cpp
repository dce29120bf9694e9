/*
 * Keeps what a check run took each stretch of the area's bytes for, and answers lookups in it by
 * offset, line and vnum. While the run reads, MapRecording appends tokens, sections, records and
 * references to the map's lists, and takes back or recodes the last tokens when a later step knows
 * better what they are. Tokens stay in file order without overlap, which the binary searches in
 * ReadingMap rely on. A record or section stays open until the next one, an end mark or a stop
 * closes it. MapRecording::finish comes last: it derives the line starts, the vnum order and the
 * extras index that many lookups need.
 */
#include "reading_map.h"

#include "map_recording.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace zq {

// Only for a token whose shape holds kLongLength. The list is sorted by token index and setLength
// keeps an entry for each such token, so the search result is used without testing for a miss.
std::size_t ReadingMap::longLengthOf(std::size_t index) const
{
    const auto found = std::lower_bound(m_longLengths.begin(), m_longLengths.end(), index,
                                        [](const std::pair<std::uint32_t, std::uint32_t> &entry,
                                           std::size_t at) { return entry.first < at; });
    return found->second;
}

// Unpacks one token. The extras index it reads is built by finish, so a token that carries an
// extra can be unpacked only after that.
MapToken ReadingMap::token(std::size_t index) const
{
    const std::uint32_t code = codeOf(index);
    MapToken token;
    token.offset = m_offsets[index];
    token.length = static_cast<std::uint32_t>(lengthOf(index));
    // An unended string has a code of its own instead of an entry in m_extras; here it becomes an
    // ordinary String with extra 1 again.
    if (code == kUnendedString) {
        token.role = TokenRole::String;
        token.extra = 1;
        return token;
    }
    token.role = static_cast<TokenRole>(code);
    if (carriesExtra(code)) {
        // An extra's place is the number of extras before it. For token 70 the block is 1 and the
        // mask keeps bits 0 to 5, so the extras of tokens 64 to 69 are counted and added to the
        // total before block 1.
        const std::size_t block = index / 64;
        const std::uint64_t before = m_extraBits[block] & ((std::uint64_t{1} << (index % 64)) - 1);
        token.extra = m_extras[m_extrasBefore[block] + std::size_t(std::popcount(before))];
    }
    return token;
}

// The result is the number of tokens when none begins at or after the offset, so callers must
// compare it with the size before using it as an index.
std::size_t ReadingMap::firstTokenFrom(std::size_t offset) const
{
    return std::size_t(std::lower_bound(m_offsets.begin(), m_offsets.end(), offset)
                       - m_offsets.begin());
}

// With tokens at 0 to 5 and 8 to 10 (ends excluded), offset 3 gives token 0, which holds it;
// offset 6 lies between them and gives token 1.
std::size_t ReadingMap::firstTokenEndingAfter(std::size_t offset) const
{
    // Tokens do not overlap: only the last that begins at or before `offset` can hold it.
    const std::size_t after = firstTokenFrom(offset + 1);
    return after > 0 && m_offsets[after - 1] + lengthOf(after - 1) > offset ? after - 1 : after;
}

// Counts the elements in use, not the reserved capacity, and leaves out sections, records and
// references.
std::size_t ReadingMap::tokenMemory() const
{
    return m_offsets.size() * sizeof(std::uint32_t) + m_shapes.size() * sizeof(std::uint16_t)
        + m_extras.size() * sizeof(std::uint32_t) + m_extraBits.size() * sizeof(std::uint64_t)
        + m_extrasBefore.size() * sizeof(std::uint32_t)
        + m_longLengths.size() * sizeof(m_longLengths[0]);
}

// Unlike firstTokenEndingAfter, an offset between two tokens gives nothing here rather than the
// next token. A token's end is excluded, so the byte just after it is not its own.
std::optional<MapToken> ReadingMap::tokenAt(std::size_t offset) const
{
    const std::size_t after = firstTokenFrom(offset + 1);
    if (after == 0 || m_offsets[after - 1] + lengthOf(after - 1) <= offset)
        return std::nullopt;
    return token(after - 1);
}

// Looks at the last record that begins at or before the offset. The result is -1 before the first
// record and also in a gap after a record's end, such as the bytes of a closing "#0".
long ReadingMap::recordAt(std::size_t offset) const
{
    const auto after =
        std::upper_bound(m_records.begin(), m_records.end(), offset,
                         [](std::size_t at, const MapRecord &record) { return at < record.begin; });
    if (after == m_records.begin())
        return -1;
    const auto index = after - 1 - m_records.begin();
    return offset < m_records[static_cast<std::size_t>(index)].end ? static_cast<long>(index) : -1;
}

// A mobile, an object and a room may share a vnum, so the run of equal vnums is searched for the
// kind. Where one kind defines the vnum twice, the first in the file is found, because finish
// sorts stably.
const MapRecord *ReadingMap::definition(VnumKind kind, std::int32_t vnum) const
{
    auto index = std::lower_bound(
        m_recordsByVnum.begin(), m_recordsByVnum.end(), vnum,
        [this](std::size_t at, std::int32_t value) { return m_records[at].vnum < value; });
    for (; index != m_recordsByVnum.end() && m_records[*index].vnum == vnum; ++index) {
        if (m_records[*index].kind == kind)
            return &m_records[*index];
    }
    return nullptr;
}

// Gives indices into the records, of whatever kind, in file order; empty when the vnum is not
// defined.
std::vector<std::size_t> ReadingMap::recordsWithVnum(std::int32_t vnum) const
{
    const auto first = std::lower_bound(
        m_recordsByVnum.begin(), m_recordsByVnum.end(), vnum,
        [this](std::size_t index, std::int32_t value) { return m_records[index].vnum < value; });
    const auto last = std::upper_bound(
        first, m_recordsByVnum.end(), vnum,
        [this](std::int32_t value, std::size_t index) { return value < m_records[index].vnum; });
    return {first, last};
}

// References are not indexed by vnum, so each call goes through the whole list.
std::vector<std::size_t> ReadingMap::referencesTo(VnumKind kind, std::int32_t vnum) const
{
    std::vector<std::size_t> found;
    for (std::size_t index = 0; index < m_references.size(); ++index) {
        if (m_references[index].target == kind && m_references[index].vnum == vnum)
            found.push_back(index);
    }
    return found;
}

LineNumber ReadingMap::lineAt(std::size_t offset) const
{
    const auto after = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
    return std::max<LineNumber>(1, after - m_lineStarts.begin());
}

// Picks the last token that begins before the place where the finding was written. If that token
// begins on another line than the finding's, it is not taken for the cause and the result is -1.
long ReadingMap::findingToken(std::size_t index, LineNumber line) const
{
    if (index >= m_findingOffsets.size())
        return -1;
    const std::size_t after = firstTokenFrom(m_findingOffsets[index]);
    if (after == 0 || lineAt(m_offsets[after - 1]) != line)
        return -1;
    return static_cast<long>(after - 1);
}

namespace {

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

}  // namespace

// The end for a record or section that must stop at the boundary: that of the last token lying
// wholly before it, so blanks and line ends in between belong to neither side. The fallback is
// also the lower limit, which keeps an end from falling before its own beginning.
std::uint32_t MapRecording::endBefore(const ReadingMap &map, std::size_t boundary,
                                      std::uint32_t fallback)
{
    for (std::size_t index = map.m_offsets.size(); index > 0; --index) {
        const std::size_t end = map.m_offsets[index - 1] + map.lengthOf(index - 1);
        if (end <= boundary)
            return std::max(fallback, static_cast<std::uint32_t>(end));
    }
    return fallback;
}

// Walks back from the end instead of searching, since callers ask about bytes read a moment ago.
// The result is the number of tokens when none begins that late.
std::size_t MapRecording::lastTokensFrom(const ReadingMap &map, std::size_t begin)
{
    std::size_t first = map.m_offsets.size();
    while (first > 0 && map.m_offsets[first - 1] >= begin)
        --first;
    return first;
}

// The list must not be empty. The long length and the extra go first, while the shape still tells
// whether the token has them; an entry left behind would be taken for that of the next token given
// this index.
void MapRecording::popToken(ReadingMap &map)
{
    const std::size_t last = map.m_offsets.size() - 1;
    if (map.m_shapes[last] >> ReadingMap::kCodeBits == ReadingMap::kLongLength)
        setLength(map, last, 0);
    if (ReadingMap::carriesExtra(map.codeOf(last)))
        map.m_extras.pop_back();
    map.m_offsets.pop_back();
    map.m_shapes.pop_back();
}

// Keeps the shape and the list of long lengths in agreement: an old entry is erased before the
// shape changes, and a length of kLongLength or more is stored as that mark with its true value in
// the list.
void MapRecording::setLength(ReadingMap &map, std::size_t index, std::size_t length)
{
    std::uint16_t &shape = map.m_shapes[index];
    auto &longLengths = map.m_longLengths;
    // Only the last tokens change, so a long one is at the end of the list, or absent.
    if (shape >> ReadingMap::kCodeBits == ReadingMap::kLongLength) [[unlikely]]
        longLengths.erase(
            std::find_if(longLengths.begin(), longLengths.end(),
                         [index](const auto &entry) { return entry.first == index; }));
    const std::uint32_t stored =
        static_cast<std::uint32_t>(std::min<std::size_t>(length, ReadingMap::kLongLength));
    shape = static_cast<std::uint16_t>(stored << ReadingMap::kCodeBits
                                       | (shape & ReadingMap::kCodeMask));
    if (stored == ReadingMap::kLongLength) [[unlikely]] {
        const auto entry =
            std::pair(static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(length));
        // Inserted in order because longLengthOf searches the list by halves.
        longLengths.insert(std::upper_bound(longLengths.begin(), longLengths.end(), entry), entry);
    }
}

// Changes the role bits and leaves the length alone. It does not touch m_extras, so a caller that
// moves a token to or from a code that carries an extra must adjust that list itself.
void MapRecording::setCode(ReadingMap &map, std::size_t index, std::uint32_t code)
{
    std::uint16_t &shape = map.m_shapes[index];
    shape = static_cast<std::uint16_t>((shape & ~ReadingMap::kCodeMask) | code);
}

void MapRecording::start(ReadingMap &map, std::size_t bytes)
{
    map = ReadingMap();
    // Room for more tokens than files hold (one in 6 to 11 bytes), so that the lists never
    // move as they grow; pages not written to take no memory.
    map.m_offsets.reserve(bytes / 4);
    map.m_shapes.reserve(bytes / 4);
    map.m_extras.reserve(bytes / 16);
}

// Makes room for tokens from this offset on. Those that begin there or later go; one that reaches
// across is shortened, so a token from 10 to 20 cut at 15 keeps length 5.
void MapRecording::clearFrom(ReadingMap &map, std::size_t begin)
{
    while (!map.m_offsets.empty() && map.m_offsets.back() >= begin)
        popToken(map);
    if (!map.m_offsets.empty()) {
        const std::size_t last = map.m_offsets.size() - 1;
        if (map.m_offsets[last] + map.lengthOf(last) > begin)
            setLength(map, last, begin - map.m_offsets[last]);
    }
}

// Appends one token; an empty range leaves no trace, which callers count on. Tokens must come in
// file order, except that a range reaching back over earlier ones replaces them.
void MapRecording::token(ReadingMap &map, std::size_t begin, std::size_t end, TokenRole role,
                         std::uint32_t extra)
{
    if (end <= begin)
        return;
    // A range read again after a push-back is what the later reader made of it.
    if (!map.m_offsets.empty()
        && map.m_offsets.back() + map.lengthOf(map.m_offsets.size() - 1) > begin) [[unlikely]]
        clearFrom(map, begin);
    std::uint32_t code = static_cast<std::uint32_t>(role);
    if (role == TokenRole::String && extra != 0)
        code = ReadingMap::kUnendedString;
    const std::size_t length = end - begin;
    map.m_offsets.push_back(static_cast<std::uint32_t>(begin));
    if (length < ReadingMap::kLongLength) [[likely]] {
        map.m_shapes.push_back(static_cast<std::uint16_t>(length << ReadingMap::kCodeBits | code));
    } else {
        // Pushed with length 0 first: with the long mark already in the shape, setLength would
        // look for an old entry to erase, and there is none.
        map.m_shapes.push_back(static_cast<std::uint16_t>(code));
        setLength(map, map.m_offsets.size() - 1, length);
    }
    if (ReadingMap::carriesExtra(code))
        map.m_extras.push_back(extra);
}

// Called once the letter has been consumed, so it is the byte before the position.
void MapRecording::letter(CheckRun &run)
{
    const std::size_t at = run.stream.position();
    if (at > 0)
        token(*run.map, at - 1, at, TokenRole::Letter);
}

// The text and its tilde become two tokens: "sword~" at 10 gives a string from 10 to 15 and a
// tilde at 15. An empty string leaves only the tilde. A string that does not end in a tilde is
// marked as unended.
void MapRecording::string(CheckRun &run, std::size_t begin)
{
    ReadingMap &map = *run.map;
    const std::size_t after = run.stream.position();
    const std::string_view bytes = run.stream.bytes();
    const bool ended = after > begin && after <= bytes.size() && bytes[after - 1] == '~';
    const std::size_t textEnd = ended ? after - 1 : after;
    token(map, begin, textEnd, TokenRole::String, ended ? 0 : 1);
    if (ended)
        token(map, after - 1, after, TokenRole::Tilde);

    auto &recording = map.m_recording;
    if (recording.openRecord < 0)
        return;
    MapRecord &record = map.m_records[static_cast<std::size_t>(recording.openRecord)];
    // A room's name is its first string, that of a mobile or an object its second. The count goes
    // up for each string of the open record, empty ones too, or a later string would be taken for
    // the name.
    const int nameIndex = record.kind == VnumKind::Room ? 0 : 1;
    if (recording.stringsInRecord++ == nameIndex && textEnd > begin && textEnd <= bytes.size())
        record.name.assign(bytes.substr(begin, textEnd - begin));
}

// Trims the range to what a reader of the file would see: line ends at its end are dropped for
// every role, leading blanks and tabs only for skipped text. If nothing is left, no token is made.
void MapRecording::text(CheckRun &run, std::size_t begin, TokenRole role)
{
    const std::string_view bytes = run.stream.bytes();
    std::size_t end = std::min(run.stream.position(), bytes.size());
    if (role == TokenRole::Skipped) {
        while (begin < end && (bytes[begin] == ' ' || bytes[begin] == '\t'))
            ++begin;
    }
    while (end > begin && isLineEnd(bytes[end - 1]))
        --end;
    token(*run.map, begin, end, role);
}

// Only remembers where the last number stood. definition, recordsEnd and roomExit take their
// offsets from it, so they must be called before another number is read.
void MapRecording::number(CheckRun &run, std::size_t begin, std::size_t end)
{
    run.map->m_recording.lastNumberBegin = begin;
    run.map->m_recording.lastNumberEnd = std::max(begin, end);
}

// Gives the open record, and on request the open section, its final end. What is closed is marked
// so, which makes a second call harmless until something new is opened.
void MapRecording::closeBefore(ReadingMap &map, std::size_t boundary, bool sectionToo)
{
    auto &recording = map.m_recording;
    if (recording.openRecord >= 0) {
        MapRecord &record = map.m_records[static_cast<std::size_t>(recording.openRecord)];
        record.end = endBefore(map, boundary, record.begin);
        recording.openRecord = -1;
    }
    if (sectionToo && recording.sectionOpen) {
        MapSection &section = map.m_sections.back();
        section.end = endBefore(map, boundary, section.begin);
        recording.sectionOpen = false;
    }
}

// The previous section is closed first, at the "#", so that its end cannot take in the new
// keyword. The keyword's token replaces the letter recorded for the "#" and carries the index the
// section gets when it is pushed below.
void MapRecording::section(CheckRun &run, std::size_t hash, std::string_view keyword)
{
    ReadingMap &map = *run.map;
    closeBefore(map, hash, true);
    token(map, hash, run.stream.position(), TokenRole::SectionKeyword,
          static_cast<std::uint32_t>(map.m_sections.size()));
    MapSection section;
    section.keyword = keyword;
    section.begin = static_cast<std::uint32_t>(hash);
    section.end = static_cast<std::uint32_t>(run.stream.position());
    map.m_sections.push_back(std::move(section));
    map.m_recording.sectionOpen = true;
}

void MapRecording::unknownSection(CheckRun &run, std::size_t hash)
{
    token(*run.map, hash, run.stream.position(), TokenRole::UnknownName);
    stop(run, hash, StopReason::FatalError, "Boot_db: bad section name.");
}

void MapRecording::endMark(CheckRun &run, std::size_t hash)
{
    // The sections end before the mark; the mark's own bytes are read, the rest is not.
    closeBefore(*run.map, hash, true);
    token(*run.map, hash, run.stream.position(), TokenRole::EndMark);
    // Stopping at the position after the mark keeps the mark's token, which stopping at the "#"
    // would remove. The call finds nothing left to close.
    stop(run, run.stream.position(), StopReason::EndMark, "#$ ends the area");
}

void MapRecording::stop(CheckRun &run, std::size_t offset, StopReason reason,
                        std::string_view message)
{
    ReadingMap &map = *run.map;
    closeBefore(map, offset, true);
    // What the run took in before it gave up, the stray letter or the bad keyword, is unread.
    while (!map.m_offsets.empty() && map.m_offsets.back() >= offset)
        popToken(map);
    map.m_stop.offset = static_cast<std::uint32_t>(offset);
    map.m_stop.reason = reason;
    map.m_stop.message = message;
}

// Moves a vnum's beginning back to its "#". For "#1200" at 50 the number begins at 51, the token
// before it is the letter at 50, and the result is 50. Blanks between the two make no token, so
// they do not matter.
std::size_t MapRecording::withHash(const CheckRun &run, std::size_t begin)
{
    const ReadingMap &map = *run.map;
    const std::size_t first = lastTokensFrom(map, begin);
    if (first > 0 && map.codeOf(first - 1) == std::uint32_t(TokenRole::Letter)
        && run.stream.bytes()[map.m_offsets[first - 1]] == '#')
        return map.m_offsets[first - 1];
    return begin;
}

// Opens a record, ending the one before it at the "#". The section stays open. The end set here
// covers only the vnum and is replaced when closeBefore closes the record.
void MapRecording::definition(CheckRun &run, VnumKind kind, std::int32_t vnum)
{
    ReadingMap &map = *run.map;
    auto &recording = map.m_recording;
    const std::size_t begin = withHash(run, recording.lastNumberBegin);
    const std::size_t end = recording.lastNumberEnd;
    closeBefore(map, begin, false);
    token(map, begin, end, TokenRole::VnumDefinition,
          static_cast<std::uint32_t>(map.m_records.size()));

    MapRecord record;
    record.kind = kind;
    record.vnum = vnum;
    record.begin = static_cast<std::uint32_t>(begin);
    record.end = static_cast<std::uint32_t>(end);
    record.section = map.m_sections.empty() ? 0 : map.m_sections.size() - 1;
    recording.openRecord = static_cast<long>(map.m_records.size());
    recording.stringsInRecord = 0;
    map.m_records.push_back(std::move(record));
}

// The closing "#0" becomes one token and belongs to no record. With the last record closed,
// strings read afterwards cannot be counted or named as part of it.
void MapRecording::recordsEnd(CheckRun &run)
{
    ReadingMap &map = *run.map;
    const std::size_t begin = withHash(run, map.m_recording.lastNumberBegin);
    const std::size_t end = map.m_recording.lastNumberEnd;
    closeBefore(map, begin, false);
    token(map, begin, end, TokenRole::Letter);
}

// Turns the tokens of a number already read into a vnum reference whose extra is the reference's
// index. The number may lie before the last token, so the extras of the tokens after it must keep
// their places.
void MapRecording::reference(CheckRun &run, MapNumber number, ReferenceKind kind, char command,
                             VnumKind target, std::int32_t vnum)
{
    ReadingMap &map = *run.map;
    if (number.end <= number.begin)
        return;
    const auto index = static_cast<std::uint32_t>(map.m_references.size());
    // The extras of the last tokens are the last extras: those of the tokens the number
    // covers are replaced or, for tokens that carried none, inserted in their place.
    const std::size_t first = lastTokensFrom(map, number.begin);
    // Ends at the place of the first covered token's extra: with 5 extras, 2 of them on tokens
    // from `first` on, it is 3. The loop below steps it with each token, as each one then has an
    // extra.
    std::size_t extra = map.m_extras.size();
    for (std::size_t at = first; at < map.m_offsets.size(); ++at) {
        if (ReadingMap::carriesExtra(map.codeOf(at)))
            --extra;
    }
    for (std::size_t at = first; at < map.m_offsets.size() && map.m_offsets[at] < number.end;
         ++at, ++extra) {
        if (ReadingMap::carriesExtra(map.codeOf(at)))
            map.m_extras[extra] = index;
        else
            map.m_extras.insert(map.m_extras.begin() + std::ptrdiff_t(extra), index);
        setCode(map, at, std::uint32_t(TokenRole::VnumReference));
    }
    MapReference reference;
    reference.kind = kind;
    reference.command = command;
    reference.target = target;
    reference.vnum = vnum;
    reference.offset = static_cast<std::uint32_t>(number.begin);
    reference.length = static_cast<std::uint32_t>(number.end - number.begin);
    // Exits and keys belong to the record being read, so its index is kept with them; it is -1
    // when no record is open.
    if (kind == ReferenceKind::Exit || kind == ReferenceKind::Key)
        reference.record = map.m_recording.openRecord;
    map.m_references.push_back(reference);
}

void MapRecording::room(CheckRun &run, std::int32_t sector)
{
    ReadingMap &map = *run.map;
    if (map.m_recording.openRecord < 0)
        return;
    MapRoom room;
    room.record = static_cast<std::size_t>(map.m_recording.openRecord);
    room.sector = sector;
    map.m_rooms.push_back(std::move(room));
}

// The exit goes to the last room recorded, so room must be called before the room's exits. Its
// offset is that of the last number read.
void MapRecording::roomExit(CheckRun &run, std::int32_t direction, std::int32_t flags,
                            std::int32_t target)
{
    ReadingMap &map = *run.map;
    if (map.m_rooms.empty())
        return;
    const auto offset = static_cast<std::uint32_t>(map.m_recording.lastNumberBegin);
    map.m_rooms.back().exits.push_back({direction, flags, target, offset});
}

void MapRecording::roomPosition(CheckRun &run, std::int32_t x, std::int32_t y)
{
    ReadingMap &map = *run.map;
    if (map.m_rooms.empty())
        return;
    MapRoom &room = map.m_rooms.back();
    room.hasPosition = true;
    room.x = x;
    room.y = y;
}

// Joins a comment's opening letter with the skipped rest of its line, so it must be called after
// the line is passed. "* keepers" at 30 is a letter at 30 and text from 32 to 39; it becomes one
// skipped token at 30 of length 9. A bare letter has no text token and is only recoded.
void MapRecording::comment(CheckRun &run)
{
    ReadingMap &map = *run.map;
    if (map.m_offsets.empty())
        return;
    const auto letter = std::uint32_t(TokenRole::Letter);
    const auto skipped = std::uint32_t(TokenRole::Skipped);
    const std::size_t last = map.m_offsets.size() - 1;
    if (map.codeOf(last) == skipped && last > 0 && map.codeOf(last - 1) == letter) {
        // Taken before popToken, which discards the length it needs.
        const std::size_t end = map.m_offsets[last] + map.lengthOf(last);
        popToken(map);
        setCode(map, last - 1, skipped);
        setLength(map, last - 1, end - map.m_offsets[last - 1]);
    } else if (map.codeOf(last) == letter) {
        setCode(map, last, skipped);
    }
}

// A message may be written in pieces, as Check_train_level does; only the first piece sets the
// offset, so the finding points to where the message began.
void MapRecording::messageBegins(CheckRun &run)
{
    if (!run.report.inMessage())
        run.map->m_recording.messageOffset = run.stream.position();
}

// Growing the list to the number of findings gives each new one the message's offset and leaves
// earlier ones alone; a message that adds no finding changes nothing. After a line number, an
// error on the current line moves to the present position, from which findingToken looks back.
void MapRecording::messageDone(CheckRun &run, bool lineNumber)
{
    std::vector<std::uint32_t> &offsets = run.map->m_findingOffsets;
    const std::vector<Finding> &findings = run.report.findings();
    offsets.resize(findings.size(), static_cast<std::uint32_t>(run.map->m_recording.messageOffset));
    if (lineNumber && !findings.empty() && findings.back().kind == FindingKind::Error
        && findings.back().line == currentLine(run))
        offsets.back() = static_cast<std::uint32_t>(run.stream.position());
}

// Runs once, after the reading has ended: line starts are appended to what is there, and tokens
// changed later would not match the extras index. The order counts, since lineAt needs the line
// starts and definition needs the sorted vnums.
void MapRecording::finish(CheckRun &run)
{
    ReadingMap &map = *run.map;
    // Rounded up, so that the last tokens get a block too: 130 tokens make 3 blocks, the third
    // with 2 tokens.
    const std::size_t blocks = (map.m_offsets.size() + 63) / 64;
    map.m_extraBits.assign(blocks, 0);
    map.m_extrasBefore.assign(blocks, 0);
    std::uint32_t extras = 0;
    for (std::size_t block = 0; block < blocks; ++block) {
        map.m_extrasBefore[block] = extras;
        std::uint64_t bits = 0;
        const std::size_t first = block * 64;
        const std::size_t count = std::min<std::size_t>(64, map.m_offsets.size() - first);
        for (std::size_t at = 0; at < count; ++at)
            bits |= std::uint64_t{ReadingMap::carriesExtra(map.codeOf(first + at))} << at;
        map.m_extraBits[block] = bits;
        extras += static_cast<std::uint32_t>(std::popcount(bits));
    }
    const std::string_view bytes = run.stream.bytes();
    map.m_lineStarts.push_back(0);
    // A line feed as the last byte still starts a line at the end of the text; the next search
    // then has no bytes left and ends the loop.
    for (const char *at = bytes.data(), *end = bytes.data() + bytes.size();;) {
        const void *lineFeed = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        if (!lineFeed)
            break;
        at = static_cast<const char *>(lineFeed) + 1;
        map.m_lineStarts.push_back(static_cast<std::uint32_t>(at - bytes.data()));
    }
    // Ends are excluded, so the last line is that of the byte before the end; an empty range has
    // the line of its beginning.
    const auto lastByteLine = [&map](std::uint32_t begin, std::uint32_t end) {
        return map.lineAt(end > begin ? end - 1 : begin);
    };
    for (MapSection &section : map.m_sections) {
        section.line = map.lineAt(section.begin);
        section.endLine = lastByteLine(section.begin, section.end);
    }
    for (MapRecord &record : map.m_records) {
        record.line = map.lineAt(record.begin);
        record.endLine = lastByteLine(record.begin, record.end);
    }
    map.m_recordsByVnum.resize(map.m_records.size());
    for (std::size_t index = 0; index < map.m_records.size(); ++index)
        map.m_recordsByVnum[index] = index;
    // Stable, so that records with the same vnum stay in file order, as definition and
    // recordsWithVnum expect.
    std::stable_sort(map.m_recordsByVnum.begin(), map.m_recordsByVnum.end(),
                     [&map](std::size_t left, std::size_t right) {
                         return map.m_records[left].vnum < map.m_records[right].vnum;
                     });
    // Done only now because a reference may stand before the record it names.
    for (MapReference &reference : map.m_references) {
        reference.line = map.lineAt(reference.offset);
        reference.resolves = map.definition(reference.target, reference.vnum) != nullptr;
    }
    map.m_stop.line = map.lineAt(map.m_stop.offset);
}

}  // namespace zq
