// The file object every load and save runs through: progress in the frame's status bar.
#pragma once

#include "platform/file.h"
#include "platform/text_codecs.h"

#include <QString>

#include <cstdint>

// What a progress file needs of the frame: a status-bar line that repaints at once.
class CMessageTextTarget {
public:
    virtual ~CMessageTextTarget() = default;
    virtual void SetMessageText(const QString &text) = 0;
};

class CProgressFile : public CFile {
public:
    // frame may be null: then nothing is shown.
    explicit CProgressFile(CMessageTextTarget *frame);
    ~CProgressFile() override;

    std::uint32_t Read(void *buffer, std::uint32_t count) override;
    void Write(const void *buffer, std::uint32_t count) override;

    // The set the text's bytes are in.
    virtual zq::TextEncoding Encoding() const { return zq::TextEncoding::Ansi; }

    void ShowPercent(int percent);
    void SetStatus(const QString &text);

    int m_nShownPercent = -1;
    std::uint32_t m_nTotal = 0;  // bytes that make 100 percent; 0 shows no percentage

protected:
    void ShowSavingText() { SetStatus(m_strSavingText); }

private:
    CMessageTextTarget *m_pStatusFrame;
    QString m_strPercentFmt;
    QString m_strDoneFmt;
    QString m_strSavingText;
    QString m_strShown;  // what the status line shows now, as far as this file knows
};
