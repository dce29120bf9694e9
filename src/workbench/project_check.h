#pragma once
// A check of the editor as the area's project file (.zqcheck) says: its named constants,
// the world's cross-checks, and its choice of findings, as zqcheck-cli and zqcheck-lsp
// read the same file.

#include "view/zqcheck_view.h"

#include <memory>
#include <string>

namespace zq {
class BitvectorList;
class ConstantsCache;
}  // namespace zq

// The plan of a check of the area file at `path`: the constants its project file names (read
// through `cache`), else `constants`; after the check, the world's warnings added, the
// project's choice applied and the findings put in file order. A mistake in the project file
// (or a constants list it names that cannot be read) is a warning of its own at the first
// line, and every finding then counts. `constants` must outlive the check.
CZQCheckView::CheckPlan ProjectCheckPlan(const std::string &path,
                                         const zq::BitvectorList &constants,
                                         const std::shared_ptr<zq::ConstantsCache> &cache);
