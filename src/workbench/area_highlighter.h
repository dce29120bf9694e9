#pragma once
// Colours for an area file from what the checker read in it, drawn over the lines on screen
// only: each range of the reading map in the colour of its role (a vnum reference that names
// nothing in the area drawn apart), and everything after the place where reading stops
// greyed. Nothing is written into the document. Until the reading of a change comes, the last
// reading's ranges are drawn moved by the edits made since.

#include "checker/reading_map.h"
#include "platform/plain_text_layout.h"

#include <QString>
#include <QTextCharFormat>

#include <functional>

class CAreaReading;

// Where reading stops, when the text says more after it (or a fault stops it): the place in
// the text now and why.
struct CStopMark {
    int position = -1;  // -1: no mark
    QString reason;
};

class CAreaHighlighter : public CLineDecorator {
public:
    // Colours from `reading` while `enabled` says so; `reading` outlives the highlighter.
    CAreaHighlighter(CAreaReading &reading, std::function<bool()> enabled);

    void AddFormats(const QTextBlock &block, QList<QTextLayout::FormatRange> &formats) override;
    // Where the gutter marks the stop, or no mark.
    CStopMark StopMark() const;

    // The format a range read as `role` is drawn with; `resolves` for vnum references only.
    static QTextCharFormat FormatOf(zq::TokenRole role, bool resolves = true);
    // The format of the text after the stop.
    static QTextCharFormat UnreadFormat();

private:
    CAreaReading &m_reading;
    std::function<bool()> m_enabled;
};
