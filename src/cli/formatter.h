#pragma once
// The output formats of zqcheck-cli: one interface, one implementation per format, each in a
// file of its own (report_format.cpp, gcc_format.cpp, json_format.cpp, sarif_format.cpp,
// and symbols_format.cpp for --symbols).
//
// To add a format: write a class deriving from Formatter in a file of its own, give it a
// make function, and list it in Formats() (formatter.cpp); --format, --help's list and the
// usage messages take its name from there. A format that needs more of a check than
// CheckedFile holds gets it added to CheckedFile by the commands, never recomputed from text.

#include "checker/check_area.h"
#include "checker/reading_map.h"
#include "checker/world_check.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zq::cli {

// What checking one file gave, in the order the run checked the files.
struct CheckedFile {
    std::string path;  // as given, or as an area list names it; "<stdin>" for standard input
    CheckResult result;
    const ReadingMap *map = nullptr;  // what the loader read where, when the run recorded it
    // The area list that named the file and the line it did, in a world run; empty and 0 for
    // a file given as an argument.
    std::string list = {};
    LineNumber listLine = 0;
};

// The cross-checks of a world run, after its files.
struct WorldResult {
    std::span<const std::string> paths;      // of the files, in run order
    std::span<const WorldFinding> findings;  // each names its file by its index in `paths`
};

// What kind of run a format frames.
struct RunInfo {
    bool world = false;
    // The folder SARIF names files relative to (--sarif-base); empty for the working one.
    std::string sarifBase = {};
};

// The one name of each severity, for every format: "error" and "warning".
const char *Severity_name(FindingKind kind);

// One output format. A run calls header() once, file() for each file in order, and footer()
// once; each appends its text to `out`, which the run writes out after every call, so what a
// format can print at once reaches the user at once. Findings of kind Summary are no errors
// or warnings: formats other than the report leave them out or count them.
class Formatter {
public:
    virtual ~Formatter() = default;

    virtual void header(const RunInfo &run, std::string &out);
    virtual void file(const CheckedFile &file, std::string &out) = 0;
    // Whether file() appends the file's report as it is and nothing more; the run then writes
    // the report itself rather than a copy of it.
    virtual bool printsReportAsIs() const { return false; }
    // `world` is null unless the run checked a world.
    virtual void footer(const WorldResult *world, std::string &out);
};

struct FormatEntry {
    std::string_view name;  // as --format takes it
    std::unique_ptr<Formatter> (*make)();
};

// Every format, the default (report) first.
std::span<const FormatEntry> Formats();
// The format named `name`, or null.
const FormatEntry *Find_format(std::string_view name);
// "report, gcc, json or sarif", for messages and help.
std::string Format_names();

// The formats' make functions, one in each format's file.
std::unique_ptr<Formatter> Make_report_formatter();
std::unique_ptr<Formatter> Make_gcc_formatter();
std::unique_ptr<Formatter> Make_json_formatter();
std::unique_ptr<Formatter> Make_sarif_formatter();
// --symbols: each file's reading map as JSON; it needs CheckedFile::map.
std::unique_ptr<Formatter> Make_symbols_formatter();

// The world's warnings as gcc lines, which the report format prints too.
void Append_world_gcc_lines(const WorldResult &world, std::string &out);

}  // namespace zq::cli
