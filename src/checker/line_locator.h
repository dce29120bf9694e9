#pragma once
// Line numbers of an area's bytes, counted as far as each query asks.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zq {

// A line of an area file, counted from 1. Wide enough for any file's count; only the report's
// "LINE: %d" shows it as the server's int would.
using LineNumber = std::int64_t;

// Counts the lines of a byte buffer up to a position. A query costs only the bytes between
// it and the one before, forward or backward (after a push-back), so a run with many errors
// stays close to one pass over the file.
class LineLocator {
public:
    // The number of the line holding the byte before `position`; 0 at position 0. Every
    // query of one locator must pass the same bytes.
    LineNumber lineAt(std::string_view bytes, std::size_t position);

    // The bytes all queries so far have looked at: the work the locator has done.
    std::size_t bytesCounted() const { return m_bytesCounted; }

private:
    std::size_t m_countedUpTo = 0;  // line feeds in [0, m_countedUpTo) are counted
    LineNumber m_lineFeeds = 0;
    std::size_t m_bytesCounted = 0;
};

// Whether line feeds may be counted 32 bytes a step on a processor that can (on until turned
// off); off, they are counted sixteen at a time. Tests count both ways.
void setWideLineCounting(bool on);

}  // namespace zq
