// Measures zqcheck-cli checking generated areas against `wc -l` over the same bytes. Each
// process reads its file several times over (the same file named again and again), so that
// start-up flatters neither side; the figures are CPU time per byte of the child processes
// and, where valgrind is installed, the checker's instructions per byte (callgrind, start-up
// subtracted). The areas are varied records from a seeded generator (bench/varied_area.h),
// with LF and CR LF line ends, and the old benchmark's repeated records as one case more.
//
//   check_bench [--cli PROGRAM] [--copies N] [--no-callgrind] [FOLDER]
//                            writes the areas in FOLDER (default: the system's temp folder);
//                            PROGRAM (default: this build's zqcheck-cli) is the one timed,
//                            so that an older build can be measured on the same areas
//   check_bench [--cli PROGRAM] --scale [FOLDER]
//                            CPU time per byte of one symbol-heavy area at 5 MB and 200 MB
//   check_bench --write FILE KIND
//                            writes one area to FILE; KIND is one of the names --kinds lists
//   check_bench --kinds      lists the kinds

#include "checker/bitvector_list.h"
#include "checker/check_area.h"
#include "checker/check_report.h"

#include "area_generator.h"
#include "varied_area.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kVariedBytes = 5u << 20;
// Runs per measurement; runChild keeps the shortest time and the highest memory peak among them.
constexpr int kRepeats = 3;

const zq::BitvectorList &builtIns()
{
    static const zq::BitvectorList list = [] {
        zq::BitvectorList built;
        zq::Load_default_bitvectors(built);
        return built;
    }();
    return list;
}

struct Kind {
    const char *name;
    const char *label;
};

constexpr Kind kKinds[] = {
    {"symbolic", "symbol-heavy, LF"},
    {"symbolic-crlf", "symbol-heavy, CR LF"},
    {"clean", "clean, LF"},
    {"clean-crlf", "clean, CR LF"},
    {"errors", "10000 unknown names, LF"},
    {"errors-crlf", "10000 unknown names, CR LF"},
    {"repeated", "repeated records (old)"},
    {"repeated-errors", nullptr},
    {"repeated-symbolic", nullptr},
};

std::optional<std::string> generate(std::string_view kind, std::size_t bytes = kVariedBytes)
{
    if (kind == "repeated")
        return bench::generateArea(10u << 20, false);
    if (kind == "repeated-errors")
        return bench::generateArea(10u << 20, true);
    if (kind == "repeated-symbolic")
        return bench::generateSymbolicArea(4608u << 10);
    bench::VariedAreaOptions options;
    options.bytes = bytes;
    options.crlf = kind.ends_with("-crlf");
    if (options.crlf)
        kind.remove_suffix(5);
    if (kind == "symbolic")
        options.kind = bench::AreaKind::SymbolHeavy;
    else if (kind == "clean")
        options.kind = bench::AreaKind::Clean;
    else if (kind == "errors")
        options.kind = bench::AreaKind::ErrorHeavy;
    else
        return std::nullopt;
    return bench::generateVariedArea(options, builtIns());
}

struct Usage {
    double cpuSeconds = 0;  // user and system time of the child
    long peakKilobytes = 0;
};

// Runs the command with its output thrown away and gives the child's CPU time and peak.
// Standard error goes to `errors` when given.
Usage runChild(const std::vector<std::string> &command, const char *errors = nullptr)
{
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        if (errors)
            dup2(open(errors, O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        std::vector<char *> arguments;
        for (const std::string &argument : command)
            arguments.push_back(const_cast<char *>(argument.c_str()));
        arguments.push_back(nullptr);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) {
        std::fprintf(stderr, "check_bench: %s did not run\n", command[0].c_str());
        std::exit(1);
    }
    const auto seconds = [](const timeval &t) { return t.tv_sec + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss};
}

// The best of a few runs: the machine's other load only ever adds time.
Usage bestOf(const std::vector<std::string> &command)
{
    Usage best{1e9, 0};
    for (int i = 0; i < kRepeats; ++i) {
        const Usage usage = runChild(command);
        best.cpuSeconds = std::min(best.cpuSeconds, usage.cpuSeconds);
        best.peakKilobytes = std::max(best.peakKilobytes, usage.peakKilobytes);
    }
    return best;
}

std::vector<std::string> withCopies(std::vector<std::string> command, const fs::path &file,
                                    int copies)
{
    for (int i = 0; i < copies; ++i)
        command.push_back(file.string());
    return command;
}

// The instructions callgrind counts for the command, or 0 when valgrind cannot run it.
double instructionsOf(const std::vector<std::string> &command, const fs::path &folder)
{
    const std::string log = (folder / "zqcheck-bench-callgrind.log").string();
    std::vector<std::string> valgrind = {"valgrind", "--tool=callgrind",
                                         "--callgrind-out-file=/dev/null"};
    valgrind.insert(valgrind.end(), command.begin(), command.end());
    runChild(valgrind, log.c_str());
    std::ifstream in(log);
    std::string line;
    double collected = 0;
    while (std::getline(in, line)) {
        const auto at = line.find("Collected : ");
        if (at != std::string::npos)
            collected = std::stod(line.substr(at + 12));
    }
    fs::remove(log);
    return collected;
}

std::size_t errorsOf(const fs::path &path)
{
    const zq::CheckResult result = zq::Check_area_file(path.string(), builtIns());
    return static_cast<std::size_t>(
        std::count_if(result.findings.begin(), result.findings.end(),
                      [](const zq::Finding &f) { return f.kind == zq::FindingKind::Error; }));
}

struct Options {
    std::string cli = ZQ_CLI_PATH;
    int copies = 20;
    bool callgrind = true;
    fs::path folder = fs::temp_directory_path();
};

void measure(const Options &options, const Kind &kind)
{
    const fs::path path =
        options.folder / ("zqcheck-bench-" + std::to_string(getpid()) + "-" + kind.name + ".are");
    std::ofstream(path, std::ios::binary) << *generate(kind.name);
    const double bytes = static_cast<double>(fs::file_size(path));
    const double allBytes = bytes * options.copies;
    const Usage check = bestOf(withCopies({options.cli}, path, options.copies));
    const Usage count = bestOf(withCopies({"wc", "-l"}, path, options.copies));
    double perByte = 0;
    if (options.callgrind) {
        // The same run on an empty area is the start-up and the output's frame.
        const fs::path empty =
            options.folder / ("zqcheck-bench-" + std::to_string(getpid()) + "-empty.are");
        std::ofstream(empty, std::ios::binary) << "#$\n";
        const double base = instructionsOf({options.cli, empty.string()}, options.folder);
        const double whole = instructionsOf({options.cli, path.string()}, options.folder);
        fs::remove(empty);
        perByte = whole > 0 ? (whole - base) / bytes : 0;
    }
    std::printf("%-28s %6.2f MB %6zu errors  %6.1f instr/B  check %6.2f ns/B %7.1f MB/s  "
                "wc -l %5.2f ns/B  ratio %5.2fx  peak %5.1f MB\n",
                kind.label, bytes / 1e6, errorsOf(path), perByte, check.cpuSeconds / allBytes * 1e9,
                allBytes / 1e6 / check.cpuSeconds, count.cpuSeconds / allBytes * 1e9,
                check.cpuSeconds / count.cpuSeconds, check.peakKilobytes / 1024.0);
    fs::remove(path);
}

// CPU time per byte of the symbol-heavy area at 5 MB and at 200 MB, about 400 MB checked
// by each process.
void measureScale(const std::string &cli, const fs::path &folder)
{
    double first = 0;
    for (const std::size_t megabytes : {5u, 200u}) {
        const fs::path path = folder / ("zqcheck-bench-" + std::to_string(getpid()) + "-scale.are");
        std::ofstream(path, std::ios::binary) << *generate("symbolic", megabytes << 20);
        const double bytes = static_cast<double>(fs::file_size(path));
        const int copies = static_cast<int>(400 / megabytes);
        const Usage check = bestOf(withCopies({cli}, path, copies));
        const double perByte = check.cpuSeconds / (bytes * copies) * 1e9;
        if (first == 0)
            first = perByte;
        std::printf("symbol-heavy %6.1f MB x %3d  check %6.3f ns/B  (%.2fx the 5 MB figure)  "
                    "peak %6.1f MB\n",
                    bytes / 1e6, copies, perByte, perByte / first, check.peakKilobytes / 1024.0);
        fs::remove(path);
    }
}

}  // namespace

constexpr char kUsage[] =
    "usage: check_bench [--cli PROGRAM] [--copies N] [--no-callgrind] [FOLDER]\n"
    "       check_bench [--cli PROGRAM] --scale [FOLDER]\n"
    "       check_bench --write FILE KIND\n"
    "       check_bench --kinds\n"
    "FOLDER holds the generated areas while they are measured (default: the temp folder).\n";

int run(int argc, char **argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--kinds") == 0) {
        for (const Kind &kind : kKinds)
            std::printf("%s\n", kind.name);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--write") == 0) {
        const std::optional<std::string> area = generate(argv[3]);
        if (!area) {
            std::fprintf(stderr, "check_bench: no kind of area '%s' (see --kinds)\n", argv[3]);
            return 2;
        }
        std::ofstream file(argv[2], std::ios::binary);
        file << *area;
        file.close();
        if (!file) {
            std::fprintf(stderr, "check_bench: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    Options options;
    bool scale = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--copies") == 0 && i + 1 < argc)
            options.copies = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--cli") == 0 && i + 1 < argc)
            options.cli = argv[++i];
        else if (std::strcmp(argv[i], "--no-callgrind") == 0)
            options.callgrind = false;
        else if (std::strcmp(argv[i], "--scale") == 0)
            scale = true;
        else if (argv[i][0] == '-') {
            std::fputs(kUsage, stderr);
            return 2;
        } else
            options.folder = argv[i];
    }
    if (std::error_code error; !fs::is_directory(options.folder, error)) {
        std::fprintf(stderr, "check_bench: %s: not a folder\n", options.folder.c_str());
        return 2;
    }
    if (scale) {
        measureScale(options.cli, options.folder);
        return 0;
    }
    options.callgrind =
        options.callgrind && std::system("valgrind --version > /dev/null 2>&1") == 0;
    std::printf("zqcheck-cli and wc -l each over %d copies of the file in one process; CPU time, "
                "best of %d;%s\n",
                options.copies, kRepeats,
                options.callgrind ? " instructions by callgrind"
                                  : " no callgrind, no instructions");
    for (const Kind &kind : kKinds) {
        if (kind.label)
            measure(options, kind);
    }
    return 0;
}

int main(int argc, char **argv)
{
    // A folder that fills up or goes away ends the measurement with its reason.
    try {
        return run(argc, argv);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "check_bench: %s\n", error.what());
        return 1;
    }
}
