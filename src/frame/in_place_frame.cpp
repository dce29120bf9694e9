/*
 * Computes rectangles from the pixel densities given to the constructor and from the public
 * visibility flags, bar heights and view border, which the caller sets beforehand. The geometry
 * methods change nothing and return new values; OnDocTypeBars copies the three visibility flags to
 * and from the embedded type's options record, so what it restores shapes the next results.
 * QRect's right and bottom are the last pixels inside, hence the ones added and subtracted in the
 * edge arithmetic.
 */
#include "frame/in_place_frame.h"

#include "doc/doc_types.h"
#include "settings/type_options.h"

#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QString>

namespace {

// The room the view keeps left of and above its text.
constexpr int kGrowLeft = 15;
constexpr int kGrowUp = 5;
constexpr int kLineExtra = 1 + 5;

const QByteArray kLayoutTag("ZQIPBARS");
// Raise this when WriteLayout stores something else, so that ReadLayout refuses the older bytes
// instead of misreading them.
constexpr qint32 kLayoutVersion = 1;

using BarStates = QList<QPair<QString, bool>>;

// Rounds to nearest for values that are not negative: 12 points at 100 pixels per inch give (1200
// + 36) / 72 = 17, where plain division gives 16. The 64-bit product keeps the multiplication from
// overflowing.
int MulDiv(int number, int numerator, int denominator)
{
    const qint64 product = qint64(number) * numerator;
    return int((product + denominator / 2) / denominator);
}

QByteArray WriteLayout(const BarStates &bars)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kLayoutTag << kLayoutVersion << bars;
    return bytes;
}

// Reads in the order WriteLayout wrote. An empty record, as before the first save, runs past the
// end of the stream and so gives nothing.
std::optional<BarStates> ReadLayout(const QByteArray &bytes)
{
    QDataStream in(bytes);
    QByteArray tag;
    qint32 version = 0;
    BarStates bars;
    in >> tag >> version >> bars;
    if (in.status() != QDataStream::Ok || tag != kLayoutTag || version != kLayoutVersion)
        return std::nullopt;
    return bars;
}

// Matches by name, so the stored order does not matter and a bar the list does not name keeps its
// present state.
void Apply(const BarStates &bars, const QString &name, bool &visible)
{
    for (const auto &[barName, shown] : bars) {
        if (barName == name)
            visible = shown;
    }
}

}  // namespace

CInPlaceFrame::CInPlaceFrame(TypeOptions typeOptions, int logPixelsX, int logPixelsY)
    : m_typeOptions(std::move(typeOptions))
    , m_nLogPixelsX(logPixelsX)
    , m_nLogPixelsY(logPixelsY)
{ }

QRect CInPlaceFrame::RepositionFrame(const QRect &position) const
{
    return position.adjusted(-kGrowLeft, -kGrowUp, 0, 0);
}

// At 96 pixels per inch this gives 96 / 4 + 15 = 39 wide and 16 + 6 = 22 high; a visible ruler of
// 20 makes the height 42.
QSize CInPlaceFrame::MinimumTrackSize() const
{
    const int width = m_nLogPixelsX / 4 + kGrowLeft;
    int height = MulDiv(12, m_nLogPixelsY, 72) + kLineExtra;
    if (m_bRulerVisible)
        height += m_nRulerHeight;
    return {width, height};
}

// Each limit is measured from the opposite edge of the original rectangle. With left 0, right 99
// and a minimum width of 39, the left edge stops at 99 + 1 - 39 = 61, which leaves the 39 pixels
// 61 to 99.
QRect CInPlaceFrame::TrackResize(const QRect &rect, Qt::Edges dragged, const QPoint &delta) const
{
    QRect tracked = rect;
    const QSize minimum = MinimumTrackSize();
    if (dragged & Qt::LeftEdge)
        tracked.setLeft(qMin(rect.left() + delta.x(), rect.right() + 1 - minimum.width()));
    if (dragged & Qt::RightEdge)
        tracked.setRight(qMax(rect.right() + delta.x(), rect.left() + minimum.width() - 1));
    if (dragged & Qt::TopEdge)
        tracked.setTop(qMin(rect.top() + delta.y(), rect.bottom() + 1 - minimum.height()));
    if (dragged & Qt::BottomEdge)
        tracked.setBottom(qMax(rect.bottom() + delta.y(), rect.top() + minimum.height() - 1));
    return tracked;
}

std::optional<QRect> CInPlaceFrame::OnResizeChild(const QRect &resized,
                                                  const QPoint &frameOrigin) const
{
    if (!m_bActiveDocument)
        return std::nullopt;
    QRect request = resized.translated(frameOrigin);
    // Moves the top edge alone, so the height shrinks by the ruler while the bottom stays where
    // the user left it.
    if (m_bRulerVisible)
        request.setTop(request.top() + m_nRulerHeight);
    request.adjust(kGrowLeft, kGrowUp, 0, 0);
    // The stored border widths cancel out; what is left is the view's own border.
    request.adjust(m_viewBorder.left(), m_viewBorder.top(), -m_viewBorder.right(),
                   -m_viewBorder.bottom());
    return request;
}

CInPlaceFrame::BarPlacement CInPlaceFrame::PlaceBars(const QRect &containerClient,
                                                     const QRect &frameClient) const
{
    BarPlacement placement;
    int top = containerClient.top();
    if (m_bToolBarVisible) {
        placement.toolBar =
            QRect(containerClient.left(), top, containerClient.width(), m_nToolBarHeight);
        // The format bar moves down only for a visible toolbar; otherwise it takes the container's
        // top row.
        top += m_nToolBarHeight;
    }
    if (m_bFormatBarVisible)
        placement.formatBar =
            QRect(containerClient.left(), top, containerClient.width(), m_nFormatBarHeight);
    placement.view = frameClient;
    if (m_bRulerVisible) {
        placement.ruler =
            QRect(frameClient.left(), frameClient.top(), frameClient.width(), m_nRulerHeight);
        placement.view.setTop(frameClient.top() + m_nRulerHeight);
    }
    return placement;
}

// Any wParam other than 0 restores. The two records are read separately, so one that cannot be
// read does not keep the other from taking effect.
void CInPlaceFrame::OnDocTypeBars(int wParam, int lParam)
{
    if (lParam == -1)
        return;
    CTypeOptions &options = m_typeOptions(DOCTYPE_EMBEDDED);
    if (wParam == 0) {
        options.m_dockMain = WriteLayout({{QStringLiteral("Ruler"), m_bRulerVisible}});
        options.m_dockAux = WriteLayout({{QStringLiteral("ToolBar"), m_bToolBarVisible},
                                         {QStringLiteral("FormatBar"), m_bFormatBarVisible}});
        return;
    }
    if (const std::optional<BarStates> main = ReadLayout(options.m_dockMain))
        Apply(*main, QStringLiteral("Ruler"), m_bRulerVisible);
    if (const std::optional<BarStates> aux = ReadLayout(options.m_dockAux)) {
        Apply(*aux, QStringLiteral("ToolBar"), m_bToolBarVisible);
        Apply(*aux, QStringLiteral("FormatBar"), m_bFormatBarVisible);
    }
}
