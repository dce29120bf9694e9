// The small sections that describe an area as a whole. They check the section's shape only:
// values are read and dropped, and each section that reads to its end says so.

#include "character_classes.h"
#include "section_readers.h"
#include "token_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace zq {
namespace {

// How many integers a formatted scan with "%d %d %d" takes from `line`: each may have white
// space and a sign before it, and the scan stops at the first text that is not an integer
// (a NUL ends the text, as it ends a C string).
int Count_scanned_integers(std::string_view line)
{
    const std::size_t end = std::min(line.find('\0'), line.size());
    std::size_t at = 0;
    int count = 0;
    while (count < 3) {
        while (at < end && isOf(line[at], kWhiteSpace))
            ++at;
        std::size_t digits = at;
        if (digits < end && (line[digits] == '+' || line[digits] == '-'))
            ++digits;
        if (digits >= end || !isOf(line[digits], kDigit))
            break;
        while (digits < end && isOf(line[digits], kDigit))
            ++digits;
        at = digits;
        ++count;
    }
    return count;
}

void Read_one_string_section(CheckRun &run, const char *summary)
{
    Skip_string(run);
    Log_summary(run, summary);
}

void Read_two_number_section(CheckRun &run, const char *summary)
{
    Fread_number(run);
    Fread_number(run);
    Log_summary(run, summary);
}

// Reads one number. False when the number reader stood still: only an unreadable character
// in front of the end of the file is left, which it pushes back every time.
bool Read_number_moving_on(CheckRun &run)
{
    const std::size_t start = run.stream.position();
    Fread_number(run);
    return run.stream.position() != start;
}

// Reads one entry of four numbers; false when the file ends before the entry does.
bool Read_range_entry(CheckRun &run)
{
    for (int number = 0; number < 4; ++number) {
        if (!Read_number_moving_on(run))
            return false;
    }
    return true;
}

// A help entry's string, and whether the end of the file cut it off. The string reader gives
// no string both for a lone tilde and for a cut-off string (which it reports).
struct HelpString {
    std::optional<std::string_view> text;
    bool cutOff = false;
};

HelpString Read_help_string(CheckRun &run)
{
    Fread_skip_space(run);
    const int first = run.stream.get();
    run.stream.unget(first);
    HelpString result;
    result.text = Fread_string(run);
    result.cutOff = !result.text && first != '~' && run.stream.atEnd();
    return result;
}

struct JusticeKeyword {
    std::string_view word;
    int numbers;
};

constexpr std::array<JusticeKeyword, 4> kJusticeKeywords{{
    {"CourtRoom", 1},
    {"Dungeon", 1},
    {"Judge", 1},
    {"Crime", 2},
}};

}  // namespace

void Load_area(CheckRun &run)
{
    Read_one_string_section(run, "Loaded Area.\n");
}

void Load_author(CheckRun &run)
{
    Read_one_string_section(run, "Loaded Author.\n");
}

void Load_resetmsg(CheckRun &run)
{
    Read_one_string_section(run, "Loaded Reset Msg.\n");
}

void Load_economy(CheckRun &run)
{
    Read_two_number_section(run, "Loaded Economy.\n");
}

void Load_weather(CheckRun &run)
{
    Read_two_number_section(run, "Loaded Weather.\n");
}

void Load_flags(CheckRun &run)
{
    Fread_skip_space(run);
    if (Count_scanned_integers(fread_line(run)) == 3) {
        Check_log(run, "Load_flags: bad line.\n");
        Log_line_number(run);
    }
    Check_log(run, "Loaded Flags.\n");
}

void Load_ranges(CheckRun &run)
{
    for (;;) {
        const int letter = Fread_nonblank(run);
        if (letter == '$') {
            Check_log(run, "Loaded Ranges.\n");
            return;
        }
        if (letter != AreaStream::kEndOfFile) {
            run.stream.unget(letter);
            if (Read_range_entry(run))
                continue;
        }
        Check_log(run, "Load_ranges: EOF before '$'.\n");
        Log_line_number(run);
        return;
    }
}

void Load_helps(CheckRun &run)
{
    for (;;) {
        Fread_skip_space(run);
        if (run.stream.atEnd()) {
            Check_log(run, "Load_helps: EOF before '$' entry.\n");
            Log_line_number(run);
            return;
        }
        Fread_number(run);
        const HelpString keyword = Read_help_string(run);
        if (keyword.cutOff)
            return;
        // An empty first string is an ordinary entry: only a '$' ends the section.
        if (keyword.text && keyword.text->front() == '$') {
            Check_log(run, "Loaded Helps.\n");
            return;
        }
        if (Read_help_string(run).cutOff)
            return;
    }
}

void Load_justice(CheckRun &run)
{
    for (;;) {
        const int letter = Fread_nonblank(run);
        if (letter == '$') {
            Check_log(run, "Loaded Justice.\n");
            return;
        }
        if (letter == AreaStream::kEndOfFile) {
            Check_log(run, "Load_justice: EOF before '$'.\n");
            Log_line_number(run);
            return;
        }
        run.stream.unget(letter);
        // A word too long to read has been reported; like any unknown word it is passed over.
        const std::optional<std::string_view> word = Fread_word(run);
        if (!word)
            continue;
        for (const JusticeKeyword &keyword : kJusticeKeywords) {
            if (*word != keyword.word)
                continue;
            for (int number = 0; number < keyword.numbers; ++number)
                Fread_number(run);
            break;
        }
    }
}

}  // namespace zq
