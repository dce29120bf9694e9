/*
 * Builds a two-level tree of sections and records from a reading map, filters it, and keeps its
 * current row at the caret. SetContents fills the tree together with two tables of byte ranges;
 * FollowCaret searches those tables, while ApplyFilter walks the children of the section rows. The
 * tables hold plain pointers to items the tree owns, so tree and tables must be emptied and
 * refilled together. Clicks and activations leave as PlaceActivated with the byte offset stored in
 * the row.
 */
#include "workbench/outline_pane.h"

#include "checker/reading_map.h"
#include "platform/text_codecs.h"
#include "workbench/finding_icons.h"
#include "workbench/workbench_commands.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString FromFile(const std::string &bytes)
{
    return zq::DecodeText(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                          zq::TextEncoding::Ansi);
}

// The row's text: "#3001 The Temple Square", the name's first line only.
QString RecordText(const zq::MapRecord &record)
{
    // Cut in the bytes: a pattern made for each of tens of thousands of rows holds the window.
    const QString name = FromFile(record.name.substr(0, record.name.find_first_of("\r\n")));
    // The name goes in last, so a "%1" inside it is not taken for a place to fill. The final trim
    // drops the space left after the number when the name is empty.
    return QStringLiteral("#%1 %2").arg(record.vnum).arg(name.trimmed()).trimmed();
}

// The row that holds `offset`, or null.
template<typename Rows> QTreeWidgetItem *RowHolding(const Rows &rows, std::size_t offset)
{
    // Needs rows in ascending order of begin. The row before the first one that begins after the
    // offset is the only candidate, and its end is exclusive: with rows 0 to 100 and 150 to 200,
    // offset 120 finds the first row, fails its end and gives null.
    const auto after =
        std::upper_bound(rows.begin(), rows.end(), offset,
                         [](std::size_t at, const auto &row) { return at < row.begin; });
    if (after == rows.begin() || offset >= (after - 1)->end)
        return nullptr;
    return (after - 1)->item;
}

}  // namespace

COutlinePane::COutlinePane(QWidget *parent)
    : QDockWidget(tr("Outline"), parent)
{
    // A main window's saved layout finds a dock by its object name, so changing the name loses the
    // bar's saved place.
    setObjectName(QStringLiteral("OutlineBar%1").arg(ID_VIEW_OUTLINE));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    auto *contents = new QWidget(this);
    auto *layout = new QVBoxLayout(contents);
    layout->setContentsMargins(2, 2, 2, 2);
    m_filter = new QLineEdit(contents);
    m_filter->setPlaceholderText(tr("Filter by vnum or name"));
    m_filter->setClearButtonEnabled(true);
    layout->addWidget(m_filter);
    m_tree = new QTreeWidget(contents);
    m_tree->setHeaderLabels({tr("Record"), QString(), QString()});
    // The two count columns are headed by the marks of their severities.
    m_tree->headerItem()->setIcon(ErrorsColumn, FindingIcon(zq::FindingKind::Error));
    m_tree->headerItem()->setToolTip(ErrorsColumn, tr("Errors"));
    m_tree->headerItem()->setIcon(WarningsColumn, FindingIcon(zq::FindingKind::Warning));
    m_tree->headerItem()->setToolTip(WarningsColumn, tr("Warnings"));
    // Otherwise the last column would take the spare width, which is meant for the names.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(ErrorsColumn, QHeaderView::ResizeToContents);
    m_tree->header()->setSectionResizeMode(WarningsColumn, QHeaderView::ResizeToContents);
    // The tree may then measure one row for all of them; RecordText helps by cutting names to one
    // line.
    m_tree->setUniformRowHeights(true);
    layout->addWidget(m_tree);
    setWidget(contents);

    connect(m_filter, &QLineEdit::textChanged, this, &COutlinePane::ApplyFilter);
    const auto activate = [this](QTreeWidgetItem *item) {
        if (item)
            emit PlaceActivated(item->data(NameColumn, kOffsetRole).toULongLong());
    };
    connect(m_tree, &QTreeWidget::itemActivated, this, activate);
    connect(m_tree, &QTreeWidget::itemClicked, this, activate);
}

void COutlinePane::SetContents(const zq::ReadingMap &map, const std::vector<FindingLine> &findings)
{
    m_tree->clear();
    m_sectionRows.clear();
    m_recordRows.clear();
    // Section rows go in by map order, because a record's section number is used below as an index
    // into m_sectionRows.
    for (const zq::MapSection &section : map.sections()) {
        auto *item = new QTreeWidgetItem(m_tree, {QStringLiteral("#") + FromFile(section.keyword)});
        item->setData(NameColumn, kOffsetRole, qulonglong(section.begin));
        m_sectionRows.push_back({section.begin, section.end, item});
    }
    std::vector<int> errors(map.records().size()), warnings(map.records().size());
    for (const FindingLine &finding : findings) {
        const auto &records = map.records();
        const auto after = std::upper_bound(
            records.begin(), records.end(), finding.line,
            [](zq::LineNumber line, const zq::MapRecord &record) { return line < record.line; });
        if (after == records.begin() || finding.line > (after - 1)->endLine)
            continue;
        ++(finding.error ? errors : warnings)[std::size_t(after - 1 - records.begin())];
    }
    for (std::size_t index = 0; index < map.records().size(); ++index) {
        const zq::MapRecord &record = map.records()[index];
        // A record whose section number has no row is left out, and its counts with it.
        if (record.section >= m_sectionRows.size())
            continue;
        auto *item = new QTreeWidgetItem(m_sectionRows[record.section].item, {RecordText(record)});
        item->setData(NameColumn, kOffsetRole, qulonglong(record.begin));
        item->setData(NameColumn, Qt::UserRole + 1, record.vnum);
        if (errors[index] > 0)
            item->setText(ErrorsColumn, QString::number(errors[index]));
        if (warnings[index] > 0)
            item->setText(WarningsColumn, QString::number(warnings[index]));
        m_recordRows.push_back({record.begin, record.end, item});
    }
    m_tree->expandAll();
    // New items start out visible, so the text still in the filter box has to be applied again.
    ApplyFilter();
}

void COutlinePane::ApplyFilter()
{
    const QString filter = m_filter->text().trimmed();
    for (const Row &section : m_sectionRows) {
        bool anyShown = false;
        for (int child = 0; child < section.item->childCount(); ++child) {
            QTreeWidgetItem *item = section.item->child(child);
            // For "#3001 The Temple Square" the filters "30", "#30" and "temple" match, while
            // "001" does not, as it neither starts the vnum nor occurs in the name.
            const QString text = item->text(NameColumn);
            // "#3001 Name": a vnum is matched from its start, a name anywhere.
            const bool shown = filter.isEmpty()
                || text.mid(1).startsWith(filter.startsWith(u'#') ? filter.mid(1) : filter)
                || text.section(u' ', 1).contains(filter, Qt::CaseInsensitive);
            item->setHidden(!shown);
            anyShown = anyShown || shown;
        }
        // Without a filter, a section that has no records stays visible. With one, a section shows
        // only through a matching record; its own keyword is not searched.
        section.item->setHidden(!filter.isEmpty() && !anyShown);
    }
}

void COutlinePane::FollowCaret(std::size_t offset)
{
    // An offset between records, or in a record the filter hides, falls back to the section's row.
    QTreeWidgetItem *item = RowHolding(m_recordRows, offset);
    if (item == nullptr || item->isHidden())
        item = RowHolding(m_sectionRows, offset);
    // Leaving the current row alone also keeps the tree from scrolling back while the caret moves
    // within one record.
    if (item == nullptr || item == m_tree->currentItem())
        return;
    // Keeps listeners on the tree from taking the caret's move for a choice made by the user.
    const QSignalBlocker quiet(m_tree);
    m_tree->setCurrentItem(item);
    m_tree->scrollToItem(item);
}
