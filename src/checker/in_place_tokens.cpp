#include "in_place_tokens.h"

#include "character_classes.h"
#include "token_limits.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>

namespace zq {
namespace {

std::atomic<bool> inPlaceReaders = true;

// Bytes may be read in place only while nothing is pushed back and the fast paths are on.
bool canReadInPlace(const AreaStream &stream)
{
    return !stream.hasPushedBack() && inPlaceReaders.load(std::memory_order_relaxed);
}

// The length of the run of bytes of the class at the start of `bytes`.
std::size_t spanOf(std::string_view bytes, CharacterClass characterClass)
{
    std::size_t at = 0;
    while (at < bytes.size() && isOf(bytes[at], characterClass))
        ++at;
    return at;
}

// The offset of the first byte of the class, or the size of `bytes` when none is.
std::size_t firstOf(std::string_view bytes, CharacterClass characterClass)
{
    std::size_t at = 0;
    while (at < bytes.size() && !isOf(bytes[at], characterClass))
        ++at;
    return at;
}

// The length of the run of name characters at the start of `bytes`, eight bytes at a time
// while eight are left: a byte is a name character when its high bit is clear and its low
// seven bits lie from 'A' to 'Z' or are '_'. Seven-bit sums never carry into the next byte.
std::size_t nameLength(std::string_view bytes)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        const std::uint64_t low = word & ~kHigh;
        const std::uint64_t fromA = low + kOnes * (0x80 - 'A');
        const std::uint64_t pastZ = low + kOnes * (0x80 - 'Z' - 1);
        const std::uint64_t notUnderscore = (low ^ kOnes * '_') + kOnes * 0x7F;
        const std::uint64_t name = ((fromA & ~pastZ) | ~notUnderscore) & ~word & kHigh;
        if (const std::uint64_t other = ~name & kHigh) {
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(other)
                                                                       : std::countl_zero(other);
            return at + static_cast<std::size_t>(bit) / 8;
        }
    }
    return at + spanOf(bytes.substr(at), kNameCharacter);
}

bool skipClass(AreaStream &stream, CharacterClass characterClass)
{
    if (!canReadInPlace(stream))
        return false;
    stream.skip(spanOf(stream.unread(), characterClass));
    return true;
}

// The next `c` in [from, end), or end.
const char *findFrom(const char *from, const char *end, char c)
{
    const void *found = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return found ? static_cast<const char *>(found) : end;
}

// The string's text as the string reader stores it: each CR dropped, each LF followed by a CR.
std::string_view storedText(std::string_view body, std::string &buffer)
{
    const char *end = body.data() + body.size();
    const char *lineFeed = findFrom(body.data(), end, '\n');
    const char *carriageReturn = findFrom(body.data(), end, '\r');
    if (lineFeed == end && carriageReturn == end)
        return body;
    buffer.clear();
    for (const char *from = body.data();;) {
        const char *lineEnd = std::min(lineFeed, carriageReturn);
        buffer.append(from, static_cast<std::size_t>(lineEnd - from));
        if (lineEnd == end)
            return buffer;
        if (lineEnd == lineFeed) {
            buffer.append("\n\r", 2);
            lineFeed = findFrom(lineEnd + 1, end, '\n');
        } else {
            carriageReturn = findFrom(lineEnd + 1, end, '\r');
        }
        from = lineEnd + 1;
    }
}

}  // namespace

void setInPlaceReaders(bool on)
{
    inPlaceReaders.store(on, std::memory_order_relaxed);
}

bool Skip_space_in_place(AreaStream &stream)
{
    return skipClass(stream, kWhiteSpace);
}

bool Skip_blanks_in_place(AreaStream &stream)
{
    return skipClass(stream, kBlank);
}

bool Read_term_in_place(CheckRun &run, std::uint32_t &sum, int &next)
{
    AreaStream &stream = run.stream;
    if (!Skip_space_in_place(stream))
        return false;
    const std::string_view unread = stream.unread();
    std::size_t at = 0;
    const bool negative = !unread.empty() && unread[0] == '-';
    if (!unread.empty() && (unread[0] == '-' || unread[0] == '+'))
        ++at;
    if (at == unread.size())
        return false;

    std::uint32_t value = 0;
    if (isOf(unread[at], kDigit)) {
        for (; at < unread.size() && isOf(unread[at], kDigit); ++at)
            value = value * 10 + static_cast<std::uint32_t>(unread[at] - '0');
    } else if (isOf(unread[at], kNameCharacter)) {
        // A Q and two capitals begin a name like any capital; other Q terms have their rule.
        if (unread[at] == 'Q'
            && !(at + 2 < unread.size() && isOf(unread[at + 1], kUpper)
                 && isOf(unread[at + 2], kUpper)))
            return false;
        const std::size_t start = at;
        at += nameLength(unread.substr(at));
        if (at - start > kNameLimit)
            return false;
        const std::optional<std::int32_t> found =
            run.constants->find(unread.substr(start, at - start));
        if (!found)
            return false;
        value = static_cast<std::uint32_t>(*found);
    } else {
        return false;
    }

    // The character after the term is read as well, as the rule reads it.
    if (at < unread.size()) {
        next = static_cast<unsigned char>(unread[at]);
        stream.skip(at + 1);
    } else {
        next = AreaStream::kEndOfFile;
        stream.skip(at);
    }
    sum += negative ? 0u - value : value;
    return true;
}

bool Read_string_in_place(CheckRun &run, std::optional<std::string_view> &text)
{
    AreaStream &stream = run.stream;
    if (!canReadInPlace(stream))
        return false;
    const std::string_view unread = stream.unread();
    const void *tilde = std::memchr(unread.data(), '~', unread.size());
    if (!tilde)
        return false;
    const std::size_t length =
        static_cast<std::size_t>(static_cast<const char *>(tilde) - unread.data());
    // A character takes at most two places, so a string this short always fits.
    if (2 * length > kStringLimit)
        return false;
    stream.skip(length + 1);
    if (length == 0)
        text = std::nullopt;
    else
        text = storedText(unread.substr(0, length), run.stringBuffer);
    return true;
}

bool Read_word_in_place(CheckRun &run, std::string_view &word)
{
    AreaStream &stream = run.stream;
    if (!canReadInPlace(stream) || stream.unread().empty())
        return false;
    const std::string_view unread = stream.unread();
    std::string_view text;
    std::size_t consumed = 0;
    if (unread[0] == '\'' || unread[0] == '"') {
        const void *quote = std::memchr(unread.data() + 1, unread[0], unread.size() - 1);
        if (!quote)
            return false;
        text = unread.substr(
            1, static_cast<std::size_t>(static_cast<const char *>(quote) - unread.data()) - 1);
        consumed = text.size() + 2;
    } else {
        // The white space that ends the word stays unread, as the rule pushes it back.
        text = unread.substr(0, firstOf(unread, kWhiteSpace));
        consumed = text.size();
    }
    if (text.size() >= kWordLimit)
        return false;
    stream.skip(consumed);
    run.wordBuffer.assign(text);
    word = run.wordBuffer;
    return true;
}

bool Skip_past_line_in_place(AreaStream &stream)
{
    if (!canReadInPlace(stream))
        return false;
    const std::string_view unread = stream.unread();
    std::size_t at = firstOf(unread, kLineEnd);
    if (at == unread.size())
        return false;
    at += spanOf(unread.substr(at), kLineEnd);
    stream.skip(at);
    return true;
}

}  // namespace zq
