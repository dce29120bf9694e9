// zqcheck-cli --world FILE...: every area of a world checked on all cores, each file's result
// printed as without --world, then the cross-checks of the world as warnings.

#include "commands.h"
#include "printer.h"
#include "project_settings.h"

#include "checker/area_list.h"
#include "checker/world_check.h"
#include "checker/world_run.h"

#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

namespace zq::cli {
namespace {

bool isAreaList(std::string_view path)
{
    if (path.size() < 4)
        return false;
    std::string extension(path.substr(path.size() - 4));
    for (char &c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == ".lst";
}

// A file of the world and where it came from: an argument, or a line of an area list.
struct WorldFile {
    std::string path;
    std::string list = {};
    LineNumber line = 0;
};

// The area files the arguments name, lists expanded in place; nullopt after saying why not.
std::optional<std::vector<WorldFile>> areaFiles(const std::vector<std::string> &arguments)
{
    std::vector<WorldFile> files;
    for (const std::string &argument : arguments) {
        // A world is files on disk: the cross-checks name each area by its file.
        if (argument == "-") {
            std::fprintf(stderr, "zqcheck-cli: --world checks files, not standard input\n");
            return std::nullopt;
        }
        if (!isAreaList(argument)) {
            files.push_back({argument});
            continue;
        }
        std::string error;
        const auto listed = Read_area_list_entries(argument, error);
        if (!listed) {
            std::fprintf(stderr, "zqcheck-cli: cannot open area list '%s': %s\n", argument.c_str(),
                         error.c_str());
            return std::nullopt;
        }
        if (listed->empty()) {
            std::fprintf(stderr, "zqcheck-cli: area list '%s' names no area file\n",
                         argument.c_str());
            return std::nullopt;
        }
        for (const AreaListEntry &entry : *listed)
            files.push_back({entry.path, argument, entry.line});
    }
    return files;
}

// What a world run has read and found, kept for the rest of the process.
struct WorldTables {
    std::vector<CheckedArea> checked;
    std::vector<WorldFinding> findings;
};

// The tables are a great many small blocks, and the process ends once they are printed,
// giving back all its memory at once: freeing them one by one would only delay that end.
// The last run's tables stay reachable from here (and those of a run before are freed).
WorldTables *keptTables = nullptr;

void keepUntilExit(WorldTables tables)
{
    delete std::exchange(keptTables, new WorldTables(std::move(tables)));
}

}  // namespace

std::optional<std::vector<std::string>> World_files(const std::vector<std::string> &arguments)
{
    const std::optional<std::vector<WorldFile>> files = areaFiles(arguments);
    if (!files)
        return std::nullopt;
    std::vector<std::string> paths;
    for (const WorldFile &file : *files)
        paths.push_back(file.path);
    return paths;
}

int World_command(const Options &options, Output &output)
{
    // A world is one project: that of its first FILE, or of the working directory, whose
    // "world" names its area list when no FILE is given.
    ProjectSettings settings;
    const std::vector<std::string> first(options.files.begin(),
                                         options.files.begin() + (options.files.empty() ? 0 : 1));
    if (const std::optional<int> status =
            settings.load(options, first.empty() ? std::vector<std::string>{"-"} : first))
        return *status;
    const FileSettings &project = settings.of(0);
    std::vector<std::string> arguments = options.files;
    if (arguments.empty()) {
        if (!project.world)
            return Usage_error("no area file given, and no project file names a world");
        arguments.push_back(*project.world);
    }
    const BitvectorList &constants = *project.constants;
    const std::optional<std::vector<WorldFile>> files = areaFiles(arguments);
    if (!files)
        return kUsageOrFileError;
    std::vector<std::string> paths;
    for (const WorldFile &file : *files)
        paths.push_back(file.path);

    const std::uint64_t limit = options.sizeLimit;
    std::vector<CheckedArea> checked = Check_area_files(
        paths, constants, options.jobs, [limit](const std::string &path, std::string room) {
            return Read_area_file(path, limit, std::move(room));
        });
    const std::unique_ptr<Formatter> formatter = options.format->make();
    Printer printer(*formatter, {.world = true, .sarifBase = options.sarifBase},
                    Failing_of(options), output);
    std::vector<WorldArea> world;
    for (std::size_t index = 0; index < checked.size(); ++index) {
        CheckedArea &area = checked[index];
        world.push_back({area.path, &area.facts});
        const WorldFile &origin = (*files)[index];
        printer.file({area.path, std::move(area.result), nullptr, origin.list, origin.line},
                     project.choice);
    }
    std::vector<WorldFinding> findings = Check_world(world, options.jobs);
    const WorldResult result{paths, findings};
    const int status = printer.finish(&result, project.choice);
    keepUntilExit({std::move(checked), std::move(findings)});
    return status;
}

}  // namespace zq::cli
