// zqcheck-cli: checks area files the way the server's loader reads them and prints the report.

#include "explain.h"
#include "report_formats.h"

#include "checker/bitvector_list.h"
#include "checker/check_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kClean = 0;
constexpr int kFoundErrors = 1;
constexpr int kUsageOrFileError = 2;

constexpr const char *kHelp =
    "Usage: zqcheck-cli [--constants LISTFILE] [--format=report|gcc|json] [--werror] FILE...\n"
    "\n"
    "Checks each area FILE the way the ZQMUD server's loader reads it and prints the report.\n"
    "\n"
    "Named constants (symbolic numbers such as ACT_SENTINEL) come from the list file ZQBIT.LST,\n"
    "else KXBIT.LST, in the working directory, else from the built-in list of 1575 names.\n"
    "\n"
    "Options:\n"
    "  --constants LISTFILE  read the named constants from LISTFILE instead; it is an error\n"
    "                        when LISTFILE cannot be opened\n"
    "  --format=report       print each file's report exactly as the editor shows it (default)\n"
    "  --format=gcc          print one line per finding: FILE:LINE: error: MESSAGE or\n"
    "                        FILE:LINE: warning: MESSAGE\n"
    "  --format=json         print a JSON array with one object per file: path, opened,\n"
    "                        errors, warnings, loaded (what each section loaded) and findings\n"
    "                        (reader, severity, line, message)\n"
    "  --werror              count warnings as errors for the exit status\n"
    "  --explain KIND        print the help page of a message kind (a key such as\n"
    "                        Load_rooms.vnum-repeated, or a message as the report prints it)\n"
    "  --list-kinds          list every message kind with a one-line summary\n"
    "  --help                show this text\n"
    "\n"
    "An error is a finding that the report follows with its line (\"LINE: n\").\n"
    "\n"
    "Exit status:\n"
    "  0  no report holds an error\n"
    "  1  at least one report holds an error (or, with --werror, a warning)\n"
    "  2  wrong arguments, or a file or list file that cannot be opened\n";

struct Options {
    std::optional<std::string> constantsFile;
    zq::cli::Format format = zq::cli::Format::Report;
    bool warningsAreErrors = false;
    std::vector<std::string> files;
};

int usageError(const std::string &message)
{
    std::fprintf(stderr, "zqcheck-cli: %s\nTry 'zqcheck-cli --help' for more information.\n",
                 message.c_str());
    return kUsageOrFileError;
}

int explain(std::string_view kind)
{
    const std::optional<std::string> page = zq::cli::Explanation(kind);
    if (!page)
        return usageError("no message kind '" + std::string(kind)
                          + "' (zqcheck-cli --list-kinds lists them)");
    std::fwrite(page->data(), 1, page->size(), stdout);
    return kClean;
}

// Returns the options, or an exit status when the program must stop.
std::optional<int> parseArguments(int argc, char **argv, Options &options)
{
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (onlyFiles || argument == "-" || !argument.starts_with("-")) {
            options.files.emplace_back(argument);
        } else if (argument == "--") {
            onlyFiles = true;
        } else if (argument == "--help" || argument == "-h") {
            std::fputs(kHelp, stdout);
            return kClean;
        } else if (argument == "--explain" || argument.starts_with("--explain=")) {
            if (argument != "--explain")
                return explain(argument.substr(10));
            if (++i == argc)
                return usageError("--explain needs a message kind");
            return explain(argv[i]);
        } else if (argument == "--list-kinds") {
            const std::string list = zq::cli::Kind_list();
            std::fwrite(list.data(), 1, list.size(), stdout);
            return kClean;
        } else if (argument == "--werror") {
            options.warningsAreErrors = true;
        } else if (argument == "--constants" || argument.starts_with("--constants=")) {
            if (argument == "--constants") {
                if (++i == argc)
                    return usageError("--constants needs a list file");
                options.constantsFile = argv[i];
            } else {
                options.constantsFile = std::string(argument.substr(12));
            }
        } else if (argument.starts_with("--format=")) {
            const std::string_view name = argument.substr(9);
            if (name == "report")
                options.format = zq::cli::Format::Report;
            else if (name == "gcc")
                options.format = zq::cli::Format::Gcc;
            else if (name == "json")
                options.format = zq::cli::Format::Json;
            else
                return usageError("unknown format '" + std::string(name)
                                  + "' (use report, gcc or json)");
        } else {
            return usageError("unknown option '" + std::string(argument) + "'");
        }
    }
    if (options.files.empty())
        return usageError("no area file given");
    return std::nullopt;
}

void write(const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (const std::optional<int> status = parseArguments(argc, argv, options))
        return *status;

    zq::BitvectorList constants;
    zq::CheckReport loaderMessages;  // as in the editor, a run never shows them
    if (options.constantsFile) {
        errno = 0;
        if (!zq::Load_bitvector_file(constants, *options.constantsFile, loaderMessages)) {
            const int reason = errno ? errno : ENOENT;
            std::fprintf(stderr, "zqcheck-cli: cannot open list file '%s': %s\n",
                         options.constantsFile->c_str(), std::strerror(reason));
            return kUsageOrFileError;
        }
    } else {
        zq::Load_bitvector_list(constants, loaderMessages);
    }

    std::vector<zq::cli::CheckedFile> checked;
    int status = kClean;
    for (const std::string &path : options.files) {
        zq::cli::CheckedFile file{path, zq::Check_area_file(path, constants)};
        const zq::CheckResult &result = file.result;
        if (!result.opened) {
            status = kUsageOrFileError;
        } else if (status == kClean
                   && (zq::cli::countOf(result, zq::FindingKind::Error) > 0
                       || (options.warningsAreErrors
                           && zq::cli::countOf(result, zq::FindingKind::Warning) > 0))) {
            status = kFoundErrors;
        }
        if (options.format == zq::cli::Format::Report)
            write(zq::cli::formatReport(file));
        else if (options.format == zq::cli::Format::Gcc)
            write(zq::cli::formatGcc(file));
        else
            checked.push_back(std::move(file));
    }
    if (options.format == zq::cli::Format::Json)
        write(zq::cli::formatJson(checked));
    return status;
}
