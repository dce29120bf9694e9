/*
 * Encodes text for the output formats: report bytes as UTF-8, gcc lines, JSON strings and URIs.
 * utf8Length carries the handling of bytes that may not be UTF-8: isUtf8 accepts or refuses a
 * whole text with it, while gccText and appendJsonPath advance by its result and escape a single
 * byte where it gives 0. appendJsonPath hands each well-formed sequence to appendJsonString, which
 * does not check its input and expects UTF-8.
 */
#include "output_text.h"

#include "charset/windows_1252.h"

#include <cstdio>

namespace zq::cli {

std::string reportText(std::string_view bytes)
{
    return Windows1252ToUtf8(bytes);
}

namespace {

// The length of the well-formed UTF-8 sequence at bytes[at] (no overlong forms, surrogates or
// values past U+10FFFF), or 0 when none starts there.
std::size_t utf8Length(std::string_view bytes, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length = 1;
    unsigned char low = 0x80, high = 0xBF;  // range of the first continuation byte
    if (lead < 0x80)
        return 1;
    // C0 and C1 could only start overlong forms of ASCII, so the range begins at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80 80 would be an overlong form, and ED A0 80 the surrogate U+D800; these bounds on
        // the second byte exclude both.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 90 80 80 is U+10000, the first value that needs four bytes, and F4 8F BF BF is
        // U+10FFFF, the last one allowed.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // Needs `at` within `bytes`, else the subtraction wraps; the callers' loops see to that.
    if (bytes.size() - at < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[at + k]);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

bool isUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8Length(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

void appendEscape(std::string &out, const char *format, unsigned value)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, format, value);
    out += escaped;
}

}  // namespace

std::string pathText(std::string_view path)
{
    // All or nothing: a single malformed byte makes the whole path decode as Windows-1252, its
    // valid sequences included.
    return isUtf8(path) ? std::string(path) : reportText(path);
}

std::string gccText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = utf8Length(text, i);
        if (length == 0) {
            appendEscape(out, "\\x%02x", byte);
        } else if (byte == '\\') {
            out += "\\\\";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            appendEscape(out, "\\x%02x", byte);
        } else if (byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            appendEscape(out, "\\u%04x", static_cast<unsigned char>(text[i + 1]));
        } else {
            out.append(text, i, length);
        }
        // A malformed byte is passed alone, so a valid sequence right after it is still
        // recognised.
        i += length == 0 ? 1 : length;
    }
    return out;
}

void appendJsonPath(std::string &out, std::string_view path)
{
    out += '"';
    for (std::size_t i = 0; i < path.size();) {
        const std::size_t length = utf8Length(path, i);
        if (length == 0) {
            appendEscape(out, "\\udc%02x", static_cast<unsigned char>(path[i]));
            ++i;
            continue;
        }
        std::string piece;
        appendJsonString(piece, path.substr(i, length));
        // Drops the quotes that appendJsonString puts around each piece.
        out.append(piece, 1, piece.size() - 2);
        i += length;
    }
    out += '"';
}

void appendJsonString(std::string &out, std::string_view text)
{
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        unsigned control = 0x100;  // none
        // A C1 control takes two bytes; the ++i consumes the second, so that the pair gives one
        // escape.
        if (byte < 0x20 || byte == 0x7F)
            control = byte;
        else if (byte == 0xC2 && i + 1 < text.size()
                 && static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            control = static_cast<unsigned char>(text[++i]);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += text[i];
        } else if (control == '\n') {
            out += "\\n";
        } else if (control == '\r') {
            out += "\\r";
        } else if (control == '\t') {
            out += "\\t";
        } else if (control < 0x100) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", control);
            out += escaped;
        } else {
            out += text[i];
        }
    }
    out += '"';
}

namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
        || c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

std::string uriOf(const std::string &path)
{
    std::string uri = path.starts_with('/') ? "file://" : "";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            uri += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            uri += escaped;
        }
    }
    return uri;
}

}  // namespace zq::cli
