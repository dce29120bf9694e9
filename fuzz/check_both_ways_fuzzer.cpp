// Checks arbitrary bytes with the token readers' fast paths on and off: as an area with the
// built-in names, as a list file, and as an area with the names that list defines. The two
// ways must give the same report, findings, facts and list, byte for byte.
//
//   fuzz/run.sh check_both_ways [SECONDS]

#include "../tests/support/run_outcome.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void expectSame(const char *what, const std::string &fast, const std::string &rule)
{
    if (fast == rule)
        return;
    std::fprintf(stderr, "%s differs with the fast paths off\n--- on ---\n%s\n--- off ---\n%s\n",
                 what, fast.c_str(), rule.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const zq::BitvectorList builtIns = [] {
        zq::BitvectorList list;
        zq::Load_default_bitvectors(list);
        return list;
    }();
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    expectSame("the run", zq::Run_outcome(true, bytes, builtIns),
               zq::Run_outcome(false, bytes, builtIns));
    zq::BitvectorList fromFast;
    zq::BitvectorList fromRule;
    expectSame("the list", zq::List_outcome(true, bytes, fromFast),
               zq::List_outcome(false, bytes, fromRule));
    expectSame("the run with the input's names", zq::Run_outcome(true, bytes, fromFast),
               zq::Run_outcome(false, bytes, fromFast));
    return 0;
}
