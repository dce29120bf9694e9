#include "view/zqcheck_view.h"

#include "checker/check_area.h"
#include "dialogs/color_commands.h"
#include "dialogs/paragraph_dialogs.h"
#include "doc/doc_types.h"
#include "doc/progress_file.h"
#include "doc/zqcheck_cntr_item.h"
#include "doc/zqcheck_doc.h"
#include "platform/command_ids.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/strings.h"
#include "view/auto_word_select.h"
#include "view/format_compare.h"
#include "view/print_services.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimerEvent>

#include <cstdio>

namespace {

// The formatting rectangle keeps the text 15 pixels from the left and 5 from the top; the
// left strip beside the text selects whole lines.
constexpr int kTextInsetLeft = 15;
constexpr int kTextInsetTop = 5;
// 15 - 5 = 10 pixels. The document margin of 5 applies on the left as well and supplies the rest
// of the 15.
constexpr int kSelectionBarWidth = kTextInsetLeft - kTextInsetTop;

// Counted from the last change, not the first, because a change restarts the timer.
constexpr int kUpdateDelayMs = 1000;

// Short enough for the status bar of a narrow window.
const QString kNoObjectActivation =
    QStringLiteral("Objects of other programs cannot be opened or edited on this system.");
// `%1` takes the object's class name; objects without one get the general text above.
const QString kNoClassActivation =
    QStringLiteral("%1 objects cannot be opened or edited on this system.");

// Drops alpha and packs red into the lowest byte: pure red (255, 0, 0) becomes 0x0000FF.
COLORREF ToColorRef(const QColor &color)
{
    return RGB(color.red(), color.green(), color.blue());
}

// Repaints at once, because the caller may go straight into long work that keeps the event loop
// from painting. A view outside a QMainWindow shows nothing.
void ShowStatusText(QWidget *view, const QString &text)
{
    auto *frame = qobject_cast<QMainWindow *>(view->window());
    if (!frame || !frame->statusBar())
        return;
    frame->statusBar()->showMessage(text);
    frame->statusBar()->repaint();
}

}  // namespace

CZQCheckView::CZQCheckView(QWidget *parent)
    : CRichEditView(parent)
{
    m_charTextDefault = MakeDefaultCharFormat(IDS_TEXT_DEFAULT_FACE);
    m_charRichDefault = MakeDefaultCharFormat(IDS_RICH_DEFAULT_FACE);
    // Taken from the still empty view, so this is the editor's own paragraph format, with the tab
    // stops left out.
    m_paraDefault = GetParaFormatSelection();
    m_paraDefault.cTabCount = 0;

    // The left strip is painted like the text so the inset looks like part of the page.
    QPalette strip = palette();
    strip.setColor(QPalette::Window, strip.color(QPalette::Base));
    setPalette(strip);
    setAutoFillBackground(true);
    ApplyTextInset();

    connect(this, &QTextEdit::textChanged, this, &CZQCheckView::RestartUpdateTimer);
    m_wordSelection = new CAutoWordSelection(*this);
    RegisterViewCommands();
}

CZQCheckView::~CZQCheckView()
{
    // A running check posts its end to this view: it ends while the view is whole.
    if (m_check.valid())
        m_check.wait();
    SetPrintServices(nullptr);
    // An owed refresh is made before the view goes.
    if (m_updateTimerId != 0) {
        QTimerEvent due(m_updateTimerId);
        timerEvent(&due);
    }
}

// The cast is unchecked, so the view must be attached to a CZQCheckDoc or to no document; null
// comes through as null.
CZQCheckDoc *CZQCheckView::GetZQCheckDoc() const
{
    return static_cast<CZQCheckDoc *>(GetDocument());
}

bool CZQCheckView::IsAreaDocument() const
{
    const CZQCheckDoc *doc = GetZQCheckDoc();
    return doc && doc->m_nType == DOCTYPE_AREA;
}

// Decides how pasted data comes in. Without a document the answer is false, so formats are kept.
bool CZQCheckView::TakesPlainTextOnly() const
{
    const CZQCheckDoc *doc = GetZQCheckDoc();
    return doc && (doc->m_nType == DOCTYPE_AREA || IsPlainTextCode(doc->m_nType));
}

void CZQCheckView::RegisterViewCommands()
{
    OnCommand(ID_INSERT_DATE_TIME, [this] {
        // The check saves the document first: a large plain text is taken between events.
        const CZQCheckDoc *doc = GetZQCheckDoc();
        if (doc != nullptr && !doc->m_bRTF)
            PrepareSavingBytes(doc->PlainTextEncoding(), [this] { Boot_db(); });
        else
            Boot_db();
    });
    // An area file is plain text: formatting in it would only lead to the text-only prompt
    // at the next save, so the formatting commands are off there.
    const auto formatting = [this](UpdateHandler update) -> UpdateHandler {
        return [this, update](CCmdUI &ui) {
            if (!TakesFormatting())
                ui.Enable(false);
            else if (update)
                update(ui);
        };
    };
    OnCommand(ID_FORMAT_FONT, [this] { OnFormatFont(); });
    OnUpdateCommand(ID_FORMAT_FONT, formatting(nullptr));
    OnCommand(ID_FORMAT_PARAGRAPH, [this] { OnFormatParagraph(); });
    // Paragraphs of plain text have no indents or tab stops to keep.
    const auto paragraphs = [this](CCmdUI &ui) { ui.Enable(!TakesPlainTextOnly()); };
    OnUpdateCommand(ID_FORMAT_PARAGRAPH, paragraphs);
    OnCommand(ID_FORMAT_TABS, [this] { OnFormatTabs(); });
    OnUpdateCommand(ID_FORMAT_TABS, paragraphs);

    OnCommand(ID_FORMAT_BULLET, [this] { OnBullet(); });
    OnUpdateCommand(ID_FORMAT_BULLET, formatting([this](CCmdUI &ui) { OnUpdateBullet(ui); }));
    OnCommand(ID_CHAR_BOLD, [this] { OnCharBold(); });
    OnUpdateCommand(ID_CHAR_BOLD, formatting([this](CCmdUI &ui) { OnUpdateCharBold(ui); }));
    OnCommand(ID_CHAR_ITALIC, [this] { OnCharItalic(); });
    OnUpdateCommand(ID_CHAR_ITALIC, formatting([this](CCmdUI &ui) { OnUpdateCharItalic(ui); }));
    OnCommand(ID_CHAR_UNDERLINE, [this] { OnCharUnderline(); });
    OnUpdateCommand(ID_CHAR_UNDERLINE,
                    formatting([this](CCmdUI &ui) { OnUpdateCharUnderline(ui); }));
    OnCommand(ID_PARA_LEFT, [this] { OnParaLeft(); });
    OnUpdateCommand(ID_PARA_LEFT, formatting([this](CCmdUI &ui) { OnUpdateParaLeft(ui); }));
    OnCommand(ID_PARA_CENTER, [this] { OnParaCenter(); });
    OnUpdateCommand(ID_PARA_CENTER, formatting([this](CCmdUI &ui) { OnUpdateParaCenter(ui); }));
    OnCommand(ID_PARA_RIGHT, [this] { OnParaRight(); });
    OnUpdateCommand(ID_PARA_RIGHT, formatting([this](CCmdUI &ui) { OnUpdateParaRight(ui); }));

    // "Automatic" is its own command and never reaches the colour pick.
    OnCommand(ID_COLOR_AUTO, [this] { OnColorDefault(); });
    OnUpdateCommand(ID_COLOR_AUTO, formatting(nullptr));
    OnCommandRange(ID_COLOR_BLACK, ID_COLOR_WHITE,
                   [this](int id) { OnColorPick(ToColorRef(ColorFromCommand(id))); });
    OnUpdateCommandRange(ID_COLOR_BLACK, ID_COLOR_WHITE, formatting(nullptr));
    // The colour button's menu is the frame's; whether it opens is the view's to say.
    OnUpdateCommand(ID_CHAR_COLOR, formatting(nullptr));

    OnCommand(ID_PEN_PERIOD, [this] { SendCharacter(Qt::Key_Period, QStringLiteral(".")); });
    OnCommand(ID_PEN_SPACE, [this] { SendCharacter(Qt::Key_Space, QStringLiteral(" ")); });
    OnCommand(ID_PEN_NEWLINE, [this] { SendCharacter(Qt::Key_Return, QStringLiteral("\r")); });
    OnCommand(ID_PEN_TAB, [this] { SendCharacter(Qt::Key_Tab, QStringLiteral("\t")); });
    OnCommand(ID_PEN_BACKSPACE, [this] { PressBackspace(); });
    RegisterPrintCommands();
}

int CZQCheckView::UnitIndex() const
{
    return m_printServices != nullptr ? m_printServices->UnitIndex() : 0;
}

void CZQCheckView::OnFormatParagraph()
{
    CParagraphDialog dialog(GetParaFormatSelection(), UnitIndex(), window());
    if (zq::ModalDialogs().Exec(dialog) == QDialog::Accepted && dialog.Change().dwMask != 0)
        SetParaFormat(dialog.Change());
}

void CZQCheckView::OnFormatTabs()
{
    CTabsDialog dialog(GetParaFormatSelection(), UnitIndex(), window());
    if (zq::ModalDialogs().Exec(dialog) == QDialog::Accepted)
        SetParaFormat(dialog.Change());
}

void CZQCheckView::ApplyDefaultFormats(bool plainText)
{
    // A new plain-text document is laid out, and coloured, as a plain-text file is.
    if (plainText)
        UseLayoutFor(SF_TEXT);
    const CCharFormat &defaults = plainText ? m_charTextDefault : m_charRichDefault;
    SetSel(0, -1);
    SetDefaultCharFormat(defaults);
    SetCharFormat(defaults);
    SetParaFormat(m_paraDefault);
    SetSel(0, 0);
    EmptyUndoBuffer();
    document()->setModified(false);
    ApplyTextInset();
}

bool CZQCheckView::IsPlainCharFormat(CCharFormat format) const
{
    // Bits outside the defaults' mask say nothing about what plain text would lose.
    format.dwMask &= kDefaultCharMask;
    format.dwEffects &= kDefaultCharMask | CFE_AUTOCOLOR;
    return CharFormatEquals(format, m_charTextDefault);
}

bool CZQCheckView::IsPlainParaFormat(CParaFormat format) const
{
    // Alignment is not compared, so paragraphs that differ only in it must not fail through
    // the mask bit their difference clears.
    format.dwMask = (format.dwMask & ~PFM_ALIGNMENT) | (m_paraDefault.dwMask & PFM_ALIGNMENT);
    return ParaFormatEquals(format, m_paraDefault);
}

bool CZQCheckView::HoldsOnlyPlainFormats() const
{
    // The document keeps each format once, however many characters use it, and keeps it
    // after its last use; tables and frames format no character. A text with a list has a
    // list format, so a paragraph format here is never a list item's.
    const QTextDocument &text = *document();
    if (text.isEmpty())
        return false;
    for (const QTextFormat &format : text.allFormats()) {
        if (format.isListFormat())
            return false;
        if (format.isCharFormat()
            && (format.objectType() != QTextFormat::NoObject
                || !IsPlainCharFormat(EffectiveCharFormat(format.toCharFormat()))))
            return false;
        if (format.isBlockFormat()
            && !IsPlainParaFormat(zq::FromTextBlockFormat(format.toBlockFormat(), false)))
            return false;
    }
    return true;
}

bool CZQCheckView::IsPlainTextContent()
{
    CompleteLoad();
    // A text of a few formats, all plain, is answered without reading it.
    if (HoldsOnlyPlainFormats())
        return true;
    // The whole text is read through a cursor of its own: the caret, the selection and the
    // scroll position stay where the user left them.
    QTextCursor whole(document());
    whole.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    return (GetSelectionTypeOf(whole) & (SEL_OBJECT | SEL_MULTIOBJECT)) == 0
        && IsPlainCharFormat(GetCharFormatOf(whole)) && IsPlainParaFormat(GetParaFormatOf(whole));
}

void CZQCheckView::ShowPlainText(zq::TextEncoding encoding)
{
    const int caret = textCursor().position();
    const int scrolled = verticalScrollBar()->value();
    SetTextBytes(GetTextBytes(SF_TEXT, encoding), SF_TEXT, encoding);
    CompleteLoad();
    ApplyDefaultFormats(true);
    SetSel(caret, caret);
    verticalScrollBar()->setValue(scrolled);
}

void CZQCheckView::SetAutoWordSelect(bool enabled)
{
    m_bAutoWordSelect = enabled;
    m_wordSelection->SetEnabled(enabled);
}

void CZQCheckView::DeleteContents()
{
    // What a running check finds belongs to the text that goes.
    if (m_check.valid())
        m_check.get();
    CRichEditView::DeleteContents();
    const CZQCheckDoc *doc = GetZQCheckDoc();
    ApplyDefaultFormats(IsPlainTextCode(doc ? doc->m_nTypeOnLoad : -1));
    emit ContentsDeleted();
}

// Rewrapping can take long, hence the wait cursor and the status text. Override cursors stack, so
// the set and the restore must stay paired.
void CZQCheckView::WrapChanged()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowStatusText(this, zq::LoadString(IDS_FORMATTING));
    CRichEditView::WrapChanged();
    ShowStatusText(this, zq::LoadString(IDS_IDLE_MESSAGE));
    QApplication::restoreOverrideCursor();
}

// The base class hears of it only after the user has closed the box.
void CZQCheckView::OnTextNotFound(const QString &text)
{
    QApplication::beep();
    zq::AfxMessageBox(IDS_FINISHED_SEARCH, MB_ICONINFORMATION);
    CRichEditView::OnTextNotFound(text);
}

QMenu *CZQCheckView::GetContextMenu()
{
    // There are no pen extensions on this system.
    return BuildContextMenu(false);
}

QMenu *CZQCheckView::BuildContextMenu(bool penExtensions)
{
    auto *menu = new QMenu(QStringLiteral("TEXT_POPUP"), this);
    const auto addCommand = [this](QMenu *to, int id, const QString &label) {
        QAction *action = to->addAction(label);
        action->setData(id);
        if (m_router) {
            const CCmdUI state = m_router->Update(id);
            action->setEnabled(state.m_bEnabled);
            connect(action, &QAction::triggered, m_router,
                    [router = m_router, id] { router->Execute(id); });
        } else {
            action->setEnabled(false);
        }
    };
    addCommand(menu, ID_EDIT_CUT, tr("Cu&t"));
    addCommand(menu, ID_EDIT_COPY, tr("&Copy"));
    addCommand(menu, ID_EDIT_PASTE, tr("&Paste"));
    menu->addSeparator();
    addCommand(menu, ID_FORMAT_FONT, tr("&Font..."));
    addCommand(menu, ID_FORMAT_BULLET, tr("&Bullet Style"));
    addCommand(menu, ID_FORMAT_PARAGRAPH, tr("P&aragraph..."));
    menu->addSeparator();
    addCommand(menu, ID_OLE_EDIT_PROPERTIES, tr("Object P&roperties"));
    addCommand(menu, ID_OBJECT_VERB_MENU, tr("&Object"));
    menu->addSeparator();
    QMenu *keystrokes = menu->addMenu(tr("Insert &Keystrokes"));
    addCommand(keystrokes, ID_PEN_SPACE, tr("Space"));
    addCommand(keystrokes, ID_PEN_TAB, tr("Tab"));
    addCommand(keystrokes, ID_PEN_NEWLINE, tr("New Line"));
    addCommand(menu, ID_PEN_LENS, tr("E&dit Text..."));

    if (!penExtensions) {
        for (QAction *action : menu->actions()) {
            if (action->data().toInt() == ID_PEN_LENS)
                menu->removeAction(action);
        }
        QList<QAction *> items = menu->actions();
        const qsizetype count = items.size();
        menu->removeAction(items.at(count - 1));
        menu->removeAction(items.at(count - 2));
    }
    return menu;
}

void CZQCheckView::Boot_db()
{
    CompleteCheck();
    CZQCheckDoc *doc = GetZQCheckDoc();
    if (!doc)
        return;
    QString path = doc->GetPathName();
    if (path.isEmpty()) {
        // An untitled document gets its name from the Save command; cancelled, nothing runs.
        if (!doc->DoFileSave())
            return;
        path = doc->GetPathName();
    } else {
        // A failed save reports itself; the check then reads what the file holds.
        doc->OnSaveDocument(path);
    }
    // The checker and the extension read files and constants only, never the window. The
    // check shares the map it fills, which outlives the view when the view goes first.
    m_checkReading = std::make_shared<zq::ReadingMap>();
    const auto check = [this, file = QFile::encodeName(path).toStdString(),
                        &constants = Constants(), extension = m_checkExtension,
                        reading = m_checkReading] {
        const CheckPlan plan = extension ? extension(file) : CheckPlan();
        zq::CheckResult result = zq::Check_area_file(
            file, plan.constants ? *plan.constants : constants, nullptr, reading.get());
        if (plan.findings)
            plan.findings(result.findings);
        // The report of a million findings takes the window a tenth of a second to decode.
        CheckDone done;
        done.report = zq::DecodeText(QByteArrayView(result.report), zq::TextEncoding::Ansi);
        std::string().swap(result.report);
        done.result = std::move(result);
        QMetaObject::invokeMethod(this, &CZQCheckView::FinishCheck, Qt::QueuedConnection);
        return done;
    };
    m_check = std::async(std::launch::async, check);
}

void CZQCheckView::CompleteCheck()
{
    if (m_check.valid())
        FinishCheck();
}

void CZQCheckView::FinishCheck()
{
    if (!m_check.valid())
        return;
    CheckDone done = m_check.get();
    zq::CheckResult &result = done.result;
    // The reason of a file that cannot be opened also goes to standard error, bare.
    if (!result.opened)
        std::fprintf(stderr, "%s\n", result.failure.c_str());
    emit CheckRead(std::move(m_checkReading));
    emit CheckFinished(result.findings);
    std::vector<zq::Finding>().swap(result.findings);
    if (!m_reportBoxShown || m_reportBoxShown()) {
        zq::AfxMessageBox(done.report, MB_OK, 0);
    }
}

bool CZQCheckView::OnCmdMsg(int id, CommandMessage message, CCmdUI *pCmdUI)
{
    if (message == CommandMessage::Command)
        BeforeEdit();
    if (m_commandExtension == nullptr)
        return CRichEditView::OnCmdMsg(id, message, pCmdUI);
    // The extension's commands go through the whole text too (lines, vnums, findings) and
    // wait for a load to end; its switches of what is shown act at once.
    if (message == CommandMessage::Command && IsBusy()
        && m_commandExtension->OnCmdMsg(id, CommandMessage::Probe, nullptr)
        && !(m_router != nullptr && m_router->Action(id) != nullptr
             && m_router->Action(id)->isCheckable())) {
        RunWhenLoaded([this, id] { OnCmdMsg(id, CommandMessage::Command, nullptr); });
        return true;
    }
    if (m_commandExtension->OnCmdMsg(id, message, pCmdUI))
        return true;
    return CRichEditView::OnCmdMsg(id, message, pCmdUI);
}

void CZQCheckView::SetLineGutter(QWidget *gutter)
{
    m_lineGutter = gutter;
    UpdateLineGutter();
}

// A missing or hidden gutter takes no width, so the text moves left to fill its place.
int CZQCheckView::GutterWidth() const
{
    return m_lineGutter && !m_lineGutter->isHidden() ? m_lineGutter->sizeHint().width() : 0;
}

void CZQCheckView::UpdateLineGutter()
{
    // The inset comes first, because it moves the viewport whose geometry is read next. Leaving
    // the frame aside, a 40-pixel gutter puts the text area at 50 and the gutter at 50 - 10 - 40 =
    // 0, with the strip between them.
    ApplyTextInset();
    if (!m_lineGutter)
        return;
    const QRect text = viewport()->geometry();
    m_lineGutter->setGeometry(text.left() - kSelectionBarWidth - GutterWidth(), text.top(),
                              GutterWidth(), text.height());
    m_lineGutter->update();
}

const zq::BitvectorList &CZQCheckView::Constants() const
{
    if (m_constants)
        return *m_constants;
    // The result is a reference, so the empty list has to outlive the call.
    static const zq::BitvectorList none;
    return none;
}

// Joins a burst of changes into one refresh: edits at 0, 400 and 900 ms lead to a single one at
// about 1900 ms. If no timer can be had, the refresh is made at once instead of being lost.
void CZQCheckView::RestartUpdateTimer()
{
    if (m_updateTimerId != 0)
        killTimer(m_updateTimerId);
    m_updateTimerId = startTimer(kUpdateDelayMs);
    if (m_updateTimerId == 0)
        UpdateEmbeddedItems();
    else
        m_updatePending = true;
}

void CZQCheckView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_updateTimerId || m_updateTimerId == 0) {
        CRichEditView::timerEvent(event);
        return;
    }
    // Qt timers repeat until killed, so this makes it fire once for a pause in typing.
    killTimer(m_updateTimerId);
    m_updateTimerId = 0;
    if (m_updatePending)
        UpdateEmbeddedItems();
    m_updatePending = false;
}

void CZQCheckView::UpdateEmbeddedItems()
{
    emit EmbeddedItemsUpdateDue();
}

// sendEvent returns after the event has been handled, so the event can live on the stack.
void CZQCheckView::SendCharacter(int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(this, &press);
}

void CZQCheckView::PressBackspace()
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(this, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(this, &release);
}

void CZQCheckView::inputMethodEvent(QInputMethodEvent *event)
{
    BeforeEdit();
    CRichEditView::inputMethodEvent(event);
}

void CZQCheckView::dropEvent(QDropEvent *event)
{
    BeforeEdit();
    CRichEditView::dropEvent(event);
}

void CZQCheckView::BeforeEdit()
{
    // What a check finds is placed by the lines of the text it read: edits wait for it.
    CompleteCheck();
    emit EditComing();
}

void CZQCheckView::keyPressEvent(QKeyEvent *event)
{
    BeforeEdit();
    if (event->key() == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier)) {
        QTextCursor end = textCursor();
        end.setPosition(end.selectionEnd());
        const QPoint position = cursorRect(end).bottomLeft();
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, position,
                                    viewport()->mapToGlobal(position));
        QApplication::sendEvent(viewport(), &menuEvent);
    }
    CRichEditView::keyPressEvent(event);
}

// Returns the position of the object under `point`, in viewport coordinates, or -1. A caret lies
// between characters: for an object at 7, a click on its right half gives 8 and on its left half
// 7, so the position before the hit is tried too.
int CZQCheckView::ObjectAt(const QPoint &point) const
{
    const int hit = cursorForPosition(point).position();
    // The hit lands on whichever side of the object is nearer.
    for (const int position : {hit - 1, hit}) {
        if (position < 0)
            continue;
        if (!CZQCheckCntrItem::At(*document(), position))
            continue;
        QTextCursor before(document());
        before.setPosition(position);
        QTextCursor after(document());
        after.setPosition(position + 1);
        const QRect start = cursorRect(before);
        const QRect box(start.left(), start.top(), cursorRect(after).left() - start.left() + 1,
                        start.height());
        // The nearest caret can belong to an object although the point lies beside it, as past the
        // end of a line, so the drawn box has the last word.
        if (box.contains(point))
            return position;
    }
    return -1;
}

void CZQCheckView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int object =
        event->button() == Qt::LeftButton ? ObjectAt(event->position().toPoint()) : -1;
    if (object < 0) {
        CRichEditView::mouseDoubleClickEvent(event);
        return;
    }
    SetSel(object, object + 1);
    const QString className = CZQCheckCntrItem::At(*document(), object)->ClassName();
    const QString message =
        className.isEmpty() ? kNoObjectActivation : kNoClassActivation.arg(className);
    if (auto *frame = dynamic_cast<CMessageTextTarget *>(window()))
        frame->SetMessageText(message);
    else
        ShowStatusText(this, message);
    event->accept();
}

void CZQCheckView::ShowLoadProgress(int percent)
{
    ShowProgress(percent < 0 ? QString()
                             : tr("Loading the file: %1% complete. What you asked for follows "
                                  "when all of it is in.")
                                   .arg(percent));
}

void CZQCheckView::ShowSaveProgress(int percent)
{
    ShowProgress(percent < 0 ? QString()
                             : tr("Saving the file: %1% of the text taken. What you type "
                                  "meanwhile follows once it is written.")
                                   .arg(percent));
}

void CZQCheckView::ShowSearchProgress(int percent)
{
    ShowProgress(percent < 0 ? QString()
                             : tr("Searching: %1% of the text looked at. What you type "
                                  "follows it.")
                                   .arg(percent));
}

void CZQCheckView::ShowProgress(const QString &text)
{
    const QString message = text.isEmpty() ? zq::LoadString(IDS_IDLE_MESSAGE) : text;
    if (auto *frame = dynamic_cast<CMessageTextTarget *>(window()))
        frame->SetMessageText(message);
    else
        ShowStatusText(this, message);
}

bool CZQCheckView::event(QEvent *event)
{
    // Events of the viewport arrive through viewportEvent; these are the strip's own.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Measured from the gutter's right edge: with a gutter of 40, presses at 40 up to but not
        // including 50 select a line, and those on the gutter do not.
        const qreal inStrip = mouse->position().x() - GutterWidth();
        if (mouse->button() == Qt::LeftButton && inStrip >= 0 && inStrip < kSelectionBarWidth) {
            // The press is in the view's coordinates and cursorForPosition wants the viewport's,
            // hence the shift in y. The line is one as displayed, so a wrapped paragraph is
            // selected piece by piece.
            const QPoint inText(0, int(mouse->position().y()) - viewport()->y());
            QTextCursor line = cursorForPosition(inText);
            line.movePosition(QTextCursor::StartOfLine);
            line.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
            setTextCursor(line);
            return true;
        }
    }
    return CRichEditView::event(event);
}

void CZQCheckView::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, so the gutter is placed against the viewport's new geometry.
    CRichEditView::resizeEvent(event);
    UpdateLineGutter();
}

// Sets a value only when it differs. New viewport margins resize the viewport, which can lead back
// here through resizeEvent, and the test ends that round; an unchanged document margin is likewise
// spared a new layout.
void CZQCheckView::ApplyTextInset()
{
    const int left = GutterWidth() + kSelectionBarWidth;
    if (viewportMargins().left() != left)
        setViewportMargins(left, 0, 0, 0);
    if (document()->documentMargin() != kTextInsetTop)
        document()->setDocumentMargin(kTextInsetTop);
}
