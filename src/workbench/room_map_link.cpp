/*
 * Carries the results of a check into the map pane and ties the caret to the rooms. CheckRead
 * stores the reading, a settled change of findings marks the picture stale, and Redraw turns
 * reading and findings into rooms and marks. While the bar is hidden the stale flag waits, and
 * showing the bar draws what is due. FollowCaret runs on caret moves and after a redraw.
 */
#include "workbench/room_map_link.h"

#include "doc/zqcheck_doc.h"
#include "map/area_rooms.h"
#include "view/zqcheck_view.h"
#include "workbench/checker_lines.h"
#include "workbench/finding_list.h"
#include "workbench/go_to_line.h"
#include "workbench/room_map_pane.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QTextBlock>

CRoomMapLink::CRoomMapLink(CZQCheckView &view, const CFindingList &findings,
                           const CCheckerLines &lines, QDockWidget &bar, CRoomMapPane &pane)
    : QObject(&view)
    , m_view(view)
    , m_findings(findings)
    , m_lines(lines)
    , m_bar(bar)
    , m_pane(pane)
{
    connect(
        &view, &CZQCheckView::CheckRead, this,
        [this](std::shared_ptr<const zq::ReadingMap> reading) { m_reading = std::move(reading); });
    // The rooms are drawn again once the check's findings are all in the list.
    const auto findingsIn = [this] {
        if (m_findings.IsFilling())
            return;
        m_stale = true;
        Redraw();
    };
    connect(&findings, &CFindingList::FindingsChanged, this, findingsIn);
    connect(&findings, &CFindingList::FindingsAdded, this, findingsIn);
    connect(&view, &CZQCheckView::ContentsDeleted, this, [this] {
        m_reading.reset();
        m_stale = true;
        Redraw();
    });
    // Laying out a large area takes a moment: only a bar that shows is drawn.
    connect(&bar, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            Redraw();
    });
    connect(&pane, &CRoomMapPane::roomActivated, this, [this](qint64 line) {
        GoToLine(m_view, m_lines, static_cast<int>(line));
        m_view.setFocus();
    });
    connect(&view, &QTextEdit::cursorPositionChanged, this, &CRoomMapLink::FollowCaret);
}

void CRoomMapLink::Redraw()
{
    if (!m_stale || m_bar.isHidden())
        return;
    m_stale = false;
    zq::map::AreaRooms rooms;
    // Without a reading the rooms stay empty, so deleting the contents also empties the picture.
    if (m_reading)
        rooms = zq::map::Rooms_of(*m_reading);
    // The marks must be worked out before SetArea takes the rooms, which are moved away there.
    auto marks = zq::map::Marks_of(rooms, m_findings.InText());
    const CZQCheckDoc *document = m_view.GetZQCheckDoc();
    const QString title = document ? QFileInfo(document->GetPathName()).fileName() : QString();
    m_pane.SetArea(std::move(rooms), std::move(marks), title);
    FollowCaret();
}

void CRoomMapLink::FollowCaret()
{
    if (m_bar.isHidden())
        return;
    const int line = m_lines.LineOfBlock(m_view.textCursor().block());
    for (const zq::map::PlacedRoom &room : m_pane.Layout().rooms) {
        if (line >= room.room->line && line <= room.room->endLine) {
            m_pane.SelectRoom(room.room->vnum);
            return;
        }
    }
    m_pane.SelectRoom(std::nullopt);
}
