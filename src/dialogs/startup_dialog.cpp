/*
 * Paints a framed picture with a shadow and places it beside the program's title and notice in a
 * frameless splash window. The constructor builds the contents, and Create later sizes, centres
 * and shows them. The picture widget's fixed size comes from its bitmap, so the layout follows
 * whatever SetBitmap was given.
 */
#include "dialogs/startup_dialog.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int ID_STARTUP_BITMAP = 1023;
const QSize kBitmapSize(46, 48);
constexpr int kFrameMargin = 8;
constexpr int kShadow = 4;

}  // namespace

CFramedBitmap::CFramedBitmap(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("Control%1").arg(ID_STARTUP_BITMAP));
    // A disabled button takes no clicks or focus, so it serves purely as a picture.
    setEnabled(false);
    // The picture covers everything inside the frame, so nothing behind it is erased.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CFramedBitmap::SetBitmap(const QPixmap &bitmap)
{
    m_bitmap = bitmap;
    // The bitmap must be stored first, because sizeHint measures it.
    setFixedSize(sizeHint());
}

QSize CFramedBitmap::sizeHint() const
{
    // The device-independent size keeps a high-density pixmap from doubling the widget. With no
    // bitmap, the default 46 by 48 gives a widget of 54 by 56.
    const QSize bitmap =
        m_bitmap.isNull() ? kBitmapSize : m_bitmap.deviceIndependentSize().toSize();
    return bitmap + QSize(kFrameMargin, kFrameMargin);
}

void CFramedBitmap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int width = this->width();
    const int height = this->height();
    // The background around the shadow's corners is the window's own.
    painter.fillRect(rect(), palette().window());
    painter.setPen(Qt::black);
    painter.setBrush(palette().window());
    // A one-pixel pen draws one pixel beyond the given width and height, hence the extra 1. At 54
    // by 56 the frame covers columns 0 to 49 and rows 0 to 51, and the shadow takes the last four
    // of each.
    painter.drawRect(0, 0, width - kShadow - 1, height - kShadow - 1);
    painter.fillRect(QRect(QPoint(width - kShadow, kShadow), QPoint(width - 1, height - 1)),
                     Qt::darkGray);
    painter.fillRect(QRect(QPoint(kShadow, height - kShadow), QPoint(width - 1, height - 1)),
                     Qt::darkGray);
    // The offset leaves one background pixel between the frame line and the picture.
    painter.drawPixmap(2, 2, m_bitmap);
}

CStartupDialog::CStartupDialog(QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_picture(new CFramedBitmap(this))
{
    setObjectName(QStringLiteral("StartupDialog157"));
    setModal(false);
    m_picture->SetBitmap(QIcon(QStringLiteral(":/icons/startup.svg")).pixmap(kBitmapSize));

    auto *title = new QLabel(tr("ZQCheck Version 1.0"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    auto *library = new QLabel(tr("Built with Qt %1").arg(QLatin1String(qVersion())), this);
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto *notice = new QLabel(tr("An editor and syntax checker for the area files of the\n"
                                 "ZQMUD game server.\n"
                                 "This program comes with no warranty of any kind.\n"
                                 "It checks an area the way the server reads it;\n"
                                 "the server itself has the last word."),
                              this);

    auto *text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(library);
    text->addWidget(separator);
    text->addWidget(notice);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_picture, 0, Qt::AlignTop);
    layout->addSpacing(12);
    layout->addLayout(text);
    layout->setContentsMargins(16, 16, 16, 16);
}

void CStartupDialog::Create()
{
    // The final size must be known before centring, as rect() is what gets centred. Without a
    // primary screen the window is shown without being moved.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect place = rect();
        place.moveCenter(screen->geometry().center());
        move(place.topLeft());
    }
    show();
    // Paints now rather than waiting for the event loop, which may not be running yet during
    // start-up.
    repaint();
}
