#pragma once
// The "Map" bar's contents: the open area's rooms and exits as the room map draws them, with
// zoom, panning and a level chooser. A click on a room asks to go to its record; the room of
// the caret's record is outlined; resting the mouse on a room shows its name, sector and exits.

#include "map/map_drawing.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QComboBox;
class QSvgRenderer;

class CRoomMapCanvas;

class CRoomMapPane : public QWidget {
    Q_OBJECT
public:
    explicit CRoomMapPane(QWidget *parent = nullptr);
    ~CRoomMapPane() override;

    // Draws `rooms` anew, each room marked as `marks` says; `areaName` titles the picture.
    void SetArea(zq::map::AreaRooms rooms, std::map<std::int32_t, zq::map::RoomMark> marks,
                 const QString &areaName);
    // Outlines the room of this vnum, bringing it into view; none for an empty value.
    void SelectRoom(std::optional<std::int32_t> vnum);

    const zq::map::RoomLayout &Layout() const { return m_layout; }
    // How each room is marked (by vnum), as last drawn.
    const std::map<std::int32_t, zq::map::RoomMark> &Marks() const;
    std::optional<std::int32_t> SelectedRoom() const { return m_selected; }
    // The level drawn, or none while every level is.
    std::optional<int> Level() const { return m_level; }
    void SetLevel(std::optional<int> level);
    double Zoom() const;
    void SetZoom(double zoom);
    // Zooms out until the map's width fits the bar, never in beyond its actual size.
    void FitWidth();
    // The room drawn at a point of the canvas, or null.
    const zq::map::PlacedRoom *RoomAt(QPoint canvasPoint) const;
    // Where the room's box lies on the canvas; empty when it is not drawn.
    QRect RoomRect(std::int32_t vnum) const;
    QWidget *Canvas() const;

signals:
    // A room was clicked: its record starts at this line (1-based).
    void roomActivated(qint64 line);

private:
    friend class CRoomMapCanvas;
    void Redraw();
    void FillLevels();
    QString Tooltip(const zq::map::PlacedRoom &room) const;

    zq::map::AreaRooms m_rooms;
    zq::map::RoomLayout m_layout;
    std::vector<zq::map::DrawnArea> m_areas;
    std::unique_ptr<zq::map::MapGeometry> m_geometry;
    std::optional<int> m_level;
    std::optional<std::int32_t> m_selected;
    QComboBox *m_levels = nullptr;
    CRoomMapCanvas *m_canvas = nullptr;
};
