#pragma once
// The builder's workbench around the area view: the findings of each check in the "Check
// Results" bar and marked in the text and the gutter, stepping through them (F8, Shift+F8),
// their help pages, line numbers, the caret's line and column, and Go To.

#include "checker/check_report.h"
#include "platform/command_routing.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAreaHighlighter;
class CAreaNavigator;
class CAreaReading;
class CCheckerLines;
class CFindingList;
class CFindingsPanel;
class CLineNumberGutter;
class COutlinePane;
class CZQCheckSettings;
class CZQCheckView;
class QLabel;
class QStatusBar;
class QTimer;

namespace zq {
class BitvectorList;
}

class CWorkbench : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    // Hooks itself into `view` (commands, gutter, colours, check results) and fills
    // `panel`; the caret's place goes into `statusBar`. The settings say whether the check
    // report also goes into a message box, which types show line numbers and which are
    // highlighted; `constants` are the names the checker knows. It goes with the view.
    CWorkbench(CZQCheckView &view, CFindingsPanel &panel, QStatusBar &statusBar,
               CZQCheckSettings &settings, const zq::BitvectorList &constants);
    ~CWorkbench() override;

    // Waits for a running check and puts all its findings in place now.
    void CompleteCheck();
    // Selects the line of finding `index` (an index into the list's findings) and shows it;
    // only selects its row when it stands at no line of the text. Activating the row of a
    // finding about another file opens that file at its line.
    void GoToFinding(int index);
    // F8 and Shift+F8: the next or previous finding in the panel's order, wrapping round;
    // false when there is none.
    bool GoToNextFinding(bool forward);
    // Shows or hides the line numbers, and keeps that for the document type in force.
    void ShowLineNumbers(bool shown);
    // A document whose options are those of type `code` (as the document maps it) is shown:
    // its line numbers show as that type's options say.
    void OnTypeShown(int code);
    // True while the document is an area file and its type's highlighting is on.
    bool IsHighlighting() const;

    // The Outline bar this workbench keeps up to date; not owned.
    void SetOutlinePane(COutlinePane *pane);
    // How a file of another area of the world is opened, for going to what a vnum names.
    void SetOpenFile(std::function<bool(const QString &path)> open);
    // Commands go to the workbench's own table, then to navigation's.
    bool OnCmdMsg(int id, CommandMessage message, CCmdUI *pCmdUI) override;

    const CFindingList &Findings() const { return *m_findings; }
    CAreaNavigator &Navigator() const { return *m_navigator; }
    const CCheckerLines &Lines() const { return *m_lines; }
    CLineNumberGutter &Gutter() const { return *m_gutter; }
    CAreaReading &Reading() const { return *m_reading; }
    CAreaHighlighter &Highlighter() const { return *m_highlighter; }
    QLabel &CaretPlace() const { return *m_caretPlace; }

private:
    // Opens the project file that holds for the document at `line` (its top for 0); false
    // when there is none or it was not opened.
    bool OpenProjectFile(zq::LineNumber line);
    // The open file's path as the checker takes it; empty for an untitled document.
    std::string DocumentPath() const;
    void RegisterCommands();
    void ScheduleTextMarks();
    void UpdateTextMarks();
    void UpdateCaretPlace();
    void ShowHelp(int index);

    CZQCheckView &m_view;
    CFindingsPanel &m_panel;
    CZQCheckSettings &m_settings;
    std::unique_ptr<CCheckerLines> m_lines;
    std::unique_ptr<CFindingList> m_findings;
    CLineNumberGutter *m_gutter = nullptr;
    CAreaReading *m_reading = nullptr;
    std::unique_ptr<CAreaHighlighter> m_highlighter;
    CAreaNavigator *m_navigator = nullptr;
    QLabel *m_caretPlace = nullptr;
    QTimer *m_marksDue = nullptr;
    int m_nOptionsType = -1;  // whose options the line numbers follow
};
