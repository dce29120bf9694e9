/*
 * Reads a list of file names into paths paired with their line numbers. Read_area_list_entries
 * does the parsing, and Read_area_list keeps just its paths, so both agree on order and failure. A
 * list that names nothing gives an empty vector, not nullopt.
 */
#include "area_list.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace zq {
namespace {

std::string_view Trimmed(std::string_view line)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);
    return line;
}

}  // namespace

std::optional<std::vector<AreaListEntry>> Read_area_list_entries(const std::string &path,
                                                                 std::string &error)
{
    // Cleared so that a value left by an earlier call is not reported as the reason for this
    // failure.
    errno = 0;
    std::ifstream list(path, std::ios::binary);
    if (!list) {
        error = std::strerror(errno ? errno : ENOENT);
        return std::nullopt;
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::vector<AreaListEntry> files;
    std::string line;
    LineNumber number = 0;
    while (std::getline(list, line)) {
        // Counted before blank lines are skipped: a name below one empty first line gets number 2.
        ++number;
        const std::string_view name = Trimmed(line);
        if (name == "$")
            break;
        if (name.empty())
            continue;
        const std::filesystem::path file(name);
        files.push_back({file.is_absolute() ? file.string() : (folder / file).string(), number});
    }
    // End of file and a read error both end the loop; bad() tells them apart, and an error
    // discards the names already read.
    if (list.bad()) {
        error = std::strerror(errno ? errno : EIO);
        return std::nullopt;
    }
    return files;
}

std::optional<std::vector<std::string>> Read_area_list(const std::string &path, std::string &error)
{
    const std::optional<std::vector<AreaListEntry>> entries = Read_area_list_entries(path, error);
    if (!entries)
        return std::nullopt;
    std::vector<std::string> files;
    files.reserve(entries->size());
    for (const AreaListEntry &entry : *entries)
        files.push_back(entry.path);
    return files;
}

}  // namespace zq
