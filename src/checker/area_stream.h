#pragma once
// The input of a check run: the area file's bytes, read one at a time like a C library stream.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace zq {

// A byte stream over a file held in memory, its own copy or a view of the caller's. Every
// byte value is an ordinary character; a position is a byte offset. Push-back works as the C
// library's does: several characters may wait, the last pushed is read first, and each moves the
// reported position back by one.
class AreaStream {
public:
    static constexpr int kEndOfFile = -1;

    AreaStream() = default;
    // Reads its own copy of the bytes.
    explicit AreaStream(std::string bytes)
        : m_kept(std::move(bytes))
        , m_bytes(m_kept)
    { }
    // Reads bytes that must outlive the stream.
    explicit AreaStream(std::string_view bytes)
        : m_bytes(bytes)
    { }
    // The view may point into the stream's own copy, so a stream stays where it was made.
    AreaStream(const AreaStream &) = delete;
    AreaStream &operator=(const AreaStream &) = delete;

    // Returns the next byte (0 to 255), or kEndOfFile; the end of the file is sticky.
    int get()
    {
        if (!m_pushed.empty()) {
            const int c = static_cast<unsigned char>(m_pushed.back());
            m_pushed.pop_back();
            return c;
        }
        if (m_next < m_bytes.size())
            return static_cast<unsigned char>(m_bytes[m_next++]);
        return kEndOfFile;
    }

    // Pushes c back so that the next get() returns it; pushing back kEndOfFile does nothing.
    // When nothing waits and c is the byte before the cursor, stepping back over it gives
    // the same characters to read and the same position as keeping c aside.
    void unget(int c)
    {
        if (c == kEndOfFile)
            return;
        if (m_pushed.empty() && m_next > 0
            && static_cast<unsigned char>(m_bytes[m_next - 1]) == c) {
            --m_next;
            return;
        }
        m_pushed.push_back(static_cast<char>(c));
    }

    // The offset of the next byte to be read, counting pushed-back characters as unread.
    std::size_t position() const { return m_pushed.size() < m_next ? m_next - m_pushed.size() : 0; }

    bool atEnd() const { return m_pushed.empty() && m_next >= m_bytes.size(); }
    std::string_view bytes() const { return m_bytes; }

    // Whether pushed-back characters wait. Only while none do are the unread bytes what
    // get() returns next, so that a reader may scan them in place.
    bool hasPushedBack() const { return !m_pushed.empty(); }
    // The bytes after the cursor; what get() returns next while nothing is pushed back.
    std::string_view unread() const { return {m_bytes.data() + m_next, m_bytes.size() - m_next}; }
    // Moves the cursor past `count` unread bytes, as that many get() calls would while
    // nothing is pushed back.
    void skip(std::size_t count) { m_next += count; }

private:
    std::string m_kept;
    std::string_view m_bytes;
    std::size_t m_next = 0;
    std::string m_pushed;
};

}  // namespace zq
