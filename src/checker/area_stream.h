#pragma once
// The input of a check run: the area file's bytes, read one at a time like a C library stream.

#include <cstddef>
#include <string>
#include <utility>

namespace zq {

// A byte stream over a file held in memory. Every byte value is an ordinary character;
// a position is a byte offset. Push-back works as the C library's does: several characters
// may wait, the last pushed is read first, and each moves the reported position back by one.
class AreaStream {
public:
    static constexpr int kEndOfFile = -1;

    AreaStream() = default;
    explicit AreaStream(std::string bytes) : m_bytes(std::move(bytes)) {}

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
    void unget(int c)
    {
        if (c != kEndOfFile)
            m_pushed.push_back(static_cast<char>(c));
    }

    // The offset of the next byte to be read, counting pushed-back characters as unread.
    std::size_t position() const
    {
        return m_pushed.size() < m_next ? m_next - m_pushed.size() : 0;
    }

    bool atEnd() const { return m_pushed.empty() && m_next >= m_bytes.size(); }
    const std::string &bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    std::size_t m_next = 0;
    std::string m_pushed;
};

} // namespace zq
