// Documents a client opens and edits, and the diagnostics it gets: the same findings as
// zqcheck-cli for the same text, at the right places, never those of an older text.

#include "lsp_process.h"

#include "../support/test_files.h"

#include "../../bench/area_generator.h"
#include "../cli/cli_process.h"
#include "cli/explain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zq::lsp {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path &path)
{
    return ReadTestFile(path.string());
}

// Windows-1252 bytes as the UTF-8 text a client sends for them.
std::string asClientText(const std::string &bytes)
{
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += char(0xC0 | (byte >> 6));
            text += char(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

// Findings as "LINE SEVERITY KIND MESSAGE" lines, the same for both programs.
using FindingLines = std::vector<std::string>;

FindingLines ofDiagnostics(const json &diagnostics)
{
    FindingLines lines;
    for (const json &d : diagnostics) {
        if (d["severity"] == 4)
            continue;  // where reading stops: no finding
        lines.push_back(std::to_string(d["range"]["start"]["line"].get<int>() + 1)
                        + (d["severity"] == 1 ? " error " : " warning ") + d.value("code", "?")
                        + " " + d["message"].get<std::string>());
    }
    return lines;
}

// What zqcheck-cli --format=json reports for `file` in `folder`: its own findings, then with
// `world` the world's warnings about it.
FindingLines ofCli(const fs::path &folder, const std::string &file, const std::string &world = "")
{
    const cli::CliOutput output = cli::Run_cli(
        folder.string(), "--format=json " + (world.empty() ? file : "--world " + world));
    const json parsed = json::parse(output.text);
    const json &files = world.empty() ? parsed : parsed["files"];
    FindingLines lines;
    for (const json &checked : files) {
        if (checked["path"] != file)
            continue;
        for (const json &f : checked["findings"]) {
            if (f["severity"] != "summary")
                lines.push_back(std::to_string(f["line"].get<int>()) + " "
                                + f["severity"].get<std::string>() + " " + f.value("kind", "?")
                                + " " + f["message"].get<std::string>());
        }
    }
    if (!world.empty()) {
        for (const json &f : parsed["world"]["findings"]) {
            if (f["path"] == file)
                lines.push_back(std::to_string(f["line"].get<int>()) + " warning "
                                + f["kind"].get<std::string>() + " "
                                + f["message"].get<std::string>());
        }
    }
    return lines;
}

// The text each finding's range covers, as "LINE TEXT", from one line of `text`.
std::vector<std::string> rangeTexts(const json &diagnostics, const std::string &text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> covered;
    for (const json &d : diagnostics) {
        const json &range = d["range"];
        const std::size_t line = range["start"]["line"], from = range["start"]["character"];
        if (d["severity"] == 4 || range["end"]["line"] != line)
            continue;
        covered.push_back(
            std::to_string(line + 1) + " "
            + lines[line].substr(from, range["end"]["character"].get<std::size_t>() - from));
    }
    return covered;
}

json openParams(const std::string &uri, const std::string &text, int version = 1)
{
    return {{"textDocument",
             {{"uri", uri}, {"languageId", "zqarea"}, {"version", version}, {"text", text}}}};
}

json change(const std::string &uri, int version, json changes)
{
    return {{"textDocument", {{"uri", uri}, {"version", version}}},
            {"contentChanges", std::move(changes)}};
}

json rangeChange(int line, int from, int to, const std::string &text)
{
    return {{"range",
             {{"start", {{"line", line}, {"character", from}}},
              {"end", {{"line", line}, {"character", to}}}}},
            {"text", text}};
}

class DocumentsTest : public testing::Test {
protected:
    void SetUp() override { m_folder = TestScratchFolder("zq-lsp"); }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string uriOf(const fs::path &path) { return "file://" + fs::absolute(path).string(); }

    fs::path m_folder;
};

TEST_F(DocumentsTest, TheFindingsOfTheCommandLineToolAtTheirLines)
{
    const fs::path area = fs::path(ZQ_SOURCE_DIR) / "examples" / "common-mistakes.are";
    LspProcess server(m_folder.string());
    server.initialize();
    const std::string uri = uriOf(area);
    server.notify("textDocument/didOpen", openParams(uri, asClientText(readFile(area))));
    const json published = server.diagnosticsFor(uri);
    EXPECT_EQ(published["version"], 1);
    const FindingLines expected = ofCli(area.parent_path(), "common-mistakes.are");
    ASSERT_GT(expected.size(), 5u);
    EXPECT_EQ(ofDiagnostics(published["diagnostics"]), expected);
    for (const json &d : published["diagnostics"]) {
        EXPECT_EQ(d["source"], "zqcheck");
        if (d["severity"] == 4)
            continue;  // where reading stops: no finding, no page
        const std::string href = d["codeDescription"]["href"];
        EXPECT_TRUE(fs::exists(href.substr(7))) << href;
    }
    // Each finding's range is the token the reader stood at, the one its message names
    // where it names one, else its line.
    const std::vector<std::string> expectedTokens = {"32 ACT_SENTINAL",
                                                     "52 18",
                                                     "54 50",
                                                     "57 kick",
                                                     "108 #3062",
                                                     "199 12",
                                                     "235 80",
                                                     "277 EXIT_SIZE_SMALL",
                                                     "293 3069",
                                                     "296 3075",
                                                     "299 DOOR_CLOSED_UNLOCKED",
                                                     "308 o",
                                                     "327 m",
                                                     "327 m"};
    EXPECT_EQ(rangeTexts(published["diagnostics"], asClientText(readFile(area))), expectedTokens);

    // The mistyped act flag of line 32, mended by an incremental change.
    const std::string text = asClientText(readFile(area));
    const std::size_t typo = text.find("ACT_SENTINAL");
    const std::size_t lineStart = text.rfind('\n', typo) + 1;
    const int column = int(typo - lineStart) + 10;
    server.notify("textDocument/didChange",
                  change(uri, 2, {rangeChange(31, column, column + 1, "E")}));
    const json mended = server.diagnosticsFor(uri);
    EXPECT_EQ(mended["version"], 2);
    WriteTestFile((m_folder / "mended.are").string(), readFile(area).replace(typo + 10, 1, "E"));
    EXPECT_EQ(ofDiagnostics(mended["diagnostics"]), ofCli(m_folder, "mended.are"));
    EXPECT_EQ(mended["diagnostics"].size() + 1, published["diagnostics"].size());

    server.notify("textDocument/didClose", {{"textDocument", {{"uri", uri}}}});
    EXPECT_EQ(server.diagnosticsFor(uri)["diagnostics"], json::array());
}

// A line with "€" (one UTF-16 unit, three UTF-8 bytes) and "😀" (two units, four bytes) before
// the name the error is about: its range is that name's, as each encoding counts it.
TEST_F(DocumentsTest, RangesCountTheEncodingBothSidesAgreedOn)
{
    const std::string text = "#AREA Zone~\n#MOBILES\n#3000\nx~\nx~\nx~\n"
                             "x \xE2\x82\xAC\xF0\x9F\x98\x80~ S ACT_SENTINAL 0 500 8 0 SEX_MALE "
                             "POS_STANDING\n#0\n#$\n";
    struct Case {
        json offered;
        std::string chosen;
        int nameStart;
    };
    const Case cases[] = {{json::array(), "utf-16", 9},
                          {json::array({"utf-8", "utf-16"}), "utf-8", 13}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen);
        LspProcess server(m_folder.string());
        const json result = server.initialize({{"general", {{"positionEncodings", c.offered}}}});
        EXPECT_EQ(result["capabilities"]["positionEncoding"], c.chosen);
        server.notify("textDocument/didOpen", openParams("untitled:zone", text));
        const json diagnostics = server.diagnosticsFor("untitled:zone")["diagnostics"];
        ASSERT_FALSE(diagnostics.empty());
        EXPECT_EQ(diagnostics[0]["message"], "Fread_number: bad format 'ACT_SENTINAL'.");
        EXPECT_EQ(diagnostics[0]["range"],
                  json({{"start", {{"line", 6}, {"character", c.nameStart}}},
                        {"end", {{"line", 6}, {"character", c.nameStart + 12}}}}));
    }
}

// A thousand changes a second: every set of diagnostics published is that of the text of
// its version, the last is that of the last text, and checks wait for a pause in the typing.
TEST_F(DocumentsTest, ManyChangesASecondNeverGiveStaleDiagnostics)
{
    const fs::path area = fs::path(ZQ_SOURCE_DIR) / "examples" / "midgaard-docks.are";
    const std::string text = readFile(area);
    // An "X" typed before the first "#" and taken back: the two texts check differently.
    WriteTestFile((m_folder / "typed.are").string(), "X" + text);
    const FindingLines expected[2] = {ofCli(area.parent_path(), "midgaard-docks.are"),
                                      ofCli(m_folder, "typed.are")};
    ASSERT_NE(expected[0], expected[1]);

    LspProcess server(m_folder.string());
    server.initialize();
    const std::string uri = "untitled:docks";
    server.notify("textDocument/didOpen", openParams(uri, text));
    constexpr int kLastVersion = 1001;
    // Even versions have the "X", odd ones (the opened text among them) have not.
    for (int version = 2; version <= kLastVersion; ++version) {
        const bool typed = version % 2 == 0;
        server.notify("textDocument/didChange",
                      change(uri, version, {rangeChange(0, 0, typed ? 0 : 1, typed ? "X" : "")}));
        ::usleep(1000);
    }
    const auto start = std::chrono::steady_clock::now();
    server.request(1, "no/such/method");
    std::vector<json> passed;
    server.receiveUntil([](const json &m) { return m.contains("id"); }, &passed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    passed.push_back(server.receiveUntil(
        [](const json &m) {
            return m.contains("params") && m["params"].value("version", 0) == kLastVersion;
        },
        &passed));
    for (const json &message : passed) {
        ASSERT_EQ(message["method"], "textDocument/publishDiagnostics");
        const int version = message["params"]["version"];
        EXPECT_EQ(ofDiagnostics(message["params"]["diagnostics"]), expected[version % 2 == 0])
            << "version " << version;
    }
    EXPECT_LT(passed.size(), 100u);
}

// An AREA.LST beside the area makes it one of a world: the world's warnings about it come
// with its own findings, as zqcheck-cli --world gives them, and name the other file where
// the warning is about a definition there. The open text counts, not the file on disk.
TEST_F(DocumentsTest, TheWorldOfTheAreaListBesideIt)
{
    const fs::path world = fs::path(ZQ_TEST_DATA_DIR) / "world";
    LspProcess server(m_folder.string());
    server.initialize();
    const std::string docks = uriOf(world / "docks.are");
    const std::string market = uriOf(world / "market.are");
    server.notify("textDocument/didOpen", openParams(docks, readFile(world / "docks.are")));
    EXPECT_EQ(ofDiagnostics(server.diagnosticsFor(docks)["diagnostics"]),
              ofCli(world, "docks.are", "area.lst"));
    server.notify("textDocument/didOpen", openParams(market, readFile(world / "market.are")));
    const json diagnostics = server.diagnosticsFor(market)["diagnostics"];
    EXPECT_EQ(ofDiagnostics(diagnostics), ofCli(world, "market.are", "area.lst"));
    std::map<std::string, std::string> related;
    for (const json &d : diagnostics) {
        if (d.contains("relatedInformation")) {
            const json &location = d["relatedInformation"][0]["location"];
            related[d["code"]] = location["uri"].get<std::string>() + ":"
                + std::to_string(location["range"]["start"]["line"].get<int>() + 1);
        }
    }
    EXPECT_EQ(related,
              (std::map<std::string, std::string>{
                  {"World.one-way-exit", uriOf(world / "tower.are") + ":31"},
                  {"World.reset-other-area", docks + ":4"}}));

    // The open docks stop defining mobile 3050: the market's reset of it now names a mobile
    // no area defines, although the file on disk still defines it.
    std::string text = readFile(world / "docks.are");
    const std::size_t record = text.find("#3050\n");
    ASSERT_NE(record, std::string::npos);
    const int line = int(std::count(text.begin(), text.begin() + std::ptrdiff_t(record), '\n'));
    server.notify("textDocument/didChange", change(docks, 2, {rangeChange(line, 1, 5, "3059")}));
    const json after = server.diagnosticsFor(market)["diagnostics"];
    const bool missing = std::any_of(after.begin(), after.end(), [](const json &d) {
        return d["code"] == "World.reset-no-area"
            && d["message"] == "World: M reset names mobile 3050, which no area defines.";
    });
    EXPECT_TRUE(missing) << after.dump(1);
}

// An AREA.LST in the workspace's folder, not the area's, makes a world too. A change that
// sends the whole text is checked like an edit; a save checks again, and a symbol search
// looks again, with the other files as they are on disk now.
TEST_F(DocumentsTest, TheWorkspacesListWholeTextChangesAndSaves)
{
    const fs::path world = fs::path(ZQ_TEST_DATA_DIR) / "world";
    fs::create_directories(m_folder / "areas");
    for (const std::string file : {"docks.are", "market.are", "tower.are"})
        fs::copy_file(world / file, m_folder / "areas" / file);
    WriteTestFile((m_folder / "AREA.LST").string(),
                  "areas/docks.are\nareas/market.are\nareas/tower.are\n$\n");
    const fs::path market = m_folder / "areas" / "market.are";
    const auto expected = [&] { return ofCli(m_folder, "areas/market.are", "AREA.LST"); };

    LspProcess server(m_folder.string());
    server.initialize(json::object(), uriOf(m_folder));
    const std::string uri = uriOf(market);
    server.notify("textDocument/didOpen", openParams(uri, readFile(market)));
    const FindingLines opened = expected();
    ASSERT_TRUE(std::any_of(opened.begin(), opened.end(), [](const std::string &line) {
        return line.find(" World.") != std::string::npos;
    }));
    EXPECT_EQ(ofDiagnostics(server.diagnosticsFor(uri)["diagnostics"]), opened);

    // The market's reset of the docks' mobile 3050 made one of a mobile nobody defines.
    std::string text = readFile(market);
    const std::size_t reset = text.find("M 0 3050");
    ASSERT_NE(reset, std::string::npos);
    text.replace(reset, 8, "M 0 3059");
    WriteTestFile(market.string(), text);
    const FindingLines changed = expected();
    ASSERT_NE(changed, opened);
    server.notify("textDocument/didChange", change(uri, 2, {{{"text", text}}}));
    EXPECT_EQ(ofDiagnostics(server.diagnosticsFor(uri)["diagnostics"]), changed);

    const auto sailors = [&](int id) {
        server.request(id, "workspace/symbol", {{"query", "sailor"}});
        const json answer = server.responseTo(id)["result"];
        return answer.size() == 1 ? answer[0]["name"].get<std::string>() : answer.dump();
    };
    EXPECT_EQ(sailors(3), "#3050 a sailor");

    // The docks, not open, now define that mobile on disk.
    std::string docks = readFile(m_folder / "areas" / "docks.are");
    docks.replace(docks.find("#3050\n"), 6, "#3059\n\n");
    WriteTestFile((m_folder / "areas" / "docks.are").string(), docks);
    const FindingLines saved = expected();
    ASSERT_NE(saved, changed);
    server.notify("textDocument/didSave", {{"textDocument", {{"uri", uri}}}});
    EXPECT_EQ(ofDiagnostics(server.diagnosticsFor(uri)["diagnostics"]), saved);
    EXPECT_EQ(sailors(4), "#3059 a sailor");
}

// With one area of a world open, a symbol search covers the world: the open text's records
// and those of the other files as zqcheck-cli --symbols reads them. A hover on a vnum of
// another file names its record; one on a finding's line tells what its help page says first.
TEST_F(DocumentsTest, SymbolsOfTheWorldAndHelpInAHover)
{
    const fs::path world = fs::path(ZQ_TEST_DATA_DIR) / "world";
    std::vector<std::string> expected;
    for (const std::string file : {"docks.are", "market.are", "tower.are"}) {
        const json parsed = json::parse(cli::Run_cli(world.string(), "--symbols " + file).text)[0];
        for (const json &record : parsed["records"]) {
            const std::string name = record["name"];
            expected.push_back(uriOf(world / file) + ":" + std::to_string(record["line"].get<int>())
                               + " #" + std::to_string(record["vnum"].get<int>())
                               + (name.empty() ? "" : " " + name));
        }
    }
    std::sort(expected.begin(), expected.end());
    ASSERT_GT(expected.size(), 6u);

    LspProcess server(m_folder.string());
    server.initialize();
    const std::string market = uriOf(world / "market.are");
    server.notify("textDocument/didOpen", openParams(market, readFile(world / "market.are")));
    const json diagnostics = server.diagnosticsFor(market)["diagnostics"];
    const auto symbolsFound = [&](const std::string &query) {
        server.request(2, "workspace/symbol", {{"query", query}});
        std::vector<std::string> found;
        const json answer = server.responseTo(2);
        for (const json &symbol : answer["result"]) {
            const json &location = symbol["location"];
            found.push_back(location["uri"].get<std::string>() + ":"
                            + std::to_string(location["range"]["start"]["line"].get<int>() + 1)
                            + " " + symbol["name"].get<std::string>());
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(symbolsFound(""), expected);
    std::vector<std::string> sailors;
    std::copy_if(expected.begin(), expected.end(), std::back_inserter(sailors),
                 [](const std::string &s) { return s.ends_with("a sailor"); });
    ASSERT_EQ(sailors.size(), 1u);
    EXPECT_EQ(symbolsFound("SAILOR"), sailors);

    const auto reset = std::find_if(diagnostics.begin(), diagnostics.end(), [](const json &d) {
        return d.value("code", "") == "World.reset-other-area";
    });
    ASSERT_NE(reset, diagnostics.end());
    // On the reset's mobile, which the docks define: what it is, from the file on disk.
    const std::string text = readFile(world / "market.are");
    const std::size_t vnum = text.find("M 0 3050") + 4;
    const int character = int(vnum - text.rfind('\n', vnum) - 1);
    server.request(
        3, "textDocument/hover",
        {{"textDocument", {{"uri", market}}},
         {"position", {{"line", (*reset)["range"]["start"]["line"]}, {"character", character}}}});
    const std::string hover = server.responseTo(3)["result"]["contents"]["value"];
    // The Markdown's escapes taken out.
    std::string shown;
    for (std::size_t at = 0; at < hover.size(); ++at)
        shown += hover[at] == '\\' && at + 1 < hover.size() ? hover[++at] : hover[at];
    EXPECT_NE(shown.find("mobile 3050 \"a sailor\" of docks.are, line 4"), std::string::npos)
        << hover;
    const std::optional<cli::HelpSummary> help = cli::Help_for("World.reset-other-area");
    ASSERT_TRUE(help && !help->meaning.empty());
    EXPECT_NE(shown.find((*reset)["message"].get<std::string>() + "\n\n" + help->meaning),
              std::string::npos)
        << hover;
}

// Going to a vnum another area defines, a symbol search and the vnum's references give the
// same ranges whether the client has that area open or not: the vnum's token and the record,
// counted as the client counts lines (a carriage return alone ends one for it, not for the
// checker).
TEST_F(DocumentsTest, PlacesInAnotherAreaAreTheSameOpenOrNot)
{
    const fs::path world = fs::path(ZQ_TEST_DATA_DIR) / "world";
    for (const std::string file : {"area.lst", "market.are", "tower.are"})
        fs::copy_file(world / file, m_folder / file);
    std::string docks = readFile(world / "docks.are");
    ASSERT_EQ(docks.find("~\n\n#MOBILES\n#3050\n"), docks.find('~'));
    docks.replace(docks.find("\n\n"), 2, "\n\r");
    WriteTestFile((m_folder / "docks.are").string(), docks);

    LspProcess server(m_folder.string());
    server.initialize();
    const std::string market = uriOf(m_folder / "market.are");
    const std::string marketText = readFile(m_folder / "market.are");
    server.notify("textDocument/didOpen", openParams(market, asClientText(marketText)));
    server.diagnosticsFor(market);
    const std::size_t vnum = marketText.find("M 0 3050") + 4;
    const json onTheMobile = {
        {"textDocument", {{"uri", market}}},
        {"position",
         {{"line", std::count(marketText.begin(), marketText.begin() + vnum, '\n')},
          {"character", vnum - marketText.rfind('\n', vnum) - 1}}}};
    int id = 1;
    const auto places = [&] {
        json found;
        server.request(++id, "textDocument/definition", onTheMobile);
        found["definition"] = server.responseTo(id)["result"];
        server.request(++id, "workspace/symbol", {{"query", "sailor"}});
        const json symbols = server.responseTo(id);
        for (const json &symbol : symbols["result"])
            found["symbols"].push_back(symbol["location"]);
        json withDeclaration = onTheMobile;
        withDeclaration["context"] = {{"includeDeclaration", true}};
        server.request(++id, "textDocument/references", withDeclaration);
        found["references"] = server.responseTo(id)["result"];
        return found;
    };

    const json unopened = places();
    const std::string docksUri = uriOf(m_folder / "docks.are");
    EXPECT_EQ(unopened["definition"]["uri"], docksUri);
    const json &vnumRange = unopened["definition"]["range"];
    EXPECT_EQ(vnumRange["start"], json({{"line", 3}, {"character", 0}})) << unopened;
    EXPECT_EQ(vnumRange["end"]["line"], 3) << unopened;
    EXPECT_GE(vnumRange["end"]["character"], 4) << unopened;
    ASSERT_EQ(unopened["symbols"].size(), 1u) << unopened;
    EXPECT_EQ(unopened["symbols"][0]["range"]["start"], vnumRange["start"]) << unopened;
    // The market's own reset, then the docks' mobile and its reset "M 0 3050 1 3051".
    const std::size_t reset = docks.find("M 0 3050");
    const long resetLine = std::count(docks.begin(), docks.begin() + reset, '\n') + 1;
    const json docksReset = {{"start", {{"line", resetLine}, {"character", 4}}},
                             {"end", {{"line", resetLine}, {"character", 8}}}};
    ASSERT_EQ(unopened["references"].size(), 3u) << unopened;
    EXPECT_EQ(unopened["references"][0]["uri"], market) << unopened;
    EXPECT_EQ(unopened["references"][1], json({{"uri", docksUri}, {"range", vnumRange}}));
    EXPECT_EQ(unopened["references"][2], json({{"uri", docksUri}, {"range", docksReset}}));

    server.notify("textDocument/didOpen", openParams(docksUri, asClientText(docks)));
    server.diagnosticsFor(docksUri);
    EXPECT_EQ(places(), unopened);
}

// More findings than a client can show: the first ten thousand, and a note of the rest.
TEST_F(DocumentsTest, AFloodOfFindingsIsCutShortWithANote)
{
    std::string text = "#AREA Zone~\n#MOBILES\n";
    for (int vnum = 3000; vnum < 13010; ++vnum)
        bench::appendMobile(text, vnum, true);
    text += "#0\n#$\n";
    LspProcess server(m_folder.string());
    server.initialize();
    server.notify("textDocument/didOpen", openParams("untitled:flood", text));
    const json diagnostics = server.diagnosticsFor("untitled:flood")["diagnostics"];
    ASSERT_EQ(diagnostics.size(), 10001u);
    EXPECT_EQ(diagnostics[9999]["severity"], 1);
    EXPECT_EQ(diagnostics[10000]["severity"], 3);
    EXPECT_EQ(diagnostics[10000]["message"],
              "10 more errors and warnings from here on are not shown; zqcheck-cli lists them "
              "all.");
}

}  // namespace
}  // namespace zq::lsp
