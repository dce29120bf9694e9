#pragma once
// The help pages of the message kinds, as shipped in resources/help/messages/, built in.

#include <span>
#include <string_view>

namespace zq::cli {

struct HelpPage {
    std::string_view key;  // the message kind, e.g. "Load_rooms.vnum-repeated"
    std::string_view html;
};

// Every page, sorted by key.
std::span<const HelpPage> Help_pages();

}  // namespace zq::cli
