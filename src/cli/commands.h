#pragma once
// The modes of zqcheck-cli, one small command each: given the options, each prints what it
// is asked for and returns the exit status.

#include "exit_status.h"
#include "options.h"
#include "output.h"

#include <optional>

namespace zq::cli {

// Checks each FILE and prints its result; with --symbols, what the loader read of it.
int Check_command(const Options &options, Output &output);
// Checks the FILEs, area lists expanded, as one world: each file's result, then the
// cross-checks.
int World_command(const Options &options, Output &output);
// Draws the rooms and exits of the FILEs as one SVG picture, to standard output or -o's file;
// with --world the FILEs are one world, area lists expanded.
int Map_command(const Options &options, Output &output);
// The area files `arguments` name, area lists expanded in place; nullopt after saying why.
std::optional<std::vector<std::string>> World_files(const std::vector<std::string> &arguments);
// Prints the help page of the message kind --explain names.
int Explain_command(const Options &options, Output &output);
// Prints every message kind with its summary.
int List_kinds_command(const Options &options, Output &output);

// What fails a run of these options besides a file that cannot be read.
Failing Failing_of(const Options &options);

}  // namespace zq::cli
