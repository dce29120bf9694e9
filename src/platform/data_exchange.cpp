/*
 * Looks up a dialog's edit fields by names built from their IDs and keeps the last one for Fail to
 * focus.
 */
#include "data_exchange.h"

#include <QLineEdit>
#include <QWidget>

QString ControlName(int id)
{
    return QStringLiteral("control%1").arg(id);
}

CDataExchange::CDataExchange(QWidget *dialog, bool saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate)
    , m_dialog(dialog)
{ }

QLineEdit *CDataExchange::PrepareEditCtrl(int id)
{
    m_lastField = m_dialog->findChild<QLineEdit *>(ControlName(id));
    return m_lastField;
}

void CDataExchange::Fail()
{
    // Recorded even when there is no field to focus.
    m_failed = true;
    if (m_lastField == nullptr)
        return;
    m_lastField->setFocus(Qt::OtherFocusReason);
    m_lastField->selectAll();
}
