/*
 * Starts the whole application in a scratch folder and drives its text view the way menus, keys,
 * dialogs and the clipboard would. A shared fixture starts the application; tests then send
 * command ids through the main frame's router, or events straight to the view, and read the
 * outcome back from the view's text, formats, menus or undo state. Message boxes, font dialogs and
 * modal dialogs are answered by scoped scripts, which must exist before the command that opens
 * one. The document type decides whether formatting commands run at all, so tests of formatting
 * switch the type first and set the text afterwards.
 */
#include "app_test_support.h"

#include "dialogs/paragraph_dialogs.h"
#include "doc/doc_types.h"
#include "doc/zqcheck_doc.h"
#include "frame/main_frame.h"
#include "platform/command_ids.h"
#include "platform/font_dialog.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "view/format_bar_notify.h"
#include "view/format_compare.h"
#include "view/zqcheck_view.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTimer>
#include <QTimerEvent>

#include <functional>

namespace {

class AreaView : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        // The base prepares its state before the application starts. A failed ASSERT in SetUp
        // makes googletest skip the test body, so tests use m_view without checking it for null.
        ScratchFolderTest::SetUp();
        ASSERT_TRUE(m_app.InitInstance({}));
        m_view = m_app.GetView();
        ASSERT_NE(m_view, nullptr);
    }

    // Execute returns false for a command that is switched off, so a call here also checks that
    // the command is available in the current document type.
    void Run(int id) { EXPECT_TRUE(m_app.GetMainFrame()->Router().Execute(id)) << id; }

    // Replaces the area document with a new document of `type`.
    void NewDocument(int type)
    {
        // The type must be set before OnNewDocument, which takes it from the application. The last
        // check proves that it arrived.
        m_app.m_nTypeForNew = type;
        ASSERT_TRUE(m_app.GetDocument()->OnNewDocument());
        ASSERT_EQ(m_app.GetDocument()->m_nType, type);
    }

    // Leaves an empty selection at the start of the text, so a paragraph command run next acts on
    // the first paragraph.
    void SetText(const QString &text)
    {
        m_view->setPlainText(text);
        m_view->SetSel(0, 0);
    }

    // Format > Color.
    QMenu *ColorSubmenu() const
    {
        // The submenu is recognised by holding the automatic-colour action among its own items, so
        // its title does not matter here.
        const QAction *color = m_app.GetMainFrame()->Router().Action(ID_COLOR_AUTO);
        for (QMenu *menu : m_app.GetMainFrame()->findChildren<QMenu *>()) {
            if (menu->actions().contains(color))
                return menu;
        }
        // ASSERT macros work only in functions returning void, so the failure is recorded by hand.
        ADD_FAILURE() << "no Color submenu";
        return nullptr;
    }

    // Declared before m_app, so it is built first and destroyed last: the script is in place for
    // the application's whole life, its start and shutdown included.
    zq::ScopedMessageBoxScript m_boxes;
    CZQCheckApp m_app;
    // Borrowed from m_app in SetUp and never deleted here.
    CZQCheckView *m_view = nullptr;
};

TEST_F(AreaView, NewAreaDocumentStartsInTenPointCourierUnmodified)
{
    const CCharFormat format = m_view->GetCharFormatSelection();
    EXPECT_EQ(format.szFaceName, QStringLiteral("Courier New"));
    // Heights are in twips, 20 to the point, so 200 is ten points.
    EXPECT_EQ(format.yHeight, 200);
    EXPECT_FALSE(m_view->document()->isModified());
    EXPECT_FALSE(m_view->document()->isUndoAvailable());
}

// Inserting text first makes the document modified and undoable, so the last two checks show that
// ApplyDefaultFormats itself clears both states. It also moves the caret from 3 back to 0.
TEST_F(AreaView, FormattedDefaultsUseTimesAndEmptyTheUndoBuffer)
{
    m_view->insertPlainText(QStringLiteral("abc"));
    m_view->ApplyDefaultFormats(false);
    EXPECT_EQ(m_view->textCursor().position(), 0);
    // An end of -1 means the end of the text, so the format read next covers the letters that were
    // there before the defaults were applied.
    m_view->SetSel(0, -1);
    const CCharFormat format = m_view->GetCharFormatSelection();
    EXPECT_EQ(format.szFaceName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(format.yHeight, 200);
    EXPECT_FALSE(m_view->document()->isModified());
    EXPECT_FALSE(m_view->document()->isUndoAvailable());
}

// IsPlainTextContent judges the whole document, whatever is selected. Alignment does not count
// against plain content, while a single bold character or a picture does.
TEST_F(AreaView, PlainContentSurvivesAlignmentButNotBoldOrObjects)
{
    NewDocument(DOCTYPE_TEXT);
    SetText(QStringLiteral("#AREA Docks~\n#$\n"));
    m_view->ApplyDefaultFormats(true);
    m_view->SetSel(2, 4);
    EXPECT_TRUE(m_view->IsPlainTextContent());
    // The old selection is back afterwards.
    EXPECT_EQ(m_view->textCursor().selectionStart(), 2);
    EXPECT_EQ(m_view->textCursor().selectionEnd(), 4);

    Run(ID_PARA_CENTER);
    EXPECT_TRUE(m_view->IsPlainTextContent());

    m_view->SetSel(0, 1);
    Run(ID_CHAR_BOLD);
    EXPECT_FALSE(m_view->IsPlainTextContent());
    // The command toggles, so the second run takes bold off the same character and the content
    // counts as plain again.
    Run(ID_CHAR_BOLD);
    EXPECT_TRUE(m_view->IsPlainTextContent());

    // This cursor is a copy. Moving it leaves the view's selection on the first character, so the
    // picture at the end is found outside the selection.
    QTextCursor cursor = m_view->textCursor();
    cursor.movePosition(QTextCursor::End);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The image is registered under the name that insertImage refers to, so the document can
    // resolve it without a file.
    m_view->document()->addResource(QTextDocument::ImageResource, QUrl("object"), picture);
    cursor.insertImage(QStringLiteral("object"));
    EXPECT_FALSE(m_view->IsPlainTextContent());
}

// Each case reloads the same text, makes one change and asks for the verdict. Where the formats
// alone should settle it, HoldsOnlyPlainFormats is asked as well.
TEST_F(AreaView, PlainContentIsReadFromTheFormatsOnlyWhenAllArePlain)
{
    const auto picture = [this] {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        m_view->document()->addResource(QTextDocument::ImageResource, QUrl("object"), image);
        m_view->textCursor().insertImage(QStringLiteral("object"));
    };
    const auto indent = [this] {
        CParaFormat format;
        format.dwMask = PFM_STARTINDENT;
        // In twips, 1440 to the inch, this is half an inch.
        format.dxStartIndent = 720;
        m_view->SetParaFormat(format);
    };
    const struct {
        const char *name;
        std::function<void()> change;
        bool plain;
        bool answeredFromFormats;  // a save of a large text needs no walk over it
    } cases[] = {
        {"as loaded", [] {}, true, true},
        {"typed into", [this] { QTest::keyClicks(m_view, "#$"); }, true, true},
        {"centred", [this] { Run(ID_PARA_CENTER); }, true, false},
        {"bold, then not",
         [this] {
             Run(ID_CHAR_BOLD);
             Run(ID_CHAR_BOLD);
         },
         true, false},
        {"bold", [this] { Run(ID_CHAR_BOLD); }, false, false},
        {"a picture", picture, false, false},
        {"a bullet", [this] { Run(ID_FORMAT_BULLET); }, false, false},
        {"a list at no indent",
         [this] {
             QTextListFormat list;
             list.setStyle(QTextListFormat::ListDisc);
             // A list format starts with an indent of 1 in Qt. With 0 there is no indent to
             // notice, so the list itself has to make the content not plain.
             list.setIndent(0);
             m_view->textCursor().createList(list);
         },
         false, false},
        {"indented", indent, false, false},
    };
    for (const auto &c : cases) {
        NewDocument(DOCTYPE_TEXT);
        // The three lines end in CR LF, LF and a lone CR, so loaded text with mixed line ends must
        // still count as plain.
        m_view->SetTextBytes("#AREA Docks~\r\n#AUTHOR a~\n#$\r", SF_TEXT);
        m_view->ApplyDefaultFormats(true);
        // The selection covers "RE" in "#AREA". The typing case replaces it, giving "#A#$A
        // Docks~", and the bold cases format it.
        m_view->SetSel(2, 4);
        c.change();
        EXPECT_EQ(m_view->IsPlainTextContent(), c.plain) << c.name;
        // Checked in one direction only: where the flag is false, nothing is claimed about what
        // HoldsOnlyPlainFormats returns.
        if (c.answeredFromFormats) {
            EXPECT_TRUE(m_view->HoldsOnlyPlainFormats()) << c.name;
        }
    }
}

TEST_F(AreaView, ColourCommandsPickTheTableColourAndAutomaticResetsIt)
{
    NewDocument(DOCTYPE_RTF);
    SetText(QStringLiteral("abc"));
    m_view->SetSel(0, 3);
    Run(32791);  // Red
    CCharFormat format = m_view->GetCharFormatSelection();
    // While CFE_AUTOCOLOR is set the text colour field is ignored, so picking a colour has to
    // clear the flag as well as store the value.
    EXPECT_EQ(format.dwEffects & CFE_AUTOCOLOR, 0u);
    EXPECT_EQ(format.crTextColor, RGB(255, 0, 0));

    Run(ID_COLOR_AUTO);
    format = m_view->GetCharFormatSelection();
    EXPECT_NE(format.dwEffects & CFE_AUTOCOLOR, 0u);
}

TEST_F(AreaView, BoldItalicUnderlineToggleAndShowInTheirUpdates)
{
    NewDocument(DOCTYPE_RTF);
    SetText(QStringLiteral("abc"));
    m_view->SetSel(0, 3);
    zq::CommandRouter &router = m_app.GetMainFrame()->Router();
    // Each effect is switched on and off again before the next one starts, so every command begins
    // unchecked on the same three letters.
    for (const auto &[id, effect] :
         {std::pair{ID_CHAR_BOLD, CFE_BOLD}, std::pair{ID_CHAR_ITALIC, CFE_ITALIC},
          std::pair{ID_CHAR_UNDERLINE, CFE_UNDERLINE}}) {
        EXPECT_EQ(router.Update(id).m_nCheck, 0) << id;
        Run(id);
        EXPECT_NE(m_view->GetCharFormatSelection().dwEffects & effect, 0u) << id;
        EXPECT_EQ(router.Update(id).m_nCheck, 1) << id;
        Run(id);
        EXPECT_EQ(m_view->GetCharFormatSelection().dwEffects & effect, 0u) << id;
    }
}

// Nothing is selected here: the caret alone is enough for these commands to act on its paragraph.
// The alignments replace one another, while the bullet command toggles.
TEST_F(AreaView, AlignmentAndBulletCommandsChangeTheParagraph)
{
    NewDocument(DOCTYPE_RTF);
    SetText(QStringLiteral("abc"));
    Run(ID_PARA_RIGHT);
    EXPECT_EQ(m_view->GetParaFormatSelection().wAlignment, PFA_RIGHT);
    Run(ID_PARA_CENTER);
    EXPECT_EQ(m_view->GetParaFormatSelection().wAlignment, PFA_CENTER);
    Run(ID_PARA_LEFT);
    EXPECT_EQ(m_view->GetParaFormatSelection().wAlignment, PFA_LEFT);
    Run(ID_FORMAT_BULLET);
    EXPECT_EQ(m_view->GetParaFormatSelection().wNumbering, PFN_BULLET);
    Run(ID_FORMAT_BULLET);
    EXPECT_EQ(m_view->GetParaFormatSelection().wNumbering, 0);
}

TEST_F(AreaView, KeystrokeCommandsTypeAtTheCaretAndUndoLikeTyping)
{
    SetText(QStringLiteral("ab"));
    // The caret stands between the letters, so period, space and tab build "a. \tb". Backspace
    // then takes away just the tab.
    m_view->SetSel(1, 1);
    Run(ID_PEN_PERIOD);
    Run(ID_PEN_SPACE);
    Run(ID_PEN_TAB);
    EXPECT_EQ(m_view->toPlainText(), QStringLiteral("a. \tb"));
    Run(ID_PEN_BACKSPACE);
    EXPECT_EQ(m_view->toPlainText(), QStringLiteral("a. b"));
    Run(ID_PEN_NEWLINE);
    EXPECT_EQ(m_view->toPlainText(), QStringLiteral("a. \nb"));
    // One undo removes only the line break. The characters entered by the earlier commands stay.
    m_view->undo();
    EXPECT_EQ(m_view->toPlainText(), QStringLiteral("a. b"));
}

TEST_F(AreaView, FormattingCommandsAreOffInAreaDocumentsOnly)
{
    const int formatting[] = {ID_FORMAT_FONT, ID_CHAR_BOLD,   ID_CHAR_ITALIC, ID_CHAR_UNDERLINE,
                              ID_PARA_LEFT,   ID_PARA_CENTER, ID_PARA_RIGHT,  ID_FORMAT_BULLET,
                              ID_COLOR_AUTO,  ID_COLOR_BLACK, ID_COLOR_WHITE};
    zq::CommandRouter &router = m_app.GetMainFrame()->Router();
    // No answer is queued. The script is here for the list of starts it records, one for each font
    // dialog opened.
    zq::ScopedFontDialogScript fonts;
    for (const int type : {DOCTYPE_AREA, DOCTYPE_TEXT, DOCTYPE_OEMTEXT, DOCTYPE_RTF}) {
        NewDocument(type);
        SetText(QStringLiteral("#AREA Docks~"));
        m_view->SetSel(0, 5);
        const bool allowed = type != DOCTYPE_AREA;
        // The list of starts grows over the whole loop, so the dialogs opened for this type are
        // counted as a difference.
        const size_t dialogs = fonts.Script().Starts().size();
        for (const int id : formatting) {
            EXPECT_EQ(router.Update(id).m_bEnabled, allowed) << type << ": " << id;
            // Execute is called even where the command is off: it must refuse by returning false,
            // and the checks below confirm that nothing changed.
            EXPECT_EQ(router.Execute(id), allowed) << type << ": " << id;
        }
        EXPECT_EQ(fonts.Script().Starts().size() - dialogs, allowed ? 1u : 0u) << type;
        EXPECT_EQ(router.Update(ID_CHAR_COLOR).m_bEnabled, allowed) << type;
        // The Color submenu goes with its colours.
        router.UpdateActions();
        EXPECT_EQ(ColorSubmenu()->menuAction()->isEnabled(), allowed) << type;
        // Where allowed, bold, italic, underline and the bullet have each been toggled on once, so
        // the content is no longer plain. In an area document no command ran and it still is.
        EXPECT_NE(m_view->IsPlainTextContent(), allowed) << type;
        // The format bar's face and size boxes go the same way.
        FormatBarNotify face;
        face.code = FBN_SETCHARFORMAT;
        // The mask limits the change to the face, so the other fields of the notification are not
        // applied.
        face.cf.dwMask = CFM_FACE;
        face.cf.szFaceName = QStringLiteral("Arial");
        m_view->SetSel(0, 1);
        AnswerFormatBarNotify(*m_view, face);
        EXPECT_EQ(m_view->GetCharFormatSelection().szFaceName == u"Arial", allowed) << type;
        // The menu items follow, and so do their keys: a key triggers the item's action,
        // and even an action not yet updated runs no disabled command.
        router.UpdateActions();
        QAction *bold = router.Action(ID_CHAR_BOLD);
        EXPECT_EQ(bold->isEnabled(), allowed) << type;
        // QAction::trigger does nothing on a disabled action. Enabling it by hand lets the command
        // reach the router, which must then refuse it by itself in an area document.
        bold->setEnabled(true);
        // This is "Docks", outside the "#AREA" made bold above. On text already bold the toggle
        // would switch bold off and the check below would fail.
        m_view->SetSel(6, 11);
        bold->trigger();
        EXPECT_EQ(m_view->GetCharFormatSelection().dwEffects & CFE_BOLD, allowed ? CFE_BOLD : 0u)
            << type;
        // Formatted text pasted in brings its formats only where the document takes them.
        auto *pasted = new QMimeData;
        pasted->setHtml(QStringLiteral("<b>bold</b> words"));
        pasted->setText(QStringLiteral("bold words"));
        // The clipboard takes ownership of the data, so it is not deleted here and each type needs
        // a new object.
        QApplication::clipboard()->setMimeData(pasted);
        SetText(QStringLiteral("#AREA Docks~"));
        // The text has 12 characters, so this is its end. The pasted "bold" then takes positions
        // 12 to 16, which are selected below.
        m_view->SetSel(12, 12);
        m_view->paste();
        EXPECT_EQ(m_view->toPlainText(), QStringLiteral("#AREA Docks~bold words")) << type;
        m_view->SetSel(12, 16);
        EXPECT_EQ(m_view->GetCharFormatSelection().dwEffects & CFE_BOLD, allowed ? CFE_BOLD : 0u)
            << type;
        // Reads as an implication: only the area document has to be plain after the paste.
        EXPECT_TRUE(allowed || m_view->IsPlainTextContent()) << type;
    }
    // Other commands of the view stay on in an area document.
    NewDocument(DOCTYPE_AREA);
    EXPECT_TRUE(router.Update(ID_PEN_SPACE).m_bEnabled);
    EXPECT_TRUE(router.Update(ID_INSERT_DATE_TIME).m_bEnabled);
}

TEST_F(AreaView, FontDialogStartsFromTheSelectionAndChangesOnlyWhatWasChosen)
{
    NewDocument(DOCTYPE_RTF);
    SetText(QStringLiteral("docks pier"));
    CCharFormat start;
    // Only attributes named in the mask are applied. Bold is named but absent from the effects, so
    // it is explicitly switched off.
    start.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC;
    start.szFaceName = QStringLiteral("Courier New");
    start.yHeight = 280;
    start.dwEffects = CFE_ITALIC;
    m_view->SetSel(0, 5);
    m_view->SetCharFormat(start);

    zq::ScopedFontDialogScript fonts;
    CCharFormat size;
    size.dwMask = CFM_SIZE;
    size.yHeight = 360;
    // The answer names the size alone, so going from 280 to 360 twips, 14 to 18 points, must leave
    // face and italic as they were.
    fonts.Script().QueueAccept(size);
    Run(ID_FORMAT_FONT);
    ASSERT_EQ(fonts.Script().Starts().size(), 1u);
    // A reference into the script's list, read only before the second dialog adds another entry.
    const CCharFormat &shown = fonts.Script().Starts()[0];
    EXPECT_EQ(shown.szFaceName, QStringLiteral("Courier New"));
    EXPECT_EQ(shown.yHeight, 280);
    EXPECT_EQ(shown.dwEffects & (CFE_BOLD | CFE_ITALIC), CFE_ITALIC);
    // A mask bit in the starting format says that the whole selection agrees on that attribute.
    // All of "docks" was formatted alike, so the four bits are set.
    EXPECT_EQ(shown.dwMask & (CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC),
              CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC);
    CCharFormat now = m_view->GetCharFormatSelection();
    EXPECT_EQ(now.szFaceName, QStringLiteral("Courier New"));
    EXPECT_EQ(now.yHeight, 360);
    EXPECT_EQ(now.dwEffects & CFE_ITALIC, CFE_ITALIC);

    // Cancelled, nothing changes; a selection of two faces starts the dialog with no face.
    fonts.Script().QueueCancel();
    m_view->SetSel(0, 10);
    Run(ID_FORMAT_FONT);
    ASSERT_EQ(fonts.Script().Starts().size(), 2u);
    EXPECT_EQ(fonts.Script().Starts()[1].dwMask & CFM_FACE, 0u);
    m_view->SetSel(0, 5);
    now = m_view->GetCharFormatSelection();
    EXPECT_EQ(now.szFaceName, QStringLiteral("Courier New"));
    EXPECT_EQ(now.yHeight, 360);
}

// Separators become "-" and the ampersands are kept, so comparing labels also pins down the order,
// the grouping and the access keys of a menu.
QStringList Labels(const QMenu &menu)
{
    QStringList labels;
    for (const QAction *action : menu.actions())
        labels << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return labels;
}

TEST_F(AreaView, ContextMenuDropsPenItemsWithoutPenExtensions)
{
    // The menu is handed to the caller, who has to delete it.
    const std::unique_ptr<QMenu> full(m_view->BuildContextMenu(true));
    EXPECT_EQ(Labels(*full),
              (QStringList{"Cu&t", "&Copy", "&Paste", "-", "&Font...", "&Bullet Style",
                           "P&aragraph...", "-", "Object P&roperties", "&Object", "-",
                           "Insert &Keystrokes", "E&dit Text..."}));
    // Separators count as actions too, which puts "Insert &Keystrokes" at index 11.
    const QMenu *keystrokes = full->actions().at(11)->menu();
    ASSERT_NE(keystrokes, nullptr);
    EXPECT_EQ(Labels(*keystrokes), (QStringList{"Space", "Tab", "New Line"}));

    // The separator before the pen items goes with them, so the shortened menu does not end in a
    // loose line.
    const std::unique_ptr<QMenu> shortened(m_view->GetContextMenu());
    EXPECT_EQ(Labels(*shortened),
              (QStringList{"Cu&t", "&Copy", "&Paste", "-", "&Font...", "&Bullet Style",
                           "P&aragraph...", "-", "Object P&roperties", "&Object"}));
}

TEST_F(AreaView, ShiftF10OpensTheContextMenuAndF10AloneDoesNot)
{
    int popups = 0;
    // An open popup holds up the caller in its own event loop. The timer, set beforehand, fires
    // inside that loop, counts the popup and closes it, so that sendEvent can return.
    const auto closePopupSoon = [&popups] {
        QTimer::singleShot(0, [&popups] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                ++popups;
                popup->close();
            }
        });
    };
    closePopupSoon();
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(m_view, &plain);
    // With no popup there is no inner loop to run the timer. It is run here, so that it looks for
    // a popup before the count is checked and is not left over for the second key.
    QApplication::processEvents();
    EXPECT_EQ(popups, 0);

    closePopupSoon();
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
    QApplication::sendEvent(m_view, &shifted);
    EXPECT_EQ(popups, 1);
}

TEST_F(AreaView, TextKeepsItsInsetAndTheLeftStripSelectsALine)
{
    // The inset and the strip lie right of the line numbers.
    const QWidget *lineNumbers = m_view->findChild<QWidget *>(QStringLiteral("LineNumberGutter"));
    ASSERT_NE(lineNumbers, nullptr);
    // isVisibleTo tells whether the gutter would show along with the view, so the answer holds
    // even while the window itself is hidden.
    const int gutter = lineNumbers->isVisibleTo(m_view) ? lineNumbers->width() : 0;
    // Without the frame and the gutter, the viewport starts 10 pixels in. The document margin adds
    // 5, which makes 15.
    EXPECT_EQ(m_view->viewport()->x() - m_view->frameWidth() - gutter
                  + m_view->document()->documentMargin(),
              15);
    EXPECT_EQ(m_view->document()->documentMargin(), 5);

    SetText(QStringLiteral("#AREA Docks~\n#ROOMS\n#$\n"));
    m_app.GetMainFrame()->resize(600, 400);
    QTextCursor second(m_view->document()->findBlockByNumber(1));
    const QPoint inViewport = m_view->cursorRect(second).center();
    // cursorRect answers in viewport coordinates, but the strip lies left of the viewport and the
    // press goes to the view itself. The viewport's offset is therefore added to y, and x falls 3
    // pixels past the gutter.
    const QPointF inStrip(gutter + 3, inViewport.y() + m_view->viewport()->y());
    QMouseEvent press(QEvent::MouseButtonPress, inStrip, m_view->mapToGlobal(inStrip),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view, &press);
    EXPECT_EQ(m_view->textCursor().selectedText(), QStringLiteral("#ROOMS"));
}

// Each change starts the wait again, so three quick insertions lead to one signal. Timer events
// are sent by hand, which spares the test the real delay.
TEST_F(AreaView, UpdateTimerRefreshesEmbeddedCopiesOnceAfterTheLastChange)
{
    QSignalSpy due(m_view, &CZQCheckView::EmbeddedItemsUpdateDue);
    m_view->insertPlainText(QStringLiteral("a"));
    const int first = m_view->UpdateTimerId();
    m_view->insertPlainText(QStringLiteral("b"));
    m_view->insertPlainText(QStringLiteral("c"));
    const int last = m_view->UpdateTimerId();
    ASSERT_NE(last, 0);
    EXPECT_TRUE(m_view->UpdatePending());

    // An earlier timer is gone; only the last one counts.
    QTimerEvent stale(first == last ? last + 1000 : first);
    QApplication::sendEvent(m_view, &stale);
    EXPECT_EQ(due.count(), 0);

    QTimerEvent fired(last);
    QApplication::sendEvent(m_view, &fired);
    EXPECT_EQ(due.count(), 1);
    // The timer fires once per wait: its id is cleared along with the pending flag until the next
    // change.
    EXPECT_EQ(m_view->UpdateTimerId(), 0);
    EXPECT_FALSE(m_view->UpdatePending());
}

TEST_F(AreaView, WrapChangedSaysItIsFormattingUntilTheTextIsReWrapped)
{
    m_view->m_nWordWrap = CRichEditView::WrapToWindow;
    // Puts a known wrap mode in force, so that the switch below is a real change and the old mode
    // can be told from the new one.
    m_view->WrapChanged();
    ASSERT_EQ(m_view->lineWrapMode(), QTextEdit::WidgetWidth);

    // Each prompt with the wrap mode in force and whether the wait cursor showed.
    struct Prompt {
        QString text;
        QTextEdit::LineWrapMode wrap;
        bool waiting;
    };
    std::vector<Prompt> prompts;
    QStatusBar *status = m_app.GetMainFrame()->statusBar();
    QObject::connect(status, &QStatusBar::messageChanged, status, [&](const QString &text) {
        // Mode and cursor are noted while the message is being shown. Afterwards it would be too
        // late to tell whether it came before or after the re-wrap.
        const bool waiting = QApplication::overrideCursor() != nullptr;
        prompts.push_back({text, m_view->lineWrapMode(), waiting});
    });
    m_view->m_nWordWrap = CRichEditView::WrapNone;
    m_view->WrapChanged();

    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].text, QStringLiteral("Formatting... Please Wait."));
    // The old mode is still in force, so the prompt appeared before the work began. The second
    // prompt sees the new mode.
    EXPECT_EQ(prompts[0].wrap, QTextEdit::WidgetWidth);
    EXPECT_TRUE(prompts[0].waiting);
    EXPECT_EQ(prompts[1].text, QStringLiteral("For Help, press F1"));
    EXPECT_EQ(prompts[1].wrap, QTextEdit::NoWrap);
    EXPECT_TRUE(prompts[1].waiting);
    // The wait cursor outlasts both prompts and is taken off before WrapChanged returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(AreaView, SearchThatFindsNothingSaysSo)
{
    m_view->OnTextNotFound(QStringLiteral("ROOMS"));
    ASSERT_EQ(m_boxes.Script().Messages().size(), 1u);
    const zq::MessageBoxRequest &box = m_boxes.Script().Messages()[0];
    EXPECT_EQ(box.text, QStringLiteral("ZQCheck has finished searching the document."));
    // The type also carries the button choice, so the mask picks out the icon bits.
    EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONINFORMATION);
}

TEST_F(AreaView, DeletingContentsGivesTheDefaultsOfTheTypeToBeLoaded)
{
    // DeleteContents consults this number when it runs, so it has to be set first. With 4 the
    // emptied view gets the Times face, with 5 the Courier one.
    m_app.GetDocument()->m_nTypeOnLoad = 4;
    m_view->DeleteContents();
    EXPECT_EQ(m_view->GetCharFormatSelection().szFaceName, QStringLiteral("Times New Roman"));
    m_app.GetDocument()->m_nTypeOnLoad = 5;
    m_view->DeleteContents();
    EXPECT_EQ(m_view->GetCharFormatSelection().szFaceName, QStringLiteral("Courier New"));
    EXPECT_TRUE(m_view->toPlainText().isEmpty());
}

// Redo sits under Undo with both of its keys, and is on only while there is something to
// redo, in every type of document.
class RedoCommand : public AreaView, public testing::WithParamInterface<int> { };

TEST_P(RedoCommand, RedoesWhatUndoTookBackWithEitherKey)
{
    NewDocument(GetParam());
    CMainFrame &frame = *m_app.GetMainFrame();
    frame.show();
    // Shortcuts are matched only in the active window, so the frame is shown and activated and the
    // view focused before any key is sent.
    QApplication::setActiveWindow(&frame);
    m_view->setFocus();
    QAction *redo = frame.Router().Action(ID_EDIT_REDO);
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(redo->shortcuts(),
              QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+Y")),
                                   QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
    EXPECT_EQ(redo->statusTip(), QStringLiteral("Redoes the previously undone action"));
    EXPECT_EQ(redo->toolTip(), QStringLiteral("Redo"));
    QMenu *edit = frame.Menus().at(1);
    const QList<QAction *> items = edit->actions();
    // Fatal on failure, since the next line reads the second item.
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[1], redo) << "right under Undo";

    // Letters typed in a row merge into one undo step, so a single undo below empties the text.
    QTest::keyClicks(m_view, QStringLiteral("abc"));
    EXPECT_FALSE(frame.Router().Update(ID_EDIT_REDO).m_bEnabled);
    // The action's own state is checked besides the router's answer. It has to follow without a
    // call to UpdateActions.
    EXPECT_FALSE(redo->isEnabled());
    // Each round ends with "abc" restored and nothing left to redo, which is the state the next
    // key's round starts from.
    for (const QKeySequence &keys : redo->shortcuts()) {
        Run(ID_EDIT_UNDO);
        EXPECT_TRUE(m_view->toPlainText().isEmpty());
        EXPECT_TRUE(frame.Router().Update(ID_EDIT_REDO).m_bEnabled);
        EXPECT_TRUE(redo->isEnabled());
        QTest::keySequence(m_view, keys);
        EXPECT_EQ(m_view->toPlainText(), QStringLiteral("abc")) << keys.toString().toStdString();
        EXPECT_FALSE(redo->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, RedoCommand,
                         testing::Values(DOCTYPE_AREA, DOCTYPE_RTF, DOCTYPE_TEXT));

// Format > Paragraph... and Tabs... set the selected paragraphs' indents, alignment, spacing
// and tab stops, each as one step to undo; they are off where the text takes no formatting.
TEST_F(AreaView, ParagraphAndTabsDialogsFormatTheSelectedParagraphs)
{
    zq::CommandRouter &router = m_app.GetMainFrame()->Router();
    for (const int id : {ID_FORMAT_PARAGRAPH, ID_FORMAT_TABS})
        EXPECT_FALSE(router.Update(id).m_bEnabled) << "area file " << id;
    NewDocument(DOCTYPE_TEXT);
    for (const int id : {ID_FORMAT_PARAGRAPH, ID_FORMAT_TABS})
        EXPECT_FALSE(router.Update(id).m_bEnabled) << "text " << id;
    NewDocument(DOCTYPE_RTF);
    for (const int id : {ID_FORMAT_PARAGRAPH, ID_FORMAT_TABS})
        EXPECT_TRUE(router.Update(id).m_bEnabled) << "rich text " << id;

    m_view->insertPlainText(QStringLiteral("one\ntwo\nthree"));
    // The selection ends inside "two". A paragraph touched only in part is still formatted as a
    // whole, while "three" stays out.
    m_view->SetSel(0, 5);
    const CParaFormat before = m_view->GetParaFormatSelection();
    zq::ScopedModalDialogScript dialogs;
    // The queued function runs when the command opens its dialog, and its return value is the
    // dialog's result. The cast to a reference throws if a different dialog appears.
    dialogs.Script().Queue([](QDialog &shown) {
        auto &dialog = dynamic_cast<CParagraphDialog &>(shown);
        dialog.LeftField()->setText(QStringLiteral("bad"));
        dialog.accept();
        EXPECT_FALSE(dialog.result() == QDialog::Accepted) << "a bad length keeps it open";
        dialog.LeftField()->setText(QStringLiteral("1 in"));
        dialog.FirstLineField()->setText(QStringLiteral("-0.25 in"));
        dialog.RightField()->setText(QStringLiteral("0.5 in"));
        dialog.AlignmentBox()->setCurrentIndex(2);
        dialog.SpacingBox()->setCurrentIndex(2);
        dialog.accept();
        return dialog.result();
    });
    Run(ID_FORMAT_PARAGRAPH);
    // The one message comes from accepting "bad" as a length.
    EXPECT_EQ(m_boxes.Script().Messages().size(), 1u);
    const CParaFormat set = m_view->GetParaFormatSelection();
    // Stored in twips with the first line as the base: 1440 for the left indent less 360 for the
    // first line gives 1080. The other lines are offset from there by 360, which brings them back
    // to one inch.
    EXPECT_EQ(set.dxStartIndent, 1080);
    EXPECT_EQ(set.dxOffset, 360);
    EXPECT_EQ(set.dxRightIndent, 720);
    EXPECT_EQ(set.wAlignment, PFA_CENTER);
    EXPECT_EQ(set.bLineSpacingRule, 2);
    EXPECT_EQ(m_view->document()->findBlockByNumber(2).blockFormat().leftMargin(), 0)
        << "the third paragraph was not selected";

    dialogs.Script().Queue([](QDialog &shown) {
        auto &dialog = dynamic_cast<CTabsDialog &>(shown);
        dialog.PositionField()->setText(QStringLiteral("2 in"));
        EXPECT_TRUE(dialog.SetTypedStop());
        dialog.PositionField()->setText(QStringLiteral("1 in"));
        EXPECT_TRUE(dialog.SetTypedStop());
        EXPECT_EQ(dialog.List()->count(), 2);
        // The list is ordered by position, not by entry. Row 1 is therefore the 2 inch stop
        // although it was typed first, and clearing it leaves 1440 twips, one inch.
        dialog.List()->setCurrentRow(1);
        dialog.ClearChosenStop();
        return int(QDialog::Accepted);
    });
    Run(ID_FORMAT_TABS);
    const CParaFormat tabbed = m_view->GetParaFormatSelection();
    ASSERT_EQ(tabbed.cTabCount, 1);
    EXPECT_EQ(tabbed.rgxTabs[0], 1440);

    // Steps come back in reverse order: the tabs go first and the indents stay at 1080 until the
    // second undo.
    m_view->undo();
    EXPECT_EQ(m_view->GetParaFormatSelection().cTabCount, 0) << "the tabs were one step";
    EXPECT_EQ(m_view->GetParaFormatSelection().dxStartIndent, 1080);
    m_view->undo();
    const CParaFormat undone = m_view->GetParaFormatSelection();
    EXPECT_EQ(undone.dxStartIndent, before.dxStartIndent);
    EXPECT_EQ(undone.dxOffset, before.dxOffset);
    EXPECT_EQ(undone.wAlignment, before.wAlignment);
    EXPECT_EQ(undone.cTabCount, 0);
}

}  // namespace
