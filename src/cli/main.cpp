// zqcheck-cli: checks area files the way the server's loader reads them and prints the report.

#include "commands.h"
#include "exit_status.h"
#include "options.h"
#include "output.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>

namespace {

int run(int argc, char **argv, zq::cli::Output &output)
{
    using zq::cli::Mode;
    zq::cli::Options options;
    if (const std::optional<int> status = zq::cli::Parse_arguments(argc, argv, options))
        return *status;
    switch (options.mode) {
    case Mode::Check:
    case Mode::Symbols:
        return zq::cli::Check_command(options, output);
    case Mode::World:
        return zq::cli::World_command(options, output);
    case Mode::Map:
        return zq::cli::Map_command(options, output);
    case Mode::Explain:
        return zq::cli::Explain_command(options, output);
    case Mode::ListKinds:
        return zq::cli::List_kinds_command(options, output);
    case Mode::Help:
        output.write(zq::cli::Help_text());
        return zq::cli::kClean;
    case Mode::Version:
        output.write(zq::cli::Version_text());
        return zq::cli::kClean;
    }
    return zq::cli::kUsageOrFileError;
}

}  // namespace

int main(int argc, char **argv)
{
    // A run is short and its threads pass blocks of megabytes to one another (a file's
    // bytes, a world's tables). By default the allocator maps such blocks afresh and hands
    // freed memory back to the system at once, so the next file's thread faults it in again;
    // keeping what was taken until the process ends costs no more than the peak it reached.
    mallopt(M_MMAP_THRESHOLD, 100'000'000);
    mallopt(M_TRIM_THRESHOLD, 1'000'000'000);
    zq::cli::Output output;
    const int status = run(argc, argv, output);
    // Output that did not arrive whole is a failure, whatever the checks found.
    if (const int error = output.finish()) {
        std::fprintf(stderr, "zqcheck-cli: write error: %s\n", std::strerror(error));
        return zq::cli::kUsageOrFileError;
    }
    return status;
}
