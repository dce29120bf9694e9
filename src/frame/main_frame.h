#pragma once
// The main window: menus bound to the command IDs, the toolbar, format bar, ruler and status
// bar around the area view, its place on the screen, the bar layout of each document type,
// and files dropped on it.

#include "doc/doc_collaborators.h"
#include "doc/progress_file.h"
#include "platform/command_routing.h"
#include "platform/keyboard_locks.h"
#include "view/format_bar_notify.h"

#include <QMainWindow>

#include <functional>

class CFindingsPanel;
class COutlinePane;
class CRoomMapPane;
class QDockWidget;
class CFormatToolBar;
class CRulerControlBar;
class CToolBar;
class CZQCheckDoc;
class CZQCheckSettings;
class CZQCheckView;
class QLabel;
class QMenu;

class CMainFrame : public QMainWindow,
                   public CCmdTarget,
                   public CMessageTextTarget,
                   public CDocTypeBarsTarget,
                   public CFormatBarOwner {
    Q_OBJECT
public:
    // Opens a file as the New and Open commands would; false when it failed or was cancelled.
    using OpenDocumentFile = std::function<bool(const QString &path)>;
    // Shows `menu` at `position` (screen coordinates) and returns once it is closed.
    using PopupTracker = std::function<void(QMenu &menu, const QPoint &position)>;

    // The frame keeps its place and the types' bar layouts in `settings`; with
    // `largeButtons` the bars use 24-pixel images.
    CMainFrame(CZQCheckSettings &settings, bool largeButtons, QWidget *parent = nullptr);
    ~CMainFrame() override;

    // Puts `view` in the middle of the window and routes commands through it and `document`.
    void SetViewAndDocument(CZQCheckView *view, CZQCheckDoc *document);
    void SetApplication(CCmdTarget *application) { m_router.SetApplication(application); }
    void SetOpenDocumentFile(OpenDocumentFile open) { m_openDocumentFile = std::move(open); }
    // Replaces how the colour menu is shown (tests pick an item here).
    void SetPopupTracker(PopupTracker tracker) { m_trackPopup = std::move(tracker); }

    // False when a bar could not take its buttons or images; the frame is then unusable.
    bool IsCreated() const { return m_bCreated; }
    CZQCheckView *GetActiveView() const { return m_view; }
    zq::CommandRouter &Router() { return m_router; }
    CToolBar *ToolBar() const { return m_toolBar; }
    CFormatToolBar *FormatBar() const { return m_formatBar; }
    CRulerControlBar *Ruler() const { return m_ruler; }
    CFindingsPanel *FindingsPanel() const { return m_findingsPanel; }
    COutlinePane *OutlinePane() const { return m_outlinePane; }
    // The "Map" bar and the room map it holds.
    QDockWidget *MapBar() const { return m_mapBar; }
    CRoomMapPane *RoomMap() const { return m_roomMap; }

    // The status bar's message pane, repainted at once.
    void SetMessageText(const QString &text) override;
    // wParam 0 keeps the window's bar layout for the document type in lParam, 1 restores it
    // (and shows the type's icon); lParam -1 (no type) changes nothing. A type without a
    // layout gets the bars as they first were, less the format bar and ruler for plain text
    // and the Check Results bar and outline where the type's options leave them out.
    void OnDocTypeBars(int wParam, int lParam) override;
    // The Caps Lock and Num Lock panes show "CAP" and "NUM" while the key is on.
    void UpdateIndicators(const zq::KeyboardLocks &locks);
    // The format bar's notifications go to the active view.
    void OnFormatBarNotify(FormatBarNotify &notify) override;

    // "ZQCheckOpenMessage": true when the active document is the file `path` names (in the
    // comparable form of the instance channel). Opens nothing and changes nothing.
    bool OnOpenMessage(const QString &path) const;
    // Restores a minimized window and brings it to the front.
    void BringToFront();

    // Color (32801): drops the colour menu below the format bar's Color button.
    void OnCharColor();
    // Pen (32812): shows or hides the five keystroke buttons at the end of the toolbar.
    void OnPenToggle();

    // The menu bar's menus, in order: File, Edit, View, Insert, Format, Help.
    QList<QMenu *> Menus() const;

    // True when a saved rectangle may place the window: not empty, and its top-left and
    // bottom-right corners each on one of `screens` (a corner on a screen's right or bottom
    // edge is off it).
    static bool PlacementFits(const QRect &rectangle, const QList<QRect> &screens);

signals:
    // The bars of the document type `code` were put in place (OnDocTypeBars restoring).
    void DocTypeBarsRestored(int code);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // F1 that no part of the window answered: the topic of the part that has the focus.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The help context of the part of the window that holds `focus`; 0 for the contents.
    int HelpContextOf(const QWidget *focus) const;
    bool CreateBars();
    void PreCreateWindow();
    void CreateMenus();
    QAction *AddCommand(QMenu *menu, int id, const QString &label,
                        const QKeySequence &shortcut = QKeySequence());
    void RegisterFrameCommands();
    void AddBarCommand(int id, QWidget *bar);
    void UpdateTitle();
    void KeepRestoredPlace();
    QList<QWidget *> Bars() const;

    CZQCheckSettings &m_settings;
    const bool m_bLargeButtons;
    bool m_bCreated = false;
    zq::CommandRouter m_router;
    CToolBar *m_toolBar = nullptr;
    CFormatToolBar *m_formatBar = nullptr;
    CRulerControlBar *m_ruler = nullptr;
    CFindingsPanel *m_findingsPanel = nullptr;
    COutlinePane *m_outlinePane = nullptr;
    QDockWidget *m_mapBar = nullptr;
    CRoomMapPane *m_roomMap = nullptr;
    QLabel *m_capsIndicator = nullptr;
    QLabel *m_numIndicator = nullptr;
    QByteArray m_defaultLayout;
    int m_nKeystrokeButtons = 0;  // 0 or 5: how many keystroke buttons the next Pen hides
    CZQCheckView *m_view = nullptr;
    CZQCheckDoc *m_document = nullptr;
    OpenDocumentFile m_openDocumentFile;
    PopupTracker m_trackPopup;
};
