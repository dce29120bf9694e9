#pragma once
// zqcheck-cli --symbols: the reading map of each area as JSON, for scripts and other editors.

#include "checker/bitvector_list.h"
#include "checker/reading_map.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zq::cli {

// One file's object: path, opened, records, references and stopsAt (see --help).
std::string formatSymbols(std::string_view path, bool opened, const ReadingMap &map);

// Appends a JSON array with one object per file to `out` and returns the exit status: 0, or 2
// when a file cannot be read (said on standard error; its object has "opened": false). A file
// of "-" is standard input, named <stdin>.
int Run_symbols(const std::vector<std::string> &files, std::uint64_t sizeLimit,
                const BitvectorList &constants, std::string &out);

}  // namespace zq::cli
