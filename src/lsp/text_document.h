#pragma once
// The text of a document as the client holds it (UTF-8, as the protocol sends it), with the
// positions of the protocol: a line and a character offset counted in UTF-16 code units, or
// in UTF-8 bytes when both sides agreed on that.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zq::lsp {

enum class PositionEncoding { Utf16, Utf8 };

struct Position {
    std::size_t line = 0;
    std::size_t character = 0;
};

class TextDocument {
public:
    TextDocument(std::string text, PositionEncoding encoding);

    // Replaces the text between two positions; positions past a line's end or past the last
    // line are taken as that end, and a range given backwards is turned round.
    void replace(Position start, Position end, std::string_view text);
    void replaceAll(std::string text);

    const std::string &text() const { return m_text; }
    std::size_t lineCount() const { return m_lineStarts.size(); }

    // The byte offset of a position in the text.
    std::size_t offsetAt(Position position) const;
    // The position of a byte offset; an offset past the end is the end.
    Position positionAt(std::size_t offset) const;
    // The byte offsets where a line's text begins and ends (before its line end).
    std::size_t lineStart(std::size_t line) const;
    std::size_t lineEnd(std::size_t line) const;

private:
    void indexLines(std::size_t from, std::size_t to, std::vector<std::size_t> &starts) const;

    std::string m_text;
    PositionEncoding m_encoding;
    // Where each line begins; a line ends at "\n", "\r\n" or a "\r" alone.
    std::vector<std::size_t> m_lineStarts;
};

}  // namespace zq::lsp
