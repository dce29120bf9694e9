#pragma once
// zqcheck-cli --world: checks every area of a world on all cores, prints each file's result
// as without --world, then the cross-checks of the world as warnings.

#include "area_input.h"
#include "report_formats.h"

#include "checker/bitvector_list.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zq::cli {

struct WorldOptions {
    std::vector<std::string> arguments;  // area files, and area lists (*.lst) to expand
    Format format = Format::Report;
    bool warningsAreErrors = false;
    unsigned threads = 0;                         // 0: one per core
    std::uint64_t sizeLimit = kDefaultSizeLimit;  // the most bytes an area may have
};

// Appends what the check prints to `out` and returns the exit status: as for single files,
// with the world's warnings counted by --werror; 2 when an area list cannot be read or names
// no file. What cannot be read is said on standard error.
int Run_world(const WorldOptions &options, const BitvectorList &constants, std::string &out);

}  // namespace zq::cli
