#pragma once
// A check run's findings as the protocol's diagnostics.

#include "checker/check_report.h"
#include "checker/reading_map.h"
#include "checker/world_check.h"
#include "lsp/checker_text.h"
#include "lsp/text_document.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace zq::lsp {

// Places in a document's text for what the checker says about its bytes: the checker counts
// lines by their line feeds, the client by any line end.
class CheckedLines {
public:
    CheckedLines(const TextDocument &document, const CheckerText &text);

    // The range of the checker's 1-based `line` (its text without the line end); line 0,
    // before anything was read, is the start of the text.
    nlohmann::json lineRange(LineNumber line) const;
    nlohmann::json range(std::size_t fromByte, std::size_t toByte) const;
    nlohmann::json position(std::size_t byte) const;
    // The place of the checker's byte `byte` in the client's text.
    Position at(std::size_t byte) const;
    // The checker's bytes the places are in.
    const std::string &bytes() const { return m_text.bytes(); }

private:
    const TextDocument &m_document;
    const CheckerText &m_text;
    std::vector<std::size_t> m_lineFeeds;  // byte offsets of the checker's line feeds
};

nlohmann::json Range_json(Position start, Position end);

// The link to a message kind's help page in `helpFolder`, or empty.
std::string Help_link(const std::string &helpFolder, std::string_view kind);

// The errors and warnings of a run, in the order of the report, each at the token the run
// had read when it reported it (from `map`, the run's), else at its line.
nlohmann::json Finding_diagnostics(const std::vector<Finding> &findings, const ReadingMap &map,
                                   const CheckedLines &lines, const std::string &helpFolder);

// One world warning; `related` is the place it names in another file, if any.
nlohmann::json World_diagnostic(const WorldFinding &finding, const CheckedLines &lines,
                                const std::string &helpFolder, const nlohmann::json &related);

}  // namespace zq::lsp
