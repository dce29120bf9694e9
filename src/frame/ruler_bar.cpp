/*
 * Draws the ruler and turns mouse drags on its markers into paragraph formatting. OnUpdateCmdUI
 * polls the view for page, unit, indents, tab stops and scroll, and the markers keep these as
 * twips from the text column's left edge; painting and hit tests shift by ContentOrigin to reach
 * the same coordinates. A press picks a marker into m_tracked, moves go through TrackTo, and the
 * release writes the markers back with FillParaFormat. While m_tracked is set polling is
 * suspended, so the view cannot overwrite a marker in mid-drag. In the tab slots a position of 0
 * means free.
 */
#include "frame/ruler_bar.h"

#include "platform/rich_edit_view.h"
#include "view/print_services.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>

namespace {

// In twips, of which 1440 make an inch.
constexpr int kDefaultTabSpacing = 720;
// Letter paper, until the first update reads the view's.
constexpr QSize kLetterPaper(12240, 15840);

// The dotted line over the text that shows where a dragged marker would go.
class TrackingLine : public QWidget {
public:
    explicit TrackingLine(QWidget *parent)
        : QWidget(parent)
    {
        // The line lies over the text, so mouse events have to pass through it to the viewport.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedWidth(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawLine(0, 0, 0, height());
    }
};

}  // namespace

// Walks the scale in steps of the smallest division and sorts each position by remainder. With
// divisions of 180, 720 and 1440 and 1440 twips to the unit, 180 gives a Small tick, 720 a Small
// and a Medium one, and 1440 just the number 1. The walk starts one step in, so zero gets no mark,
// and it finds only divisions that are multiples of the step.
QList<RulerTick> RulerTicks(const MeasurementUnit &unit, int textWidth, int paperRight)
{
    QList<RulerTick> ticks;
    const int step = std::min({unit.smallDivision, unit.mediumDivision, unit.largeDivision});
    // A unit not yet set is all zeros. A positive minimum means that all three divisions are
    // positive, so this also guards the remainders below against division by zero and the loop
    // against never advancing.
    if (step <= 0 || unit.twipsPerUnit <= 0)
        return ticks;
    for (int position = step; position < paperRight; position += step) {
        const bool large = position % unit.largeDivision == 0;
        // The text column's edge is drawn at the right margin: a tick there would merge
        // into it, but its number is wanted.
        if (position == textWidth && !large)
            continue;
        if (large) {
            ticks.append(
                {position, RulerTick::Number, QString::number(position / unit.twipsPerUnit)});
            continue;
        }
        if (position % unit.smallDivision == 0)
            ticks.append({position, RulerTick::Small, QString()});
        if (position % unit.mediumDivision == 0)
            ticks.append({position, RulerTick::Medium, QString()});
    }
    return ticks;
}

QList<int> DefaultTabTicks(const QList<int> &tabs, int textWidth)
{
    const int last = tabs.isEmpty() ? 0 : *std::max_element(tabs.begin(), tabs.end());
    QList<int> ticks;
    // Starts at the first multiple of 720 strictly beyond the last tab: 720 with no tabs, 1440 for
    // a last tab at 720 or at 1000.
    for (int position = (last / kDefaultTabSpacing + 1) * kDefaultTabSpacing; position < textWidth;
         position += kDefaultTabSpacing)
        ticks << position;
    return ticks;
}

// m_leftIndent is built from m_firstIndent, so m_firstIndent must stay declared before it in the
// class. The size and margins hold until a view is polled, and the unit stays zero until then,
// which keeps painting and mouse presses off the scale.
CRulerControlBar::CRulerControlBar(QWidget *parent)
    : QToolBar(tr("Ruler"), parent)
    , m_firstIndent(CRulerMarker::Shape::DownTriangle, QSize(9, 8), -1, CRulerMarker::Align::Centre)
    , m_leftIndent(m_firstIndent)
    , m_rightIndent(CRulerMarker::Shape::UpTriangle, QSize(9, 8), 9, CRulerMarker::Align::Centre)
    , m_sizePaper(kLetterPaper)
{
    // QMainWindow identifies a toolbar by its object name when it saves and restores its state, so
    // changing this name would lose the saved place.
    setObjectName(QStringLiteral("Ruler%1").arg(ID_RULER_BAR));
    setMovable(false);
    setFloatable(false);
    setAllowedAreas(Qt::TopToolBarArea);
    setFixedHeight(kTopBorder + kStripHeight + kBottomBorder);
    for (CRulerTabMarker &tab : m_tabs)
        tab.SetDragLimits(0, 100);
}

CRulerControlBar::~CRulerControlBar()
{
    // Takes the bar off the watcher list, so that no printer change is reported to a destroyed
    // object.
    SetPrintServices(nullptr);
}

// The services are not owned. They are used again when replaced and in the destructor, so they
// must outlive the bar or be detached with null first.
void CRulerControlBar::SetPrintServices(CPrintServices *services)
{
    if (m_printServices != nullptr)
        m_printServices->RemovePrinterWatcher(this);
    m_printServices = services;
    if (m_printServices != nullptr)
        m_printServices->AddPrinterWatcher(this);
}

QSize CRulerControlBar::sizeHint() const
{
    return QSize(QToolBar::sizeHint().width(), kTopBorder + kStripHeight + kBottomBorder);
}

QSize CRulerControlBar::minimumSizeHint() const
{
    return sizeHint();
}

void CRulerControlBar::SetView(CRichEditView *view)
{
    m_view = view;
    OnUpdateCmdUI();
}

int CRulerControlBar::TextWidth() const
{
    // Letter paper 12240 wide with side margins of 1440 leaves 9360 twips.
    return m_sizePaper.width() - m_rcMargin.left() - m_rcMargin.right();
}

int CRulerControlBar::PaperRight() const
{
    // The paper's right edge seen from the text column, which is the paper width less the left
    // margin: 9360 + 1440 = 10800.
    return TextWidth() + m_rcMargin.right();
}

// Lists the slots in use in slot order, which is not sorted until OrderTabs has run.
QList<int> CRulerControlBar::TabPositions() const
{
    QList<int> positions;
    for (const CRulerTabMarker &tab : m_tabs) {
        if (tab.Position() != 0)
            positions << tab.Position();
    }
    return positions;
}

QPoint CRulerControlBar::ContentOrigin() const
{
    // The widget point of twip 0 and content row 0. Scrolling the text to the right moves it left,
    // possibly to a negative x.
    return QPoint(m_nTextLeft - m_nScroll, kTopBorder);
}

QPoint CRulerControlBar::PointAt(int twips, int y) const
{
    return ContentOrigin() + QPoint(RulerPixels(twips), y);
}

void CRulerControlBar::OnUpdateCmdUI()
{
    // The view is a QPointer and turns null when the view is destroyed, so a late poll ends here.
    if (m_tracked != nullptr || m_view == nullptr)
        return;
    bool changed = false;
    const QSize paper = m_view->m_sizePaper;
    // Paper and margins are taken before ShowParaFormat, which places the right indent by
    // TextWidth().
    if (paper != m_sizePaper || m_view->m_rcMargin != m_rcMargin) {
        m_sizePaper = paper;
        m_rcMargin = m_view->m_rcMargin;
        changed = true;
    }
    const MeasurementUnit &unit = CurrentUnit(m_unitIndex ? m_unitIndex() : 0);
    // The unit starts with zero twips, so the first poll takes over any real unit.
    if (unit.twipsPerUnit != m_unit.twipsPerUnit) {
        m_unit = unit;
        changed = true;
    }
    ShowParaFormat(m_view->GetParaFormatSelection());
    // The text column's left edge: the document margin inside the view's viewport.
    const QWidget *viewport = m_view->viewport();
    const int margin = int(m_view->document()->documentMargin());
    // The ruler and the viewport are different widgets with different origins, so the position
    // goes through global coordinates.
    const int textLeft = mapFromGlobal(viewport->mapToGlobal(QPoint(margin, 0))).x();
    if (textLeft != m_nTextLeft) {
        m_nTextLeft = textLeft;
        changed = true;
    }
    const int scroll = m_view->horizontalScrollBar()->value();
    if (scroll != m_nScroll) {
        m_nScroll = scroll;
        changed = true;
    }
    if (changed)
        update();
}

void CRulerControlBar::OnSysColorChange()
{
    // A repaint is enough, as the painting code reads the palette afresh each time.
    update();
}

void CRulerControlBar::ShowParaFormat(const CParaFormat &format)
{
    const int before =
        m_leftIndent.Position() ^ m_firstIndent.Position() ^ m_rightIndent.Position();
    const QList<int> tabsBefore = TabPositions();
    // dxStartIndent is the first line's indent and dxOffset the distance from it to the other
    // lines: 720 and -360 put the first-line marker at 720 and the left one at 360.
    m_leftIndent.SetHorzPos(format.dxStartIndent + format.dxOffset);
    m_firstIndent.SetHorzPos(format.dxStartIndent);
    // The format counts the right indent inward from the margin, the marker from the left edge:
    // with a text width of 9360, an indent of 720 stands at 8640.
    m_rightIndent.SetHorzPos(TextWidth() - format.dxRightIndent);
    // The clamp keeps a count from outside within the marker array. The slots past it are set to 0
    // and so become free.
    const int count = std::clamp(int(format.cTabCount), 0, kTabCount);
    for (int index = 0; index < kTabCount; ++index)
        m_tabs[size_t(index)].SetHorzPos(index < count ? format.rgxTabs[size_t(index)] : 0);
    if (before != (m_leftIndent.Position() ^ m_firstIndent.Position() ^ m_rightIndent.Position())
        || tabsBefore != TabPositions())
        update();
}

// Sorts the slots in ascending order, which brings the free ones to the front. Positions are
// exchanged and not the markers, so a pointer such as m_tracked would afterwards stand for another
// tab stop; call this only when no drag is on.
void CRulerControlBar::OrderTabs()
{
    for (int i = 0; i < kTabCount - 1; ++i) {
        for (int j = i + 1; j < kTabCount; ++j) {
            CRulerTabMarker &first = m_tabs[size_t(i)];
            CRulerTabMarker &second = m_tabs[size_t(j)];
            if (second.Position() < first.Position()) {
                const int position = first.Position();
                first.SetHorzPos(second.Position());
                second.SetHorzPos(position);
            }
        }
    }
}

void CRulerControlBar::FillParaFormat(CParaFormat &format)
{
    // The mask names just the fields filled in here, leaving the others of the format out of the
    // change.
    format.dwMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_TABSTOPS;
    format.dxStartIndent = m_firstIndent.Position();
    format.dxOffset = m_leftIndent.Position() - m_firstIndent.Position();
    format.dxRightIndent = TextWidth() - m_rightIndent.Position();
    OrderTabs();
    // Starting from 0 skips the free slots, and comparing with the last one written drops
    // duplicates, which are neighbours after the sort. Slots 0, 1440, 720, 1440 become 720 and
    // 1440 with a count of 2.
    int last = 0;
    format.cTabCount = 0;
    format.rgxTabs.fill(0);
    for (const CRulerTabMarker &tab : m_tabs) {
        if (tab.Position() != last) {
            last = tab.Position();
            format.rgxTabs[size_t(format.cTabCount++)] = last;
        }
    }
}

void CRulerControlBar::SetAllBounds()
{
    const int right = m_rightIndent.Position();
    m_leftIndent.SetDragLimits(0, right);
    m_firstIndent.SetDragLimits(0, right);
    // The right indent may not cross the indent that reaches further in, but it may go past the
    // text column into the margin. At 9720 with a text width of 9360, FillParaFormat gives it
    // -360.
    m_rightIndent.SetDragLimits(std::max(m_leftIndent.Position(), m_firstIndent.Position()),
                                PaperRight());
    for (CRulerTabMarker &tab : m_tabs)
        tab.SetDragLimits(0, PaperRight());
}

void CRulerControlBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_view == nullptr || m_unit.twipsPerUnit == 0) {
        QToolBar::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint() - ContentOrigin();
    CRulerMarker *hit = nullptr;
    // The order decides which marker wins where several overlap: the indents come before the tab
    // stops, and paintEvent likewise draws them on top.
    if (m_leftIndent.HitTest(point))
        hit = &m_leftIndent;
    else if (m_firstIndent.HitTest(point))
        hit = &m_firstIndent;
    else if (m_rightIndent.HitTest(point))
        hit = &m_rightIndent;
    for (auto tab = m_tabs.begin(); hit == nullptr && tab != m_tabs.end(); ++tab) {
        if (tab->HitTest(point))
            hit = &*tab;
    }
    // An empty place makes a new tab stop in the first free slot, when there is one.
    for (auto tab = m_tabs.begin(); hit == nullptr && tab != m_tabs.end(); ++tab) {
        if (tab->Position() == 0)
            hit = &*tab;
    }
    if (hit == nullptr)
        return;
    // TrackTo and the tracking line work on m_tracked, so it is set first. The TrackTo call below
    // gives a new tab stop its place even if the mouse never moves.
    m_tracked = hit;
    SetAllBounds();
    ShowTrackingLine(true);
    TrackTo(event->position().toPoint());
}

void CRulerControlBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_tracked == nullptr) {
        QToolBar::mouseMoveEvent(event);
        return;
    }
    TrackTo(event->position().toPoint());
}

void CRulerControlBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_tracked == nullptr) {
        QToolBar::mouseReleaseEvent(event);
        return;
    }
    TrackTo(event->position().toPoint());
    ShowTrackingLine(false);
    // Cleared before the view is changed, since OnUpdateCmdUI does nothing while a marker is
    // tracked, and before FillParaFormat sorts the slots.
    m_tracked = nullptr;
    if (m_view == nullptr)
        return;
    // Begins with the selection's present format, and FillParaFormat then overwrites the indents
    // and tab stops.
    CParaFormat format = m_view->GetParaFormatSelection();
    FillParaFormat(format);
    m_view->SetParaFormat(format);
}

// Moves the tracked marker to the grid place nearest the mouse; m_tracked must be set. The marker
// is also told whether the mouse is within the strip over the paper.
void CRulerControlBar::TrackTo(const QPoint &widgetPoint)
{
    const QPoint point = widgetPoint - ContentOrigin();
    const bool onRuler = QRect(0, 0, RulerPixels(PaperRight()), kStripHeight).contains(point);
    const int move = std::max(m_unit.minimumMove, 1);
    // Adding half a step before cutting off the remainder rounds to the nearest step: with a step
    // of 90, 100 becomes 145 and then 90, while 140 becomes 185 and then 180. A step of 1 leaves
    // the value as it is, which covers a unit without a minimum move.
    int twips = RulerTwips(point.x()) + move / 2;
    twips -= twips % move;
    m_tracked->TrackHorzPos(twips, onRuler);
    ShowTrackingLine(true);
    update();
}

void CRulerControlBar::ShowTrackingLine(bool show)
{
    if (m_view == nullptr)
        return;
    if (m_trackingLine == nullptr)
        m_trackingLine = new TrackingLine(m_view->viewport());
    // No line is shown for a position of 0, the value of a tab slot that is not in use.
    const bool visible = show && m_tracked != nullptr && m_tracked->Position() != 0;
    if (visible) {
        QWidget *viewport = m_view->viewport();
        const QPoint onRuler = PointAt(m_tracked->Position(), 0);
        const int x = viewport->mapFromGlobal(mapToGlobal(onRuler)).x();
        m_trackingLine->setGeometry(x, 0, 1, viewport->height());
        m_trackingLine->raise();
    }
    m_trackingLine->setVisible(visible);
}

void CRulerControlBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    if (m_unit.twipsPerUnit == 0)
        return;
    const QPoint origin = ContentOrigin();
    // From here on x is counted from the text column's left edge, so the bar's own edges have to
    // be passed to DrawStrip in those coordinates.
    painter.translate(origin);
    DrawStrip(painter, -origin.x(), width() - origin.x());
    DrawScale(painter);
    const QPalette &colours = palette();
    for (const CRulerTabMarker &tab : m_tabs)
        tab.Draw(painter, colours);
    painter.setPen(colours.color(QPalette::Dark));
    for (const int position : DefaultTabTicks(TabPositions(), TextWidth())) {
        const int x = RulerPixels(position);
        painter.drawLine(x, 16, x, 17);
    }
    m_leftIndent.Draw(painter, colours);
    m_firstIndent.Draw(painter, colours);
    m_rightIndent.Draw(painter, colours);
}

// Draws the strip over the paper and the edge below it, which runs the whole width of the bar. A
// QRect made of two points includes both corners, so rows 2 to 14 are 13 rows.
void CRulerControlBar::DrawStrip(QPainter &painter, int barLeft, int barRight) const
{
    const QPalette &colours = palette();
    const int text = RulerPixels(TextWidth());
    const int paper = RulerPixels(PaperRight());
    // The text column is white; the right margin keeps the bar's colour.
    painter.fillRect(QRect(QPoint(1, 2), QPoint(text - 2, 14)), colours.color(QPalette::Base));
    painter.fillRect(QRect(QPoint(text + 2, 2), QPoint(paper - 2, 14)),
                     colours.color(QPalette::Button));
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawPolyline(
        QPolygon({QPoint(0, 0), QPoint(paper - 1, 0), QPoint(paper - 1, 15), QPoint(text - 1, 15),
                  QPoint(text - 1, 1), QPoint(text, 1), QPoint(text, 15)}));
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(text, 16, paper - 1, 16);
    painter.drawPolyline(
        QPolygon({QPoint(text + 1, 14), QPoint(text + 1, 1), QPoint(paper - 2, 1)}));
    painter.setPen(colours.color(QPalette::Base));
    painter.drawLine(0, 16, text - 1, 16);
    painter.setPen(colours.color(QPalette::Shadow));
    painter.drawPolyline(QPolygon({QPoint(0, 15), QPoint(0, 1), QPoint(text - 2, 1)}));
    // The sunken edge along the bottom of the bar.
    painter.fillRect(QRect(QPoint(barLeft, 21), QPoint(barRight - 1, 25)),
                     colours.color(QPalette::Base));
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawLine(barLeft, 19, barRight - 1, 19);
    painter.setPen(colours.color(QPalette::Shadow));
    painter.drawLine(barLeft + 1, 20, barRight - 2, 20);
}

QFont CRulerControlBar::NumberFont() const
{
    QFont numbers = font();
    // A fixed pixel size, because the strip has a fixed height. NumberRect measures with this font
    // and DrawScale draws with it, so the two agree.
    numbers.setPixelSize(8);
    return numbers;
}

QRect CRulerControlBar::NumberRect(const RulerTick &tick) const
{
    const int width = QFontMetrics(NumberFont()).horizontalAdvance(tick.text);
    const int x = RulerPixels(tick.twips);
    QRect box(x - width / 2, 2, width, 12);
    // The right margin's edge lines and its marker take this much either side of it.
    const int edge = RulerPixels(TextWidth());
    const int clear = m_rightIndent.Rect().width() / 2 + 2;
    // With the edge at 600 and a clearance of 6, a number 10 wide centred on 598 covers 593 to 602
    // and is too close, so it moves to 584 to 593. One centred on 603 moves to 607 to 616. A tick
    // right at the edge goes to the left.
    if (box.right() < edge - clear || box.left() > edge + clear)
        return box;
    // A number at the edge stands beside it, on its own tick's side.
    if (tick.twips <= TextWidth())
        box.moveRight(edge - clear - 1);
    else
        box.moveLeft(edge + clear + 1);
    return box;
}

void CRulerControlBar::DrawScale(QPainter &painter) const
{
    painter.setFont(NumberFont());
    painter.setPen(palette().color(QPalette::Text));
    // Where a Small and a Medium tick share a position, the longer Medium line covers the Small
    // one.
    for (const RulerTick &tick : RulerTicks(m_unit, TextWidth(), PaperRight())) {
        const int x = RulerPixels(tick.twips);
        switch (tick.kind) {
        case RulerTick::Small:
            painter.drawLine(x, 7, x, 8);
            break;
        case RulerTick::Medium:
            painter.drawLine(x, 6, x, 10);
            break;
        case RulerTick::Number:
            painter.drawText(NumberRect(tick), Qt::AlignCenter, tick.text);
            break;
        }
    }
}
