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

std::optional<std::vector<std::string>> Read_area_list(const std::string &path, std::string &error)
{
    errno = 0;
    std::ifstream list(path, std::ios::binary);
    if (!list) {
        error = std::strerror(errno ? errno : ENOENT);
        return std::nullopt;
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::vector<std::string> files;
    std::string line;
    while (std::getline(list, line)) {
        const std::string_view name = Trimmed(line);
        if (name == "$")
            break;
        if (name.empty())
            continue;
        const std::filesystem::path file(name);
        files.push_back(file.is_absolute() ? file.string() : (folder / file).string());
    }
    if (list.bad()) {
        error = std::strerror(errno ? errno : EIO);
        return std::nullopt;
    }
    return files;
}

}  // namespace zq
