#pragma once
// A check and a reading of the editor as the area's project file (.zqcheck) says: its named
// constants, the world's cross-checks, and its choice of findings, as zqcheck-cli and
// zqcheck-lsp read the same file.

#include "project/project_file.h"
#include "view/zqcheck_view.h"

#include <cstddef>
#include <memory>
#include <string>

namespace zq {
class BitvectorList;
class ConstantsCache;
}  // namespace zq

// What the project file of an area says, read afresh.
struct CAreaProject {
    zq::ProjectFile file;  // none (no path, every finding counts) when it has a mistake
    // The list names are resolved with: the one the project file names, else the program's.
    std::shared_ptr<const zq::BitvectorList> constants;
    // "PATH:LINE: what is wrong" with the project file or the list it names; empty if none.
    std::string mistake;
    // The line of the project file the mistake is on; 0 for the whole file.
    std::size_t mistakeLine = 0;
};

// The project of the area file at `path` (none for an empty path): its project file read now,
// the constants it names read through `cache`, else `constants`, which must outlive the result.
CAreaProject ReadAreaProject(const std::string &path, const zq::BitvectorList &constants,
                             zq::ConstantsCache &cache);

// The plan of a check of the area file at `path`: the constants its project file names (read
// through `cache`), else `constants`; after the check, the world's warnings added, the
// project's choice applied and the findings put in file order. A mistake in the project file
// (or a constants list it names that cannot be read) is a warning of the reader
// kProjectFileReader at its line of the project file, and every finding then counts. `constants`
// must outlive the check.
CZQCheckView::CheckPlan ProjectCheckPlan(const std::string &path,
                                         const zq::BitvectorList &constants,
                                         const std::shared_ptr<zq::ConstantsCache> &cache);
