/*
 * Writes what the reader found in each area as a JSON array: its records, the references between
 * them and where reading stopped. Run_symbols() opens and checks the inputs one by one, letting
 * the check fill a ReadingMap, and formatSymbols() turns that map into one object. Problems with
 * opening go to standard error and into the exit status, while the JSON gathers in `out` for the
 * caller to print.
 */
#include "symbols_command.h"

#include "area_input.h"
#include "report_formats.h"

#include "checker/check_area.h"

#include <cstdio>

namespace zq::cli {
namespace {

// The switch has no default, so a compiler can warn of an enumerator without a case; such a value
// would print as an empty string. The two functions below work the same way.
const char *kindName(VnumKind kind)
{
    switch (kind) {
    case VnumKind::Mobile:
        return "mobile";
    case VnumKind::Object:
        return "object";
    case VnumKind::Room:
        return "room";
    }
    return "";
}

const char *referenceName(ReferenceKind kind)
{
    switch (kind) {
    case ReferenceKind::Exit:
        return "exit";
    case ReferenceKind::Key:
        return "key";
    case ReferenceKind::Reset:
        return "reset";
    case ReferenceKind::Container:
        return "container";
    case ReferenceKind::Shop:
        return "shop";
    case ReferenceKind::Repair:
        return "repair";
    case ReferenceKind::Special:
        return "special";
    case ReferenceKind::Program:
        return "program";
    }
    return "";
}

const char *reasonName(StopReason reason)
{
    switch (reason) {
    case StopReason::EndMark:
        return "end-mark";
    case StopReason::EndOfFile:
        return "end-of-file";
    case StopReason::FatalError:
        return "fatal-error";
    }
    return "";
}

}  // namespace

std::string formatSymbols(std::string_view path, bool opened, const ReadingMap &map)
{
    std::string out = "{\"path\": ";
    // A path may hold bytes that are not UTF-8, so it has its own writer; names and messages are
    // report bytes and go through reportText() first.
    appendJsonPath(out, path);
    out += ", \"opened\": ";
    out += opened ? "true" : "false";
    out += ",\n   \"records\": [";
    // The first record follows a bare line break and the later ones a comma, so no comma trails
    // the list.
    const char *separator = "\n    ";
    for (const MapRecord &record : map.records()) {
        out += separator;
        separator = ",\n    ";
        out += "{\"kind\": \"";
        out += kindName(record.kind);
        out += "\", \"vnum\": " + std::to_string(record.vnum) + ", \"name\": ";
        appendJsonString(out, reportText(record.name));
        out += ", \"line\": " + std::to_string(record.line)
            + ", \"endLine\": " + std::to_string(record.endLine) + '}';
    }
    out += map.records().empty() ? "]" : "\n   ]";
    out += ",\n   \"references\": [";
    // Set back for the second list, which would otherwise open with a comma.
    separator = "\n    ";
    for (const MapReference &reference : map.references()) {
        out += separator;
        separator = ",\n    ";
        out += "{\"kind\": \"";
        out += referenceName(reference.kind);
        out += '"';
        // A zero command means the reference has none, and the field is left out. Otherwise the
        // single character is viewed as a text of length one.
        if (reference.command != 0) {
            out += ", \"command\": ";
            appendJsonString(out, reportText(std::string_view(&reference.command, 1)));
        }
        out += ", \"line\": " + std::to_string(reference.line) + ", \"target\": {\"kind\": \"";
        out += kindName(reference.target);
        out += "\", \"vnum\": " + std::to_string(reference.vnum) + "}, \"resolves\": ";
        out += reference.resolves ? "true}" : "false}";
    }
    out += map.references().empty() ? "]" : "\n   ]";
    out += ",\n   \"stopsAt\": {\"line\": " + std::to_string(map.stop().line) + ", \"reason\": \"";
    out += reasonName(map.stop().reason);
    out += "\", \"message\": ";
    appendJsonString(out, reportText(map.stop().message));
    out += "}}";
    return out;
}

int Run_symbols(const std::vector<std::string> &files, std::uint64_t sizeLimit,
                const BitvectorList &constants, std::string &out)
{
    int status = 0;
    out += '[';
    const char *separator = "\n  ";
    for (const std::string &argument : files) {
        const bool standardInput = argument == "-";
        const std::string path = standardInput ? "<stdin>" : argument;
        // Made anew for each argument, so nothing read from one file shows up in the next one's
        // object.
        ReadingMap map;
        CheckResult result;
        MappedArea area;
        const FileBytes opened =
            standardInput ? Read_standard_input(sizeLimit) : area.open(argument, sizeLimit);
        // For a file, `opened` only tells whether opening worked and the bytes come from `area`;
        // for standard input `opened` holds the bytes itself.
        if (!opened.read())
            result = Check_file_bytes(opened, path, constants, nullptr, &map);
        else if (standardInput)
            result = Check_area_text(opened.bytes, constants, nullptr, &map);
        else
            result = Check_area_text(area.bytes(), constants, nullptr, &map);
        // What was read past the new end of a file that shrank is not the file's.
        if (!standardInput && opened.read() && area.changed())
            result = Check_file_bytes({{}, kChangedWhileRead}, path, constants, nullptr, &map);
        if (!result.opened) {
            std::fprintf(stderr, "zqcheck-cli: %s: %s\n", path.c_str(), result.failure.c_str());
            // The loop goes on, so the other files are still written and the failed one gets an
            // object with "opened" false. A later success does not set the status back to 0.
            status = 2;
        }
        out += separator;
        separator = ",\n  ";
        out += formatSymbols(path, result.opened, map);
    }
    out += files.empty() ? "]\n" : "\n]\n";
    return status;
}

}  // namespace zq::cli
