#pragma once
// The list of area files a server loads (AREA.LST): one file name per line, up to a line "$".

#include "check_report.h"

#include <optional>
#include <string>
#include <vector>

namespace zq {

// The files the list at `path` names, each relative to the list's folder unless absolute, in
// the list's order. Blanks and a carriage return around a name are dropped, empty lines are
// skipped, and a line "$" ends the list (a list without one ends at its end). Returns nullopt
// and sets `error` to the system's reason when the list cannot be read.
std::optional<std::vector<std::string>> Read_area_list(const std::string &path, std::string &error);

// A file an area list names, with the list's line that names it (1-based).
struct AreaListEntry {
    std::string path;
    LineNumber line = 0;
};

// The same files as Read_area_list, each with its line in the list.
std::optional<std::vector<AreaListEntry>> Read_area_list_entries(const std::string &path,
                                                                 std::string &error);

}  // namespace zq
