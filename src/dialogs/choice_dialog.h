// A message box whose buttons the caller names. Requests go through the platform's
// message-box service, so tests script the answer; the widget below is what users see.
#pragma once

#include "dialogs/help_dialogs.h"
#include "platform/message_box.h"

#include <vector>

class QLabel;
class QPushButton;

class CChoiceDialog : public CHelpDialog {
    Q_OBJECT
public:
    static constexpr int kFirstControlId = 10;

    explicit CChoiceDialog(const zq::ChoiceRequest &request, QWidget *parent = nullptr);

    // The index of the pressed button; without labels the cancel index, or 0 when none.
    int DoModal();
    // The request's help table with button i's control ID (10 + i) filled in.
    const HelpTable &GetHelpIDs() const override { return m_request.helpTable; }
    QPushButton *Button(int index) const { return m_buttons.at(static_cast<size_t>(index)); }
    const QLabel *Text() const { return m_text; }

    void reject() override;

private:
    void CreateControls();
    void LayOut();

    zq::ChoiceRequest m_request;
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
    std::vector<QPushButton *> m_buttons;
};

// Shows a choice through the message-box service; returns the pressed button's index.
int ShowChoiceDialog(const zq::ChoiceRequest &request);

// Makes the message-box service show choices with CChoiceDialog, keeping its message boxes.
// The application calls this once at start-up.
void InstallChoiceDialog();

// Splits a label string whose labels are separated by line breaks.
QStringList SplitButtonLabels(const QString &labels);
