#pragma once
// A whole check run over one area file: banner, sections, "Finished.\n".

#include "bitvector_list.h"
#include "check_report.h"

#include <string>
#include <vector>

namespace zq {

struct CheckResult {
    std::string report;             // the report's exact bytes
    std::vector<Finding> findings;  // the same messages as values
    bool opened = true;             // false when the file could not be read
};

// Checks the file at `path`. A file that cannot be opened gives the banner,
// "Boot_db: cannot open PATH: REASON\n" and "Finished.\n", and REASON on standard error.
CheckResult Check_area_file(const std::string &path, const BitvectorList &constants);

// Checks area text held in memory.
CheckResult Check_area_text(std::string bytes, const BitvectorList &constants);

} // namespace zq
