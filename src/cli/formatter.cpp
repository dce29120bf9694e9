/*
 * Holds the one table of formats, which listing, lookup and the joined names all read, and the
 * empty defaults of Formatter.
 */
#include "formatter.h"

#include <algorithm>
#include <array>

namespace zq::cli {
namespace {

// The order shows in Format_names(), and the first entry is the default. The array's size must
// grow with a new entry.
constexpr std::array<FormatEntry, 4> kFormats = {{
    {"report", Make_report_formatter},
    {"gcc", Make_gcc_formatter},
    {"json", Make_json_formatter},
    {"sarif", Make_sarif_formatter},
}};

}  // namespace

const char *Severity_name(FindingKind kind)
{
    return kind == FindingKind::Error ? "error" : "warning";
}

// Empty, so a format without a frame need not override it.
void Formatter::header(const RunInfo &, std::string &) { }

void Formatter::footer(const WorldResult *, std::string &) { }

std::span<const FormatEntry> Formats()
{
    return kFormats;
}

const FormatEntry *Find_format(std::string_view name)
{
    const auto found = std::find_if(kFormats.begin(), kFormats.end(),
                                    [name](const FormatEntry &f) { return f.name == name; });
    return found == kFormats.end() ? nullptr : &*found;
}

std::string Format_names()
{
    std::string names;
    for (std::size_t i = 0; i < kFormats.size(); ++i) {
        // For four names the separators are nothing, ", ", ", " and " or ".
        names += i == 0 ? "" : i + 1 == kFormats.size() ? " or " : ", ";
        names += kFormats[i].name;
    }
    return names;
}

}  // namespace zq::cli
