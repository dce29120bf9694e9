#pragma once
// The "Check Results" bar: one row per finding of the last check (severity, line, reader,
// message), errors first or in file order, with the counts of errors and warnings in its
// title. Enter or a double-click asks to go to a finding, F1 for its help page.

#include <QDockWidget>

#include <vector>

class CFindingList;
class QCheckBox;
class QTreeWidget;

class CFindingsPanel : public QDockWidget {
    Q_OBJECT
public:
    enum Column { SeverityColumn, LineColumn, ReaderColumn, MessageColumn };

    explicit CFindingsPanel(QWidget *parent = nullptr);

    // The findings the rows show; rebuilt whenever they change. Not owned.
    void SetFindingList(const CFindingList *list);
    bool ErrorsFirst() const;
    void SetErrorsFirst(bool errorsFirst);
    // Indices into the list's findings in the order of the rows.
    const std::vector<int> &RowOrder() const { return m_rowOrder; }
    // The finding of the current row, or -1.
    int CurrentFinding() const;
    void SelectFinding(int index);
    QTreeWidget *Table() const { return m_table; }

signals:
    void FindingActivated(int index);
    void HelpRequested(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Rebuild();
    void RefreshLines();
    void UpdateTitle();

    const CFindingList *m_list = nullptr;
    QTreeWidget *m_table = nullptr;
    QCheckBox *m_errorsFirst = nullptr;
    std::vector<int> m_rowOrder;
};
