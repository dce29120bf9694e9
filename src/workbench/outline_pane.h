#pragma once
// The "Outline" bar: the sections of the area as the checker read them and, under each, its
// records by vnum and name ("#3001 The Temple Square") with the errors and warnings of the
// last check counted per record. A click or Enter asks to go to a row; a filter box narrows
// the records by vnum or name; the row of the caret's record is kept selected.

#include "checker/check_report.h"

#include <QDockWidget>

#include <cstddef>
#include <vector>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace zq {
class ReadingMap;
}

class COutlinePane : public QDockWidget {
    Q_OBJECT
public:
    enum Column { NameColumn, ErrorsColumn, WarningsColumn };
    // The item data role holding a row's first byte in the file.
    static constexpr int kOffsetRole = Qt::UserRole;

    struct FindingLine {
        zq::LineNumber line = 0;
        bool error = false;
    };

    explicit COutlinePane(QWidget *parent = nullptr);

    // Shows the sections and records of `map`, counting `findings` in the records whose lines
    // hold them. The filter stays as it is.
    void SetContents(const zq::ReadingMap &map, const std::vector<FindingLine> &findings);
    // Selects the row of the record (else the section) that holds `offset`, without asking to
    // go there.
    void FollowCaret(std::size_t offset);

    QTreeWidget *Tree() const { return m_tree; }
    QLineEdit *Filter() const { return m_filter; }

signals:
    // A row was chosen: its record's or section's first byte.
    void PlaceActivated(std::size_t offset);

private:
    void ApplyFilter();

    QLineEdit *m_filter = nullptr;
    QTreeWidget *m_tree = nullptr;
    // Each row's byte range, for following the caret.
    struct Row {
        std::size_t begin;
        std::size_t end;
        QTreeWidgetItem *item;
    };
    std::vector<Row> m_sectionRows;
    std::vector<Row> m_recordRows;
};
