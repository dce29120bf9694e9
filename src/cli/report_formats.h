#pragma once
// The ways zqcheck-cli prints the result of checking one file.

#include "checker/check_area.h"

#include <string>
#include <string_view>
#include <vector>

namespace zq::cli {

enum class Format { Report, Gcc, Json, Sarif };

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

// Report bytes as UTF-8, each byte the Windows-1252 character the editor shows for it.
std::string reportText(std::string_view bytes);
// A path as the system gave it when it is UTF-8, else decoded like report bytes.
std::string pathText(std::string_view path);
// Text for one line of gcc output, so that a finding is always one line and names its file:
// well-formed UTF-8 stays, a backslash is doubled, a line feed, carriage return and tab become
// \n, \r and \t, other control characters \xHH (C0 and DEL) or \u00HH (C1), and a byte that
// is not UTF-8 \xHH.
std::string gccText(std::string_view text);
// Appends a path's bytes as a JSON string: UTF-8 where it is well-formed, every other byte
// as the lone surrogate \udcHH (HH the byte), as Python's surrogateescape reads it back.
void appendJsonPath(std::string &out, std::string_view path);
// Appends a JSON string of UTF-8 text; quotes, backslashes and control characters (C0, DEL
// and C1) are escaped.
void appendJsonString(std::string &out, std::string_view text);

}  // namespace zq::cli
