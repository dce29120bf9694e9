// Measures zqcheck-lsp as an editor meets it, through its standard input and output:
//   - the time from a didChange on a 1 MB area to the publishDiagnostics of that version,
//     with the server's default pause before a check and with none (the check's own cost),
//     for a clean area and for one with an error in every mobile;
//   - the server's memory for a world of 200 areas (an AREA.LST beside them): one area open,
//     the others read from disk, then after a symbol search over the world (timed), then all
//     200 open.
//
//   lsp_bench [FOLDER]   writes the world in FOLDER (default: a folder in the system's temp
//                        folder, removed at the end)

#include "../tests/lsp/lsp_process.h"
#include "area_generator.h"
#include "bench_usage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zq::lsp::json;
using zq::lsp::LspProcess;

constexpr int kChanges = 40;

json change(const std::string &uri, int version, int line, int from, int to,
            const std::string &text)
{
    return {{"textDocument", {{"uri", uri}, {"version", version}}},
            {"contentChanges",
             json::array({{{"range",
                            {{"start", {{"line", line}, {"character", from}}},
                             {"end", {{"line", line}, {"character", to}}}}},
                           {"text", text}}})}};
}

json open(const std::string &uri, const std::string &text)
{
    return {
        {"textDocument", {{"uri", uri}, {"languageId", "zqarea"}, {"version", 1}, {"text", text}}}};
}

// The milliseconds from each change to the diagnostics of its version.
std::vector<double> changeToDiagnostics(const std::vector<std::string> &arguments, bool withErrors)
{
    LspProcess server(".", arguments);
    server.initialize();
    const std::string uri = "untitled:one-megabyte";
    server.notify("textDocument/didOpen", open(uri, bench::generateArea(1 << 20, withErrors)));
    server.diagnosticsFor(uri);
    std::vector<double> times;
    for (int version = 2; version < 2 + kChanges; ++version) {
        // A letter typed into the area's name and taken back, one change at a time.
        const bool typed = version % 2 == 0;
        const auto start = std::chrono::steady_clock::now();
        server.notify("textDocument/didChange",
                      change(uri, version, 0, 6, typed ? 6 : 7, typed ? "x" : ""));
        server.receiveUntil([&](const json &m) {
            return m.value("method", "") == "textDocument/publishDiagnostics"
                && m["params"].value("version", 0) == version;
        });
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    server.request(1, "shutdown");
    server.responseTo(1);
    return times;
}

void printTimes(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-34s median %6.1f ms  90%% %6.1f ms  max %6.1f ms\n", what,
                times[times.size() / 2], times[times.size() * 9 / 10], times.back());
}

long kilobytes(int pid, const char *field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    }
    return -1;
}

void worldMemory(const fs::path &folder)
{
    std::ofstream list(folder / "AREA.LST");
    std::size_t bytes = 0;
    for (int i = 0; i < bench::kWorldAreas; ++i) {
        const std::string name = "area" + std::to_string(i) + ".are";
        const std::string text = bench::generateWorldArea(i);
        std::ofstream(folder / name, std::ios::binary) << text;
        list << name << "\n";
        bytes += text.size();
    }
    list << "$\n";
    list.close();
    LspProcess server(folder.string());
    server.initialize(json::object(), "file://" + folder.string());
    const auto uriOf = [&](int i) {
        return "file://" + (folder / ("area" + std::to_string(i) + ".are")).string();
    };
    const auto textOf = [&](int i) {
        std::ifstream file(folder / ("area" + std::to_string(i) + ".are"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const auto start = std::chrono::steady_clock::now();
    server.notify("textDocument/didOpen", open(uriOf(0), textOf(0)));
    const json first = server.diagnosticsFor(uriOf(0));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("world of %d areas, %.1f MB: first diagnostics of one open area %.0f ms "
                "(%zu diagnostics)\n",
                bench::kWorldAreas, double(bytes) / 1e6, seconds * 1e3,
                first["diagnostics"].size());
    std::printf("  one area open:   resident %6ld KB, peak %6ld KB\n",
                kilobytes(server.pid(), "VmRSS:"), kilobytes(server.pid(), "VmHWM:"));
    // A search for a name nobody has reads all 199 other files, the first time only; one
    // for everything stops at the answer's limit.
    const char *const queries[] = {"no such name", "no such name", ""};
    for (int id = 2; id <= 4; ++id) {
        const auto asked = std::chrono::steady_clock::now();
        server.request(id, "workspace/symbol", {{"query", queries[id - 2]}});
        const std::size_t found = server.responseTo(id)["result"].size();
        const double took =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked)
                .count();
        std::printf("  symbol search \"%s\"%s: %zu symbols in %.0f ms\n", queries[id - 2],
                    id == 3 ? " again" : "", found, took);
    }
    std::printf("  after the search: resident %6ld KB, peak %6ld KB\n",
                kilobytes(server.pid(), "VmRSS:"), kilobytes(server.pid(), "VmHWM:"));
    for (int i = 1; i < bench::kWorldAreas; ++i) {
        server.notify("textDocument/didOpen", open(uriOf(i), textOf(i)));
        server.diagnosticsFor(uriOf(i));
    }
    std::printf("  all areas open:  resident %6ld KB, peak %6ld KB\n",
                kilobytes(server.pid(), "VmRSS:"), kilobytes(server.pid(), "VmHWM:"));
    server.request(1, "shutdown");
    server.responseTo(1);
}

}  // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> status =
            bench::answerUsage(argc, argv, "lsp_bench", "usage: lsp_bench [FOLDER]\n"))
        return *status;
    printTimes("didChange to diagnostics, 1 MB:", changeToDiagnostics({}, false));
    printTimes("the same without the pause:", changeToDiagnostics({"--debounce=0"}, false));
    printTimes("1 MB, an error in every mobile:", changeToDiagnostics({}, true));
    printTimes("the same without the pause:", changeToDiagnostics({"--debounce=0"}, true));
    const bool own = argc < 2;
    const fs::path folder = own
        ? fs::temp_directory_path() / ("zq-lsp-bench-" + std::to_string(::getpid()))
        : fs::path(argv[1]);
    fs::create_directories(folder);
    worldMemory(fs::absolute(folder));
    if (own)
        fs::remove_all(folder);
    return 0;
}
