// --format=sarif: the results as a SARIF 2.1.0 log, as code-scanning services read it: one
// run of the tool with a rule for every message kind (its help page as the rule's text),
// and a result for every error and warning of the files, then of the world, each with its
// file and, when it has one, its line.

#include "explain.h"
#include "formatter.h"
#include "output_text.h"

#include "checker/message_kinds.h"

#include <map>

namespace zq::cli {
namespace {

constexpr const char *kToolName = "zqcheck-cli";
constexpr const char *kToolVersion = ZQCHECK_VERSION;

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
        out += "\", \"version\": \"";
        out += kToolVersion;
        out += "\",\n      ";
        appendRules(out);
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
        out += '}';
        // Line 0 is a finding made before the file's first byte: the file, but no line in it.
        if (result.line > 0)
            out += ", \"region\": {\"startLine\": " + std::to_string(result.line) + '}';
        out += "}}]}";
    }

    std::map<std::string_view, std::size_t> m_ruleIndex;
    std::size_t m_results = 0;
};

}  // namespace

std::unique_ptr<Formatter> Make_sarif_formatter()
{
    return std::make_unique<SarifFormatter>();
}

}  // namespace zq::cli
