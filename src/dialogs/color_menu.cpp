/*
 * Builds a popup with one checkable item per colour command and paints its rows itself. The
 * constructor finds the command that matches the selection, checks it, and makes the menu wide
 * enough for the longest label. Each action carries its command ID as data, from which paintEvent
 * gets the sample colour. Painting and the minimum width rely on the same offsets, so these must
 * change together.
 */
#include "dialogs/color_menu.h"

#include "dialogs/color_commands.h"
#include "platform/strings.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QStyleOptionMenuItem>

#include <array>

namespace {

// Pixel offsets from the left edge of a row, except the last, a width taken from its right end.
// The sample must end before the label's indent or the two overlap.
constexpr int kLabelIndent = 50;
constexpr int kSampleLeft = 5;
constexpr int kSampleRight = 45;
constexpr int kCheckWidth = 18;

COLORREF ToColorRef(const QColor &color)
{
    // COLORREF keeps red in its lowest byte, unlike QRgb, so the value is rebuilt from its
    // channels to compare equal with a character format's colour.
    return RGB(color.red(), color.green(), color.blue());
}

// The command whose colour the selection has; 0 for none.
int CheckedCommand(const CCharFormat &selection)
{
    if ((selection.dwMask & CFM_COLOR) == 0)
        return 0;
    // Tested before the colours, since an automatic selection's crTextColor does not count and
    // could otherwise match a fixed colour.
    if (selection.dwEffects & CFE_AUTOCOLOR)
        return ID_COLOR_AUTOMATIC;
    // Stops short of the automatic command, whose palette colour may equal a fixed one such as
    // black. A colour outside the sixteen matches nothing.
    for (int id = ID_COLOR_FIRST; id < ID_COLOR_AUTOMATIC; ++id) {
        if (ToColorRef(ColorFromCommand(id)) == selection.crTextColor)
            return id;
    }
    return 0;
}

}  // namespace

const std::array<int, 17> &CColorPopupMenu::Commands()
{
    // Filled once, on the first call, with consecutive IDs from 32782 to 32798, the last being the
    // automatic command.
    static const std::array<int, 17> commands = [] {
        std::array<int, 17> ids{};
        for (std::size_t index = 0; index < ids.size(); ++index)
            ids[index] = ID_COLOR_FIRST + int(index);
        return ids;
    }();
    return commands;
}

CColorPopupMenu::CColorPopupMenu(const CCharFormat &selection, QWidget *parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("COLOR_POPUP"));
    // An em between the longest label and the check mark.
    m_checkGap = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    const int checked = CheckedCommand(selection);
    int widest = 0;
    for (const int id : Commands()) {
        QAction *item = addAction(zq::LoadString(id));
        item->setData(id);
        item->setCheckable(true);
        // A result of 0 from CheckedCommand equals no item's ID, which leaves the whole menu
        // unchecked.
        item->setChecked(id == checked);
        widest = std::max(widest, fontMetrics().horizontalAdvance(item->text()));
    }
    // An item's row is the menu less its frame and the style's side margins.
    const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    const int margin = style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this);
    // Adds up what LabelRect takes off a row. A widest label of 60 and a gap of 10 need 60 + 50 +
    // 10 + 18 = 138 pixels, plus frame and margin on both sides.
    setMinimumWidth(widest + kLabelIndent + m_checkGap + kCheckWidth + 2 * (frame + margin));
}

QRect CColorPopupMenu::SampleRect(QAction *item) const
{
    const QRect area = actionGeometry(item);
    // A QRect made from two corners includes both, hence the 1 taken off: the sample covers
    // offsets 5 to 44, 40 pixels.
    return QRect(QPoint(area.left() + kSampleLeft, area.top() + 2),
                 QPoint(area.left() + kSampleRight - 1, area.bottom() - 2));
}

QRect CColorPopupMenu::LabelRect(QAction *item) const
{
    return actionGeometry(item).adjusted(kLabelIndent, 0, -(kCheckWidth + m_checkGap), 0);
}

QRect CColorPopupMenu::CheckRect(QAction *item) const
{
    const QRect area = actionGeometry(item);
    // A box 10 pixels wide, inset by 4 within the space kept for the mark.
    return QRect(area.right() - kCheckWidth + 4, area.top() + 4, kCheckWidth - 8,
                 area.height() - 8);
}

void CColorPopupMenu::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    QStyleOptionMenuItem panel;
    panel.initFrom(this);
    // QMenu's own painting is not called, so background and frame have to be drawn here.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    style()->drawPrimitive(QStyle::PE_FrameMenu, &panel, &painter, this);
    for (QAction *item : actions()) {
        const QRect area = actionGeometry(item);
        if (!event->rect().intersects(area))
            continue;
        const bool selected = item == activeAction();
        painter.fillRect(area, selected ? palette().highlight() : palette().window());
        painter.setPen(selected ? palette().color(QPalette::HighlightedText)
                                : palette().color(QPalette::WindowText));
        painter.drawText(LabelRect(item), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                         item->text());
        // The label may have left the highlighted text colour in the pen; the sample's outline
        // keeps the normal one.
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setBrush(ColorFromCommand(item->data().toInt()));
        painter.drawRect(SampleRect(item));
        if (item->isChecked()) {
            // A check drawn in the text's colour, so it shows on any menu background.
            // Inside the mark's box by the pen's half width.
            const QRectF box = QRectF(CheckRect(item)).adjusted(1, 1, -1, -1);
            // Keeps the smoothing and the thick pen from carrying over to the rows painted after
            // this one.
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(QPen(selected ? palette().color(QPalette::HighlightedText)
                                         : palette().color(QPalette::WindowText),
                                2));
            painter.drawPolyline(QPolygonF({QPointF(box.left(), box.center().y()),
                                            QPointF(box.left() + box.width() / 3, box.bottom()),
                                            QPointF(box.right(), box.top())}));
            painter.restore();
        }
    }
}
