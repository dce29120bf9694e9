#pragma once
// The ruler's markers: the first-line indent, the left indent pair (a box that drags the
// first-line marker along and a triangle that does not), the right indent and the tab stops.
// Positions are twips from the text column's left edge; pixels are the text's own, 96 to
// the inch.

#include <QRect>

class QPainter;
class QPalette;

// Twips and the ruler's pixels, rounded to nearest as the text's layout does.
int RulerPixels(int twips);
int RulerTwips(int pixels);

class CRulerMarker {
public:
    enum class Shape { DownTriangle, UpTriangle, Box, Tab };
    // Where the image sits against the position: its left edge, its centre or its right edge.
    enum class Align { Left, Centre, Right };

    CRulerMarker(Shape shape, QSize size, int top, Align align);
    virtual ~CRulerMarker() = default;

    // The marker's rectangle in ruler content pixels.
    QRect Rect() const;
    virtual bool HitTest(const QPoint &point);
    virtual void Draw(QPainter &painter, const QPalette &palette) const;
    // Moves the marker; nothing when the position is unchanged.
    virtual void SetHorzPos(int twips);
    // A drag to `twips`: clamped to the drag bounds; `onRuler` false is a point off the strip.
    virtual void TrackHorzPos(int twips, bool onRuler);
    virtual void SetDragLimits(int lowest, int highest);

    int Position() const { return m_nPosition; }
    int Lowest() const { return m_nLowest; }
    int Highest() const { return m_nHighest; }
    int Top() const { return m_nTop; }

protected:
    Shape m_shape;
    QSize m_size;
    int m_nTop;
    Align m_align;
    int m_nPosition = 0;
    int m_nLowest = 0;
    int m_nHighest = 0;
};

// A tab stop; position 0 is a free slot, never drawn. Dragged off the strip it becomes free.
class CRulerTabMarker : public CRulerMarker {
public:
    CRulerTabMarker();
    bool HitTest(const QPoint &point) override;
    void Draw(QPainter &painter, const QPalette &palette) const override;
    void TrackHorzPos(int twips, bool onRuler) override;
};

// The left indent: the box below the triangle. Caught by the box it moves the linked
// first-line marker by as much as itself, caught by the triangle it moves alone.
class CRulerIndentPair : public CRulerMarker {
public:
    explicit CRulerIndentPair(CRulerMarker &linked);
    bool HitTest(const QPoint &point) override;
    void Draw(QPainter &painter, const QPalette &palette) const override;
    void SetHorzPos(int twips) override;
    void TrackHorzPos(int twips, bool onRuler) override;

private:
    CRulerMarker m_triangle;
    CRulerMarker &m_linked;
    bool m_bMoveLinked = true;
};
