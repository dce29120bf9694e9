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

// The name characters among eight bytes, as the high bit of each: a byte is one when its
// high bit is clear and its low seven bits lie from 'A' to 'Z' or are '_'. Seven-bit sums
// never carry into the next byte.
std::uint64_t nameBytesOf(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    const std::uint64_t low = word & ~kHigh;
    const std::uint64_t fromA = low + kOnes * (0x80 - 'A');
    const std::uint64_t pastZ = low + kOnes * (0x80 - 'Z' - 1);
    const std::uint64_t notUnderscore = (low ^ kOnes * '_') + kOnes * 0x7F;
    return ((fromA & ~pastZ) | ~notUnderscore) & ~word & kHigh;
}

// The first `count` bytes of a word as they lie in memory, the others zero; count < 8.
std::uint64_t firstBytes(std::uint64_t word, int count)
{
    if constexpr (std::endian::native == std::endian::little)
        return word & ((std::uint64_t{1} << (8 * count)) - 1);
    else
        return count == 0 ? 0 : word & ~((std::uint64_t{1} << (64 - 8 * count)) - 1);
}

// Scans the run of name characters from `at`, eight bytes at a time while eight are left,
// and fills `key` with them on the way; gives the byte after the run.
const char *scanName(const char *at, const char *end, NameKey &key)
{
    const char *const start = at;
    std::size_t word = 0;
    for (; end - at >= 8; at += 8, ++word) {
        std::uint64_t bytes;
        std::memcpy(&bytes, at, 8);
        const std::uint64_t others = ~nameBytesOf(bytes) & 0x8080808080808080u;
        if (others) {
            const int count =
                (std::endian::native == std::endian::little ? std::countr_zero(others)
                                                            : std::countl_zero(others))
                / 8;
            if (word < NameKey::kWords)
                key.words[word] = firstBytes(bytes, count);
            key.length = static_cast<std::size_t>(at + count - start);
            return at + count;
        }
        if (word < NameKey::kWords)
            key.words[word] = bytes;
    }
    const char *tail = at;
    while (at < end && isOf(*at, kNameCharacter))
        ++at;
    if (word < NameKey::kWords)
        std::memcpy(&key.words[word], tail, static_cast<std::size_t>(at - tail));
    key.length = static_cast<std::size_t>(at - start);
    return at;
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

bool Read_number_in_place(CheckRun &run, std::uint32_t &sum, int &next)
{
    AreaStream &stream = run.stream;
    if (!canReadInPlace(stream))
        return false;
    const char *const begin = stream.unread().data();
    const char *const end = begin + stream.unread().size();
    const char *at = begin;
    // The stream moves once, when the number ends or a term is declined: a declined term is
    // read by the rule from its first character, after the white space before it.
    const auto moveTo = [&](const char *to) { stream.skip(static_cast<std::size_t>(to - begin)); };
    for (;;) {
        while (at < end && isOf(*at, kWhiteSpace))
            ++at;
        const char *const term = at;
        const bool negative = at < end && *at == '-';
        if (at < end && (*at == '-' || *at == '+'))
            ++at;
        if (at == end) {
            moveTo(term);
            return false;
        }

        std::uint32_t value = 0;
        if (isOf(*at, kDigit)) {
            for (; at < end && isOf(*at, kDigit); ++at)
                value = value * 10 + static_cast<std::uint32_t>(*at - '0');
        } else {
            // A Q and two capitals begin a name like any capital; other Q terms have their
            // rule.
            if (!isOf(*at, kNameCharacter)
                || (*at == 'Q' && !(end - at > 2 && isOf(at[1], kUpper) && isOf(at[2], kUpper)))) {
                moveTo(term);
                return false;
            }
            const char *const start = at;
            NameKey key;
            at = scanName(at, end, key);
            const std::optional<std::int32_t> found = key.length > kNameLimit
                ? std::nullopt
                : run.constants->find(key, std::string_view(start, key.length));
            if (!found) {
                moveTo(term);
                return false;
            }
            value = static_cast<std::uint32_t>(*found);
        }
        sum += negative ? 0u - value : value;

        // The character after the term is read as well, as the rule reads it; one that is
        // no blank and no '|' is left unread, as the rule pushes it back.
        if (at == end) {
            next = AreaStream::kEndOfFile;
            moveTo(at);
            return true;
        }
        next = static_cast<unsigned char>(*at);
        if (next == '|') {
            ++at;
            continue;
        }
        moveTo(next == ' ' ? at + 1 : at);
        return true;
    }
}

bool Read_string_in_place(CheckRun &run, std::optional<std::string_view> &text)
{
    AreaStream &stream = run.stream;
    if (!canReadInPlace(stream))
        return false;
    stream.skip(spanOf(stream.unread(), kWhiteSpace));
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
