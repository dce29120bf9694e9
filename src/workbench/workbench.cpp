/*
 * Joins the text view to the findings, the colours, the line gutter, the caret's place and the
 * commands. A finished check hands its findings to the list, whose changes start a timer that
 * underlines the findings on screen. The background reading and the check share one cache of
 * constants. Commands are tried here first and then by the navigator, and moving between findings
 * follows the rows of the panel.
 */
#include "workbench/workbench.h"

#include "doc/doc_types.h"
#include "doc/zqcheck_doc.h"
#include "project/constants_cache.h"
#include "project/project_file.h"
#include "settings/zqcheck_settings.h"
#include "view/zqcheck_view.h"
#include "workbench/area_highlighter.h"
#include "workbench/area_navigator.h"
#include "workbench/area_reading.h"
#include "workbench/checker_lines.h"
#include "workbench/finding_list.h"
#include "workbench/finding_underlines.h"
#include "workbench/findings_panel.h"
#include "workbench/go_to_line.h"
#include "workbench/line_number_gutter.h"
#include "workbench/message_help.h"
#include "workbench/project_check.h"
#include "workbench/workbench_commands.h"

#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <filesystem>

// The parts are made in the order they need each other: the gutter takes the lines and findings,
// OnTypeShown needs the gutter, and the navigator takes the reading. The callbacks hold
// `constants` by reference, so the caller's list must live as long as they may run.
CWorkbench::CWorkbench(CZQCheckView &view, CFindingsPanel &panel, QStatusBar &statusBar,
                       CZQCheckSettings &settings, const zq::BitvectorList &constants)
    : QObject(&view)
    , m_view(view)
    , m_panel(panel)
    , m_settings(settings)
    , m_lines(std::make_unique<CCheckerLines>(view))
    , m_findings(std::make_unique<CFindingList>(*view.document(), *m_lines))
{
    m_gutter = new CLineNumberGutter(view, *m_lines, *m_findings);
    // One reading of the text a pause, for the colours and everything that navigates by it.
    // It reads with the constants the check would, so colours and F7 agree on every name.
    const auto cache = std::make_shared<zq::ConstantsCache>();
    m_reading = new CAreaReading(
        view, [this] { return DocumentPath(); },
        [&constants, cache](const std::string &path) {
            return ReadAreaProject(path, constants, *cache).constants;
        },
        [this] { return m_view.IsAreaDocument(); });
    m_highlighter =
        std::make_unique<CAreaHighlighter>(*m_reading, [this] { return IsHighlighting(); });
    view.SetLineDecorator(m_highlighter.get());
    m_gutter->SetStopMark([this] { return m_highlighter->StopMark(); });
    // The stop mark in the gutter comes from the highlighter as well, so a new reading repaints
    // the gutter along with the text.
    connect(m_reading, &CAreaReading::MapChanged, this, [this] {
        m_view.viewport()->update();
        m_gutter->update();
    });
    m_caretPlace = new QLabel(&statusBar);
    m_caretPlace->setObjectName(QStringLiteral("CaretPlace"));
    statusBar.insertPermanentWidget(0, m_caretPlace);
    panel.SetFindingList(m_findings.get());

    view.SetCommandExtension(this);
    view.SetReportBoxShown([this] { return m_settings.m_bCheckReportBox; });
    const CZQCheckDoc *document = view.GetZQCheckDoc();
    OnTypeShown(document ? CZQCheckDoc::MapOptionsType(document->m_nType) : -1);

    // The project file and the world's cross-checks run with the check, off the window's
    // thread; a check may outlive the workbench, so it shares the lists read for it.
    view.SetCheckExtension([&constants, cache](const std::string &path) {
        return ProjectCheckPlan(path, constants, cache);
    });
    // The findings are moved out of the signal's own argument, so a slot connected after this one
    // can't count on finding them there.
    connect(&view, &CZQCheckView::CheckFinished, this, [this](std::vector<zq::Finding> &found) {
        m_findings->SetFindings(std::move(found));
        // A check reads the project file afresh; the colours follow what it found.
        m_reading->FollowConstants();
    });
    // A fill still under way is finished before the text changes under it.
    connect(&view, &CZQCheckView::EditComing, m_findings.get(), &CFindingList::CompleteFill);
    connect(&view, &CZQCheckView::ContentsDeleted, m_findings.get(), &CFindingList::Clear);
    connect(m_findings.get(), &CFindingList::FindingsChanged, this, &CWorkbench::ScheduleTextMarks);
    connect(m_findings.get(), &CFindingList::FindingsAdded, this, &CWorkbench::ScheduleTextMarks);
    connect(m_findings.get(), &CFindingList::PositionsChanged, this,
            &CWorkbench::ScheduleTextMarks);
    // Only the lines on screen carry marks.
    connect(view.verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CWorkbench::ScheduleTextMarks);
    connect(view.verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &CWorkbench::ScheduleTextMarks);
    // Marks are placed once the text's layout has taken in the change that moved them.
    m_marksDue = new QTimer(this);
    m_marksDue->setSingleShot(true);
    // An interval of 0 fires once control is back in the event loop. Starting a running timer
    // restarts it, so a burst of signals leads to one update of the marks.
    m_marksDue->setInterval(0);
    connect(m_marksDue, &QTimer::timeout, this, &CWorkbench::UpdateTextMarks);
    connect(&panel, &CFindingsPanel::FindingActivated, this, [this](int index) {
        // A finding about the project file opens that file at its line.
        if (index >= 0 && index < m_findings->Count() && m_findings->IsAboutProjectFile(index)) {
            // Such a finding's line counts in the project file, so it must not be looked up in the
            // text shown.
            OpenProjectFile(m_findings->At(index).line);
            return;
        }
        GoToFinding(index);
        m_view.setFocus();
    });
    connect(&panel, &CFindingsPanel::HelpRequested, this, &CWorkbench::ShowHelp);
    connect(&view, &QTextEdit::cursorPositionChanged, this, &CWorkbench::UpdateCaretPlace);
    // A new line count may need a wider gutter.
    connect(view.document(), &QTextDocument::blockCountChanged, &view,
            &CZQCheckView::UpdateLineGutter);
    m_navigator = new CAreaNavigator(view, *m_reading, *m_lines, *m_findings, panel);
    RegisterCommands();
    UpdateCaretPlace();
}

CWorkbench::~CWorkbench() = default;

// Gives the path in the encoding the system uses for file names, or an empty string while the view
// has no document.
std::string CWorkbench::DocumentPath() const
{
    const CZQCheckDoc *document = m_view.GetZQCheckDoc();
    return document ? QFile::encodeName(document->GetPathName()).toStdString() : std::string();
}

// Looks for the project file from the folder of the open document. The result is false when none
// is found or when it could not be opened.
bool CWorkbench::OpenProjectFile(zq::LineNumber line)
{
    const std::optional<std::string> project =
        zq::Find_project_file(std::filesystem::path(DocumentPath()).parent_path().string());
    return project && m_navigator->OpenAtLine(*project, line);
}

void CWorkbench::SetOutlinePane(COutlinePane *pane)
{
    m_navigator->SetOutlinePane(pane);
}

void CWorkbench::SetOpenFile(std::function<bool(const QString &path)> open)
{
    m_navigator->SetOpenFile(std::move(open));
}

// The navigator sees only what the workbench's own handlers did not take.
bool CWorkbench::OnCmdMsg(int id, CommandMessage message, CCmdUI *pCmdUI)
{
    return CCmdTarget::OnCmdMsg(id, message, pCmdUI) || m_navigator->OnCmdMsg(id, message, pCmdUI);
}

void CWorkbench::RegisterCommands()
{
    OnCommand(ID_NEXT_FINDING, [this] { GoToNextFinding(true); });
    OnCommand(ID_PREVIOUS_FINDING, [this] { GoToNextFinding(false); });
    // Goes by the list, while GoToNextFinding walks the panel's rows and does nothing when there
    // are none.
    const auto anyFinding = [this](CCmdUI &ui) { ui.Enable(m_findings->Count() > 0); };
    OnUpdateCommand(ID_NEXT_FINDING, anyFinding);
    OnUpdateCommand(ID_PREVIOUS_FINDING, anyFinding);
    OnCommand(ID_EDIT_GOTO_LINE, [this] { AskAndGoToLine(m_view, *m_lines); });
    OnCommand(ID_VIEW_LINE_NUMBERS, [this] {
        ShowLineNumbers(!m_settings.GetTypeOptions(m_nOptionsType).m_bLineNumbers);
    });
    OnUpdateCommand(ID_VIEW_LINE_NUMBERS, [this](CCmdUI &ui) {
        ui.SetCheck(m_settings.GetTypeOptions(m_nOptionsType).m_bLineNumbers ? 1 : 0);
    });
    OnCommand(ID_VIEW_AREA_HIGHLIGHT, [this] {
        if (!m_view.IsAreaDocument())
            return;
        // A reference into the settings, so flipping it changes the stored option that
        // IsHighlighting reads; the repaints after it make the change visible.
        bool &highlight = m_settings.GetTypeOptions(m_view.GetZQCheckDoc()->m_nType).m_bHighlight;
        highlight = !highlight;
        m_view.viewport()->update();
        m_gutter->update();
    });
    OnUpdateCommand(ID_VIEW_AREA_HIGHLIGHT, [this](CCmdUI &ui) {
        ui.Enable(m_view.IsAreaDocument());
        ui.SetCheck(IsHighlighting() ? 1 : 0);
    });
}

bool CWorkbench::IsHighlighting() const
{
    // The type is read only after the first test has passed, which is relied on to mean that there
    // is a document.
    return m_view.IsAreaDocument()
        && m_settings.GetTypeOptions(m_view.GetZQCheckDoc()->m_nType).m_bHighlight;
}

// Stores the choice for the type shown now, then hands the gutter to the view again once its
// visibility has changed.
void CWorkbench::ShowLineNumbers(bool shown)
{
    m_settings.GetTypeOptions(m_nOptionsType).m_bLineNumbers = shown;
    m_gutter->setVisible(shown);
    m_view.SetLineGutter(m_gutter);
}

void CWorkbench::OnTypeShown(int code)
{
    // Set before ShowLineNumbers, which writes under this type; the other way round the new type's
    // choice would be stored for the old one.
    m_nOptionsType = code;
    ShowLineNumbers(m_settings.GetTypeOptions(code).m_bLineNumbers);
}

void CWorkbench::ScheduleTextMarks()
{
    m_marksDue->start();
}

void CWorkbench::UpdateTextMarks()
{
    // The blocks at the top and bottom edges of the viewport bound the work. In a text shorter
    // than the window the lower point gives the nearest place in the text.
    const QTextBlock first = m_view.cursorForPosition(QPoint(0, 0)).block();
    const QTextBlock last =
        m_view.cursorForPosition(QPoint(0, m_view.viewport()->height())).block();
    // Replaces the whole earlier set, so underlines of lines that have scrolled away go with it.
    m_view.setExtraSelections(FindingUnderlines(*m_findings, first, last));
}

// Brings everything up to date before returning, in the order the data flows: the check, the list
// it fills, then the marks, without waiting for the timer.
void CWorkbench::CompleteCheck()
{
    m_view.CompleteCheck();
    m_findings->CompleteFill();
    UpdateTextMarks();
}

void CWorkbench::GoToFinding(int index)
{
    if (index < 0 || index >= m_findings->Count())
        return;
    // Done before the block is looked up, so the panel shows the choice even if the text has no
    // place for it.
    m_panel.SelectFinding(index);
    // A finding whose line was removed, or of another file, has nowhere to go in the text.
    const QTextBlock block = m_findings->BlockOf(index);
    if (!block.isValid())
        return;
    QTextCursor line(block);
    // Selects the line up to its last character, without the break after it, and leaves the caret
    // at its end.
    line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    m_view.setTextCursor(line);
    // The line comes to the middle of the window, with what leads up to it above.
    QScrollBar *scroll = m_view.verticalScrollBar();
    // cursorRect is relative to the viewport, so the caret must be set first. With the bar at
    // 1000, the caret at 700 and a viewport 500 high, the bar goes to 1000 + 700 - 250 = 1450.
    // Near either end of the text the bar stops at its limit.
    scroll->setValue(scroll->value() + m_view.cursorRect().center().y()
                     - m_view.viewport()->height() / 2);
    m_view.ensureCursorVisible();
}

bool CWorkbench::GoToNextFinding(bool forward)
{
    // The order is that of the panel's rows, which need not be that of the list.
    const std::vector<int> &order = m_panel.RowOrder();
    if (order.empty())
        return false;
    const auto current = std::find(order.begin(), order.end(), m_panel.CurrentFinding());
    int row = 0;
    // With no current finding in the rows, forward starts at the first row and backward at the
    // last.
    if (current == order.end())
        row = forward ? 0 : int(order.size()) - 1;
    else
        row = (int(current - order.begin()) + (forward ? 1 : -1) + int(order.size()))
            % int(order.size());
    GoToFinding(order[size_t(row)]);
    return true;
}

// The index must be that of a finding in the list; it is passed on as it is.
void CWorkbench::ShowHelp(int index)
{
    ShowMessageHelp(std::string(m_findings->At(index).message));
}

void CWorkbench::UpdateCaretPlace()
{
    const QTextCursor caret = m_view.textCursor();
    const int line = m_lines->LineOfBlock(caret.block());
    // Counted from the first block of the checker's line, not from the caret's own block, so the
    // column fits the line number beside it. A caret at 128 in a line starting at 120 is at column
    // 9.
    const int column = caret.position() - m_lines->FirstBlockOfLine(line).position() + 1;
    m_caretPlace->setText(tr("Ln %1, Col %2").arg(line).arg(column));
}
