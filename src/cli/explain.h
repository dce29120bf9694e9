#pragma once
// zqcheck-cli --explain and --list-kinds: the help page of a message kind, as text.

#include <optional>
#include <string>
#include <string_view>

namespace zq::cli {

// The page of the kind named by `argument`: a kind's key ("Load_rooms.vnum-repeated") or a
// message as the report prints it ("Load_rooms: vnum 3001 repeated."). Nullopt when it
// names no kind.
std::optional<std::string> Explanation(std::string_view argument);

// One line per kind: its key and the page's one-line summary.
std::string Kind_list();

// The page of `key` parsed into plain text pieces, or nullopt when no page has that key.
struct HelpSummary {
    std::string summary;  // one line
    std::string meaning;  // the first paragraph
    std::string text;     // the whole page
};
std::optional<HelpSummary> Help_for(std::string_view key);

}  // namespace zq::cli
