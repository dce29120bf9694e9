#pragma once
// The findings of the last check run, each anchored in the text at its line, so that it keeps
// pointing at that line while the builder edits: lines inserted or removed above move it, a
// removed line leaves it without a line, and an undo that brings the line back (or a redo that
// removes it again) gives it back its place. Anchors are made in slices between events, so a
// run with a million findings never stops the window for long.

#include "checker/check_report.h"

#include <QObject>
#include <QTextBlock>
#include <QTextCursor>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

class CCheckerLines;
class QTextDocument;
class QTimer;

// The reader of a finding about the area's project file rather than its text: it stands at no
// line of the text, and its line is one of the project file (0 for the whole file).
inline constexpr std::string_view kProjectFileReader = "Project file";

class CFindingList : public QObject {
    Q_OBJECT
public:
    CFindingList(QTextDocument &document, const CCheckerLines &lines);
    ~CFindingList() override;

    // Replaces the findings with the errors and warnings of a run (summary lines are left out),
    // in file order. A finding at line 0 (nothing read yet) stands at the first line; one
    // about the project file stands at none, and comes first. The rows
    // come in slices between events: IsFilling() holds until all of them are in place.
    void SetFindings(std::vector<zq::Finding> findings);
    // Leaves out the summary lines and puts the rest in file order, as SetFindings does; off
    // the window's thread it spares the window that work.
    static void PutInFileOrder(std::vector<zq::Finding> &findings);
    // Puts every finding still waiting in place now.
    void CompleteFill();
    bool IsFilling() const { return m_anchored < m_findings.size(); }
    // Empties the list as before any check (the text it pointed into is gone) and gives its
    // memory back.
    void Clear();
    // True after a check filled the list, false after Clear.
    bool HasRun() const { return m_hasRun; }

    // The findings in place so far, in file order; indices below count them.
    int Count() const { return int(m_anchored); }
    const zq::Finding &At(int index) const { return m_findings.at(size_t(index)); }
    // The same findings, all at once.
    std::span<const zq::Finding> InPlace() const { return {m_findings.data(), m_anchored}; }
    int ErrorCount() const { return m_errors; }
    int WarningCount() const { return Count() - m_errors; }
    // Indices: all errors, then all warnings, each in file order; or all in file order.
    std::vector<int> Order(bool errorsFirst) const;
    // True when the finding is about the project file: it stands at no line of the text.
    static bool IsAboutProjectFile(const zq::Finding &finding)
    {
        return finding.reader == kProjectFileReader;
    }
    bool IsAboutProjectFile(int index) const { return IsAboutProjectFile(At(index)); }
    // The findings in place that stand at lines of the text, in file order.
    std::span<const zq::Finding> InText() const { return InPlace().subspan(m_aboutProject); }
    // The line the finding stands at now; 0 while its line is removed or for the project file.
    int CurrentLine(int index) const;
    // CurrentLine of every finding in place, in one walk over the text.
    std::vector<int> CurrentLines() const;
    // The first block of the finding's line; invalid while its line is removed or for the
    // project file.
    QTextBlock BlockOf(int index) const;
    // The findings on `block` whose line still holds the text it was checked with, in file
    // order.
    std::vector<int> MarkedOn(const QTextBlock &block) const;

signals:
    // A run's findings replaced the list, or the list was emptied.
    void FindingsChanged();
    // More findings of the run are in place (Count() grew).
    void FindingsAdded();
    // Lines moved, were removed or came back, or their text changed.
    void PositionsChanged();

private:
    // One line that findings stand on: its start and the start of the next line, which meet
    // when the line is removed.
    struct Line {
        QTextCursor start;
        QTextCursor next;
        int position = 0;  // the start's position and block before the change in progress
        int block = 0;
        std::size_t textHash = 0;  // of the line's text when the check ran
        bool removed = false;
    };
    // What a change did to one line, to be undone or redone with it.
    struct JournalEntry {
        int undoState;    // the document's undo state after the change
        int line;         // index into m_lineRecords
        int blockBefore;  // the line's block before the change
        int blockAfter;   // and after it; -1 when the change removed it
    };

    void FillSlice();
    void RetireSlice();
    void AnchorNext();
    void PlaceLine(Line &line, const QTextBlock &block) const;
    QTextBlock BlockOfLine(int line);
    void OnContentsChange(int position, int removed, int added);
    void ReplayJournal(int undoState);

    QTextDocument &m_document;
    const CCheckerLines &m_lines;
    std::vector<zq::Finding> m_findings;
    static constexpr int kNoLine = -1;  // of a finding about the project file; they come first
    std::vector<int> m_lineOf;          // per finding in place: index into m_lineRecords, rising
    std::vector<Line> m_lineRecords;
    std::size_t m_anchored = 0;
    std::size_t m_aboutProject = 0;  // of those in place
    QTextBlock m_fillBlock;          // the block of the last line anchored, while filling
    int m_fillLine = 0;
    int m_errors = 0;
    bool m_hasRun = false;
    QTimer *m_fill = nullptr;
    // Lines of findings replaced, given back a slice a pass: each holds two cursors of the
    // text, and taking a million of them from it at once holds the window.
    std::vector<std::vector<Line>> m_retiredLines;
    QTimer *m_retire = nullptr;
    std::vector<JournalEntry> m_journal;
    int m_undoState = 0;
    int m_blockCount = 0;
    bool m_newCommand = false;
};
