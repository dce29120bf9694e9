#pragma once
// The ways zqcheck-cli prints the result of checking one file.

#include "checker/check_area.h"

#include <string>
#include <vector>

namespace zq::cli {

enum class Format { Report, Gcc, Json };

struct CheckedFile {
    std::string path;
    CheckResult result;
};

// The report's exact bytes.
std::string formatReport(const CheckedFile &file);
// One line per error or warning: "FILE:LINE: error: MESSAGE".
std::string formatGcc(const CheckedFile &file);
// A JSON array with one object per file.
std::string formatJson(const std::vector<CheckedFile> &files);

int countOf(const CheckResult &result, FindingKind kind);

} // namespace zq::cli
