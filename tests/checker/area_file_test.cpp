// Check runs over files on disk: what a run says about a file it cannot read whole.

#include "../support/built_in_constants.h"
#include "../support/test_files.h"
#include "checker/check_area.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace zq {
namespace {

namespace fs = std::filesystem;

// What the expected reports below start with, also when the area could not be opened.
const std::string kBanner = "Area Syntax Checker v2.0       ZQMUD v2.0\n";

// Gives each test a new folder of its own under the system's temporary one and removes it with its
// contents afterwards, so files of one test cannot affect another.
class AreaFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the six X's, so it needs a writable buffer;
        // the string holds the finished name afterwards.
        std::string pattern = (fs::temp_directory_path() / "area_file_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string PathOf(const std::string &name) const { return (m_folder / name).string(); }

    fs::path m_folder;
};

// Nothing is opened that could block or never end, and the library writes nothing to
// standard error: the reason comes back with the report.
TEST_F(AreaFile, AFileThatCannotBeReadWholeIsReportedWithItsReason)
{
    fs::create_directory(PathOf("folder.are"));
    // Opening a pipe to read waits until someone opens it to write. Nobody does so here, so a
    // check that opened it would hang the test.
    ASSERT_EQ(mkfifo(PathOf("pipe.are").c_str(), 0600), 0);
    const struct {
        std::string path;
        const char *reason;
    } cases[] = {
        {PathOf("missing.are"), "No such file or directory"},
        {PathOf("folder.are"), "Is a directory"},
        {PathOf("pipe.are"), "Not a regular file"},
        {"/dev/zero", "Not a regular file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        // The capture has to be ended by GetCapturedStderr before the next round starts another
        // one, since only one can run at a time.
        testing::internal::CaptureStderr();
        const CheckResult result = Check_area_file(c.path, Built_in_constants());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(result.opened);
        EXPECT_EQ(result.failure, c.reason);
        EXPECT_EQ(result.report,
                  kBanner + "Boot_db: cannot open " + c.path + ": " + c.reason + "\nFinished.\n");
        ASSERT_EQ(result.findings.size(), 1u);
        EXPECT_EQ(result.findings[0].kind, FindingKind::Error);
    }
}

TEST_F(AreaFile, EveryByteOfARegularFileIsRead)
{
    // The end mark "#$" comes first, so what follows it must add nothing to the report. The 256
    // values include the zero byte and 0xff, which a signed char would hold as -1.
    std::string bytes = "#$";
    for (int value = 0; value < 256; ++value)
        bytes += static_cast<char>(value);
    const std::string path = PathOf("all.are");
    WriteTestFile(path, bytes);
    const CheckResult result = Check_area_file(path, Built_in_constants());
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(result.report, kBanner + "Finished.\n");
}

TEST_F(AreaFile, AStreamIsCheckedToItsEndUnderTheNameGiven)
{
    std::FILE *stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    std::fputs("#AREA Docks~\n#$\n", stream);
    // Between writing and reading the same stream C asks for a repositioning; this one also brings
    // the text back to its start.
    std::rewind(stream);
    EXPECT_EQ(Check_area_stream(stream, "<stdin>", Built_in_constants()).report,
              kBanner + "Loaded Area.\nFinished.\n");
    // The stream still belongs to the caller after the check, which leaves it open.
    std::fclose(stream);

    // A stream open for writing only fails at its first read.
    std::FILE *writeOnly = std::fopen(PathOf("out.are").c_str(), "w");
    ASSERT_NE(writeOnly, nullptr);
    const CheckResult result = Check_area_stream(writeOnly, "<stdin>", Built_in_constants());
    std::fclose(writeOnly);
    EXPECT_FALSE(result.opened);
    EXPECT_EQ(result.report,
              kBanner + "Boot_db: cannot open <stdin>: Bad file descriptor\nFinished.\n");
}

}  // namespace
}  // namespace zq
