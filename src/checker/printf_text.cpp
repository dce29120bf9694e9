/*
 * Prints into the object's own buffer first, which also gives the length, and prints again into an
 * exactly sized vector only when the text did not fit.
 */
#include "printf_text.h"

#include <cstdio>

namespace zq {

PrintfText::PrintfText(const char *format, va_list arguments)
{
    va_list first;
    va_copy(first, arguments);
    const int length = std::vsnprintf(m_small, sizeof m_small, format, first);
    va_end(first);
    if (length < 0) {
        m_failed = true;
        return;
    }
    // The length leaves out the closing NUL: 511 characters fit the 512 bytes, 512 do not.
    if (static_cast<std::size_t>(length) < sizeof m_small) {
        m_text = std::string_view(m_small, static_cast<std::size_t>(length));
        return;
    }
    m_large.resize(static_cast<std::size_t>(length) + 1);
    va_list again;
    va_copy(again, arguments);
    std::vsnprintf(m_large.data(), m_large.size(), format, again);
    va_end(again);
    m_text = std::string_view(m_large.data(), static_cast<std::size_t>(length));
}

}  // namespace zq
