// zqcheck-cli --map: the room map as a standalone SVG file.

#include "../support/regex_captures.h"
#include "cli_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Whether an XML parser reads `text` as a well-formed document.
bool isWellFormedXml(const std::string &text)
{
    // The process id keeps test processes that run at the same time from writing over each other's
    // file.
    const fs::path file = fs::temp_directory_path() / ("zqcheck-map-" + std::to_string(getpid()));
    WriteTestFile(file.string(), text);
    // Needs xmllint on the path: without it the shell returns a nonzero status, and the text
    // counts as malformed.
    const int status = std::system(("xmllint --noout '" + file.string() + "'").c_str());
    fs::remove(file);
    return status == 0;
}

TEST(MapCommandTest, DrawsAnAreaAsSvgWithAGroupPerRoomAndAPathPerExit)
{
    const auto run = zq::cli::Run_cli(ZQ_SOURCE_DIR "/examples", "--map midgaard-docks.are");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(isWellFormedXml(run.text));
    // The order counts as well as the set: rooms come out by rising vnum, each once.
    EXPECT_EQ(Regex_captures(run.text, "<g class=\"room[^\"]*\" data-vnum=\"([0-9]+)\""),
              (std::vector<std::string>{"3050", "3051", "3052", "3053", "3054", "3055", "3056"}));
    // The pattern lets further class names follow "exit", so specially styled exits are counted
    // too.
    EXPECT_EQ(Regex_captures(run.text, "<path class=\"exit[^\"]*\" data-from=\"([0-9]+)\" ").size(),
              15u);
    EXPECT_EQ(Regex_captures(run.text, "data-from=\"3053\" data-to=\"([0-9]+)\" data-dir=\"west\""),
              std::vector<std::string>{"3055"});
    EXPECT_NE(run.text.find("<g class=\"legend\">"), std::string::npos);
}

TEST(MapCommandTest, AWorldIsOnePictureWithTheExitsBetweenItsAreas)
{
    const fs::path out = fs::temp_directory_path() / ("zqcheck-map-" + std::to_string(getpid()));
    const auto run = zq::cli::Run_cli(ZQ_TEST_DATA_DIR "/world",
                                      "--map --world area.lst -o '" + out.string() + "'");
    // With -o the picture goes to the file, and standard output stays empty.
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.text, "");
    const std::string svg = ReadTestFile(out.string());
    // Removed once read, because isWellFormedXml writes its own copy under the same name.
    fs::remove(out);
    EXPECT_TRUE(isWellFormedXml(svg));
    // The lazy .*? stops at the first text element after each panel opens, which is the area's
    // name. A greedy match could run on into a later panel.
    EXPECT_EQ(Regex_captures(svg, "<g class=\"panel\"[^>]*>.*?<text[^>]*>([^<]+)</text>"),
              (std::vector<std::string>{"docks.are", "market.are", "tower.are"}));
    // 3100 stands twice because two of its exits lead to another area, and each gets its own path.
    EXPECT_EQ(Regex_captures(svg, "<path class=\"exit between-areas\" data-from=\"([0-9]+)\""),
              (std::vector<std::string>{"3051", "3100", "3100"}));
    // An exit to a vnum that no area of the world has is still shown, as a label with its
    // direction and target.
    EXPECT_NE(svg.find("north 9901 (no room)"), std::string::npos);
}

TEST(MapCommandTest, WhatCannotBeDrawnIsAClearFailure)
{
    // An input that is not there, -o without --map, and an output that cannot be opened. Only the
    // wrong use of options adds the hint about --help.
    const struct {
        const char *arguments;
        const char *errors;
    } cases[] = {
        {"--map missing.are", "zqcheck-cli: missing.are: No such file or directory\n"},
        {"-o out.svg midgaard-docks.are",
         "zqcheck-cli: -o writes the picture of --map\nTry 'zqcheck-cli --help' for more "
         "information.\n"},
        {"--map midgaard-docks.are -o /nonexistent/folder/out.svg",
         "zqcheck-cli: /nonexistent/folder/out.svg: No such file or directory\n"},
    };
    for (const auto &c : cases) {
        const auto run = zq::cli::Run_cli(ZQ_SOURCE_DIR "/examples", c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.errors, c.errors) << c.arguments;
        // No part of a picture may reach standard output when the run fails.
        EXPECT_EQ(run.text, "") << c.arguments;
    }
}

}  // namespace
