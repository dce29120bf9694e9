#pragma once
// The check report: the exact text a run produces, and the same findings as plain values.

#include "line_locator.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

enum class FindingKind { Error, Warning, Summary };

// Text that findings view. What is added stays where it is for as long as the store lives,
// so findings that share the store may be copied and kept anywhere.
class FindingTexts {
public:
    // A copy of `text`, kept in the store.
    std::string_view add(std::string_view text);
    // `last`, the text the store added last, with `more` after it; copied elsewhere in the
    // store when no room is left behind it.
    std::string_view extend(std::string_view last, std::string_view more);

private:
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char *m_free = nullptr;  // the unused rest of the last block
    std::size_t m_left = 0;
};

// One message of the report. An error is a message the report follows with "LINE: %d\n", or
// one the server marks "ERROR:" (the report prints no line for those).
// `line` is the 1-based line that holds the last character read before the message was logged
// (0 when nothing had been read), the number the line locator prints; a summary's is 0 unless
// the report follows it with a line, for it tells of a section rather than of a line.
struct Finding {
    std::string_view reader;  // the text before the first colon, e.g. "Load_rooms"
    FindingKind kind = FindingKind::Warning;
    std::string_view message;  // the message without its line end
    LineNumber line = 0;
    // The message kind's key, as the check log wrote the message (e.g.
    // "Load_rooms.vnum-repeated"); empty for a message of no known kind.
    std::string_view messageKind;
    // Where `reader` and `message` are kept; null when they are text of static storage.
    std::shared_ptr<const FindingTexts> texts = nullptr;

    // Findings are equal when they say the same; where their texts are kept does not count.
    bool operator==(const Finding &other) const;
};

// A finding whose reader and message are copied into a store of its own: the way to make one
// of text that is not of static storage (a Finding's views do not keep their text alive).
Finding Owning_finding(std::string_view reader, FindingKind kind, std::string_view message,
                       LineNumber line, std::string_view messageKind);

// Whether a message is a summary ("Loaded Area.").
bool Is_summary(std::string_view message);

class CheckReport {
public:
    // Appends text that is no finding (the banner, the closing line).
    void appendPlain(std::string_view text);
    // Appends one message, whose finding is of the message kind `kind` (a key of static
    // storage, or empty) when it begins one; a message without a line end is continued by
    // the next one.
    void appendMessage(std::string_view text, LineNumber line, std::string_view kind = {});
    // Appends a message that is an error of the run itself, found before any line was read.
    void appendFailure(std::string_view text, std::string_view kind);
    // Appends "LINE: %d\n" and makes the message before it an error found at `line`. The
    // text wraps past 2^31 - 1 lines, as the server's count does; the finding keeps `line`.
    void appendLineNumber(LineNumber line);

    const std::string &text() const { return m_text; }
    const std::vector<Finding> &findings() const { return m_findings; }
    // Whether a message has begun that no line end has finished yet.
    bool inMessage() const { return !m_pending.empty(); }

    // Hand the text and the findings over, leaving the report empty.
    std::string releaseText() { return std::move(m_text); }
    std::vector<Finding> releaseFindings();

private:
    void finishPending();
    // Makes `message` (without its line end) a finding, or the end of the one before it.
    void addFinding(std::string_view message, LineNumber line, std::string_view kind);

    std::string m_text;
    std::vector<Finding> m_findings;
    std::shared_ptr<FindingTexts> m_texts;  // of m_findings; made with the first
    std::string m_pending;                  // a message still waiting for its line end
    LineNumber m_pendingLine = 0;
    std::string_view m_pendingKind;
    bool m_lastIsOpen = false;  // the last finding may still become an error
};

}  // namespace zq
