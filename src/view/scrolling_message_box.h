#pragma once
// Message boxes for texts taller than the screen allows, such as a long check report: the
// text scrolls inside the box, can be selected and copied, and the box keeps its buttons.

#include "platform/message_box.h"

#include <QDialog>

#include <memory>

class QDialogButtonBox;
class QPlainTextEdit;

class CScrollingMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit CScrollingMessageBox(const zq::MessageBoxRequest &request,
                                  QWidget *parent = nullptr);

    // Runs the box; returns IDOK, IDCANCEL, IDYES, ... (the cancel answer for Escape).
    int DoModal();

    QPlainTextEdit *TextView() const { return m_text; }
    QDialogButtonBox *Buttons() const { return m_buttons; }

private:
    void AddButtons(unsigned type);

    QPlainTextEdit *m_text = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    int m_answer = IDCANCEL;
    int m_cancelAnswer = IDCANCEL;
};

// True when `text`, one line of the box per line of text, is taller than `availableHeight`
// pixels would leave room for in an ordinary message box.
bool NeedsScrolling(const QString &text, int lineHeight, int availableHeight);

// Shows tall messages in a CScrollingMessageBox and hands everything else to `shortMessages`,
// or, when that is null, to the widget boxes. Install it as the message-box service.
class CScrollingMessageBoxService : public zq::MessageBoxService {
public:
    explicit CScrollingMessageBoxService(
        std::unique_ptr<zq::MessageBoxService> shortMessages = nullptr);

    int ShowMessage(const zq::MessageBoxRequest &request) override;
    int ShowChoice(const zq::ChoiceRequest &request) override;

private:
    std::unique_ptr<zq::MessageBoxService> m_shortMessages;
};
