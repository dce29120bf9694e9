#pragma once
// The "Check Results" bar: one row per finding of the last check (severity, line, reader,
// message), errors first or in file order, with the counts of errors and warnings in its
// title. Rows are made only as they are drawn, and come in as the check's findings are put in
// place. Enter or a double-click asks to go to a finding, F1 for its help page. A finding
// whose line was removed says so, greyed.

#include <QDockWidget>
#include <QElapsedTimer>

#include <vector>

class CFindingList;
class CFindingsModel;
class QCheckBox;
class QHeaderView;
class QTabWidget;
class QTableView;

class CFindingsPanel : public QDockWidget {
    Q_OBJECT
public:
    enum Column { SeverityColumn, LineColumn, ReaderColumn, MessageColumn };

    explicit CFindingsPanel(QWidget *parent = nullptr);
    ~CFindingsPanel() override;

    // The findings the rows show; followed as they change. Not owned.
    void SetFindingList(const CFindingList *list);
    bool ErrorsFirst() const;
    void SetErrorsFirst(bool errorsFirst);
    // Indices into the list's findings in the order of the rows.
    const std::vector<int> &RowOrder() const;
    // The finding of the current row, or -1.
    int CurrentFinding() const;
    void SelectFinding(int index);
    QTableView *Table() const { return m_table; }
    // The bar's pages: the findings first; others add theirs.
    QTabWidget *Pages() const { return m_pages; }
    // What a row's cell shows (Qt::DisplayRole), for readers of the bar such as tests.
    QString CellText(int row, Column column) const;

signals:
    void FindingActivated(int index);
    void HelpRequested(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Rows anew; `rowsAdded` keeps the current row and the scroll of a run still filling.
    void Rebuild(bool rowsAdded);
    void UpdateTitle();
    QHeaderView *MakeRowHeader() const;

    const CFindingList *m_list = nullptr;
    CFindingsModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    QTabWidget *m_pages = nullptr;
    QCheckBox *m_errorsFirst = nullptr;
    QElapsedTimer m_sinceRebuild;
};
