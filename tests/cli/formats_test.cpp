// The output formats of zqcheck-cli on findings made by hand: what each prints of them.

#include "format_run.h"

#include <gtest/gtest.h>

#include <string>

namespace zq::cli {
namespace {

// Past 2^31 - 1 lines, every format but the report gives the line as it is.
TEST(FormatsTest, LinesPastTheRangeOfAnIntAreGivenWhole)
{
    const LineNumber line = (LineNumber{1} << 31) + 53;
    CheckedFile file{"big.are", {}};
    file.result.report = "Load_rooms: vnum 3001 repeated.\nLINE: -2147483595\n";
    file.result.findings.push_back({"Load_rooms", FindingKind::Error,
                                    "Load_rooms: vnum 3001 repeated.", line,
                                    "Load_rooms.vnum-repeated"});
    const std::vector<WorldFinding> world = {
        {0, line + 1, "World.mobile-never-reset",
         "World: mobile 3001 is loaded by no reset of the world."}};

    EXPECT_EQ(Formatted("gcc", {file}, &world),
              "big.are:2147483701: error: Load_rooms: vnum 3001 repeated.\n"
              "big.are:2147483702: warning: World: mobile 3001 is loaded by no reset of the "
              "world.\n");
    const std::string json = Formatted("json", {file}, &world);
    EXPECT_NE(json.find("\"line\": 2147483701,"), std::string::npos);
    EXPECT_NE(json.find("\"line\": 2147483702,"), std::string::npos);
    const std::string sarif = Formatted("sarif", {file}, &world);
    EXPECT_NE(sarif.find("\"startLine\": 2147483701}"), std::string::npos) << sarif;
    EXPECT_NE(sarif.find("\"startLine\": 2147483702}"), std::string::npos) << sarif;
}

}  // namespace
}  // namespace zq::cli
