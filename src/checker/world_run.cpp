#include "world_run.h"

#include "parallel_tasks.h"

namespace zq {

std::vector<CheckedArea> Check_area_files(const std::vector<std::string> &paths,
                                          const BitvectorList &constants, unsigned threads,
                                          const FileReader &read)
{
    std::vector<CheckedArea> checked(paths.size());
    runTasks(paths.size(), threads, [&](std::size_t i) {
        CheckedArea &area = checked[i];
        area.path = paths[i];
        area.result = Check_file_bytes(read(paths[i]), paths[i], constants, &area.facts);
    });
    return checked;
}

}  // namespace zq
