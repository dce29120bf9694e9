// Dialog data exchange: moves values between a dialog's fields and its members, and stops at
// the first field whose value is refused, with the focus back on that field.
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// The object name a dialog gives the field with control ID `id`, so exchanges can find it.
QString ControlName(int id);

class CDataExchange {
public:
    // saveAndValidate true: fields to members; false: members to fields.
    CDataExchange(QWidget *dialog, bool saveAndValidate);

    // The dialog's edit field `id`, remembered as the field a failure refers to; null when
    // the dialog has none.
    QLineEdit *PrepareEditCtrl(int id);
    // Refuses the exchange: the last prepared field gets the focus with its text selected.
    void Fail();
    bool Failed() const { return m_failed; }

    const bool m_bSaveAndValidate;

private:
    QWidget *m_dialog;
    QLineEdit *m_lastField = nullptr;
    bool m_failed = false;
};
