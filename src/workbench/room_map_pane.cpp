/*
 * Lays out an area's rooms, shows them as a scaled SVG and turns mouse positions back into rooms.
 * SetArea stores the rooms and their layout, and Redraw builds the picture and the geometry from
 * the same areas and level. The geometry works in coordinates of zoom 1, while the canvas works in
 * scaled pixels, so RoomRect multiplies by the zoom and RoomAt divides by it. The canvas holds the
 * zoom and paints the outline, and the pane holds the selection.
 */
#include "room_map_pane.h"

#include "charset/windows_1252.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr double kMinimumZoom = 0.1;
constexpr double kMaximumZoom = 4.0;
constexpr double kZoomStep = 1.25;
constexpr int kDragThreshold = 4;  // pixels a press may move and still be a click

}  // namespace

// The picture itself, in a scroll area: drawn from the SVG at the pane's zoom, dragged to pan,
// the mouse wheel with Ctrl to zoom.
class CRoomMapCanvas : public QWidget {
public:
    CRoomMapCanvas(CRoomMapPane &pane, QScrollArea &scroller)
        : m_pane(pane)
        , m_scroller(scroller)
    {
        setMouseTracking(true);
        // Qt no longer clears the background with this set, so paintEvent has to fill the whole
        // exposed area itself, even while there is no picture.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void SetPicture(const std::string &svg)
    {
        m_renderer = std::make_unique<QSvgRenderer>(QByteArray::fromStdString(svg));
        Resize();
    }

    double zoom = 1.0;

    // The picture's width at zoom 1.
    double PictureWidth() const { return m_renderer ? m_renderer->viewBoxF().width() : 0; }

    void Resize()
    {
        if (!m_renderer)
            return;
        // The picture's coordinates are the geometry's: the SVG's view box starts at 0, 0.
        const QSizeF size = m_renderer->viewBoxF().size() * zoom;
        // Rounded up so that no part of a pixel is cut off: a picture 333 wide at zoom 0.8 needs
        // 266.4 pixels and gets 267.
        resize(qCeil(size.width()), qCeil(size.height()));
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        if (!m_renderer)
            return;
        painter.setClipRect(event->rect());
        m_renderer->render(&painter, QRectF(0, 0, width(), height()));
        if (m_pane.m_selected) {
            const QRect box = m_pane.RoomRect(*m_pane.m_selected);
            // The box is empty for a room that is not drawn, which then stays selected without an
            // outline.
            if (!box.isEmpty()) {
                painter.setPen(QPen(QColor(0, 80, 208), 3));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(box.adjusted(-3, -3, 3, 3), 5, 5);
            }
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // Kept in global coordinates, because the canvas itself moves under the mouse while it is
        // dragged and its local positions would shift with it.
        m_pressAt = event->globalPosition().toPoint();
        m_dragged = false;
        m_scrollAtPress = {m_scroller.horizontalScrollBar()->value(),
                           m_scroller.verticalScrollBar()->value()};
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const QPoint moved = event->globalPosition().toPoint() - m_pressAt;
        // Two pixels across and two down already add up to 4 and start a drag. The flag stays set
        // until the next press, so moving back to the starting point does not turn the drag into a
        // click.
        if (moved.manhattanLength() >= kDragThreshold)
            m_dragged = true;
        if (m_dragged) {
            // Counted from the scroll position at the press, not from the last move, so rounding
            // or reaching an end adds up no error. With the bar at 200 and the mouse 30 pixels to
            // the right, it goes to 170 and the picture follows the hand.
            m_scroller.horizontalScrollBar()->setValue(m_scrollAtPress.x() - moved.x());
            m_scroller.verticalScrollBar()->setValue(m_scrollAtPress.y() - moved.y());
        }
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_dragged || event->button() != Qt::LeftButton)
            return;
        if (const zq::map::PlacedRoom *room = m_pane.RoomAt(event->position().toPoint())) {
            // Selected before the signal goes out: when a listener moves the caret to the record
            // and selects the same room again, SelectRoom finds nothing to do.
            m_pane.SelectRoom(room->room->vnum);
            emit m_pane.roomActivated(room->room->line);
        }
    }

    void wheelEvent(QWheelEvent *event) override
    {
        if (!(event->modifiers() & Qt::ControlModifier)) {
            // An ignored event goes on to the parent, so the plain wheel still scrolls the map.
            event->ignore();
            return;
        }
        // One step from 1.0 gives 1.25 or 0.8, and SetZoom keeps the result within the limits.
        m_pane.SetZoom(m_pane.Zoom() * (event->angleDelta().y() > 0 ? kZoomStep : 1 / kZoomStep));
        event->accept();
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            const auto *help = static_cast<QHelpEvent *>(event);
            if (const zq::map::PlacedRoom *room = m_pane.RoomAt(help->pos()))
                QToolTip::showText(help->globalPos(), m_pane.Tooltip(*room), this);
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }

private:
    CRoomMapPane &m_pane;
    QScrollArea &m_scroller;
    std::unique_ptr<QSvgRenderer> m_renderer;
    QPoint m_pressAt;
    QPoint m_scrollAtPress;
    bool m_dragged = false;
};

CRoomMapPane::CRoomMapPane(QWidget *parent)
    : QWidget(parent)
{
    auto *scroller = new QScrollArea(this);
    // The canvas sets its own size from the picture and the zoom; a resizable widget would be
    // fitted to the viewport instead.
    scroller->setWidgetResizable(false);
    scroller->setBackgroundRole(QPalette::Base);
    m_canvas = new CRoomMapCanvas(*this, *scroller);
    // The scroll area takes ownership and puts the canvas inside its viewport. That is why the
    // scroll area is found elsewhere as the canvas's grandparent, and another widget in between
    // would break those casts.
    scroller->setWidget(m_canvas);

    m_levels = new QComboBox(this);
    m_levels->setToolTip(tr("The level of rooms to show: exits up and down lead between levels"));
    // The activated signal comes only from the user's choice, so setting the index in FillLevels
    // or SetLevel does not lead back here.
    connect(m_levels, &QComboBox::activated, this, [this](int index) {
        // The "All levels" item carries no data, and its invalid value becomes an empty level.
        const QVariant level = m_levels->itemData(index);
        SetLevel(level.isValid() ? std::optional<int>(level.toInt()) : std::nullopt);
    });
    const auto button = [this](const QString &text, const QString &tip, auto action) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, action);
        return b;
    };
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    bar->addWidget(new QLabel(tr("Level:"), this));
    bar->addWidget(m_levels, 1);
    bar->addWidget(button(QStringLiteral("\u2212"), tr("Zoom out (Ctrl+wheel)"),
                          [this] { SetZoom(Zoom() / kZoomStep); }));
    bar->addWidget(button(QStringLiteral("+"), tr("Zoom in (Ctrl+wheel)"),
                          [this] { SetZoom(Zoom() * kZoomStep); }));
    bar->addWidget(button(QStringLiteral("1:1"), tr("Actual size"), [this] { SetZoom(1.0); }));
    bar->addWidget(
        button(tr("Fit"), tr("Fit the map's width into the bar"), [this] { FitWidth(); }));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(scroller, 1);
}

CRoomMapPane::~CRoomMapPane() = default;

const std::map<std::int32_t, zq::map::RoomMark> &CRoomMapPane::Marks() const
{
    // Gives the returned reference something to refer to before the first SetArea.
    static const std::map<std::int32_t, zq::map::RoomMark> none;
    return m_areas.empty() ? none : m_areas.front().marks;
}

void CRoomMapPane::SetArea(zq::map::AreaRooms rooms,
                           std::map<std::int32_t, zq::map::RoomMark> marks, const QString &areaName)
{
    m_rooms = std::move(rooms);
    m_layout = zq::map::Layout_rooms(m_rooms);
    // The area points at m_layout rather than holding a copy, so a change of level can redraw
    // without laying out again, and the layout has to stay in place as long as m_areas is used.
    m_areas = {{areaName.toStdString(), &m_layout, std::move(marks)}};
    // A chosen level outlives a new check unless no room lies on it any more; keeping it then
    // would show an empty map.
    if (m_level
        && std::none_of(m_layout.rooms.begin(), m_layout.rooms.end(),
                        [&](const auto &room) { return room.cell.level == *m_level; }))
        m_level.reset();
    FillLevels();
    Redraw();
    // Comes last because it needs the width of the new picture. It sets the zoom anew each time an
    // area with a picture is set.
    FitWidth();
}

void CRoomMapPane::FitWidth()
{
    const auto *scroller = static_cast<QScrollArea *>(m_canvas->parentWidget()->parentWidget());
    const double width = m_canvas->PictureWidth();
    // A picture 1600 wide in a viewport of 400 gets zoom 0.25, and one 300 wide stays at 1.0. At a
    // width of 8000 the 0.05 is raised to the minimum of 0.1, so the map still has to be scrolled.
    if (width > 0)
        SetZoom(std::min(1.0, scroller->viewport()->width() / width));
}

void CRoomMapPane::FillLevels()
{
    // Built without the chosen level, so the list offers the other levels too.
    const zq::map::MapGeometry all(m_areas);
    m_levels->clear();
    m_levels->addItem(tr("All levels"));
    for (const int level : all.levels()) {
        // Level 2 reads "Level +2" and level -1 reads "Level -1"; the number itself goes along as
        // the item's data.
        const QString name = level == 0
            ? tr("Ground level")
            : tr("Level %1")
                  .arg(level > 0 ? QStringLiteral("+%1").arg(level) : QString::number(level));
        m_levels->addItem(name, level);
    }
    m_levels->setCurrentIndex(m_level ? m_levels->findData(*m_level) : 0);
    m_levels->setEnabled(all.levels().size() > 1);
}

void CRoomMapPane::SetLevel(std::optional<int> level)
{
    m_level = level;
    // findData gives -1 for a level not in the list, which is raised to 0, the "All levels" item.
    m_levels->setCurrentIndex(m_level ? std::max(0, m_levels->findData(*m_level)) : 0);
    Redraw();
}

void CRoomMapPane::Redraw()
{
    // Both must be made from the same areas and level, or clicks and outlines would miss the rooms
    // in the picture.
    m_geometry = std::make_unique<zq::map::MapGeometry>(m_areas, m_level);
    m_canvas->SetPicture(zq::map::Map_svg(m_areas, m_level));
}

void CRoomMapPane::SelectRoom(std::optional<std::int32_t> vnum)
{
    // Also keeps the map from scrolling back while the caret moves about within one record.
    if (vnum == m_selected)
        return;
    m_selected = vnum;
    if (m_selected) {
        // A room on a level not drawn brings its level into view.
        const zq::map::PlacedRoom *room = m_layout.find(*m_selected);
        // Has to come before RoomRect: the level change rebuilds the geometry, and until then the
        // room has no box to scroll to.
        if (room && m_level && room->cell.level != *m_level)
            SetLevel(room->cell.level);
        const QRect box = RoomRect(*m_selected);
        // The margins are measured from the centre, so a box 60 wide is kept in view with 30
        // pixels to spare on either side.
        if (!box.isEmpty())
            static_cast<QScrollArea *>(m_canvas->parentWidget()->parentWidget())
                ->ensureVisible(box.center().x(), box.center().y(), box.width(), box.height());
    }
    m_canvas->update();
}

double CRoomMapPane::Zoom() const
{
    return m_canvas->zoom;
}

void CRoomMapPane::SetZoom(double zoom)
{
    m_canvas->zoom = std::clamp(zoom, kMinimumZoom, kMaximumZoom);
    m_canvas->Resize();
}

const zq::map::PlacedRoom *CRoomMapPane::RoomAt(QPoint canvasPoint) const
{
    if (!m_geometry)
        return nullptr;
    // Canvas pixel 150 at zoom 0.5 is 300 in the picture's own coordinates.
    return m_geometry->roomAt(canvasPoint.x() / Zoom(), canvasPoint.y() / Zoom());
}

QRect CRoomMapPane::RoomRect(std::int32_t vnum) const
{
    const zq::map::PlacedRoom *room = m_layout.find(vnum);
    const zq::map::Box *box = room && m_geometry ? m_geometry->roomBox(0, *room) : nullptr;
    if (!box)
        return {};
    const double zoom = Zoom();
    return QRectF(box->x * zoom, box->y * zoom, box->width * zoom, box->height * zoom)
        .toAlignedRect();
}

QWidget *CRoomMapPane::Canvas() const
{
    return m_canvas;
}

QString CRoomMapPane::Tooltip(const zq::map::PlacedRoom &room) const
{
    // The tooltip is rich text, so the name is escaped after its conversion to UTF-8; a "<" in it
    // would otherwise be taken for markup.
    QString text =
        QStringLiteral("<b>#%1 %2</b><br>%3")
            .arg(room.room->vnum)
            .arg(QString::fromStdString(zq::Windows1252ToUtf8(room.room->name)).toHtmlEscaped())
            .arg(tr("Sector: %1")
                     .arg(QString::fromStdString(zq::map::sectorName(room.room->sector))));
    for (const zq::map::MapExit &exit : room.room->exits)
        text += QStringLiteral("<br>")
            + tr("%1 to %2")
                  .arg(QString::fromStdString(zq::map::directionName(exit.direction)))
                  .arg(exit.target);
    if (room.unreached)
        text += QStringLiteral("<br>") + tr("No exit, reset or portal leads here.");
    return text;
}
