#pragma once
// The main window: menus bound to the command IDs, the area view and the status bar line
// that shows command prompts and load and save progress.

#include "doc/doc_collaborators.h"
#include "doc/progress_file.h"
#include "platform/command_routing.h"

#include <QMainWindow>

class CZQCheckDoc;
class CZQCheckView;
class QMenu;

class CMainFrame : public QMainWindow, public CCmdTarget, public CMessageTextTarget,
                   public CDocTypeBarsTarget {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget *parent = nullptr);
    ~CMainFrame() override;

    // Puts `view` in the middle of the window and routes commands through it and `document`.
    void SetViewAndDocument(CZQCheckView *view, CZQCheckDoc *document);
    void SetApplication(CCmdTarget *application) { m_router.SetApplication(application); }

    CZQCheckView *GetActiveView() const { return m_view; }
    zq::CommandRouter &Router() { return m_router; }

    // The status bar's message pane, repainted at once.
    void SetMessageText(const QString &text) override;
    // wParam 0 keeps the window's bar layout for the document type in lParam, 1 restores it;
    // lParam -1 (no type) changes nothing.
    void OnDocTypeBars(int wParam, int lParam) override;

    // The menu bar's menus, in order: File, Edit, View, Insert, Format, Help.
    QList<QMenu *> Menus() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateMenus();
    QAction *AddCommand(QMenu *menu, int id, const QString &label,
                        const QKeySequence &shortcut = QKeySequence());
    void RegisterFrameCommands();
    void UpdateTitle();

    zq::CommandRouter m_router;
    CZQCheckView *m_view = nullptr;
    CZQCheckDoc *m_document = nullptr;
};
