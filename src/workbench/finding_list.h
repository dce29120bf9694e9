#pragma once
// The findings of the last check run, each anchored in the text at the start of its line, so
// that it keeps pointing at that line while the builder edits above it.

#include "checker/check_report.h"

#include <QObject>
#include <QString>
#include <QTextCursor>

#include <vector>

class CCheckerLines;
class QTextDocument;

struct CAnchoredFinding {
    zq::Finding finding;
    QTextCursor anchor;  // at the start of the finding's line; moves with the text
    QString lineText;    // the line's text when the check ran
    bool marked = true;  // false once that text has changed, until the next check
};

class CFindingList : public QObject {
    Q_OBJECT
public:
    CFindingList(QTextDocument &document, const CCheckerLines &lines);

    // Replaces the findings with the errors and warnings of a run, in file order; summary
    // lines are left out. A finding at line 0 (nothing read yet) stands at the first line.
    void SetFindings(const std::vector<zq::Finding> &findings);
    // Empties the list as before any check (the text it pointed into is gone).
    void Clear();
    // True after a check filled the list, false after Clear.
    bool HasRun() const { return m_hasRun; }

    const std::vector<CAnchoredFinding> &Findings() const { return m_findings; }
    int ErrorCount() const;
    int WarningCount() const;
    // Indices into Findings(): all errors, then all warnings, each in file order; or all of
    // them in file order.
    std::vector<int> Order(bool errorsFirst) const;
    // The line the finding stands at now.
    int CurrentLine(int index) const;
    // Indices of the marked findings whose anchors lie from `from` to `to`, in file order.
    std::vector<int> MarkedBetween(int from, int to) const;

signals:
    // A run's findings replaced the list.
    void FindingsChanged();
    // Lines moved, or the marks of lines whose text changed were taken off.
    void PositionsChanged();

private:
    void OnContentsChange(int position, int removed, int added);

    QTextDocument &m_document;
    const CCheckerLines &m_lines;
    std::vector<CAnchoredFinding> m_findings;
    int m_blockCount = 0;
    bool m_hasRun = false;
};
