// Measures check runs in one process with and without a reading map, on generated areas of
// about 10 MB, as the editor's background check runs them: the bytes in memory, the best of
// several runs of each. check_bench measures the program a builder runs; this one the cost
// of recording the map, and the map's size.
//
//   reading_map_bench [RUNS]

#include "checker/bitvector_list.h"
#include "checker/check_area.h"
#include "checker/reading_map.h"

#include "bench_usage.h"
#include "varied_area.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

template<typename Run> double bestSeconds(int runs, Run run)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> status = bench::answerUsage(argc, argv, "reading_map_bench",
                                                             "usage: reading_map_bench [RUNS]\n"))
        return *status;
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    zq::BitvectorList constants;
    zq::Load_default_bitvectors(constants);
    const struct {
        const char *name;
        bench::AreaKind kind;
    } cases[] = {
        {"clean", bench::AreaKind::Clean},
        {"symbol-heavy", bench::AreaKind::SymbolHeavy},
        {"error-heavy", bench::AreaKind::ErrorHeavy},
    };
    std::printf("best of %d runs\n", runs);
    for (const auto &c : cases) {
        bench::VariedAreaOptions options;
        options.kind = c.kind;
        options.bytes = 10u << 20;
        const std::string area = bench::generateVariedArea(options, constants);
        const double megabytes = static_cast<double>(area.size()) / (1 << 20);
        std::size_t sink = 0;
        const double off =
            bestSeconds(runs, [&] { sink += zq::Check_area_text(area, constants).report.size(); });
        zq::ReadingMap map;
        const double on = bestSeconds(runs, [&] {
            sink += zq::Check_area_text(area, constants, nullptr, &map).report.size();
        });
        const double mapMegabytes = static_cast<double>(map.tokenMemory()) / (1 << 20);
        std::printf("%-13s %6.2f MB  map off %7.1f MB/s %6.1f ms  map on %7.1f MB/s %6.1f ms"
                    "  %zu tokens (%.1f MB), %zu records, %zu references  [%zu]\n",
                    c.name, megabytes, megabytes / off, off * 1000, megabytes / on, on * 1000,
                    map.tokenCount(), mapMegabytes, map.records().size(), map.references().size(),
                    sink % 10);
    }
    return 0;
}
