// --format=sarif as a code-scanning service reads it from a CI job: files relative to the
// base folder whatever folder the run starts in, standard input under a base of its own,
// fingerprints that stay when nothing about the finding changed, and the pipeline's facts in
// an Azure Pipelines job.

#include "cli_process.h"

#include "../support/test_files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using nlohmann::json;

// One error at line 3 and one warning at line 8 (a mobile of limbo).
const std::string kArea = "#AREA Docks~\n"
                          "#ECONOMY\n"
                          "BOGUS 0\n"
                          "#ROOMS\n#3001\nPier~\n~\n0 0 0 0 0 0\nS\n#0\n"
                          "#RESETS\nM 0 100 1 3001\nS\n#$\n";

// Each test starts with a fresh folder holding area/docks.are, an empty area/sub below it and an
// unrelated folder, elsewhere, so runs can start at, below or beside the file's folder.
class SarifBaseTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = TestScratchFolder("zqcheck-sarif-test");
        fs::create_directories(m_folder / "area" / "sub");
        fs::create_directories(m_folder / "elsewhere");
        m_folder = fs::canonical(m_folder);
        WriteTestFile((m_folder / "area/docks.are").string(), kArea);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // The folder is relative to m_folder, so "." is m_folder itself. Anything on standard error is
    // a test failure, but the log is still returned. Parsing runs with exceptions off: text that
    // is not JSON comes back as a discarded value, which callers can test with is_discarded.
    json run(const std::string &folder, const std::string &arguments, const std::string &input = "")
    {
        const zq::cli::CliOutput output =
            zq::cli::Run_cli((m_folder / folder).string(), "--format=sarif " + arguments, input);
        EXPECT_EQ(output.errors, "") << arguments;
        return json::parse(output.text, nullptr, false);
    }

    fs::path m_folder;
};

// Each result's artifact location and fingerprint.
std::vector<json> places(const json &log)
{
    // Each entry is a two-element array: [0] is the artifact location, [1] the fingerprints. Line
    // numbers are left out, so two logs compare equal when their findings have only moved.
    std::vector<json> found;
    for (const json &result : log["runs"][0]["results"])
        found.push_back({result["locations"][0]["physicalLocation"]["artifactLocation"],
                         result["partialFingerprints"]});
    return found;
}

TEST_F(SarifBaseTest, FilesAreNamedFromTheBaseWhereverTheRunStarts)
{
    const json fromBase = run("area", "docks.are");
    ASSERT_FALSE(fromBase.is_discarded());
    // No --sarif-base is given, so the base is the folder the run starts in. The closing slash
    // counts: resolved against ".../area" without it, "docks.are" would replace "area" instead of
    // going below it.
    EXPECT_EQ(fromBase["runs"][0]["originalUriBaseIds"]["SRCROOT"]["uri"],
              "file://" + (m_folder / "area").string() + "/");
    ASSERT_EQ(places(fromBase).size(), 2u);
    EXPECT_EQ(places(fromBase)[0][0], (json{{"uri", "docks.are"}, {"uriBaseId", "SRCROOT"}}));

    struct Case {
        const char *folder;
        std::string arguments;
    };
    // Both the base and the file are taken from the starting folder. From area/sub, ".." is area
    // and "../docks.are" is area/docks.are, which leaves "docks.are". The third case has a
    // "sub/.." to fold away, the last an absolute path to shorten.
    for (const Case &c :
         {Case{"area/sub", "--sarif-base .. ../docks.are"},
          Case{"elsewhere", "--sarif-base=../area ../area/docks.are"},
          Case{".", "--sarif-base area area/sub/../docks.are"},
          Case{"area", "--sarif-base . " + (m_folder / "area/docks.are").string()}}) {
        const json log = run(c.folder, c.arguments);
        // This compares fingerprints too, so neither the starting folder nor the way the path was
        // typed may enter them.
        EXPECT_EQ(places(log), places(fromBase)) << c.folder << ": " << c.arguments;
        EXPECT_EQ(log["runs"][0]["originalUriBaseIds"], fromBase["runs"][0]["originalUriBaseIds"]);
    }
    // A file outside the base keeps its whole name.
    const json outside = run("area/sub", "../docks.are");
    // Here the base is area/sub, and the file lies above it. The whole object is compared, so a
    // uriBaseId beside the absolute name would fail the test.
    EXPECT_EQ(places(outside)[0][0],
              (json{{"uri", "file://" + (m_folder / "area/docks.are").string()}}));
}

TEST_F(SarifBaseTest, StandardInputIsNamedUnderABaseOfItsOwn)
{
    const json log = run("area", "-", kArea);
    ASSERT_FALSE(log.is_discarded());
    EXPECT_EQ(places(log)[0][0], (json{{"uri", "stdin"}, {"uriBaseId", "STDIN"}}));
    const json &bases = log["runs"][0]["originalUriBaseIds"];
    // Standard input has no folder, so its base carries a description in place of a uri.
    EXPECT_FALSE(bases["STDIN"].contains("uri"));
    EXPECT_TRUE(bases["STDIN"]["description"]["text"].is_string());
}

TEST_F(SarifBaseTest, FingerprintsStayUntilTheFindingChanges)
{
    const std::vector<json> first = places(run("area", "docks.are"));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0][1], first[1][1]);
    EXPECT_EQ(places(run("area", "docks.are")), first);
    // Lines inserted above both findings move them, and nothing else.
    WriteTestFile((m_folder / "area/docks.are").string(), "\n\n\n" + kArea);
    const json moved = run("area", "docks.are");
    EXPECT_EQ(
        moved["runs"][0]["results"][0]["locations"][0]["physicalLocation"]["region"]["startLine"],
        6);
    EXPECT_EQ(places(moved), first);
    // Another token is another finding.
    std::string changed = kArea;
    // The new token is as long as the old and stays on its line, so only the first finding
    // changes; the second must keep its fingerprint.
    changed.replace(changed.find("BOGUS"), 5, "BOGUZ");
    WriteTestFile((m_folder / "area/docks.are").string(), changed);
    const std::vector<json> other = places(run("area", "docks.are"));
    EXPECT_NE(other[0][1], first[0][1]);
    EXPECT_EQ(other[1][1], first[1][1]);
}

TEST_F(SarifBaseTest, AnAzurePipelinesJobNamesItsDefinitionAndPhase)
{
    EXPECT_EQ(run("area", "docks.are")["runs"][0]["automationDetails"],
              (json{{"id", "zqcheck-cli/"}}));
    const std::vector<std::pair<const char *, const char *>> variables = {
        {"TF_BUILD", "True"},
        {"SYSTEM_DEFINITIONID", "12"},
        {"BUILD_DEFINITIONNAME", "areas"},
        {"SYSTEM_PHASEID", "f7c2f6e8-210d-5ee9-43ec-66d414eeddda"},
        {"SYSTEM_PHASENAME", "Job"},
        {"SYSTEM_COLLECTIONURI", "https://dev.azure.com/builders/"},
        {"SYSTEM_TEAMPROJECT", "world"},
        {"BUILD_SOURCEBRANCH", "refs/heads/main"},
        {"BUILD_BUILDID", "7"},
    };
    // The checker sees these through the environment of the test process. They are unset straight
    // after the run, before the comparison, so that later tests in this process do not run as a
    // pipeline job.
    for (const auto &[name, value] : variables)
        ::setenv(name, value, 1);
    const json details = run("area", "docks.are")["runs"][0]["automationDetails"];
    for (const auto &variable : variables)
        ::unsetenv(variable.first);
    // The id joins the last part of the collection address, "builders", with the project "world",
    // definition 12, the phase id, the branch and build 7. The definition and phase names appear
    // only in the properties.
    EXPECT_EQ(
        details,
        (json{{"id",
               "azuredevops/pipeline/build/builders/world/12/"
               "f7c2f6e8-210d-5ee9-43ec-66d414eeddda/refs/heads/main/7"},
              {"properties",
               {{"azuredevops/pipeline/build/buildDefinitionId", "12"},
                {"azuredevops/pipeline/build/buildDefinitionName", "areas"},
                {"azuredevops/pipeline/build/phaseId", "f7c2f6e8-210d-5ee9-43ec-66d414eeddda"},
                {"azuredevops/pipeline/build/phaseName", "Job"}}}}));
}

TEST_F(SarifBaseTest, TheBaseIsAFolderOfASarifRun)
{
    struct Case {
        const char *arguments;
        const char *error;
    };
    // In turn: a name that does not exist, a name that exists but is a file, an empty value, and a
    // good folder given with a format that has no use for it.
    const Case cases[] = {
        {"--format=sarif --sarif-base nowhere docks.are", "--sarif-base: no folder 'nowhere'"},
        {"--format=sarif --sarif-base docks.are docks.are", "--sarif-base: no folder 'docks.are'"},
        {"--format=sarif --sarif-base= docks.are", "--sarif-base needs a folder"},
        {"--format=gcc --sarif-base . docks.are", "--sarif-base sets the folder of --format=sarif"},
    };
    for (const Case &c : cases) {
        const zq::cli::CliOutput output =
            zq::cli::Run_cli((m_folder / "area").string(), c.arguments);
        // The whole of standard error is compared, so a second message would fail the test as
        // well.
        EXPECT_EQ(output.errors,
                  std::string("zqcheck-cli: ") + c.error
                      + "\nTry 'zqcheck-cli --help' for more information.\n");
        EXPECT_EQ(output.status, 2);
    }
}

}  // namespace
