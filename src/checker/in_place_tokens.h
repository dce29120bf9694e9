#pragma once
// The token readers' fast paths: tokens read in place from the unread bytes while nothing is
// pushed back. Each reads a token exactly as the character-at-a-time rule of token_reader.cpp
// would, reporting what the rule reports, or declines, leaving the stream untouched, and the
// rule reads the token.

#include "check_run.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zq {

// Turns the fast paths on or off for the whole process; on until turned off. Off, every
// reader below declines and each token is read by the character rule alone, which must give
// the same report: tests and the fuzzer check each input both ways.
void setInPlaceReaders(bool on);

// Skips white space (blank, tab, LF, VT, FF, CR); the first other byte stays unread. Like
// every reader here, it declines (false, kNotInPlace) and moves nothing while characters are
// pushed back.
bool Skip_space_in_place(AreaStream &stream);

// What Read_nonblank_in_place gives when it declines.
constexpr int kNotInPlace = -2;

// Skips blanks, CRs and LFs and reads the byte after them: gives it (0 to 255), or
// AreaStream::kEndOfFile when the file ends first.
int Read_nonblank_in_place(AreaStream &stream);

// What the numbers' fast path read: how many numbers it read whole, and the value of the
// last of them, or, when it stopped short, the sum so far of the number it stopped in.
// Returned by value, so that it stays in registers.
struct NumbersInPlace {
    int complete = 0;
    std::uint32_t sum = 0;
};

// Reads up to `count` numbers, one after another, as the number reader does; the first has
// the terms worth `sum` before it. Each is its terms (digits or a known name, with a sign)
// joined by '|', each after white space, and the character after the last term, which stays
// unread unless it is a blank. An unknown name is reported as the rule reports it and counts
// 0. Stops short at a term with a rule of its own (a BV bit, a Q term, a name too long, a bad
// token), the terms of its number before it summed, the white space before it read: the
// rule reads that term and the rest of its number, and the numbers after it may be read
// here again.
NumbersInPlace Read_numbers_in_place(CheckRun &run, int count, std::uint32_t sum);

// Skips white space, then reads a string whose tilde is in the file and which fits its buffer;
// `text` is nullopt for an empty one. The view is valid until the next string is read.
bool Read_string_in_place(CheckRun &run, std::optional<std::string_view> &text);

// The same without storing the text.
bool Skip_string_in_place(CheckRun &run);

// Reads a word that ends before its limit, quoted or up to white space, into the run's word
// buffer. Declines when nothing is left and when a quote does not close.
bool Read_word_in_place(CheckRun &run, std::string_view &word);

// Skips the rest of a line and the line ends after it when the line has an end.
bool Skip_past_line_in_place(AreaStream &stream);

}  // namespace zq
