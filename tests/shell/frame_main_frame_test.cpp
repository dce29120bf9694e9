/*
 * Tests the main window inside a running application: its bars and their buttons, the status bar,
 * the saved window place, dropped files, the colour menu and the recent-file list. Most tests act
 * as a user would, through the command router or with events sent to a widget, and then read the
 * widgets, the document or the settings. Bar layouts belong to the document type, so the order in
 * which files are opened and bars hidden is part of what those tests check. Messages go to a
 * script that the tests can read.
 */
#include "app_test_support.h"

#include "doc/doc_types.h"
#include "doc/zqcheck_doc.h"
#include "frame/format_bar.h"
#include "frame/frame_images.h"
#include "frame/main_frame.h"
#include "frame/ruler_bar.h"
#include "platform/command_ids.h"
#include "platform/message_box.h"
#include "platform/tool_bar.h"
#include "view/zqcheck_view.h"

#include <QDropEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>

namespace {

// The tooltips of a bar's buttons, in order.
QStringList Tooltips(const QToolBar &bar)
{
    // Separators are skipped, so an index into this list is lower than the button's index on the
    // bar once a separator has passed.
    QStringList tips;
    for (const QAction *action : bar.actions()) {
        if (!action->isSeparator())
            tips << action->toolTip();
    }
    return tips;
}

// Compares the pixels at one size, since QIcon has no equality of its own and two icons made from
// the same picture are separate objects.
bool SameImage(const QIcon &left, const QIcon &right)
{
    return left.pixmap(32).toImage() == right.pixmap(32).toImage();
}

class Frame : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        ASSERT_TRUE(m_app.InitInstance({}));
        m_frame = m_app.GetMainFrame();
    }

    // Sends a drop of `paths` from the file manager onto the window.
    void DropFiles(const QStringList &paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPoint inside(m_frame->width() / 2, m_frame->height() / 2);
        // The drop follows an accepted enter event, as in a real drag. If the enter is refused,
        // the assertion leaves this helper before a drop is sent, and the test goes on with a
        // failure recorded.
        QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_frame, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_frame, &drop);
    }

    // Declared before the application, so it is in place when the application starts and is still
    // there when the application is destroyed.
    zq::ScopedMessageBoxScript m_boxes;
    CZQCheckApp m_app;
    CMainFrame *m_frame = nullptr;
};

TEST_F(Frame, ToolbarShowsFifteenEntriesWithTheirTooltipsAndImages)
{
    const CToolBar &bar = *m_frame->ToolBar();
    EXPECT_EQ(bar.objectName(), QStringLiteral("ToolBar59392"));
    EXPECT_EQ(bar.windowTitle(), QStringLiteral("Standard"));
    ASSERT_EQ(bar.GetCount(), 15);
    // The indexes count separators: eleven buttons and four separators make the fifteen entries,
    // and Print is at 4 because a separator takes 3. Index 14 carries ID_INSERT_DATE_TIME, and its
    // tooltip is "Check Area".
    const struct {
        int index;
        int id;
    } buttons[] = {{0, ID_FILE_NEW},          {1, ID_FILE_OPEN},          {2, ID_FILE_SAVE},
                   {4, ID_FILE_PRINT_DIRECT}, {5, ID_FILE_PRINT_PREVIEW}, {7, ID_EDIT_FIND},
                   {9, ID_EDIT_CUT},          {10, ID_EDIT_COPY},         {11, ID_EDIT_PASTE},
                   {12, ID_EDIT_UNDO},        {14, ID_INSERT_DATE_TIME}};
    for (const auto &button : buttons) {
        EXPECT_EQ(bar.CommandToIndex(button.id), button.index) << button.id;
        // The very same action object as the router's, so a command enabled or checked there
        // changes on the bar too.
        EXPECT_EQ(bar.actions().at(button.index), m_frame->Router().Action(button.id));
    }
    for (const int separator : {3, 6, 8, 13})
        EXPECT_TRUE(bar.actions().at(separator)->isSeparator()) << separator;
    EXPECT_EQ(Tooltips(bar),
              (QStringList{"New", "Open", "Save", "Print", "Print Preview", "Find", "Cut", "Copy",
                           "Paste", "Undo", "Check Area"}));
    for (const QAction *action : bar.actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().pixmap(16).isNull()) << action->toolTip().toStdString();
        }
    }
    // A button's prompt shows in the status bar while the pointer is over it.
    EXPECT_EQ(m_frame->Router().Action(ID_FILE_PRINT_DIRECT)->statusTip(),
              QStringLiteral("Prints the active document with the current settings"));
}

TEST_F(Frame, PenShowsAllTwentyTwoEntriesThenSeventeenInTurn)
{
    const CToolBar &bar = *m_frame->ToolBar();
    // The bar starts with 15 entries. The first toggle gives 22 and the second 17, not 15: the pen
    // button and the separator before it stay. After four toggles the bar is short again, so the
    // fifth one below brings back the 22.
    for (const int expected : {22, 17, 22, 17}) {
        ASSERT_TRUE(m_frame->Router().Execute(ID_PEN_TOGGLE));
        EXPECT_EQ(bar.GetCount(), expected);
    }
    ASSERT_TRUE(m_frame->Router().Execute(ID_PEN_TOGGLE));
    EXPECT_EQ(bar.CommandToIndex(ID_PEN_TOGGLE), 16);
    EXPECT_EQ(bar.CommandToIndex(ID_PEN_LENS), 21);
    // The eleven tooltips skipped are those of the standard buttons. The six left belong to the
    // indexes 16 to 21.
    EXPECT_EQ(Tooltips(bar).mid(11),
              (QStringList{"Pen", "Period", "Space", "Backspace", "New Line", "Edit Text"}));
}

TEST_F(Frame, BarsComeInTheirOrderWithTheirIdsAndPlaces)
{
    const QList<QToolBar *> bars = m_frame->findChildren<QToolBar *>();
    ASSERT_EQ(bars.size(), 3);
    EXPECT_EQ(bars[0]->objectName(), QStringLiteral("ToolBar59392"));
    EXPECT_EQ(bars[1]->objectName(), QStringLiteral("ToolBar59396"));
    EXPECT_EQ(bars[2]->objectName(), QStringLiteral("Ruler59397"));
    EXPECT_EQ(m_frame->statusBar()->objectName(), QStringLiteral("StatusBar59393"));

    const CFormatToolBar &format = *m_frame->FormatBar();
    EXPECT_EQ(format.windowTitle(), QStringLiteral("Formatting"));
    EXPECT_EQ(format.allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
    EXPECT_EQ(m_frame->ToolBar()->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_FALSE(m_frame->Ruler()->isMovable());
    EXPECT_FALSE(m_frame->Ruler()->isFloatable());
    for (QToolBar *bar : bars) {
        EXPECT_EQ(m_frame->toolBarArea(bar), Qt::TopToolBarArea);
        // A break before a bar puts it on a new row. The first bar begins the area anyway, so it
        // may do without one.
        EXPECT_TRUE(m_frame->toolBarBreak(bar) || bar == bars[0]);
    }
    EXPECT_EQ(Tooltips(format),
              (QStringList{"Font", "Font Size", "Bold", "Italic", "Underline", "Color",
                           "Align Left", "Center", "Align Right", "Bullets"}));
}

TEST(FrameButtons, LargeScreensGetTwentyFourPixelImagesInLargerButtons)
{
    EnsureApplication();
    // The button adds 7 pixels to the image's width and 6 to its height: 16 gives 23 by 22, and 24
    // gives 31 by 30.
    const struct {
        bool large;
        QSize image;
        QSize button;
    } cases[] = {{false, {16, 16}, {23, 22}}, {true, {24, 24}, {31, 30}}};
    for (const auto &c : cases) {
        CZQCheckSettings settings;
        CMainFrame frame(settings, c.large);
        // The casts give the two different bar classes one common type, which the braced list
        // needs.
        for (QToolBar *bar : {static_cast<QToolBar *>(frame.ToolBar()),
                              static_cast<QToolBar *>(frame.FormatBar())}) {
            EXPECT_EQ(bar->iconSize(), c.image) << c.large;
            // The format bar's first button follows its two boxes.
            const int first = bar == frame.FormatBar() ? 4 : 0;
            const auto *button =
                qobject_cast<QToolButton *>(bar->widgetForAction(bar->actions().at(first)));
            // The cast gives null when the entry is not a plain tool button, as with the font and
            // size boxes; the assertion stops before the null would be used.
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->size(), c.button) << c.large;
        }
    }
}

TEST_F(Frame, StatusBarShowsTheLockKeysThatAreOn)
{
    const auto *caps = m_frame->statusBar()->findChild<QLabel *>("Indicator59137");
    const auto *num = m_frame->statusBar()->findChild<QLabel *>("Indicator59138");
    ASSERT_NE(caps, nullptr);
    ASSERT_NE(num, nullptr);
    // The second value is Caps Lock and the third Num Lock. The first is on in both calls and must
    // not change either label.
    m_frame->UpdateIndicators({true, true, false});
    EXPECT_EQ(caps->text(), QStringLiteral("CAP"));
    // A lock that is off empties its label; the label itself stays in the status bar.
    EXPECT_EQ(num->text(), QString());
    m_frame->UpdateIndicators({true, false, true});
    EXPECT_EQ(caps->text(), QString());
    EXPECT_EQ(num->text(), QStringLiteral("NUM"));
}

TEST_F(Frame, ViewMenuTogglesEachBarAndChecksItsItem)
{
    const struct {
        int id;
        QWidget *bar;
    } cases[] = {{ID_VIEW_TOOLBAR, m_frame->ToolBar()},
                 {ID_VIEW_STATUS_BAR, m_frame->statusBar()},
                 {ID_VIEW_FORMATBAR, m_frame->FormatBar()},
                 {ID_VIEW_RULER, m_frame->Ruler()}};
    for (const auto &c : cases) {
        // Starts from whatever state the bar is in, so the test does not rely on which bars show
        // at first. isHidden reports the bar's own state even while the window around it is not on
        // the screen.
        const bool shown = !c.bar->isHidden();
        EXPECT_EQ(m_frame->Router().Update(c.id).m_nCheck, shown ? 1 : 0) << c.id;
        ASSERT_TRUE(m_frame->Router().Execute(c.id));
        EXPECT_EQ(c.bar->isHidden(), shown) << c.id;
        EXPECT_EQ(m_frame->Router().Update(c.id).m_nCheck, shown ? 0 : 1) << c.id;
    }
}

TEST(FramePlacement, SavedRectangleIsUsedOnlyWhenBothCornersAreOnAScreen)
{
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const struct {
        const char *name;
        QRect rectangle;
        bool used;
    } cases[] = {
        {"inside", QRect(100, 100, 800, 600), true},
        {"no width", QRect(100, 100, 0, 600), false},
        {"no height", QRect(100, 100, 800, 0), false},
        {"right edge on the last screen's edge", QRect(2400, 100, 800, 600), false},
        {"bottom edge on the screen's edge", QRect(100, 480, 800, 600), false},
        {"one pixel inside both edges", QRect(100, 479, 800, 600), true},
        {"on the second monitor", QRect(2000, 100, 800, 600), true},
        {"across both monitors", QRect(1500, 100, 800, 600), true},
        {"above every screen", QRect(100, -700, 800, 600), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CMainFrame::PlacementFits(c.rectangle, screens), c.used) << c.name;

    EnsureApplication();
    CZQCheckSettings settings;
    // Both corners, 40, 30 and 540, 430, have to be on the screen the test really runs on, or the
    // frame will not take the rectangle.
    settings.m_rcMainWindow = QRect(40, 30, 500, 400);
    CMainFrame placed(settings, false);
    EXPECT_EQ(placed.geometry(), QRect(40, 30, 500, 400));
}

TEST(FramePlacement, TheWindowKeepsItsRestoredPlaceAndWhetherItIsMaximized)
{
    EnsureApplication();
    CZQCheckSettings settings;
    CMainFrame frame(settings, false);
    frame.show();
    frame.setGeometry(60, 70, 640, 480);
    // The frame writes its place into the settings as it moves, not when it closes.
    EXPECT_EQ(settings.m_rcMainWindow, QRect(60, 70, 640, 480));
    EXPECT_FALSE(settings.m_bFrameMaximized);

    frame.showMaximized();
    EXPECT_TRUE(settings.m_bFrameMaximized);
    // The maximized size must not replace the restored one, or the window would have no smaller
    // place to return to.
    EXPECT_EQ(settings.m_rcMainWindow, QRect(60, 70, 640, 480));
    // Minimizing a maximized window clears the flag, and closing it then keeps it clear.
    frame.showMinimized();
    EXPECT_FALSE(settings.m_bFrameMaximized);
    frame.close();
    EXPECT_FALSE(settings.m_bFrameMaximized);
}

TEST_F(Frame, EachDocumentTypeKeepsItsBarsAndShowsItsIcon)
{
    const QString area = WriteFile(QStringLiteral("docks.are"), "#AREA Docks~\n#$\n");
    const QString rich = WriteFile(QStringLiteral("notes.rtf"), "{\\rtf1 notes}");

    // The first run has no stored layouts: rich text shows every bar.
    ASSERT_TRUE(m_app.OpenDocumentFile(rich));
    EXPECT_FALSE(m_frame->FormatBar()->isHidden());
    EXPECT_FALSE(m_frame->Ruler()->isHidden());
    EXPECT_TRUE(SameImage(m_frame->windowIcon(), DefaultDocumentIcon()));
    // Done while the rich text document is open, so it becomes part of rich text's layout when the
    // next open stores it.
    m_frame->ToolBar()->hide();

    // Plain text hides the format bar and the ruler; the toolbar comes back with the default.
    ASSERT_TRUE(m_app.OpenDocumentFile(area));
    EXPECT_TRUE(m_frame->FormatBar()->isHidden());
    EXPECT_TRUE(m_frame->Ruler()->isHidden());
    EXPECT_TRUE(SameImage(m_frame->windowIcon(), AreaFileIcon()));
    // In the same way this goes into the area file's layout. Rich text must get its own status bar
    // back afterwards, and the area file must find it hidden again.
    m_frame->statusBar()->hide();

    // Each type gets back the bars it was closed with.
    ASSERT_TRUE(m_app.OpenDocumentFile(rich));
    EXPECT_TRUE(m_frame->ToolBar()->isHidden());
    EXPECT_FALSE(m_frame->FormatBar()->isHidden());
    EXPECT_FALSE(m_frame->statusBar()->isHidden());
    ASSERT_TRUE(m_app.OpenDocumentFile(area));
    EXPECT_TRUE(m_frame->statusBar()->isHidden());
    EXPECT_TRUE(m_frame->FormatBar()->isHidden());
    EXPECT_FALSE(m_frame->ToolBar()->isHidden());
}

TEST_F(Frame, ATypesIconAndAStoredLayoutThatShowsTheFormatBar)
{
    // Codes 5 and 6 share the plain text icon, while 1, 4, 9 and 12 all take the default document
    // icon.
    const struct {
        int code;
        QIcon icon;
    } icons[] = {{2, AreaFileIcon()},        {3, WriteIcon()},           {5, PlainTextIcon()},
                 {6, PlainTextIcon()},       {1, DefaultDocumentIcon()}, {4, DefaultDocumentIcon()},
                 {9, DefaultDocumentIcon()}, {12, DefaultDocumentIcon()}};
    for (const auto &c : icons) {
        m_frame->OnDocTypeBars(1, c.code);
        EXPECT_TRUE(SameImage(m_frame->windowIcon(), c.icon)) << c.code;
    }

    // Plain text hides the format bar first, and a stored layout that shows it shows it again.
    m_frame->FormatBar()->show();
    // Stores the layout with the format bar just shown. Going through rich text in between makes
    // the last call a real restore and not a layout left in place.
    m_frame->OnDocTypeBars(0, DOCTYPE_TEXT);
    m_frame->OnDocTypeBars(1, DOCTYPE_RTF);
    m_frame->OnDocTypeBars(1, DOCTYPE_TEXT);
    EXPECT_FALSE(m_frame->FormatBar()->isHidden());
}

TEST_F(Frame, ALayoutThatIsNotOursIsPassedOver)
{
    // The second value needs its length, 4 + 11 = 15, because it starts with nulls that would
    // otherwise end the string at once.
    for (const QByteArray &bad : {QByteArray("garbage"), QByteArray("\0\0\0\x0bZQCheckBars", 15),
                                  QByteArray(4096, '\xff')}) {
        // The function returns a reference to the stored layout, so the assignment replaces it.
        m_app.GetTypeDockState(DOCTYPE_RTF, true) = bad;
        // Hidden first, so that a shown bar proves the type's default was used. The rich text step
        // in turn leaves it shown for the plain text check below.
        m_frame->FormatBar()->hide();
        m_frame->OnDocTypeBars(1, DOCTYPE_RTF);
        EXPECT_FALSE(m_frame->FormatBar()->isHidden());
        m_app.GetTypeDockState(DOCTYPE_TEXT, true) = bad;
        m_frame->OnDocTypeBars(1, DOCTYPE_TEXT);
        EXPECT_TRUE(m_frame->FormatBar()->isHidden());
    }
}

TEST_F(Frame, ADropOpensOnlyTheFirstFile)
{
    const QString first = WriteFile(QStringLiteral("first.are"), "#AREA First~\n#$\n");
    const QString second = WriteFile(QStringLiteral("second.are"), "#AREA Second~\n#$\n");
    const QString third = WriteFile(QStringLiteral("third.are"), "#AREA Third~\n#$\n");
    DropFiles({first, second, third});
    EXPECT_EQ(m_app.GetDocument()->GetPathName(), first);
    // The text is compared as well as the path, since a later file could have replaced the
    // contents.
    EXPECT_EQ(m_app.GetView()->toPlainText(), QStringLiteral("#AREA First~\n#$\n"));
    EXPECT_TRUE(m_boxes.Script().Messages().empty());
}

TEST_F(Frame, AFileDroppedOnTheTextIsOpenedNotPasted)
{
    const QString area = WriteFile(QStringLiteral("docks.are"), "#AREA Docks~\n#$\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(area)});
    // A scroll area gets its drops on the viewport, so the events go there and not to the view or
    // the frame.
    QWidget *text = m_app.GetView()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(text, &enter);
    QDropEvent drop(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(text, &drop);
    EXPECT_EQ(m_app.GetDocument()->GetPathName(), area);
    EXPECT_EQ(m_app.GetView()->toPlainText(), QStringLiteral("#AREA Docks~\n#$\n"));
}

TEST_F(Frame, AFolderOrAMissingFileGetsTheOpenErrorAndTheDocumentStays)
{
    const QString kept = WriteFile(QStringLiteral("kept.are"), "#AREA Kept~\n#$\n");
    ASSERT_TRUE(m_app.OpenDocumentFile(kept));
    // The folder has the ending of an area file, so the name alone cannot tell that it is not one.
    ASSERT_TRUE(QDir(m_scratch.path()).mkdir(QStringLiteral("folder.are")));
    for (const QString &name : {QStringLiteral("folder.are"), QStringLiteral("gone.are")}) {
        // A new script for each name, so that one message is expected for each drop.
        zq::ScopedMessageBoxScript boxes;
        DropFiles({ScratchPath(name)});
        ASSERT_EQ(boxes.Script().Messages().size(), 1u) << name.toStdString();
        EXPECT_FALSE(boxes.Script().Messages()[0].text.isEmpty());
        EXPECT_EQ(m_app.GetDocument()->GetPathName(), kept) << name.toStdString();
        EXPECT_EQ(m_app.GetView()->toPlainText(), QStringLiteral("#AREA Kept~\n#$\n"));
    }
}

TEST_F(Frame, ColorDropsTheColourMenuBelowTheFormatBarsButton)
{
    ASSERT_TRUE(
        m_app.OpenDocumentFile(WriteFile(QStringLiteral("notes.rtf"), "{\\rtf1 colour me}")));
    // The button needs a laid-out window for its place on the screen to mean anything.
    m_frame->show();
    QStringList labels;
    QPoint shownAt;
    // The tracker is called instead of showing the menu, which would wait for a user. It notes the
    // labels and the position and then picks an item, so the colour is already applied when
    // Execute returns.
    m_frame->SetPopupTracker([&](QMenu &menu, const QPoint &position) {
        shownAt = position;
        for (QAction *item : menu.actions())
            labels << item->text();
        menu.actions().at(9)->trigger();  // "Red"
    });
    m_app.GetView()->SetSel(0, 6);
    ASSERT_TRUE(m_frame->Router().Execute(ID_CHAR_COLOR));

    EXPECT_EQ(labels,
              (QStringList{"Black", "Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Gray",
                           "Silver", "Red", "Lime", "Yellow", "Blue", "Fuchsia", "Aqua", "White",
                           "Automatic"}));
    const CFormatToolBar &bar = *m_frame->FormatBar();
    const QRect button = bar.GetItemRect(bar.CommandToIndex(ID_CHAR_COLOR));
    // The menu lines up with the button's left edge. For the height the test asks just that it
    // opens below the button's top.
    EXPECT_EQ(shownAt.x(), bar.mapToGlobal(button.bottomLeft()).x());
    EXPECT_GT(shownAt.y(), bar.mapToGlobal(button.topLeft()).y());
    EXPECT_EQ(m_app.GetView()->GetCharFormatSelection().crTextColor, RGB(255, 0, 0));
}

TEST_F(Frame, TheFormatBarFollowsTheCaretAndItsBoxesApplyToTheText)
{
    ASSERT_TRUE(m_app.OpenDocumentFile(
        WriteFile(QStringLiteral("notes.rtf"),
                  "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 plain \\b\\fs21 bold\\par}")));
    CZQCheckView &view = *m_app.GetView();
    CFormatToolBar &bar = *m_frame->FormatBar();
    // The text reads "plain bold", so 8 is inside the bold word and 1 in the plain one. RTF counts
    // half-points: fs21 is 10.5 and fs24 is 12. The bar is read straight after SetSel, with no
    // update called by the test.
    view.SetSel(8, 8);
    EXPECT_TRUE(m_frame->Router().Action(ID_CHAR_BOLD)->isChecked());
    EXPECT_EQ(bar.FontSizeBox()->currentText(), QStringLiteral("10.5"));
    view.SetSel(1, 1);
    EXPECT_FALSE(m_frame->Router().Action(ID_CHAR_BOLD)->isChecked());
    EXPECT_EQ(bar.FontSizeBox()->currentText(), QStringLiteral("12"));

    // The size typed into the box reaches the selection through the frame.
    view.SetSel(0, 5);
    bar.FontSizeBox()->setEditText(QStringLiteral("20"));
    QFocusEvent leave(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(bar.FontSizeBox(), &leave);
    // 20 points are 400 twips. The value is read from the view, so it proves the size got past the
    // box.
    EXPECT_EQ(view.GetCharFormatSelection().yHeight, 400);
}

}  // namespace

namespace {

// The File menu's recent-file items that are shown, as their labels.
QStringList RecentItems(CMainFrame &frame)
{
    QMenu *file = frame.Menus().at(0);
    // The items are brought up to date when the menu is about to show, so the signal is sent by
    // hand before they are read.
    emit file->aboutToShow();
    QStringList labels;
    for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE4; ++id) {
        const QAction *item = frame.Router().Action(id);
        // Hidden items are left out and disabled ones marked, so a single comparison checks text,
        // order, visibility and state.
        if (item->isVisible())
            labels << (item->isEnabled() ? item->text() : QStringLiteral("(off) ") + item->text());
    }
    return labels;
}

TEST_F(Frame, TheFileMenuListsTheLastFourFilesAndOpensThem)
{
    // With no files yet there is one disabled item that holds the place.
    EXPECT_EQ(RecentItems(*m_frame), QStringList{"(off) Recent File"});
    QStringList paths;
    for (const char *name : {"a.are", "b.are", "c.are", "d.are", "e&f.are"})
        paths << WriteFile(QString::fromLatin1(name), "#$\n");
    for (const QString &path : paths)
        ASSERT_TRUE(m_app.OpenDocumentFile(path));
    // The newest comes first, and the first of the five files has dropped off. The & in the last
    // file's name is doubled because a single one would mark a shortcut letter in a menu.
    EXPECT_EQ(RecentItems(*m_frame),
              (QStringList{"&1 " + paths[4].replace("&", "&&"), "&2 " + paths[3], "&3 " + paths[2],
                           "&4 " + paths[1]}));

    // The third item is paths[2]. Opening it moves it to the front, so the order becomes 2, 4, 3,
    // 1.
    ASSERT_TRUE(m_frame->Router().Execute(ID_FILE_MRU_FILE1 + 2));
    EXPECT_EQ(m_app.GetDocument()->GetPathName(), paths[2]);
    EXPECT_TRUE(RecentItems(*m_frame).first().endsWith("c.are"));

    // A file that has gone gives the open error and leaves the list.
    ASSERT_TRUE(QFile::remove(paths[3]));
    const int goneIndex = int(m_app.Settings().m_recentFiles.Names().indexOf(paths[3]));
    // indexOf gives -1 when the name is missing, which would turn into the command just before the
    // first recent file.
    ASSERT_GE(goneIndex, 0);
    m_frame->Router().Execute(ID_FILE_MRU_FILE1 + goneIndex);
    EXPECT_EQ(m_boxes.Script().Messages().size(), 1u);
    EXPECT_FALSE(m_app.Settings().m_recentFiles.Names().contains(paths[3]));
    // The failed open must leave the document that was open before it.
    EXPECT_EQ(m_app.GetDocument()->GetPathName(), paths[2]);
}

}  // namespace
