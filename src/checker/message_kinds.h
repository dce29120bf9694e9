#pragma once
// The kinds of message a check can produce, each with a stable key for its help page.

#include <span>
#include <string_view>

namespace zq {

// One kind of message: the key names the reader that writes it and what it says, as
// "Load_rooms.vnum-repeated"; the formats are the printf formats the message is written with.
struct MessageKind {
    std::string_view key;
    std::span<const std::string_view> formats;
};

// Every kind: the readers' messages first, then the summary lines, then the world's.
std::span<const MessageKind> Message_kinds();

// The kind with this key, or null.
const MessageKind *Find_message_kind(std::string_view key);

// The key of the kind whose message the code writes with `format`, or of which `format`
// writes the first piece; empty for a format that writes no message's beginning ("%s" with
// a name, a piece that continues a message). The check log keeps it in the finding.
std::string_view Kind_written_with(std::string_view format);

// The kind whose format the finding's message text matches (its line end removed, a piece
// that names no reader joined with a blank, as findings hold them), or null.
const MessageKind *Message_kind_of(std::string_view message);

// Whether `message` is what `format` (%d, %lld, %c, %s and %.Ns only) prints for some
// arguments.
bool Matches_format(std::string_view format, std::string_view message);

}  // namespace zq
