#include "check_report.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace zq {
namespace {

bool endsLine(std::string_view text)
{
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

std::string_view withoutLineEnd(std::string_view text)
{
    while (endsLine(text))
        text.remove_suffix(1);
    return text;
}

// A message the server marks "ERROR:" after its reader's name is an error though no line
// follows it; any other becomes one only when the report follows it with its line.
FindingKind kindOf(std::string_view message)
{
    if (message.starts_with("Loaded"))
        return FindingKind::Summary;
    const auto colon = message.find(':');
    if (colon != std::string_view::npos) {
        std::string_view marked = message.substr(colon + 1);
        while (marked.starts_with(' '))
            marked.remove_prefix(1);
        if (marked.starts_with("ERROR:"))
            return FindingKind::Error;
    }
    return FindingKind::Warning;
}

// The reader's name before the first colon; empty when the message names no reader.
std::string readerOf(std::string_view message)
{
    const auto colon = message.find(':');
    if (colon == 0 || colon == std::string_view::npos)
        return {};
    const std::string_view name = message.substr(0, colon);
    const bool isName = std::all_of(name.begin(), name.end(), [](char c) {
        return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
            || (c >= '0' && c <= '9');
    });
    return isName ? std::string(name) : std::string();
}

// The line feeds among eight bytes, as the high bit of each: a line feed's byte becomes
// zero, and only a zero byte keeps its high bit clear after adding 0x7F to its low seven
// bits; the sums never carry into the next byte.
std::uint64_t lineFeedBytesOf(std::uint64_t word)
{
    constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t zeroed = word ^ 0x0A0A0A0A0A0A0A0Au;
    return ~(((zeroed & kLow) + kLow) | zeroed) & ~kLow;
}

// The line feeds in `bytes`. Blocks short enough for a byte-wide count let the compiler
// compare a whole vector of bytes per step; the rest, all that most queries look at, goes
// eight bytes at a time, each byte's count in its own byte of a word, summed at the end by
// one multiplication.
std::size_t countLineFeeds(std::string_view bytes)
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
    // Fewer than 255 bytes are left, so no byte of `counts` passes 31.
    std::uint64_t counts = 0;
    for (; left >= 8; left -= 8, next += 8) {
        std::uint64_t word;
        std::memcpy(&word, next, 8);
        counts += lineFeedBytesOf(word) >> 7;
    }
    count += static_cast<std::size_t>((counts * 0x0101010101010101u) >> 56);
    for (std::size_t i = 0; i < left; ++i)
        count += next[i] == '\n';
    return count;
}

}  // namespace

LineNumber LineLocator::lineAt(std::string_view bytes, std::size_t position)
{
    position = std::min(position, bytes.size());
    if (position == 0)
        return 0;
    // Line feeds before the last character read end lines that lie wholly before position.
    const std::size_t end = position - 1;
    if (end >= m_countedUpTo) {
        m_lineFeeds += static_cast<LineNumber>(
            countLineFeeds(bytes.substr(m_countedUpTo, end - m_countedUpTo)));
        m_bytesCounted += end - m_countedUpTo;
    } else {
        // A push-back moved the reader back: uncount the bytes it gave back.
        m_lineFeeds -=
            static_cast<LineNumber>(countLineFeeds(bytes.substr(end, m_countedUpTo - end)));
        m_bytesCounted += m_countedUpTo - end;
    }
    m_countedUpTo = end;
    return m_lineFeeds + 1;
}

void CheckReport::appendPlain(std::string_view text)
{
    finishPending();
    m_lastIsOpen = false;
    m_text += text;
}

void CheckReport::appendMessage(std::string_view text, LineNumber line, std::string_view kind)
{
    m_text += text;
    if (m_pending.empty()) {
        m_pendingLine = line;
        m_pendingKind = kind;
    }
    m_pending += text;
    if (endsLine(text))
        finishPending();
}

void CheckReport::appendFailure(std::string_view text, std::string_view kind)
{
    appendMessage(text, 0, kind);
    finishPending();
    if (m_lastIsOpen) {
        m_findings.back().kind = FindingKind::Error;
        m_lastIsOpen = false;
    }
}

void CheckReport::appendLineNumber(LineNumber line)
{
    finishPending();
    if (m_lastIsOpen) {
        m_findings.back().kind = FindingKind::Error;
        m_findings.back().line = line;
        m_lastIsOpen = false;
    }
    // "LINE: %d\n" without a string made for the number.
    char text[32] = "LINE: ";
    char *end =
        std::to_chars(text + 6, text + sizeof text - 1, static_cast<std::int32_t>(line)).ptr;
    *end++ = '\n';
    m_text.append(text, static_cast<std::size_t>(end - text));
}

void CheckReport::finishPending()
{
    if (m_pending.empty())
        return;
    const std::string_view message = withoutLineEnd(m_pending);
    std::string reader = readerOf(message);
    if (reader.empty() && m_lastIsOpen && !message.starts_with("Loaded")) {
        // A piece that names no reader continues the message before it, as "%c\n" after
        // "vnum %d has flag not 'DES'.\n" does.
        m_findings.back().message += ' ';
        m_findings.back().message += message;
        m_pending.clear();
        return;
    }
    m_findings.push_back(
        {std::move(reader), kindOf(message), std::string(message), m_pendingLine, m_pendingKind});
    m_pending.clear();
    m_lastIsOpen = true;
}

}  // namespace zq
