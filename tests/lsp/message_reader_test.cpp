// The message reader on streams a client may send: whole messages in any pieces, and the
// broken ones a server must survive.

#include "lsp/message_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq::lsp {
namespace {

// `lie` shifts the announced length away from the real one: with a 21-byte body, -5 announces 16
// and 30 announces 51.
std::string frame(const std::string &body, long lie = 0)
{
    return "Content-Length: " + std::to_string(long(body.size()) + lie) + "\r\n\r\n" + body;
}

// What the reader gives for the stream, a line per message: its JSON, or "!CODE".
std::vector<std::string> readAll(MessageReader &reader, const std::string &stream,
                                 bool pauseAtEnd = false)
{
    // The order matters: idle() tells the reader of a pause after these bytes have come in and
    // before messages are taken out. Unfinished bytes stay in `reader` for the next call.
    reader.feed(stream);
    if (pauseAtEnd)
        reader.idle();
    std::vector<std::string> read;
    while (auto message = reader.next())
        read.push_back(message->error.empty() ? message->message.dump()
                                              : "!" + std::to_string(message->errorCode));
    return read;
}

// Written just as dump() prints it, with sorted keys and no spaces, because readAll compares text.
// It is 21 bytes long, the length one case below spells out by hand.
const std::string kFirst = R"({"id":1,"method":"a"})";
const std::string kSecond = R"({"id":2,"method":"b"})";

TEST(MessageReaderTest, StreamsAndWhatTheyReadAs)
{
    struct Case {
        const char *name;
        std::string stream;
        std::vector<std::string> read;
        bool pauseAtEnd = false;
    };
    // In JSON-RPC -32700 is a parse error and -32600 an invalid request. Most broken streams end
    // with a good message, to show that the reader finds its place again after one error.
    const Case cases[] = {
        {"two messages", frame(kFirst) + frame(kSecond), {kFirst, kSecond}},
        {"a content type and lines ended by a line feed alone",
         "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\ncontent-length: 21\n\n"
             + kFirst,
         {kFirst}},
        {"a message not yet whole", frame(kFirst) + frame(kSecond).substr(0, 30), {kFirst}},
        {"malformed JSON, then a good message",
         frame("{\"id\":1,") + frame(kSecond),
         {"!-32700", kSecond}},
        {"a length too short: the rest is passed over up to the next header",
         frame(kFirst, -5) + frame(kSecond),
         {"!-32700", kSecond}},
        {"a length too long that runs into the next message",
         frame(kFirst, 30) + frame(kSecond),
         {kFirst, kSecond}},
        {"a length too long, the client waiting: read after a pause",
         frame(kFirst, 30),
         {kFirst},
         true},
        {"no Content-Length", "Content-Type: x\r\n\r\n" + frame(kFirst), {"!-32700", kFirst}},
        {"a length that is no number",
         "Content-Length: 2x\r\n\r\n" + frame(kFirst),
         {"!-32700", kFirst}},
        {"a length past every size",
         "Content-Length: 99999999999999999999999\r\n\r\n" + frame(kFirst),
         {"!-32700", kFirst}},
        {"a body over the limit is passed over unread",
         frame(std::string(100, ' ') + kFirst) + frame(kSecond),
         {"!-32600", kSecond}},
        {"blank lines between messages",
         frame(kFirst) + "\r\n\r\n" + frame(kSecond),
         {kFirst, kSecond}},
        {"a number past every double", frame("[1E999999]") + frame(kFirst), {"!-32700", kFirst}},
        {"invalid UTF-8 in a string",
         frame("{\"id\":\"\xff\"}") + frame(kFirst),
         {"!-32700", kFirst}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The limit of 64 lets the 21-byte bodies through, and also the false length of 51, so
        // that case tests recovery and not the limit. The padded body of 121 bytes goes over it.
        MessageReader whole(64);
        EXPECT_EQ(readAll(whole, c.stream, c.pauseAtEnd), c.read);
        // The bytewise run never calls idle(), so a message that needs the pause would not come
        // out.
        if (c.pauseAtEnd)
            continue;
        // The same stream a byte at a time reads the same.
        MessageReader bytewise(64);
        // One reader lives through the whole loop, so headers and bodies are split at every
        // possible point.
        std::vector<std::string> read;
        for (const char byte : c.stream) {
            for (std::string &message : readAll(bytewise, std::string(1, byte)))
                read.push_back(message);
        }
        EXPECT_EQ(read, c.read);
    }
}

TEST(MessageReaderTest, APauseInsideAnHonestMessageChangesNothing)
{
    MessageReader reader;
    const std::string stream = frame(kFirst);
    // The header and 18 of the 21 body bytes are in. Unlike the case with a length too long, the
    // JSON is incomplete, so the pause must yield neither a message nor an error.
    EXPECT_TRUE(readAll(reader, stream.substr(0, stream.size() - 3), true).empty());
    EXPECT_TRUE(reader.inMessage());
    EXPECT_EQ(readAll(reader, stream.substr(stream.size() - 3)), std::vector{kFirst});
    EXPECT_FALSE(reader.inMessage());
}

TEST(MessageReaderTest, ALongRunOfBytesThatAreNoHeaderIsDropped)
{
    MessageReader reader;
    const std::vector<std::string> read =
        readAll(reader, std::string(200000, 'x') + "\r\n\r\n" + frame(kFirst));
    // The whole run gives a single error, not one for each part dropped, and the message after it
    // is still read.
    EXPECT_EQ(read, (std::vector<std::string>{"!-32700", kFirst}));
}

}  // namespace
}  // namespace zq::lsp
