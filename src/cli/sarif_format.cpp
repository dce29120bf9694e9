#include "sarif_format.h"

#include "explain.h"

#include "checker/message_kinds.h"

#include <cstdio>
#include <map>

namespace zq::cli {
namespace {

constexpr const char *kToolName = "zqcheck-cli";
constexpr const char *kToolVersion = ZQCHECK_VERSION;

struct Result {
    std::string_view kind;  // empty when the message has no known kind
    const char *level;
    std::string message;  // UTF-8
    std::string path;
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

void appendRules(std::string &out, std::map<std::string_view, std::size_t> &ruleIndex)
{
    out += "\"rules\": [";
    std::size_t index = 0;
    for (const MessageKind &kind : Message_kinds()) {
        const std::optional<HelpSummary> help = Help_for(kind.key);
        out += index == 0 ? "\n        {\"id\": " : ",\n        {\"id\": ";
        appendJsonString(out, kind.key);
        if (help) {
            out += ", ";
            appendText(out, "shortDescription", help->summary);
            out += ", ";
            appendText(out, "fullDescription", help->meaning);
            out += ", ";
            appendText(out, "help", help->text);
        }
        out += '}';
        ruleIndex[kind.key] = index++;
    }
    out += "\n      ]";
}

void appendResult(std::string &out, const Result &result,
                  const std::map<std::string_view, std::size_t> &ruleIndex)
{
    out += "{";
    if (const auto rule = ruleIndex.find(result.kind); rule != ruleIndex.end()) {
        out += "\"ruleId\": ";
        appendJsonString(out, result.kind);
        out += ", \"ruleIndex\": " + std::to_string(rule->second) + ", ";
    }
    out += "\"level\": \"";
    out += result.level;
    out += "\", ";
    appendText(out, "message", result.message);
    out += ",\n       \"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": ";
    appendJsonString(out, uriOf(result.path));
    out += '}';
    // Line 0 is a finding made before the file's first byte: the file, but no line in it.
    if (result.line > 0)
        out += ", \"region\": {\"startLine\": " + std::to_string(result.line) + '}';
    out += "}}]}";
}

std::vector<Result> resultsOf(const std::vector<CheckedFile> &files,
                              const std::vector<WorldFinding> &world)
{
    std::vector<Result> results;
    for (const CheckedFile &file : files) {
        for (const Finding &finding : file.result.findings) {
            if (finding.kind == FindingKind::Summary)
                continue;
            const MessageKind *kind = Message_kind_of(finding.message);
            results.push_back({kind ? kind->key : std::string_view(),
                               finding.kind == FindingKind::Error ? "error" : "warning",
                               reportText(finding.message), file.path, finding.line});
        }
    }
    for (const WorldFinding &finding : world)
        results.push_back({finding.kind, "warning", pathText(finding.message),
                           files[finding.area].path, finding.line});
    return results;
}

bool Is_unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
        || c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

std::string uriOf(const std::string &path)
{
    std::string uri = path.starts_with('/') ? "file://" : "";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (Is_unreserved(byte)) {
            uri += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            uri += escaped;
        }
    }
    return uri;
}

std::string formatSarif(const std::vector<CheckedFile> &files,
                        const std::vector<WorldFinding> &world)
{
    std::string out = "{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n"
                      "  \"version\": \"2.1.0\",\n"
                      "  \"runs\": [{\n"
                      "    \"tool\": {\"driver\": {\"name\": \"";
    out += kToolName;
    out += "\", \"version\": \"";
    out += kToolVersion;
    out += "\",\n      ";
    std::map<std::string_view, std::size_t> ruleIndex;
    appendRules(out, ruleIndex);
    out += "}},\n    \"results\": [";
    bool first = true;
    for (const Result &result : resultsOf(files, world)) {
        out += first ? "\n      " : ",\n      ";
        first = false;
        appendResult(out, result, ruleIndex);
    }
    out += first ? "]\n  }]\n}\n" : "\n    ]\n  }]\n}\n";
    return out;
}

}  // namespace zq::cli
