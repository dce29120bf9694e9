/*
 * Turns the FILE arguments and the command line into settings, one set per project file. load()
 * finds the project file that holds for an argument, has settingsOf() build its settings the first
 * time it comes up, and notes in m_ofFile which set the argument uses. settingsOf() starts from
 * the project's choices, lays the command line over them and takes the list from constants(),
 * which keeps loaded lists for reuse. The first failure ends load() with an exit status.
 */
#include "project_settings.h"

#include "exit_status.h"

#include <cstdio>
#include <filesystem>

namespace zq::cli {
namespace {

namespace fs = std::filesystem;

// The folder whose project file holds for the FILE argument.
std::string folderOf(const std::string &file)
{
    // "areas/town.are" gives "areas"; "-" and a bare "town.are" both give "", so they share one
    // project file.
    return file == "-" ? std::string() : fs::path(file).parent_path().string();
}

// A path named by a project file as short as it is from the working directory.
std::string fromHere(const std::string &path)
{
    std::error_code error;
    // With an error code a lost working directory does not throw: the path is then used as given.
    // From /mud, /mud/areas/my.lst becomes areas/my.lst.
    const fs::path here = fs::current_path(error);
    return error ? path : fs::path(path).lexically_proximate(here).string();
}

}  // namespace

std::optional<int> ProjectSettings::load(const Options &options,
                                         const std::vector<std::string> &files)
{
    for (const std::string &file : files) {
        const std::string project = Find_project_file(folderOf(file)).value_or("");
        if (!m_byProject.contains(project)) {
            if (const std::optional<int> status = settingsOf(options, project))
                return status;
        }
        // The key is there by now, so [] finds it and adds nothing. Entries follow the order of
        // `files`, which of() relies on.
        m_ofFile.push_back(m_byProject[project]);
    }
    return std::nullopt;
}

std::optional<int> ProjectSettings::settingsOf(const Options &options,
                                               const std::string &projectPath)
{
    ProjectFile project;
    if (!projectPath.empty()) {
        std::string error;
        std::optional<ProjectFile> read = Read_project_file(fromHere(projectPath), error);
        if (!read) {
            std::fprintf(stderr, "zqcheck-cli: %s\n", error.c_str());
            return kUsageOrFileError;
        }
        project = std::move(*read);
    }
    auto settings = std::make_unique<FileSettings>();
    settings->choice = project.choice;
    // The names were tried when the command line was read.
    for (const KindChange &change : options.kindChanges) {
        if (change.enable)
            settings->choice.enableAll(change.names);
        else
            settings->choice.disableAll(change.names);
    }
    if (options.severity)
        settings->choice.setLeastSeverity(*options.severity);
    if (project.world)
        settings->world = fromHere(*project.world);
    // The command line's list replaces the project's and is not merged with it. The empty second
    // argument then keeps the project out of an error message.
    const std::optional<std::string> listFile =
        options.constantsFile ? options.constantsFile : project.constants;
    settings->constants = constants(listFile, options.constantsFile ? "" : project.path);
    if (!settings->constants)
        return kUsageOrFileError;
    // The size before the push is the index the new settings get, so these two lines must keep
    // their order.
    m_byProject[projectPath] = m_settings.size();
    m_settings.push_back(std::move(settings));
    return std::nullopt;
}

const BitvectorList *ProjectSettings::constants(const std::optional<std::string> &listFile,
                                                const std::string &namedBy)
{
    const std::string key = listFile.value_or("");
    // Projects naming the same list share one copy. The map owns it through a pointer and drops
    // nothing, so the addresses held in FileSettings stay good.
    if (const auto loaded = m_constants.find(key); loaded != m_constants.end())
        return loaded->second.get();
    auto list = std::make_unique<BitvectorList>();
    CheckReport loaderMessages;  // as in the editor, a run never shows them
    if (listFile) {
        const std::string shown = namedBy.empty() ? *listFile : fromHere(*listFile);
        if (const std::optional<std::string> failure =
                Load_bitvector_file(*list, *listFile, loaderMessages)) {
            if (namedBy.empty())
                std::fprintf(stderr, "zqcheck-cli: %s: %s\n", shown.c_str(), failure->c_str());
            else
                std::fprintf(stderr, "zqcheck-cli: %s (the constants of %s): %s\n", shown.c_str(),
                             namedBy.c_str(), failure->c_str());
            return nullptr;
        }
    } else {
        // A default list file that is passed over is only reported; unlike a named list that
        // fails, it does not end the run.
        const BitvectorListSource source = Load_bitvector_list(*list, loaderMessages);
        for (const PassedOverListFile &file : source.passedOver)
            std::fprintf(stderr, "zqcheck-cli: %s: %s; list file passed over\n", file.name.c_str(),
                         file.reason.c_str());
    }
    return m_constants.emplace(key, std::move(list)).first->second.get();
}

}  // namespace zq::cli
