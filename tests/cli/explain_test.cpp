// zqcheck-cli --explain and --list-kinds print the built-in help pages.

#include "cli_process.h"

#include "checker/message_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zq::cli {
namespace {

// The first argument of Run_cli in these tests. None of them names an area file, so nothing here
// depends on what lies in the directory.
const std::string kHere = ZQ_SOURCE_DIR;

TEST(ExplainTest, PrintsThePageOfAKindNamedByKeyOrByItsMessage)
{
    // One page, three ways to ask for it: by key, by the message with its numbers filled in (1 and
    // 8 where the format has %d), and by that message with a line break still at its end, as a
    // copied report line may have.
    for (const char *argument :
         {"--explain Load_resets.bad-door-exit", "--explain='Load_resets: bad exit #1 (8)'",
          "--explain 'Load_resets: bad exit #1 (8)\n'"}) {
        SCOPED_TRACE(argument);
        const CliOutput output = Run_cli(kHere, argument);
        EXPECT_EQ(output.status, 0);
        EXPECT_EQ(output.errors, "");
        // The page shows the format with its %d, not the numbers given in the argument.
        EXPECT_TRUE(output.text.starts_with("Load_resets.bad-door-exit\n"
                                            "  Load_resets: bad exit #%d (%d)\n\n"));
        EXPECT_NE(output.text.find("Before:\n    D 0 3054 DIR_EAST DOOR_CLOSED_UNLOCKED\n"),
                  std::string::npos);
        EXPECT_NE(output.text.find("After:\n    D 0 3054 DIR_WEST"), std::string::npos);
    }
}

TEST(ExplainTest, AnUnknownKindIsAUsageError)
{
    const CliOutput unknown = Run_cli(kHere, "--explain Load_rooms.no-such-kind");
    // An unknown kind leaves standard text empty, so the status and the error text alone carry the
    // failure.
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.text, "");
    EXPECT_EQ(unknown.errors,
              "zqcheck-cli: no message kind 'Load_rooms.no-such-kind' "
              "(zqcheck-cli --list-kinds lists them)\n"
              "Try 'zqcheck-cli --help' for more information.\n");
    const CliOutput missing = Run_cli(kHere, "--explain");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.errors,
              "zqcheck-cli: --explain needs a message kind\n"
              "Try 'zqcheck-cli --help' for more information.\n");
}

TEST(ExplainTest, ListKindsGivesEveryKindWithItsSummary)
{
    const CliOutput output = Run_cli(kHere, "--list-kinds");
    EXPECT_EQ(output.status, 0);
    EXPECT_EQ(output.errors, "");
    // Each kind takes exactly one line, so a summary broken over two lines or a last line without
    // its newline fails here. The cast is there because std::count gives a signed number and
    // size() an unsigned one.
    EXPECT_EQ(static_cast<std::size_t>(std::count(output.text.begin(), output.text.end(), '\n')),
              Message_kinds().size());
    EXPECT_NE(
        output.text.find("Load_rooms.vnum-repeated            Two rooms have the same vnum.\n"),
        std::string::npos);
}

}  // namespace
}  // namespace zq::cli
