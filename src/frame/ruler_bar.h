#pragma once
// The ruler: a bar directly above the text that cannot be docked elsewhere or floated. It
// shows the text column of the page (paper width less the side margins) in the current
// unit, the selection's indents and up to 32 tab stops; dragging a marker, or clicking an
// empty place for a new tab stop, changes the selection's paragraphs when the button is
// released. It follows the view by polling it whenever the view may have changed.

#include "dialogs/measurement_units.h"
#include "frame/ruler_markers.h"
#include "platform/printers.h"
#include "platform/rich_formats.h"

#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QToolBar>

#include <array>
#include <functional>

class CPrintServices;
class CRichEditView;

inline constexpr int ID_RULER_BAR = 59397;

// One mark of the scale, in twips from the text column's left edge.
struct RulerTick {
    enum Kind { Small, Medium, Number };
    int twips;
    Kind kind;
    QString text;  // the number, for Number ticks
};
// The scale over [0, paperRight) in `unit`; at the right margin (textWidth) only a number.
QList<RulerTick> RulerTicks(const MeasurementUnit &unit, int textWidth, int paperRight);
// Where the default tab stops fall after the last of `tabs`, every half inch below textWidth.
QList<int> DefaultTabTicks(const QList<int> &tabs, int textWidth);

class CRulerControlBar : public QToolBar, public CPrinterWatcher {
    Q_OBJECT
public:
    static constexpr int kTabCount = 32;
    static constexpr int kStripHeight = 17;
    static constexpr int kTopBorder = 4;
    static constexpr int kBottomBorder = 6;

    explicit CRulerControlBar(QWidget *parent = nullptr);
    ~CRulerControlBar() override;

    // The view the ruler measures and changes; none shows the border only.
    void SetView(CRichEditView *view);
    // The current unit's row index, read at every update.
    void SetUnitIndex(std::function<int()> unitIndex) { m_unitIndex = std::move(unitIndex); }

    // Takes the view's page, unit, paragraph format, text position and scroll; repaints what
    // changed. Nothing while a marker is dragged.
    void OnUpdateCmdUI();
    // The system's colours changed: the ruler repaints in the new ones.
    void OnSysColorChange();
    // A new printer or new page margins: the text column is measured again.
    void OnPrinterChanged() override { OnUpdateCmdUI(); }
    // The ruler hears of printer changes from `services` until it goes; null stops that.
    void SetPrintServices(CPrintServices *services);

    // The markers show `format`'s indents and tab stops.
    void ShowParaFormat(const CParaFormat &format);
    // The markers' indents and tab stops (in order, free slots and duplicates dropped).
    void FillParaFormat(CParaFormat &format);

    int TextWidth() const;
    int PaperRight() const;
    int LeftIndent() const { return m_leftIndent.Position(); }
    int FirstLineIndent() const { return m_firstIndent.Position(); }
    int RightIndent() const { return m_rightIndent.Position(); }
    QList<int> TabPositions() const;
    const MeasurementUnit &Unit() const { return m_unit; }
    // The ruler's widget point at `twips` from the text column and content row `y`.
    QPoint PointAt(int twips, int y) const;
    // Where a Number tick's text is drawn, in content pixels: centred on its tick, or beside
    // the right margin's edge and marker when it would meet them.
    QRect NumberRect(const RulerTick &tick) const;
    // The right indent marker, in content pixels.
    QRect RightIndentRect() const { return m_rightIndent.Rect(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint ContentOrigin() const;
    void TrackTo(const QPoint &widgetPoint);
    void SetAllBounds();
    void OrderTabs();
    void ShowTrackingLine(bool show);
    void DrawStrip(QPainter &painter, int barLeft, int barRight) const;
    void DrawScale(QPainter &painter) const;
    QFont NumberFont() const;

    MeasurementUnit m_unit{};
    std::function<int()> m_unitIndex;
    QPointer<CRichEditView> m_view;
    CRulerMarker *m_tracked = nullptr;
    CRulerMarker m_firstIndent;
    CRulerIndentPair m_leftIndent;
    CRulerMarker m_rightIndent;
    std::array<CRulerTabMarker, kTabCount> m_tabs;
    QSize m_sizePaper;
    QMargins m_rcMargin;
    int m_nTextLeft = 0;
    int m_nScroll = 0;
    QWidget *m_trackingLine = nullptr;
    CPrintServices *m_printServices = nullptr;
};
