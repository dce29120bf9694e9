#pragma once
// Which findings count: the message kinds left out and the least severity reported. The
// report's text never changes; a choice acts on the findings beside it, so on every view of
// them (the command line's formats and exit status, the editor's panel, the server's
// diagnostics). Summary lines are no findings and always stay.

#include "checker/check_report.h"
#include "checker/world_check.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class FindingChoice {
public:
    // Leaves out the errors and warnings of the message kind whose key is `name`
    // ("Load_rooms.vnum-repeated"), or of every kind of the reader `name` ("Load_rooms").
    // Returns why not (no such kind or reader, a summary line) or nullopt.
    std::optional<std::string> disable(std::string_view name);
    // Counts them again; the same names and failures as disable().
    std::optional<std::string> enable(std::string_view name);
    // Each name of a list separated by commas or blanks, in order; the first failure.
    std::optional<std::string> disableAll(std::string_view names);
    std::optional<std::string> enableAll(std::string_view names);

    // Errors only (FindingKind::Error), or errors and warnings (FindingKind::Warning, the
    // default).
    void setLeastSeverity(FindingKind least) { m_least = least; }
    FindingKind leastSeverity() const { return m_least; }

    // Whether a finding of this message kind (empty for none known) and severity is
    // reported.
    bool counts(std::string_view kind, FindingKind severity) const;
    // Removes the findings that do not count, keeping the order of the rest.
    void apply(std::vector<Finding> &findings) const;
    void apply(std::vector<WorldFinding> &findings) const;
    // True when every finding counts.
    bool countsAll() const { return m_disabled.empty() && m_least == FindingKind::Warning; }

private:
    std::optional<std::string> change(std::string_view name, bool disabled);

    std::set<std::string_view> m_disabled;  // message kinds' keys, of static storage
    FindingKind m_least = FindingKind::Warning;
};

// "error" or "warning" as a least severity; nullopt for anything else.
std::optional<FindingKind> Severity_named(std::string_view name);

}  // namespace zq
