/*
 * Runs the stream that the checker reads from side by side with a deliberately simple model of it.
 * Both get the same random reads and push-backs, and after each step they must agree on position
 * and end, and on the character when one was read. The model is the rule, so it should stay too
 * plain to be wrong.
 */
#include "checker/area_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace zq {
namespace {

// The push-back rule at its plainest: every pushed character waits in a side buffer.
class SideBufferStream {
public:
    explicit SideBufferStream(std::string bytes)
        : m_bytes(std::move(bytes))
    { }

    int get()
    {
        if (!m_pushed.empty()) {
            // Without the cast the byte 0xff could come back as a negative number instead of 255.
            const int c = static_cast<unsigned char>(m_pushed.back());
            m_pushed.pop_back();
            return c;
        }
        if (m_next < m_bytes.size())
            return static_cast<unsigned char>(m_bytes[m_next++]);
        return AreaStream::kEndOfFile;
    }

    void unget(int c)
    {
        if (c != AreaStream::kEndOfFile)
            m_pushed.push_back(static_cast<char>(c));
    }

    // Characters read less those waiting to be read again: 3 read and 1 pushed back gives 2. More
    // can be pushed back than was read, and the unsigned difference would then wrap round, so it
    // stops at 0.
    std::size_t position() const { return m_pushed.size() < m_next ? m_next - m_pushed.size() : 0; }

    bool atEnd() const { return m_pushed.empty() && m_next >= m_bytes.size(); }

private:
    std::string m_bytes;
    std::size_t m_next = 0;
    std::string m_pushed;
};

// Reads and pushes back at random (the character just read, another one, the end of the
// file), and compares every character, position and end with the side-buffer rule.
TEST(AreaStream, PushBackGivesWhatASideBufferGives)
{
    for (const std::string &text : {std::string("aab\n\nab~"),
                                    std::string("\xff\xff"
                                                "a"),
                                    std::string()}) {
        SCOPED_TRACE(text);
        AreaStream stream{std::string_view(text)};
        SideBufferStream expected(text);
        // A fixed seed gives the same steps in each run, so a failing step number can be
        // reproduced.
        std::mt19937 random(7);
        // A push-back before the first read is thus one of the end of the file, which changes
        // nothing.
        int last = AreaStream::kEndOfFile;
        for (int step = 0; step < 5000; ++step) {
            SCOPED_TRACE(step);
            switch (random() % 5) {
            case 0:
            case 1:
                last = stream.get();
                ASSERT_EQ(last, expected.get());
                break;
            case 2:
                stream.unget(last);
                expected.unget(last);
                break;
            case 3: {
                // Four characters to pick from, indexes 0 to 3; the literal's closing zero is not
                // among them.
                const int other = static_cast<unsigned char>("ab\n\xff"[random() % 4]);
                stream.unget(other);
                expected.unget(other);
                break;
            }
            default:
                stream.unget(AreaStream::kEndOfFile);
                expected.unget(AreaStream::kEndOfFile);
                break;
            }
            ASSERT_EQ(stream.position(), expected.position());
            ASSERT_EQ(stream.atEnd(), expected.atEnd());
        }
    }
}

}  // namespace
}  // namespace zq
