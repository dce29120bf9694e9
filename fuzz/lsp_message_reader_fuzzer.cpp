// Reads arbitrary bytes as a language client's stream of messages. The stream cut into
// pieces must read as the same messages and failures as the stream in one piece, and a
// reader that is told of pauses between the pieces must not fail either.
//
//   fuzz/run.sh lsp_message_reader [SECONDS]

#include "lsp/message_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A small limit, so that bodies over it are among the inputs.
constexpr std::size_t kBodyLimit = 4096;

std::vector<std::string> drain(zq::lsp::MessageReader &reader)
{
    std::vector<std::string> read;
    while (auto message = reader.next()) {
        read.push_back(
            message->error.empty()
                ? message->message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                : std::to_string(message->errorCode) + " " + message->error);
    }
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the size of the pieces.
    const std::size_t piece = 1 + data[0] % 64;
    const std::string_view stream(reinterpret_cast<const char *>(data) + 1, size - 1);

    zq::lsp::MessageReader whole(kBodyLimit);
    whole.feed(stream);
    const std::vector<std::string> expected = drain(whole);

    zq::lsp::MessageReader pieces(kBodyLimit);
    std::vector<std::string> read;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        pieces.feed(stream.substr(at, piece));
        for (std::string &message : drain(pieces))
            read.push_back(std::move(message));
    }
    if (read != expected) {
        std::fprintf(stderr, "%zu messages in one piece, %zu in pieces of %zu\n", expected.size(),
                     read.size(), piece);
        std::abort();
    }

    zq::lsp::MessageReader pausing(kBodyLimit);
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        pausing.feed(stream.substr(at, piece));
        if (data[(at / piece) % size] & 1)
            pausing.idle();
        drain(pausing);
    }
    return 0;
}
