#pragma once
// The ways zqcheck-cli prints the cross-checks of a world.

#include "report_formats.h"

#include "checker/world_check.h"

#include <string>
#include <vector>

namespace zq::cli {

// After the reports: a heading, one line per warning as --format=gcc writes it, a count.
std::string formatWorldReport(const std::vector<CheckedFile> &files,
                              const std::vector<WorldFinding> &findings);
// One line per warning: "FILE:LINE: warning: MESSAGE".
std::string formatWorldGcc(const std::vector<CheckedFile> &files,
                           const std::vector<WorldFinding> &findings);
// {"files": [the array of --format=json], "world": {"areas", "warnings", "findings"}}.
std::string formatWorldJson(const std::vector<CheckedFile> &files,
                            const std::vector<WorldFinding> &findings);

}  // namespace zq::cli
