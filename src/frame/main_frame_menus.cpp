/*
 * Builds the frame's menu bar and ties its items to the commands of m_router. CreateMenus goes
 * from menu to menu and passes each item through AddCommand, which sets its texts and shortcut and
 * then either binds it to the router or hooks it to the action already held for that id.
 * AddCommand hands the item back, so the caller can make it checkable or replace its status tip.
 * Once the menus stand, CreateMenus collects them through Menus() for the router to update before
 * they show, and only then connects the handler that hides unnamed recent files.
 */
#include "frame/main_frame.h"

#include "platform/command_ids.h"
#include "platform/strings.h"
#include "view/zqcheck_view.h"
#include "workbench/workbench_commands.h"

#include <QMenu>
#include <QMenuBar>

// Adds one item for the command to the menu and returns it for further settings. The label may
// carry a key name after a tab, which Qt shows in the shortcut column without acting on it; the
// key works only through the shortcut argument, so the two have to be kept in step by hand.
QAction *CMainFrame::AddCommand(QMenu *menu, int id, const QString &label,
                                const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(label);
    // The prompt is the part of the command's string before its tooltip.
    action->setStatusTip(zq::ExtractSubString(zq::LoadString(id), 0));
    // Without a second part the tooltip stays unset, and Qt then falls back on the item's own
    // text.
    const QString tip = zq::ExtractSubString(zq::LoadString(id), 1);
    if (!tip.isEmpty())
        action->setToolTip(tip);
    // A standard key such as QKeySequence::Print may have no binding on some platform; the
    // sequence is then empty and the item goes without a shortcut.
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (QAction *primary = m_router.Action(id)) {
        // A second item for the same command follows the first one's state.
        connect(action, &QAction::triggered, &m_router, [this, id] { m_router.Execute(id); });
        // The new item is the context of this connection, so the copying ends when that item is
        // destroyed.
        connect(primary, &QAction::changed, action,
                [action, primary] { action->setEnabled(primary->isEnabled()); });
    } else {
        // The first item made for an id becomes the router's own action for it, the one that
        // Action(id) gives back to the recent-file handler below.
        m_router.BindAction(action, id);
    }
    return action;
}

void CMainFrame::CreateMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    AddCommand(file, ID_FILE_NEW, tr("&New...\tCtrl+N"), QKeySequence::New);
    AddCommand(file, ID_FILE_OPEN, tr("&Open...\tCtrl+O"), QKeySequence::Open);
    AddCommand(file, ID_FILE_SAVE, tr("&Save\tCtrl+S"), QKeySequence::Save);
    AddCommand(file, ID_FILE_SAVE_AS, tr("Save &As..."));
    file->addSeparator();
    AddCommand(file, ID_FILE_PRINT, tr("&Print...\tCtrl+P"), QKeySequence::Print);
    AddCommand(file, ID_FILE_PRINT_PREVIEW, tr("Print Pre&view"));
    AddCommand(file, ID_PAGE_SETUP, tr("Page Set&up..."));
    file->addSeparator();
    AddCommand(file, ID_FILE_SEND_MAIL, tr("Sen&d..."));
    file->addSeparator();
    // The recent-file ids must stay consecutive, as this loop and the one in the aboutToShow
    // handler count through them. The label only holds the place until the update puts a file's
    // name there.
    for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE4; ++id)
        AddCommand(file, id, tr("Recent File"));
    file->addSeparator();
    AddCommand(file, ID_APP_EXIT, tr("E&xit"));

    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    AddCommand(edit, ID_EDIT_UNDO, tr("&Undo\tCtrl+Z"), QKeySequence::Undo);
    // AddCommand takes a single sequence, so the two keys for Redo are set on the returned action.
    // The label names just the first of them.
    AddCommand(edit, ID_EDIT_REDO, tr("&Redo\tCtrl+Y"))
        ->setShortcuts({QKeySequence(tr("Ctrl+Y")), QKeySequence(tr("Ctrl+Shift+Z"))});
    edit->addSeparator();
    AddCommand(edit, ID_EDIT_CUT, tr("Cu&t\tCtrl+X"), QKeySequence::Cut);
    AddCommand(edit, ID_EDIT_COPY, tr("&Copy\tCtrl+C"), QKeySequence::Copy);
    AddCommand(edit, ID_EDIT_PASTE, tr("&Paste\tCtrl+V"), QKeySequence::Paste);
    // The label shows Del, but no shortcut is registered here, so the menu does not take the key
    // away from the widget that has the focus.
    AddCommand(edit, ID_EDIT_CLEAR, tr("Cle&ar\tDel"));
    AddCommand(edit, ID_EDIT_SELECT_ALL, tr("Select A&ll\tCtrl+A"), QKeySequence::SelectAll);
    edit->addSeparator();
    AddCommand(edit, ID_EDIT_FIND, tr("&Find...\tCtrl+F"), QKeySequence::Find);
    AddCommand(edit, ID_EDIT_REPEAT, tr("Find &Next\tF3"), QKeySequence(Qt::Key_F3));
    AddCommand(edit, ID_EDIT_REPLACE, tr("R&eplace...\tCtrl+H"), QKeySequence(tr("Ctrl+H")));
    // The tip set here replaces the prompt that AddCommand took from the command's string. The
    // items below that chain setStatusTip do the same.
    AddCommand(edit, ID_EDIT_GOTO_LINE, tr("&Go To...\tCtrl+G"), QKeySequence(tr("Ctrl+G")))
        ->setStatusTip(tr("Moves the caret to the start of a line"));
    AddCommand(edit, ID_NEXT_FINDING, tr("Ne&xt Finding\tF8"), QKeySequence(Qt::Key_F8))
        ->setStatusTip(tr("Goes to the next finding of the last check"));
    AddCommand(edit, ID_PREVIOUS_FINDING, tr("Pre&vious Finding\tShift+F8"),
               QKeySequence(Qt::SHIFT | Qt::Key_F8))
        ->setStatusTip(tr("Goes to the previous finding of the last check"));
    AddCommand(edit, ID_EDIT_GOTO_VNUM, tr("Go to &Vnum...\tCtrl+Shift+G"),
               QKeySequence(tr("Ctrl+Shift+G")))
        ->setStatusTip(tr("Goes to the room, mobile or object of a vnum"));
    AddCommand(edit, ID_GOTO_DEFINITION, tr("Go to &Definition\tF12"), QKeySequence(Qt::Key_F12))
        ->setStatusTip(tr("Goes to what the vnum at the caret names"));
    AddCommand(edit, ID_FIND_USES, tr("Find &Uses\tShift+F12"),
               QKeySequence(Qt::SHIFT | Qt::Key_F12))
        ->setStatusTip(tr("Lists the exits, resets, shops and specials that name the vnum"));
    AddCommand(edit, ID_COMPLETE_NAME, tr("Complete &Name\tCtrl+Space"),
               QKeySequence(Qt::CTRL | Qt::Key_Space))
        ->setStatusTip(tr("Offers the named constants that fit the field at the caret"));
    edit->addSeparator();
    AddCommand(edit, ID_OLE_EDIT_LINKS, tr("Lin&ks..."));
    AddCommand(edit, ID_OLE_EDIT_PROPERTIES, tr("Object P&roperties"));

    QMenu *view = menuBar()->addMenu(tr("&View"));
    // A QAction shows a check mark only when it is checkable, so the items that stand for an on or
    // off state are made so here.
    AddCommand(view, ID_VIEW_TOOLBAR, tr("&Toolbar"))->setCheckable(true);
    AddCommand(view, ID_VIEW_FORMATBAR, tr("&Format Bar"))->setCheckable(true);
    AddCommand(view, ID_VIEW_RULER, tr("&Ruler"))->setCheckable(true);
    AddCommand(view, ID_VIEW_STATUS_BAR, tr("&Status Bar"))->setCheckable(true);
    AddCommand(view, ID_VIEW_CHECK_RESULTS, tr("Check Res&ults"))->setCheckable(true);
    AddCommand(view, ID_VIEW_OUTLINE, tr("Outli&ne"))->setCheckable(true);
    AddCommand(view, ID_VIEW_ROOM_MAP, tr("&Map"))->setCheckable(true);
    AddCommand(view, ID_VIEW_LINE_NUMBERS, tr("&Line Numbers"))->setCheckable(true);
    AddCommand(view, ID_VIEW_AREA_HIGHLIGHT, tr("Area &Highlighting"))->setCheckable(true);
    view->addSeparator();
    AddCommand(view, ID_VIEW_OPTIONS, tr("&Options..."));

    QMenu *insert = menuBar()->addMenu(tr("&Insert"));
    // Whatever the id's name suggests, this item is the area check on F7.
    AddCommand(insert, ID_INSERT_DATE_TIME, tr("&Check Area\tF7"), QKeySequence(Qt::Key_F7));
    AddCommand(insert, ID_OLE_INSERT_NEW, tr("&Object..."));
    insert->addSeparator();
    // The labels are translated when this array is built, on each call, so it must not become a
    // static that could be filled before a translator is installed.
    const std::pair<int, QString> records[] = {
        {ID_INSERT_ROOM, tr("&Room")},     {ID_INSERT_MOBILE, tr("&Mobile")},
        {ID_INSERT_OBJECT, tr("O&bject")}, {ID_INSERT_RESET, tr("R&eset")},
        {ID_INSERT_EXIT, tr("E&xit")},
    };
    for (const auto &[id, label] : records)
        AddCommand(insert, id, label)
            ->setStatusTip(tr("Inserts the skeleton of a record at the caret"));

    QMenu *format = menuBar()->addMenu(tr("F&ormat"));
    AddCommand(format, ID_FORMAT_FONT, tr("&Font..."));
    AddCommand(format, ID_FORMAT_BULLET, tr("&Bullet Style"))->setCheckable(true);
    AddCommand(format, ID_FORMAT_PARAGRAPH, tr("&Paragraph..."));
    AddCommand(format, ID_FORMAT_TABS, tr("&Tabs..."));
    format->addSeparator();
    AddCommand(format, ID_CHAR_BOLD, tr("Bold"), QKeySequence::Bold)->setCheckable(true);
    AddCommand(format, ID_CHAR_ITALIC, tr("Italic"), QKeySequence::Italic)->setCheckable(true);
    AddCommand(format, ID_CHAR_UNDERLINE, tr("Underline"), QKeySequence::Underline)
        ->setCheckable(true);
    format->addSeparator();
    AddCommand(format, ID_PARA_LEFT, tr("Left"), QKeySequence(tr("Ctrl+L")))->setCheckable(true);
    AddCommand(format, ID_PARA_CENTER, tr("Center"), QKeySequence(tr("Ctrl+E")))
        ->setCheckable(true);
    AddCommand(format, ID_PARA_RIGHT, tr("Right"), QKeySequence(tr("Ctrl+R")))->setCheckable(true);
    QMenu *color = format->addMenu(tr("&Color"));
    // The colour names come whole from the string table, and AddCommand uses the first part of the
    // same string as the prompt. A second part in such a string would therefore show in the label.
    AddCommand(color, ID_COLOR_AUTO, zq::LoadString(ID_COLOR_AUTO));
    for (int id = ID_COLOR_BLACK; id <= ID_COLOR_WHITE; ++id)
        AddCommand(color, id, zq::LoadString(id));

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    AddCommand(help, ID_HELP_INDEX, tr("&Help Topics"));
    help->addSeparator();
    AddCommand(help, ID_APP_ABOUT, tr("&About ZQCheck"));

    // This has to follow the last addMenu on the menu bar: Menus() returns what is there at the
    // time of the call, so a menu added later would miss the update.
    for (QMenu *menu : Menus())
        m_router.UpdateBeforeShowing(menu);
    // The colour menu hangs below Format and not on the menu bar, so Menus() does not return it
    // and it needs its own call.
    m_router.UpdateBeforeShowing(color);
    // Off where none of its colours can be chosen, as the other formatting commands are.
    m_router.EnableWhileAnyItemIs(color);
    // After the update has named them: recent-file items without a name are hidden.
    connect(file, &QMenu::aboutToShow, this, [this] {
        // Visibility is set anew each time the menu opens, so an item hidden for want of a name
        // comes back once it has one. Qt calls slots in the order they were connected, which is
        // why this connection stays below the loop over Menus().
        for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE4; ++id) {
            if (QAction *item = m_router.Action(id))
                item->setVisible(!item->text().isEmpty());
        }
    });
}

// Returns the top-level menus in menu bar order. Submenus are not followed, and a plain action on
// the bar has no menu and is passed over.
QList<QMenu *> CMainFrame::Menus() const
{
    QList<QMenu *> menus;
    for (QAction *action : menuBar()->actions()) {
        if (action->menu())
            menus.append(action->menu());
    }
    return menus;
}
