#pragma once
// The strip left of the text with the checker's line numbers and a marker beside each line
// the last check found an error (red) or a warning (amber) on; the marker's tooltip is the
// message, and a stop sign on the line where the server stops reading, which says why. Only
// the lines on screen are drawn.

#include "workbench/area_highlighter.h"

#include <QWidget>

#include <functional>

class CCheckerLines;
class CFindingList;
class QTextBlock;
class QTextEdit;

class CLineNumberGutter : public QWidget {
    Q_OBJECT
public:
    CLineNumberGutter(QTextEdit &view, const CCheckerLines &lines, const CFindingList &findings);

    // Where reading stops; none by default.
    void SetStopMark(std::function<CStopMark()> mark) { m_stopMark = std::move(mark); }
    // The stop sign's tooltip when the line drawn at `y` has one; empty otherwise.
    QString StopReasonAt(int y) const;

    // Wide enough for the highest line number and a marker.
    QSize sizeHint() const override;
    // The messages of the marked findings on the line drawn at `y`, one a line; empty for
    // none.
    QString MessagesAt(int y) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QTextBlock BlockAt(int y) const;
    // `block`'s top in the gutter's coordinates.
    qreal TopOf(const QTextBlock &block) const;
    int MarkerWidth() const;
    // The block drawn at `y`, invalid below the last line.
    QTextBlock LineAt(int y) const;

    QTextEdit &m_view;
    const CCheckerLines &m_lines;
    const CFindingList &m_findings;
    std::function<CStopMark()> m_stopMark;
};
