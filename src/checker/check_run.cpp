#include "check_run.h"

#include "map_recording.h"
#include "message_kinds.h"
#include "printf_text.h"

#include <cstdarg>

namespace zq {
namespace {

// One formatted message holds at most this many characters; longer ones are cut.
constexpr std::size_t kMessageLimit = 159999;

void logMessage(CheckRun &run, std::string_view message, std::string_view kind, LineNumber line)
{
    if (message.size() > kMessageLimit)
        message = message.substr(0, kMessageLimit);
    if (run.map)
        MapRecording::messageBegins(run);
    run.report.appendMessage(message, line, kind);
    if (run.map)
        MapRecording::messageDone(run, false);
}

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
    va_list arguments;
    va_start(arguments, format);
    const PrintfText printed(format, arguments);
    va_end(arguments);
    if (printed.failed())
        return;
    Log_message(run, printed.text(), Kind_written_with(format));
}

void Log_message(CheckRun &run, std::string_view message, std::string_view kind)
{
    // A summary's finding has no line, which spares counting the lines of a clean area.
    logMessage(run, message, kind, Is_summary(message) ? 0 : currentLine(run));
}

void Log_error(CheckRun &run, std::string_view message, std::string_view kind)
{
    // Nothing is read between the two, so the message's line is the one printed.
    const LineNumber line = currentLine(run);
    logMessage(run, message, kind, line);
    run.report.appendLineNumber(line);
    if (run.map)
        MapRecording::messageDone(run, true);
}

void Log_summary(CheckRun &run, const char *summary)
{
    if (run.map)
        MapRecording::messageBegins(run);
    run.report.appendMessage(summary, 0, Kind_written_with(summary));
    if (run.map)
        MapRecording::messageDone(run, false);
}

void Log_line_number(CheckRun &run)
{
    run.report.appendLineNumber(currentLine(run));
    if (run.map)
        MapRecording::messageDone(run, true);
}

LineNumber currentLine(CheckRun &run)
{
    return run.lines.lineAt(run.stream.bytes(), run.stream.position());
}

}  // namespace zq
