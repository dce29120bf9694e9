/*
 * Shows the finding list as table rows and turns keys and activations into signals that carry an
 * index into that list. Rebuild makes all rows anew when the findings or their order change, while
 * RefreshLines rewrites only the line column after edits. Entry n of m_rowOrder is the finding
 * shown in row n, and the row stores the same index in its data, so the two must be filled
 * together.
 */
#include "workbench/findings_panel.h"

#include "workbench/finding_icons.h"
#include "workbench/finding_list.h"

#include "platform/text_codecs.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The item data in the severity column under this role is the row's index into the finding list.
constexpr int kFindingRole = Qt::UserRole;

// Zero takes the plural too: "0 errors", "1 error", "2 errors".
QString Counted(int count, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

QString FromReport(const std::string &text)
{
    return zq::DecodeText(QByteArrayView(text.data(), qsizetype(text.size())),
                          zq::TextEncoding::Ansi);
}

}  // namespace

CFindingsPanel::CFindingsPanel(QWidget *parent)
    : QDockWidget(parent)
{
    // A main window that saves and restores its layout finds a dock by its object name, so a
    // changed name would lose the saved place.
    setObjectName(QStringLiteral("CheckResultsBar"));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    auto *contents = new QWidget(this);
    auto *layout = new QVBoxLayout(contents);
    layout->setContentsMargins(2, 2, 2, 2);
    m_errorsFirst = new QCheckBox(tr("&Errors first"), contents);
    // Checked before the signal is connected, so that construction does not set off a Rebuild.
    m_errorsFirst->setChecked(true);
    layout->addWidget(m_errorsFirst);
    m_table = new QTreeWidget(contents);
    m_table->setRootIsDecorated(false);
    m_table->setUniformRowHeights(true);
    m_table->setAllColumnsShowFocus(true);
    m_table->setHeaderLabels({QString(), tr("Line"), tr("Reader"), tr("Message")});
    m_table->header()->setSectionResizeMode(SeverityColumn, QHeaderView::ResizeToContents);
    m_table->header()->setStretchLastSection(true);
    // Key presses go to the focused table and not to the dock, so F1 has to be caught by a filter
    // on the table.
    m_table->installEventFilter(this);
    layout->addWidget(m_table);
    setWidget(contents);

    connect(m_errorsFirst, &QCheckBox::toggled, this, &CFindingsPanel::Rebuild);
    connect(m_table, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        emit FindingActivated(item->data(SeverityColumn, kFindingRole).toInt());
    });
    UpdateTitle();
}

// The list must not be null, as it is connected to at once. The closing Rebuild shows what it
// already holds.
void CFindingsPanel::SetFindingList(const CFindingList *list)
{
    m_list = list;
    connect(list, &CFindingList::FindingsChanged, this, &CFindingsPanel::Rebuild);
    connect(list, &CFindingList::PositionsChanged, this, &CFindingsPanel::RefreshLines);
    Rebuild();
}

bool CFindingsPanel::ErrorsFirst() const
{
    return m_errorsFirst->isChecked();
}

// Works through the check box: a real change sends toggled and so rebuilds the rows, while setting
// the present value does nothing.
void CFindingsPanel::SetErrorsFirst(bool errorsFirst)
{
    m_errorsFirst->setChecked(errorsFirst);
}

void CFindingsPanel::Rebuild()
{
    // This deletes the rows and the current row with them, so CurrentFinding gives -1 until
    // another row becomes current.
    m_table->clear();
    m_rowOrder = m_list ? m_list->Order(ErrorsFirst()) : std::vector<int>();
    QList<QTreeWidgetItem *> rows;
    for (const int index : m_rowOrder) {
        const zq::Finding &finding = m_list->Findings()[size_t(index)].finding;
        auto *row = new QTreeWidgetItem;
        const bool error = finding.kind == zq::FindingKind::Error;
        row->setIcon(SeverityColumn, FindingIcon(finding.kind));
        row->setToolTip(SeverityColumn, error ? tr("Error") : tr("Warning"));
        // The column shows an icon without text, so a screen reader gets the severity from here.
        row->setData(SeverityColumn, Qt::AccessibleTextRole, row->toolTip(SeverityColumn));
        row->setData(SeverityColumn, kFindingRole, index);
        row->setTextAlignment(LineColumn, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(ReaderColumn, FromReport(finding.reader));
        row->setText(MessageColumn, FromReport(finding.message));
        row->setToolTip(MessageColumn, row->text(MessageColumn));
        rows.append(row);
    }
    m_table->addTopLevelItems(rows);
    // Must follow the adding of the rows, since it walks the table's items to fill in their line
    // numbers.
    RefreshLines();
    UpdateTitle();
}

// With the order {1, 3, 0}, the second row gets the present line of finding 3. Without a list
// there are no rows, so m_list is not used.
void CFindingsPanel::RefreshLines()
{
    for (int row = 0; row < m_table->topLevelItemCount(); ++row) {
        const int line = m_list->CurrentLine(m_rowOrder[size_t(row)]);
        m_table->topLevelItem(row)->setText(LineColumn, QString::number(line));
    }
}

void CFindingsPanel::UpdateTitle()
{
    // HasRun separates "no check yet" from a check that found nothing, which shows zero counts.
    if (!m_list || !m_list->HasRun()) {
        setWindowTitle(tr("Check Results"));
        return;
    }
    setWindowTitle(tr("Check Results - %1, %2")
                       .arg(Counted(m_list->ErrorCount(), tr("error"), tr("errors")),
                            Counted(m_list->WarningCount(), tr("warning"), tr("warnings"))));
}

int CFindingsPanel::CurrentFinding() const
{
    const QTreeWidgetItem *row = m_table->currentItem();
    // The answer for no row is -1 because 0 is a valid index.
    return row ? row->data(SeverityColumn, kFindingRole).toInt() : -1;
}

// An index that no row shows leaves the current row alone. Making a row current does not activate
// it, so this does not send FindingActivated back to the caller.
void CFindingsPanel::SelectFinding(int index)
{
    const auto at = std::find(m_rowOrder.begin(), m_rowOrder.end(), index);
    if (at != m_rowOrder.end())
        m_table->setCurrentItem(m_table->topLevelItem(int(at - m_rowOrder.begin())));
}

bool CFindingsPanel::eventFilter(QObject *watched, QEvent *event)
{
    // F1 is taken only while a row is current; otherwise it goes on to the default handling.
    if (watched == m_table && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1 && CurrentFinding() >= 0) {
        emit HelpRequested(CurrentFinding());
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}
