/*
 * Keeps a text together with the byte offset where each line starts, so that protocol positions
 * and byte offsets convert both ways. An edit turns its two ends into offsets, changes the text,
 * then repairs the line starts around the change. The converting methods read both the text and
 * the starts, so the two must agree again before an edit returns.
 */
#include "lsp/text_document.h"

#include <algorithm>

namespace zq::lsp {
namespace {

// The length in bytes of the UTF-8 sequence that `lead` begins (the text is valid UTF-8:
// the JSON reader checked it).
std::size_t sequenceLength(unsigned char lead)
{
    // Only a lead byte may be passed: a continuation byte such as 0xA9 would count as a two-byte
    // lead.
    if (lead < 0x80)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

}  // namespace

TextDocument::TextDocument(std::string text, PositionEncoding encoding)
    : m_encoding(encoding)
{
    replaceAll(std::move(text));
}

void TextDocument::replaceAll(std::string text)
{
    m_text = std::move(text);
    m_lineStarts.assign(1, 0);
    indexLines(1, m_text.size(), m_lineStarts);
}

// Appends the line starts p with from <= p <= to: after a "\n", or after a "\r" that no
// "\n" follows.
void TextDocument::indexLines(std::size_t from, std::size_t to,
                              std::vector<std::size_t> &starts) const
{
    for (std::size_t at = std::max<std::size_t>(from, 1); at <= to && at <= m_text.size(); ++at) {
        const char before = m_text[at - 1];
        // In "a\r\nb" offset 2 is passed over because a "\n" follows the "\r", and offset 3
        // becomes the line start.
        if (before == '\n' || (before == '\r' && (at == m_text.size() || m_text[at] != '\n')))
            starts.push_back(at);
    }
}

void TextDocument::replace(Position start, Position end, std::string_view text)
{
    // Both ends become offsets before the text changes, since offsetAt reads the old line starts.
    std::size_t from = offsetAt(start);
    std::size_t to = offsetAt(end);
    if (to < from)
        std::swap(from, to);
    m_text.replace(from, to - from, text);
    // Line starts in [from, to] depend on the bytes replaced; later ones only move.
    const auto first =
        std::lower_bound(m_lineStarts.begin(), m_lineStarts.end(), std::max<std::size_t>(from, 1));
    // Searching from `first` keeps the start at 0 out of the erased range, even when `to` is 0.
    const auto last = std::upper_bound(first, m_lineStarts.end(), to);
    std::vector<std::size_t> later(last, m_lineStarts.end());
    m_lineStarts.erase(first, m_lineStarts.end());
    indexLines(from, from + text.size(), m_lineStarts);
    for (std::size_t moved : later)
        m_lineStarts.push_back(moved - to + from + text.size());
}

std::size_t TextDocument::lineStart(std::size_t line) const
{
    return line < m_lineStarts.size() ? m_lineStarts[line] : m_text.size();
}

std::size_t TextDocument::lineEnd(std::size_t line) const
{
    if (line + 1 >= m_lineStarts.size())
        return m_text.size();
    std::size_t end = m_lineStarts[line + 1] - 1;
    if (m_text[end] == '\n' && end > m_lineStarts[line] && m_text[end - 1] == '\r')
        --end;
    return end;
}

std::size_t TextDocument::offsetAt(Position position) const
{
    if (position.line >= m_lineStarts.size())
        return m_text.size();
    const std::size_t end = lineEnd(position.line);
    std::size_t at = m_lineStarts[position.line];
    for (std::size_t units = 0; at < end;) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(m_text[at]));
        const std::size_t width = m_encoding == PositionEncoding::Utf8 ? length
            : length == 4                                              ? 2
                                                                       : 1;
        // A position inside a surrogate pair falls back to the start of its character.
        if (units + width > position.character)
            break;
        units += width;
        at += length;
    }
    return at;
}

Position TextDocument::positionAt(std::size_t offset) const
{
    offset = std::min(offset, m_text.size());
    // The start at 0 never lies past `offset`, so `next` is at least one past the beginning.
    const auto next = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
    const std::size_t line = std::size_t(next - m_lineStarts.begin()) - 1;
    std::size_t character = 0;
    for (std::size_t at = m_lineStarts[line]; at < offset;) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(m_text[at]));
        character += m_encoding == PositionEncoding::Utf8 ? length : length == 4 ? 2 : 1;
        at += length;
    }
    return {line, character};
}

}  // namespace zq::lsp
