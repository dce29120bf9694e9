#include "workbench/reading_worker.h"

#include "checker/check_area.h"

#include <algorithm>
#include <cstring>

namespace {

// A block ends at a line feed, a carriage return and line feed, or a carriage return alone,
// as the text was split into blocks when it was read in.
void FindBlocks(CAreaText &text)
{
    const QByteArray &bytes = text.bytes;
    text.blockBytes.push_back(0);
    text.blockPositions.push_back(0);
    int position = 0;
    std::size_t lineStart = 0;
    const std::size_t size = std::size_t(bytes.size());
    for (std::size_t at = 0; at < size; ++at) {
        const char byte = bytes[qsizetype(at)];
        if (byte != '\n' && byte != '\r')
            continue;
        position += int(at - lineStart) + 1;
        if (byte == '\r' && at + 1 < size && bytes[qsizetype(at + 1)] == '\n')
            ++at;
        lineStart = at + 1;
        text.blockBytes.push_back(lineStart);
        text.blockPositions.push_back(position);
    }
}

}  // namespace

int CAreaText::PositionOf(std::size_t offset) const
{
    const auto after = std::upper_bound(blockBytes.begin(), blockBytes.end(), offset);
    const std::size_t block = std::size_t(after - blockBytes.begin()) - 1;
    const std::size_t next = block + 1 < blockBytes.size() ? blockBytes[block + 1] : SIZE_MAX;
    // The block's characters, then its line end as one place.
    const std::size_t lastPlace = next == SIZE_MAX
        ? std::size_t(bytes.size())
        : std::size_t(blockPositions[block + 1] - blockPositions[block] - 1) + blockBytes[block];
    return blockPositions[block] + int(std::min(offset, lastPlace) - blockBytes[block]);
}

std::size_t CAreaText::OffsetOf(int position) const
{
    const auto after = std::upper_bound(blockPositions.begin(), blockPositions.end(), position);
    const std::size_t block = std::size_t(after - blockPositions.begin()) - 1;
    return std::min(std::size_t(bytes.size()),
                    blockBytes[block] + std::size_t(position - blockPositions[block]));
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
    return std::move(m_done);
}

std::shared_ptr<const CAreaText> CReadingWorker::Wait(std::uint64_t generation)
{
    std::unique_lock lock(m_mutex);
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
        m_waiting.reset();
        lock.unlock();
        text->constants = m_constantsOf(path);
        zq::Check_area_text(
            std::string_view(text->bytes.constData(), std::size_t(text->bytes.size())),
            *text->constants, nullptr, &text->map);
        FindBlocks(*text);
        lock.lock();
        m_done = std::move(text);
        m_changed.notify_all();
        lock.unlock();
        m_ready();
        lock.lock();
    }
}
