/*
 * Reads area files through the checker and keeps their records and references, with places counted
 * as the client counts them. The public lookups go through readOf, which returns a kept reading
 * while the file's time, size and constants match and otherwise reads the file afresh. What they
 * return points into m_files, so it lasts only until that file is read again or forgotten, or the
 * encoding changes.
 */
#include "lsp/world_symbols.h"

#include "checker/check_area.h"
#include "checker/file_bytes.h"
#include "checker/reading_map.h"
#include "lsp/checker_text.h"
#include "lsp/diagnostics.h"
#include "lsp/map_features.h"

#include <algorithm>
#include <filesystem>

namespace zq::lsp {

std::string Lowered(std::string text)
{
    // Bytes of multi-byte UTF-8 characters lie outside A to Z and pass through unchanged.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

std::string AreaSymbol::recordName() const
{
    // "#3050 a sailor" is cut after its first space; a name without a space is only the number.
    const std::size_t space = name.find(' ');
    return space == std::string::npos ? std::string() : name.substr(space + 1);
}

void WorldSymbols::setEncoding(PositionEncoding encoding)
{
    // Kept positions were counted in the old encoding, so they cannot be used under the new one.
    if (encoding != m_encoding)
        m_files.clear();
    m_encoding = encoding;
}

const std::vector<AreaSymbol> &WorldSymbols::of(const std::string &path, const Constants &constants)
{
    return readOf(path, constants).symbols;
}

const std::vector<AreaReference> *WorldSymbols::referencesOf(const std::string &path,
                                                             const Constants &constants)
{
    const Read &read = readOf(path, constants);
    return read.read ? &read.references : nullptr;
}

const WorldSymbols::Read &WorldSymbols::readOf(const std::string &path, const Constants &constants)
{
    namespace fs = std::filesystem;
    std::error_code timeError, sizeError;
    // Time and size are taken before the bytes, so a write in between leaves an old stamp and the
    // next call reads again.
    const auto modified = fs::last_write_time(path, timeError);
    const std::uintmax_t size = fs::file_size(path, sizeError);
    // A file whose time or size cannot be had is read again each time.
    const bool known = !timeError && !sizeError;
    const auto found = m_files.find(path);
    // Constants are compared by pointer, not content; the kept shared_ptr holds the list alive, so
    // its address cannot be reused by another.
    if (known && found != m_files.end() && found->second.known && found->second.modified == modified
        && found->second.size == size && found->second.constants == constants)
        return found->second;
    const FileBytes file = Read_file_bytes(path);
    ReadingMap map;
    Check_file_bytes(file, path, *constants, nullptr, &map);
    // The text as a client that opens the file holds it, to count places as it does.
    const TextDocument text(Utf8_of_windows_1252(file.bytes), m_encoding);
    const CheckerText checkerText(text.text());
    const CheckedLines lines(text, checkerText);
    Read &read = m_files[path];
    read = {known, modified, size, constants, file.read(), {}, {}};
    for (const MapRecord &record : map.records()) {
        std::string name = Record_symbol_name(record.vnum, Utf8_of_windows_1252(record.name));
        // Made before `name` is moved from below.
        std::string lowered = Lowered(name);
        const std::optional<MapToken> vnum = map.tokenAt(record.begin);
        // Without a token at the record's start, the vnum's range is empty.
        const std::size_t vnumEnd = vnum ? vnum->offset + vnum->length : record.begin;
        read.symbols.push_back({record.kind, record.vnum, std::move(name), std::move(lowered),
                                record.line, lines.at(record.begin), lines.at(vnumEnd),
                                lines.at(record.end)});
    }
    for (const MapReference &reference : map.references())
        read.references.push_back({reference.target, reference.vnum, lines.at(reference.offset),
                                   lines.at(reference.offset + reference.length)});
    return read;
}

const AreaSymbol *WorldSymbols::find(const std::string &path, VnumKind kind, std::int32_t vnum,
                                     const Constants &constants)
{
    const std::vector<AreaSymbol> &symbols = of(path, constants);
    const auto found = std::find_if(symbols.begin(), symbols.end(), [&](const AreaSymbol &s) {
        return s.kind == kind && s.vnum == vnum;
    });
    return found == symbols.end() ? nullptr : &*found;
}

}  // namespace zq::lsp
