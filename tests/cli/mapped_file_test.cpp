/*
 * Fills a scratch folder with one readable file and paths that cannot be mapped, then has
 * MappedFile open each: the first must give back its exact bytes, the others false and an empty
 * view.
 */
#include "cli/mapped_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zq::cli {
namespace {

namespace fs = std::filesystem;

TEST(MappedFile, MapsARegularFileAndDeclinesAllElse)
{
    const fs::path folder =
        fs::temp_directory_path() / ("zqcheck-mapped-file-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // All 256 byte values, so that a zero byte, a line end or a byte above 127 that was dropped or
    // translated shows in the comparison.
    std::string everyByte;
    for (int c = 0; c < 256; ++c)
        everyByte += static_cast<char>(c);
    std::ofstream(folder / "area.are", std::ios::binary) << everyByte;
    std::ofstream(folder / "empty.are", std::ios::binary);
    fs::create_directory(folder / "folder.are");
    ASSERT_EQ(mkfifo((folder / "pipe.are").c_str(), 0600), 0);

    MappedFile area;
    ASSERT_TRUE(area.map((folder / "area.are").string()));
    EXPECT_EQ(area.bytes(), everyByte);
    // A FIFO must be declined without waiting for a writer.
    for (const char *declined : {"empty.are", "folder.are", "pipe.are", "missing.are"}) {
        SCOPED_TRACE(declined);
        MappedFile file;
        EXPECT_FALSE(file.map((folder / declined).string()));
        EXPECT_TRUE(file.bytes().empty());
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace zq::cli
