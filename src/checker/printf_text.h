#pragma once
// The text printf makes of a format and its arguments, for the report and the world check.

#include <cstdarg>
#include <string_view>
#include <vector>

namespace zq {

class PrintfText {
public:
    // Prints `format` with `arguments`, which it reads through a copy. A short text stays in
    // the object, so most messages cost no allocation.
    PrintfText(const char *format, va_list arguments);
    PrintfText(const PrintfText &) = delete;
    PrintfText &operator=(const PrintfText &) = delete;

    // The text; empty when the format cannot be printed.
    std::string_view text() const { return m_text; }
    // Whether the format could not be printed.
    bool failed() const { return m_failed; }

private:
    char m_small[512];
    std::vector<char> m_large;
    std::string_view m_text;
    bool m_failed = false;
};

}  // namespace zq
