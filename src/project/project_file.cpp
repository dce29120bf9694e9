/*
 * Finds the project file that governs an area file and reads its settings into a ProjectFile.
 * Project_of_area ties the two steps together: Find_project_file climbs the folders from the
 * area's own, and Read_project_file goes through the file line by line, passing each setting to
 * readLine. Reading stops at the first mistake, and no partly filled project is returned.
 */
#include "project_file.h"

#include "checker/file_bytes.h"

#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>

namespace zq {
namespace {

namespace fs = std::filesystem;

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Reads one "KEY = VALUE" line into `project`; why not, or nullopt.
std::optional<std::string> readLine(std::string_view line, const fs::path &folder,
                                    ProjectFile &project)
{
    // The first '=' divides the line, so a value may hold more of them.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::string("expected KEY = VALUE");
    const std::string_view key = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    if (key == "disable")
        return project.choice.disableAll(value);
    if (key == "severity") {
        const std::optional<FindingKind> least = Severity_named(value);
        if (!least)
            return "severity is error or warning, not '" + std::string(value) + "'";
        project.choice.setLeastSeverity(*least);
        return std::nullopt;
    }
    // A relative file is taken from the project file's folder, not the working directory: ../w in
    // /p/q gives /p/w. An absolute one replaces the folder.
    if (key == "constants" || key == "world") {
        // An empty value joined to the folder would name the folder itself.
        if (value.empty())
            return std::string(key) + " needs a file";
        (key == "constants" ? project.constants : project.world) =
            (folder / fs::path(std::string(value))).lexically_normal().string();
        return std::nullopt;
    }
    return "unknown key '" + std::string(key) + "' (the keys are disable, severity, constants"
        + " and world)";
}

}  // namespace

std::optional<std::string> Find_project_file(const std::string &folder)
{
    std::error_code error;
    fs::path at = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), error);
    if (error)
        return std::nullopt;
    // parent_path only cuts text, so dots have to go first: without this, /a/b/.. would climb into
    // /a/b.
    at = at.lexically_normal();
    for (;;) {
        const fs::path candidate = at / kProjectFileName;
        if (fs::exists(candidate, error))
            return candidate.string();
        // From /a/b the loop tries /a/b, /a and /, then stops here. The root's parent is the root
        // again, so without this test the loop would not end.
        if (!at.has_relative_path())
            return std::nullopt;
        at = at.parent_path();
    }
}

std::optional<ProjectFile> Read_project_file(const std::string &path, std::string &error,
                                             std::size_t *mistakeLine)
{
    const FileBytes file = Read_file_bytes(path);
    if (!file.read()) {
        if (mistakeLine)
            *mistakeLine = 0;
        error = path + ": " + file.failure;
        return std::nullopt;
    }
    ProjectFile project;
    project.path = path;
    const fs::path folder = fs::path(path).parent_path();
    std::map<std::string, std::size_t, std::less<>> givenAt;  // single keys, by line
    std::string_view rest = file.bytes;
    for (std::size_t number = 1; !rest.empty(); ++number) {
        // A last line without a newline runs to the end of the text; both min calls keep the
        // offsets within it.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = trimmed(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (line.empty() || line.starts_with('#'))
            continue;
        const std::string key(trimmed(line.substr(0, line.find('='))));
        std::optional<std::string> failure;
        // disable may repeat because its names add up; a second value for another key would
        // silently replace the first.
        if (const auto first = givenAt.find(key); first != givenAt.end() && key != "disable")
            failure = key + " is given twice (first at line " + std::to_string(first->second) + ")";
        else
            failure = readLine(line, folder, project);
        if (failure) {
            if (mistakeLine)
                *mistakeLine = number;
            error = path + ':' + std::to_string(number) + ": " + *failure;
            return std::nullopt;
        }
        givenAt.emplace(key, number);
        if (key == "constants")
            project.constantsLine = number;
    }
    return project;
}

std::optional<ProjectFile> Project_of_area(const std::string &areaPath, std::string &error)
{
    const std::string folder =
        areaPath.empty() ? std::string() : fs::path(areaPath).parent_path().string();
    const std::optional<std::string> found = Find_project_file(folder);
    // Having no project file is no failure: the caller gets the defaults. So nullopt means that a
    // file was found but could not be used, and `error` says why.
    if (!found)
        return ProjectFile{};
    return Read_project_file(*found, error);
}

}  // namespace zq
