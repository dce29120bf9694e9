#pragma once
// The exit status of zqcheck-cli, one rule for every run.

#include "checker/check_area.h"
#include "checker/world_check.h"

#include <span>

namespace zq::cli {

constexpr int kClean = 0;
constexpr int kFoundErrors = 1;
constexpr int kUsageOrFileError = 2;

// What fails a run besides a file that cannot be read: errors (the default), warnings too
// (--werror), or nothing (--symbols, whose output is no verdict).
enum class Failing { Errors, ErrorsAndWarnings, Nothing };

// 2 when a file could not be read, else 1 when a report holds a finding that fails the run
// (with --werror: an error or a warning, or anything the world check found), else 0.
class ExitStatus {
public:
    explicit ExitStatus(Failing failing)
        : m_failing(failing)
    { }

    void file(const CheckResult &result);
    void world(std::span<const WorldFinding> findings);
    int code() const;

private:
    Failing m_failing;
    bool m_unreadable = false;
    bool m_failed = false;
};

}  // namespace zq::cli
