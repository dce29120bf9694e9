// --symbols: what the loader read of each file, its reading map, as a JSON array with one
// object per file: path, opened, records, references and stopsAt (see --help).

#include "formatter.h"
#include "output_text.h"

#include "checker/map_lookup.h"

namespace zq::cli {
namespace {

// The returned words are part of the JSON that scripts read, so changing one changes the format.
// The switch has no default, which lets a compiler that warns about unhandled enumerators point
// out a newly added kind.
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
    // Reached only by a value outside the cases above; the field is then an empty string and the
    // JSON stays well formed.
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

// Appends one file's object.
void appendMap(std::string &out, std::string_view path, bool opened, const ReadingMap &map)
{
    out += "{\"path\": ";
    appendJsonPath(out, path);
    out += ", \"opened\": ";
    out += opened ? "true" : "false";
    out += ",\n   \"records\": [";
    // Starts as a bare line break and gains its comma after the first record, so no comma stands
    // before the first object or after the last.
    const char *separator = "\n    ";
    for (const MapRecord &record : map.records()) {
        out += separator;
        separator = ",\n    ";
        out += "{\"kind\": \"";
        out += Vnum_kind_name(record.kind);
        out += "\", \"vnum\": " + std::to_string(record.vnum) + ", \"name\": ";
        appendJsonString(out, reportText(record.name));
        out += ", \"line\": " + std::to_string(record.line)
            + ", \"endLine\": " + std::to_string(record.endLine) + '}';
    }
    // With no records the loop wrote no line break, so the array closes on the same line as "[]".
    out += map.records().empty() ? "]" : "\n   ]";
    out += ",\n   \"references\": [";
    // The loop above may have left the comma form behind, which would put a comma before the first
    // reference.
    separator = "\n    ";
    for (const MapReference &reference : map.references()) {
        out += separator;
        separator = ",\n    ";
        out += "{\"kind\": \"";
        out += referenceName(reference.kind);
        out += '"';
        // The "command" key is left out when the reference has none, so readers must treat it as
        // optional.
        if (reference.command != 0) {
            out += ", \"command\": ";
            // The command is a single character with no terminator after it, hence the explicit
            // length of 1.
            appendJsonString(out, reportText(std::string_view(&reference.command, 1)));
        }
        out += ", \"line\": " + std::to_string(reference.line) + ", \"target\": {\"kind\": \"";
        out += Vnum_kind_name(reference.target);
        out += "\", \"vnum\": " + std::to_string(reference.vnum) + "}, \"resolves\": ";
        // The brace here ends the reference's object; that of "target" was closed just before.
        out += reference.resolves ? "true}" : "false}";
    }
    out += map.references().empty() ? "]" : "\n   ]";
    out += ",\n   \"stopsAt\": {\"line\": " + std::to_string(map.stop().line) + ", \"reason\": \"";
    out += reasonName(map.stop().reason);
    out += "\", \"message\": ";
    appendJsonString(out, reportText(map.stop().message));
    out += "}}";
}

// Writes the array piece by piece: header opens it, each file call adds an object, and footer
// closes it. The file count carried between the calls decides on commas and line breaks.
class SymbolsFormatter : public Formatter {
public:
    void header(const RunInfo &, std::string &out) override { out += '['; }

    void file(const CheckedFile &file, std::string &out) override
    {
        out += m_files++ == 0 ? "\n  " : ",\n  ";
        // A file without a map prints as an empty one, so its object keeps the same keys. The
        // temporary lives until appendMap returns.
        appendMap(out, file.path, file.result.opened, file.map ? *file.map : ReadingMap());
    }

    void footer(const WorldResult *, std::string &out) override
    {
        out += m_files == 0 ? "]\n" : "\n]\n";
    }

private:
    std::size_t m_files = 0;
};

}  // namespace

std::unique_ptr<Formatter> Make_symbols_formatter()
{
    return std::make_unique<SymbolsFormatter>();
}

}  // namespace zq::cli
