#include "line_locator.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Where the compiler can build code for a processor the build does not assume, wide steps
// are taken on one that has AVX2.
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZQ_WIDE_LINE_FEEDS 1
#endif

namespace zq {
namespace {

std::atomic<bool> wideLineCounting = true;

// The line feeds among eight bytes, as the high bit of each: a line feed's byte becomes
// zero, and only a zero byte keeps its high bit clear after adding 0x7F to its low seven
// bits; the sums never carry into the next byte.
std::uint64_t lineFeedBytesOf(std::uint64_t word)
{
    constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t zeroed = word ^ 0x0A0A0A0A0A0A0A0Au;
    return ~(((zeroed & kLow) + kLow) | zeroed) & ~kLow;
}

// The line feeds in `bytes`, eight bytes at a time, each byte's count in its own byte of a
// word, summed at the end by one multiplication; for fewer than 255 words.
std::size_t countLineFeedsByWords(const char *next, std::size_t left)
{
    std::uint64_t counts = 0;
    for (; left >= 8; left -= 8, next += 8) {
        std::uint64_t word;
        std::memcpy(&word, next, 8);
        counts += lineFeedBytesOf(word) >> 7;
    }
    std::size_t count = static_cast<std::size_t>((counts * 0x0101010101010101u) >> 56);
    for (std::size_t i = 0; i < left; ++i)
        count += next[i] == '\n';
    return count;
}

#if defined(__SSE2__)
// The line feeds among sixteen bytes, as -1 in their bytes.
__m128i lineFeedsAt(const char *at)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    return _mm_cmpeq_epi8(block, _mm_set1_epi8('\n'));
}

// The sum of the sixteen byte counts of `counts`.
std::size_t sumOfBytes(__m128i counts)
{
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
}

// Sixteen bytes, the first `count` of them all ones.
__m128i firstBytes(std::size_t count)
{
    static constexpr signed char kMask[32] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                              -1, -1, -1, -1, -1, -1, -1, -1};
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(kMask + 16 - count));
}

// The line feeds in the `left` bytes from `next`, whose buffer may be read up to
// `readableEnd`: 64 bytes a step, each of sixteen byte counts growing by at most four a step,
// so that 63 steps fit in a byte before the counts are summed.
std::size_t countNarrow(const char *next, std::size_t left, const char *readableEnd)
{
    constexpr std::size_t kStep = 64;
    constexpr std::size_t kStepsInBlock = 63;
    std::size_t count = 0;
    while (left >= kStep) {
        const std::size_t steps = std::min(left / kStep, kStepsInBlock);
        const char *const blockEnd = next + steps * kStep;
        __m128i counts = _mm_setzero_si128();
        for (; next != blockEnd; next += kStep) {
            const __m128i pair = _mm_add_epi8(lineFeedsAt(next), lineFeedsAt(next + 16));
            const __m128i other = _mm_add_epi8(lineFeedsAt(next + 32), lineFeedsAt(next + 48));
            counts = _mm_sub_epi8(counts, _mm_add_epi8(pair, other));
        }
        left -= steps * kStep;
        count += sumOfBytes(counts);
    }
    __m128i counts = _mm_setzero_si128();
    for (; left >= 16; left -= 16, next += 16)
        counts = _mm_sub_epi8(counts, lineFeedsAt(next));
    if (left > 0 && readableEnd - next >= 16) {
        // The last bytes are read with those after them, which a mask leaves out.
        counts = _mm_sub_epi8(counts, _mm_and_si128(lineFeedsAt(next), firstBytes(left)));
        left = 0;
    }
    return count + sumOfBytes(counts) + countLineFeedsByWords(next, left);
}
#if defined(ZQ_WIDE_LINE_FEEDS)
// The line feeds among 32 bytes, as -1 in their bytes.
__attribute__((target("avx2"))) __m256i wideLineFeedsAt(const char *at)
{
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
    return _mm256_cmpeq_epi8(block, _mm256_set1_epi8('\n'));
}

// The sum of the 32 byte counts of `counts`.
__attribute__((target("avx2"))) std::size_t sumOfWideBytes(__m256i counts)
{
    const __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
    const __m128i halves =
        _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return static_cast<std::size_t>(_mm_cvtsi128_si64(halves) + _mm_extract_epi64(halves, 1));
}

// As countNarrow, 128 bytes a step with AVX2; the last bytes as there, in steps of 32.
__attribute__((target("avx2"))) std::size_t countWide(const char *next, std::size_t left,
                                                      const char *readableEnd)
{
    constexpr std::size_t kStep = 128;
    constexpr std::size_t kStepsInBlock = 63;
    std::size_t count = 0;
    while (left >= kStep) {
        const std::size_t steps = std::min(left / kStep, kStepsInBlock);
        const char *const blockEnd = next + steps * kStep;
        __m256i counts = _mm256_setzero_si256();
        for (; next != blockEnd; next += kStep) {
            const __m256i pair = _mm256_add_epi8(wideLineFeedsAt(next), wideLineFeedsAt(next + 32));
            const __m256i other =
                _mm256_add_epi8(wideLineFeedsAt(next + 64), wideLineFeedsAt(next + 96));
            counts = _mm256_sub_epi8(counts, _mm256_add_epi8(pair, other));
        }
        left -= steps * kStep;
        count += sumOfWideBytes(counts);
    }
    __m256i counts = _mm256_setzero_si256();
    for (; left >= 32; left -= 32, next += 32)
        counts = _mm256_sub_epi8(counts, wideLineFeedsAt(next));
    if (left > 0 && readableEnd - next >= 32) {
        static constexpr signed char kMask[64] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        const __m256i first =
            _mm256_loadu_si256(reinterpret_cast<const __m256i *>(kMask + 32 - left));
        counts = _mm256_sub_epi8(counts, _mm256_and_si256(wideLineFeedsAt(next), first));
        return count + sumOfWideBytes(counts);
    }
    return count + sumOfWideBytes(counts) + countNarrow(next, left, readableEnd);
}

const bool kHasWideSteps = __builtin_cpu_supports("avx2");
#endif

// The line feeds in `bytes`, whose buffer may be read up to `readableEnd`.
std::size_t countLineFeeds(std::string_view bytes, const char *readableEnd)
{
#if defined(ZQ_WIDE_LINE_FEEDS)
    if (kHasWideSteps && wideLineCounting.load(std::memory_order_relaxed))
        return countWide(bytes.data(), bytes.size(), readableEnd);
#endif
    return countNarrow(bytes.data(), bytes.size(), readableEnd);
}
#else
// The line feeds in `bytes`. Blocks short enough for a byte-wide count let the compiler
// compare a whole vector of bytes per step; the rest goes by words.
std::size_t countLineFeeds(std::string_view bytes, const char * /*readableEnd*/)
{
    constexpr std::size_t kBlock = 255;
    const char *next = bytes.data();
    std::size_t left = bytes.size();
    std::size_t count = 0;
    for (; left >= kBlock; left -= kBlock, next += kBlock) {
        unsigned char inBlock = 0;
        for (std::size_t i = 0; i < kBlock; ++i)
            inBlock += next[i] == '\n';
        count += inBlock;
    }
    return count + countLineFeedsByWords(next, left);
}
#endif

}  // namespace

void setWideLineCounting(bool on)
{
    wideLineCounting.store(on, std::memory_order_relaxed);
}

LineNumber LineLocator::lineAt(std::string_view bytes, std::size_t position)
{
    position = std::min(position, bytes.size());
    if (position == 0)
        return 0;
    // Line feeds before the last character read end lines that lie wholly before position.
    const std::size_t end = position - 1;
    const char *const bytesEnd = bytes.data() + bytes.size();
    if (end >= m_countedUpTo) {
        m_lineFeeds += static_cast<LineNumber>(
            countLineFeeds(bytes.substr(m_countedUpTo, end - m_countedUpTo), bytesEnd));
        m_bytesCounted += end - m_countedUpTo;
    } else {
        // A push-back moved the reader back: uncount the bytes it gave back.
        m_lineFeeds -= static_cast<LineNumber>(
            countLineFeeds(bytes.substr(end, m_countedUpTo - end), bytesEnd));
        m_bytesCounted += m_countedUpTo - end;
    }
    m_countedUpTo = end;
    return m_lineFeeds + 1;
}

}  // namespace zq
