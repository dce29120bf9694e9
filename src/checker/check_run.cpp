#include "check_run.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace zq {
namespace {

// One formatted message holds at most this many characters; longer ones are cut.
constexpr std::size_t kMessageLimit = 159999;

}  // namespace

CheckRun::CheckRun(std::string bytes, const BitvectorList &list)
    : stream(std::move(bytes))
    , constants(&list)
{ }

CheckRun::CheckRun(BorrowedBytes bytes, const BitvectorList &list)
    : stream(bytes.bytes)
    , constants(&list)
{ }

void fillBitValues(CheckRun &run)
{
    for (std::size_t n = 0; n < run.BitValues.size(); ++n)
        run.BitValues[n] = static_cast<std::int32_t>(1u << n);
}

void Check_log(CheckRun &run, const char *format, ...)
{
    char small[512];
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(small, sizeof small, format, arguments);
    va_end(arguments);
    if (length < 0) {
        va_end(again);
        return;
    }
    std::string_view message;
    std::vector<char> large;
    if (static_cast<std::size_t>(length) < sizeof small) {
        message = std::string_view(small, static_cast<std::size_t>(length));
        va_end(again);
    } else {
        large.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(large.data(), large.size(), format, again);
        va_end(again);
        message = std::string_view(large.data(), static_cast<std::size_t>(length));
    }
    if (message.size() > kMessageLimit)
        message = message.substr(0, kMessageLimit);
    run.report.appendMessage(message, currentLine(run));
}

void Log_line_number(CheckRun &run)
{
    run.report.appendLineNumber(currentLine(run));
}

int currentLine(CheckRun &run)
{
    return run.lines.lineAt(run.stream.bytes(), run.stream.position());
}

}  // namespace zq
