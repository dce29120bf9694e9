#include "commands.h"
#include "exit_status.h"

#include "checker/check_report.h"

#include <cstdio>

namespace zq::cli {

Failing Failing_of(const Options &options)
{
    if (options.mode == Mode::Symbols)
        return Failing::Nothing;
    return options.warningsAreErrors ? Failing::ErrorsAndWarnings : Failing::Errors;
}

std::optional<int> Load_constants(const Options &options, BitvectorList &constants)
{
    CheckReport loaderMessages;  // as in the editor, a run never shows them
    if (options.constantsFile) {
        if (const std::optional<std::string> failure =
                Load_bitvector_file(constants, *options.constantsFile, loaderMessages)) {
            std::fprintf(stderr, "zqcheck-cli: %s: %s\n", options.constantsFile->c_str(),
                         failure->c_str());
            return kUsageOrFileError;
        }
        return std::nullopt;
    }
    const BitvectorListSource source = Load_bitvector_list(constants, loaderMessages);
    for (const PassedOverListFile &file : source.passedOver)
        std::fprintf(stderr, "zqcheck-cli: %s: %s; list file passed over\n", file.name.c_str(),
                     file.reason.c_str());
    return std::nullopt;
}

}  // namespace zq::cli
