#pragma once
// The project file: ".zqcheck" in an area's folder or the nearest parent folder that has
// one, the builder's choices for every area below it. Lines of "KEY = VALUE"; blank lines
// and lines starting with "#" are passed over. The keys:
//   disable   = KIND, KIND ...  message kinds or readers left out (may be given again)
//   severity  = error | warning the least severity reported
//   constants = LISTFILE        the named-constant list, relative to the file's folder
//   world     = AREA.LST        the area list of the world, relative to the file's folder
// zqcheck-cli, zqcheck-lsp and the editor read it with this one reader.

#include "project/finding_choice.h"

#include <cstddef>
#include <optional>
#include <string>

namespace zq {

inline constexpr const char *kProjectFileName = ".zqcheck";

struct ProjectFile {
    std::string path;  // of the project file; empty when none holds
    FindingChoice choice;
    std::optional<std::string> constants;  // its folder joined with the value
    std::size_t constantsLine = 0;         // the line that gives it
    std::optional<std::string> world;      // likewise
};

// The project file that holds for an area file in `folder` (the working directory when
// empty): the nearest ".zqcheck" in it or a parent; nullopt when there is none.
std::optional<std::string> Find_project_file(const std::string &folder);

// Reads the project file at `path`. Returns nullopt and sets `error` to "PATH:LINE: what is
// wrong" (or "PATH: reason" when it cannot be read) at the first mistake: an unknown key, a
// line that is no "KEY = VALUE", an unknown kind, a severity other than error or warning, an
// empty path, or a key other than disable given twice. With `mistakeLine`, that line goes there
// too (0 when the file cannot be read).
std::optional<ProjectFile> Read_project_file(const std::string &path, std::string &error,
                                             std::size_t *mistakeLine = nullptr);

// The project file of the area file at `areaPath` (of the working directory when empty),
// read; a ProjectFile with no path when none holds. Nullopt with `error` as above.
std::optional<ProjectFile> Project_of_area(const std::string &areaPath, std::string &error);

}  // namespace zq
