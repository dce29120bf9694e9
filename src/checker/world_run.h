#pragma once
// Checks many area files at once, one file per task on a pool of threads.

#include "area_facts.h"
#include "bitvector_list.h"
#include "check_area.h"
#include "file_bytes.h"

#include <functional>
#include <string>
#include <vector>

namespace zq {

struct CheckedArea {
    std::string path;
    CheckResult result;
    AreaFacts facts;
};

// How a file's bytes are read; it is called on several threads at once. `room` holds the
// bytes of a file read before on the same thread: a reader may read into it, reusing its
// memory, so that a world's files are not each given memory of their own and handed back.
using FileReader = std::function<FileBytes(const std::string &path, std::string room)>;

// Checks each of `paths` as Check_area_file does and records its facts; `threads` files at
// a time (0: one per core), each read by `read` (by default Read_file_bytes). The results
// come in the order of `paths`, whatever the order in which the files were done. The
// constants are shared and only read.
std::vector<CheckedArea> Check_area_files(const std::vector<std::string> &paths,
                                          const BitvectorList &constants, unsigned threads = 0,
                                          const FileReader &read = {});

}  // namespace zq
