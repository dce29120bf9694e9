/*
 * Turns the argument vector into an Options and holds the texts of --help and --version.
 * Parse_arguments walks the arguments once, left to right; optionValue splits off an option's
 * value and advances the walk when that value is the next argument, while sizeOf and kindChange
 * check values that need more than a copy. Conditions that join two options are tested only after
 * the walk, so the order in which the two are given does not matter. A mistake goes through
 * Usage_error, which prints it and hands back the exit status, and the first one ends the parsing.
 */
#include "options.h"

#include "exit_status.h"

#include "project/finding_choice.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace zq::cli {
namespace {

// It starts with a dash like an option, so Parse_arguments has to compare against it before it
// treats a leading dash as the mark of an option.
constexpr const char *kStandardInput = "-";

// Joined by literal concatenation, so ZQCHECK_VERSION has to be a macro that expands to a string
// literal.
constexpr const char *kVersion = "zqcheck-cli " ZQCHECK_VERSION "\n";

// The names, defaults and figures in this text are typed in, not taken from the code that uses
// them: a new option, format or size limit has to be entered here by hand as well. A doubled
// backslash in the literal prints as one.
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
    "  --format FORMAT       how to print what the checks found: report (the default), gcc,\n"
    "                        json or sarif (see Formats below)\n"
    "  --sarif-base DIR      with --format=sarif, name files relative to DIR (default: the\n"
    "                        working directory), which the log names as SRCROOT; a file\n"
    "                        outside it keeps an absolute file: URI\n"
    "  --werror              count warnings as errors for the exit status\n"
    "  --disable KINDS       leave out the errors and warnings of these message kinds: names\n"
    "                        as --list-kinds prints them, or a reader (such as Load_resets)\n"
    "                        for all of its kinds, separated by commas\n"
    "  --enable KINDS        count these kinds again, after a project file's or an earlier\n"
    "                        --disable\n"
    "  --severity LEVEL      report errors only (error) or errors and warnings (warning, the\n"
    "                        default)\n"
    "  --symbols             print what the loader read instead of the report: a JSON array\n"
    "                        with one object per file: path, opened, records (kind, vnum,\n"
    "                        name, line, endLine), references (kind, command of a reset,\n"
    "                        line, target kind and vnum, resolves: whether the file defines\n"
    "                        the target) and stopsAt (line, reason: end-mark, end-of-file or\n"
    "                        fatal-error, message); the exit status is 0 unless a FILE\n"
    "                        cannot be read\n"
    "  --map                 draw the rooms and exits of the FILEs as one SVG picture instead\n"
    "                        of the report: rooms at their M line's place or laid out by\n"
    "                        their exits, doors, one-way exits, exits out of the area or into\n"
    "                        no room, rooms nothing leads to, and rooms with findings; as a\n"
    "                        world (with --world), the areas side by side with the exits\n"
    "                        between them; the exit status is 0 unless a FILE cannot be read\n"
    "  -o OUT                with --map, write the picture to OUT instead of standard output\n"
    "  --world               check the FILEs as one world: each as without --world, then\n"
    "                        cross-checks between them, printed as warnings (exits to rooms\n"
    "                        no area defines, one-way exits, mobiles and objects no reset\n"
    "                        loads, shops and specials of missing mobiles, resets into other\n"
    "                        areas, vnums defined twice). With no FILE, the world of the\n"
    "                        project file's world key. A FILE ending in .lst is an area\n"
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
    "What --disable, --enable and --severity leave out is gone from the gcc, JSON and SARIF\n"
    "output and from the exit status; the report format prints each report whole, as the\n"
    "server logs it, and leaves out only world warnings.\n"
    "\n"
    "Project file:\n"
    "  A file .zqcheck in a FILE's folder or the nearest parent that has one holds for it\n"
    "  (for standard input: the working directory's; for --world: the first FILE's). Lines\n"
    "  of KEY = VALUE; blank lines and lines starting with # are passed over:\n"
    "    disable = KINDS        as --disable; may be given more than once\n"
    "    severity = LEVEL       as --severity\n"
    "    constants = LISTFILE   as --constants, relative to the project file's folder\n"
    "    world = AREA.LST       the world's area list, relative to the project file's\n"
    "                           folder: --world with no FILE checks it, and the editor and\n"
    "                           zqcheck-lsp take it in place of an AREA.LST beside the area\n"
    "  The command line goes over the project file: --constants over constants, --severity\n"
    "  over severity, --disable and --enable after disable. An unknown key or kind, a line\n"
    "  that is no KEY = VALUE, or a key other than disable given twice stops the run with\n"
    "  FILE:LINE: and what is wrong, exit status 2. The editor and zqcheck-lsp read the same\n"
    "  file with the same reader.\n"
    "\n"
    "Formats:\n"
    "  report  each file's report exactly as the editor shows it\n"
    "  gcc     one line per finding, FILE:LINE: error: MESSAGE or FILE:LINE: warning:\n"
    "          MESSAGE; FILE: error: MESSAGE for a finding about the whole file (one that\n"
    "          cannot be read), LIST:LINE: error: MESSAGE when the file is one that line of\n"
    "          an area list names\n"
    "  json    a JSON array with one object per file: path, opened, errors, warnings,\n"
    "          loaded (what each section loaded) and findings (reader, kind, severity,\n"
    "          line, message)\n"
    "  sarif   a SARIF 2.1.0 log, as code-scanning services read it: a rule for each\n"
    "          message kind, a result for each finding, files relative to --sarif-base\n"
    "          (standard input as stdin under the base STDIN); in an Azure Pipelines job\n"
    "          (TF_BUILD set) the run names its pipeline, definition and phase\n"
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
    "  0  no report holds an error, or only errors that are left out\n"
    "  1  at least one report holds an error that is not left out (or, with --werror, a\n"
    "     warning, the world's warnings included)\n"
    "  2  wrong arguments, a mistake in a project file, a file or list file that cannot be\n"
    "     read, is larger than --max-size or changed while it was read, or output that\n"
    "     cannot be written\n";

// The value of an option given as "--name=value" or as "--name value"; nullopt when
// `argument` is not that option. `index` moves past a value taken from the next argument.
std::optional<std::string_view> optionValue(std::string_view name, int argc, char **argv,
                                            int &index, bool &missing)
{
    // Three outcomes: nullopt for another option, a value, or an empty value with `missing` set.
    // For the name --format, "--format=json" gives "json" and "--format" followed by "json" gives
    // the same.
    const std::string_view argument = argv[index];
    if (!argument.starts_with(name))
        return std::nullopt;
    // What follows the name decides: '=' starts the value, nothing means the value is the next
    // argument, and anything else is a longer word that merely begins alike, such as "--formats".
    const std::string_view rest = argument.substr(name.size());
    // "--format=" yields an empty value that does not count as missing; a caller for which empty
    // is wrong has to test for that itself.
    if (rest.starts_with('='))
        return rest.substr(1);
    if (!rest.empty())
        return std::nullopt;
    if (index + 1 == argc) {
        // The returned view is empty but present, so the caller still enters this option's branch
        // and can name the option in its message. With nullopt the argument would fall through to
        // "unknown option".
        missing = true;
        return std::string_view();
    }
    // The next argument is taken whatever it looks like, even with a leading dash. The increment
    // keeps the caller's loop from reading it again as an argument of its own.
    return std::string_view(argv[++index]);
}

// A size such as "4096", "512K", "64M" or "2G"; nullopt when `text` is none or it is 0.
std::optional<std::uint64_t> sizeOf(std::string_view text)
{
    // Stays 1 without a suffix, so a plain number counts bytes.
    std::uint64_t unit = 1;
    if (!text.empty()) {
        const char suffix = text.back();
        // The shift is the power of two of the unit: "64M" gives 1 << 20 and leaves "64", so the
        // result is 67108864. Only capitals count; in "64m" the letter stays in the text and the
        // number parse refuses it.
        const int shift = suffix == 'K' ? 10 : suffix == 'M' ? 20 : suffix == 'G' ? 30 : 0;
        if (shift > 0) {
            unit = std::uint64_t{1} << shift;
            text.remove_suffix(1);
        }
    }
    std::uint64_t count = 0;
    const char *last = text.data() + text.size();
    // For an unsigned type from_chars accepts no sign, blank or prefix, so "-1", "+1" and " 1" all
    // fail here.
    const auto [end, error] = std::from_chars(text.data(), last, count);
    // `end != last` refuses leftovers as in "12x" or "1KK". Dividing the maximum by the unit tests
    // for overflow without causing it: with G the largest count is 17179869183, and one more would
    // make the product wrap.
    if (text.empty() || error != std::errc() || end != last || count == 0
        || count > UINT64_MAX / unit)
        return std::nullopt;
    return count * unit;
}

// Records --disable or --enable NAMES after trying the names; the exit status when one is
// no message kind or reader.
std::optional<int> kindChange(std::string_view option, std::string_view names, bool missing,
                              Options &options)
{
    // Parse_arguments passes one of two literals, so whatever is not --enable is --disable.
    const bool enable = option == "--enable";
    // A scratch choice that serves only to find bad names; its result is dropped. The real choice
    // is made from options.kindChanges later, because these changes come after those of a project
    // file.
    FindingChoice tried;
    const std::optional<std::string> failure =
        enable ? tried.enableAll(names) : tried.disableAll(names);
    // A list of nothing but commas and spaces names no kind and is refused like a missing value.
    // This comes before the test of `failure`, so such a list always gets this message.
    if (missing || names.find_first_not_of(", ") == std::string_view::npos)
        return Usage_error(std::string(option) + " needs message kinds or readers");
    if (failure)
        return Usage_error(std::string(option) + ": " + *failure);
    // Appended rather than merged, since order carries meaning: "--disable A --enable A" leaves
    // two entries, and the later one is to win.
    options.kindChanges.push_back({enable, std::string(names)});
    return std::nullopt;
}

}  // namespace

// Returning the status lets a caller report and leave in one statement, and the int converts to
// the optional<int> that the parsing functions return. The message is passed as an argument of the
// format string, so a percent sign in a user's text is printed as it is.
int Usage_error(const std::string &message)
{
    std::fprintf(stderr, "zqcheck-cli: %s\nTry 'zqcheck-cli --help' for more information.\n",
                 message.c_str());
    return kUsageOrFileError;
}

// The view refers to a string literal and so stays valid for the whole run.
std::string_view Help_text()
{
    return kHelp;
}

// The line already ends in a line feed, so the caller need not add one.
std::string_view Version_text()
{
    return kVersion;
}

// nullopt means that `options` is complete and the program can go on. After an error `options` may
// be partly filled, as values are stored while the walk goes on.
std::optional<int> Parse_arguments(int argc, char **argv, Options &options)
{
    bool onlyFiles = false;
    bool symbols = false;  // whatever else is asked for: the reading map is the output
    bool map = false;      // likewise: the room map is the output
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Fresh for each argument, because optionValue sets it to true but never back to false.
        bool missing = false;
        // After "--" even "--world" or a second "--" is a FILE. An empty argument has no leading
        // dash and so is taken as a file name too.
        if (onlyFiles || argument == kStandardInput || !argument.starts_with("-")) {
            options.files.emplace_back(argument);
        } else if (argument == "--") {
            onlyFiles = true;
        } else if (argument == "--help" || argument == "-h") {
            // Returning here skips the tests below the loop, so --help needs no FILE and arguments
            // after it are not looked at. A mistake before it has already ended the parsing.
            options.mode = Mode::Help;
            return std::nullopt;
        } else if (argument == "--version") {
            options.mode = Mode::Version;
            return std::nullopt;
        } else if (const auto kind = optionValue("--explain", argc, argv, i, missing)) {
            if (missing)
                return Usage_error("--explain needs a message kind");
            // The kind is stored unchecked: whether such a kind exists is not decided here.
            options.mode = Mode::Explain;
            options.kind = std::string(*kind);
            return std::nullopt;
        } else if (argument == "--list-kinds") {
            options.mode = Mode::ListKinds;
            return std::nullopt;
        } else if (argument == "--symbols") {
            // Kept as a flag instead of a mode, so that a later --world cannot replace it; the
            // mode is settled after the loop.
            symbols = true;
        } else if (argument == "--map") {
            map = true;
        } else if (const auto file = optionValue("-o", argc, argv, i, missing)) {
            // Whether --map is given too cannot be told yet, as it may still follow; the test is
            // below the loop.
            if (missing)
                return Usage_error("-o needs a file to write the map to");
            options.outputFile = std::string(*file);
        } else if (argument == "--world") {
            // Set at once, but only provisional: --map and --symbols override it after the loop.
            options.mode = Mode::World;
        } else if (const auto jobs = optionValue("--jobs", argc, argv, i, missing)) {
            unsigned count = 0;
            const char *last = jobs->data() + jobs->size();
            const auto [end, error] = std::from_chars(jobs->data(), last, count);
            // Without a value the range is empty and from_chars fails on it, so one message serves
            // for every case. 0 is refused because Options uses it for one job per core, and `end
            // != last` turns down "8x".
            if (missing || error != std::errc() || end != last || count < 1 || count > 1024)
                return Usage_error("--jobs needs a number of files from 1 to 1024");
            options.jobs = count;
        } else if (const auto size = optionValue("--max-size", argc, argv, i, missing)) {
            // sizeOf also gives nullopt for 0, for an overflow and for stray characters, so a
            // missing value and a bad one share the message below.
            const std::optional<std::uint64_t> limit = missing ? std::nullopt : sizeOf(*size);
            if (!limit)
                return Usage_error("--max-size needs a size in bytes, such as 1048576 or 64M");
            options.sizeLimit = *limit;
        } else if (const auto names = optionValue("--disable", argc, argv, i, missing)) {
            // The pointer-like test is on an optional status: it holds a value only when the names
            // were refused, and then the parsing ends with it.
            if (const std::optional<int> status = kindChange("--disable", *names, missing, options))
                return status;
        } else if (const auto names = optionValue("--enable", argc, argv, i, missing)) {
            if (const std::optional<int> status = kindChange("--enable", *names, missing, options))
                return status;
        } else if (const auto name = optionValue("--severity", argc, argv, i, missing)) {
            // Left unset only on the way to the error below. Without --severity the field stays
            // empty too, which lets a project file's level hold.
            options.severity = missing ? std::nullopt : Severity_named(*name);
            if (!options.severity)
                return Usage_error("--severity needs error or warning");
        } else if (const auto folder = optionValue("--sarif-base", argc, argv, i, missing)) {
            // An empty sarifBase stands for the working directory, so an empty value given by the
            // user is refused instead of silently meaning that.
            if (missing || folder->empty())
                return Usage_error("--sarif-base needs a folder");
            std::error_code error;
            // The overload with an error code does not throw; a folder that is absent or cannot be
            // examined gives false and the same message as a plain file.
            if (!std::filesystem::is_directory(std::string(*folder), error))
                return Usage_error("--sarif-base: no folder '" + std::string(*folder) + "'");
            options.sarifBase = std::string(*folder);
        } else if (argument == "--werror") {
            options.warningsAreErrors = true;
        } else if (const auto file = optionValue("--constants", argc, argv, i, missing)) {
            if (missing)
                return Usage_error("--constants needs a list file");
            options.constantsFile = std::string(*file);
        } else if (const auto name = optionValue("--format", argc, argv, i, missing)) {
            if (missing)
                return Usage_error("--format needs a format (" + Format_names() + ")");
            // Null for an unknown name. The test that follows keeps the pointer non-null for the
            // rest of the program, beginning with options.format->name below the loop.
            options.format = Find_format(*name);
            if (!options.format)
                return Usage_error("unknown format '" + std::string(*name) + "' (use "
                                   + Format_names() + ")");
        } else {
            // Also reached by a known name with something attached, such as "-oOUT" or
            // "--werror=1", because the branches above want an exact match or a '=' after an
            // option that takes a value.
            return Usage_error("unknown option '" + std::string(argument) + "'");
        }
    }
    // Tested only now so that "-o a.svg --map" works as well as "--map -o a.svg".
    if (options.outputFile && !map)
        return Usage_error("-o writes the picture of --map");
    // The format is known only after the loop, as --format may follow --sarif-base. --map and
    // --symbols print something other than a format, so with them the base is refused even beside
    // --format=sarif.
    if (!options.sarifBase.empty() && (map || symbols || options.format->name != "sarif"))
        return Usage_error("--sarif-base sets the folder of --format=sarif");
    if (map) {
        // Has to be read before the next line overwrites the mode, which until here tells whether
        // --world was given.
        options.mapWorld = options.mode == Mode::World;
        // --map goes before --symbols when both are given. As the mode is no longer World, --map
        // --world without a FILE is refused below; Map_command relies on that when it takes
        // options.files.front().
        options.mode = Mode::Map;
    } else if (symbols) {
        options.mode = Mode::Symbols;
    }
    // --world alone checks the world a project file names.
    if (options.files.empty() && options.mode != Mode::World)
        return Usage_error("no area file given");
    return std::nullopt;
}

}  // namespace zq::cli
