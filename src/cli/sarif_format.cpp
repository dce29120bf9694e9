// --format=sarif: the results as a SARIF 2.1.0 log, as code-scanning services read it: one
// run of the tool with a rule for every message kind (its help page as the rule's text),
// and a result for every error and warning of the files, then of the world, each with its
// file and, when it has one, its line.

#include "explain.h"
#include "formatter.h"
#include "output_text.h"

#include "checker/message_kinds.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

namespace zq::cli {
namespace {

constexpr const char *kToolName = "zqcheck-cli";
constexpr const char *kToolFullName = "ZQCheck area checker " ZQCHECK_VERSION;
constexpr const char *kToolVersion = ZQCHECK_VERSION;
constexpr const char *kHomepage = ZQCHECK_HOMEPAGE;
// Files are named relative to the base folder (--sarif-base), which the log names.
constexpr const char *kBaseId = "SRCROOT";
// Standard input has no file: it is named under a base of its own, which no folder is.
constexpr const char *kStandardInputBaseId = "STDIN";
constexpr const char *kStandardInputUri = "stdin";
constexpr const char *kStandardInputName = "<stdin>";
// The fingerprint's name carries its version, so a changed recipe never matches an old one.
constexpr const char *kFingerprintName = "zqcheckFinding/v1";

// A rule's name: the key's words run together, each capitalised ("Load_rooms.vnum-repeated"
// is "LoadRoomsVnumRepeated").
std::string ruleName(std::string_view key)
{
    std::string name;
    bool capital = true;
    for (const char c : key) {
        if (c == '_' || c == '.' || c == '-') {
            capital = true;
            continue;
        }
        name += capital && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        capital = false;
    }
    return name;
}

// 64-bit FNV-1a of `text`, as 16 hexadecimal digits.
std::string fingerprintOf(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

namespace fs = std::filesystem;

// `path` from the root, its folder's links resolved (not the file's own: its name stays).
fs::path absoluteOf(const std::string &path)
{
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error)
        return fs::path(path).lexically_normal();
    absolute = absolute.lexically_normal();
    const fs::path folder = fs::weakly_canonical(absolute.parent_path(), error);
    return error ? absolute : folder / absolute.filename();
}

// The folder as a file URI ending in "/".
std::string folderUri(const fs::path &folder)
{
    std::string uri = uriOf(folder.string());
    return uri.ends_with('/') ? uri : uri + '/';
}

// A pipeline variable of Azure Pipelines, which its jobs see in the environment; empty when
// not set.
std::string pipelineValue(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// The run's automation details: in an Azure Pipelines job, the pipeline's definition and
// phase, which its code scanning needs to place the run; elsewhere the tool's category.
void appendAutomationDetails(std::string &out)
{
    const std::string definitionId = pipelineValue("SYSTEM_DEFINITIONID");
    const std::string definitionName = pipelineValue("BUILD_DEFINITIONNAME");
    const std::string phaseId = pipelineValue("SYSTEM_PHASEID");
    const std::string phaseName = pipelineValue("SYSTEM_PHASENAME");
    if (pipelineValue("TF_BUILD").empty() || definitionId.empty() || definitionName.empty()
        || phaseId.empty() || phaseName.empty()) {
        out += "\"automationDetails\": {\"id\": \"zqcheck-cli/\"}";
        return;
    }
    // The organisation is the last part of the collection's address.
    std::string organisation = pipelineValue("SYSTEM_COLLECTIONURI");
    while (organisation.ends_with('/'))
        organisation.pop_back();
    organisation.erase(0, organisation.find_last_of('/') + 1);
    const std::string id = "azuredevops/pipeline/build/" + organisation + '/'
        + pipelineValue("SYSTEM_TEAMPROJECT") + '/' + definitionId + '/' + phaseId + '/'
        + pipelineValue("BUILD_SOURCEBRANCH") + '/' + pipelineValue("BUILD_BUILDID");
    const std::string prefix = "azuredevops/pipeline/build/";
    out += "\"automationDetails\": {\"id\": ";
    appendJsonString(out, id);
    out += ", \"properties\": {";
    const std::pair<const char *, const std::string *> properties[] = {
        {"buildDefinitionId", &definitionId},
        {"buildDefinitionName", &definitionName},
        {"phaseId", &phaseId},
        {"phaseName", &phaseName},
    };
    for (std::size_t i = 0; i < std::size(properties); ++i) {
        out += i == 0 ? "" : ", ";
        appendJsonString(out, prefix + properties[i].first);
        out += ": ";
        // Property values are strings, the definition's id too, as its readers take them.
        appendJsonString(out, *properties[i].second);
    }
    out += "}}";
}

// Where a result's file is: its URI and the base it is relative to, if any.
struct Location {
    std::string uri;
    const char *baseId = nullptr;
};

struct Result {
    std::string_view kind;  // empty when the message has no known kind
    FindingKind severity;
    std::string message;  // UTF-8
    std::string_view path;
    LineNumber line;
};

// The name is written without escaping, so it must be a plain literal; only the text goes through
// appendJsonString.
void appendText(std::string &out, const char *name, std::string_view text)
{
    out += '"';
    out += name;
    out += "\": {\"text\": ";
    appendJsonString(out, text);
    out += '}';
}

class SarifFormatter : public Formatter {
public:
    void header(const RunInfo &run, std::string &out) override
    {
        std::error_code error;
        m_base = run.sarifBase.empty() ? fs::current_path(error) : fs::path(run.sarifBase);
        m_base = fs::weakly_canonical(fs::absolute(m_base, error), error).lexically_normal();
        out += "{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n"
               "  \"version\": \"2.1.0\",\n"
               "  \"runs\": [{\n"
               "    \"tool\": {\"driver\": {\"name\": \"";
        out += kToolName;
        out += "\", \"fullName\": \"";
        out += kToolFullName;
        out += "\", \"version\": \"";
        out += kToolVersion;
        out += "\", \"informationUri\": ";
        appendJsonString(out, kHomepage);
        out += ",\n      ";
        appendRules(out);
        out += "}},\n    ";
        appendAutomationDetails(out);
        out += ",\n    \"originalUriBaseIds\": {\"";
        out += kBaseId;
        out += "\": {\"uri\": ";
        appendJsonString(out, folderUri(m_base));
        out += "}, \"";
        out += kStandardInputBaseId;
        out += "\": {\"description\": {\"text\": \"The area read from standard input, which has "
               "no file.\"}}},\n    \"results\": [";
    }

    void file(const CheckedFile &file, std::string &out) override
    {
        for (const Finding &finding : file.result.findings) {
            if (finding.kind != FindingKind::Summary)
                appendResult(out,
                             {finding.messageKind, finding.kind, reportText(finding.message),
                              file.path, finding.line});
        }
    }

    void footer(const WorldResult *world, std::string &out) override
    {
        if (world) {
            for (const WorldFinding &finding : world->findings)
                appendResult(out,
                             {finding.kind, FindingKind::Warning, pathText(finding.message),
                              world->paths[finding.area], finding.line});
        }
        out += m_results == 0 ? "]\n  }]\n}\n" : "\n    ]\n  }]\n}\n";
    }

private:
    void appendRules(std::string &out)
    {
        out += "\"rules\": [";
        std::size_t index = 0;
        for (const MessageKind &kind : Message_kinds()) {
            const std::optional<HelpSummary> help = Help_for(kind.key);
            out += index == 0 ? "\n        {\"id\": " : ",\n        {\"id\": ";
            appendJsonString(out, kind.key);
            out += ", \"name\": ";
            appendJsonString(out, ruleName(kind.key));
            out += ", \"helpUri\": ";
            appendJsonString(out,
                             std::string(kHomepage) + "/help/messages/"
                                 + uriOf(std::string(kind.key)) + ".html");
            if (help) {
                out += ", ";
                appendText(out, "shortDescription", help->summary);
                out += ", ";
                appendText(out, "fullDescription", help->meaning);
                out += ", ";
                appendText(out, "help", help->text);
            }
            out += '}';
            m_ruleIndex[kind.key] = index++;
        }
        out += "\n      ]";
    }

    void appendResult(std::string &out, const Result &result)
    {
        out += m_results++ == 0 ? "\n      {" : ",\n      {";
        if (const auto rule = m_ruleIndex.find(result.kind); rule != m_ruleIndex.end()) {
            out += "\"ruleId\": ";
            appendJsonString(out, result.kind);
            out += ", \"ruleIndex\": " + std::to_string(rule->second) + ", ";
        }
        out += "\"level\": \"";
        out += Severity_name(result.severity);
        out += "\", ";
        appendText(out, "message", result.message);
        const Location location = locationOf(result.path);
        out += ",\n       \"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": ";
        appendJsonString(out, location.uri);
        if (location.baseId) {
            out += ", \"uriBaseId\": \"";
            out += location.baseId;
            out += '"';
        }
        out += '}';
        // Line 0 is a finding made before the file's first byte: the file, but no line in it.
        if (result.line > 0)
            out += ", \"region\": {\"startLine\": " + std::to_string(result.line) + '}';
        out += "}}],\n       \"partialFingerprints\": {\"";
        out += kFingerprintName;
        out += "\": \"" + fingerprint(result, location) + "\"}}";
    }

    Location locationOf(std::string_view path) const
    {
        if (path == kStandardInputName)
            return {kStandardInputUri, kStandardInputBaseId};
        const fs::path absolute = absoluteOf(std::string(path));
        const fs::path relative = absolute.lexically_relative(m_base);
        if (!relative.empty() && *relative.begin() != "..")
            return {uriOf(relative.generic_string()), kBaseId};
        return {uriOf(absolute.string()), nullptr};
    }

    // Stable across runs, from any folder with the same base, and when lines move: the
    // finding's kind, its message (which names the record's vnum and the token; a line of
    // another file it names is left out) and its file's place, with a count for repeats.
    std::string fingerprint(const Result &result, const Location &location)
    {
        std::string identity = location.uri;
        identity += '\0';
        identity += location.baseId ? location.baseId : "";
        identity += '\0';
        identity += result.kind;
        identity += '\0';
        identity += withoutOtherLine(result.message);
        const std::size_t repeat = m_seen[identity]++;
        return fingerprintOf(identity + '\0' + std::to_string(repeat));
    }

    // `message` without the ", line N" that names a line of another file.
    static std::string withoutOtherLine(std::string message)
    {
        const std::size_t at = message.rfind(", line ");
        if (at != std::string::npos)
            message.erase(at, message.find_first_not_of("0123456789", at + 7) - at);
        return message;
    }

    fs::path m_base;
    std::map<std::string_view, std::size_t> m_ruleIndex;
    std::map<std::string, std::size_t> m_seen;  // findings so far of each identity
    std::size_t m_results = 0;
};

}  // namespace

std::unique_ptr<Formatter> Make_sarif_formatter()
{
    return std::make_unique<SarifFormatter>();
}

}  // namespace zq::cli
