// Every message kind has a help page of the one shape the editor and zqcheck-cli both read.

#include "cli/explain.h"
#include "cli/help_pages.h"
#include "cli/help_text.h"

#include "checker/message_kinds.h"

#include "../checker/report_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace zq::cli {
namespace {

namespace fs = std::filesystem;

// Gives null when no page has the key. The pointer outlives the local `pages`, so Help_pages has
// to hand out a view of lasting storage; a container returned by value would leave it dangling.
const HelpPage *Page_of(std::string_view key)
{
    const auto pages = Help_pages();
    const auto found = std::find_if(pages.begin(), pages.end(),
                                    [key](const HelpPage &page) { return page.key == key; });
    return found == pages.end() ? nullptr : &*found;
}

std::vector<HelpBlockType> Types_of(const std::vector<HelpBlock> &blocks)
{
    std::vector<HelpBlockType> types;
    for (const HelpBlock &block : blocks)
        types.push_back(block.type);
    return types;
}

TEST(HelpPagesTest, EveryMessageKindHasAPageOfTheFullShape)
{
    using T = HelpBlockType;
    // The checks below and in the whole-file test pick blocks by their place in this list: 2 is
    // the summary, 4, 6 and 8 are the paragraphs under the headings, 9 and 11 the examples before
    // and after. A change of the shape moves those indexes too.
    const std::vector<T> shape = {T::Title,     T::Message, T::Summary,   T::Heading,
                                  T::Paragraph, T::Heading, T::Paragraph, T::Heading,
                                  T::Paragraph, T::Example, T::Paragraph, T::Example};
    for (const MessageKind &kind : Message_kinds()) {
        SCOPED_TRACE(std::string(kind.key));
        const HelpPage *page = Page_of(kind.key);
        ASSERT_NE(page, nullptr) << "add resources/help/messages/" << kind.key << ".html";
        std::string error;
        const auto blocks = Parse_help_page(page->html, &error);
        ASSERT_TRUE(blocks) << error;
        // Has to stop the test, not just report: the indexes below would run past the end of a
        // shorter page.
        ASSERT_EQ(Types_of(*blocks), shape);
        EXPECT_EQ((*blocks)[0].text, kind.key);
        // The page shows the message as the report prints it: the format's first line.
        const std::string_view format = kind.formats[0];
        // A format without a line break is compared whole, since substr takes npos as "to the
        // end". Of a kind with several formats, only the first is shown on the page.
        EXPECT_EQ((*blocks)[1].text, format.substr(0, format.find_first_of("\n\r")));
        EXPECT_EQ((*blocks)[3].text, "What it means");
        EXPECT_EQ((*blocks)[5].text, "Typical cause");
        EXPECT_EQ((*blocks)[7].text, "How to fix it");
        EXPECT_EQ((*blocks)[8].text, "Before:");
        EXPECT_EQ((*blocks)[10].text, "After:");
        // Lower bounds that catch a stub left in place of real text; a summary needs at least 16
        // characters.
        EXPECT_GT((*blocks)[2].text.size(), 15u);
        EXPECT_GT((*blocks)[4].text.size(), 60u);
        EXPECT_GT((*blocks)[6].text.size(), 40u);
        EXPECT_NE((*blocks)[9].text, (*blocks)[11].text) << "the fix changes nothing";
    }
}

TEST(HelpPagesTest, EveryPageBelongsToAKindAndIsTheShippedFile)
{
    std::size_t files = 0;
    for (const auto &entry :
         fs::directory_iterator(fs::path(ZQ_SOURCE_DIR) / "resources/help/messages")) {
        EXPECT_EQ(entry.path().extension(), ".html") << entry.path();
        ++files;
    }
    // Compares counts only, so a file added to the folder but not built in shows up here. The loop
    // below then ties each built-in page to a kind.
    EXPECT_EQ(Help_pages().size(), files);
    for (const HelpPage &page : Help_pages())
        EXPECT_NE(Find_message_kind(page.key), nullptr) << page.key << " names no kind";
}

// Runs the checker on the text and maps each finding's message back to its kind. A finding whose
// message belongs to no kind is passed over.
bool Reports_kind(const std::string &area, std::string_view key)
{
    for (const Finding &finding : Check_area_text(area, Built_in_constants()).findings) {
        if (const MessageKind *kind = Message_kind_of(finding.message); kind && kind->key == key)
            return true;
    }
    return false;
}

// An example that is a whole area file (it begins with a section, leaves nothing out) is
// checked: the fix must be what makes the message go, or for a summary line, come.
TEST(HelpPagesTest, WholeFileExamplesShowTheirMessageAndItsFix)
{
    int checked = 0;
    for (const MessageKind &kind : Message_kinds()) {
        if (kind.key.starts_with("World."))
            continue;  // a world takes more than one file
        const auto blocks = Parse_help_page(Page_of(kind.key)->html);
        ASSERT_TRUE(blocks);
        const std::string &before = (*blocks)[9].text;
        const std::string &after = (*blocks)[11].text;
        // "#AREA" passes, while "#3001" is the start of a single room and does not. The size test
        // guards before[1], and the cast keeps isalpha defined for characters beyond ASCII.
        const bool wholeFile = before.size() > 1 && before[0] == '#'
            && std::isalpha(static_cast<unsigned char>(before[1]))
            && before.find("...") == std::string::npos;
        if (!wholeFile)
            continue;
        SCOPED_TRACE(std::string(kind.key));
        ++checked;
        // For these kinds the message is the good outcome, so it is looked for in the text after
        // the fix, and the text before it is not checked.
        if (kind.key.ends_with(".loaded")) {
            EXPECT_TRUE(Reports_kind(after, kind.key));
        } else {
            EXPECT_TRUE(Reports_kind(before, kind.key));
            EXPECT_FALSE(Reports_kind(after, kind.key));
        }
    }
    // Keeps the test from passing by skipping everything, should the examples or the filter above
    // change.
    EXPECT_GE(checked, 20);
}

TEST(HelpPagesTest, APageOutsideTheShapeIsRefused)
{
    // Each string breaks one rule, so a refusal can be traced to that rule.
    const char *broken[] = {
        "<h1>key</h1><p>text",                    // unclosed block
        "<h1>key</h1><div>text</div>",            // unknown tag
        "<h1>key</h1><p>a &nbsp; b</p>",          // unknown entity
        "<h1>key</h1><p>a <b>bold</b> word</p>",  // unknown inline tag
        "<h1>key</h1>loose text",                 // text outside a block
        "<h1>key",                                // cut off
    };
    for (const char *html : broken) {
        SCOPED_TRACE(html);
        std::string error;
        EXPECT_FALSE(Parse_help_page(html, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(HelpPagesTest, TextWrapsParagraphsAndKeepsExamplesAsWritten)
{
    // The parser takes blocks in other arrangements than the full shape, as this page without a
    // message line shows; the shape itself is held by the first test.
    const auto blocks =
        Parse_help_page("<h1>Load_x.y</h1><p class=\"summary\">one two three four five six</p>"
                        "<h2>How to fix it</h2><p>Before:</p><pre>S  &lt;a&gt;\n  b &amp; c</pre>");
    ASSERT_TRUE(blocks);
    // At width 14 "one two three" fits with 13 characters, and " four" would make it 18, so the
    // line breaks there. Examples get four spaces in front and keep their own, which gives six
    // before "b & c". The blank line comes before a heading, not after it.
    EXPECT_EQ(Help_page_text(*blocks, 14),
              "Load_x.y\none two three\nfour five six\n\nHow to fix it\nBefore:\n"
              "    S  <a>\n      b & c\n");
}

}  // namespace
}  // namespace zq::cli
