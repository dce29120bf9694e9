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
#include <filesystem>
#include <map>
#include <system_error>

namespace zq::cli {
namespace {

constexpr const char *kToolName = "zqcheck-cli";
constexpr const char *kToolFullName = "ZQCheck area checker " ZQCHECK_VERSION;
constexpr const char *kToolVersion = ZQCHECK_VERSION;
constexpr const char *kHomepage = ZQCHECK_HOMEPAGE;
// Relative paths are relative to the folder the run started in, which the log names.
constexpr const char *kBaseId = "SRCROOT";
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

// The folder a run started in, as a file URI ending in "/".
std::string baseUri()
{
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    if (error)
        folder = "/";
    std::string uri = uriOf(folder);
    return uri.ends_with('/') ? uri : uri + '/';
}

struct Result {
    std::string_view kind;  // empty when the message has no known kind
    FindingKind severity;
    std::string message;  // UTF-8
    std::string_view path;
    LineNumber line;
};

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
    void header(const RunInfo &, std::string &out) override
    {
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
        out += "}},\n    \"automationDetails\": {\"id\": \"zqcheck-cli/\"},\n"
               "    \"originalUriBaseIds\": {\"";
        out += kBaseId;
        out += "\": {\"uri\": ";
        appendJsonString(out, baseUri());
        out += "}},\n    \"results\": [";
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
        out += ",\n       \"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": ";
        appendJsonString(out, uriOf(std::string(result.path)));
        // A relative path is relative to the run's folder; an absolute one stands alone.
        if (!result.path.starts_with('/')) {
            out += ", \"uriBaseId\": \"";
            out += kBaseId;
            out += '"';
        }
        out += '}';
        // Line 0 is a finding made before the file's first byte: the file, but no line in it.
        if (result.line > 0)
            out += ", \"region\": {\"startLine\": " + std::to_string(result.line) + '}';
        out += "}}],\n       \"partialFingerprints\": {\"";
        out += kFingerprintName;
        out += "\": \"" + fingerprint(result) + "\"}}";
    }

    // Stable across runs and when lines move: the finding's kind, its message (which names the
    // record's vnum and the token, never a line) and its file, with a count for repeats.
    std::string fingerprint(const Result &result)
    {
        std::string identity(result.path);
        identity += '\0';
        identity += result.kind;
        identity += '\0';
        identity += result.message;
        const std::size_t repeat = m_seen[identity]++;
        return fingerprintOf(identity + '\0' + std::to_string(repeat));
    }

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
