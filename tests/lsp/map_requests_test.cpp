// What a client asks of an area's structure, answered from the checker's reading map: the
// semantic tokens, outline, folds, completion and hovers of one small area, the place where
// reading stops, and requests that come before the check of the newest text.

#include "lsp_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq::lsp {
namespace {

// A mobile and a room, and text after the end mark that the server never reads.
const std::string kArea = "#AREA Zone~\n"
                          "#MOBILES\n"
                          "#3000\n"
                          "guard~\n"
                          "the guard~\n"
                          "A guard.\n"
                          "~\n"
                          "Tall.\n"
                          "~\n"
                          "S ACT_SENTINEL 0 0 1 0 SEX_MALE POS_STANDING\n"
                          "#0\n"
                          "#$\n"
                          "left over\n";
const std::string kUri = "untitled:zone";

// GoogleTest builds a fresh fixture for each test, so each has its own server process with kArea
// open at version 1, and an edit made in one test cannot reach another.
class NavigationTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The handshake comes before the document is opened. The legend is kept because token data
        // names its types only by index into it.
        m_legend = m_server.initialize()["capabilities"]["semanticTokensProvider"]["legend"];
        m_server.notify(
            "textDocument/didOpen",
            {{"textDocument",
              {{"uri", kUri}, {"languageId", "zqarea"}, {"version", 1}, {"text", kArea}}}});
        // Waits for the first check to be published. This has to happen before any ask(), since
        // responseTo drops the messages it passes over and a publish among them would be lost.
        m_diagnostics = m_server.diagnosticsFor(kUri)["diagnostics"];
    }

    // Adds the document to `params`, sends the request under a fresh id and blocks for the answer
    // with that id. An answer without a result member reads as null.
    json ask(const std::string &method, json params)
    {
        params["textDocument"] = {{"uri", kUri}};
        m_server.request(++m_id, method, params);
        return m_server.responseTo(m_id)["result"];
    }

    // Lines and characters count from 0, so at(9, 5) lies in the tenth line of kArea, inside
    // ACT_SENTINEL.
    static json at(int line, int character)
    {
        return {{"position", {{"line", line}, {"character", character}}}};
    }

    LspProcess m_server;
    json m_legend;
    json m_diagnostics;
    // Raised before use, so the first request is 1; initialize has already taken 0.
    int m_id = 0;
};

// The tokens as "LINE:CHARACTER+LENGTH TYPE", decoded from the protocol's relative numbers.
std::vector<std::string> decodeTokens(const json &result, const json &legend)
{
    std::vector<std::string> tokens;
    std::size_t line = 0, character = 0;
    const json &data = result["data"];
    // Five numbers make a token: line step, character step, length, type index and modifier bits.
    // Steps 0,0 then 0,6 then 0,4 then 1,0 give 0:0, 0:6, 0:10 and 1:0.
    for (std::size_t i = 0; i + 4 < data.size(); i += 5) {
        line += data[i].get<std::size_t>();
        // The character step counts from the previous token only on the same line; on a new line
        // it counts from the line's start.
        character = data[i] == 0 ? character + data[i + 1].get<std::size_t>()
                                 : data[i + 1].get<std::size_t>();
        tokens.push_back(std::to_string(line) + ":" + std::to_string(character) + "+"
                         + std::to_string(data[i + 2].get<int>()) + " "
                         + legend["tokenTypes"][data[i + 3].get<std::size_t>()].get<std::string>()
                         + (data[i + 4] == 1 ? ".declaration" : ""));
    }
    return tokens;
}

TEST_F(NavigationTest, SemanticTokensAreTheMapsRolesLineByLine)
{
    const std::vector<std::string> tokens =
        decodeTokens(ask("textDocument/semanticTokens/full", json::object()), m_legend);
    const std::vector<std::string> expected = {"0:0+5 keyword", "0:6+4 string", "0:10+1 string",
                                               "1:0+8 keyword", "2:0+5 variable.declaration"};
    // Stops the test here if there are fewer than five tokens, as begin() + 5 below would run past
    // the end.
    ASSERT_GE(tokens.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(tokens.begin(), tokens.begin() + 5), expected);
    // A string over lines is one token per line; the text after "#$" is unread.
    EXPECT_NE(std::find(tokens.begin(), tokens.end(), "5:0+8 string"), tokens.end());
    EXPECT_NE(std::find(tokens.begin(), tokens.end(), "9:2+12 enumMember"), tokens.end());
    EXPECT_EQ(tokens.back(), "12:0+9 unread");

    const std::vector<std::string> range =
        decodeTokens(ask("textDocument/semanticTokens/range",
                         {{"range",
                           {{"start", {{"line", 9}, {"character", 0}}},
                            {"end", {{"line", 9}, {"character", 40}}}}}}),
                     m_legend);
    ASSERT_FALSE(range.empty());
    EXPECT_EQ(range.front(), "9:0+1 operator");
    EXPECT_EQ(range.back().rfind("9:", 0), 0u);
}

TEST_F(NavigationTest, OutlineFoldsHoversAndCompletion)
{
    const json symbols = ask("textDocument/documentSymbol", json::object());
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(symbols[1]["name"], "#MOBILES");
    ASSERT_EQ(symbols[1]["children"].size(), 1u);
    EXPECT_EQ(symbols[1]["children"][0]["name"], "#3000 the guard");
    EXPECT_EQ(symbols[1]["children"][0]["range"]["start"]["line"], 2);

    const json folds = ask("textDocument/foldingRange", json::object());
    EXPECT_NE(std::find(folds.begin(), folds.end(),
                        json{{"startLine", 2}, {"endLine", 9}, {"kind", "region"}}),
              folds.end())
        << folds.dump();

    const std::string hover = ask("textDocument/hover", at(9, 5))["contents"]["value"];
    // Markdown would take the '_' for emphasis.
    EXPECT_NE(hover.find("**ACT\\_SENTINEL** = 2 (bit 1)"), std::string::npos) << hover;
    EXPECT_NE(hover.find("the built-in list"), std::string::npos) << hover;
    EXPECT_EQ(ask("textDocument/hover", at(3, 1)), nullptr);

    const json items = ask("textDocument/completion", at(9, 3));
    ASSERT_FALSE(items.empty());
    const bool sentinel = std::any_of(items.begin(), items.end(), [](const json &item) {
        return item["label"] == "ACT_SENTINEL";
    });
    EXPECT_TRUE(sentinel);
    EXPECT_EQ(ask("textDocument/completion", at(3, 2)), json::array());
}

TEST_F(NavigationTest, TheTextAfterTheStopIsMarkedWithAHint)
{
    // Severity 4 is the protocol's hint level.
    const auto hint = std::find_if(m_diagnostics.begin(), m_diagnostics.end(),
                                   [](const json &d) { return d["severity"] == 4; });
    ASSERT_NE(hint, m_diagnostics.end()) << m_diagnostics.dump();
    EXPECT_EQ((*hint)["message"], "The server stops reading here: #$ ends the area");
    EXPECT_EQ((*hint)["range"]["start"]["line"], 11);
}

// A request right after a change is answered from the new text, never from the last check.
TEST_F(NavigationTest, ARequestAfterAChangeWaitsForItsCheck)
{
    m_server.notify("textDocument/didChange",
                    {{"textDocument", {{"uri", kUri}, {"version", 2}}},
                     {"contentChanges",
                      json::array({{{"range",
                                     {{"start", {{"line", 2}, {"character", 1}}},
                                      {"end", {{"line", 2}, {"character", 5}}}}},
                                    {"text", "3999"}}})}});
    // Sent without waiting for new diagnostics, so the request can arrive while the check of
    // version 2 is still due.
    const json symbols = ask("textDocument/documentSymbol", json::object());
    EXPECT_EQ(symbols[1]["children"][0]["name"], "#3999 the guard");
}

}  // namespace
}  // namespace zq::lsp
