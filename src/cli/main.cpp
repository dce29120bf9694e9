// zqcheck-cli: checks area files the way the server's loader reads them and prints the report.

#include "area_input.h"
#include "explain.h"
#include "report_formats.h"
#include "sarif_format.h"
#include "symbols_command.h"
#include "world_command.h"

#include "checker/bitvector_list.h"
#include "checker/check_area.h"
#include "checker/check_report.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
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

constexpr const char *kStandardInput = "-";
constexpr const char *kStandardInputName = "<stdin>";

constexpr const char *kVersion = "zqcheck-cli " ZQCHECK_VERSION "\n";

constexpr const char *kHelp =
    "Usage: zqcheck-cli [OPTION]... FILE...\n"
    "\n"
    "Checks each area FILE the way the ZQMUD server's loader reads it and prints the report.\n"
    "A FILE of - reads the area from standard input; it is named <stdin> in the output.\n"
    "\n"
    "Named constants (symbolic numbers such as ACT_SENTINEL) come from the list file ZQBIT.LST,\n"
    "else KXBIT.LST, in the working directory, else from the built-in list of 1575 names.\n"
    "A list file there that cannot be read is passed over, with a note on standard error.\n"
    "\n"
    "Options:\n"
    "  --constants LISTFILE  read the named constants from LISTFILE instead; it is an error\n"
    "                        when LISTFILE cannot be read\n"
    "  --format FORMAT       report: print each file's report exactly as the editor shows it\n"
    "                        (the default)\n"
    "                        gcc: print one line per finding, FILE:LINE: error: MESSAGE or\n"
    "                        FILE:LINE: warning: MESSAGE\n"
    "                        json: print a JSON array with one object per file: path, opened,\n"
    "                        errors, warnings, loaded (what each section loaded) and findings\n"
    "                        (reader, kind, severity, line, message)\n"
    "                        sarif: print a SARIF 2.1.0 log, as code-scanning services read\n"
    "                        it: a rule for each message kind, a result for each finding\n"
    "  --werror              count warnings as errors for the exit status\n"
    "  --symbols             print what the loader read instead of the report: a JSON array\n"
    "                        with one object per file: path, opened, records (kind, vnum,\n"
    "                        name, line, endLine), references (kind, command of a reset,\n"
    "                        line, target kind and vnum, resolves: whether the file defines\n"
    "                        the target) and stopsAt (line, reason: end-mark, end-of-file or\n"
    "                        fatal-error, message); the exit status is 0 unless a FILE\n"
    "                        cannot be read\n"
    "  --world               check the FILEs as one world: each as without --world, then\n"
    "                        cross-checks between them, printed as warnings (exits to rooms\n"
    "                        no area defines, one-way exits, mobiles and objects no reset\n"
    "                        loads, shops and specials of missing mobiles, resets into other\n"
    "                        areas, vnums defined twice). A FILE ending in .lst is an area\n"
    "                        list: one file name per line, relative to the list's folder,\n"
    "                        up to a line \"$\". A list is trusted input, as the server\n"
    "                        trusts it: the files it names are read wherever they are\n"
    "                        (../ and absolute paths too); messages quote at most a file's\n"
    "                        bad token, never more of it\n"
    "  --jobs N              with --world, check N files at a time (default: one per core)\n"
    "  --max-size SIZE       refuse a FILE, or standard input, of more than SIZE bytes\n"
    "                        (a whole number, or one ending in K, M or G for KiB, MiB or\n"
    "                        GiB); the default is 1G\n"
    "  --explain KIND        print the help page of a message kind (a key such as\n"
    "                        Load_rooms.vnum-repeated, or a message as the report prints it)\n"
    "  --list-kinds          list every message kind with a one-line summary\n"
    "  -h, --help            show this text\n"
    "  --version             show the program's version\n"
    "  --                    end the options; every argument after it is a FILE\n"
    "\n"
    "Options that take a value accept it as the next argument or after '='.\n"
    "\n"
    "With --format=gcc a finding is always one line: control characters and bytes of a path\n"
    "that are not UTF-8 are written as escapes (\\n, \\r, \\t, \\xHH, \\u00HH; \\\\ for a\n"
    "backslash). JSON keeps a path's bytes: UTF-8 where it is well-formed, \\udcHH for any\n"
    "other byte.\n"
    "\n"
    "An error is a finding that the report follows with its line (\"LINE: n\"), or a message\n"
    "the server marks \"ERROR:\". Messages marked \"WARNING:\" are warnings.\n"
    "\n"
    "Exit status:\n"
    "  0  no report holds an error\n"
    "  1  at least one report holds an error (or, with --werror, a warning)\n"
    "  2  wrong arguments, a file or list file that cannot be read, is larger than\n"
    "     --max-size or changed while it was read, or output that cannot be written\n";

struct Options {
    std::optional<std::string> constantsFile;
    zq::cli::Format format = zq::cli::Format::Report;
    bool warningsAreErrors = false;
    bool world = false;
    bool symbols = false;
    unsigned jobs = 0;
    std::uint64_t sizeLimit = zq::cli::kDefaultSizeLimit;
    std::vector<std::string> files;
};

// Standard output, remembering the first write that failed.
class Output {
public:
    void write(const std::string &text)
    {
        if (m_error != 0)
            return;
        errno = 0;
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
            m_error = errno ? errno : EIO;
    }

    // Flushes what is buffered; returns the reason of the first failed write, or 0.
    int finish()
    {
        if (m_error != 0)
            return m_error;
        errno = 0;
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            m_error = errno ? errno : EIO;
        return m_error;
    }

private:
    int m_error = 0;
};

int usageError(const std::string &message)
{
    std::fprintf(stderr, "zqcheck-cli: %s\nTry 'zqcheck-cli --help' for more information.\n",
                 message.c_str());
    return kUsageOrFileError;
}

int explain(std::string_view kind, Output &output)
{
    const std::optional<std::string> page = zq::cli::Explanation(kind);
    if (!page)
        return usageError("no message kind '" + std::string(kind)
                          + "' (zqcheck-cli --list-kinds lists them)");
    output.write(*page);
    return kClean;
}

// The value of an option given as "--name=value" or as "--name value"; nullopt when
// `argument` is not that option. `index` moves past a value taken from the next argument.
std::optional<std::string_view> optionValue(std::string_view name, int argc, char **argv,
                                            int &index, bool &missing)
{
    const std::string_view argument = argv[index];
    if (!argument.starts_with(name))
        return std::nullopt;
    const std::string_view rest = argument.substr(name.size());
    if (rest.starts_with('='))
        return rest.substr(1);
    if (!rest.empty())
        return std::nullopt;
    if (index + 1 == argc) {
        missing = true;
        return std::string_view();
    }
    return std::string_view(argv[++index]);
}

// A size such as "4096", "512K", "64M" or "2G"; nullopt when `text` is none or it is 0.
std::optional<std::uint64_t> sizeOf(std::string_view text)
{
    std::uint64_t unit = 1;
    if (!text.empty()) {
        const char suffix = text.back();
        const int shift = suffix == 'K' ? 10 : suffix == 'M' ? 20 : suffix == 'G' ? 30 : 0;
        if (shift > 0) {
            unit = std::uint64_t{1} << shift;
            text.remove_suffix(1);
        }
    }
    std::uint64_t count = 0;
    const char *last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, count);
    if (text.empty() || error != std::errc() || end != last || count == 0
        || count > UINT64_MAX / unit)
        return std::nullopt;
    return count * unit;
}

// Returns the options, or an exit status when the program must stop.
std::optional<int> parseArguments(int argc, char **argv, Options &options, Output &output)
{
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        bool missing = false;
        if (onlyFiles || argument == kStandardInput || !argument.starts_with("-")) {
            options.files.emplace_back(argument);
        } else if (argument == "--") {
            onlyFiles = true;
        } else if (argument == "--help" || argument == "-h") {
            output.write(kHelp);
            return kClean;
        } else if (argument == "--version") {
            output.write(kVersion);
            return kClean;
        } else if (const auto kind = optionValue("--explain", argc, argv, i, missing)) {
            if (missing)
                return usageError("--explain needs a message kind");
            return explain(*kind, output);
        } else if (argument == "--list-kinds") {
            output.write(zq::cli::Kind_list());
            return kClean;
        } else if (argument == "--symbols") {
            options.symbols = true;
        } else if (argument == "--world") {
            options.world = true;
        } else if (const auto jobs = optionValue("--jobs", argc, argv, i, missing)) {
            unsigned count = 0;
            const char *last = jobs->data() + jobs->size();
            const auto [end, error] = std::from_chars(jobs->data(), last, count);
            if (missing || error != std::errc() || end != last || count < 1 || count > 1024)
                return usageError("--jobs needs a number of files from 1 to 1024");
            options.jobs = count;
        } else if (const auto size = optionValue("--max-size", argc, argv, i, missing)) {
            const std::optional<std::uint64_t> limit = missing ? std::nullopt : sizeOf(*size);
            if (!limit)
                return usageError("--max-size needs a size in bytes, such as 1048576 or 64M");
            options.sizeLimit = *limit;
        } else if (argument == "--werror") {
            options.warningsAreErrors = true;
        } else if (const auto file = optionValue("--constants", argc, argv, i, missing)) {
            if (missing)
                return usageError("--constants needs a list file");
            options.constantsFile = std::string(*file);
        } else if (const auto name = optionValue("--format", argc, argv, i, missing)) {
            if (missing)
                return usageError("--format needs a format (report, gcc, json or sarif)");
            if (*name == "report")
                options.format = zq::cli::Format::Report;
            else if (*name == "gcc")
                options.format = zq::cli::Format::Gcc;
            else if (*name == "json")
                options.format = zq::cli::Format::Json;
            else if (*name == "sarif")
                options.format = zq::cli::Format::Sarif;
            else
                return usageError("unknown format '" + std::string(*name)
                                  + "' (use report, gcc, json or sarif)");
        } else {
            return usageError("unknown option '" + std::string(argument) + "'");
        }
    }
    if (options.files.empty())
        return usageError("no area file given");
    return std::nullopt;
}

// Builds the named-constant list as the editor does, or from the list file given; returns
// an exit status when the given list file cannot be read.
std::optional<int> loadConstants(const Options &options, zq::BitvectorList &constants)
{
    zq::CheckReport loaderMessages;  // as in the editor, a run never shows them
    if (options.constantsFile) {
        if (const std::optional<std::string> failure =
                zq::Load_bitvector_file(constants, *options.constantsFile, loaderMessages)) {
            std::fprintf(stderr, "zqcheck-cli: %s: %s\n", options.constantsFile->c_str(),
                         failure->c_str());
            return kUsageOrFileError;
        }
        return std::nullopt;
    }
    const zq::BitvectorListSource source = zq::Load_bitvector_list(constants, loaderMessages);
    for (const zq::PassedOverListFile &file : source.passedOver)
        std::fprintf(stderr, "zqcheck-cli: %s: %s; list file passed over\n", file.name.c_str(),
                     file.reason.c_str());
    return std::nullopt;
}

zq::cli::CheckedFile check(const std::string &argument, const Options &options,
                           const zq::BitvectorList &constants)
{
    if (argument == kStandardInput)
        return {kStandardInputName,
                zq::Check_file_bytes(zq::cli::Read_standard_input(options.sizeLimit),
                                     kStandardInputName, constants)};
    zq::cli::MappedArea area;
    const zq::FileBytes opened = area.open(argument, options.sizeLimit);
    if (!opened.read())
        return {argument, zq::Check_file_bytes(opened, argument, constants)};
    zq::CheckResult result = zq::Check_area_text(area.bytes(), constants);
    // What was read past the new end of a file that shrank is not the file's.
    if (area.changed())
        result = zq::Check_file_bytes({{}, zq::cli::kChangedWhileRead}, argument, constants);
    return {argument, std::move(result)};
}

// Checks every file and writes the results; returns the exit status.
int checkAll(const Options &options, const zq::BitvectorList &constants, Output &output)
{
    int status = kClean;
    std::vector<zq::cli::CheckedFile> checked;
    for (const std::string &argument : options.files) {
        zq::cli::CheckedFile file = check(argument, options, constants);
        const zq::CheckResult &result = file.result;
        if (!result.opened) {
            std::fprintf(stderr, "zqcheck-cli: %s: %s\n", file.path.c_str(),
                         result.failure.c_str());
            status = kUsageOrFileError;
        } else if (status == kClean
                   && (zq::cli::countOf(result, zq::FindingKind::Error) > 0
                       || (options.warningsAreErrors
                           && zq::cli::countOf(result, zq::FindingKind::Warning) > 0))) {
            status = kFoundErrors;
        }
        if (options.format == zq::cli::Format::Report)
            output.write(zq::cli::formatReport(file));
        else if (options.format == zq::cli::Format::Gcc)
            output.write(zq::cli::formatGcc(file));
        else
            checked.push_back(std::move(file));
    }
    if (options.format == zq::cli::Format::Json)
        output.write(zq::cli::formatJson(checked));
    else if (options.format == zq::cli::Format::Sarif)
        output.write(zq::cli::formatSarif(checked));
    return status;
}

int run(int argc, char **argv, Output &output)
{
    Options options;
    if (const std::optional<int> status = parseArguments(argc, argv, options, output))
        return *status;
    zq::BitvectorList constants;
    if (const std::optional<int> status = loadConstants(options, constants))
        return *status;
    if (options.symbols) {
        std::string text;
        const int status = zq::cli::Run_symbols(options.files, options.sizeLimit, constants, text);
        output.write(text);
        return status;
    }
    if (options.world) {
        std::string text;
        const int status =
            zq::cli::Run_world({options.files, options.format, options.warningsAreErrors,
                                options.jobs, options.sizeLimit},
                               constants, text);
        output.write(text);
        return status;
    }
    return checkAll(options, constants, output);
}

}  // namespace

int main(int argc, char **argv)
{
    Output output;
    const int status = run(argc, argv, output);
    // Output that did not arrive whole is a failure, whatever the checks found.
    if (const int error = output.finish()) {
        std::fprintf(stderr, "zqcheck-cli: write error: %s\n", std::strerror(error));
        return kUsageOrFileError;
    }
    return status;
}
