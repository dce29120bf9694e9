/*
 * Checks an area together with the other files of its world and keeps the warnings about that area
 * alone. The path leads to a list of files through the project file or the area's folder; those
 * files are checked one by one, and their facts then go together into the cross-check. A file's
 * place in the list ties the steps together: it says which findings are about the open area and
 * which path to drop from their messages.
 */
#include "workbench/world_findings.h"

#include "checker/area_list.h"
#include "checker/world_check.h"
#include "checker/world_run.h"
#include "project/project_file.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

bool SameFile(const std::string &a, const std::string &b)
{
    // With an error code, equivalent() gives false instead of throwing, so a listed file that does
    // not exist simply matches nothing.
    std::error_code error;
    return fs::equivalent(fs::path(a), fs::path(b), error);
}

// The files of the list at `list` when it names the area.
std::optional<std::vector<std::string>> FilesNaming(const std::string &list,
                                                    const std::string &area)
{
    std::string reason;
    auto listed = zq::Read_area_list(list, reason);
    if (listed && std::any_of(listed->begin(), listed->end(), [&](const std::string &file) {
            return SameFile(file, area);
        }))
        return listed;
    return std::nullopt;
}

// The list the project file names, else the one in the area's folder, whatever the case of
// its name, when it names the area. A project file with a mistake names none.
std::optional<std::vector<std::string>> ListNaming(const std::string &area)
{
    std::string mistake;
    const std::optional<zq::ProjectFile> project = zq::Project_of_area(area, mistake);
    if (project && project->world) {
        if (auto listed = FilesNaming(*project->world, area))
            return listed;
    }
    // A bare file name has an empty parent path, hence "." below. A folder that cannot be opened
    // gives the end iterator, so the loop is skipped.
    std::error_code error;
    const fs::path folder = fs::path(area).parent_path();
    for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error), end;
         !error && entry != end; entry.increment(error)) {
        std::string name = entry->path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
        if (name != "AREA.LST")
            continue;
        // A list that does not name the area does not end the search: where case matters,
        // "area.lst" and "AREA.LST" can stand side by side.
        if (auto listed = FilesNaming(entry->path().string(), area))
            return listed;
    }
    return std::nullopt;
}

// `message` with the world's files named as the builder sees them beside the open one:
// the others relative to its folder, the open one not at all ("of" it is left out).
std::string ShownBesideOpenFile(std::string message, const std::vector<std::string> &paths,
                                std::size_t open)
{
    if (open >= paths.size())
        return message;
    const fs::path folder = fs::path(paths[open]).parent_path();
    std::vector<std::size_t> longestFirst(paths.size());
    for (std::size_t index = 0; index < paths.size(); ++index)
        longestFirst[index] = index;
    // Longer paths go first, since one path can be part of another: replacing "w/a.are" first
    // would spoil "new/w/a.are".
    std::sort(longestFirst.begin(), longestFirst.end(),
              [&](std::size_t a, std::size_t b) { return paths[a].size() > paths[b].size(); });
    for (const std::size_t index : longestFirst) {
        const bool isOpen = index == open;
        const std::string find = isOpen ? " of " + paths[index] : paths[index];
        const std::string shown = isOpen
            ? std::string()
            : fs::path(paths[index]).lexically_normal().lexically_relative(folder).string();
        // No relative path exists between, say, an absolute and a relative one; the message then
        // keeps the path as it was.
        if (!isOpen && shown.empty())
            continue;
        // The search goes on behind the inserted text, so a replacement that contains the path
        // again cannot loop for ever.
        for (std::size_t at = message.find(find); at != std::string::npos;
             at = message.find(find, at + shown.size()))
            message.replace(at, find.size(), shown);
    }
    return message;
}

}  // namespace

std::vector<std::string> WorldAreaPaths(const std::string &path)
{
    return ListNaming(path).value_or(std::vector{path});
}

bool SameAreaFile(const std::string &a, const std::string &b)
{
    return SameFile(a, b);
}

std::vector<zq::Finding> WorldFindings(const std::string &path, const zq::BitvectorList &constants)
{
    const std::vector<std::string> paths = WorldAreaPaths(path);
    const std::vector<zq::CheckedArea> checked = zq::Check_area_files(paths, constants);
    std::vector<zq::WorldArea> world;
    // The world holds pointers into `checked`, which must stay alive and unchanged until
    // Check_world is done.
    for (const zq::CheckedArea &area : checked)
        world.push_back({area.path, &area.facts});
    const auto open = std::find_if(paths.begin(), paths.end(),
                                   [&](const std::string &file) { return SameFile(file, path); });
    // When no path matches, this is paths.size(), which is no file's index.
    const std::size_t openIndex = std::size_t(open - paths.begin());
    std::vector<zq::Finding> findings;
    for (const zq::WorldFinding &found : zq::Check_world(world)) {
        if (found.area == openIndex)
            findings.push_back(zq::Owning_finding(
                "World", zq::FindingKind::Warning,
                ShownBesideOpenFile(found.message, paths, openIndex), found.line, found.kind));
    }
    return findings;
}
