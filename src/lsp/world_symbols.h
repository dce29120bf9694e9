#pragma once
// The records of the world's areas that are not open, for a symbol search: read from their
// files when a search first needs them and kept while a file is unchanged, so checks never
// wait for them.

#include "checker/area_facts.h"
#include "checker/bitvector_list.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zq::lsp {

struct AreaSymbol {
    VnumKind kind = VnumKind::Room;
    std::string name;     // as the outline names the record, in UTF-8
    std::string lowered;  // the name in lower case, for a search
    LineNumber line = 0;
};

// `text` in lower case (ASCII letters only), for searches that ignore case.
std::string Lowered(std::string text);

class WorldSymbols {
public:
    explicit WorldSymbols(const BitvectorList &constants);

    // The records of the file at `path` as the checker reads it now.
    const std::vector<AreaSymbol> &of(const std::string &path);

private:
    struct Read {
        bool known = false;
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        std::vector<AreaSymbol> symbols;
    };
    const BitvectorList &m_constants;
    std::map<std::string, Read> m_files;
};

}  // namespace zq::lsp
