// Checks arbitrary bytes as an area file: every run must end with "Finished.\n".
//
//   fuzz/run.sh [SECONDS]   builds with clang and fuzzes, starting from fuzz/corpus

#include "checker/bitvector_list.h"
#include "checker/check_area.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const zq::BitvectorList constants = [] {
        zq::BitvectorList list;
        zq::Load_default_bitvectors(list);
        return list;
    }();
    const zq::CheckResult result =
        zq::Check_area_text(std::string(reinterpret_cast<const char *>(data), size), constants);
    if (!result.report.ends_with("Finished.\n"))
        std::abort();
    return 0;
}
