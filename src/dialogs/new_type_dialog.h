// The New dialog: the user picks the type of a new document.
#pragma once

#include "dialogs/help_dialogs.h"

#include <functional>

class QListWidget;

class CNewTypeDialog : public CHelpDialog {
    Q_OBJECT
public:
    explicit CNewTypeDialog(QWidget *parent = nullptr);

    // QDialog::Accepted or QDialog::Rejected; after Accepted, m_nSel is the chosen row.
    int DoModal();

    // -1 until OK; then 0 area file, 1 rich text, 2 text (or -1 when nothing was selected).
    int m_nSel = -1;

    QListWidget *List() const { return m_list; }
    const HelpTable &GetHelpIDs() const override;

    void accept() override;

private:
    QListWidget *m_list = nullptr;
};

// Answers the New dialog: returns false for Cancel, else true with the chosen row in selection.
using NewTypeDialogHandler = std::function<bool(int &selection)>;

// Shows the New dialog through the current handler.
bool AskNewDocumentType(int &selection);

// Replaces the handler (tests script the answer here); returns the previous one. An empty
// handler restores the real dialog.
NewTypeDialogHandler SetNewTypeDialogHandler(NewTypeDialogHandler handler);
