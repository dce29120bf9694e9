#pragma once
// Reads a message kind's help page (the small HTML the pages are written in) and gives it as
// plain text for a terminal or a SARIF rule.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq::cli {

enum class HelpBlockType { Title, Message, Summary, Heading, Paragraph, Example };

struct HelpBlock {
    HelpBlockType type;
    std::string text;  // entities decoded, inline tags dropped; an example keeps its lines
};

// The page's blocks in order: <h1>, <pre class="message">, <p class="summary">, <h2>, <p>
// and <pre>. Returns nullopt and sets `error` for any other tag, an unclosed block or an
// unknown entity, so a page that would show wrongly is found by the tests, not by a builder.
std::optional<std::vector<HelpBlock>> Parse_help_page(std::string_view html,
                                                      std::string *error = nullptr);

// The first block of `type`, or empty.
std::string Help_block(const std::vector<HelpBlock> &blocks, HelpBlockType type);

// The whole page as text: paragraphs wrapped at `width` columns, examples indented by four.
std::string Help_page_text(const std::vector<HelpBlock> &blocks, std::size_t width = 78);

}  // namespace zq::cli
