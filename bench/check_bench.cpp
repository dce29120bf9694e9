// Measures check runs on generated area files against a plain read-and-count-lines of the
// same bytes. Each measurement runs in a child process so its peak memory is its own.
//
//   check_bench [FOLDER]     generates the areas in FOLDER (default: the system's temp folder)
//   check_bench --write FILE writes the clean area to FILE, for profiling

#include "checker/bitvector_list.h"
#include "checker/check_area.h"
#include "checker/check_report.h"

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

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTargetBytes = 10u << 20;
constexpr int kRepeats = 3;

void appendMobile(std::string &area, int vnum, bool withError)
{
    const std::string number = std::to_string(vnum);
    area += '#';
    area += number;
    area += "\nguard";
    area += number;
    area += "~\na dock guard~\nA dock guard watches the ships come in.\n~\n"
            "He is broad and weathered, and keeps one hand on his sword.\n~\nU\n";
    area += withError ? "ACT_SENTINEL|ACT_BOGUS" : "ACT_SENTINEL|ACT_SCAVENGER";
    area += " AFF_DETECT_INVIS|AFF_INFRARED 350 SEX_MALE 12 0 RACE_HUMAN\n"
            "0 0 0 d 10 d 12\n1 2 3 4 5 6 7 8\n0 0 0\n1 2 3 4 5 6 7\n% 10 0 'swords'~\n";
}

void appendObject(std::string &area, int vnum)
{
    const std::string number = std::to_string(vnum);
    area += '#';
    area += number;
    area += "\nsword";
    area += number;
    area += "~\na short sword~\nA short sword lies here.~\n~\n"
            "ITEM_TYPE_WEAPON ITEM_FLAG_GLOW|ITEM_FLAG_MAGIC ITEM_WEAR_TAKE|ITEM_WEAR_HOLD "
            "0 0 0 0 5 100 0 MATERIAL_STEEL COND_GOOD 0\n"
            "A APPLY_HITROLL 1\nE\nsword~\nThe blade is notched but sharp.\n~\n";
}

void appendRoom(std::string &area, int vnum, int nextVnum)
{
    area += '#';
    area += std::to_string(vnum);
    area += "\nOn the Pier~\n"
            "Salt-stained planks stretch out over the grey water of the harbour.\n"
            "Gulls wheel overhead, crying.\n~\n"
            "0 ROOM_INDOORS|ROOM_NO_MOB SECT_CITY 0 0 0\n"
            "D0\nThe pier goes on.~\n~\nEX_ISDOOR 0 0 ";
    area += std::to_string(nextVnum);
    area += "\nE\nplanks~\nThey creak.\n~\nS\n";
}

void appendResets(std::string &area, int vnum)
{
    const std::string v = std::to_string(vnum);
    for (const char *line : {"M 0 # 1 #\n", "E 0 # 0 WEAR_RIGHT_HAND\n", "D 0 # DIR_NORTH 1\n"}) {
        for (const char *c = line; *c; ++c) {
            if (*c == '#')
                area += v;
            else
                area += *c;
        }
    }
}

// A valid area of about `bytes` (12000 records of each kind for 10 MB), or the same with a
// bad flag name in each of its first 10000 mobiles.
std::string generateArea(std::size_t bytes, bool withErrors)
{
    const int records = static_cast<int>(bytes / 840);
    std::string area = "#AREA The Docks~\n#AUTHOR Benchmark~\n#RANGES\n1 50 0 60\n$\n";
    area += "#MOBILES\n";
    for (int i = 0; i < records; ++i)
        appendMobile(area, 10000 + i, withErrors && i < 10000);
    area += "#0\n#OBJECTS\n";
    for (int i = 0; i < records; ++i)
        appendObject(area, 10000 + i);
    area += "#0\n#ROOMS\n";
    for (int i = 0; i < records; ++i)
        appendRoom(area, 10000 + i, 10000 + (i + 1) % records);
    area += "#0\n#RESETS\n";
    for (int i = 0; i < records; ++i)
        appendResets(area, 10000 + i);
    area += "S\n#$\n";
    return area;
}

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
        sink = zq::Check_area_file(path, constants).report.size();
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
        const std::string command = std::string("'") + self + "' --measure " + what + " '"
            + path + "'";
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
    const auto errors = std::count_if(result.findings.begin(), result.findings.end(),
                                      [](const zq::Finding &f) {
                                          return f.kind == zq::FindingKind::Error;
                                      });
    std::printf("%-22s %7.2f MB %7zd errors  check %8.1f MB/s  read+count %8.1f MB/s"
                "  ratio %5.2f  peak %6.1f MB (%.2fx file; read+count %.1f MB)\n",
                name, megabytes, static_cast<std::ptrdiff_t>(errors), megabytes / check.seconds,
                megabytes / baseline.seconds, check.seconds / baseline.seconds,
                check.peakKilobytes / 1024.0, check.peakKilobytes / 1024.0 / megabytes,
                baseline.peakKilobytes / 1024.0);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--measure") == 0)
        return measure(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        std::ofstream(argv[2], std::ios::binary) << generateArea(kTargetBytes, false);
        return 0;
    }

    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const struct {
        const char *name;
        std::string text;
    } areas[] = {
        {"clean area", generateArea(kTargetBytes, false)},
        {"area, 10000 errors", generateArea(kTargetBytes, true)},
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
