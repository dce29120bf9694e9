/*
 * Passes reads and writes through to CFile and turns them into text for the frame's status line. A
 * read reports its share of m_nTotal, a write shows a fixed saving text, and both end in
 * SetStatus, which drops a text already shown. Destruction shows the done text and then the idle
 * message.
 */
#include "doc/progress_file.h"

#include "platform/strings.h"

namespace {

// The formats hold one "%d" and a "%%" for the percent sign.
QString FormatPercent(const QString &format, int percent)
{
    QString text = format;
    // The number goes in before the percent signs are collapsed: "%d%%" with 25 becomes "25%%",
    // then "25%".
    text.replace(QStringLiteral("%d"), QString::number(percent));
    text.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return text;
}

}  // namespace

CProgressFile::CProgressFile(CMessageTextTarget *frame)
    : m_pStatusFrame(frame)
    , m_strPercentFmt(zq::LoadString(IDS_PERCENT))
    , m_strDoneFmt(zq::LoadString(IDS_PERCENT_DONE))
    , m_strSavingText(zq::LoadString(IDS_SAVING))
{ }

CProgressFile::~CProgressFile()
{
    ShowPercent(100);
    SetStatus(zq::LoadString(IDS_IDLE_MESSAGE));
}

std::uint32_t CProgressFile::Read(void *buffer, std::uint32_t count)
{
    const std::uint32_t read = CFile::Read(buffer, count);
    // A total of 0 would divide by zero. Position 512 of 2048 shows 25.
    if (m_nTotal != 0)
        ShowPercent(static_cast<int>(GetPosition() * 100 / m_nTotal));
    return read;
}

void CProgressFile::Write(const void *buffer, std::uint32_t count)
{
    CFile::Write(buffer, count);
    SetStatus(m_strSavingText);
}

void CProgressFile::ShowPercent(int percent)
{
    if (m_pStatusFrame == nullptr || percent == m_nShownPercent)
        return;
    m_nShownPercent = percent;
    SetStatus(FormatPercent(percent == 100 ? m_strDoneFmt : m_strPercentFmt, percent));
}

void CProgressFile::SetStatus(const QString &text)
{
    // The line repaints at once: a text already shown is not painted again for every block.
    if (m_pStatusFrame == nullptr || text == m_strShown)
        return;
    m_strShown = text;
    m_pStatusFrame->SetMessageText(text);
}
