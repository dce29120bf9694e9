/*
 * Turns the area stream into lines, words, strings and numbers, logging malformed input and
 * carrying on. Without a reading map, most readers first try an in-place fast path and fall back
 * on a character-by-character rule for whatever that path declines. With a map, the public readers
 * also record where each token lies. The character rules gather lines, words and strings in
 * buffers that belong to the run, so a returned view must be used before the next read that
 * refills its buffer.
 */
#include "token_reader.h"

#include "character_classes.h"
#include "in_place_tokens.h"
#include "map_recording.h"
#include "message_kinds.h"
#include "token_limits.h"

#include <algorithm>
#include <cstring>

namespace zq {
namespace {

constexpr int kEnd = AreaStream::kEndOfFile;

// Blank lines after a line vanish here too; the first other character goes back for the next
// reader.
void skipLineEnds(AreaStream &stream)
{
    int c = stream.get();
    while (isOf(c, kLineEnd))
        c = stream.get();
    stream.unget(c);
}

// Reads one term of a number that begins at `start`. `c` is the character after the term
// when it returns.
std::uint32_t readTerm(CheckRun &run, int &c, std::size_t start)
{
    AreaStream &stream = run.stream;
    std::uint32_t value = 0;
    bool negative = false;
    bool qTerm = false;
    char name[kNameLimit + 1];
    std::size_t nameLength = 0;
    bool nameTooLong = false;
    TokenRole role = TokenRole::Number;

    // A sign has to touch its term: in "- 5" the character after the minus is a blank, so the term
    // is reported as bad.
    if (c == '+') {
        c = stream.get();
    } else if (c == '-') {
        negative = true;
        c = stream.get();
    }
    if (c == 'Q') {
        const int x = stream.get();
        const int y = stream.get();
        // x supplies the leading digits, counted from 'P' (80): in "QR12" the R gives 2, and the
        // digit loop further down carries on from there to 212.
        value = static_cast<std::uint32_t>(x - 80);
        // An upper-case third character means a symbolic name that merely begins with Q, so the
        // three characters read so far become its start.
        if (isOf(y, kUpper)) {
            name[0] = 'Q';
            name[1] = static_cast<char>(x);
            name[2] = static_cast<char>(y);
            nameLength = 3;
            c = stream.get();
        } else {
            c = y;
            qTerm = true;
        }
    }
    while (isOf(c, kNameCharacter)) {
        // Characters beyond the 99th are consumed but not stored, so the next read does not begin
        // inside the name and the last place stays free for the NUL.
        if (nameLength < kNameLimit)
            name[nameLength++] = static_cast<char>(c);
        else
            nameTooLong = true;
        c = stream.get();
    }

    if (nameLength > 0) {
        name[nameLength] = '\0';
        const std::string_view key(name, nameLength);
        std::optional<std::int32_t> found;
        if (!nameTooLong)
            found = run.constants->find(key);
        // A name too long for its buffer is one bad token, whatever it begins with.
        if (!found && !nameTooLong && key.starts_with("BV")) {
            std::uint32_t bit = 0;  // wraps around as a 32-bit value would
            while (isOf(c, kDigit)) {
                bit = bit * 10 + static_cast<std::uint32_t>(c - '0');
                c = stream.get();
            }
            // BV5 yields BitValues[5]. A bit above 31 is not looked up, so the term is logged as
            // an unknown name with its digits already consumed.
            if (bit <= 31)
                found = run.BitValues[bit];
        }
        if (found) {
            value = static_cast<std::uint32_t>(*found);
            role = TokenRole::NamedConstant;
        } else {
            role = TokenRole::UnknownName;
            Log_unknown_name(run, key);
        }
    } else {
        // Only a Q term may lack digits, and then only before a blank: "QR " is 2.
        if (!isOf(c, kDigit) && !(qTerm && c == ' ')) {
            role = TokenRole::UnknownName;
            // Takes the rest of the bad token for the message. This can refill the word buffer, so
            // a view from Fread_word must not be held across reading a number.
            const std::optional<std::string_view> word = Fread_word(run);
            const char *rest = word ? word->data() : "";
            if (c == kEnd)
                Check_log(run, "Fread_number: bad format '%s'.\n", rest);
            else
                Check_log(run, "Fread_number: bad format '%c%s'.\n", c, rest);
            Log_line_number(run);
        }
        // Unsigned arithmetic makes an oversized number wrap instead of overflowing: 4294967297
        // reads as 1.
        while (isOf(c, kDigit)) {
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
            c = stream.get();
        }
    }
    if (run.map) {
        // c has already been taken from the stream, so the term ends one byte before the position,
        // except at the end of the file. For "12 " starting at 10 the position is 13 and the end
        // is 12.
        const std::size_t end = stream.position() - (c != kEnd && stream.position() > 0 ? 1 : 0);
        MapRecording::token(*run.map, start, end, role,
                            role == TokenRole::NamedConstant ? value : 0);
    }
    // "-5" comes back as 4294967291, which the callers' cast to a signed number turns into -5
    // after summing.
    return negative ? 0u - value : value;
}

}  // namespace

void Log_unknown_name(CheckRun &run, std::string_view name)
{
    // The text Check_log prints of the format with the name, which holds only capitals and
    // underscores, put together without printf: an error-heavy area has thousands.
    static constexpr std::string_view kFormat = "Fread_number: bad format '%s'.\n";
    static const std::string_view kind = Kind_written_with(kFormat);
    constexpr std::string_view kBefore = kFormat.substr(0, kFormat.find('%'));
    constexpr std::string_view kAfter = kFormat.substr(kFormat.find('%') + 2);
    char text[kBefore.size() + kNameLimit + kAfter.size()];
    // The text buffer has room for exactly kNameLimit name characters, so a longer name is cut
    // before it is copied.
    name = name.substr(0, kNameLimit);
    char *end = std::copy(kBefore.begin(), kBefore.end(), text);
    end = std::copy(name.begin(), name.end(), end);
    end = std::copy(kAfter.begin(), kAfter.end(), end);
    Log_error(run, std::string_view(text, static_cast<std::size_t>(end - text)), kind);
}

int Fread_nonblank(CheckRun &run)
{
    int c = Read_nonblank_in_place(run.stream);
    if (c == kNotInPlace) {
        c = run.stream.get();
        while (c == ' ' || isOf(c, kLineEnd))
            c = run.stream.get();
    }
    // The end of the file is no letter and has no byte to record.
    if (run.map && c != kEnd)
        MapRecording::letter(run);
    return c;
}

void Fread_skip_space(CheckRun &run)
{
    if (Skip_space_in_place(run.stream))
        return;
    int c = run.stream.get();
    while (isOf(c, kWhiteSpace))
        c = run.stream.get();
    run.stream.unget(c);
}

namespace {

std::string_view readLine(CheckRun &run)
{
    std::string &line = run.lineBuffer;
    line.clear();
    for (;;) {
        // A last line without a line end is reported here, yet the part read is still returned.
        if (run.stream.atEnd()) {
            Check_log(run, "fread_line: EOF encountered on read.\n\r");
            Log_line_number(run);
            break;
        }
        const int c = run.stream.get();
        line.push_back(static_cast<char>(c));
        // Tested after storing, so the 79999th character is kept. The rest of the long line stays
        // in the stream for the next read.
        if (line.size() >= kLineLimit) {
            Check_log(run, "fread_line: line too long\n\r");
            Log_line_number(run);
            break;
        }
        if (isOf(c, kLineEnd))
            break;
    }
    skipLineEnds(run.stream);
    return line;
}

// Unlike readLine, this has no length limit and says nothing when the file ends.
void skipPastLine(CheckRun &run)
{
    if (Skip_past_line_in_place(run.stream))
        return;
    int c = run.stream.get();
    while (c != kEnd && !isOf(c, kLineEnd))
        c = run.stream.get();
    if (c != kEnd)
        skipLineEnds(run.stream);
}

std::optional<std::string_view> readWord(CheckRun &run)
{
    Fread_skip_space(run);
    if (std::string_view inPlace; Read_word_in_place(run, inPlace))
        return inPlace;
    AreaStream &stream = run.stream;
    std::string &word = run.wordBuffer;
    word.clear();
    int c = stream.get();
    if (c == kEnd)
        return std::string_view(word);
    const bool quoted = c == '\'' || c == '"';
    const int quote = c;
    if (!quoted)
        word.push_back(static_cast<char>(c));
    for (;;) {
        // Tested before the next character is read: 19999 characters pass, while 20000 are refused
        // even if the word would end there. The unread rest stays in the stream.
        if (word.size() >= kWordLimit) {
            Check_log(run, "Fread_word: word '%.10s' too long.\n", word.c_str());
            Log_line_number(run);
            return std::nullopt;
        }
        c = stream.get();
        if (c == kEnd)
            break;
        if (quoted ? c == quote : isOf(c, kWhiteSpace)) {
            // The white space goes back because it may be the line end that a following line read
            // needs; a closing quote is consumed.
            if (!quoted)
                stream.unget(c);
            break;
        }
        word.push_back(static_cast<char>(c));
    }
    return std::string_view(word);
}

// The string by the character rule, for what the fast path declines; out of line, so that a
// string read in place costs its caller only the call.
[[gnu::noinline]] std::optional<std::string_view> readStringByCharacters(CheckRun &run)
{
    Fread_skip_space(run);
    AreaStream &stream = run.stream;
    int c = stream.get();
    if (c == '~')
        return std::nullopt;
    std::string &text = run.stringBuffer;
    text.clear();
    bool tooLong = false;
    for (; c != '~'; c = stream.get()) {
        if (c == kEnd) {
            Check_log(run, "Fread_string: EOF\n");
            Log_line_number(run);
            return std::nullopt;
        }
        // Line ends are stored as LF CR whatever the file uses: "a", CR, LF, "b" becomes "a", LF,
        // CR, "b".
        if (c == '\r')
            continue;
        // Nothing is stored after the first character that does not fit, even one that would.
        if (tooLong || text.size() + (c == '\n' ? 2 : 1) > kStringLimit) {
            // At 79998 stored characters a letter still fits but a line feed, which takes two,
            // does not. Reading goes on to the tilde so that the next reader starts behind the
            // string.
            tooLong = true;
            continue;
        }
        text.push_back(static_cast<char>(c));
        if (c == '\n')
            text.push_back('\r');
    }
    if (tooLong) {
        Check_log(run, "Fread_string: string too long.\n");
        Log_line_number(run);
    }
    return std::string_view(text);
}

std::optional<std::string_view> readString(CheckRun &run)
{
    // The return value alone says whether the fast path handled the string; an empty inPlace can
    // be the answer itself and must not trigger the fallback.
    if (std::optional<std::string_view> inPlace; Read_string_in_place(run, inPlace))
        return inPlace;
    return readStringByCharacters(run);
}

// With a reading map, where the white space before a token ends: the token's first byte.
std::size_t tokenStart(CheckRun &run)
{
    // Readers that skip white space themselves find none left afterwards, so the recorded start is
    // the token's own.
    Fread_skip_space(run);
    return run.stream.position();
}

}  // namespace

std::string_view fread_line(CheckRun &run)
{
    if (!run.map)
        return readLine(run);
    const std::size_t begin = run.stream.position();
    const std::string_view line = readLine(run);
    MapRecording::text(run, begin, TokenRole::Word);
    return line;
}

void Fread_past_line(CheckRun &run)
{
    if (!run.map)
        return skipPastLine(run);
    const std::size_t begin = run.stream.position();
    skipPastLine(run);
    MapRecording::text(run, begin, TokenRole::Skipped);
}

std::optional<std::string_view> Fread_word(CheckRun &run)
{
    if (!run.map)
        return readWord(run);
    const std::size_t begin = tokenStart(run);
    const std::optional<std::string_view> word = readWord(run);
    MapRecording::text(run, begin, TokenRole::Word);
    return word;
}

namespace {

[[gnu::noinline]] std::optional<std::string_view> readStringRecorded(CheckRun &run)
{
    const std::size_t begin = tokenStart(run);
    const std::optional<std::string_view> text = readString(run);
    MapRecording::string(run, begin);
    return text;
}

}  // namespace

std::optional<std::string_view> Fread_string(CheckRun &run)
{
    if (run.map)
        return readStringRecorded(run);
    return readString(run);
}

void Skip_string(CheckRun &run)
{
    // Even a dropped string has to be recorded in the map. The last fallback refills the string
    // buffer, which ends the life of a view from Fread_string.
    if (run.map)
        readStringRecorded(run);
    else if (!Skip_string_in_place(run))
        readStringByCharacters(run);
}

namespace {

// With a map every term is read by the rule, which records it. Out of line, so that a
// number read without a map costs no more than the call of the fast path.
[[gnu::noinline]] std::int32_t readNumberRecorded(CheckRun &run)
{
    const std::size_t begin = tokenStart(run);
    std::uint32_t sum = 0;
    int c;
    // Terms are added, not combined bit by bit: "1|2|4" gives 7, but "4|4" gives 8.
    do {
        Fread_skip_space(run);
        const std::size_t start = run.stream.position();
        c = run.stream.get();
        sum += readTerm(run, c, start);
    } while (c == '|');
    const std::size_t after = run.stream.position();
    MapRecording::number(run, begin, after - (c != kEnd && after > 0 ? 1 : 0));
    // One blank after the number is swallowed and anything else goes back. A line end thus
    // survives, and skipping the rest of the line after a number stays on that line.
    if (c != ' ')
        run.stream.unget(c);
    return static_cast<std::int32_t>(sum);
}

}  // namespace

namespace {

// The rest of a number from a term the fast path declined; kept out of line, so that a
// number read in place costs its caller no more than the call.
[[gnu::noinline]] std::int32_t readNumberFrom(CheckRun &run, std::uint32_t sum)
{
    for (;;) {
        Fread_skip_space(run);
        int c = run.stream.get();
        // The start offset is used only when recording, and callers come here without a map, so 0
        // will do.
        sum += readTerm(run, c, 0);
        if (c != '|') {
            if (c != ' ')
                run.stream.unget(c);
            return static_cast<std::int32_t>(sum);
        }
        // After a '|' the fast path gets another try, continuing from the sum so far; if it
        // declines again, the loop reads that term by the rule.
        const NumbersInPlace rest = Read_numbers_in_place(run, 1, sum);
        sum = rest.sum;
        if (rest.complete)
            return static_cast<std::int32_t>(sum);
    }
}

}  // namespace

std::int32_t Fread_number(CheckRun &run)
{
    if (run.map)
        return readNumberRecorded(run);
    const NumbersInPlace read = Read_numbers_in_place(run, 1, 0);
    if (read.complete)
        return static_cast<std::int32_t>(read.sum);
    return readNumberFrom(run, read.sum);
}

void Skip_numbers(CheckRun &run, int count)
{
    if (run.map) {
        for (; count > 0; --count)
            readNumberRecorded(run);
        return;
    }
    while (count > 0) {
        const NumbersInPlace read = Read_numbers_in_place(run, count, 0);
        // With count 3 and a symbolic name in the third number, the fast path can complete two,
        // leaving 1 for readNumberFrom to finish. That call takes one number off in each round, so
        // the loop ends even if the fast path completes none.
        count -= read.complete;
        if (count > 0) {
            readNumberFrom(run, read.sum);
            --count;
        }
    }
}

}  // namespace zq
