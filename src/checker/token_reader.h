#pragma once
// The token readers: characters, words, strings, lines and numbers of an area file.
// Each reports what it cannot read into the run's report, with the line, and returns.

#include "check_run.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zq {

// The next character that is not a blank, CR or LF (consumed), or AreaStream::kEndOfFile.
int Fread_nonblank(CheckRun &run);

// Leaves the stream at the first character that is not white space.
void Fread_skip_space(CheckRun &run);

// One line with the line end that ended it; line ends after it are skipped. Valid until the
// next call. Reports the end of the file and lines of 79999 characters.
std::string_view fread_line(CheckRun &run);

// Skips the rest of the line and the line ends after it.
void Fread_past_line(CheckRun &run);

// A word (quoted or up to white space), valid until the next call; nullopt for a word of
// 20000 characters or more, which is reported. At end of file the word may be empty.
std::optional<std::string_view> Fread_word(CheckRun &run);

// A string up to its tilde, valid until the next call; nullopt for an empty string and,
// reported, for a string the end of the file cuts off.
std::optional<std::string_view> Fread_string(CheckRun &run);

// Reads a string as Fread_string does, with the same messages, and drops its text.
void Skip_string(CheckRun &run);

// A number: digits, a symbolic name, BV and a bit number, a Q prefix, or a sum joined by '|'.
// A bad term is reported and counts as the value read so far.
std::int32_t Fread_number(CheckRun &run);

// Reports a name that no constant has where a number's term was read: the message and the
// line at the stream's position. `name` is at most the 99 characters a term may hold.
void Log_unknown_name(CheckRun &run, std::string_view name);

// Reads `count` numbers as Fread_number does, with the same messages, and drops them.
void Skip_numbers(CheckRun &run, int count);

}  // namespace zq
