/*
 * Writes to stdout and keeps the first errno, so that later writes are skipped and finish()
 * reports the original cause.
 */
#include "output.h"

#include <cerrno>
#include <cstdio>

namespace zq::cli {

void Output::write(std::string_view text)
{
    if (m_error != 0)
        return;
    errno = 0;
    // EIO stands in when errno was not set, since 0 means success.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        m_error = errno ? errno : EIO;
}

int Output::finish()
{
    if (m_error != 0)
        return m_error;
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        m_error = errno ? errno : EIO;
    return m_error;
}

}  // namespace zq::cli
