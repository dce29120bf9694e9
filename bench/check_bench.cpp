// Measures check runs on generated area files, with the file read as zqcheck-cli reads it,
// against a plain read-and-count-lines of the same bytes. Each measurement runs in a child
// process so its peak memory is its own.
//
//   check_bench [FOLDER]     generates the areas in FOLDER (default: the system's temp folder)
//   check_bench --write FILE [clean|errors|symbolic]
//                            writes one of the areas to FILE, for profiling

#include "checker/bitvector_list.h"
#include "checker/check_area.h"
#include "checker/check_report.h"

#include "area_generator.h"

#include "cli/area_input.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTargetBytes = 10u << 20;
constexpr std::size_t kSymbolicBytes = 4608u << 10;
constexpr int kRepeats = 3;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Child side: one measurement, printed as "SECONDS PEAK_KB".
int measure(const std::string &what, const std::string &path)
{
    zq::BitvectorList constants;
    zq::Load_default_bitvectors(constants);
    const auto start = std::chrono::steady_clock::now();
    std::size_t sink = 0;
    if (what == "check") {
        // As zqcheck-cli reads a file: mapped.
        zq::cli::MappedArea area;
        const zq::FileBytes opened = area.open(path, zq::cli::kDefaultSizeLimit);
        sink = opened.read() ? zq::Check_area_text(area.bytes(), constants).report.size()
                             : zq::Check_file_bytes(opened, path, constants).report.size();
    } else {
        std::FILE *file = std::fopen(path.c_str(), "rb");
        if (!file)
            return 1;
        std::string bytes;
        char chunk[1 << 16];
        std::size_t count;
        while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            bytes.append(chunk, count);
        std::fclose(file);
        sink = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    }
    const double seconds = secondsSince(start);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.6f %ld %zu\n", seconds, usage.ru_maxrss, sink);
    return 0;
}

struct Measurement {
    double seconds = 1e9;
    long peakKilobytes = 0;
};

Measurement runChild(const char *self, const std::string &what, const std::string &path)
{
    Measurement best;
    for (int i = 0; i < kRepeats; ++i) {
        const std::string command =
            std::string("'") + self + "' --measure " + what + " '" + path + "'";
        FILE *pipe = popen(command.c_str(), "r");
        double seconds = 0;
        long peak = 0;
        std::size_t sink = 0;
        if (!pipe || std::fscanf(pipe, "%lf %ld %zu", &seconds, &peak, &sink) != 3) {
            std::fprintf(stderr, "measurement failed: %s\n", command.c_str());
            std::exit(1);
        }
        pclose(pipe);
        best.seconds = std::min(best.seconds, seconds);
        best.peakKilobytes = std::max(best.peakKilobytes, peak);
    }
    return best;
}

void report(const char *self, const char *name, const fs::path &path)
{
    const double megabytes = static_cast<double>(fs::file_size(path)) / (1 << 20);
    const Measurement check = runChild(self, "check", path.string());
    const Measurement baseline = runChild(self, "baseline", path.string());
    zq::BitvectorList constants;
    zq::Load_default_bitvectors(constants);
    const zq::CheckResult result = zq::Check_area_file(path.string(), constants);
    const auto errors =
        std::count_if(result.findings.begin(), result.findings.end(),
                      [](const zq::Finding &f) { return f.kind == zq::FindingKind::Error; });
    std::printf("%-22s %7.2f MB %7zd errors  check %8.1f MB/s  read+count %8.1f MB/s"
                "  ratio %5.2f  peak %6.1f MB (%.2fx file; read+count %.1f MB)\n",
                name, megabytes, static_cast<std::ptrdiff_t>(errors), megabytes / check.seconds,
                megabytes / baseline.seconds, check.seconds / baseline.seconds,
                check.peakKilobytes / 1024.0, check.peakKilobytes / 1024.0 / megabytes,
                baseline.peakKilobytes / 1024.0);
}

std::string generate(std::string_view kind)
{
    if (kind == "errors")
        return bench::generateArea(kTargetBytes, true);
    if (kind == "symbolic")
        return bench::generateSymbolicArea(kSymbolicBytes);
    return bench::generateArea(kTargetBytes, false);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--measure") == 0)
        return measure(argv[2], argv[3]);
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--write") == 0) {
        std::ofstream(argv[2], std::ios::binary) << generate(argc == 4 ? argv[3] : "clean");
        return 0;
    }

    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const struct {
        const char *name;
        std::string text;
    } areas[] = {
        {"clean area", generate("clean")},
        {"area, 10000 errors", generate("errors")},
        {"symbol-heavy area", generate("symbolic")},
    };
    std::printf("%u cores; best of %d runs, each in its own process\n",
                std::max(1u, static_cast<unsigned>(sysconf(_SC_NPROCESSORS_ONLN))), kRepeats);
    for (const auto &area : areas) {
        const fs::path path = folder / ("zqcheck-bench-" + std::to_string(getpid()) + ".are");
        std::ofstream(path, std::ios::binary) << area.text;
        report(argv[0], area.name, path);
        fs::remove(path);
    }
    return 0;
}
