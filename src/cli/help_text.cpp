/*
 * Turns a help page written in a small, fixed set of HTML into blocks, and the blocks into
 * terminal text. Parse_help_page() walks the markup between blocks and hands each block to
 * Read_block_text(), which decodes up to the closing tag; both advance the same position, so a
 * page is read in one pass. A tag or entity outside the accepted set stops the parse instead of
 * being skipped. Help_block() and Help_page_text() then work on the blocks without going back to
 * the HTML.
 */
#include "help_text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zq::cli {
namespace {

// Only these spellings decode; a bare ampersand or another entity fails the page.
constexpr std::array<std::pair<std::string_view, char>, 5> kEntities = {{
    {"&lt;", '<'},
    {"&gt;", '>'},
    {"&amp;", '&'},
    {"&quot;", '"'},
    {"&#39;", '\''},
}};

// Inline markup is dropped from a block's text; only these tags may stand inside one.
bool Is_inline_tag(std::string_view tag)
{
    return tag == "code" || tag == "/code" || tag == "em" || tag == "/em";
}

bool Fail(std::string *error, std::string message)
{
    // A null `error` loses only the text. The result is false either way, so a reader can report
    // and give up in one statement.
    if (error)
        *error = std::move(message);
    return false;
}

// Decodes the text of one block up to its closing tag; `position` ends behind that tag.
bool Read_block_text(std::string_view html, std::size_t &position, std::string_view closing,
                     std::string &text, std::string *error)
{
    while (position < html.size()) {
        const char c = html[position];
        if (c == '<') {
            const std::size_t end = html.find('>', position);
            if (end == std::string_view::npos)
                return Fail(error, "a tag is not closed");
            const std::string_view tag = html.substr(position + 1, end - position - 1);
            // Moved before the tag is judged, so on a match the caller goes on right behind the
            // closing tag. An inline tag just falls through and leaves nothing in `text`.
            position = end + 1;
            if (tag == closing)
                return true;
            // An h2 opened inside a p that was never closed ends here, reported as the unexpected
            // tag.
            if (!Is_inline_tag(tag))
                return Fail(error, "unexpected tag <" + std::string(tag) + "> in a block");
        } else if (c == '&') {
            bool known = false;
            for (const auto &[name, character] : kEntities) {
                // Decoded text is not read again: "&amp;lt;" gives "&lt;", since the position
                // moves behind "&amp;" and "lt;" is then plain text.
                if (html.substr(position).starts_with(name)) {
                    text += character;
                    position += name.size();
                    known = true;
                    break;
                }
            }
            if (!known)
                return Fail(error, "unknown entity at offset " + std::to_string(position));
        } else {
            text += c;
            ++position;
        }
    }
    // `closing` begins with a slash, which is cut here: "/pre" is reported as an unclosed pre.
    return Fail(error, "<" + std::string(closing.substr(1)) + "> is not closed");
}

// Blanks and line ends inside a paragraph are one blank each, as a browser shows them.
std::string Collapse_white_space(std::string_view text)
{
    std::string collapsed;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        // A blank is added only behind a non-blank, so leading ones vanish and runs shrink: "\n a
        // \n b " becomes "a b ", and the loop below drops the last one.
        if (!blank)
            collapsed += c;
        else if (!collapsed.empty() && collapsed.back() != ' ')
            collapsed += ' ';
    }
    while (!collapsed.empty() && collapsed.back() == ' ')
        collapsed.pop_back();
    return collapsed;
}

// Expects words one blank apart, as Collapse_white_space() leaves them. Ends with a line end even
// for empty text, and counts width in bytes.
void Append_wrapped(std::string &out, std::string_view text, std::size_t width)
{
    std::size_t column = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = text.substr(start, end - start);
        // The 1 is the blank before the word. At width 10, "aaaa bbbb" fills 9 columns and "cccc"
        // would make it 14, so it starts a new line. At column 0 the test does not apply, so a
        // word longer than the width stands uncut on its own line.
        if (column > 0 && column + 1 + word.size() > width) {
            out += '\n';
            column = 0;
        } else if (column > 0) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        start = end + 1;
    }
    out += '\n';
}

}  // namespace

std::optional<std::vector<HelpBlock>> Parse_help_page(std::string_view html, std::string *error)
{
    struct BlockTag {
        std::string_view opening;
        std::string_view closing;
        HelpBlockType type;
    };
    // Tags are compared whole, attributes included, so "p" does not match the summary's tag and
    // the order of the entries does not matter.
    static constexpr BlockTag kBlocks[] = {
        {"h1", "/h1", HelpBlockType::Title},
        {"pre class=\"message\"", "/pre", HelpBlockType::Message},
        {"p class=\"summary\"", "/p", HelpBlockType::Summary},
        {"h2", "/h2", HelpBlockType::Heading},
        {"p", "/p", HelpBlockType::Paragraph},
        {"pre", "/pre", HelpBlockType::Example},
    };
    // The frame of the page carries no text of its own.
    static constexpr std::string_view kFrame[] = {
        "!DOCTYPE html", "html lang=\"en\"",       "/html", "head",
        "/head",         "meta charset=\"utf-8\"", "body",  "/body",
    };

    std::vector<HelpBlock> blocks;
    std::size_t position = 0;
    while (position < html.size()) {
        const char c = html[position];
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            ++position;
            continue;
        }
        if (c != '<') {
            Fail(error, "text outside a block at offset " + std::to_string(position));
            return std::nullopt;
        }
        const std::size_t end = html.find('>', position);
        if (end == std::string_view::npos) {
            Fail(error, "a tag is not closed");
            return std::nullopt;
        }
        const std::string_view tag = html.substr(position + 1, end - position - 1);
        position = end + 1;
        // Read rather than skipped over, because its text would otherwise count as text outside a
        // block.
        if (tag == "title") {
            // The title repeats the key for the browser's window; it is not shown in text.
            std::string ignored;
            if (!Read_block_text(html, position, "/title", ignored, error))
                return std::nullopt;
            continue;
        }
        if (std::find(std::begin(kFrame), std::end(kFrame), tag) != std::end(kFrame))
            continue;
        const BlockTag *block = nullptr;
        for (const BlockTag &candidate : kBlocks) {
            if (candidate.opening == tag) {
                block = &candidate;
                break;
            }
        }
        if (!block) {
            Fail(error, "unexpected tag <" + std::string(tag) + ">");
            return std::nullopt;
        }
        std::string text;
        if (!Read_block_text(html, position, block->closing, text, error))
            return std::nullopt;
        // Examples and the message keep their blanks: two of them may matter.
        if (block->type != HelpBlockType::Example && block->type != HelpBlockType::Message)
            text = Collapse_white_space(text);
        blocks.push_back({block->type, std::move(text)});
    }
    return blocks;
}

std::string Help_block(const std::vector<HelpBlock> &blocks, HelpBlockType type)
{
    // The summary has a type of its own, so asking for Paragraph passes over it to the first plain
    // p.
    for (const HelpBlock &block : blocks) {
        if (block.type == type)
            return block.text;
    }
    return {};
}

std::string Help_page_text(const std::vector<HelpBlock> &blocks, std::size_t width)
{
    std::string out;
    for (const HelpBlock &block : blocks) {
        switch (block.type) {
        case HelpBlockType::Title:
            out += block.text + '\n';
            break;
        case HelpBlockType::Message:
            out += "  " + block.text + "\n\n";
            break;
        case HelpBlockType::Heading:
            out += block.text + '\n';
            break;
        case HelpBlockType::Summary:
        case HelpBlockType::Paragraph:
            Append_wrapped(out, block.text, width);
            out += '\n';
            break;
        // Append_wrapped() and the paragraph case each added a line end, which leaves a blank
        // line; one is taken back after a colon.
        case HelpBlockType::Example: {
            // "Before:" and "After:" stand directly above their example.
            if (out.ends_with(":\n\n"))
                out.pop_back();
            std::string_view example = block.text;
            while (example.ends_with('\n'))
                example.remove_suffix(1);
            std::size_t start = 0;
            // "a\n\nb" gives an indented a, an empty line without trailing blanks, and an indented
            // b. On the last line `end` is the size, so `start` passes it and the loop stops.
            while (start <= example.size()) {
                std::size_t end = example.find('\n', start);
                if (end == std::string_view::npos)
                    end = example.size();
                if (end > start)
                    out += "    ";
                out.append(example.substr(start, end - start));
                out += '\n';
                start = end + 1;
            }
            out += '\n';
            break;
        }
        }
    }
    // Blocks end with a blank line to part them from the next; behind the last one only a single
    // line end stays.
    while (out.ends_with("\n\n"))
        out.pop_back();
    return out;
}

}  // namespace zq::cli
