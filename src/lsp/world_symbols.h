#pragma once
// The records of the world's areas that are not open and the vnums they name, for symbol
// searches and references: read from their files when a request first needs them and kept
// while a file and the constants it is read with are unchanged, so checks never wait for them.
// A file is read with the constants the check of the world read it with.

#include "checker/area_facts.h"
#include "checker/bitvector_list.h"
#include "lsp/text_document.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq::lsp {

struct AreaSymbol {
    VnumKind kind = VnumKind::Room;
    std::int32_t vnum = 0;
    std::string name;     // as the outline names the record ("#3050 a sailor"), in UTF-8
    std::string lowered;  // the name in lower case, for a search
    LineNumber line = 0;
    // Where the record begins and ends, and where its vnum ends, as a client that opens the
    // file counts places: the ranges the file's open text would give.
    Position begin;
    Position vnumEnd;
    Position end;

    // The record's own name ("a sailor"), empty while it has none.
    std::string recordName() const;
};

// A vnum a record's field names (an exit, a key, a reset...), at its number as a client that
// opens the file counts places.
struct AreaReference {
    VnumKind kind = VnumKind::Room;
    std::int32_t vnum = 0;
    Position begin;
    Position end;
};

// `text` in lower case (ASCII letters only), for searches that ignore case.
std::string Lowered(std::string text);

class WorldSymbols {
public:
    using Constants = std::shared_ptr<const BitvectorList>;

    // How places are counted from now on (what the client and the server agreed on).
    void setEncoding(PositionEncoding encoding);
    // The records of the file at `path` as the checker reads it now with `constants`.
    const std::vector<AreaSymbol> &of(const std::string &path, const Constants &constants);
    // The vnums the file at `path` names, as the checker reads it now with `constants`; null
    // when the file cannot be read.
    const std::vector<AreaReference> *referencesOf(const std::string &path,
                                                   const Constants &constants);
    // Lets go of what was read of the file, while its open text stands for it.
    void forget(const std::string &path) { m_files.erase(path); }
    // The first record of the file defining `vnum` as `kind`, or null.
    const AreaSymbol *find(const std::string &path, VnumKind kind, std::int32_t vnum,
                           const Constants &constants);

private:
    struct Read {
        bool known = false;
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        Constants constants;  // what it was read with
        bool read = false;    // whether the file's bytes could be had
        std::vector<AreaSymbol> symbols;
        std::vector<AreaReference> references;
    };
    const Read &readOf(const std::string &path, const Constants &constants);
    PositionEncoding m_encoding = PositionEncoding::Utf16;
    std::map<std::string, Read> m_files;
};

}  // namespace zq::lsp
