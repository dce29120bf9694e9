#pragma once
// What a run of zqcheck-cli takes from the project files (.zqcheck) of its FILEs, with the
// command line over them: --constants over "constants", --severity over "severity", and
// --disable and --enable applied, in their order, after "disable".

#include "options.h"

#include "checker/bitvector_list.h"
#include "project/project_file.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zq::cli {

// The settings a FILE is checked with.
struct FileSettings {
    FindingChoice choice;
    const BitvectorList *constants = nullptr;
    std::optional<std::string> world;  // the project's area list, as a path from here
};

class ProjectSettings {
public:
    // Reads the project file of each of `files` (standard input's is the working
    // directory's) and the constants each names. Returns the exit status after saying on
    // standard error what is wrong (a mistake in a project file, a list file that cannot be
    // read), or nullopt.
    std::optional<int> load(const Options &options, const std::vector<std::string> &files);
    // The settings of files[index] as load() was given them.
    const FileSettings &of(std::size_t index) const { return *m_settings[m_ofFile[index]]; }

private:
    std::optional<int> settingsOf(const Options &options, const std::string &projectPath);
    const BitvectorList *constants(const std::optional<std::string> &listFile,
                                   const std::string &namedBy);

    std::vector<std::unique_ptr<FileSettings>> m_settings;
    std::map<std::string, std::size_t> m_byProject;  // "" when no project file holds
    std::vector<std::size_t> m_ofFile;
    std::map<std::string, std::unique_ptr<BitvectorList>> m_constants;  // "" for the default
};

}  // namespace zq::cli
