#pragma once
// The bytes the checker reads for a document's text: the client's characters back in
// Windows-1252, the character set of area files, so the checker reads what the file holds.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zq::lsp {

class CheckerText {
public:
    // Encodes UTF-8 `text`: each character of Windows-1252 as its byte; U+0080 to U+009F as
    // the byte of that value (what a client that read the file as Latin-1 shows for it);
    // any other character as its UTF-8 bytes, the bytes a file that shows it holds.
    explicit CheckerText(std::string_view text);

    const std::string &bytes() const { return m_bytes; }
    // The offset in the UTF-8 text of the character at byte `offset` of the checker's bytes.
    std::size_t textOffset(std::size_t offset) const;
    // The offset in the checker's bytes of the character at `offset` of the UTF-8 text.
    std::size_t byteOffset(std::size_t offset) const;

private:
    // Offsets just after each character whose two encodings differ in length.
    struct Anchor {
        std::size_t byte;
        std::size_t text;
    };
    std::string m_bytes;
    std::vector<Anchor> m_anchors;
};

// The UTF-8 of Windows-1252 bytes, as the editor shows them (the checker's messages).
std::string Utf8_of_windows_1252(std::string_view bytes);

}  // namespace zq::lsp
