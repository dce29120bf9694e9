#pragma once
// The command line of zqcheck-cli: its options, what they mean and how they are read.

#include "area_input.h"
#include "formatter.h"

#include "checker/check_report.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zq::cli {

// What the program is asked to do; each mode is one small command.
enum class Mode { Check, World, Symbols, Map, Explain, ListKinds, Help, Version };

// One --disable or --enable: a list of message kinds and readers.
struct KindChange {
    bool enable = false;
    std::string names;
};

struct Options {
    Mode mode = Mode::Check;
    std::optional<std::string> constantsFile;
    const FormatEntry *format = &Formats().front();
    bool warningsAreErrors = false;
    unsigned jobs = 0;  // 0: one per core
    std::uint64_t sizeLimit = kDefaultSizeLimit;
    std::vector<std::string> files;         // with --world also area lists
    std::string kind;                       // what --explain is asked about
    bool mapWorld = false;                  // --map with --world: the FILEs are one world
    std::optional<std::string> outputFile;  // -o: where --map writes its picture
    std::vector<KindChange> kindChanges;    // in the order given, after a project file's
    std::optional<FindingKind> severity;    // --severity, over a project file's
    std::string sarifBase;                  // --sarif-base; empty for the working directory
};

// Reads the arguments into `options`. An option that names a mode of its own (--help,
// --version, --explain, --list-kinds) ends the reading there. Returns the exit status after
// saying on standard error what is wrong with them, or nullopt.
std::optional<int> Parse_arguments(int argc, char **argv, Options &options);

// Says `message` on standard error with a pointer to --help; returns the exit status.
int Usage_error(const std::string &message);

// --help's text and --version's line.
std::string_view Help_text();
std::string_view Version_text();

}  // namespace zq::cli
