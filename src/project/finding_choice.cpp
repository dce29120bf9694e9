/*
 * Keeps a set of switched-off message kinds and a least severity, and strips the findings that
 * fail either test. The switching methods all end in change(), which turns a name into
 * message-kind keys and then adds or removes them. Both apply() overloads put each finding to
 * counts(), which holds the rules.
 */
#include "finding_choice.h"

#include "checker/message_kinds.h"

#include <algorithm>

namespace zq {
namespace {

std::string_view readerOf(std::string_view key)
{
    // A key without a dot is its own reader: find gives npos, and substr then takes the whole key.
    return key.substr(0, key.find('.'));
}

bool isSummary(std::string_view key)
{
    return key.ends_with(".loaded");
}

// Calls `each` with every name of a list separated by commas or blanks; the first failure.
template<typename Each> std::optional<std::string> forEachName(std::string_view names, Each each)
{
    constexpr std::string_view kSeparators = ", \t\r\n";
    for (std::size_t at = names.find_first_not_of(kSeparators); at != std::string_view::npos;) {
        const std::size_t end = std::min(names.find_first_of(kSeparators, at), names.size());
        // Names before the failing one have already taken effect and stay so.
        if (std::optional<std::string> failure = each(names.substr(at, end - at)))
            return failure;
        at = names.find_first_not_of(kSeparators, end);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FindingChoice::change(std::string_view name, bool disabled)
{
    std::vector<std::string_view> keys;
    // An exact kind is tried first; otherwise the name is taken as a reader and stands for its
    // kinds except summaries. A reader with nothing but summaries yields no keys and fails like an
    // unknown name.
    if (const MessageKind *kind = Find_message_kind(name)) {
        if (isSummary(kind->key))
            return "'" + std::string(name) + "' is a summary line, not an error or a warning";
        keys.push_back(kind->key);
    } else {
        for (const MessageKind &each : Message_kinds()) {
            if (readerOf(each.key) == name && !isSummary(each.key))
                keys.push_back(each.key);
        }
    }
    if (keys.empty())
        return "no message kind or reader '" + std::string(name)
            + "' (zqcheck-cli --list-kinds lists them)";
    // The set views the kinds' own keys, not `name`, whose characters may be gone after the call.
    // Nothing changes before this loop, so a failed name leaves the set as it was.
    for (const std::string_view key : keys) {
        if (disabled)
            m_disabled.insert(key);
        else
            m_disabled.erase(key);
    }
    return std::nullopt;
}

std::optional<std::string> FindingChoice::disable(std::string_view name)
{
    return change(name, true);
}

std::optional<std::string> FindingChoice::enable(std::string_view name)
{
    return change(name, false);
}

std::optional<std::string> FindingChoice::disableAll(std::string_view names)
{
    return forEachName(names, [this](std::string_view name) { return disable(name); });
}

std::optional<std::string> FindingChoice::enableAll(std::string_view names)
{
    return forEachName(names, [this](std::string_view name) { return enable(name); });
}

bool FindingChoice::counts(std::string_view kind, FindingKind severity) const
{
    if (severity == FindingKind::Summary)
        return true;
    if (m_least == FindingKind::Error && severity != FindingKind::Error)
        return false;
    // A finding without a known kind cannot be switched off by name, only by severity.
    return kind.empty() || !m_disabled.contains(kind);
}

void FindingChoice::apply(std::vector<Finding> &findings) const
{
    if (countsAll())
        return;
    std::erase_if(findings, [this](const Finding &finding) {
        return !counts(finding.messageKind, finding.kind);
    });
}

void FindingChoice::apply(std::vector<WorldFinding> &findings) const
{
    if (countsAll())
        return;
    // The world's findings are warnings.
    std::erase_if(findings, [this](const WorldFinding &finding) {
        // With errors only, this drops every world finding, whatever its kind.
        return !counts(finding.kind, FindingKind::Warning);
    });
}

std::optional<FindingKind> Severity_named(std::string_view name)
{
    if (name == "error")
        return FindingKind::Error;
    if (name == "warning")
        return FindingKind::Warning;
    return std::nullopt;
}

}  // namespace zq
