/*
 * Shows the program's options as a sheet of pages and stores them only after OK. FillPages copies
 * the settings into page members and then into the controls; WriteBack takes the reverse path. Bar
 * visibility is not a plain setting: it is read from and written into each type's stored layout
 * bytes. The sheet keeps a reference to the settings, which must outlive it.
 */
#include "dialogs/options_sheet.h"

#include "dialogs/measurement_units.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/strings.h"
#include "settings/bar_layout_bytes.h"
#include "settings/zqcheck_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kToolBarId = 59392;
constexpr int kStatusBarId = 59393;
constexpr int kFormatBarId = 59396;
constexpr int kRulerId = 59397;
constexpr int kCheckResultsId = 33100;
constexpr int kOutlineId = 33106;
// The one type with two stored layouts, which share a single set of check boxes.
constexpr int kEmbeddedType = 9;
constexpr int kWrapModes = 3;

// The group gets its layout here because AddRadio, and the callers that put check boxes in a
// group, add to group->layout().
QGroupBox *AddGroup(QWidget *page, QVBoxLayout *pageLayout, int id, const QString &title)
{
    auto *group = new QGroupBox(title, page);
    SetControlId(group, id);
    group->setLayout(new QVBoxLayout);
    pageLayout->addWidget(group);
    return group;
}

// `id` is the control ID used for help; `value` is the button's number in the group and becomes
// the stored setting. They are unrelated: control 1026 has value 2 on the measurement page and
// value 1 on a document type page.
QRadioButton *AddRadio(QGroupBox *group, QButtonGroup *buttons, int id, int value,
                       const QString &label)
{
    auto *radio = new QRadioButton(label, group);
    SetControlId(radio, id);
    buttons->addButton(radio, value);
    group->layout()->addWidget(radio);
    return radio;
}

QCheckBox *AddCheck(QWidget *parent, QLayout *layout, int id, const QString &label)
{
    auto *box = new QCheckBox(label, parent);
    SetControlId(box, id);
    layout->addWidget(box);
    return box;
}

// checkedId gives -1 when no radio is checked. A setting without a radio, such as unit 7, thus
// clears the group on loading and comes back as -1 on saving, which WriteBack does not store.
void ExchangeRadio(QButtonGroup *group, int &value, bool save)
{
    if (save) {
        value = group->checkedId();
        return;
    }
    if (QAbstractButton *button = group->button(value)) {
        button->setChecked(true);
    } else {
        // No choice: every radio of the group is cleared.
        group->setExclusive(false);
        for (QAbstractButton *radio : group->buttons())
            radio->setChecked(false);
        group->setExclusive(true);
    }
}

void ExchangeCheck(QCheckBox *box, bool &value, bool save)
{
    if (save)
        value = box->isChecked();
    else
        box->setChecked(value);
}

}  // namespace

CMeasurementPage::CMeasurementPage(QWidget *parent)
    : CHelpPropertyPage(tr("Options"), parent)
{
    auto *layout = new QVBoxLayout(this);
    m_units = new QButtonGroup(this);
    QGroupBox *group = AddGroup(this, layout, 1022, tr("Measurement units"));
    // The radio values are the row numbers of the unit table, 0 to 3, so this order must follow
    // that table.
    AddRadio(group, m_units, 1024, 0, tr("&Inches"));
    AddRadio(group, m_units, 1025, 1, tr("&Centimeters"));
    AddRadio(group, m_units, 1026, 2, tr("&Points"));
    AddRadio(group, m_units, 1027, 3, tr("Pic&as"));
    m_wordSel = AddCheck(this, layout, 1029, tr("Automatic &word selection"));
    m_checkReportBox = AddCheck(this, layout, 1041, tr("Show the check report in a message &box"));
    layout->addStretch();
}

const HelpTable &CMeasurementPage::GetHelpIDs() const
{
    // Control IDs are unique only within a page: 1026 leads to topic 1029 here and to 1024 on a
    // document type page. Each page therefore answers from its own table.
    static const HelpTable table = {{1022, 1026}, {1024, 1027}, {1025, 1028}, {1026, 1029},
                                    {1027, 1030}, {1029, 1019}, {1041, 1039}, {0, 0}};
    return table;
}

void CMeasurementPage::UpdateData(bool saveAndValidate)
{
    ExchangeRadio(m_units, m_nUnits, saveAndValidate);
    ExchangeCheck(m_wordSel, m_bWordSel, saveAndValidate);
    ExchangeCheck(m_checkReportBox, m_bCheckReportBox, saveAndValidate);
}

CDocTypePage::CDocTypePage(const QString &caption, int docType, QWidget *parent)
    : CHelpPropertyPage(caption, parent)
    , m_nDocType(docType)
{
    auto *layout = new QVBoxLayout(this);
    m_wrap = new QButtonGroup(this);
    QGroupBox *wrap = AddGroup(this, layout, 1022, tr("Word wrap"));
    // Values 0 to 2 are stored as the wrap mode; a further radio also needs a larger kWrapModes,
    // or WriteBack drops its value.
    AddRadio(wrap, m_wrap, 1027, 0, tr("&No wrap"));
    AddRadio(wrap, m_wrap, 1026, 1, tr("&Wrap to window"));
    AddRadio(wrap, m_wrap, 1025, 2, tr("Wr&ap to ruler"));
    QGroupBox *bars = AddGroup(this, layout, 1032, tr("Toolbars"));
    m_toolBar = AddCheck(bars, bars->layout(), 1028, tr("&Toolbar"));
    m_formatBar = AddCheck(bars, bars->layout(), 1029, tr("&Format bar"));
    m_ruler = AddCheck(bars, bars->layout(), 1030, tr("&Ruler"));
    m_statusBar = AddCheck(bars, bars->layout(), 1031, tr("&Status bar"));
    m_areaTools = AddGroup(this, layout, 1045, tr("Area tools"));
    m_checkResults = AddCheck(m_areaTools, m_areaTools->layout(), 1042, tr("Check R&esults"));
    m_outline = AddCheck(m_areaTools, m_areaTools->layout(), 1043, tr("Out&line"));
    m_lineNumbers = AddCheck(m_areaTools, m_areaTools->layout(), 1044, tr("Line &numbers"));
    layout->addStretch();
}

const HelpTable &CDocTypePage::GetHelpIDs() const
{
    static const HelpTable table = {{1022, 1026}, {1027, 1023}, {1026, 1024}, {1025, 1025},
                                    {1032, 1026}, {1028, 1031}, {1029, 1032}, {1031, 1033},
                                    {1030, 1034}, {1045, 1026}, {1042, 1040}, {1043, 1042},
                                    {1044, 1043}, {0, 0}};
    return table;
}

void CDocTypePage::UpdateData(bool saveAndValidate)
{
    ExchangeRadio(m_wrap, m_nWordWrap, saveAndValidate);
    ExchangeCheck(m_formatBar, m_bFormatBar, saveAndValidate);
    ExchangeCheck(m_ruler, m_bRuler, saveAndValidate);
    ExchangeCheck(m_statusBar, m_bStatusBar, saveAndValidate);
    ExchangeCheck(m_toolBar, m_bToolBar, saveAndValidate);
    ExchangeCheck(m_checkResults, m_bCheckResults, saveAndValidate);
    ExchangeCheck(m_outline, m_bOutline, saveAndValidate);
    ExchangeCheck(m_lineNumbers, m_bLineNumbers, saveAndValidate);
}

// Returns a reference so that FillPages can set and WriteBack can read a flag by bar number. Any
// number without a case lands on the ruler's flag, so callers pass only bars from kBarIds, and a
// bar added there needs a case here.
bool &CDocTypePage::BarShown(int controlId)
{
    switch (controlId) {
    case kToolBarId:
        return m_bToolBar;
    case kStatusBarId:
        return m_bStatusBar;
    case kFormatBarId:
        return m_bFormatBar;
    case kCheckResultsId:
        return m_bCheckResults;
    case kOutlineId:
        return m_bOutline;
    default:
        return m_bRuler;
    }
}

CEmbeddedTypePage::CEmbeddedTypePage(QWidget *parent)
    : CDocTypePage(zq::LoadString(IDS_EMBEDDED), kEmbeddedType, parent)
{
    // Hidden boxes still take part in UpdateData, so the values FillPages gave them come back
    // unchanged.
    StatusBarBox()->hide();
    AreaToolsGroup()->hide();
}

COptionsSheet::COptionsSheet(CZQCheckSettings &settings, int firstPage, QWidget *parent)
    : CHelpPropertySheet(zq::LoadString(IDS_OPTIONS), parent)
    , m_settings(settings)
{
    m_measurement = new CMeasurementPage(this);
    AddPage(m_measurement);
    const struct {
        int caption;
        int docType;
    } types[] = {{IDS_TEXT, 5}, {IDS_AREA, 2}, {IDS_RICH_TEXT, 4}, {IDS_WORD6, 1}, {IDS_WRITE, 3}};
    // Tabs follow the order of adding: the measurement page is 0, text 1, area 2 and the embedded
    // type 6. `firstPage` counts the same way.
    for (const auto &type : types) {
        m_docTypes << new CDocTypePage(zq::LoadString(type.caption), type.docType, this);
        AddPage(m_docTypes.last());
    }
    m_docTypes << new CEmbeddedTypePage(this);
    AddPage(m_docTypes.last());
    // Filling needs every page in m_docTypes, so it comes after the last AddPage.
    FillPages();
    SetActivePage(firstPage);
}

void COptionsSheet::FillPages()
{
    m_measurement->m_nUnits = m_settings.m_nUnitIndex;
    m_measurement->m_bWordSel = m_settings.m_bAutoWordSelect;
    m_measurement->m_bCheckReportBox = m_settings.m_bCheckReportBox;
    m_measurement->UpdateData(false);
    for (CDocTypePage *page : m_docTypes) {
        const int type = page->DocType();
        const CTypeOptions &options = m_settings.GetTypeOptions(type);
        page->m_nWordWrap = options.m_nWrapMode;
        page->m_bLineNumbers = options.m_bLineNumbers;
        // The first layout alone decides below whether the type counts as stored.
        QList<QByteArray> layouts = {m_settings.GetTypeDockState(type, true)};
        if (type == kEmbeddedType)
            layouts << m_settings.GetTypeDockState(type, false);
        // A type whose layout was never stored shows every bar, but the builder's tools only
        // where the type has them at first.
        const bool stored = !layoutBarEntries(layouts.first()).isEmpty();
        for (const int bar : kBarIds) {
            const bool areaTool = bar == kCheckResultsId || bar == kOutlineId;
            // This is only the starting state. With a stored layout every flag starts false and
            // the entries below switch bars on; without one, the toolbar starts true and the
            // outline follows m_bAreaToolsDefault.
            page->BarShown(bar) = !stored && (!areaTool || options.m_bAreaToolsDefault);
        }
        for (const QByteArray &layout : layouts) {
            // A bar shown in either layout is ticked, and a hidden entry never clears a flag. The
            // kBarIds test keeps other bars in the layout from ticking the ruler through
            // BarShown's default case.
            for (const auto &[bar, shown] : layoutBarEntries(layout)) {
                if (shown
                    && std::find(std::begin(kBarIds), std::end(kBarIds), bar) != std::end(kBarIds))
                    page->BarShown(bar) = true;
            }
        }
        page->UpdateData(false);
    }
}

int COptionsSheet::DoModal()
{
    // Cancel returns before WriteBack, so the settings stay untouched. Callers get IDOK or
    // IDCANCEL, not the QDialog codes.
    if (zq::ModalDialogs().Exec(*this) != QDialog::Accepted)
        return IDCANCEL;
    WriteBack();
    return IDOK;
}

void COptionsSheet::WriteBack()
{
    // Members still hold the values from FillPages until this pass reads the controls, so it must
    // come before anything is stored.
    m_measurement->UpdateData(true);
    for (CDocTypePage *page : m_docTypes)
        page->UpdateData(true);

    for (CDocTypePage *page : m_docTypes) {
        const int type = page->DocType();
        // Pointers, unlike the copies in FillPages, so that the loop below changes the settings'
        // own bytes.
        QList<QByteArray *> layouts = {&m_settings.GetTypeDockState(type, true)};
        if (type == kEmbeddedType)
            layouts << &m_settings.GetTypeDockState(type, false);
        // Each call builds on the bytes of the one before, so all bars end up in the layout. The
        // embedded type's two layouts both receive the same flags, even where they differed
        // before.
        for (QByteArray *layout : layouts) {
            for (const int bar : kBarIds)
                *layout = setLayoutBarShown(*layout, bar, page->BarShown(bar));
        }
    }
    // Only values the settings can hold reach them.
    if (m_measurement->m_nUnits >= 0 && m_measurement->m_nUnits < kChoosableUnitCount)
        m_settings.m_nUnitIndex = m_measurement->m_nUnits;
    m_settings.m_bAutoWordSelect = m_measurement->m_bWordSel;
    m_settings.m_bCheckReportBox = m_measurement->m_bCheckReportBox;
    for (CDocTypePage *page : m_docTypes) {
        CTypeOptions &options = m_settings.GetTypeOptions(page->DocType());
        // With no radio checked the value is -1 and the stored wrap mode stays as it was.
        if (page->m_nWordWrap >= 0 && page->m_nWordWrap < kWrapModes)
            options.m_nWrapMode = page->m_nWordWrap;
        // The embedded type's page offers no line numbers: its record keeps its own.
        if (page->DocType() != kEmbeddedType)
            options.m_bLineNumbers = page->m_bLineNumbers;
    }
}
