/*
 * Asks the user a question with caller-named buttons and returns the index of the one pressed.
 * ShowChoiceDialog hands the request to the current message-box service; once InstallChoiceDialog
 * has run, that service opens a CChoiceDialog over the active window and passes plain messages on
 * to the service it wrapped. The dialog keeps its own copy of the request, creates its controls,
 * then places them by hand from font and style measurements and fixes its size. Button indexes
 * serve as dialog result codes throughout.
 */
#include "dialogs/choice_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// The label as a button shows it: "&&" is one ampersand, a single "&" marks the mnemonic.
QString VisibleLabel(const QString &label)
{
    QString visible;
    for (int i = 0; i < label.size(); ++i) {
        // Steps over the ampersand and takes the character after it, so "&Yes" gives "Yes" and "A
        // && B" gives "A & B". An ampersand at the very end has nothing to mark and is kept.
        if (label[i] == QLatin1Char('&') && i + 1 < label.size())
            ++i;
        visible += label[i];
    }
    return visible;
}

QIcon IconForStyle(unsigned icon, const QStyle *style)
{
    switch (icon) {
    case MB_ICONHAND:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case MB_ICONQUESTION:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case MB_ICONEXCLAMATION:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case MB_ICONASTERISK:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    // A null icon makes LayOut set no pixmap, though the space for one is still reserved.
    default:
        return {};
    }
}

// Choices in CChoiceDialog, messages through the service it replaced.
class ChoiceDialogService : public zq::MessageBoxService {
public:
    explicit ChoiceDialogService(std::unique_ptr<zq::MessageBoxService> messages)
        : m_messages(std::move(messages))
    { }

    int ShowMessage(const zq::MessageBoxRequest &request) override
    {
        // There is nothing to wrap when no service was installed before; the widget message boxes
        // then serve.
        zq::MessageBoxService &messages =
            m_messages != nullptr ? *m_messages : zq::WidgetMessageBoxes();
        return messages.ShowMessage(request);
    }
    int ShowChoice(const zq::ChoiceRequest &request) override
    {
        CChoiceDialog dialog(request, QApplication::activeWindow());
        return dialog.DoModal();
    }

private:
    std::unique_ptr<zq::MessageBoxService> m_messages;
};

}  // namespace

QStringList SplitButtonLabels(const QString &labels)
{
    // Splitting an empty string would give one empty label, and so one blank button, instead of
    // none.
    return labels.isEmpty() ? QStringList() : labels.split(QLatin1Char('\n'));
}

CChoiceDialog::CChoiceDialog(const zq::ChoiceRequest &request, QWidget *parent)
    : CHelpDialog(parent)
    , m_request(request)
{
    setWindowTitle(m_request.caption);
    Qt::WindowFlags flags = windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowTitleHint;
    // The base class has already set the help button hint, so it must be cleared explicitly when
    // there is no help to show.
    if (!m_request.helpTable.empty())
        flags |= Qt::WindowContextHelpButtonHint;
    else
        flags &= ~Qt::WindowContextHelpButtonHint;
    setWindowFlags(flags);
    const size_t buttonCount = static_cast<size_t>(m_request.buttonLabels.size());
    // Table entries belong to buttons by position: the third entry gets ID 12, that of the third
    // button. Whatever ID the caller put there is overwritten; entries beyond the last button keep
    // theirs.
    for (size_t i = 0; i < m_request.helpTable.size() && i < buttonCount; ++i)
        m_request.helpTable[i].first = kFirstControlId + static_cast<int>(i);
    CreateControls();
    LayOut();
}

void CChoiceDialog::CreateControls()
{
    m_icon = new QLabel(this);
    m_text = new QLabel(this);
    // Keeps text that looks like markup from being rendered as rich text, which would also upset
    // the measurements in LayOut.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setText(m_request.text);
    for (int i = 0; i < m_request.buttonLabels.size(); ++i) {
        auto *button = new QPushButton(m_request.buttonLabels[i], this);
        SetControlId(button, kFirstControlId + i);
        button->setDefault(i == m_request.defaultButton);
        // The index becomes the result of exec(), so 0 means the first button here and not
        // QDialog::Rejected.
        connect(button, &QPushButton::clicked, this, [this, i] { done(i); });
        m_buttons.push_back(button);
    }
}

void CChoiceDialog::LayOut()
{
    const QFontMetrics metrics(font());
    const int buttonHeight = 14 * metrics.height() / 8;
    const int iconWidth = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const int iconHeight = iconWidth;
    const int margin = iconWidth / 2;
    const int padding = metrics.horizontalAdvance(QStringLiteral("XXX"));
    const QRect screen =
        (this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen())->geometry();
    const int widest = screen.width() * 5 / 8;
    const int captionWidth = metrics.horizontalAdvance(m_request.caption);
    const QSize textLine = metrics.size(Qt::TextExpandTabs, m_request.text);

    // Two outer margins plus one gap between neighbouring buttons: with a margin of 16 and three
    // buttons, 32 + 32 = 64 before the buttons' own widths are added.
    int rowWidth = 2 * margin + (static_cast<int>(m_buttons.size()) - 1) * margin;
    for (const QString &label : m_request.buttonLabels)
        rowWidth += metrics.horizontalAdvance(VisibleLabel(label)) + 2 * padding;

    // Only the text is held to five eighths of the screen, 1200 of 1920 pixels. A longer caption
    // or button row still widens the dialog beyond that.
    const int width =
        std::max({std::min(margin + iconWidth + margin + textLine.width() + margin, widest),
                  captionWidth, rowWidth});
    // Undoes the sum above: what is left after the icon and three margins. With a 32 pixel icon
    // and margins of 16, a width of 400 leaves 320.
    const int textWidth = width - 2 * margin - iconWidth - margin;
    int textHeight = textLine.height();
    // The text wraps only when its widest line does not fit, and its height is then measured again
    // at the width the label will get.
    if (textWidth < textLine.width()) {
        m_text->setWordWrap(true);
        textHeight = metrics
                         .boundingRect(QRect(0, 0, textWidth, screen.height()),
                                       Qt::TextWordWrap | Qt::TextExpandTabs, m_request.text)
                         .height();
    }

    const QIcon icon = IconForStyle(m_request.icon, style());
    if (!icon.isNull())
        m_icon->setPixmap(icon.pixmap(iconWidth, iconHeight));
    m_icon->setGeometry(margin, margin, iconWidth, iconHeight);
    m_text->setGeometry(iconWidth + 2 * margin, margin, std::max(textWidth, 0), textHeight);

    const int contentHeight = std::max(iconHeight, textHeight);
    const int buttonTop = margin + contentHeight + margin;
    // rowWidth includes both outer margins, so they are added back to centre the buttons alone.
    // For a width of 400, a margin of 16 and a row of 264, x is 84; the buttons span 232 and leave
    // 84 on the right too.
    int x = (width + 2 * margin - rowWidth) / 2;
    for (int i = 0; i < m_request.buttonLabels.size(); ++i) {
        const int buttonWidth =
            metrics.horizontalAdvance(VisibleLabel(m_request.buttonLabels[i])) + 2 * padding;
        m_buttons[static_cast<size_t>(i)]->setGeometry(x, buttonTop, buttonWidth, buttonHeight);
        x += buttonWidth + margin;
    }
    const QSize client(width, buttonTop + buttonHeight + margin);
    setFixedSize(client);
    move(screen.center() - QPoint(client.width() / 2, client.height() / 2));
}

int CChoiceDialog::DoModal()
{
    // A dialog without buttons is never shown. A negative cancel index, meaning none, becomes 0.
    if (m_request.buttonLabels.isEmpty())
        return std::max(m_request.cancelButton, 0);
    if (m_request.defaultButton >= 0 && m_request.defaultButton < m_request.buttonLabels.size())
        m_buttons[static_cast<size_t>(m_request.defaultButton)]->setFocus();
    return exec();
}

// Ends with the cancel button's index; QDialog's own reject() would return 0, which callers would
// take for the first button.
void CChoiceDialog::reject()
{
    // Without a cancel button, Escape and the close box must not end the dialog.
    if (m_request.cancelButton >= 0)
        done(m_request.cancelButton);
}

int ShowChoiceDialog(const zq::ChoiceRequest &request)
{
    return zq::MessageBoxes().ShowChoice(request);
}

void InstallChoiceDialog()
{
    // Taking the current service out first hands over its ownership, so the new service can hold
    // it and forward messages to it.
    std::unique_ptr<zq::MessageBoxService> previous = zq::InstallMessageBoxService(nullptr);
    zq::InstallMessageBoxService(std::make_unique<ChoiceDialogService>(std::move(previous)));
}
