// The program's own page setup: the four page margins in the user's unit, for when the
// system's page setup cannot run.
#pragma once

#include "dialogs/help_dialogs.h"

#include <utility>
#include <vector>

class CDataExchange;

inline constexpr int IDD_PAGE_SETUP = 150;
inline constexpr int IDC_BOX_TOP = 1016;
inline constexpr int IDC_BOX_BOTTOM = 1005;
inline constexpr int IDC_BOX_LEFT = 1006;
inline constexpr int IDC_BOX_RIGHT = 1007;
inline constexpr int IDC_MARGIN_GROUP = 1022;
// Each margin may lie up to 22 inches either way.
inline constexpr int kMarginLimit = 31680;

class CMarginsDialog : public CHelpDialog {
    Q_OBJECT
public:
    // currentUnit: the unit fields show and typed numbers are read in.
    explicit CMarginsDialog(int currentUnit, QWidget *parent = nullptr);

    // QDialog::Accepted or QDialog::Rejected, through the modal dialog service; after
    // Accepted the four members hold what was entered.
    int DoModal();
    // Moves the members to the fields (false) or the fields to the members (true); false when
    // a field was refused, with the message shown and the focus on that field.
    bool UpdateData(bool saveAndValidate);
    // (control ID, help context) for each control, ending with (0, 0).
    const HelpTable &GetHelpIDs() const override;

    void accept() override;

    // Twips; all 0 until set.
    int m_nTopMargin = 0;
    int m_nRightMargin = 0;
    int m_nLeftMargin = 0;
    int m_nBottomMargin = 0;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void DoDataExchange(CDataExchange &dx);

    int m_currentUnit;
};
