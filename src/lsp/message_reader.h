#pragma once
// Reads the messages of a language client from a byte stream: each a header block with a
// Content-Length, then that many bytes of JSON. The bytes may come in pieces of any size.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace zq::lsp {

// One message read, or what was wrong with it: `error` is empty when `message` holds a JSON
// value; otherwise it says why no message could be read (the JSON-RPC error to answer with).
struct IncomingMessage {
    nlohmann::json message;
    int errorCode = 0;  // -32700 (parse error) or -32600 (invalid request) when `error` is set
    std::string error;
};

// Splits the stream into messages and never gives up on it: a header block without a usable
// Content-Length is skipped to the next one, a body over the size limit is passed over
// without being kept, and a length that lies is found out where it can be: a body that runs
// into the next header is cut there. Memory stays within the size limit and one header block.
class MessageReader {
public:
    static constexpr std::size_t kDefaultBodyLimit = std::size_t(256) << 20;

    explicit MessageReader(std::size_t bodyLimit = kDefaultBodyLimit);

    // Takes the next bytes of the stream.
    void feed(std::string_view bytes);

    // The next message or failure read from the bytes fed so far, or nullopt when none is
    // complete yet.
    std::optional<IncomingMessage> next();

    // Called when no bytes came for a while: a body still waiting for bytes that already
    // holds a whole message (its length said more than the client sent) is read as one.
    void idle();

    // Whether a message has been begun and not finished.
    bool inMessage() const;

private:
    enum class State { Header, Body, Discard };

    void parseHeaders();
    void readBody();
    void finishBody(std::string body);
    void deliverError(int code, std::string text);

    std::size_t m_bodyLimit;
    State m_state = State::Header;
    std::string m_buffer;          // bytes not yet consumed
    std::size_t m_bodyLength = 0;  // of the body being read or passed over
    std::deque<IncomingMessage> m_ready;
};

}  // namespace zq::lsp
