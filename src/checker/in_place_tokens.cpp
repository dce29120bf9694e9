#include "in_place_tokens.h"

#include "character_classes.h"
#include "token_limits.h"
#include "token_reader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The first `count` bytes of a word as they lie in memory, the others zero; count < 8.
std::uint64_t firstBytes(std::uint64_t word, int count)
{
    if constexpr (std::endian::native == std::endian::little)
        return word & ((std::uint64_t{1} << (8 * count)) - 1);
    else
        return count == 0 ? 0 : word & ~((std::uint64_t{1} << (64 - 8 * count)) - 1);
}

#if !defined(__SSE2__)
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

// The offset of the first of the eight bytes from `at` that is no name character; 8 when
// all are.
int nameLengthIn8(const char *at)
{
    std::uint64_t bytes;
    std::memcpy(&bytes, at, 8);
    const std::uint64_t others = ~nameBytesOf(bytes) & 0x8080808080808080u;
    if (!others)
        return 8;
    return (std::endian::native == std::endian::little ? std::countr_zero(others)
                                                       : std::countl_zero(others))
        / 8;
}
#endif

// The offset of the first of the sixteen bytes from `at` that is no name character; 16 when
// all are.
int nameLengthIn16(const char *at)
{
#if defined(__SSE2__)
    // Shifted down by 'A' + 128, the letters are the 26 lowest signed byte values.
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    const __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>('A' + 128)));
    const __m128i letters = _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + 26)));
    const __m128i names = _mm_or_si128(letters, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_')));
    // Bit 16 of the complement is set, so that sixteen name characters give 16.
    return std::countr_zero(~static_cast<unsigned>(_mm_movemask_epi8(names)));
#else
    const int count = nameLengthIn8(at);
    return count < 8 ? count : 8 + nameLengthIn8(at + 8);
#endif
}

// Scans the run of name characters from `at`, sixteen bytes at a time while sixteen are
// left, and makes its key; gives the byte after the run.
[[gnu::noinline]] const char *scanLongName(const char *at, const char *end, NameKey &key)
{
    const char *const start = at;
    int count = 16;
    while (count == 16 && end - at >= 16) {
        count = nameLengthIn16(at);
        at += count;
    }
    if (count == 16) {
        while (at < end && isOf(*at, kNameCharacter))
            ++at;
    }
    key.length = static_cast<std::size_t>(at - start);
    // The key's whole words, then the name's last bytes in the next, read as a word while
    // the file has eight bytes there.
    const std::size_t kept = std::min(key.length, NameKey::kBytes);
    std::size_t word = 0;
    for (; 8 * word + 8 <= kept; ++word)
        std::memcpy(&key.words[word], start + 8 * word, 8);
    const std::size_t rest = kept - 8 * word;
    if (rest > 0) {
        const char *const last = start + 8 * word;
        if (end - last >= 8) {
            std::uint64_t bytes;
            std::memcpy(&bytes, last, 8);
            key.words[word] = firstBytes(bytes, static_cast<int>(rest));
        } else {
            std::memcpy(&key.words[word], last, rest);
        }
    }
    return at;
}

#if defined(__SSE2__) && defined(__x86_64__)
// Sixteen bytes of ones, then sixteen of zeros: loaded from 16 - n, the first n bytes kept.
alignas(32) constexpr std::array<unsigned char, 32> kFirstBytesMask = [] {
    std::array<unsigned char, 32> mask{};
    for (std::size_t i = 0; i < 16; ++i)
        mask[i] = 0xFF;
    return mask;
}();

__m128i sixteenBytesAt(const char *at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
}

// The first `count` (0 to 16) of the bytes, the others zero.
__m128i firstBytesOf(__m128i bytes, int count)
{
    return _mm_and_si128(
        bytes,
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(kFirstBytesMask.data() + 16 - count)));
}

// Puts sixteen bytes into the key's words from `word` on.
void putWords(NameKey &key, std::size_t word, __m128i bytes)
{
    key.words[word] = static_cast<std::uint64_t>(_mm_cvtsi128_si64(bytes));
    key.words[word + 1] =
        static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(bytes, bytes)));
}
#endif

// Scans the name at `at` and looks it up in `constants`: gives the byte after the name, its
// length in `length` and its value, if the list has it, in `found`. Names of up to 31
// characters, nearly all, are found in one or two scans of sixteen bytes, their key masked
// from the bytes scanned and kept in registers; the others go through the loop.
const char *lookUpName(const BitvectorList &constants, const char *at, const char *end,
                       std::size_t &length, std::optional<std::int32_t> &found)
{
#if defined(__SSE2__) && defined(__x86_64__)
    // No jump on the length within each sixteen bytes: names of every length follow one
    // another without a pattern.
    if (end - at >= 16) {
        const __m128i first = sixteenBytesAt(at);
        const int count = nameLengthIn16(at);
        if (count < 16) {
            NameKey key;
            putWords(key, 0, firstBytesOf(first, count));
            key.length = length = static_cast<std::size_t>(count);
            found = constants.findShort(key);
            return at + length;
        }
        if (end - at >= 32) {
            const int rest = nameLengthIn16(at + 16);
            if (rest < 16) {
                NameKey key;
                putWords(key, 0, first);
                putWords(key, 2, firstBytesOf(sixteenBytesAt(at + 16), rest));
                key.length = length = static_cast<std::size_t>(16 + rest);
                found = constants.find(key, std::string_view(at, length));
                return at + length;
            }
        }
    }
#else
    if (end - at >= 16) {
        const int count = nameLengthIn16(at);
        if (count < 16) {
            std::uint64_t first;
            std::memcpy(&first, at, 8);
            NameKey key;
            if (count < 8) {
                key.words[0] = firstBytes(first, count);
            } else {
                std::uint64_t second;
                std::memcpy(&second, at + 8, 8);
                key.words[0] = first;
                key.words[1] = firstBytes(second, count - 8);
            }
            key.length = length = static_cast<std::size_t>(count);
            found = constants.find(key, std::string_view(at, length));
            return at + length;
        }
    }
#endif
    NameKey key;
    const char *after = scanLongName(at, end, key);
    length = key.length;
    found = length > kNameLimit ? std::nullopt : constants.find(key, std::string_view(at, length));
    return after;
}

// Eight bytes from `at` as one word whose lowest byte is the first, on any machine.
std::uint64_t littleEndianWordAt(const char *at)
{
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t reversed = 0;
        for (int i = 0; i < 8; ++i, word >>= 8)
            reversed = reversed << 8 | (word & 0xFF);
        word = reversed;
    }
    return word;
}

// The bytes that are no digit among eight, as the high bit of each. A digit's seven low bits
// taken as an offset from '0' stay below 10, so adding 0x80 - 10 leaves its high bit clear;
// a byte whose own high bit is set is no digit either. Seven-bit sums never carry.
std::uint64_t nonDigitBytesOf(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    const std::uint64_t offsets = word ^ kOnes * '0';
    return (((offsets & ~kHigh) + kOnes * (0x80 - 10)) | offsets) & kHigh;
}

// The value of the first `count` (1 to 8) bytes of a little-endian word, all digits. The
// digits move to the top, zeros before them; then each step joins neighbouring groups,
// the earlier one times its weight: pairs, then fours, then all eight, each within its lane.
std::uint32_t valueOfDigits(std::uint64_t word, int count)
{
    std::uint64_t lanes = (word ^ 0x3030303030303030u) << (8 * (8 - count));
    lanes = (lanes * (10 * 0x100 + 1)) >> 8 & 0x00FF00FF00FF00FFu;
    lanes = (lanes * (100 * 0x10000 + 1)) >> 16 & 0x0000FFFF0000FFFFu;
    lanes = (lanes * (10000 * 0x100000000u + 1)) >> 32;
    return static_cast<std::uint32_t>(lanes);
}

// Reads the run of digits from `at`, eight at a time while eight bytes are left, into
// `value` as the rule's 32-bit sum of digit times ten would hold it (wrapping the same way);
// gives the byte after the run.
const char *scanDigits(const char *at, const char *end, std::uint32_t &value)
{
    static constexpr std::uint32_t kPowersOfTen[] = {1,      10,      100,      1000,     10000,
                                                     100000, 1000000, 10000000, 100000000};
    // One or two digits, half the numbers of an area, are read without a word.
    if (end - at >= 3) {
        const auto first = static_cast<std::uint32_t>(at[0] - '0');
        if (!isOf(at[1], kDigit)) {
            value = first;
            return at + 1;
        }
        if (!isOf(at[2], kDigit)) {
            value = first * 10 + static_cast<std::uint32_t>(at[1] - '0');
            return at + 2;
        }
    }
    std::uint32_t sum = 0;
    while (end - at >= 8) {
        const std::uint64_t word = littleEndianWordAt(at);
        const std::uint64_t others = nonDigitBytesOf(word);
        const int count = others ? std::countr_zero(others) / 8 : 8;
        if (count > 0)
            sum = sum * kPowersOfTen[count] + valueOfDigits(word, count);
        at += count;
        if (count < 8) {
            value = sum;
            return at;
        }
    }
    for (; at < end && isOf(*at, kDigit); ++at)
        sum = sum * 10 + static_cast<std::uint32_t>(*at - '0');
    value = sum;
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

int Read_nonblank_in_place(AreaStream &stream)
{
    if (!canReadInPlace(stream))
        return kNotInPlace;
    const std::string_view unread = stream.unread();
    const std::size_t blanks = spanOf(unread, kBlank);
    if (blanks == unread.size()) {
        stream.skip(blanks);
        return AreaStream::kEndOfFile;
    }
    stream.skip(blanks + 1);
    return static_cast<unsigned char>(unread[blanks]);
}

NumbersInPlace Read_numbers_in_place(CheckRun &run, int count, std::uint32_t sum)
{
    AreaStream &stream = run.stream;
    if (!canReadInPlace(stream))
        return {0, sum};
    const char *begin = stream.unread().data();
    const char *const end = begin + stream.unread().size();
    const char *at = begin;
    std::uint32_t total = sum;
    int complete = 0;
    // The stream moves when the numbers end or a term is declined: a declined term is read
    // by the rule from its first character, after the white space before it.
    for (;;) {
        while (at < end && isOf(*at, kWhiteSpace))
            ++at;
        const char *const term = at;
        const bool negative = at < end && *at == '-';
        if (at < end && (*at == '-' || *at == '+'))
            ++at;
        if (at == end) {
            stream.skip(static_cast<std::size_t>(term - begin));
            return {complete, total};
        }

        std::uint32_t value = 0;
        if (isOf(*at, kDigit)) {
            at = scanDigits(at, end, value);
        } else {
            // A Q and two capitals begin a name like any capital; other Q terms have their
            // rule.
            if (!isOf(*at, kNameCharacter)
                || (*at == 'Q' && !(end - at > 2 && isOf(at[1], kUpper) && isOf(at[2], kUpper)))) {
                stream.skip(static_cast<std::size_t>(term - begin));
                return {complete, total};
            }
            const char *const start = at;
            std::size_t length;
            std::optional<std::int32_t> found;
            at = lookUpName(*run.constants, at, end, length, found);
            if (found) {
                value = static_cast<std::uint32_t>(*found);
            } else {
                // An unknown name counts 0 and is reported, unless a rule of its own reads it:
                // a BV bit, a Q term's value, a name too long for the rule's buffer.
                const std::string_view name(start, length);
                if (length > kNameLimit || name.starts_with("BV") || name[0] == 'Q') {
                    stream.skip(static_cast<std::size_t>(term - begin));
                    return {complete, total};
                }
                // The rule reports it with the character after it read, then gives that
                // character back when it is no '|' or blank; stepping back over it here
                // leaves the stream at the name's end either way.
                const bool characterAfter = at < end;
                stream.skip(static_cast<std::size_t>(at - begin) + characterAfter);
                Log_unknown_name(run, name);
                if (characterAfter)
                    stream.unget(static_cast<unsigned char>(*at));
                begin = at;
            }
        }
        total += negative ? 0u - value : value;

        // The character after the term is read as well, as the rule reads it; one that is
        // no blank and no '|' is left unread, as the rule pushes it back. Whether a '|' goes
        // on with the number is kept in the counts rather than a jump: the terms of a number
        // vary in count, so the jump would often be mispredicted.
        const char next = at < end ? *at : '\0';
        const bool pipe = next == '|';
        if (pipe | (next == ' '))
            ++at;
        complete += !pipe;
        if (complete == count) {
            stream.skip(static_cast<std::size_t>(at - begin));
            return {complete, total};
        }
        total &= 0u - static_cast<std::uint32_t>(pipe);
    }
}

namespace {

// Skips white space, then gives the length of the string's text before its tilde when the
// tilde is in the file and the text fits its buffer; nullopt otherwise.
std::optional<std::size_t> stringLengthInPlace(AreaStream &stream)
{
    if (!canReadInPlace(stream))
        return std::nullopt;
    stream.skip(spanOf(stream.unread(), kWhiteSpace));
    const std::string_view unread = stream.unread();
    const void *tilde = std::memchr(unread.data(), '~', unread.size());
    if (!tilde)
        return std::nullopt;
    const std::size_t length =
        static_cast<std::size_t>(static_cast<const char *>(tilde) - unread.data());
    // A character takes at most two places, so a string this short always fits.
    if (2 * length > kStringLimit)
        return std::nullopt;
    return length;
}

}  // namespace

bool Read_string_in_place(CheckRun &run, std::optional<std::string_view> &text)
{
    AreaStream &stream = run.stream;
    const std::optional<std::size_t> length = stringLengthInPlace(stream);
    if (!length)
        return false;
    const std::string_view unread = stream.unread();
    stream.skip(*length + 1);
    if (*length == 0)
        text = std::nullopt;
    else
        text = storedText(unread.substr(0, *length), run.stringBuffer);
    return true;
}

bool Skip_string_in_place(CheckRun &run)
{
    const std::optional<std::size_t> length = stringLengthInPlace(run.stream);
    if (length)
        run.stream.skip(*length + 1);
    return length.has_value();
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
