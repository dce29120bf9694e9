#include "reading_map.h"

#include "map_recording.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace zq {

const MapToken *ReadingMap::tokenAt(std::size_t offset) const
{
    const auto after =
        std::upper_bound(m_tokens.begin(), m_tokens.end(), offset,
                         [](std::size_t at, const MapToken &token) { return at < token.offset; });
    if (after == m_tokens.begin())
        return nullptr;
    const MapToken &token = *(after - 1);
    return offset < std::size_t{token.offset} + token.length ? &token : nullptr;
}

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

const MapRecord *ReadingMap::definition(VnumKind kind, std::int32_t vnum) const
{
    for (const std::size_t index : recordsWithVnum(vnum)) {
        if (m_records[index].kind == kind)
            return &m_records[index];
    }
    return nullptr;
}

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

const MapToken *ReadingMap::findingToken(std::size_t index, LineNumber line) const
{
    if (index >= m_findingOffsets.size())
        return nullptr;
    const auto after =
        std::lower_bound(m_tokens.begin(), m_tokens.end(), m_findingOffsets[index],
                         [](const MapToken &token, std::uint32_t at) { return token.offset < at; });
    if (after == m_tokens.begin() || lineAt((after - 1)->offset) != line)
        return nullptr;
    return &*(after - 1);
}

namespace {

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// The end of the last token that ends at or before `boundary`, or `fallback` when none does.
std::uint32_t endBefore(const std::vector<MapToken> &tokens, std::size_t boundary,
                        std::uint32_t fallback)
{
    for (auto token = tokens.rbegin(); token != tokens.rend(); ++token) {
        const std::size_t end = std::size_t{token->offset} + token->length;
        if (end <= boundary)
            return std::max(fallback, static_cast<std::uint32_t>(end));
    }
    return fallback;
}

// Tokens from the back whose offsets are at or after `begin`.
std::size_t firstTokenFrom(const std::vector<MapToken> &tokens, std::size_t begin)
{
    std::size_t first = tokens.size();
    while (first > 0 && tokens[first - 1].offset >= begin)
        --first;
    return first;
}

}  // namespace

void MapRecording::start(ReadingMap &map)
{
    map = ReadingMap();
}

void MapRecording::token(ReadingMap &map, std::size_t begin, std::size_t end, TokenRole role,
                         std::uint32_t extra)
{
    if (end <= begin)
        return;
    // A range read again after a push-back is what the later reader made of it.
    std::vector<MapToken> &tokens = map.m_tokens;
    while (!tokens.empty() && tokens.back().offset >= begin)
        tokens.pop_back();
    if (!tokens.empty() && std::size_t{tokens.back().offset} + tokens.back().length > begin)
        tokens.back().length = static_cast<std::uint32_t>(begin - tokens.back().offset);
    tokens.push_back(
        {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end - begin), role, extra});
}

void MapRecording::letter(CheckRun &run)
{
    const std::size_t at = run.stream.position();
    if (at > 0)
        token(*run.map, at - 1, at, TokenRole::Letter);
}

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
    const int nameIndex = record.kind == VnumKind::Room ? 0 : 1;
    if (recording.stringsInRecord++ == nameIndex && textEnd > begin && textEnd <= bytes.size())
        record.name.assign(bytes.substr(begin, textEnd - begin));
}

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

void MapRecording::number(CheckRun &run, std::size_t begin, std::size_t end)
{
    run.map->m_recording.lastNumberBegin = begin;
    run.map->m_recording.lastNumberEnd = std::max(begin, end);
}

void MapRecording::closeBefore(ReadingMap &map, std::size_t boundary, bool sectionToo)
{
    auto &recording = map.m_recording;
    if (recording.openRecord >= 0) {
        MapRecord &record = map.m_records[static_cast<std::size_t>(recording.openRecord)];
        record.end = endBefore(map.m_tokens, boundary, record.begin);
        recording.openRecord = -1;
    }
    if (sectionToo && recording.sectionOpen) {
        MapSection &section = map.m_sections.back();
        section.end = endBefore(map.m_tokens, boundary, section.begin);
        recording.sectionOpen = false;
    }
}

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
    stop(run, run.stream.position(), StopReason::EndMark, "#$ ends the area");
}

void MapRecording::stop(CheckRun &run, std::size_t offset, StopReason reason,
                        std::string_view message)
{
    ReadingMap &map = *run.map;
    closeBefore(map, offset, true);
    // What the run took in before it gave up, the stray letter or the bad keyword, is unread.
    while (!map.m_tokens.empty() && map.m_tokens.back().offset >= offset)
        map.m_tokens.pop_back();
    map.m_stop.offset = static_cast<std::uint32_t>(offset);
    map.m_stop.reason = reason;
    map.m_stop.message = message;
}

std::size_t MapRecording::withHash(const CheckRun &run, std::size_t begin)
{
    const std::vector<MapToken> &tokens = run.map->m_tokens;
    const std::size_t first = firstTokenFrom(tokens, begin);
    if (first > 0 && tokens[first - 1].role == TokenRole::Letter
        && run.stream.bytes()[tokens[first - 1].offset] == '#')
        return tokens[first - 1].offset;
    return begin;
}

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

void MapRecording::recordsEnd(CheckRun &run)
{
    ReadingMap &map = *run.map;
    const std::size_t begin = withHash(run, map.m_recording.lastNumberBegin);
    const std::size_t end = map.m_recording.lastNumberEnd;
    closeBefore(map, begin, false);
    token(map, begin, end, TokenRole::Letter);
}

void MapRecording::reference(CheckRun &run, MapNumber number, ReferenceKind kind, char command,
                             VnumKind target, std::int32_t vnum)
{
    ReadingMap &map = *run.map;
    if (number.end <= number.begin)
        return;
    const auto index = static_cast<std::uint32_t>(map.m_references.size());
    for (std::size_t at = firstTokenFrom(map.m_tokens, number.begin); at < map.m_tokens.size();
         ++at) {
        MapToken &token = map.m_tokens[at];
        if (token.offset >= number.end)
            break;
        token.role = TokenRole::VnumReference;
        token.extra = index;
    }
    MapReference reference;
    reference.kind = kind;
    reference.command = command;
    reference.target = target;
    reference.vnum = vnum;
    reference.offset = static_cast<std::uint32_t>(number.begin);
    reference.length = static_cast<std::uint32_t>(number.end - number.begin);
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

void MapRecording::comment(CheckRun &run)
{
    std::vector<MapToken> &tokens = run.map->m_tokens;
    if (tokens.empty())
        return;
    MapToken &last = tokens.back();
    if (last.role == TokenRole::Skipped && tokens.size() > 1
        && tokens[tokens.size() - 2].role == TokenRole::Letter) {
        MapToken &star = tokens[tokens.size() - 2];
        star.length = last.offset + last.length - star.offset;
        star.role = TokenRole::Skipped;
        tokens.pop_back();
    } else if (last.role == TokenRole::Letter) {
        last.role = TokenRole::Skipped;
    }
}

void MapRecording::messageBegins(CheckRun &run)
{
    if (!run.report.inMessage())
        run.map->m_recording.messageOffset = run.stream.position();
}

void MapRecording::messageDone(CheckRun &run, bool lineNumber)
{
    std::vector<std::uint32_t> &offsets = run.map->m_findingOffsets;
    const std::vector<Finding> &findings = run.report.findings();
    offsets.resize(findings.size(), static_cast<std::uint32_t>(run.map->m_recording.messageOffset));
    if (lineNumber && !findings.empty() && findings.back().kind == FindingKind::Error
        && findings.back().line == currentLine(run))
        offsets.back() = static_cast<std::uint32_t>(run.stream.position());
}

void MapRecording::finish(CheckRun &run)
{
    ReadingMap &map = *run.map;
    const std::string_view bytes = run.stream.bytes();
    map.m_lineStarts.push_back(0);
    for (const char *at = bytes.data(), *end = bytes.data() + bytes.size();;) {
        const void *lineFeed = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        if (!lineFeed)
            break;
        at = static_cast<const char *>(lineFeed) + 1;
        map.m_lineStarts.push_back(static_cast<std::uint32_t>(at - bytes.data()));
    }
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
    std::stable_sort(map.m_recordsByVnum.begin(), map.m_recordsByVnum.end(),
                     [&map](std::size_t left, std::size_t right) {
                         return map.m_records[left].vnum < map.m_records[right].vnum;
                     });
    for (MapReference &reference : map.m_references) {
        reference.line = map.lineAt(reference.offset);
        reference.resolves = map.definition(reference.target, reference.vnum) != nullptr;
    }
    map.m_stop.line = map.lineAt(map.m_stop.offset);
}

}  // namespace zq
