// The in-place frame's geometry and bar layouts. Another program showing our document inside
// its own window and letting it be edited there has no counterpart on this system, so there
// is no in-place window; this class holds the rules such a frame follows, on rectangles, so
// that they can be kept and tested: how far the frame grows beyond the object for its resize
// bar and ruler, the smallest size a resize may leave, where the bars go, and the bar layouts
// kept in the embedded type's options record.
#pragma once

#include <QByteArray>
#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

class CTypeOptions;

class CInPlaceFrame {
public:
    // The options record of a document type code; it must outlive the frame.
    using TypeOptions = std::function<CTypeOptions &(int code)>;

    // `logPixelsX` and `logPixelsY`: the display's pixels per inch.
    CInPlaceFrame(TypeOptions typeOptions, int logPixelsX, int logPixelsY);

    // Where the bars go: the toolbar and the format bar in the container's frame, docked
    // at its top in that order; the ruler inside this frame above the view. A hidden bar
    // gets an empty rectangle and no room.
    struct BarPlacement {
        QRect toolBar;
        QRect formatBar;
        QRect ruler;
        QRect view;
    };

    // RepositionFrame: the frame's rectangle for the object's position: 15 pixels further
    // left and 5 higher, the room the view keeps before its text.
    QRect RepositionFrame(const QRect &position) const;
    // RecalcLayout's minimum for the resize bar: a quarter inch plus 15 pixels wide, one
    // 12-point line plus 6 pixels high, plus the ruler's height while it shows.
    QSize MinimumTrackSize() const;
    // The resize bar's tracking: moves the `dragged` edges of `rect` by `delta`, never below
    // the minimum size (a dragged edge stops where the minimum is reached).
    QRect TrackResize(const QRect &rect, Qt::Edges dragged, const QPoint &delta) const;
    // WM_SIZECHILD: the position to ask the container for when the resize bar leaves the
    // frame at `resized` (frame client coordinates; `frameOrigin` is the frame's client
    // origin in its parent). Takes off the ruler, the 15 and 5 pixel margins and the view's
    // own borders, so the object does not grow by them. Nothing without an active document.
    std::optional<QRect> OnResizeChild(const QRect &resized, const QPoint &frameOrigin) const;
    // The bars' rectangles in the container's client area and in this frame's client area.
    BarPlacement PlaceBars(const QRect &containerClient, const QRect &frameClient) const;

    // WM_DOCTYPE_BARS: wParam 1 restores, 0 saves the embedded type's two layouts (the
    // ruler in its main layout, the container's bars in "LayoutAux2"); the type in lParam is
    // not used, and -1 does nothing. A layout that cannot be read changes nothing.
    void OnDocTypeBars(int wParam, int lParam);

    bool m_bActiveDocument = true;
    bool m_bRulerVisible = true;
    bool m_bToolBarVisible = true;
    bool m_bFormatBarVisible = true;
    int m_nRulerHeight = 0;
    int m_nToolBarHeight = 0;
    int m_nFormatBarHeight = 0;
    // The view's non-client parts (its border), as CalcWindowRect adds them.
    QMargins m_viewBorder;

private:
    TypeOptions m_typeOptions;
    int m_nLogPixelsX;
    int m_nLogPixelsY;
};
