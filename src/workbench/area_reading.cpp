#include "workbench/area_reading.h"

#include "checker/check_area.h"
#include "platform/rich_edit_view.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

// The pause after a key before the text is read again for the views that follow it.
constexpr int kSettleMilliseconds = 300;

}  // namespace

CAreaReading::CAreaReading(CRichEditView &view, const zq::BitvectorList &constants)
    : QObject(&view)
    , m_view(view)
    , m_constants(constants)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &CAreaReading::TextSettled);
    connect(view.document(), &QTextDocument::contentsChange, this, [this] {
        m_stale = true;
        m_settle.start();
    });
}

void CAreaReading::Read()
{
    if (!m_stale)
        return;
    m_stale = false;
    const QByteArray bytes = m_view.GetTextBytes(SF_TEXT);
    m_bytes.assign(bytes.constData(), std::size_t(bytes.size()));
    zq::Check_area_text(m_bytes, m_constants, nullptr, &m_map);
    // Each block is one byte a character, then its line end: CR LF, LF or CR.
    m_blockOffsets.clear();
    std::size_t offset = 0;
    for (QTextBlock block = m_view.document()->begin(); block.isValid(); block = block.next()) {
        m_blockOffsets.push_back(offset);
        offset += std::size_t(block.length() - 1);
        if (offset < m_bytes.size() && m_bytes[offset] == '\r' && offset + 1 < m_bytes.size()
            && m_bytes[offset + 1] == '\n')
            ++offset;
        ++offset;
    }
}

const zq::ReadingMap &CAreaReading::Map()
{
    Read();
    return m_map;
}

const std::string &CAreaReading::Bytes()
{
    Read();
    return m_bytes;
}

int CAreaReading::PositionOf(std::size_t offset)
{
    Read();
    const auto after = std::upper_bound(m_blockOffsets.begin(), m_blockOffsets.end(), offset);
    if (after == m_blockOffsets.begin())
        return 0;
    const QTextBlock block =
        m_view.document()->findBlockByNumber(int(after - m_blockOffsets.begin() - 1));
    return block.position() + std::min(int(offset - *(after - 1)), block.length() - 1);
}

std::size_t CAreaReading::OffsetOf(int position)
{
    Read();
    const QTextBlock block = m_view.document()->findBlock(position);
    if (!block.isValid() || std::size_t(block.blockNumber()) >= m_blockOffsets.size())
        return m_bytes.size();
    return m_blockOffsets[std::size_t(block.blockNumber())]
        + std::size_t(position - block.position());
}
