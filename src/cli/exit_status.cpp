/*
 * Folds a run's results into two flags that are set and never cleared, so the order of calls does
 * not matter. code() ranks an unreadable file above failing findings.
 */
#include "exit_status.h"

#include <algorithm>

namespace zq::cli {

void ExitStatus::file(const CheckResult &result)
{
    if (!result.opened) {
        // Returns 2 in the end even under Failing::Nothing; the findings of such a file are not
        // looked at.
        m_unreadable = true;
        return;
    }
    const auto fails = [this](const Finding &finding) {
        return (m_failing != Failing::Nothing && finding.kind == FindingKind::Error)
            || (m_failing == Failing::ErrorsAndWarnings && finding.kind == FindingKind::Warning);
    };
    m_failed = m_failed || std::any_of(result.findings.begin(), result.findings.end(), fails);
}

void ExitStatus::world(std::span<const WorldFinding> findings)
{
    // The world's findings are warnings: they fail a run only under --werror.
    m_failed = m_failed || (m_failing == Failing::ErrorsAndWarnings && !findings.empty());
}

int ExitStatus::code() const
{
    return m_unreadable ? kUsageOrFileError : m_failed ? kFoundErrors : kClean;
}

}  // namespace zq::cli
