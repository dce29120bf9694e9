// zqcheck-cli --map FILE... [-o OUT.svg]: the rooms and exits of the areas as one standalone
// SVG picture; with --world the FILEs may be area lists, and exits between areas are drawn.

#include "commands.h"
#include "output_text.h"
#include "project_settings.h"

#include "map/area_rooms.h"
#include "map/map_drawing.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zq::cli {
namespace {

struct MappedFile {
    std::string path;
    map::AreaRooms rooms;
    std::map<std::int32_t, map::RoomMark> marks;
    map::RoomLayout layout;
};

// Writes `text` to the file at `path`; false after saying why on standard error.
bool writeFile(const std::string &path, const std::string &text)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "zqcheck-cli: %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int error = errno;
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "zqcheck-cli: %s: %s\n", path.c_str(),
                     std::strerror(written ? errno : error));
        return false;
    }
    return true;
}

}  // namespace

int Map_command(const Options &options, Output &output)
{
    // The constants of the first FILE's project.
    ProjectSettings settings;
    if (const std::optional<int> status = settings.load(options, {options.files.front()}))
        return *status;
    const BitvectorList &constants = *settings.of(0).constants;
    std::optional<std::vector<std::string>> paths = options.files;
    if (options.mapWorld && !(paths = World_files(options.files)))
        return kUsageOrFileError;

    std::vector<MappedFile> files;
    files.reserve(paths->size());
    for (const std::string &path : *paths) {
        const FileBytes bytes = path == "-" ? Read_standard_input(options.sizeLimit)
                                            : Read_area_file(path, options.sizeLimit);
        if (!bytes.read()) {
            std::fprintf(stderr, "zqcheck-cli: %s: %s\n", path.c_str(), bytes.failure.c_str());
            return kUsageOrFileError;
        }
        ReadingMap reading;
        const CheckResult result = Check_area_text(bytes.bytes, constants, nullptr, &reading);
        MappedFile &file = files.emplace_back();
        file.path = path == "-" ? "<stdin>" : path;
        file.rooms = map::Rooms_of(reading);
        file.marks = map::Marks_of(file.rooms, result.findings);
    }

    // In a world, an exit out of one area names the area that defines its room.
    map::WorldRooms world;
    for (const MappedFile &file : files)
        for (const map::MapRoom &room : file.rooms.rooms)
            world.try_emplace(room.vnum, file.path);
    std::vector<map::DrawnArea> areas;
    for (MappedFile &file : files) {
        file.layout = map::Layout_rooms(file.rooms, options.mapWorld ? &world : nullptr);
        areas.push_back({pathText(file.path), &file.layout, file.marks});
    }
    const std::string svg = map::Map_svg(areas);
    if (!options.outputFile) {
        output.write(svg);
        return kClean;
    }
    return writeFile(*options.outputFile, svg) ? kClean : kUsageOrFileError;
}

}  // namespace zq::cli
