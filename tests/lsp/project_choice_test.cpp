// The project file .zqcheck chooses the diagnostics the server publishes as it chooses
// zqcheck-cli's findings: kinds and readers left out, errors only, its own constants and
// world; a mistake in it is said once and leaves every finding in.

#include "lsp_process.h"

#include "../support/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace zq::lsp {
namespace {

namespace fs = std::filesystem;

// One error (a bad flag name), one warning of the resets (a mobile of limbo) and one of the
// rooms (two exits the same way).
const std::string kArea = ReadTestFile(ZQ_TEST_DATA_DIR "/choice/docks.are");

using Codes = std::multiset<std::string>;

Codes codesOf(const json &published)
{
    Codes codes;
    for (const json &d : published["diagnostics"]) {
        if (d.contains("code"))
            codes.insert(d["code"].get<std::string>());
    }
    return codes;
}

class ProjectChoiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = TestScratchFolder("zq-lsp-project");
        fs::create_directories(m_folder / "areas");
        m_uri = "file://" + (m_folder / "areas" / "docks.are").string();
    }
    void TearDown() override { fs::remove_all(m_folder); }

    void write(const std::string &name, const std::string &bytes)
    {
        WriteTestFile((m_folder / name).string(), bytes);
    }

    // What the server publishes for the area, opened in a server of its own (or changed to
    // `version` in `server`).
    json open(LspProcess &server)
    {
        server.notify(
            "textDocument/didOpen",
            {{"textDocument",
              {{"uri", m_uri}, {"languageId", "zqarea"}, {"version", 1}, {"text", kArea}}}});
        return server.diagnosticsFor(m_uri);
    }
    json change(LspProcess &server, int version)
    {
        server.notify("textDocument/didChange",
                      {{"textDocument", {{"uri", m_uri}, {"version", version}}},
                       {"contentChanges", {{{"text", std::string(kArea) + "\n"}}}}});
        return server.diagnosticsFor(m_uri);
    }

    fs::path m_folder;
    std::string m_uri;
};

TEST_F(ProjectChoiceTest, WhatTheProjectFileLeavesOutIsNotPublished)
{
    const Codes all = {"Fread_number.bad-format", "Fread_rooms.same-direction",
                       "Load_resets.mobile-in-limbo"};
    struct Case {
        const char *project;  // nullptr: none
        Codes codes;
    };
    const Case cases[] = {
        {nullptr, all},
        {"disable = Load_resets.mobile-in-limbo\n",
         {"Fread_number.bad-format", "Fread_rooms.same-direction"}},
        {"disable = Fread_rooms, Fread_number\n", {"Load_resets.mobile-in-limbo"}},
        {"severity = error\n", {"Fread_number.bad-format"}},
    };
    for (const Case &c : cases) {
        fs::remove(m_folder / ".zqcheck");
        if (c.project)
            write(".zqcheck", c.project);
        LspProcess server(m_folder.string());
        server.initialize();
        EXPECT_EQ(codesOf(open(server)), c.codes) << (c.project ? c.project : "none");
    }
}

TEST_F(ProjectChoiceTest, TheProjectsConstantsAndWorldAreTaken)
{
    // Its list names another area first that defines the docks' room too.
    fs::create_directories(m_folder / "lists");
    write("areas/bits.lst", "ROOM_BOGUS 4\nNULL\n");
    write("lists/world.lst", "../areas/far.are\n../areas/docks.are\n$\n");
    write("areas/far.are", "#ROOMS\n#3001\nFar~\n~\n0 0 0 0 0 0\nS\n#0\n#$\n");
    write(".zqcheck", "constants = areas/bits.lst\nworld = lists/world.lst\n");
    {
        LspProcess server(m_folder.string());
        server.initialize();
        // The hover of a name the project's list knows says where it came from.
        open(server);
        server.request(
            1, "textDocument/hover",
            {{"textDocument", {{"uri", m_uri}}}, {"position", {{"line", 6}, {"character", 4}}}});
        const std::string hover =
            server.responseTo(1)["result"]["contents"]["value"].get<std::string>();
        EXPECT_TRUE(hover.starts_with("**ROOM\\_BOGUS** = 4")) << hover;
        EXPECT_TRUE(hover.ends_with("from " + (m_folder / "areas" / "bits.lst").string())) << hover;
    }
    {
        LspProcess server(m_folder.string());
        server.initialize();
        // Its exits lead to the room as the world knows it first, which has none back.
        EXPECT_EQ(codesOf(open(server)),
                  (Codes{"Fread_rooms.same-direction", "Load_resets.mobile-in-limbo",
                         "World.vnum-in-two-areas", "World.one-way-exit", "World.one-way-exit"}));
    }
    // The server's --constants goes over the project's; "disable" acts on the world's too.
    write("areas/none.lst", "NOTHING 1\nNULL\n");
    write(".zqcheck", "constants = areas/bits.lst\nworld = lists/world.lst\ndisable = World\n");
    LspProcess server(m_folder.string(), {"--constants", "areas/none.lst"});
    server.initialize();
    EXPECT_EQ(codesOf(open(server)),
              (Codes{"Fread_number.bad-format", "Fread_rooms.same-direction",
                     "Load_resets.mobile-in-limbo"}));
}

// The world's areas the client has not opened are read with the project's constants too: a
// reset there names the pier by a name only the project's list gives.
TEST_F(ProjectChoiceTest, UnopenedAreasAreReadWithTheProjectsConstants)
{
    fs::create_directories(m_folder / "lists");
    write("areas/bits.lst", "ROOM_BOGUS 4\nPIER 3001\nNULL\n");
    write("lists/world.lst", "../areas/far.are\n../areas/docks.are\n$\n");
    write("areas/far.are", "#AREA Far~\n#RESETS\nO 0 10 1 PIER\nS\n#$\n");
    write(".zqcheck", "constants = areas/bits.lst\nworld = lists/world.lst\n");
    LspProcess server(m_folder.string());
    server.initialize();
    open(server);
    server.request(1, "textDocument/references",
                   {{"textDocument", {{"uri", m_uri}}},
                    {"position", {{"line", 2}, {"character", 1}}},
                    {"context", {{"includeDeclaration", false}}}});
    const json found = server.responseTo(1)["result"];
    const json pier = {
        {"uri", "file://" + (m_folder / "areas" / "far.are").string()},
        {"range",
         {{"start", {{"line", 2}, {"character", 9}}}, {"end", {{"line", 2}, {"character", 13}}}}}};
    // The pier's two exits and the docks' reset, then the far area's reset.
    ASSERT_EQ(found.size(), 4u) << found;
    EXPECT_EQ(found[2]["uri"], m_uri) << found;
    EXPECT_EQ(found[3], pier) << found;
}

TEST_F(ProjectChoiceTest, AMistakeIsSaidOnceAndEveryFindingStays)
{
    write(".zqcheck", "disable = Fread_rooms\nshow = all\n");
    LspProcess server(m_folder.string());
    server.initialize();
    server.notify("textDocument/didOpen",
                  {{"textDocument",
                    {{"uri", m_uri}, {"languageId", "zqarea"}, {"version", 1}, {"text", kArea}}}});
    std::vector<json> before;
    const json published = server.receiveUntil(
        [&](const json &m) { return m.value("method", "") == "textDocument/publishDiagnostics"; },
        &before);
    EXPECT_EQ(codesOf(published["params"]).size(), 3u);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0]["method"], "window/showMessage");
    EXPECT_EQ(before[0]["params"]["type"], 1);
    EXPECT_EQ(before[0]["params"]["message"],
              "zqcheck-lsp: " + (m_folder / ".zqcheck").string()
                  + ":2: unknown key 'show' (the keys are disable, severity, constants and "
                    "world); every finding is shown until it is mended");

    // Checked again, the same mistake is not said again; mended, the choice holds.
    std::vector<json> between;
    server.notify("textDocument/didChange",
                  {{"textDocument", {{"uri", m_uri}, {"version", 2}}},
                   {"contentChanges", {{{"text", std::string(kArea) + "\n"}}}}});
    server.receiveUntil(
        [&](const json &m) { return m.value("method", "") == "textDocument/publishDiagnostics"; },
        &between);
    EXPECT_TRUE(between.empty()) << between.front().dump();
    write(".zqcheck", "disable = Fread_rooms\n");
    EXPECT_EQ(codesOf(change(server, 3)),
              (Codes{"Fread_number.bad-format", "Load_resets.mobile-in-limbo"}));
}

}  // namespace
}  // namespace zq::lsp
