#pragma once
// The cross-checks of a world for the area open in the editor: the world is the area list its
// project file's "world" names, else the list the server loads (a file AREA.LST in the area's
// folder), when that list names the area; the area alone otherwise. Only the warnings about
// the open area come back, as findings of the panel.

#include "checker/check_report.h"

#include <string>
#include <vector>

namespace zq {
class BitvectorList;
}

// The area files of the world of the area at `path`, in the list's order; `path` alone when no
// list names it.
std::vector<std::string> WorldAreaPaths(const std::string &path);

// True when the two paths name the same file.
bool SameAreaFile(const std::string &a, const std::string &b);

// The world's warnings about the area file at `path`, in the order of their lines, each a
// warning of the reader "World".
std::vector<zq::Finding> WorldFindings(const std::string &path, const zq::BitvectorList &constants);
