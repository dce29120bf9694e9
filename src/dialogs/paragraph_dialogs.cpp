/*
 * Turns a CParaFormat into editable text and back into a partial CParaFormat. The bits in dwMask
 * decide which fields start filled, and the bits set in the result tell the caller which values
 * count. Lengths are held in twips and pass through text in the unit chosen at construction. The
 * paragraph dialog converts its fields together on OK, while the tabs dialog edits its own list at
 * each button press.
 */
#include "dialogs/paragraph_dialogs.h"

#include "dialogs/measurement_units.h"
#include "platform/help_contexts.h"
#include "platform/message_box.h"
#include "platform/strings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kDecimals = 2;

// The alignments and spacings in the order of their boxes.
constexpr std::uint16_t kAlignments[] = {PFA_LEFT, PFA_RIGHT, PFA_CENTER};
constexpr std::uint8_t kSpacings[] = {0, 1, 2};

QDialogButtonBox *OkCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    // The slot is virtual, so OK in CParagraphDialog runs its own accept, which reads the fields
    // before the dialog closes.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace

CParagraphDialog::CParagraphDialog(const CParaFormat &current, int unitIndex, QWidget *parent)
    : QDialog(parent)
    , m_current(current)
    , m_unitIndex(unitIndex)
{
    setWindowTitle(tr("Paragraph"));
    setProperty(kHelpContextProperty, HELP_PARAGRAPH);
    auto *form = new QFormLayout;
    m_left = new QLineEdit(this);
    m_right = new QLineEdit(this);
    m_firstLine = new QLineEdit(this);
    m_alignment = new QComboBox(this);
    // Row numbers index kAlignments here and kSpacings below, so texts and array entries must be
    // changed together.
    m_alignment->addItems({tr("Left"), tr("Right"), tr("Center")});
    m_spacing = new QComboBox(this);
    m_spacing->addItems({tr("Single"), tr("1.5 lines"), tr("Double")});
    form->addRow(tr("&Left:"), m_left);
    form->addRow(tr("&Right:"), m_right);
    form->addRow(tr("&First line:"), m_firstLine);
    form->addRow(tr("&Alignment:"), m_alignment);
    form->addRow(tr("Line &spacing:"), m_spacing);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));

    // Later lines start at the left indent, the first line that far from it.
    const bool indents = (current.dwMask & PFM_STARTINDENT) && (current.dwMask & PFM_OFFSET);
    // Neither field can be worked out from one value alone. A start indent of 1080 with an offset
    // of -360 shows 720 twips as left and 360 as first line.
    if (indents) {
        m_left->setText(
            MeasurementToText(current.dxStartIndent + current.dxOffset, kDecimals, unitIndex));
        m_firstLine->setText(MeasurementToText(-current.dxOffset, kDecimals, unitIndex));
    }
    if (current.dwMask & PFM_RIGHTINDENT)
        m_right->setText(MeasurementToText(current.dxRightIndent, kDecimals, unitIndex));
    const auto alignment =
        std::find(std::begin(kAlignments), std::end(kAlignments), current.wAlignment);
    // Row -1 leaves the box blank, and accept then leaves alignment out of the change. The spacing
    // box does the same for a rule other than 0, 1 or 2.
    m_alignment->setCurrentIndex((current.dwMask & PFM_ALIGNMENT)
                                         && alignment != std::end(kAlignments)
                                     ? int(alignment - std::begin(kAlignments))
                                     : -1);
    const auto spacing =
        std::find(std::begin(kSpacings), std::end(kSpacings), current.bLineSpacingRule);
    m_spacing->setCurrentIndex((current.dwMask & PFM_LINESPACING) && spacing != std::end(kSpacings)
                                   ? int(spacing - std::begin(kSpacings))
                                   : -1);
}

// On failure the bad text is selected so that typing replaces it. Callers rule out blank fields
// first, because blank means no value was given, not a bad number.
bool CParagraphDialog::ReadLength(QLineEdit *field, int &twips)
{
    if (MeasurementFromText(field->text(), twips, m_unitIndex))
        return true;
    zq::AfxMessageBox(IDS_INVALID_NUMBER, MB_OK | MB_ICONEXCLAMATION);
    field->setFocus();
    field->selectAll();
    return false;
}

void CParagraphDialog::accept()
{
    CParaFormat change;
    const bool left = !m_left->text().trimmed().isEmpty();
    const bool first = !m_firstLine->text().trimmed().isEmpty();
    int leftTwips = 0;
    int firstTwips = 0;
    // The first bad field ends the attempt, so one message appears at a time and m_change keeps
    // its earlier value.
    if ((left && !ReadLength(m_left, leftTwips)) || (first && !ReadLength(m_firstLine, firstTwips)))
        return;
    if (left || first) {
        // A field left empty keeps what the paragraphs had, when they agreed on it.
        const bool known = (m_current.dwMask & PFM_STARTINDENT) && (m_current.dwMask & PFM_OFFSET);
        if (!left)
            leftTwips = known ? m_current.dxStartIndent + m_current.dxOffset : 0;
        if (!first)
            firstTwips = known ? -m_current.dxOffset : 0;
        change.dwMask |= PFM_STARTINDENT | PFM_OFFSET;
        change.dxOffset = -firstTwips;
        change.dxStartIndent = leftTwips + firstTwips;
    }
    if (!m_right->text().trimmed().isEmpty()) {
        if (!ReadLength(m_right, change.dxRightIndent))
            return;
        change.dwMask |= PFM_RIGHTINDENT;
    }
    if (m_alignment->currentIndex() >= 0) {
        change.dwMask |= PFM_ALIGNMENT;
        change.wAlignment = kAlignments[m_alignment->currentIndex()];
    }
    if (m_spacing->currentIndex() >= 0) {
        change.dwMask |= PFM_LINESPACING;
        change.bLineSpacingRule = kSpacings[m_spacing->currentIndex()];
    }
    m_change = change;
    QDialog::accept();
}

CTabsDialog::CTabsDialog(const CParaFormat &current, int unitIndex, QWidget *parent)
    : QDialog(parent)
    , m_unitIndex(unitIndex)
{
    setWindowTitle(tr("Tabs"));
    setProperty(kHelpContextProperty, HELP_TABS);
    if (current.dwMask & PFM_TABSTOPS) {
        // The count is clamped before it serves as a copy length, so a negative or oversized one
        // cannot run outside the MAX_TAB_STOPS entries.
        m_stops.assign(current.rgxTabs.begin(),
                       current.rgxTabs.begin()
                           + std::clamp(int(current.cTabCount), 0, MAX_TAB_STOPS));
    }
    m_position = new QLineEdit(this);
    m_list = new QListWidget(this);
    auto *set = new QPushButton(tr("&Set"), this);
    auto *clear = new QPushButton(tr("&Clear"), this);
    auto *clearAll = new QPushButton(tr("Clear &All"), this);
    auto *form = new QFormLayout;
    form->addRow(tr("Tab stop &position:"), m_position);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(set);
    buttons->addWidget(clear);
    buttons->addWidget(clearAll);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    layout->addWidget(OkCancel(this));
    connect(set, &QPushButton::clicked, this, [this] { SetTypedStop(); });
    connect(clear, &QPushButton::clicked, this, &CTabsDialog::ClearChosenStop);
    connect(clearAll, &QPushButton::clicked, this, &CTabsDialog::ClearAllStops);
    Show();
}

bool CTabsDialog::SetTypedStop()
{
    int twips = 0;
    // A full list refuses a new position but still accepts one it already holds, which then just
    // clears the field. Zero is accepted, negative positions are not.
    if (!MeasurementFromText(m_position->text(), twips, m_unitIndex) || twips < 0
        || (int(m_stops.size()) >= MAX_TAB_STOPS
            && std::find(m_stops.begin(), m_stops.end(), twips) == m_stops.end())) {
        zq::AfxMessageBox(IDS_INVALID_NUMBER, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (std::find(m_stops.begin(), m_stops.end(), twips) == m_stops.end()) {
        m_stops.push_back(twips);
        // Show lists the stops in vector order, so sorting here also puts the new row in its
        // place.
        std::sort(m_stops.begin(), m_stops.end());
    }
    m_position->clear();
    Show();
    return true;
}

void CTabsDialog::ClearChosenStop()
{
    const int row = m_list->currentRow();
    // A row is also the index into m_stops, since Show adds one item per stop in order. With
    // nothing chosen the row is -1.
    if (row < 0 || row >= int(m_stops.size()))
        return;
    m_stops.erase(m_stops.begin() + row);
    Show();
}

void CTabsDialog::ClearAllStops()
{
    m_stops.clear();
    Show();
}

void CTabsDialog::Show()
{
    m_list->clear();
    for (const int stop : m_stops)
        m_list->addItem(MeasurementToText(stop, kDecimals, m_unitIndex));
}

CParaFormat CTabsDialog::Change() const
{
    CParaFormat change;
    // The mask is set even for an empty list, so a count of 0 is itself a change: no tab stops.
    change.dwMask = PFM_TABSTOPS;
    change.cTabCount = std::int16_t(m_stops.size());
    std::copy(m_stops.begin(), m_stops.end(), change.rgxTabs.begin());
    return change;
}
