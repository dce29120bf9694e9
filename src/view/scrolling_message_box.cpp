/*
 * Shows message boxes whose text is too tall for the screen in a dialog of its own and passes
 * shorter ones on. A message enters through the service's ShowMessage, which measures it with
 * NeedsScrolling; a tall one gets a box whose constructor lays out icon, text and buttons, and
 * DoModal returns the answer. Short messages and choices go to the wrapped service or, without
 * one, to ShowWithWidgetBoxes, which takes the installed service out for the length of the call.
 * Icon, button set and default button are read from separate bits of the request's `type`.
 */
#include "view/scrolling_message_box.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace {

// Share of the screen's height an ordinary box may fill before its text has to scroll.
constexpr double kTallestShare = 0.75;

// SP_CustomBase stands for "no icon"; the constructor tests for it and then leaves the icon label
// out.
QStyle::StandardPixmap IconFor(unsigned type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QStyle::SP_MessageBoxCritical;
    case MB_ICONQUESTION: return QStyle::SP_MessageBoxQuestion;
    case MB_ICONEXCLAMATION: return QStyle::SP_MessageBoxWarning;
    case MB_ICONASTERISK: return QStyle::SP_MessageBoxInformation;
    default: return QStyle::SP_CustomBase;
    }
}

// Without a screen, a 1024 by 768 area keeps the size limits computed from it usable.
QRect AvailableScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

CScrollingMessageBox::CScrollingMessageBox(const zq::MessageBoxRequest &request,
                                           QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(request.caption);
    setModal(true);

    auto *body = new QHBoxLayout;
    const QStyle::StandardPixmap icon = IconFor(request.type);
    if (icon != QStyle::SP_CustomBase) {
        auto *iconLabel = new QLabel(this);
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(size, size));
        iconLabel->setAlignment(Qt::AlignTop);
        body->addWidget(iconLabel);
    }

    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setPlainText(request.text);
    m_text->moveCursor(QTextCursor::Start);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    m_text->setPalette(palette);
    body->addWidget(m_text, 1);

    const QRect screen = AvailableScreen();
    const QFontMetrics metrics(m_text->font());
    int widest = 0;
    for (const QString &line : request.text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Lines do not wrap, so the widest one sets the width, up to two thirds of the screen: 682 of
    // 1024 pixels. Wider lines scroll sideways.
    m_text->setMinimumWidth(std::min(widest + scrollBar + 16, screen.width() * 2 / 3));
    // Room for one line more than the text has: two line breaks make three lines and a height of
    // four. The cap is 75% of the screen, 576 of 768 pixels, and beyond it the text scrolls.
    const int textHeight = int(request.text.count(u'\n') + 2) * metrics.lineSpacing();
    m_text->setMinimumHeight(std::min(textHeight, int(screen.height() * kTallestShare)));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    m_buttons = new QDialogButtonBox(this);
    m_buttons->setCenterButtons(true);
    layout->addWidget(m_buttons);
    AddButtons(request.type);
}

void CScrollingMessageBox::AddButtons(unsigned type)
{
    std::vector<std::pair<QString, int>> buttons;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{tr("OK"), IDOK}, {tr("Cancel"), IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
        buttons = {{tr("&Abort"), IDABORT}, {tr("&Retry"), IDRETRY}, {tr("&Ignore"), IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{tr("&Yes"), IDYES}, {tr("&No"), IDNO}, {tr("Cancel"), IDCANCEL}};
        break;
    case MB_YESNO: buttons = {{tr("&Yes"), IDYES}, {tr("&No"), IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{tr("&Retry"), IDRETRY}, {tr("Cancel"), IDCANCEL}}; break;
    default: buttons = {{tr("OK"), IDOK}}; break;
    }
    // Escape gives Cancel where there is one; a box with one button gives that button.
    m_cancelAnswer = buttons.size() == 1 ? buttons.front().second : IDCANCEL;

    // The default button's index sits above the low eight bits: MB_DEFBUTTON3 is 0x200, which
    // shifts to 2. In a two-button box that is cut to 1, the last button.
    const std::size_t defaultIndex = std::min<std::size_t>((type & MB_DEFMASK) >> 8,
                                                           buttons.size() - 1);
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        auto *button = m_buttons->addButton(buttons[index].first,
                                            QDialogButtonBox::ActionRole);
        const int answer = buttons[index].second;
        // Stores the answer before accept() ends exec(), because DoModal reads it right after.
        connect(button, &QPushButton::clicked, this, [this, answer] {
            m_answer = answer;
            accept();
        });
        if (index == defaultIndex) {
            button->setDefault(true);
            button->setFocus();
        }
    }
}

int CScrollingMessageBox::DoModal()
{
    // Set before the run, since Escape stores no answer of its own; it also clears what an earlier
    // run left.
    m_answer = m_cancelAnswer;
    exec();
    return m_answer;
}

bool NeedsScrolling(const QString &text, int lineHeight, int availableHeight)
{
    // A final line break opens no further line: "a\nb\n" and "a\nb" both count 2, and an empty
    // text counts 1. With 16-pixel lines and 768 pixels available the limit is 576, so 36 lines
    // still fit and 37 scroll.
    const qsizetype lines = text.count(u'\n') + (text.endsWith(u'\n') ? 0 : 1);
    return lines * qsizetype(lineHeight) > qsizetype(availableHeight * kTallestShare);
}

CScrollingMessageBoxService::CScrollingMessageBoxService(
    std::unique_ptr<zq::MessageBoxService> shortMessages)
    : m_shortMessages(std::move(shortMessages))
{
}

// Runs inside a method of the installed service, so `self` must keep that object alive until it is
// put back. Left installed, it would be asked again and call itself without end.
template <typename Request>
static int ShowWithWidgetBoxes(const Request &request)
{
    // The widget boxes answer while no service is installed; this one steps aside meanwhile.
    std::unique_ptr<zq::MessageBoxService> self = zq::InstallMessageBoxService(nullptr);
    int answer = 0;
    if constexpr (std::is_same_v<Request, zq::ChoiceRequest>)
        answer = zq::MessageBoxes().ShowChoice(request);
    else
        answer = zq::MessageBoxes().ShowMessage(request);
    zq::InstallMessageBoxService(std::move(self));
    return answer;
}

int CScrollingMessageBoxService::ShowMessage(const zq::MessageBoxRequest &request)
{
    const QFontMetrics metrics(QApplication::font());
    if (NeedsScrolling(request.text, metrics.lineSpacing(), AvailableScreen().height())) {
        CScrollingMessageBox box(request, QApplication::activeWindow());
        return box.DoModal();
    }
    return m_shortMessages ? m_shortMessages->ShowMessage(request)
                           : ShowWithWidgetBoxes(request);
}

// Choices are not measured, so a tall one does not get the scrolling box.
int CScrollingMessageBoxService::ShowChoice(const zq::ChoiceRequest &request)
{
    return m_shortMessages ? m_shortMessages->ShowChoice(request) : ShowWithWidgetBoxes(request);
}
