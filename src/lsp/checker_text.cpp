/*
 * Encodes a document's UTF-8 text as the bytes the checker reads and translates offsets between
 * the two. The constructor builds the bytes and, after each character it encodes as a single byte,
 * records an anchor holding the offset reached on both sides. Between anchors the two advance in
 * step, so either lookup finds the last anchor at or before the offset by binary search and adds
 * the distance from it. Anchors are appended in ascending order, which that search relies on.
 */
#include "lsp/checker_text.h"

#include "charset/windows_1252.h"

#include <algorithm>
#include <array>

namespace zq::lsp {
namespace {

// The byte of a code point in Windows-1252, or -1 when it has none.
int byteOf(char32_t character)
{
    if (character < 0x100)
        return int(character);
    for (std::size_t index = 0; index < kWindows1252High.size(); ++index) {
        if (kWindows1252High[index] == character)
            return int(0x80 + index);
    }
    return -1;
}

// Needs `at` inside the text and sets `length` to the bytes consumed, which does not run past the
// end. Continuation bytes are not verified.
char32_t decode(std::string_view text, std::size_t at, std::size_t &length)
{
    const auto byte = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(text[i])); };
    const char32_t lead = byte(at);
    // A lone last byte stands for itself: a final 0xE9 comes out as 0xE9.
    if (lead < 0x80 || at + 1 >= text.size()) {
        length = 1;
        return lead;
    }
    if (lead < 0xE0) {
        length = 2;
        return (lead & 0x1F) << 6 | (byte(at + 1) & 0x3F);
    }
    if (lead < 0xF0 && at + 2 < text.size()) {
        length = 3;
        // For example E2 82 AC gives 0x2000 | 0x80 | 0x2C = U+20AC.
        return (lead & 0x0F) << 12 | (byte(at + 1) & 0x3F) << 6 | (byte(at + 2) & 0x3F);
    }
    length = std::min<std::size_t>(4, text.size() - at);
    return 0x10000;  // beyond Windows-1252, kept as its bytes
}

void appendUtf8(std::string &out, char32_t character)
{
    if (character < 0x80) {
        out += char(character);
    } else if (character < 0x800) {
        out += char(0xC0 | (character >> 6));
        out += char(0x80 | (character & 0x3F));
    } else {
        out += char(0xE0 | (character >> 12));
        out += char(0x80 | ((character >> 6) & 0x3F));
        out += char(0x80 | (character & 0x3F));
    }
}

}  // namespace

CheckerText::CheckerText(std::string_view text)
{
    // Enough for the whole result, since no character takes more bytes than it had in UTF-8.
    m_bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // ASCII runs are copied whole: they are most of every area.
        const std::size_t run = std::find_if(text.begin() + std::ptrdiff_t(at), text.end(),
                                             [](char c) { return (c & 0x80) != 0; })
            - text.begin();
        m_bytes.append(text, at, run - at);
        at = run;
        if (at >= text.size())
            break;
        std::size_t length = 1;
        const int byte = byteOf(decode(text, at, length));
        if (byte >= 0) {
            m_bytes += char(byte);
            // For "é!" the anchor is {1, 2}: the '!' is at byte 1 here and at offset 2 in the
            // text.
            m_anchors.push_back({m_bytes.size(), at + length});
        } else {
            // Copied byte for byte, so both offsets grow alike and no anchor is needed.
            m_bytes.append(text, at, length);
        }
        at += length;
    }
}

std::size_t CheckerText::textOffset(std::size_t offset) const
{
    const auto after =
        std::upper_bound(m_anchors.begin(), m_anchors.end(), offset,
                         [](std::size_t at, const Anchor &a) { return at < a.byte; });
    // Before the first anchor the two encodings are identical.
    if (after == m_anchors.begin())
        return offset;
    const Anchor &anchor = *std::prev(after);
    return anchor.text + (offset - anchor.byte);
}

std::size_t CheckerText::byteOffset(std::size_t offset) const
{
    const auto after =
        std::upper_bound(m_anchors.begin(), m_anchors.end(), offset,
                         [](std::size_t at, const Anchor &a) { return at < a.text; });
    if (after == m_anchors.begin())
        return offset;
    const Anchor &anchor = *std::prev(after);
    return anchor.byte + (offset - anchor.text);
}

std::string Utf8_of_windows_1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    // Where char is signed, a byte from 0x80 up would be negative without the cast.
    for (const char c : bytes)
        appendUtf8(out, Windows1252Character(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace zq::lsp
