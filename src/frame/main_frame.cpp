/*
 * Builds the main window's bars and connects them to the view, the document and the settings. The
 * constructor registers commands, creates the bars and places the window; SetViewAndDocument then
 * supplies the text, and needs the bars to exist. Commands from menus, buttons and the colour menu
 * run through the one router, whose actions are refreshed whenever the view reports a change.
 * Window place and bar layouts are written straight into the settings object as they change or
 * when a document type asks. An event filter on the whole application follows the lock keys and
 * takes file drops away from the text.
 */
#include "frame/main_frame.h"

#include "dialogs/color_menu.h"
#include "dialogs/help_dialogs.h"
#include "dialogs/help_service.h"
#include "doc/doc_types.h"
#include "doc/zqcheck_doc.h"
#include "frame/bar_layout.h"
#include "frame/format_bar.h"
#include "frame/frame_images.h"
#include "frame/ruler_bar.h"
#include "platform/command_ids.h"
#include "platform/help_contexts.h"
#include "platform/instance_channel.h"
#include "platform/strings.h"
#include "platform/tool_bar.h"
#include "settings/zqcheck_settings.h"
#include "view/zqcheck_view.h"
#include "workbench/findings_panel.h"
#include "workbench/outline_pane.h"
#include "workbench/room_map_pane.h"
#include "workbench/workbench_commands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// These two numbers serve to name the indicator labels, as in "Indicator59137".
constexpr int ID_INDICATOR_CAPS = 59137;
constexpr int ID_INDICATOR_NUM = 59138;

// The toolbar's entries in order; 0 is a separator. Without pen support the bar shows the
// first 15 (ending with the check button), with it the first 17 (ending with Pen); the Pen
// command shows all 22.
constexpr int kToolbarButtons[] = {
    ID_FILE_NEW,
    ID_FILE_OPEN,
    ID_FILE_SAVE,
    0,
    ID_FILE_PRINT_DIRECT,
    ID_FILE_PRINT_PREVIEW,
    0,
    ID_EDIT_FIND,
    0,
    ID_EDIT_CUT,
    ID_EDIT_COPY,
    ID_EDIT_PASTE,
    ID_EDIT_UNDO,
    0,
    ID_INSERT_DATE_TIME,
    0,
    ID_PEN_TOGGLE,
    ID_PEN_PERIOD,
    ID_PEN_SPACE,
    ID_PEN_BACKSPACE,
    ID_PEN_NEWLINE,
    ID_PEN_LENS,
};
// Counts separators too: 17 commands and 5 separators make 22.
constexpr int kAllButtons = int(std::size(kToolbarButtons));
// Must stay equal to kAllButtons less kKeystrokeButtons (22 - 5 = 17), since OnPenToggle reaches
// the same point of the table by that subtraction.
constexpr int kButtonsWithPen = 17;
constexpr int kButtonsWithoutPen = 15;
// The keystroke buttons must remain the last entries of the table, because a shorter count cuts
// them off from the end.
constexpr int kKeystrokeButtons = 5;
// This system has no pen extensions.
constexpr bool kPenWindows = false;

// Both plain-text codes share one icon, and a code without a case of its own gets the default
// document icon.
QIcon TypeIcon(int code)
{
    switch (code) {
    case DOCTYPE_AREA:
        return AreaFileIcon();
    case DOCTYPE_WRITE:
        return WriteIcon();
    case DOCTYPE_TEXT:
    case DOCTYPE_OEMTEXT:
        return PlainTextIcon();
    default:
        return DefaultDocumentIcon();
    }
}

// Uses each screen's full area, including what panels or a task bar cover, so a window saved
// partly under one still counts as on the screen.
QList<QRect> ScreenGeometries()
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    return screens;
}

// A drag from the file manager: the first of its URLs names a local file or folder.
bool IsFileDrop(const QMimeData *data)
{
    // The order of the tests matters: the list must be known to hold something before first() is
    // called on it.
    return data != nullptr && data->hasUrls() && !data->urls().isEmpty()
        && data->urls().first().isLocalFile();
}

// The label starts empty. Its text is kept in a property, from which UpdateIndicators takes it
// while the key is on, and its width is reserved here so that the status bar does not shift when
// the text comes and goes.
QLabel *AddIndicator(QStatusBar *bar, int id, const QString &text)
{
    auto *indicator = new QLabel(bar);
    indicator->setObjectName(QStringLiteral("Indicator%1").arg(id));
    indicator->setAlignment(Qt::AlignCenter);
    indicator->setMinimumWidth(indicator->fontMetrics().horizontalAdvance(text) + 8);
    indicator->setProperty("indicatorText", text);
    // A permanent widget stays in view while the status bar shows a message; an ordinary one would
    // be hidden by it.
    bar->addPermanentWidget(indicator);
    return indicator;
}

}  // namespace

// The order matters: the router knows its frame before commands are registered, and the
// application's event filter goes in after the bars, because the filter writes to the indicator
// labels that CreateBars makes.
CMainFrame::CMainFrame(CZQCheckSettings &settings, bool largeButtons, QWidget *parent)
    : QMainWindow(parent)
    , m_settings(settings)
    , m_bLargeButtons(largeButtons)
{
    setObjectName(QStringLiteral("ZQCheckClass"));
    setWindowIcon(DefaultDocumentIcon());
    m_router.SetFrame(this);
    // exec() returns when the menu has closed, as OnCharColor needs; a replacement tracker must do
    // the same.
    m_trackPopup = [](QMenu &menu, const QPoint &position) { menu.exec(position); };
    CreateMenus();
    RegisterFrameCommands();
    m_bCreated = CreateBars();
    PreCreateWindow();
    qApp->installEventFilter(this);
    new CWindowHelp(*this);
}

// Asks the parts in turn and returns the first that holds the focus. The view gives a topic only
// together with a document, whose type decides between area, plain and rich text; no focus widget
// at all gives 0.
int CMainFrame::HelpContextOf(const QWidget *focus) const
{
    const auto holds = [focus](const QWidget *part) {
        // isAncestorOf() is false for the widget itself, so a part that has the focus directly
        // needs the separate comparison.
        return part != nullptr && focus != nullptr && (part == focus || part->isAncestorOf(focus));
    };
    if (holds(m_findingsPanel))
        return HELP_CHECK_RESULTS;
    if (holds(m_formatBar))
        return HELP_FORMAT_BAR;
    if (holds(m_ruler))
        return HELP_RULER;
    if (holds(m_view) && m_document != nullptr) {
        if (m_document->m_nType == DOCTYPE_AREA)
            return HELP_AREA_TEXT;
        return IsPlainTextCode(m_document->m_nType) ? HELP_PLAIN_TEXT : HELP_RICH_TEXT;
    }
    return 0;
}

// Only F1 without modifiers is taken; Shift+F1, for instance, goes on to the base class. A context
// of 0 opens the contents instead of a topic.
void CMainFrame::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_F1 || event->modifiers() != Qt::NoModifier) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    const int context = HelpContextOf(QApplication::focusWidget());
    zq::WinHelp(unsigned(context), context != 0 ? HELP_CONTEXT : HELP_FINDER);
    event->accept();
}

CMainFrame::~CMainFrame()
{
    // The format bar outlives this part of the frame; it must not call back into it.
    if (m_formatBar != nullptr)
        m_formatBar->SetOwner(nullptr);
}

// On failure it returns at once, leaving the members further down null, so IsCreated must be
// checked before the frame is used.
bool CMainFrame::CreateBars()
{
    m_toolBar = new CToolBar(ID_VIEW_TOOLBAR, zq::LoadString(IDS_STANDARD_BAR), m_router, this);
    // The images match the table's commands in order, skipping separators: 17 images serve the 22
    // entries. All are loaded even when fewer buttons show, so OnPenToggle can lengthen the bar
    // later.
    if (!m_toolBar->LoadBitmap(ToolbarImages())
        || !m_toolBar->SetButtons(kToolbarButtons,
                                  kPenWindows ? kButtonsWithPen : kButtonsWithoutPen)) {
        return false;
    }
    // Both settings leave the same room around the image: 31 - 24 and 23 - 16 are 7 across, 30 -
    // 24 and 22 - 16 are 6 down.
    if (m_bLargeButtons)
        m_toolBar->SetSizes(QSize(31, 30), QSize(24, 24));
    else
        m_toolBar->SetSizes(QSize(23, 22), QSize(16, 16));

    m_formatBar = new CFormatToolBar(m_router, this);
    if (!m_formatBar->Create(m_bLargeButtons))
        return false;
    m_formatBar->SetOwner(this);
    // A font installed or removed while the program runs shows in the list at once.
    connect(qApp, &QGuiApplication::fontDatabaseChanged, m_formatBar,
            &CFormatToolBar::OnPrinterChanged);

    statusBar()->setObjectName(QStringLiteral("StatusBar%1").arg(ID_VIEW_STATUS_BAR));
    m_capsIndicator = AddIndicator(statusBar(), ID_INDICATOR_CAPS, QStringLiteral("CAP"));
    m_numIndicator = AddIndicator(statusBar(), ID_INDICATOR_NUM, QStringLiteral("NUM"));
    SetMessageText(zq::LoadString(IDS_IDLE_MESSAGE));
    // When a prompt goes away, the idle prompt comes back.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString &message) {
        // Showing the idle prompt raises this signal again, but with text in it, so the exchange
        // ends after one round.
        if (message.isEmpty())
            statusBar()->showMessage(zq::LoadString(IDS_IDLE_MESSAGE));
    });

    // Created after the docked bars, the ruler sits in the last row, directly above the text.
    m_ruler = new CRulerControlBar(this);
    // The unit is looked up at each call, not copied, so a changed setting takes effect the next
    // time the ruler asks.
    m_ruler->SetUnitIndex([this] { return m_settings.m_nUnitIndex; });
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    // The breaks give the toolbar, the format bar and the ruler a row each, in the order they are
    // added.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_formatBar);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_ruler);
    // The check results sit below the text.
    m_findingsPanel = new CFindingsPanel(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_findingsPanel);
    resizeDocks({m_findingsPanel}, {140}, Qt::Vertical);
    // The outline of the area stands beside the text.
    m_outlinePane = new COutlinePane(this);
    addDockWidget(Qt::LeftDockWidgetArea, m_outlinePane);
    resizeDocks({m_outlinePane}, {260}, Qt::Horizontal);
    // The room map sits beside the text, hidden until the builder asks for it.
    m_mapBar = new QDockWidget(tr("Map"), this);
    m_mapBar->setObjectName(QStringLiteral("MapBar"));
    m_roomMap = new CRoomMapPane(m_mapBar);
    m_mapBar->setWidget(m_roomMap);
    addDockWidget(Qt::RightDockWidgetArea, m_mapBar);
    resizeDocks({m_mapBar}, {420}, Qt::Horizontal);
    m_mapBar->hide();
    // Taken once all bars are in place and the map is hidden, since OnDocTypeBars falls back on
    // exactly this state. A bar added after this line would be missing from it.
    m_defaultLayout = saveBarLayout(*this, Bars());
    // Registered here rather than in RegisterFrameCommands, because the handlers capture the bar
    // pointers and these exist only now.
    AddBarCommand(ID_VIEW_TOOLBAR, m_toolBar);
    AddBarCommand(ID_VIEW_FORMATBAR, m_formatBar);
    AddBarCommand(ID_VIEW_RULER, m_ruler);
    AddBarCommand(ID_VIEW_STATUS_BAR, statusBar());
    AddBarCommand(ID_VIEW_CHECK_RESULTS, m_findingsPanel);
    AddBarCommand(ID_VIEW_OUTLINE, m_outlinePane);
    AddBarCommand(ID_VIEW_ROOM_MAP, m_mapBar);
    // Fills the panes at the start, without waiting for the first key press.
    UpdateIndicators(zq::ReadKeyboardLocks());
    return true;
}

// A saved place that no longer fits, for example after a screen was removed, is dropped: the
// window opens at 720 by 540 and the window system chooses where.
void CMainFrame::PreCreateWindow()
{
    const QRect &saved = m_settings.m_rcMainWindow;
    if (PlacementFits(saved, ScreenGeometries()))
        setGeometry(saved);
    else
        resize(720, 540);
}

// The second corner lies one pixel beyond the rectangle's last one. A 1920 by 1080 rectangle at
// (0, 0) therefore does not fit a single screen of that size, as (1920, 1080) is off it, while
// 1919 by 1079 fits. The corners may be on different screens; an empty screen list fits nothing.
bool CMainFrame::PlacementFits(const QRect &rectangle, const QList<QRect> &screens)
{
    if (rectangle.width() <= 0 || rectangle.height() <= 0)
        return false;
    const QPoint bottomRight = rectangle.topLeft() + QPoint(rectangle.width(), rectangle.height());
    const auto onSomeScreen = [&screens](const QPoint &corner) {
        return std::any_of(screens.begin(), screens.end(),
                           [&corner](const QRect &screen) { return screen.contains(corner); });
    };
    return onSomeScreen(rectangle.topLeft()) && onSomeScreen(bottomRight);
}

// Saving and restoring a layout both use this list, so a new bar has to be added here to be kept.
// Call it after CreateBars has succeeded; before that the members are null.
QList<QWidget *> CMainFrame::Bars() const
{
    return {m_toolBar, m_formatBar, m_ruler, statusBar(), m_findingsPanel, m_outlinePane, m_mapBar};
}

// The window takes ownership of the view as its central widget. The document is only pointed to,
// so it must live as long as the frame uses it.
void CMainFrame::SetViewAndDocument(CZQCheckView *view, CZQCheckDoc *document)
{
    m_view = view;
    m_document = document;
    setCentralWidget(view);
    view->SetCommandRouter(&m_router);
    // Drags over a text widget are delivered to its viewport, which is why eventFilter compares
    // with that and not with the view.
    view->viewport()->installEventFilter(this);
    m_router.SetView(view);
    m_router.SetDocument(document);
    connect(document, &CRichEditDoc::TitleChanged, this, &CMainFrame::UpdateTitle);
    // This follows the QTextDocument the view has now; giving the view another one later would
    // leave the title's modified mark without updates.
    connect(view->document(), &QTextDocument::modificationChanged, this, &CMainFrame::UpdateTitle);
    // The buttons follow what the text allows, as the menus do when they open.
    connect(view, &QTextEdit::selectionChanged, &m_router, &zq::CommandRouter::UpdateActions);
    connect(view, &QTextEdit::undoAvailable, &m_router, &zq::CommandRouter::UpdateActions);
    connect(view, &QTextEdit::redoAvailable, &m_router, &zq::CommandRouter::UpdateActions);
    connect(view, &QTextEdit::copyAvailable, &m_router, &zq::CommandRouter::UpdateActions);
    // The caret moving into other formatting changes which buttons show pressed.
    connect(view, &CRichEditView::SelectionFormatsChanged, &m_router,
            &zq::CommandRouter::UpdateActions);
    connect(view, &CRichEditView::SelectionFormatsChanged, m_formatBar,
            &CFormatToolBar::OnUpdateCmdUI);
    // The ruler polls the view whenever what it shows may have changed.
    connect(view, &CRichEditView::SelectionFormatsChanged, m_ruler,
            &CRulerControlBar::OnUpdateCmdUI, Qt::QueuedConnection);
    // Queued, so the ruler looks at the view once control is back in the event loop and not in the
    // middle of an edit. The scroll bar below is connected directly, which moves the ruler along
    // with the text.
    connect(view, &QTextEdit::textChanged, m_ruler, &CRulerControlBar::OnUpdateCmdUI,
            Qt::QueuedConnection);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, m_ruler,
            &CRulerControlBar::OnUpdateCmdUI);
    m_ruler->SetView(view);
    // The document may have got its title before the signals were connected, so the caption is
    // brought up to date by hand.
    UpdateTitle();
    view->setFocus();
}

void CMainFrame::SetMessageText(const QString &text)
{
    statusBar()->showMessage(text);
    // Paints now, so the message is seen even if the caller goes on to long work without returning
    // to the event loop.
    statusBar()->repaint();
}

void CMainFrame::UpdateIndicators(const zq::KeyboardLocks &locks)
{
    const auto show = [](QLabel *indicator, bool on) {
        indicator->setText(on ? indicator->property("indicatorText").toString() : QString());
    };
    show(m_capsIndicator, locks.capsLock);
    show(m_numIndicator, locks.numLock);
}

// Without a view the notification goes back to the format bar unanswered.
void CMainFrame::OnFormatBarNotify(FormatBarNotify &notify)
{
    if (m_view)
        AnswerFormatBarNotify(*m_view, notify);
}

// Call with 0 before leaving a type and with another value on entering one. The layout is a
// reference into the settings, so assigning to it is what stores it.
void CMainFrame::OnDocTypeBars(int wParam, int lParam)
{
    if (lParam == -1)
        return;
    QByteArray &layout = m_settings.GetTypeDockState(lParam, true);
    if (wParam == 0) {
        layout = saveBarLayout(*this, Bars());
        return;
    }
    setWindowIcon(TypeIcon(lParam));
    // A type without a layout of its own (or with one this program cannot read) gets the
    // bars as they first were, so rich text is never left without the bars a plain-text
    // document hid, less those the type does without.
    if (!restoreBarLayout(*this, Bars(), layout)) {
        // The hiding below has to follow this call, which brings back the bars' first visibility.
        // It applies to the fallback alone: a layout the type saved itself is restored as it was,
        // even if it shows the format bar for plain text.
        restoreBarLayout(*this, Bars(), m_defaultLayout);
        if (IsPlainTextCode(lParam)) {
            m_formatBar->hide();
            m_ruler->hide();
        }
        if (!m_settings.GetTypeOptions(lParam).m_bAreaToolsDefault) {
            m_findingsPanel->hide();
            m_outlinePane->hide();
        }
    }
    // A new unit from the options sheet shows at once.
    m_ruler->OnUpdateCmdUI();
    emit DocTypeBarsRestored(lParam);
}

// Only the document's own path is converted here; the caller passes one already in comparable
// form. An empty path is refused first, so it cannot match a document that has no path yet.
bool CMainFrame::OnOpenMessage(const QString &path) const
{
    if (path.isEmpty() || m_document == nullptr)
        return false;
    return zq::SamePath(zq::ComparablePath(m_document->GetPathName()), path);
}

void CMainFrame::BringToFront()
{
    if (isMinimized())
        showNormal();
    // raise() changes the stacking order and activateWindow() asks for the keyboard focus; neither
    // does the work of the other.
    raise();
    activateWindow();
}

// Without a view the menu is built from a default format. The menu is a local object, so the
// tracker must not return before it closes.
void CMainFrame::OnCharColor()
{
    CColorPopupMenu popup(m_view ? m_view->GetCharFormatSelection() : CCharFormat(), this);
    for (QAction *item : popup.actions()) {
        // Each item carries its command ID as data, and choosing it runs that command through the
        // router like a button or menu would.
        const int id = item->data().toInt();
        connect(item, &QAction::triggered, &m_router, [this, id] { m_router.Execute(id); });
    }
    const int index = m_formatBar->CommandToIndex(ID_CHAR_COLOR);
    const QRect button = m_formatBar->GetItemRect(index);
    // bottomLeft() is still inside the button, so one more pixel puts the menu directly under it:
    // a button with top 2 and height 22 ends at 23, and the menu starts at 24. With the bar hidden
    // or the button without a rectangle, the menu opens at the mouse pointer.
    const QPoint position = m_formatBar->isVisible() && !button.isEmpty()
        ? m_formatBar->mapToGlobal(button.bottomLeft() + QPoint(0, 1))
        : QCursor::pos();
    m_trackPopup(popup, position);
}

// The member holds what the next press takes away. The first press shows 22 - 0 entries and sets
// it to 5; the second shows 22 - 5 = 17, which still include Pen, and sets it back to 0.
void CMainFrame::OnPenToggle()
{
    m_toolBar->SetButtons(kToolbarButtons, kAllButtons - m_nKeystrokeButtons);
    m_nKeystrokeButtons = m_nKeystrokeButtons == 0 ? kKeystrokeButtons : 0;
    m_toolBar->update();
}

void CMainFrame::RegisterFrameCommands()
{
    // Goes through closeEvent, so leaving by command asks about unsaved changes just as closing
    // the window does.
    OnCommand(ID_APP_EXIT, [this] { close(); });
    OnCommand(ID_CHAR_COLOR, [this] { OnCharColor(); });
    // Every help command opens the contents page.
    for (const int id : {ID_HELP_INDEX, ID_HELP_FINDER, ID_HELP, ID_DEFAULT_HELP})
        OnCommand(id, [] { zq::WinHelp(0, HELP_FINDER); });
    OnCommand(ID_PEN_TOGGLE, [this] { OnPenToggle(); });
}

// Tests isHidden() and not isVisible(), because a bar is also not visible while the frame itself
// is not shown; isHidden() tells whether the bar itself was put away.
void CMainFrame::AddBarCommand(int id, QWidget *bar)
{
    OnCommand(id, [bar] { bar->setVisible(bar->isHidden()); });
    OnUpdateCommand(id, [bar](CCmdUI &ui) { ui.SetCheck(bar->isHidden() ? 0 : 1); });
}

void CMainFrame::UpdateTitle()
{
    if (!m_document)
        return;
    const QString title =
        m_document->GetTitle().isEmpty() ? zq::LoadString(IDS_UNTITLED) : m_document->GetTitle();
    // Qt needs the "[*]" to know where the modified mark goes; setWindowModified below turns the
    // mark on or off.
    setWindowTitle(title + QStringLiteral("[*] - ") + zq::LoadString(IDS_APP_TITLE));
    setWindowModified(m_document->IsModified());
}

// A minimized, maximized or full-screen window leaves the stored rectangle alone, so it keeps the
// place to return to. geometry() leaves out the window's frame, which matches setGeometry in
// PreCreateWindow.
void CMainFrame::KeepRestoredPlace()
{
    if ((windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0) {
        m_settings.m_rcMainWindow = geometry();
    }
}

void CMainFrame::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    KeepRestoredPlace();
}

void CMainFrame::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    KeepRestoredPlace();
}

void CMainFrame::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    switch (event->type()) {
    case QEvent::WindowStateChange:
        // Only a maximized window counts: minimizing one clears the flag.
        m_settings.m_bFrameMaximized = windowState() == Qt::WindowMaximized;
        // Records the place when the window is back to normal, even if no move or resize event
        // follows the change of state.
        KeepRestoredPlace();
        break;
    case QEvent::ApplicationPaletteChange:
        // The ruler draws in the system's colours.
        m_ruler->OnSysColorChange();
        break;
    default:
        break;
    }
}

void CMainFrame::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Every button shows whether it is enabled and pressed before the first paint.
    m_router.UpdateActions();
    // The format bar and the ruler have update functions of their own besides the router's
    // actions.
    m_formatBar->OnUpdateCmdUI();
    m_ruler->OnUpdateCmdUI();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent *event)
{
    if (IsFileDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        QMainWindow::dragEnterEvent(event);
}

// Also called by eventFilter for drops on the text. Without an opener set, the drop is accepted
// and nothing is opened.
void CMainFrame::dropEvent(QDropEvent *event)
{
    if (!IsFileDrop(event->mimeData())) {
        QMainWindow::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // Only the first dropped file is opened.
    const QString path = event->mimeData()->urls().first().toLocalFile();
    if (m_openDocumentFile)
        m_openDocumentFile(path);
}

// Installed on the application as well as on the viewport, so it sees events of every widget and
// must pass on whatever it does not handle.
bool CMainFrame::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ApplicationActivate:
        // Activation counts as well, since a lock key may have been pressed while another program
        // had the keyboard.
        UpdateIndicators(zq::ReadKeyboardLocks());
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // Files from the file manager are opened by the window, not pasted into the text.
        if (m_view && watched == m_view->viewport() && acceptDrops()) {
            // The cast holds for all three events, because Qt derives the drag-enter and drag-move
            // events from QDropEvent.
            auto *drop = static_cast<QDropEvent *>(event);
            if (IsFileDrop(drop->mimeData())) {
                if (event->type() == QEvent::Drop)
                    dropEvent(drop);
                else
                    drop->acceptProposedAction();
                // Stops the event here; passed on, the text widget would handle the drop itself.
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// A false SaveModified keeps the window open with nothing closed. Otherwise PreCloseFrame must run
// before OnCloseDocument, while the document and its bars are still there to be read.
void CMainFrame::closeEvent(QCloseEvent *event)
{
    if (m_document && !m_document->SaveModified()) {
        event->ignore();
        return;
    }
    // The document type's options are kept before the window and its text go away.
    if (m_document) {
        m_document->PreCloseFrame();
        m_document->OnCloseDocument();
    }
    event->accept();
}
