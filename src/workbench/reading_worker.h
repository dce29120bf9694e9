#pragma once
// Reads area text into reading maps on a thread of its own, so the window never waits for a
// check run while the builder types. Only the newest text is read: text handed in while an
// older one waits replaces it.

#include "checker/reading_map.h"

#include <QByteArray>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zq {
class BitvectorList;
}

// One reading of a text, never changed once made.
struct CAreaText {
    std::uint64_t generation = 0;  // of the text it was read from
    QByteArray bytes;              // the text as the file would hold it
    zq::ReadingMap map;
    std::shared_ptr<const zq::BitvectorList> constants;  // the names it was read with
    // Where each block of the text begins: its first byte (files under 4 GiB), and its place
    // in the text (a line end is one place, whether it is one byte or two). Without a
    // carriage return alone the blocks are the map's lines, and blockBytes is empty. The place
    // is the byte less the two-byte line ends before it, so it is kept only when line ends of
    // one and of two bytes mix; otherwise every line end has `lineEndBytes` bytes.
    std::vector<std::uint32_t> blockBytes;
    std::vector<int> blockPositions;
    int lineEndBytes = 1;

    // The place in the text of the byte at `offset`; a line end's second byte is its first.
    int PositionOf(std::size_t offset) const;
    // The byte at the text's place `position`.
    std::size_t OffsetOf(int position) const;
    // The first byte of each block.
    const std::vector<std::uint32_t> &BlockStarts() const
    {
        return blockBytes.empty() ? map.lineStarts() : blockBytes;
    }
    // The place in the text where block `block` begins.
    int BlockPosition(std::size_t block) const
    {
        return blockPositions.empty() ? int(BlockStarts()[block] - (lineEndBytes - 1) * block)
                                      : blockPositions[block];
    }
};

class CReadingWorker {
public:
    // The constants to read the area file at a path with (an empty path for a text of no
    // file), asked on the worker's thread before each reading; never null.
    using ConstantsOf =
        std::function<std::shared_ptr<const zq::BitvectorList>(const std::string &path)>;
    // Reads with the constants `constantsOf` gives; `ready` is called on the worker's thread
    // each time a reading is done.
    CReadingWorker(ConstantsOf constantsOf, std::function<void()> ready);
    // Waits for the reading under way, if any.
    ~CReadingWorker();
    CReadingWorker(const CReadingWorker &) = delete;
    CReadingWorker &operator=(const CReadingWorker &) = delete;

    // Reads `bytes` as the text of `generation` of the file at `path`, after the reading under
    // way.
    void Read(std::uint64_t generation, QByteArray bytes, std::string path);
    // The reading done last, handed over once; null when none is waiting.
    std::shared_ptr<const CAreaText> Take();
    // Waits until the reading of `generation` (handed to Read) is done and hands it over.
    std::shared_ptr<const CAreaText> Wait(std::uint64_t generation);

private:
    void Run();

    struct Request {
        std::uint64_t generation;
        QByteArray bytes;
        std::string path;
    };

    ConstantsOf m_constantsOf;
    std::function<void()> m_ready;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Request> m_waiting;
    std::shared_ptr<const CAreaText> m_done;
    bool m_stopping = false;
    std::thread m_thread;  // last: it starts once the rest is in place
};
