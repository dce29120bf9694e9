/*
 * Joins the table of message kinds to the built-in help pages by key. Explanation() resolves an
 * argument to a kind, Help_for() finds and parses that kind's page, and Kind_list() does the same
 * for each kind in turn.
 */
#include "explain.h"

#include "help_pages.h"
#include "help_text.h"

#include "checker/message_kinds.h"

#include <algorithm>

namespace zq::cli {
namespace {

std::string_view Without_line_end(std::string_view text)
{
    // Takes off "\r\n" as well as "\n", for a message pasted with its line end.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<HelpSummary> Help_for(std::string_view key)
{
    const auto pages = Help_pages();
    const auto page =
        std::find_if(pages.begin(), pages.end(), [key](const HelpPage &p) { return p.key == key; });
    if (page == pages.end())
        return std::nullopt;
    const auto blocks = Parse_help_page(page->html);
    if (!blocks)
        return std::nullopt;
    return HelpSummary{Help_block(*blocks, HelpBlockType::Summary),
                       Help_block(*blocks, HelpBlockType::Paragraph), Help_page_text(*blocks)};
}

std::optional<std::string> Explanation(std::string_view argument)
{
    const MessageKind *kind = Find_message_kind(argument);
    if (!kind)
        kind = Message_kind_of(Without_line_end(argument));
    if (!kind)
        return std::nullopt;
    if (auto help = Help_for(kind->key))
        return std::move(help->text);
    // A known kind whose page is absent or does not parse ends like an unknown one.
    return std::nullopt;
}

std::string Kind_list()
{
    std::string out;
    for (const MessageKind &kind : Message_kinds()) {
        out += kind.key;
        // Pads to column 36: a 24-character key gets 12 blanks, one of 36 or more still gets one.
        out.append(kind.key.size() < 36 ? 36 - kind.key.size() : 1, ' ');
        if (const auto help = Help_for(kind.key))
            out += help->summary;
        out += '\n';
    }
    return out;
}

}  // namespace zq::cli
