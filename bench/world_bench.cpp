// Measures checking a world of 200 generated areas on one core and on more. The headline is
// the whole `zqcheck-cli --world --jobs N` run, as a builder starts it: reading the list,
// checking the files, the cross-check and the report. Beside it, measured in this process,
// the two parts: the per-file checks (one file per task) and the cross-check.
//
//   world_bench [--cli PROGRAM] [FOLDER]
//                          writes the areas and their AREA.LST in FOLDER (default: a folder
//                          in the system's temp folder, removed at the end); PROGRAM (default:
//                          this build's zqcheck-cli) is the one whose whole runs are timed

#include "checker/area_list.h"
#include "checker/bitvector_list.h"
#include "checker/world_check.h"
#include "checker/world_run.h"

#include "area_generator.h"
#include "bench_usage.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRepeats = 5;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Usage {
    double cpuSeconds;  // user and system time of all the process's threads
    long waits;         // voluntary context switches: a thread that blocked (on a lock, I/O)
    long preemptions;   // involuntary ones: a thread the system gave another process's turn
};

// When CPU time and waits stay the same as the threads grow, the work itself scales; a wall
// time that does not then comes with preemptions: the machine's other load.
Usage usageNow()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return t.tv_sec + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_nvcsw, usage.ru_nivcsw};
}

// The wall time of one whole run of the program with its output thrown away.
double wholeRun(const std::string &cli, const fs::path &list, unsigned jobs)
{
    const std::string jobsText = std::to_string(jobs);
    const std::string listText = list.string();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execl(cli.c_str(), cli.c_str(), "--world", "--jobs", jobsText.c_str(), listText.c_str(),
              static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) {
        std::fprintf(stderr, "world_bench: %s did not run\n", cli.c_str());
        std::exit(1);
    }
    return secondsSince(start);
}

}  // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> status = bench::answerUsage(
            argc, argv, "world_bench", "usage: world_bench [--cli PROGRAM] [FOLDER]\n", {"--cli"}))
        return *status;
    std::string cli = ZQ_CLI_PATH;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() >= 2 && arguments[0] == "--cli") {
        cli = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    const bool keep = !arguments.empty();
    const fs::path folder =
        keep ? fs::path(arguments[0]) : fs::temp_directory_path() / "zqcheck-world-bench";
    fs::create_directories(folder);
    std::uintmax_t bytes = 0;
    {
        std::ofstream list(folder / "AREA.LST", std::ios::binary);
        for (int i = 0; i < bench::kWorldAreas; ++i) {
            const std::string name = "area" + std::to_string(i) + ".are";
            const std::string text = bench::generateWorldArea(i);
            std::ofstream(folder / name, std::ios::binary) << text;
            bytes += text.size();
            list << name << '\n';
        }
        list << "$\n";
    }
    std::string error;
    const std::vector<std::string> paths =
        *zq::Read_area_list((folder / "AREA.LST").string(), error);

    zq::BitvectorList constants;
    zq::Load_default_bitvectors(constants);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<unsigned> counts = {1, 2, 4, 8};
    std::erase_if(counts, [&](unsigned n) { return n >= cores; });
    counts.push_back(cores);

    std::printf("world of %d areas, %.1f MB, %u cores\n", bench::kWorldAreas,
                static_cast<double>(bytes) / 1e6, cores);
    std::printf("%5s | %-29s | %-55s\n", "", "zqcheck-cli --world, whole run",
                "in this process: per-file checks, then cross-check");
    std::printf("%5s | %9s %8s %10s | %9s %8s %8s %6s %8s %10s\n", "jobs", "wall (s)", "speedup",
                "efficiency", "check (s)", "speedup", "cpu (s)", "waits", "preempt", "cross (ms)");
    double oneThread = 0;
    double wholeOne = 0;
    for (const unsigned threads : counts) {
        double whole = 1e9;
        for (int repeat = 0; repeat < kRepeats; ++repeat)
            whole = std::min(whole, wholeRun(cli, folder / "AREA.LST", threads));
        if (threads == 1)
            wholeOne = whole;
        double best = 1e9;
        Usage used{1e9, 0, 0};
        double cross = 1e9;
        std::size_t findings = 0;
        for (int repeat = 0; repeat < kRepeats; ++repeat) {
            const Usage before = usageNow();
            const auto start = std::chrono::steady_clock::now();
            const std::vector<zq::CheckedArea> checked =
                zq::Check_area_files(paths, constants, threads);
            const double seconds = secondsSince(start);
            const Usage after = usageNow();
            if (seconds < best) {
                best = seconds;
                used = {after.cpuSeconds - before.cpuSeconds, after.waits - before.waits,
                        after.preemptions - before.preemptions};
            }
            std::vector<zq::WorldArea> world;
            for (const zq::CheckedArea &area : checked)
                world.push_back({area.path, &area.facts});
            const auto crossStart = std::chrono::steady_clock::now();
            findings = zq::Check_world(world, threads).size();
            cross = std::min(cross, secondsSince(crossStart));
        }
        if (threads == 1)
            oneThread = best;
        const double speedup = oneThread / best;
        std::printf("%5u | %9.3f %7.2fx %9.0f%% | %9.3f %7.2fx %8.3f %6ld %8ld %10.1f\n", threads,
                    whole, wholeOne / whole, 100.0 * wholeOne / whole / threads, best, speedup,
                    used.cpuSeconds, used.waits, used.preemptions, cross * 1e3);
        if (threads == counts.back())
            std::printf("world findings: %zu (the generated world is clean)\n", findings);
    }
    if (!keep)
        fs::remove_all(folder);
    return 0;
}
