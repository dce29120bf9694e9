#pragma once
// Standard output of zqcheck-cli.

#include <string_view>

namespace zq::cli {

// Standard output, remembering the first write that failed.
class Output {
public:
    void write(std::string_view text);
    // Flushes what is buffered; returns the reason (an errno value) of the first failed
    // write, or 0.
    int finish();

private:
    int m_error = 0;
};

}  // namespace zq::cli
