/*
 * Lets the user edit four margins as text in the current unit while the members hold twips.
 * DoModal copies the members into the fields before the dialog runs, and OK copies them back
 * through accept, UpdateData and DoDataExchange. The dialog closes with Accepted only when that
 * whole pass succeeds.
 */
#include "dialogs/margins_dialog.h"

#include "dialogs/measurement_exchange.h"
#include "platform/data_exchange.h"
#include "platform/modal_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CMarginsDialog::CMarginsDialog(int currentUnit, QWidget *parent)
    : CHelpDialog(parent)
    , m_currentUnit(currentUnit)
{
    setObjectName(QStringLiteral("dialog%1").arg(IDD_PAGE_SETUP));
    setWindowTitle(tr("Page Setup"));
    auto *group = new QGroupBox(tr("Page Margins"), this);
    group->setObjectName(ControlName(IDC_MARGIN_GROUP));
    auto *grid = new QGridLayout(group);
    // Each logical column takes two grid columns, caption then field: Left, in column 1, has its
    // caption in grid column 2 and its field in 3. The object name is what the exchange finds the
    // field by.
    const auto addField = [this, group, grid](int id, const QString &label, int row, int column) {
        auto *field = new QLineEdit(group);
        field->setObjectName(ControlName(id));
        auto *caption = new QLabel(label, group);
        caption->setBuddy(field);
        grid->addWidget(caption, row, column * 2);
        grid->addWidget(field, row, column * 2 + 1);
    };
    addField(IDC_BOX_TOP, tr("&Top:"), 0, 0);
    addField(IDC_BOX_BOTTOM, tr("&Bottom:"), 1, 0);
    addField(IDC_BOX_LEFT, tr("&Left:"), 0, 1);
    addField(IDC_BOX_RIGHT, tr("&Right:"), 1, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMarginsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CMarginsDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

int CMarginsDialog::DoModal()
{
    // The constructor leaves the fields blank, so margins set after construction reach the screen
    // only through this call.
    UpdateData(false);
    return zq::ModalDialogs().Exec(*this);
}

void CMarginsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QWidget *first = findChild<QLineEdit *>(ControlName(IDC_BOX_TOP)))
        first->setFocus();
}

bool CMarginsDialog::UpdateData(bool saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

void CMarginsDialog::DoDataExchange(CDataExchange &dx)
{
    // Stopping at the first refusal gives one message at a time. Members read before it, and one
    // refused for its range, already hold the new values, so they count only after Accepted.
    for (const auto &[id, value] :
         {std::pair{IDC_BOX_TOP, &m_nTopMargin}, std::pair{IDC_BOX_RIGHT, &m_nRightMargin},
          std::pair{IDC_BOX_LEFT, &m_nLeftMargin}, std::pair{IDC_BOX_BOTTOM, &m_nBottomMargin}}) {
        DDX_Measurement(dx, id, *value, m_currentUnit);
        if (dx.Failed())
            return;
        // An empty field arrives here as kEmptyMeasurement, far above the limit of 31680, so a
        // margin cannot be left blank.
        DDV_MeasurementRange(dx, *value, -kMarginLimit, kMarginLimit, m_currentUnit);
        if (dx.Failed())
            return;
    }
}

void CMarginsDialog::accept()
{
    if (UpdateData(true))
        QDialog::accept();
}

const HelpTable &CMarginsDialog::GetHelpIDs() const
{
    // Captions have no entry of their own, so help asked for on one falls to the group around it,
    // 1026.
    static const HelpTable table{{IDC_BOX_TOP, 1035},      {IDC_BOX_BOTTOM, 1036},
                                 {IDC_BOX_LEFT, 1037},     {IDC_BOX_RIGHT, 1038},
                                 {IDC_MARGIN_GROUP, 1026}, {0, 0}};
    return table;
}
