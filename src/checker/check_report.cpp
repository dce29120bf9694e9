#include "check_report.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The characters of a reader's name: letters of either case, digits and '_'.
constexpr std::array<bool, 256> kReaderNameCharacters = [] {
    std::array<bool, 256> characters{};
    for (unsigned char c = 0; c < 255; ++c)
        characters[c] =
            c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return characters;
}();

bool isNameCharacter(char c)
{
    return kReaderNameCharacters[static_cast<unsigned char>(c)];
}

// The length of the run of a reader's name characters `message` begins with; sixteen bytes
// at a time with SSE2, as far as the message has sixteen more.
std::size_t nameLength(std::string_view message)
{
    std::size_t length = 0;
#if defined(__SSE2__)
    for (; message.size() - length >= 16; length += 16) {
        const __m128i bytes =
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(message.data() + length));
        // Each range by one signed compare after shifting it down to the lowest values.
        const __m128i folded = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
        const __m128i letters =
            _mm_cmplt_epi8(_mm_sub_epi8(folded, _mm_set1_epi8(static_cast<char>('a' + 128))),
                           _mm_set1_epi8(static_cast<char>(-128 + 26)));
        const __m128i digits =
            _mm_cmplt_epi8(_mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>('0' + 128))),
                           _mm_set1_epi8(static_cast<char>(-128 + 10)));
        const __m128i names =
            _mm_or_si128(_mm_or_si128(letters, digits), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_')));
        const unsigned others = ~static_cast<unsigned>(_mm_movemask_epi8(names)) & 0xFFFFu;
        if (others != 0)
            return length + static_cast<std::size_t>(std::countr_zero(others));
    }
#endif
    while (length < message.size() && isNameCharacter(message[length]))
        ++length;
    return length;
}

// What a message's beginning says of it: the reader's name before the first colon (empty
// when the text before it is no name), and its kind. A message the server marks "ERROR:"
// after its reader's name is an error though no line follows it; any other becomes one only
// when the report follows it with its line.
struct MessageHead {
    std::string_view reader;
    FindingKind kind = FindingKind::Warning;
};

MessageHead headOf(std::string_view message)
{
    MessageHead head;
    const std::size_t nameEnd = nameLength(message);
    // No colon lies among the name's characters, so the first one is at nameEnd or past it.
    const bool named = nameEnd > 0 && nameEnd < message.size() && message[nameEnd] == ':';
    if (named)
        head.reader = message.substr(0, nameEnd);
    if (Is_summary(message)) {
        head.kind = FindingKind::Summary;
        return head;
    }
    const std::size_t colon = named ? nameEnd : message.find(':', nameEnd);
    if (colon != std::string_view::npos) {
        std::string_view marked = message.substr(colon + 1);
        while (marked.starts_with(' '))
            marked.remove_prefix(1);
        if (marked.starts_with("ERROR:"))
            head.kind = FindingKind::Error;
    }
    return head;
}

// The size of a store's blocks: small for the few messages of most runs, larger as they grow.
constexpr std::size_t kFirstBlock = 1024;
constexpr std::size_t kLargestBlock = 64 * 1024;

}  // namespace

std::string_view FindingTexts::add(std::string_view text)
{
    if (m_left < text.size()) {
        const std::size_t grown =
            std::min(kFirstBlock << std::min<std::size_t>(m_blocks.size(), 6), kLargestBlock);
        const std::size_t size = std::max(grown, text.size());
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        m_free = m_blocks.back().get();
        m_left = size;
    }
    if (!text.empty())
        std::memcpy(m_free, text.data(), text.size());
    const std::string_view copy(m_free, text.size());
    m_free += text.size();
    m_left -= text.size();
    return copy;
}

std::string_view FindingTexts::extend(std::string_view last, std::string_view more)
{
    if (last.data() + last.size() == m_free && m_left >= more.size()) {
        add(more);
        return {last.data(), last.size() + more.size()};
    }
    std::string whole;
    whole.reserve(last.size() + more.size());
    whole.append(last).append(more);
    return add(whole);
}

bool Is_summary(std::string_view message)
{
    return message.starts_with("Loaded");
}

bool Finding::operator==(const Finding &other) const
{
    return reader == other.reader && kind == other.kind && message == other.message
        && line == other.line && messageKind == other.messageKind;
}

Finding Owning_finding(std::string_view reader, FindingKind kind, std::string_view message,
                       LineNumber line, std::string_view messageKind)
{
    auto texts = std::make_shared<FindingTexts>();
    const std::string_view keptReader = texts->add(reader);
    const std::string_view keptMessage = texts->add(message);
    return {keptReader, kind, keptMessage, line, messageKind, std::move(texts)};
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
    if (m_pending.empty() && endsLine(text)) {
        // A whole message in one piece, as most are: it needs no copy to wait in.
        addFinding(withoutLineEnd(text), line, kind);
        return;
    }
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
    // "LINE: %d\n" written in place, without a string made for the number.
    constexpr std::string_view kLine = "LINE: ";
    constexpr std::size_t kLongest = kLine.size() + 11 + 1;  // "-2147483648\n"
    const std::size_t start = m_text.size();
    m_text.resize(start + kLongest);
    char *text = m_text.data() + start;
    std::memcpy(text, kLine.data(), kLine.size());
    char *end =
        std::to_chars(text + kLine.size(), text + kLongest - 1, static_cast<std::int32_t>(line))
            .ptr;
    *end++ = '\n';
    m_text.resize(static_cast<std::size_t>(end - m_text.data()));
}

void CheckReport::finishPending()
{
    if (m_pending.empty())
        return;
    addFinding(withoutLineEnd(m_pending), m_pendingLine, m_pendingKind);
    m_pending.clear();
}

void CheckReport::addFinding(std::string_view message, LineNumber line, std::string_view kind)
{
    const MessageHead head = headOf(message);
    if (head.reader.empty() && m_lastIsOpen && head.kind != FindingKind::Summary) {
        // A piece that names no reader continues the message before it, as "%c\n" after
        // "vnum %d has flag not 'DES'.\n" does; the last finding's text is the store's last.
        Finding &last = m_findings.back();
        last.message = m_texts->extend(m_texts->extend(last.message, " "), message);
        last.reader = last.message.substr(0, last.reader.size());
        return;
    }
    if (!m_texts)
        m_texts = std::make_shared<FindingTexts>();
    const std::string_view kept = m_texts->add(message);
    m_findings.push_back(
        {kept.substr(0, head.reader.size()), head.kind, kept, line, kind, m_texts});
    m_lastIsOpen = true;
}

std::vector<Finding> CheckReport::releaseFindings()
{
    // Findings made after these go to a store of their own and continue none of these.
    m_texts.reset();
    m_lastIsOpen = false;
    return std::move(m_findings);
}

}  // namespace zq
