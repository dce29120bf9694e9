/*
 * Checks area text on a worker thread and works out how bytes in the file map to places in the
 * text. Read leaves a request in m_waiting; Run takes it, fills the map and then the block tables,
 * and leaves the result in m_done for Take or Wait. One mutex guards both slots and the stop flag,
 * and one condition variable serves both the worker and Wait, which is why notify_all is used. The
 * reading itself runs without the lock.
 */
#include "workbench/reading_worker.h"

#include "checker/check_area.h"

#include <algorithm>
#include <cstring>

namespace {

// The blocks of a text with a carriage return alone, which ends a block but not a line.
void FindBlocksWithLoneReturns(CAreaText &text)
{
    const QByteArray &bytes = text.bytes;
    const std::size_t size = std::size_t(bytes.size());
    text.blockBytes.reserve(text.map.lineStarts().size() + 1);
    text.blockBytes.push_back(0);
    bool oneByteEnds = false;
    bool twoByteEnds = false;
    for (std::size_t at = 0; at < size; ++at) {
        const char byte = bytes[qsizetype(at)];
        if (byte != '\n' && byte != '\r')
            continue;
        const bool twoBytes = byte == '\r' && at + 1 < size && bytes[qsizetype(at + 1)] == '\n';
        // True once at most, when the second kind of line end first appears. lineEndBytes still
        // holds the earlier kind's size here, so places of the blocks so far can be computed:
        // after "ab\r\ncd" and a lone return, the blocks at bytes 0 and 4 get places 0 and 3.
        if (!(twoBytes ? twoByteEnds : oneByteEnds) && (twoBytes ? oneByteEnds : twoByteEnds)) {
            // The first line end of the other kind: from here on the places are kept.
            text.blockPositions.reserve(text.blockBytes.capacity());
            for (std::size_t block = 0; block < text.blockBytes.size(); ++block)
                text.blockPositions.push_back(
                    int(text.blockBytes[block] - std::size_t(text.lineEndBytes - 1) * block));
        }
        (twoBytes ? twoByteEnds : oneByteEnds) = true;
        text.lineEndBytes = twoBytes ? 2 : 1;
        // Must run before the line feed is skipped and the new block is stored: the distance from
        // the last block's start to the line end is its length, and the line end adds one place.
        if (!text.blockPositions.empty())
            text.blockPositions.push_back(text.blockPositions.back()
                                          + int(at - text.blockBytes.back()) + 1);
        at += twoBytes ? 1 : 0;
        text.blockBytes.push_back(std::uint32_t(at + 1));
    }
}

// A block ends at a line feed, a carriage return and line feed, or a carriage return alone,
// as the text was split into blocks when it was read in.
void FindBlocks(CAreaText &text)
{
    const QByteArray &bytes = text.bytes;
    const std::size_t size = std::size_t(bytes.size());
    std::size_t twoByteEnds = 0;
    for (const char *at = bytes.constData(), *end = at + size;
         (at = static_cast<const char *>(std::memchr(at, '\r', std::size_t(end - at)))); ++at) {
        if (at + 1 == end || at[1] != '\n') {
            FindBlocksWithLoneReturns(text);
            return;
        }
        ++twoByteEnds;
    }
    // The blocks are the map's lines.
    const std::vector<std::uint32_t> &starts = text.map.lineStarts();
    // A text of n lines has n - 1 line ends. If none or all of them have two bytes, places follow
    // by arithmetic and no table is needed.
    if (twoByteEnds == 0 || twoByteEnds + 1 == starts.size()) {
        text.lineEndBytes = twoByteEnds == 0 ? 1 : 2;
        return;
    }
    text.blockPositions.reserve(starts.size());
    text.blockPositions.push_back(0);
    for (std::size_t block = 1; block < starts.size(); ++block) {
        // Lone returns are ruled out by now, so a return two bytes before a line's start means a
        // two-byte end. The check for 2 covers a line starting at byte 1. For "ab\r\nc\nd" the
        // starts 0, 4, 6 give places 0, 3, 5.
        const bool twoBytes = starts[block] >= 2 && bytes[qsizetype(starts[block] - 2)] == '\r';
        text.blockPositions.push_back(text.blockPositions.back()
                                      + int(starts[block] - starts[block - 1]) - int(twoBytes));
    }
}

}  // namespace

int CAreaText::PositionOf(std::size_t offset) const
{
    const std::vector<std::uint32_t> &starts = BlockStarts();
    // The first block starts at byte 0, so the search never returns the beginning and the
    // subtraction holds.
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    const std::size_t block = std::size_t(after - starts.begin()) - 1;
    const int position = BlockPosition(block);
    // The block's characters, then its line end as one place.
    const std::size_t lastPlace = block + 1 < starts.size()
        ? std::size_t(BlockPosition(block + 1) - position - 1) + starts[block]
        : std::size_t(bytes.size());
    // In "ab\r\ncd" offset 3, the line feed, is cut back to 2, the place of the line end. An
    // offset past the text gives its end.
    return position + int(std::min(offset, lastPlace) - starts[block]);
}

std::size_t CAreaText::OffsetOf(int position) const
{
    // The last block that begins at or before `position`.
    std::size_t low = 1;
    // Searches through BlockPosition because places may be computed rather than stored. In
    // "ab\r\ncd" place 3 finds the second block and gives byte 4, while place 2 gives byte 2, the
    // carriage return.
    std::size_t high = BlockStarts().size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (BlockPosition(middle) <= position)
            low = middle + 1;
        else
            high = middle;
    }
    const std::size_t block = low - 1;
    return std::min(std::size_t(bytes.size()),
                    BlockStarts()[block] + std::size_t(position - BlockPosition(block)));
}

CReadingWorker::CReadingWorker(ConstantsOf constantsOf, std::function<void()> ready)
    : m_constantsOf(std::move(constantsOf))
    , m_ready(std::move(ready))
    , m_thread([this] { Run(); })
{ }

CReadingWorker::~CReadingWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep. A reading under way still finishes and calls m_ready, so whatever the
        // two callbacks use must live until the join returns.
        m_stopping = true;
        m_waiting.reset();
    }
    m_changed.notify_all();
    m_thread.join();
}

void CReadingWorker::Read(std::uint64_t generation, QByteArray bytes, std::string path)
{
    {
        const std::lock_guard lock(m_mutex);
        m_waiting = Request{generation, std::move(bytes), std::move(path)};
    }
    m_changed.notify_all();
}

std::shared_ptr<const CAreaText> CReadingWorker::Take()
{
    const std::lock_guard lock(m_mutex);
    // Moving out leaves m_done null, so a second call gets null until another reading is done.
    return std::move(m_done);
}

std::shared_ptr<const CAreaText> CReadingWorker::Wait(std::uint64_t generation)
{
    std::unique_lock lock(m_mutex);
    // Only this exact generation ends the wait. The caller must make sure that its request is not
    // replaced by a newer Read and its result not already taken or overwritten.
    m_changed.wait(lock, [this, generation] { return m_done && m_done->generation == generation; });
    return std::move(m_done);
}

void CReadingWorker::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || m_waiting; });
        if (m_stopping)
            return;
        auto text = std::make_shared<CAreaText>();
        text->generation = m_waiting->generation;
        text->bytes = std::move(m_waiting->bytes);
        const std::string path = std::move(m_waiting->path);
        // Emptied before unlocking, so a request that arrives during the reading stays for the
        // next round.
        m_waiting.reset();
        lock.unlock();
        text->constants = m_constantsOf(path);
        zq::Check_area_text(
            std::string_view(text->bytes.constData(), std::size_t(text->bytes.size())),
            *text->constants, nullptr, &text->map);
        // Needs the map filled by the check above, since it uses the map's line starts.
        FindBlocks(*text);
        lock.lock();
        m_done = std::move(text);
        m_changed.notify_all();
        // m_ready is called without the lock so that it may call Read or Take, which lock the same
        // mutex; holding it here would deadlock.
        lock.unlock();
        m_ready();
        lock.lock();
    }
}
