#pragma once
// The editor's answers to --help and --version, given before any window system is reached,
// so that they work on a console, in a build, and where no display is.

#include <optional>
#include <string>

// The text to print for `argv` when it asks for help or the version (first such argument
// wins), or nullopt when the editor should start as usual.
std::optional<std::string> CommandLineInformation(int argc, const char *const *argv);
