#pragma once
// Text as the output formats write it: report bytes as UTF-8, and the escapes that keep a
// gcc line one line, a JSON string valid and a path naming its file.

#include <string>
#include <string_view>

namespace zq::cli {

// Report bytes as UTF-8, each byte the Windows-1252 character the editor shows for it.
std::string reportText(std::string_view bytes);
// A path as the system gave it when it is UTF-8, else decoded like report bytes.
std::string pathText(std::string_view path);
// Text for one line of gcc output, so that a finding is always one line and names its file:
// well-formed UTF-8 stays, a backslash is doubled, a line feed, carriage return and tab become
// \n, \r and \t, other control characters \xHH (C0 and DEL) or \u00HH (C1), and a byte that
// is not UTF-8 \xHH.
std::string gccText(std::string_view text);
// Appends a JSON string of UTF-8 text; quotes, backslashes and control characters (C0, DEL
// and C1) are escaped.
void appendJsonString(std::string &out, std::string_view text);
// Appends a path's bytes as a JSON string: UTF-8 where it is well-formed, every other byte
// as the lone surrogate \udcHH (HH the byte), as Python's surrogateescape reads it back.
void appendJsonPath(std::string &out, std::string_view path);
// A path as a URI reference: relative paths stay relative, absolute ones become file: URIs;
// every byte outside the unreserved characters and "/" is percent-encoded.
std::string uriOf(const std::string &path);

}  // namespace zq::cli
