/*
 * Turns the checker's findings into the JSON diagnostics of the Language Server Protocol. A
 * finding gives a line number, and its place is narrowed to one token where the reading map has
 * one, or else covers the whole line. CheckedLines carries the checker's byte offsets back to the
 * client's text and from there to a line and character. Findings about the world of areas take the
 * whole-line way and are shown as warnings.
 */
#include "lsp/diagnostics.h"

#include "lsp/uri.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace zq::lsp {
namespace {

// The severity numbers are those the protocol defines.
constexpr int kError = 1;
constexpr int kWarning = 2;
constexpr int kInformation = 3;
constexpr std::size_t kDiagnosticLimit = 10000;

nlohmann::json diagnostic(nlohmann::json range, int severity, std::string_view kind,
                          std::string_view message, const std::string &helpFolder)
{
    // JSON strings must be UTF-8, while the checker's messages are in Windows-1252.
    nlohmann::json result = {{"range", std::move(range)},
                             {"severity", severity},
                             {"source", "zqcheck"},
                             {"message", Utf8_of_windows_1252(message)}};
    if (!kind.empty()) {
        result["code"] = std::string(kind);
        if (const std::string link = Help_link(helpFolder, kind); !link.empty())
            result["codeDescription"] = {{"href", link}};
    }
    return result;
}

bool isWordByte(char c)
{
    // isalnum is undefined for negative values, which a signed char gives for bytes from 0x80 up.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Whether `message` holds `word` with no letter, digit or '_' either side.
bool names(std::string_view message, std::string_view word)
{
    // A refused match does not end the search: "30" in "room 3075 or 30" fails inside 3075 and is
    // found at the end. An empty word would match everywhere, so it names nothing.
    for (std::size_t at = message.find(word); !word.empty() && at != std::string_view::npos;
         at = message.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !isWordByte(message[at - 1]))
            && (end == message.size() || !isWordByte(message[end])))
            return true;
    }
    return false;
}

// The token a finding is about: of those read on its line up to where it was reported, the
// last that its message names ("bad room #3075"), else the last read; none when none was
// read on that line.
std::optional<MapToken> findingToken(const Finding &finding, std::size_t index,
                                     const ReadingMap &map, const std::string &bytes)
{
    // A message names one of the last few tokens read; a line of a million tokens is not
    // searched to its start for each of its findings.
    constexpr long kLookBack = 64;
    const long last = map.findingToken(index, finding.line);
    if (last < 0)
        return std::nullopt;
    // Walks back from the last token, so when the message names several, the one read latest is
    // chosen.
    for (long at = last; last - at < kLookBack; --at) {
        const MapToken token = map.token(std::size_t(at));
        // Both sides are still the checker's bytes here; comparing after conversion to UTF-8 would
        // miss words with accented letters.
        if (names(finding.message, std::string_view(bytes).substr(token.offset, token.length)))
            return token;
        // Stops before a token of another line, so the result stays on the finding's line.
        if (at == 0 || map.lineAt(map.token(std::size_t(at - 1)).offset) != finding.line)
            break;
    }
    return map.token(std::size_t(last));
}

}  // namespace

// `document` must hold the same text that `text` was encoded from, because offsets into the one
// are looked up in the other.
CheckedLines::CheckedLines(const TextDocument &document, const CheckerText &text)
    : m_document(document)
    , m_text(text)
{
    const std::string &bytes = text.bytes();
    // memchr returns null when no line feed is left, also for an empty remainder, and that ends
    // the loop. The offsets come out ascending, one for each line feed.
    for (const char *at = bytes.data(), *end = at + bytes.size();
         (at = static_cast<const char *>(std::memchr(at, '\n', std::size_t(end - at)))); ++at)
        m_lineFeeds.push_back(std::size_t(at - bytes.data()));
}

nlohmann::json Range_json(Position start, Position end)
{
    return {{"start", {{"line", start.line}, {"character", start.character}}},
            {"end", {{"line", end.line}, {"character", end.character}}}};
}

Position CheckedLines::at(std::size_t byte) const
{
    return m_document.positionAt(m_text.textOffset(byte));
}

nlohmann::json CheckedLines::position(std::size_t byte) const
{
    const Position place = at(byte);
    return {{"line", place.line}, {"character", place.character}};
}

nlohmann::json CheckedLines::range(std::size_t fromByte, std::size_t toByte) const
{
    return {{"start", position(fromByte)}, {"end", position(toByte)}};
}

nlohmann::json CheckedLines::lineRange(LineNumber line) const
{
    std::size_t byte = 0;
    if (line > 1) {
        const std::size_t feed = std::size_t(line) - 2;
        byte = feed < m_lineFeeds.size() ? m_lineFeeds[feed] + 1 : m_text.bytes().size();
    }
    const Position start = m_document.positionAt(m_text.textOffset(byte));
    // The end comes from the document's own line, so the range covers the text as the client has
    // it.
    const std::size_t endOffset = m_document.lineEnd(start.line);
    return Range_json(start, m_document.positionAt(endOffset));
}

std::string Help_link(const std::string &helpFolder, std::string_view kind)
{
    // With no help folder the link is empty, and the diagnostic then leaves out its
    // codeDescription.
    if (helpFolder.empty())
        return {};
    return Uri_of_path(helpFolder + "/" + std::string(kind) + ".html");
}

nlohmann::json Finding_diagnostics(const std::vector<Finding> &findings, const ReadingMap &map,
                                   const CheckedLines &lines, const std::string &helpFolder)
{
    nlohmann::json diagnostics = nlohmann::json::array();
    std::size_t shown = 0;
    for (const Finding &finding : findings) {
        // Summaries are neither shown nor counted towards the limit.
        if (finding.kind == FindingKind::Summary)
            continue;
        // A client slows to a crawl on many more; nobody reads them in an editor.
        if (shown++ == kDiagnosticLimit) {
            // Counting starts at the current finding, which is itself not shown: with 10500 errors
            // and warnings the notice says 500.
            const std::size_t left = std::size_t(std::count_if(
                findings.begin() + std::ptrdiff_t(&finding - findings.data()), findings.end(),
                [](const Finding &f) { return f.kind != FindingKind::Summary; }));
            diagnostics.push_back({{"range", lines.lineRange(finding.line)},
                                   {"severity", kInformation},
                                   {"source", "zqcheck"},
                                   {"message",
                                    std::to_string(left)
                                        + " more errors and warnings from here on are not shown; "
                                          "zqcheck-cli lists them all."}});
            break;
        }
        // The index is the finding's place in the whole vector, skipped summaries included, so
        // `shown` would not do in its stead. It is worked out from the address, which is why the
        // loop must go by reference.
        const std::optional<MapToken> token =
            findingToken(finding, std::size_t(&finding - findings.data()), map, lines.bytes());
        // The end of the range is exclusive: a token of 5 bytes at 100 runs from 100 to 105.
        diagnostics.push_back(
            diagnostic(token ? lines.range(token->offset, token->offset + token->length)
                             : lines.lineRange(finding.line),
                       finding.kind == FindingKind::Error ? kError : kWarning, finding.messageKind,
                       finding.message, helpFolder));
    }
    return diagnostics;
}

nlohmann::json World_diagnostic(const WorldFinding &finding, const CheckedLines &lines,
                                const std::string &helpFolder, const nlohmann::json &related)
{
    nlohmann::json result = diagnostic(lines.lineRange(finding.line), kWarning, finding.kind,
                                       finding.message, helpFolder);
    // A null `related` means there is no other place to point to, and the field is left out
    // altogether.
    if (!related.is_null())
        result["relatedInformation"] = nlohmann::json::array(
            {{{"location", related}, {"message", "the definition the warning names"}}});
    return result;
}

}  // namespace zq::lsp
