/*
 * Converts between file: URIs and local paths one byte at a time, so that an absolute path turned
 * into a URI comes back unchanged. No character encoding is assumed; escapes stand for bytes.
 */
#include "lsp/uri.h"

namespace zq::lsp {
namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> Path_of_uri(std::string_view uri)
{
    constexpr std::string_view kScheme = "file://";
    if (uri.substr(0, kScheme.size()) != kScheme)
        return std::nullopt;
    uri.remove_prefix(kScheme.size());
    // An authority of "localhost" or nothing names this machine; any other names none here.
    const std::size_t slash = uri.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view authority = uri.substr(0, slash);
    if (!authority.empty() && authority != "localhost")
        return std::nullopt;
    uri.remove_prefix(slash);
    std::string path;
    for (std::size_t at = 0; at < uri.size(); ++at) {
        // A "%" without two hex digits after it stays as it is: "/a%20b" gives "/a b", while
        // "/50%" is kept whole.
        if (uri[at] == '%' && at + 2 < uri.size() && hexValue(uri[at + 1]) >= 0
            && hexValue(uri[at + 2]) >= 0) {
            path += char(hexValue(uri[at + 1]) * 16 + hexValue(uri[at + 2]));
            at += 2;
        } else if (uri[at] == '?' || uri[at] == '#') {
            // Only a bare "?" or "#" ends the path; an escaped "%3F" was decoded above and belongs
            // to it.
            break;
        } else {
            path += uri[at];
        }
    }
    return path;
}

std::string Uri_of_path(std::string_view path)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        // Unsigned, so that bytes from 0x80 up index kDigits correctly: 0xC3 becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')
            || (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~'
            || c == '/') {
            uri += c;
        } else {
            uri += '%';
            uri += kDigits[byte >> 4];
            uri += kDigits[byte & 15];
        }
    }
    return uri;
}

}  // namespace zq::lsp
