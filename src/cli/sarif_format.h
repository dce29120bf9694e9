#pragma once
// --format=sarif: the results as a SARIF 2.1.0 log, as code-scanning services read it.

#include "report_formats.h"

#include "checker/world_check.h"

#include <string>
#include <vector>

namespace zq::cli {

// One run of zqcheck-cli: the tool with a rule for every message kind (its help page as the
// rule's text), and a result for every error and warning of `files` and every finding of
// `world`, each with its file and, when it has one, its line.
std::string formatSarif(const std::vector<CheckedFile> &files,
                        const std::vector<WorldFinding> &world = {});

// A path as a URI reference: relative paths stay relative, absolute ones become file: URIs;
// every byte outside the unreserved characters and "/" is percent-encoded.
std::string uriOf(const std::string &path);

}  // namespace zq::cli
