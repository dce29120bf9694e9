#include "checker/check_report.h"

#include <gtest/gtest.h>

#include <string>

namespace zq {
namespace {

// The line of the last character before `position`, counted one byte at a time.
int LineByWalking(const std::string &text, std::size_t position)
{
    if (position == 0)
        return 0;
    int line = 1;
    for (std::size_t i = 0; i + 1 < position; ++i)
        line += text[i] == '\n';
    return line;
}

TEST(LineLocator, CountsLongTextsInBlocksAsByWalking)
{
    // Line feeds packed together, spread out, and on either side of every 255-byte block edge.
    std::string text(2000, 'x');
    for (std::size_t i = 0; i < 300; ++i)
        text[i] = '\n';
    for (std::size_t edge = 255; edge < text.size(); edge += 255) {
        text[edge - 1] = '\n';
        text[edge] = '\n';
    }
    for (std::size_t i = 1000; i < text.size(); i += 7)
        text[i] = '\n';

    LineLocator rising;
    for (std::size_t position = 0; position <= text.size(); ++position) {
        SCOPED_TRACE(position);
        LineLocator fresh;
        const int expected = LineByWalking(text, position);
        EXPECT_EQ(fresh.lineAt(text, position), expected);
        EXPECT_EQ(rising.lineAt(text, position), expected);
    }
}

}  // namespace
}  // namespace zq
