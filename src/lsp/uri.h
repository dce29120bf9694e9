#pragma once
// file: URIs and the paths they name.

#include <optional>
#include <string>
#include <string_view>

namespace zq::lsp {

// The path a file: URI names, its %XX escapes decoded; nullopt for any other URI.
std::optional<std::string> Path_of_uri(std::string_view uri);

// The file: URI of an absolute path, each byte outside the unreserved set and "/" escaped.
std::string Uri_of_path(std::string_view path);

}  // namespace zq::lsp
