#include "world_command.h"

#include "sarif_format.h"
#include "world_format.h"

#include "checker/area_list.h"
#include "checker/world_check.h"
#include "checker/world_run.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace zq::cli {
namespace {

constexpr int kClean = 0;
constexpr int kFoundErrors = 1;
constexpr int kUsageOrFileError = 2;

bool Is_area_list(std::string_view path)
{
    if (path.size() < 4)
        return false;
    std::string extension(path.substr(path.size() - 4));
    for (char &c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == ".lst";
}

// The area files the arguments name, lists expanded in place; nullopt after saying why not.
std::optional<std::vector<std::string>> Area_files(const std::vector<std::string> &arguments)
{
    std::vector<std::string> files;
    for (const std::string &argument : arguments) {
        // A world is files on disk: the cross-checks name each area by its file.
        if (argument == "-") {
            std::fprintf(stderr, "zqcheck-cli: --world checks files, not standard input\n");
            return std::nullopt;
        }
        if (!Is_area_list(argument)) {
            files.push_back(argument);
            continue;
        }
        std::string error;
        const auto listed = Read_area_list(argument, error);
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
        files.insert(files.end(), listed->begin(), listed->end());
    }
    return files;
}

}  // namespace

int Run_world(const WorldOptions &options, const BitvectorList &constants, std::string &out)
{
    const std::optional<std::vector<std::string>> paths = Area_files(options.arguments);
    if (!paths)
        return kUsageOrFileError;

    const std::uint64_t limit = options.sizeLimit;
    std::vector<CheckedArea> checked =
        Check_area_files(*paths, constants, options.threads,
                         [limit](const std::string &path) { return Read_area_file(path, limit); });
    std::vector<WorldArea> world;
    std::vector<CheckedFile> files;
    int status = kClean;
    for (CheckedArea &area : checked) {
        world.push_back({area.path, &area.facts});
        const CheckResult &result = area.result;
        if (!result.opened) {
            std::fprintf(stderr, "zqcheck-cli: %s: %s\n", area.path.c_str(),
                         result.failure.c_str());
            status = kUsageOrFileError;
        } else if (status == kClean
                   && (countOf(result, FindingKind::Error) > 0
                       || (options.warningsAreErrors && countOf(result, FindingKind::Warning) > 0)))
            status = kFoundErrors;
        files.push_back({area.path, std::move(area.result)});
    }
    const std::vector<WorldFinding> findings = Check_world(world, options.threads);
    if (status == kClean && options.warningsAreErrors && !findings.empty())
        status = kFoundErrors;

    switch (options.format) {
    case Format::Report:
        for (const CheckedFile &file : files)
            out += formatReport(file);
        out += formatWorldReport(files, findings);
        break;
    case Format::Gcc:
        for (const CheckedFile &file : files)
            out += formatGcc(file);
        out += formatWorldGcc(files, findings);
        break;
    case Format::Json:
        out += formatWorldJson(files, findings);
        break;
    case Format::Sarif:
        out += formatSarif(files, findings);
        break;
    }
    return status;
}

}  // namespace zq::cli
