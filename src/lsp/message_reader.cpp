#include "lsp/message_reader.h"

#include <algorithm>
#include <charconv>

namespace zq::lsp {
namespace {

constexpr std::string_view kLengthHeader = "content-length:";
// A header block is a few short lines; more bytes without its end are no header.
constexpr std::size_t kHeaderLimit = 64 * 1024;

char lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Where `needle` (lower case) occurs in `text` last, whatever the case; npos when it does not.
std::size_t findLastFolded(std::string_view text, std::string_view needle)
{
    if (text.size() < needle.size())
        return std::string_view::npos;
    for (std::size_t at = text.size() - needle.size() + 1; at-- > 0;) {
        if (std::equal(needle.begin(), needle.end(), text.begin() + std::ptrdiff_t(at),
                       [](char n, char t) { return n == lowered(t); }))
            return at;
    }
    return std::string_view::npos;
}

// Whether `text` begins a Content-Length header, or is the start of one cut short.
bool beginsLengthHeader(std::string_view text)
{
    const std::size_t compared = std::min(text.size(), kLengthHeader.size());
    return compared > 0
        && std::equal(text.begin(), text.begin() + std::ptrdiff_t(compared), kLengthHeader.begin(),
                      [](char t, char n) { return lowered(t) == n; });
}

// The end of the header block (after its empty line) and where its empty line begins.
struct HeaderEnd {
    std::size_t blockEnd = std::string::npos;
    std::size_t linesEnd = 0;
};

HeaderEnd findHeaderEnd(std::string_view buffer)
{
    // Lines may end in "\r\n" as the protocol says, or in "\n" alone.
    for (std::size_t at = buffer.find('\n'); at != std::string_view::npos;
         at = buffer.find('\n', at + 1)) {
        std::size_t next = at + 1;
        if (next < buffer.size() && buffer[next] == '\r')
            ++next;
        if (next < buffer.size() && buffer[next] == '\n')
            return {next + 1, at + 1};
    }
    return {};
}

// A JSON value the whole of `body` holds, or the parse error's position (0 when none).
struct Parsed {
    std::optional<nlohmann::json> value;
    std::string error;
    std::size_t errorAt = 0;
};

Parsed parse(std::string_view body)
{
    try {
        return {nlohmann::json::parse(body), {}, 0};
    } catch (const nlohmann::json::parse_error &failure) {
        return {std::nullopt, failure.what(), failure.byte};
    } catch (const nlohmann::json::exception &failure) {
        // A number too large for any type is no parse error to the library, but one here.
        return {std::nullopt, failure.what(), 0};
    }
}

}  // namespace

MessageReader::MessageReader(std::size_t bodyLimit)
    : m_bodyLimit(bodyLimit)
{ }

void MessageReader::feed(std::string_view bytes)
{
    m_buffer.append(bytes);
    for (;;) {
        const std::size_t before = m_buffer.size();
        const State state = m_state;
        if (m_state == State::Header)
            parseHeaders();
        else if (m_state == State::Body)
            readBody();
        else {
            const std::size_t passed = std::min(m_bodyLength, m_buffer.size());
            m_buffer.erase(0, passed);
            m_bodyLength -= passed;
            if (m_bodyLength == 0)
                m_state = State::Header;
        }
        if (m_buffer.size() == before && m_state == state)
            return;
    }
}

std::optional<IncomingMessage> MessageReader::next()
{
    if (m_ready.empty())
        return std::nullopt;
    IncomingMessage message = std::move(m_ready.front());
    m_ready.pop_front();
    return message;
}

bool MessageReader::inMessage() const
{
    return m_state != State::Header || m_buffer.find_first_not_of(" \t\r\n") != std::string::npos;
}

void MessageReader::deliverError(int code, std::string text)
{
    m_ready.push_back({nullptr, code, std::move(text)});
}

void MessageReader::parseHeaders()
{
    const HeaderEnd end = findHeaderEnd(m_buffer);
    if (end.blockEnd == std::string::npos) {
        if (m_buffer.size() > kHeaderLimit) {
            // Keep the tail: it may be the start of the next header.
            m_buffer.erase(0, m_buffer.size() - kLengthHeader.size());
            deliverError(-32700, "bytes that are no message were passed over");
        }
        return;
    }
    const std::string_view lines = std::string_view(m_buffer).substr(0, end.linesEnd);
    // Bytes before the header (the rest of a body whose length said too little) are passed
    // over; its own error was answered when the body was cut.
    const std::size_t header = findLastFolded(lines, kLengthHeader);
    if (header == std::string_view::npos) {
        const bool blank = lines.find_first_not_of(" \t\r\n") == std::string_view::npos;
        m_buffer.erase(0, end.blockEnd);
        if (!blank)
            deliverError(-32700, "a header without Content-Length");
        return;
    }
    std::string_view value = lines.substr(header + kLengthHeader.size());
    value = value.substr(0, value.find_first_of("\r\n"));
    const std::size_t first = value.find_first_not_of(" \t");
    const std::size_t last = value.find_last_not_of(" \t");
    value = first == std::string_view::npos ? std::string_view()
                                            : value.substr(first, last - first + 1);
    std::size_t length = 0;
    const auto [stop, failure] = std::from_chars(value.data(), value.data() + value.size(), length);
    const std::string shown(value.substr(0, 40));
    m_buffer.erase(0, end.blockEnd);
    if (value.empty() || failure != std::errc() || stop != value.data() + value.size()) {
        deliverError(-32700, "Content-Length \"" + shown + "\" is not a length");
        return;
    }
    m_bodyLength = length;
    if (length > m_bodyLimit) {
        m_state = State::Discard;
        deliverError(-32600,
                     "a message of " + shown + " bytes is larger than the limit of "
                         + std::to_string(m_bodyLimit) + " bytes");
        return;
    }
    m_state = State::Body;
}

void MessageReader::readBody()
{
    if (m_buffer.size() < m_bodyLength)
        return;
    std::string body = m_buffer.substr(0, m_bodyLength);
    m_buffer.erase(0, m_bodyLength);
    m_state = State::Header;
    finishBody(std::move(body));
}

void MessageReader::finishBody(std::string body)
{
    Parsed parsed = parse(body);
    if (parsed.value) {
        m_ready.push_back({std::move(*parsed.value), 0, {}});
        return;
    }
    // A length that said too much: the body runs on into the next message's header.
    if (parsed.errorAt > 0) {
        const std::size_t cut = parsed.errorAt - 1;
        if (beginsLengthHeader(std::string_view(body).substr(cut))) {
            Parsed head = parse(std::string_view(body).substr(0, cut));
            if (head.value) {
                m_ready.push_back({std::move(*head.value), 0, {}});
                m_buffer.insert(0, body, cut);
                return;
            }
        }
    }
    deliverError(-32700, parsed.error);
}

void MessageReader::idle()
{
    if (m_state != State::Body || m_buffer.empty())
        return;
    Parsed parsed = parse(m_buffer);
    if (parsed.value) {
        m_buffer.clear();
        m_state = State::Header;
        m_ready.push_back({std::move(*parsed.value), 0, {}});
        return;
    }
    if (parsed.errorAt > 0
        && beginsLengthHeader(std::string_view(m_buffer).substr(parsed.errorAt - 1))) {
        std::string body = m_buffer.substr(0, parsed.errorAt - 1);
        m_buffer.erase(0, parsed.errorAt - 1);
        m_state = State::Header;
        finishBody(std::move(body));
    }
}

}  // namespace zq::lsp
