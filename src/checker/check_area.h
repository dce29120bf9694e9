#pragma once
// A whole check run over one area file: banner, sections, "Finished.\n".

#include "area_facts.h"
#include "bitvector_list.h"
#include "check_report.h"
#include "file_bytes.h"
#include "reading_map.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

struct CheckRun;

struct CheckResult {
    std::string report;             // the report's exact bytes
    std::vector<Finding> findings;  // the same messages as values
    bool opened = true;             // false when the file could not be read
    std::string failure;            // why it could not be read, e.g. "Is a directory"
};

// Checks the file at `path`. A file that cannot be read whole (a directory, a FIFO, a read
// error) gives the banner, "Boot_db: cannot open PATH: REASON\n" and "Finished.\n".
// With `facts`, what the area says about the world is recorded there too; with `map`, what
// the run read where (emptied first; a file that cannot be read stops it at offset 0).
CheckResult Check_area_file(const std::string &path, const BitvectorList &constants,
                            AreaFacts *facts = nullptr, ReadingMap *map = nullptr);

// Checks what a read of the file named `name` gave: its bytes, or, when the read failed, the
// report of a file that cannot be opened, as Check_area_file gives it.
CheckResult Check_file_bytes(const FileBytes &file, const std::string &name,
                             const BitvectorList &constants, AreaFacts *facts = nullptr,
                             ReadingMap *map = nullptr);

// Checks what `stream` holds up to its end, as a file named `name`; a read error is reported
// as for a file that cannot be opened.
CheckResult Check_area_stream(std::FILE *stream, const std::string &name,
                              const BitvectorList &constants);

// Checks the bytes of a run made for them, facts and map included when the run records them;
// for a caller that looks at the run afterwards. The run's report is handed over to the result.
CheckResult Check_run(CheckRun &run);

// Checks area text held in memory; the text is only read. `facts` and `map` as above; the
// map's offsets are offsets into `bytes`.
CheckResult Check_area_text(std::string_view bytes, const BitvectorList &constants,
                            AreaFacts *facts = nullptr, ReadingMap *map = nullptr);

}  // namespace zq
