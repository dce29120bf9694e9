// zqcheck-lsp under two real clients: a headless Neovim with its own LSP client, and Emacs
// in batch mode with eglot. Each must show the findings zqcheck-cli reports for the same
// files, on the example with common mistakes and on a world of three areas.

#include "../cli/cli_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace zq::lsp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Findings as "LINE SEVERITY KIND MESSAGE" lines, in order.
using FindingLines = std::vector<std::string>;

std::string line(int number, const std::string &severity, const std::string &kind,
                 const std::string &message)
{
    return std::to_string(number) + " " + severity + " " + kind + " " + message;
}

FindingLines sorted(FindingLines lines)
{
    std::sort(lines.begin(), lines.end(), [](const std::string &a, const std::string &b) {
        const int lineA = std::stoi(a), lineB = std::stoi(b);
        return lineA != lineB ? lineA < lineB : a < b;
    });
    return lines;
}

// What zqcheck-cli --format=json, run in `folder` on `arguments`, reports for `file`.
FindingLines ofCli(const fs::path &folder, const std::string &arguments, const std::string &file)
{
    const cli::CliOutput output = cli::Run_cli(folder.string(), "--format=json " + arguments);
    const json parsed = json::parse(output.text);
    const bool world = parsed.is_object();
    FindingLines lines;
    for (const json &checked : world ? parsed["files"] : parsed) {
        if (checked["path"] != file)
            continue;
        for (const json &f : checked["findings"]) {
            if (f["severity"] != "summary")
                lines.push_back(line(f["line"], f["severity"], f["kind"], f["message"]));
        }
    }
    if (world) {
        for (const json &f : parsed["world"]["findings"]) {
            if (f["path"] == file)
                lines.push_back(line(f["line"], "warning", f["kind"], f["message"]));
        }
    }
    return sorted(lines);
}

// Runs a client's script on `files` in `root`, with `queries` for hover, definition and
// references; its standard output is one JSON object.
json runClient(const std::string &command, const fs::path &root,
               const std::vector<std::string> &files, const json &queries = json::array())
{
    const fs::path scratch =
        fs::temp_directory_path() / ("zq-lsp-client-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    std::string arguments = " '" ZQ_LSP_PATH "' '" + root.string() + "'";
    for (const std::string &file : files)
        arguments += " '" + file + "'";
    // A home of its own, so no configuration of the machine's user is read or written.
    const std::string run = "cd '" + root.string() + "' && ZQ_QUERIES='" + queries.dump()
        + "' HOME='" + scratch.string() + "' XDG_CACHE_HOME='" + scratch.string()
        + "' XDG_STATE_HOME='" + scratch.string() + "' XDG_DATA_HOME='" + scratch.string()
        + "' timeout 90 " + command + arguments + " > '" + (scratch / "out").string() + "' 2> '"
        + (scratch / "err").string() + "'";
    const int status = std::system(run.c_str());
    const std::string out = ReadTestFile((scratch / "out").string());
    const std::string errors = ReadTestFile((scratch / "err").string());
    fs::remove_all(scratch);
    EXPECT_EQ(status, 0) << errors;
    const std::size_t start = out.find('{');
    if (start == std::string::npos) {
        ADD_FAILURE() << "the client printed no result: " << out << errors;
        return json::object();
    }
    return json::parse(out.substr(start));
}

const std::string kClients = ZQ_SOURCE_DIR "/tests/lsp/clients/";
const std::string kNeovim =
    "nvim --headless --clean -c 'luafile " + kClients + "neovim_client.lua'";
const std::string kEmacs = "emacs --batch -l '" + kClients + "emacs_client.el'";

FindingLines ofNeovim(const json &diagnostics)
{
    FindingLines lines;
    for (const json &d : diagnostics) {
        EXPECT_EQ(d["source"], "zqcheck");
        if (d["severity"] == 4)
            continue;  // where reading stops: no finding
        lines.push_back(
            line(d["line"], d["severity"] == 1 ? "error" : "warning", d["code"], d["message"]));
    }
    return sorted(lines);
}

// Eglot shows a diagnostic as "SOURCE [CODE]: MESSAGE".
FindingLines ofEmacs(const json &diagnostics)
{
    FindingLines lines;
    for (const json &d : diagnostics) {
        if (d["type"] == "eglot-note")
            continue;  // where reading stops: no finding
        const std::string text = d["text"];
        const std::string prefix = "zqcheck [";
        const std::size_t close = text.find("]: ");
        EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
        if (close == std::string::npos)
            continue;
        lines.push_back(line(d["line"], d["type"] == "eglot-error" ? "error" : "warning",
                             text.substr(prefix.size(), close - prefix.size()),
                             text.substr(close + 3)));
    }
    return sorted(lines);
}

struct Client {
    const char *name;
    std::string command;
    FindingLines (*findings)(const json &);
};

// What zqcheck-cli --symbols says of `file`: its records as "KIND #VNUM NAME LINE", and the
// places ("FILE:LINE") of its records and references of mobile `vnum`.
struct CliSymbols {
    std::vector<std::string> records;
    std::vector<std::string> placesOfMobile;
};

CliSymbols ofCliSymbols(const fs::path &folder, const std::string &file, int vnum)
{
    const json parsed = json::parse(cli::Run_cli(folder.string(), "--symbols " + file).text)[0];
    CliSymbols symbols;
    for (const json &record : parsed["records"]) {
        const std::string name = record["name"];
        symbols.records.push_back(
            record["kind"].get<std::string>() + " #" + std::to_string(record["vnum"].get<int>())
            + (name.empty() ? "" : " " + name) + " " + std::to_string(record["line"].get<int>()));
        if (record["kind"] == "mobile" && record["vnum"] == vnum)
            symbols.placesOfMobile.push_back(file + ":"
                                             + std::to_string(record["line"].get<int>()));
    }
    for (const json &reference : parsed["references"]) {
        if (reference["target"]["kind"] == "mobile" && reference["target"]["vnum"] == vnum)
            symbols.placesOfMobile.push_back(file + ":"
                                             + std::to_string(reference["line"].get<int>()));
    }
    return symbols;
}

std::vector<std::string> ofClientSymbols(const json &symbols)
{
    std::vector<std::string> records;
    for (const json &record : symbols)
        records.push_back(record["detail"].get<std::string>() + " "
                          + record["name"].get<std::string>() + " "
                          + std::to_string(record["line"].get<int>()));
    return records;
}

const Client kBothClients[] = {{"neovim", kNeovim, ofNeovim}, {"emacs", kEmacs, ofEmacs}};

TEST(ClientsTest, BothClientsShowTheFindingsOfTheCommonMistakes)
{
    const fs::path examples = fs::path(ZQ_SOURCE_DIR) / "examples";
    const FindingLines expected = ofCli(examples, "common-mistakes.are", "common-mistakes.are");
    ASSERT_GT(expected.size(), 5u);
    for (const Client &client : kBothClients) {
        SCOPED_TRACE(client.name);
        const json result = runClient(client.command, examples, {"common-mistakes.are"});
        EXPECT_EQ(client.findings(result["diagnostics"]["common-mistakes.are"]), expected);
    }
}

TEST(ClientsTest, BothClientsShowTheWarningsOfAWorldOfThreeAreas)
{
    const fs::path world = fs::path(ZQ_TEST_DATA_DIR) / "world";
    const std::vector<std::string> files = {"docks.are", "market.are", "tower.are"};
    for (const Client &client : kBothClients) {
        SCOPED_TRACE(client.name);
        const json result = runClient(client.command, world, files);
        for (const std::string &file : files) {
            SCOPED_TRACE(file);
            const FindingLines expected = ofCli(world, "--world area.lst", file);
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(client.findings(result["diagnostics"][file]), expected);
        }
    }
}

// In the world: the outline of each area, and on the market's reset of mobile 3050, which
// the docks define, what it names (hover), where (definition) and every place that names it
// in the world (references) — as zqcheck-cli --symbols reads the three files.
TEST(ClientsTest, BothClientsFindTheirWayThroughAWorld)
{
    const fs::path world = fs::path(ZQ_TEST_DATA_DIR) / "world";
    const std::vector<std::string> files = {"docks.are", "market.are", "tower.are"};
    const std::string market = ReadTestFile((world / "market.are").string());
    const std::size_t reset = market.find("M 0 3050");
    ASSERT_NE(reset, std::string::npos);
    const int line = int(std::count(market.begin(), market.begin() + std::ptrdiff_t(reset), '\n'));
    const int character = int(reset - market.rfind('\n', reset) - 1) + 5;
    const json queries =
        json::array({{{"file", "market.are"}, {"line", line}, {"character", character}}});

    std::vector<std::string> places;
    for (const std::string &file : files) {
        const std::vector<std::string> found = ofCliSymbols(world, file, 3050).placesOfMobile;
        places.insert(places.end(), found.begin(), found.end());
    }
    std::sort(places.begin(), places.end());
    ASSERT_GE(places.size(), 2u);
    for (const Client &client : kBothClients) {
        SCOPED_TRACE(client.name);
        const json result = runClient(client.command, world, files, queries);
        for (const std::string &file : files) {
            SCOPED_TRACE(file);
            EXPECT_EQ(ofClientSymbols(result["symbols"][file]),
                      ofCliSymbols(world, file, 0).records);
        }
        ASSERT_EQ(result["queries"].size(), 1u);
        const json &answer = result["queries"][0];
        EXPECT_NE(answer["hover"].get<std::string>().find(
                      "mobile 3050 \"a sailor\" of docks.are, line 4"),
                  std::string::npos)
            << answer["hover"];
        EXPECT_EQ(answer["definition"], json::array({"docks.are:4"}));
        EXPECT_EQ(answer["references"].get<std::vector<std::string>>(), places);
    }
}

}  // namespace
}  // namespace zq::lsp
