/*
 * Places, draws, hit-tests and drags the ruler's markers, keeping positions in twips and turning
 * them into pixels only when a rectangle is needed. A drag is clamped and then handed to the
 * virtual SetHorzPos, so the indent pair's override also moves its triangle and, when caught by
 * the box, the linked marker. HitTest on the pair records which part was caught, and the drag that
 * follows depends on it.
 */
#include "frame/ruler_markers.h"

#include <QPainter>
#include <QPalette>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPixelsPerInch = 96;
constexpr int kTwipsPerInch = 1440;

// a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c)
{
    // The product is taken in double, so a large `a` cannot overflow int. 8 twips give 8 * 96 /
    // 1440 = 0.53, so 1 pixel; 7 give 0.47, so 0.
    return int(std::lround(double(a) * b / c));
}

}  // namespace

int RulerPixels(int twips)
{
    return MulDiv(twips, kPixelsPerInch, kTwipsPerInch);
}

int RulerTwips(int pixels)
{
    return MulDiv(pixels, kTwipsPerInch, kPixelsPerInch);
}

CRulerMarker::CRulerMarker(Shape shape, QSize size, int top, Align align)
    : m_shape(shape)
    , m_size(size)
    , m_nTop(top)
    , m_align(align)
{ }

QRect CRulerMarker::Rect() const
{
    // A centred marker 9 pixels wide at 1440 twips gets x = 96 - 4 = 92 and covers pixels 92 to
    // 100, with 96 in the middle.
    int x = RulerPixels(m_nPosition);
    if (m_align == Align::Centre)
        x -= m_size.width() / 2;
    else if (m_align == Align::Right)
        x -= m_size.width();
    return QRect(QPoint(x, m_nTop), m_size);
}

bool CRulerMarker::HitTest(const QPoint &point)
{
    return Rect().contains(point);
}

void CRulerMarker::Draw(QPainter &painter, const QPalette &palette) const
{
    // Half a pixel in on each side, the 1-wide pen's stroke fills the rectangle's outermost pixels
    // without spilling past them.
    const QRectF box = QRectF(Rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPolygonF outline;
    switch (m_shape) {
    case Shape::DownTriangle:
        outline << box.topLeft() << box.topRight() << QPointF(box.center().x(), box.bottom());
        break;
    case Shape::UpTriangle:
        outline << box.bottomLeft() << box.bottomRight() << QPointF(box.center().x(), box.top());
        break;
    case Shape::Box:
    case Shape::Tab:
        outline << box.topLeft() << box.topRight() << box.bottomRight() << box.bottomLeft();
        break;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(palette.color(QPalette::WindowText), 1));
    painter.setBrush(palette.color(QPalette::Button));
    painter.drawPolygon(outline);
    painter.restore();
}

void CRulerMarker::SetHorzPos(int twips)
{
    m_nPosition = twips;
}

void CRulerMarker::TrackHorzPos(int twips, bool)
{
    // std::clamp needs its bounds in order; when the highest lies below the lowest, the marker is
    // held at the lowest.
    SetHorzPos(std::clamp(twips, m_nLowest, std::max(m_nLowest, m_nHighest)));
}

void CRulerMarker::SetDragLimits(int lowest, int highest)
{
    m_nLowest = lowest;
    m_nHighest = highest;
}

CRulerTabMarker::CRulerTabMarker()
    : CRulerMarker(Shape::Tab, QSize(6, 6), 8, Align::Left)
{ }

bool CRulerTabMarker::HitTest(const QPoint &point)
{
    return m_nPosition != 0 && CRulerMarker::HitTest(point);
}

void CRulerTabMarker::Draw(QPainter &painter, const QPalette &palette) const
{
    if (m_nPosition == 0)
        return;
    // A left tab: a stem rising from a foot that points right.
    const QRect box = Rect();
    painter.save();
    painter.setPen(QPen(palette.color(QPalette::WindowText), 2, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(QPointF(box.left() + 1, box.top() + 0.5),
                     QPointF(box.left() + 1, box.bottom()));
    painter.drawLine(QPointF(box.left() + 1, box.bottom()), QPointF(box.right(), box.bottom()));
    painter.restore();
}

void CRulerTabMarker::TrackHorzPos(int twips, bool onRuler)
{
    // The 0 is clamped like any other position, so the tab becomes free only when 0 lies within
    // its drag limits.
    CRulerMarker::TrackHorzPos(onRuler ? twips : 0, onRuler);
}

// `linked` is kept by reference and must outlive the pair.
CRulerIndentPair::CRulerIndentPair(CRulerMarker &linked)
    : CRulerMarker(Shape::Box, QSize(9, 6), 17, Align::Centre)
    , m_triangle(Shape::UpTriangle, QSize(9, 8), 9, Align::Centre)
    , m_linked(linked)
{ }

bool CRulerIndentPair::HitTest(const QPoint &point)
{
    m_bMoveLinked = false;
    if (CRulerMarker::HitTest(point)) {
        m_bMoveLinked = true;
        return true;
    }
    return m_triangle.HitTest(point);
}

void CRulerIndentPair::Draw(QPainter &painter, const QPalette &palette) const
{
    CRulerMarker::Draw(painter, palette);
    m_triangle.Draw(painter, palette);
}

void CRulerIndentPair::SetHorzPos(int twips)
{
    if (twips == m_nPosition)
        return;
    // Must come before m_nPosition changes, because the shift is measured from the old position:
    // moving the pair from 720 to 1000 takes a linked marker from 1080 to 1360.
    if (m_bMoveLinked)
        m_linked.SetHorzPos(m_linked.Position() + twips - m_nPosition);
    CRulerMarker::SetHorzPos(twips);
    m_triangle.SetHorzPos(twips);
}

void CRulerIndentPair::TrackHorzPos(int twips, bool onRuler)
{
    if (m_bMoveLinked) {
        // The first-line marker moving along must stay within its own bounds too.
        const int own = m_nPosition;
        const int linked = m_linked.Position();
        // The room to the left is the smaller of the two markers' rooms: with own 720, linked 360
        // and both lowest limits 0, the pair stops at 360, where the linked marker reaches 0.
        const int lowest = own - std::min(own - m_nLowest, linked - m_linked.Lowest());
        const int highest = own + std::min(m_nHighest - own, m_linked.Highest() - linked);
        SetHorzPos(std::clamp(twips, lowest, std::max(lowest, highest)));
        return;
    }
    CRulerMarker::TrackHorzPos(twips, onRuler);
}
