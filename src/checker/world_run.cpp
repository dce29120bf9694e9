#include "world_run.h"

#include "parallel_tasks.h"

namespace zq {

std::vector<CheckedArea> Check_area_files(const std::vector<std::string> &paths,
                                          const BitvectorList &constants, unsigned threads,
                                          const FileReader &read)
{
    std::vector<CheckedArea> checked(paths.size());
    std::vector<std::string> rooms(workersFor(paths.size(), threads));
    runTasks(paths.size(), threads, [&](std::size_t i, unsigned worker) {
        CheckedArea &area = checked[i];
        area.path = paths[i];
        FileBytes file =
            read ? read(paths[i], std::move(rooms[worker])) : Read_file_bytes(paths[i]);
        area.result = Check_file_bytes(file, paths[i], constants, &area.facts);
        // The result keeps no view of the bytes, so their memory serves the next file.
        rooms[worker] = std::move(file.bytes);
    });
    return checked;
}

}  // namespace zq
