/*
 * Turns a reading of the area into text formats and into the mark for the place where reading
 * stops. AddFormats works one block at a time: it asks for a new reading when the present one is
 * stale, draws from the one at hand, and carries its byte offsets over to today's text positions
 * through the recorded edits. Both AddFormats and StopMark give nothing while m_enabled says no or
 * no reading exists yet. The format functions are static and depend on their arguments alone.
 */
#include "workbench/area_highlighter.h"

#include "workbench/area_reading.h"

#include <QTextBlock>

#include <algorithm>

namespace {

bool IsBlank(char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\v'
        || byte == '\f';
}

QTextCharFormat Coloured(QColor colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

}  // namespace

CAreaHighlighter::CAreaHighlighter(CAreaReading &reading, std::function<bool()> enabled)
    : m_reading(reading)
    , m_enabled(std::move(enabled))
{ }

QTextCharFormat CAreaHighlighter::FormatOf(zq::TokenRole role, bool resolves)
{
    // A role with its own colour returns from its case; Skipped leaves the switch for the grey
    // italic at the end.
    switch (role) {
    case zq::TokenRole::SectionKeyword:
    case zq::TokenRole::EndMark:
        return Coloured(QColor(0x1f, 0x3f, 0xb0));
    case zq::TokenRole::VnumDefinition:
        return Coloured(QColor(0x9a, 0x1f, 0x9a));
    case zq::TokenRole::VnumReference: {
        QTextCharFormat format = Coloured(QColor(0x6a, 0x3d, 0xc8));
        if (!resolves) {
            format.setUnderlineStyle(QTextCharFormat::DashUnderline);
            format.setUnderlineColor(QColor(0x6a, 0x3d, 0xc8));
        }
        return format;
    }
    case zq::TokenRole::String:
        return Coloured(QColor(0x1c, 0x70, 0x28));
    case zq::TokenRole::Tilde:
        return Coloured(QColor(0xc0, 0x60, 0x00));
    case zq::TokenRole::Number:
        return Coloured(QColor(0x00, 0x5f, 0x8f));
    case zq::TokenRole::NamedConstant:
        return Coloured(QColor(0x00, 0x80, 0x80));
    case zq::TokenRole::UnknownName: {
        QTextCharFormat format = Coloured(QColor(0xc0, 0x10, 0x10));
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(QColor(0xc0, 0x10, 0x10));
        return format;
    }
    case zq::TokenRole::Letter:
        return Coloured(QColor(0x8a, 0x5a, 0x00));
    case zq::TokenRole::Word:
        return Coloured(QColor(0x3f, 0x4f, 0x5f));
    case zq::TokenRole::Skipped:
        break;
    }
    QTextCharFormat skipped = Coloured(QColor(0x70, 0x70, 0x70));
    skipped.setFontItalic(true);
    return skipped;
}

QTextCharFormat CAreaHighlighter::UnreadFormat()
{
    QTextCharFormat format = Coloured(QColor(0xa8, 0xa8, 0xa8));
    format.setBackground(QColor(0xf0, 0xf0, 0xf0));
    return format;
}

CStopMark CAreaHighlighter::StopMark() const
{
    const CAreaText *text = m_reading.Shown();
    if (!text || !m_enabled())
        return {};
    const zq::StopPoint &stop = text->map.stop();
    // The std::min below keeps the scan inside `bytes` should the stop lie past their end. A stop
    // at the very end leaves nothing to scan, which counts as all blank, so an EndMark there gets
    // no mark.
    const QByteArray &bytes = text->bytes;
    // "#$" with nothing but white space after it is how an area ends, not worth a mark.
    if (stop.reason == zq::StopReason::EndMark
        && std::all_of(bytes.begin() + qsizetype(std::min<std::size_t>(stop.offset, bytes.size())),
                       bytes.end(), IsBlank))
        return {};
    return {m_reading.PositionOf(stop.offset),
            QObject::tr("The server stops reading here: %1")
                .arg(QString::fromLatin1(stop.message.data(), qsizetype(stop.message.size())))};
}

void CAreaHighlighter::AddFormats(const QTextBlock &block, QList<QTextLayout::FormatRange> &formats)
{
    if (!block.isValid() || !m_enabled())
        return;
    if (m_reading.IsStale())
        m_reading.Want();
    const CAreaText *text = m_reading.Shown();
    if (!text)
        return;
    // `end` leaves out the block separator, which block.length() counts: a block at 100 with
    // length 11 has its text at 100 to 110, `end` excluded.
    const CTextEdits &edits = m_reading.Edits();
    const int start = block.position();
    const int end = start + block.length() - 1;
    // Clips a range to the block and makes it relative to the block's start, as FormatRange needs.
    // In a block from 100 to 110, a range from 95 to 104 becomes start 0, length 4; one wholly
    // outside is dropped.
    const auto add = [&](int from, int to, const QTextCharFormat &format) {
        from = std::max(from, start);
        to = std::min(to, end);
        if (to > from)
            formats.append({from - start, to - from, format});
    };
    // The ranges of the reading that end after the block's first place as it was read.
    const std::size_t first = text->OffsetOf(edits.Backward(start, true));
    const zq::ReadingMap &map = text->map;
    for (std::size_t index = map.firstTokenEndingAfter(first); index < map.tokenCount(); ++index) {
        const zq::MapToken token = map.token(index);
        const int from = edits.Forward(text->PositionOf(token.offset));
        if (from >= end)
            break;
        const int to = edits.Forward(text->PositionOf(std::size_t(token.offset) + token.length));
        // `extra` is used as an index into references() for a VnumReference only, so the role has
        // to be tested first.
        const bool resolves =
            token.role != zq::TokenRole::VnumReference || map.references()[token.extra].resolves;
        add(from, to, FormatOf(token.role, resolves));
    }
    // Clipping does the rest here: a stop in an earlier block greys this whole line, one in a
    // later block greys nothing.
    const zq::StopPoint &stop = text->map.stop();
    if (stop.offset < std::size_t(text->bytes.size()))
        add(edits.Forward(text->PositionOf(stop.offset)), end, UnreadFormat());
}
