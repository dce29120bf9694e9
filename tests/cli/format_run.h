#pragma once
// A format's whole output for results made in a test, as a run prints it.

#include "cli/formatter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zq::cli {

// What format `name` prints for `files`, and with `world` for a world run of them.
inline std::string Formatted(std::string_view name, const std::vector<CheckedFile> &files,
                             const std::vector<WorldFinding> *world = nullptr)
{
    const FormatEntry *format = Find_format(name);
    if (!format) {
        ADD_FAILURE() << "no format " << name;
        return {};
    }
    const std::unique_ptr<Formatter> formatter = format->make();
    std::string out;
    formatter->header({.world = world != nullptr}, out);
    std::vector<std::string> paths;
    for (const CheckedFile &file : files) {
        formatter->file(file, out);
        paths.push_back(file.path);
    }
    if (world) {
        const WorldResult result{paths, *world};
        formatter->footer(&result, out);
    } else {
        formatter->footer(nullptr, out);
    }
    return out;
}

}  // namespace zq::cli
