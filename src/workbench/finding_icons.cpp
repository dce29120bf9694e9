/*
 * Draws the severity mark with a painter at whatever size the box allows, and builds the icon from
 * that same drawing. A filled shape comes first and a white bar is laid over it.
 */
#include "workbench/finding_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

// Every kind but Error gets the amber.
QColor FindingColor(zq::FindingKind kind)
{
    return kind == zq::FindingKind::Error ? QColor(0xd0, 0x1c, 0x1c) : QColor(0xe0, 0x9a, 0x00);
}

void PaintFindingMark(QPainter &painter, const QRectF &box, zq::FindingKind kind)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(FindingColor(kind));
    const qreal side = qMin(box.width(), box.height());
    // The mark is the largest centred square that fits: a 20 by 14 box at the origin gives side 14
    // starting at (3, 0).
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    if (kind == zq::FindingKind::Error) {
        painter.drawEllipse(square.adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        QPainterPath triangle;
        triangle.moveTo(square.center().x(), square.top());
        triangle.lineTo(square.right(), square.bottom());
        triangle.lineTo(square.left(), square.bottom());
        triangle.closeSubpath();
        painter.drawPath(triangle);
    }
    // A white bar across the disc, an upright one in the triangle: readable without colour.
    painter.setPen(QPen(Qt::white, qMax<qreal>(1.5, side / 8)));
    // For a square of side 16 at the origin, the disc's bar runs from x 4 to 12, the triangle's
    // from y 6.4 to 12, clear of the narrow tip.
    const QPointF middle = square.center();
    if (kind == zq::FindingKind::Error)
        painter.drawLine(QPointF(square.left() + side / 4, middle.y()),
                         QPointF(square.right() - side / 4, middle.y()));
    else
        painter.drawLine(QPointF(middle.x(), square.top() + side * 0.4),
                         QPointF(middle.x(), square.bottom() - side * 0.25));
    painter.restore();
}

QIcon FindingIcon(zq::FindingKind kind)
{
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        PaintFindingMark(painter, QRectF(1, 1, size - 2, size - 2), kind);
        // The painter has to let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
