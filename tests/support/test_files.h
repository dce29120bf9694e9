// Files the tests write and read back, in standard C++, for every test folder.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// Writes bytes to path; a file that cannot be written whole fails the test.
inline void WriteTestFile(const std::string &path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    ASSERT_TRUE(file) << path;
}

// The file's bytes; "<missing>" when there is none, so a missing file never equals an empty one.
inline std::string ReadTestFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "<missing>";
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A folder of the running test's own in the temporary folder, named by `prefix`, the process
// and the test, so that tests run side by side never share one; made if it is not there.
inline std::filesystem::path TestScratchFolder(const std::string &prefix)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / (prefix + "-" + std::to_string(::getpid()) + "-"
           + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    return folder;
}
