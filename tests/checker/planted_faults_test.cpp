// The fault-laden fixtures explain their reports: each planted fault carries, in the notes
// after the closing #$, every message it must produce with the line the finding names, as
//     reports at line 32: Fread_number: bad format 'ACT_SENTINAL'.
// and the check must give exactly those findings, in that order.

#include "../support/built_in_constants.h"
#include "../support/test_files.h"
#include "checker/check_area.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace zq {
namespace {

struct Expected {
    LineNumber line;
    std::string message;

    bool operator==(const Expected &) const = default;
};

void PrintTo(const Expected &expected, std::ostream *out)
{
    *out << "line " << expected.line << ": " << expected.message;
}

// The findings the notes after the closing #$ promise.
std::vector<Expected> Promised(const std::string &area)
{
    const std::size_t end = area.find("\n#$\n");
    std::istringstream notes(end == std::string::npos ? "" : area.substr(end + 4));
    static const std::regex promise(R"(^\s+reports at line (\d+): (.*)$)");
    std::vector<Expected> promised;
    std::smatch match;
    for (std::string line; std::getline(notes, line);) {
        if (std::regex_match(line, match, promise))
            promised.push_back({std::stoi(match[1]), match[2]});
    }
    return promised;
}

std::vector<Expected> Found(const std::string &area)
{
    std::vector<Expected> found;
    for (const Finding &finding : Check_area_text(area, Built_in_constants()).findings) {
        if (finding.kind != FindingKind::Summary)
            found.push_back({finding.line, std::string(finding.message)});
    }
    return found;
}

TEST(PlantedFaults, EachFixtureGivesTheFindingsItsNotesPromise)
{
    for (const char *path : {ZQ_SOURCE_DIR "/examples/common-mistakes.are",
                             ZQ_TEST_DATA_DIR "/areas/every-section.are"}) {
        SCOPED_TRACE(path);
        const std::string area = ReadTestFile(path);
        const std::vector<Expected> promised = Promised(area);
        EXPECT_FALSE(promised.empty());
        EXPECT_EQ(Found(area), promised);
    }
}

}  // namespace
}  // namespace zq
