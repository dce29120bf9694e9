// How zqcheck-cli reads an area: what it takes, what it refuses and why, and what a file
// that shrinks under the check gives.

#include "cli/area_input.h"

#include "../support/test_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace zq::cli {
namespace {

namespace fs = std::filesystem;

class AreaInputTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder =
            fs::temp_directory_path() / ("zqcheck-area-input-test-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string path(const char *name) const { return (m_folder / name).string(); }

    fs::path m_folder;
};

TEST_F(AreaInputTest, ReadsAndMapsRegularFilesAndRefusesAllElseWithoutWaiting)
{
    std::string everyByte;
    for (int c = 0; c < 256; ++c)
        everyByte += static_cast<char>(c);
    WriteTestFile(path("area.are"), everyByte);
    WriteTestFile(path("empty.are"), "");
    fs::create_directory(path("folder.are"));
    ASSERT_EQ(mkfifo(path("pipe.are").c_str(), 0600), 0);

    struct Case {
        std::string path;
        std::uint64_t limit;
        std::string bytes;
        std::string failure;
    };
    const Case cases[] = {
        {path("area.are"), kDefaultSizeLimit, everyByte, ""},
        {path("area.are"), 256, everyByte, ""},
        {path("area.are"), 255, "", "larger than the limit of 255 bytes (see --max-size)"},
        {path("empty.are"), kDefaultSizeLimit, "", ""},
        {path("folder.are"), kDefaultSizeLimit, "", "Is a directory"},
        {path("pipe.are"), kDefaultSizeLimit, "", "Not a regular file"},  // no writer comes
        {"/dev/zero", kDefaultSizeLimit, "", "Not a regular file"},
        {path("missing.are"), kDefaultSizeLimit, "", "No such file or directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
        const FileBytes read = Read_area_file(c.path, c.limit);
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(read.failure, c.failure);
        // Read into the room of a longer file's bytes, and of a shorter one's, the same.
        for (const std::string &room : {std::string(1000, 'x'), std::string(3, 'y')}) {
            const FileBytes reused = Read_area_file(c.path, c.limit, room);
            EXPECT_EQ(reused.bytes, c.bytes);
            EXPECT_EQ(reused.failure, c.failure);
        }
        MappedArea mapped;
        EXPECT_EQ(mapped.open(c.path, c.limit).failure, c.failure);
        EXPECT_EQ(mapped.bytes(), c.bytes);
        EXPECT_FALSE(mapped.changed());
    }
    EXPECT_TRUE(Read_area_file(path("missing.are"), kDefaultSizeLimit).missing);

    // A file whose size reads as 0 is read all the same.
    MappedArea status;
    EXPECT_TRUE(status.open("/proc/self/status", kDefaultSizeLimit).read());
    EXPECT_TRUE(status.bytes().starts_with("Name:"));
    EXPECT_TRUE(Read_area_file("/proc/self/status", kDefaultSizeLimit).bytes.starts_with("Name:"));
}

// Another program cuts the file short while the check reads its mapping: the pages past its
// new end read as zeros instead of ending the program, and the area says it changed.
TEST_F(AreaInputTest, AFileThatShrinksWhileMappedIsReadToItsEndAndSaysItChanged)
{
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::string bytes(4 * page, 'x');
    WriteTestFile(path("area.are"), bytes);
    {
        MappedArea area;
        ASSERT_TRUE(area.open(path("area.are"), kDefaultSizeLimit).read());
        ASSERT_EQ(area.bytes(), bytes);
        EXPECT_FALSE(area.changed());

        fs::resize_file(path("area.are"), page + 10);
        const std::string_view seen = area.bytes();
        ASSERT_EQ(seen.size(), bytes.size());
        EXPECT_EQ(seen.substr(0, page + 10), bytes.substr(0, page + 10));
        EXPECT_EQ(seen.substr(2 * page), std::string(2 * page, '\0'));
        EXPECT_TRUE(area.changed());
    }

    // The next file mapped starts afresh.
    WriteTestFile(path("other.are"), bytes);
    MappedArea other;
    ASSERT_TRUE(other.open(path("other.are"), kDefaultSizeLimit).read());
    EXPECT_EQ(other.bytes(), bytes);
    EXPECT_FALSE(other.changed());
}

}  // namespace
}  // namespace zq::cli
