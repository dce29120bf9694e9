// The output formats of zqcheck-cli on findings made by hand: what each prints of them.

#include "cli/report_formats.h"
#include "cli/sarif_format.h"
#include "cli/world_format.h"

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

    EXPECT_EQ(formatGcc(file), "big.are:2147483701: error: Load_rooms: vnum 3001 repeated.\n");
    EXPECT_EQ(formatWorldGcc({file}, world),
              "big.are:2147483702: warning: World: mobile 3001 is loaded by no reset of the "
              "world.\n");
    EXPECT_NE(formatJson({file}).find("\"line\": 2147483701,"), std::string::npos);
    EXPECT_NE(formatWorldJson({file}, world).find("\"line\": 2147483702,"), std::string::npos);
    const std::string sarif = formatSarif({file}, world);
    EXPECT_NE(sarif.find("\"startLine\": 2147483701}"), std::string::npos) << sarif;
    EXPECT_NE(sarif.find("\"startLine\": 2147483702}"), std::string::npos) << sarif;
}

}  // namespace
}  // namespace zq::cli
