#pragma once
// Keeps the "Map" bar in step with the area view: after each check it draws the rooms the
// check read, with the rooms its findings (the world's among them) fall in marked; a click on a
// room puts the caret at the room's record, and the caret's record selects its room.

#include "checker/reading_map.h"

#include <QObject>

#include <memory>

class CCheckerLines;
class CFindingList;
class CRoomMapPane;
class CZQCheckView;
class QDockWidget;

class CRoomMapLink : public QObject {
    Q_OBJECT
public:
    // Goes with `view`; the bar and the pane are the frame's.
    CRoomMapLink(CZQCheckView &view, const CFindingList &findings, const CCheckerLines &lines,
                 QDockWidget &bar, CRoomMapPane &pane);

private:
    void Redraw();
    void FollowCaret();

    CZQCheckView &m_view;
    const CFindingList &m_findings;
    const CCheckerLines &m_lines;
    QDockWidget &m_bar;
    CRoomMapPane &m_pane;
    // The last check's reading, drawn when the bar shows.
    std::shared_ptr<const zq::ReadingMap> m_reading;
    bool m_stale = false;
};
