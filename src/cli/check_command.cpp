// zqcheck-cli FILE...: each file checked alone, its result printed as soon as it is known;
// with --symbols, what the loader read of it.

#include "commands.h"
#include "printer.h"
#include "project_settings.h"

namespace zq::cli {
namespace {

constexpr const char *kStandardInput = "-";
constexpr const char *kStandardInputName = "<stdin>";

// Checks one FILE argument, recording what the loader read in `map` when it is given.
CheckedFile check(const std::string &argument, const Options &options,
                  const BitvectorList &constants, ReadingMap *map)
{
    if (argument == kStandardInput)
        return {kStandardInputName,
                Check_file_bytes(Read_standard_input(options.sizeLimit), kStandardInputName,
                                 constants, nullptr, map),
                map};
    MappedArea area;
    const FileBytes opened = area.open(argument, options.sizeLimit);
    if (!opened.read())
        return {argument, Check_file_bytes(opened, argument, constants, nullptr, map), map};
    CheckResult result = Check_area_text(area.bytes(), constants, nullptr, map);
    // What was read past the new end of a file that shrank is not the file's.
    if (area.changed())
        result = Check_file_bytes({{}, kChangedWhileRead}, argument, constants, nullptr, map);
    return {argument, std::move(result), map};
}

}  // namespace

int Check_command(const Options &options, Output &output)
{
    ProjectSettings settings;
    if (const std::optional<int> status = settings.load(options, options.files))
        return *status;
    const bool symbols = options.mode == Mode::Symbols;
    const std::unique_ptr<Formatter> formatter =
        symbols ? Make_symbols_formatter() : options.format->make();
    Printer printer(*formatter, {.world = false, .sarifBase = options.sarifBase},
                    Failing_of(options), output);
    for (std::size_t index = 0; index < options.files.size(); ++index) {
        const FileSettings &file = settings.of(index);
        ReadingMap map;
        printer.file(
            check(options.files[index], options, *file.constants, symbols ? &map : nullptr),
            file.choice);
    }
    return printer.finish(nullptr, {});
}

}  // namespace zq::cli
