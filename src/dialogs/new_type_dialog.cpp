/*
 * Asks which type a new document should have and reports the answer as a row number.
 * AskNewDocumentType is the way in: an installed handler answers in place of the dialog, otherwise
 * the dialog runs and its selection is copied out after OK.
 */
#include "dialogs/new_type_dialog.h"

#include "doc/doc_types.h"
#include "platform/strings.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kTypeList = 1018;

// An empty handler means the real dialog. Being a local static, it is constructed at its first
// use.
NewTypeDialogHandler &CurrentHandler()
{
    static NewTypeDialogHandler handler;
    return handler;
}

}  // namespace

CNewTypeDialog::CNewTypeDialog(QWidget *parent)
    : CHelpDialog(parent)
{
    setWindowTitle(tr("New"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("New document type:"), this);
    m_list = new QListWidget(this);
    SetControlId(m_list, kTypeList);
    label->setBuddy(m_list);
    // Callers get a row number, not a type, so rows must stay in the order they are added; sorting
    // by name would change what 0, 1 and 2 mean.
    m_list->setSortingEnabled(false);
    // The first row makes an area document, so it carries the area file type's name.
    m_list->addItem(GetTypeDescriptionField(DOCTYPE_AREA, 0));
    m_list->addItem(zq::LoadString(IDS_RTF_DOCUMENT));
    m_list->addItem(zq::LoadString(IDS_TEXT_DOCUMENT));
    m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CNewTypeDialog::accept);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewTypeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNewTypeDialog::reject);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

int CNewTypeDialog::DoModal()
{
    return exec();
}

const HelpTable &CNewTypeDialog::GetHelpIDs() const
{
    // The control ID and the help context are both 1018 but belong to separate numberings.
    static const HelpTable table = {{kTypeList, 1018}, {0, 0}};
    return table;
}

void CNewTypeDialog::accept()
{
    // Stored before closing, for both OK and a double click. Cancel does not come here and leaves
    // -1.
    m_nSel = m_list->currentRow();
    QDialog::accept();
}

bool AskNewDocumentType(int &selection)
{
    if (CurrentHandler())
        return CurrentHandler()(selection);
    // After Cancel `selection` keeps the value the caller gave it.
    CNewTypeDialog dialog(QApplication::activeWindow());
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    selection = dialog.m_nSel;
    return true;
}

NewTypeDialogHandler SetNewTypeDialogHandler(NewTypeDialogHandler handler)
{
    return std::exchange(CurrentHandler(), std::move(handler));
}
