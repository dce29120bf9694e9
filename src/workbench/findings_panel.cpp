/*
 * Shows the finding list as a table in which a row is a position in an order of finding indices. A
 * rebuild asks the list for that order and hands it to the model, which then reads each cell from
 * the list on request. Replaced or added findings lead to rebuilds, while moved lines lead to a
 * change notice for the line column. Activation and F1 leave the panel as signals that carry the
 * finding's index, not the row.
 */
#include "workbench/findings_panel.h"

#include "workbench/finding_icons.h"
#include "workbench/finding_list.h"
#include "workbench/workbench_commands.h"

#include "platform/text_codecs.h"
#include "project/project_file.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The least time between two rebuilds while a run is filling: a slice 40 ms after the last rebuild
// updates the title alone, one at 100 ms or later rebuilds the rows.
constexpr qint64 kRebuildMilliseconds = 100;
// Above this many rows a rebuild that isn't for added rows swaps the row header: 10000 rows keep
// it, 10001 replace it.
constexpr int kRowsKeptByHeader = 10000;

// Only a count of 1 takes the singular, so none reads "0 errors".
QString Counted(int count, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

// The size is passed along because a string_view need not end in a null character.
QString FromReport(std::string_view text)
{
    return zq::DecodeText(QByteArrayView(text.data(), qsizetype(text.size())),
                          zq::TextEncoding::Ansi);
}

// Where a finding about the project file stands: its name and line (".zqcheck:2"), or its
// name alone for the whole file.
QString ProjectFilePlace(const zq::Finding &finding)
{
    const QString name = QString::fromLatin1(zq::kProjectFileName);
    return finding.line > 0 ? QStringLiteral("%1:%2").arg(name).arg(finding.line) : name;
}

}  // namespace

// The rows of the bar, each made when it is asked for: a row costs one index in the order.
class CFindingsModel : public QAbstractTableModel {
public:
    explicit CFindingsModel(QObject *parent)
        : QAbstractTableModel(parent)
    { }

    // The order is a snapshot. Findings put in place later get no row until the next Reset, so
    // rowCount() stays what the view was last told. A null list gives no rows.
    void Reset(const CFindingList *list, bool errorsFirst)
    {
        beginResetModel();
        m_list = list;
        m_order = list ? list->Order(errorsFirst) : std::vector<int>();
        endResetModel();
    }

    // Moving lines doesn't change a finding's index, so the order stands and no reset is needed,
    // which would cost the view its current row. Without rows there is no last row to name, as
    // rowCount() - 1 would be -1.
    void LinesChanged()
    {
        if (!m_order.empty())
            emit dataChanged(index(0, CFindingsPanel::LineColumn),
                             index(rowCount() - 1, CFindingsPanel::LineColumn));
    }

    const std::vector<int> &Order() const { return m_order; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_order.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // Has to match the number of values in CFindingsPanel::Column. A valid parent has no
        // columns or rows because the table is flat.
        return parent.isValid() ? 0 : 4;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QVariant();
        switch (section) {
        case CFindingsPanel::LineColumn:
            return CFindingsPanel::tr("Line");
        case CFindingsPanel::ReaderColumn:
            return CFindingsPanel::tr("Reader");
        case CFindingsPanel::MessageColumn:
            return CFindingsPanel::tr("Message");
        default:
            return QString();
        }
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || m_list == nullptr || index.row() >= rowCount())
            return QVariant();
        // From row to finding: for a warning, an error and a warning in file order, errors first
        // gives the order 1, 0, 2, so row 0 shows finding 1.
        const int finding = m_order[size_t(index.row())];
        const zq::Finding &entry = m_list->At(finding);
        const bool error = entry.kind == zq::FindingKind::Error;
        switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
            case CFindingsPanel::LineColumn: {
                // Asked before CurrentLine, which is 0 for these findings as well and would make
                // them read "line removed". The grey colour below excludes them for the same
                // reason.
                if (m_list->IsAboutProjectFile(finding))
                    return ProjectFilePlace(entry);
                const int line = m_list->CurrentLine(finding);
                return line > 0 ? QString::number(line) : CFindingsPanel::tr("line removed");
            }
            case CFindingsPanel::ReaderColumn:
                return FromReport(entry.reader);
            case CFindingsPanel::MessageColumn:
                return FromReport(entry.message);
            default:
                return QVariant();
            }
        case Qt::DecorationRole:
            if (index.column() == CFindingsPanel::SeverityColumn)
                return FindingIcon(entry.kind);
            return QVariant();
        case Qt::ToolTipRole:
            if (index.column() == CFindingsPanel::SeverityColumn)
                return error ? CFindingsPanel::tr("Error") : CFindingsPanel::tr("Warning");
            // Rows don't wrap, so a long message can be cut off in its cell; the tooltip has all
            // of it.
            if (index.column() == CFindingsPanel::MessageColumn)
                return FromReport(entry.message);
            return QVariant();
        // The severity cell shows an icon without text, so assistive tools get its meaning as a
        // word here.
        case Qt::AccessibleTextRole:
            if (index.column() == CFindingsPanel::SeverityColumn)
                return error ? CFindingsPanel::tr("Error") : CFindingsPanel::tr("Warning");
            return QVariant();
        case Qt::ForegroundRole:
            // A finding whose line is gone no longer points anywhere.
            if (!m_list->IsAboutProjectFile(finding) && m_list->CurrentLine(finding) == 0)
                return QPalette().brush(QPalette::Disabled, QPalette::Text);
            return QVariant();
        case Qt::TextAlignmentRole:
            if (index.column() == CFindingsPanel::LineColumn)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return QVariant();
        default:
            return QVariant();
        }
    }

private:
    const CFindingList *m_list = nullptr;
    std::vector<int> m_order;
};

CFindingsPanel::CFindingsPanel(QWidget *parent)
    : QDockWidget(parent)
{
    // Named by its View command, as the other bars are, so bar layouts can say whether it shows.
    setObjectName(QStringLiteral("CheckResultsBar%1").arg(ID_VIEW_CHECK_RESULTS));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    auto *contents = new QWidget(this);
    auto *layout = new QVBoxLayout(contents);
    layout->setContentsMargins(2, 2, 2, 2);
    m_errorsFirst = new QCheckBox(tr("&Errors first"), contents);
    m_errorsFirst->setChecked(true);
    layout->addWidget(m_errorsFirst);
    m_model = new CFindingsModel(this);
    m_table = new QTableView(contents);
    // A table lays out only the rows it draws, however many there are.
    m_table->setModel(m_model);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // MakeRowHeader uses the table as parent and for its font, so m_table has to exist by now.
    m_table->setVerticalHeader(MakeRowHeader());
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->resizeSection(SeverityColumn, m_table->fontMetrics().height() + 8);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Key presses go to the table while it has the focus, so the panel sees F1 through this
    // filter.
    m_table->installEventFilter(this);
    layout->addWidget(m_table);
    m_pages = new QTabWidget(this);
    m_pages->setDocumentMode(true);
    m_pages->addTab(contents, tr("Findings"));
    setWidget(m_pages);

    // Connected after the box got its first state, so that setting it causes no rebuild.
    connect(m_errorsFirst, &QCheckBox::toggled, this, [this] { Rebuild(false); });
    connect(m_table, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        emit FindingActivated(m_model->Order()[size_t(index.row())]);
    });
    UpdateTitle();
}

CFindingsPanel::~CFindingsPanel() = default;

// Rows have one fixed height, so no row's contents need measuring however many there are. The
// table is the parent because QTableView deletes a replaced header only if it is that header's
// parent.
QHeaderView *CFindingsPanel::MakeRowHeader() const
{
    auto *header = new QHeaderView(Qt::Vertical, m_table);
    header->hide();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    return header;
}

void CFindingsPanel::SetFindingList(const CFindingList *list)
{
    m_list = list;
    connect(list, &CFindingList::FindingsChanged, this, [this] { Rebuild(false); });
    // Once the list is no longer filling, the rebuild happens whatever the time, so the findings
    // of skipped slices get their rows then. Until that point the title's counts can run ahead of
    // the rows.
    connect(list, &CFindingList::FindingsAdded, this, [this] {
        // A long run's rows come in many slices; rebuilding the order for each would cost
        // more than putting them in place.
        if (!m_list->IsFilling() || !m_sinceRebuild.isValid()
            || m_sinceRebuild.elapsed() >= kRebuildMilliseconds)
            Rebuild(true);
        else
            UpdateTitle();
    });
    connect(list, &CFindingList::PositionsChanged, m_model, &CFindingsModel::LinesChanged);
    // Takes in findings that were already in place before the signals were connected.
    Rebuild(false);
}

bool CFindingsPanel::ErrorsFirst() const
{
    return m_errorsFirst->isChecked();
}

// Works through the check box, whose toggled signal rebuilds the rows; setting the state it
// already has does nothing.
void CFindingsPanel::SetErrorsFirst(bool errorsFirst)
{
    m_errorsFirst->setChecked(errorsFirst);
}

const std::vector<int> &CFindingsPanel::RowOrder() const
{
    return m_model->Order();
}

// The current row is remembered as a finding, since its row can change: with errors first, warning
// 0 and error 1 have the order 1, 0, and a further error 2 makes it 1, 2, 0, moving the warning
// from row 1 to row 2. It has to be read before the model's reset, which clears the view's current
// index.
void CFindingsPanel::Rebuild(bool rowsAdded)
{
    // Rows coming in keep the current one and the place the user scrolled to.
    const int current = rowsAdded ? CurrentFinding() : -1;
    const int scrolled = m_table->verticalScrollBar()->value();
    const int rowsBefore = m_model->rowCount();
    m_model->Reset(m_list, ErrorsFirst());
    // The row header keeps an entry per row it ever had; a fresh one gives a long run's back.
    if (!rowsAdded && rowsBefore > kRowsKeptByHeader)
        m_table->setVerticalHeader(MakeRowHeader());
    // The first rows of a run show at once; later ones at most every so often.
    if (rowsAdded)
        m_sinceRebuild.start();
    else
        m_sinceRebuild.invalidate();
    if (rowsAdded) {
        if (current >= 0)
            SelectFinding(current);
        // Comes after SelectFinding, because making a row current can scroll the table to it.
        m_table->verticalScrollBar()->setValue(scrolled);
    }
    UpdateTitle();
}

// A row outside the model gives an invalid index, for which data() returns nothing, so the text is
// empty.
QString CFindingsPanel::CellText(int row, Column column) const
{
    return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
}

void CFindingsPanel::UpdateTitle()
{
    if (!m_list || !m_list->HasRun()) {
        setWindowTitle(tr("Check Results"));
        return;
    }
    QString title = tr("Check Results - %1, %2")
                        .arg(Counted(m_list->ErrorCount(), tr("error"), tr("errors")),
                             Counted(m_list->WarningCount(), tr("warning"), tr("warnings")));
    if (m_list->IsFilling())
        title += tr(" (more coming)");
    setWindowTitle(title);
}

int CFindingsPanel::CurrentFinding() const
{
    const QModelIndex row = m_table->currentIndex();
    if (!row.isValid() || row.row() >= int(m_model->Order().size()))
        return -1;
    return m_model->Order()[size_t(row.row())];
}

// Searches the order from the start, so the cost grows with the rows. A finding without a row yet
// leaves the current row as it was.
void CFindingsPanel::SelectFinding(int index)
{
    const std::vector<int> &order = m_model->Order();
    const auto at = std::find(order.begin(), order.end(), index);
    if (at != order.end())
        m_table->setCurrentIndex(m_model->index(int(at - order.begin()), 0));
}

bool CFindingsPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The event's type is tested before the cast, which is valid for key events alone. Without a
    // current finding F1 passes on to the usual handling.
    if (watched == m_table && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1 && CurrentFinding() >= 0) {
        emit HelpRequested(CurrentFinding());
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}
