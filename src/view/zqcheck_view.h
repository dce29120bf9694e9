#pragma once
// The area view: the rich-edit window that shows the area document, its default formats,
// its commands and the check command that saves, checks and reports.

#include "checker/check_area.h"
#include "doc/doc_collaborators.h"
#include "platform/printers.h"
#include "platform/rich_edit_view.h"

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

class CPrintServices;
class CAutoWordSelection;
class CZQCheckDoc;
class QMenu;
class QPrinter;
class QTextDocumentFragment;

namespace zq {
class BitvectorList;
class CommandRouter;
}  // namespace zq

// The font command of the Format menu and the context menu.
inline constexpr int ID_FORMAT_FONT = 32779;

class CZQCheckView : public CRichEditView, public CAreaViewServices, public CPrinterWatcher {
    Q_OBJECT
public:
    explicit CZQCheckView(QWidget *parent = nullptr);
    ~CZQCheckView() override;

    CZQCheckDoc *GetZQCheckDoc() const;
    // True while the document is an area file, which holds plain text only.
    bool IsAreaDocument() const;
    bool TakesFormatting() const override { return !IsAreaDocument(); }
    // True while pasted or dropped data may bring only its text: area and plain-text files.
    bool TakesPlainTextOnly() const;
    // The commands the context menu sends; null leaves it empty of commands.
    void SetCommandRouter(zq::CommandRouter *router) { m_router = router; }

    // Gives the whole text the plain-text or the formatted defaults, puts the caret at the
    // start and leaves the text unmodified with nothing to undo.
    void ApplyDefaultFormats(bool plainText) override;
    // True when saving the text as plain text loses nothing: no objects, the plain-text
    // default character format and the default paragraph format throughout.
    bool IsPlainTextContent() override;
    // True when every format the document holds, used or not, is a plain-text one, so no
    // character can carry formatting; false for an empty document.
    bool HoldsOnlyPlainFormats() const;
    void ShowPlainText(zq::TextEncoding encoding) override;
    // With it on, a drag past the word where it began selects whole words.
    void SetAutoWordSelect(bool enabled) override;
    bool GetAutoWordSelect() const { return m_bAutoWordSelect; }
    void DeleteContents() override;
    void WrapChanged() override;
    void OnTextNotFound(const QString &text) override;
    // The right-click menu; without pen extensions it lacks the pen and keystroke items.
    QMenu *GetContextMenu() override;
    QMenu *BuildContextMenu(bool penExtensions);

    // The check command: saves the document to its path (an untitled one is saved under a
    // name the user chooses, or not checked at all), checks the file off the window's thread
    // and, when that is done, reports the findings (CheckFinished) and shows the report. A
    // check still running is completed first.
    void Boot_db();
    // How a check of the file at a path runs, asked off the window's thread before it: the
    // constants it resolves names with (null: the view's) and what it does with the findings
    // of the area's reading after it (adds the world's, chooses, puts them in order; empty
    // for nothing). Neither may touch anything of the window.
    struct CheckPlan {
        std::shared_ptr<const zq::BitvectorList> constants;
        std::function<void(std::vector<zq::Finding> &findings)> findings;
    };
    // Empty for the view's constants and nothing done after.
    using CheckExtension = std::function<CheckPlan(const std::string &path)>;
    void SetCheckExtension(CheckExtension extension) { m_checkExtension = std::move(extension); }
    // True from the check command until its findings are reported.
    bool IsChecking() const { return m_check.valid(); }
    // Waits for a running check and reports it now; nothing when none runs.
    void CompleteCheck();

    // Restarts the one-second timer after which embedded copies of the document refresh.
    void RestartUpdateTimer();
    int UpdateTimerId() const { return m_updateTimerId; }
    bool UpdatePending() const { return m_updatePending; }

    // Printing (view_printing.cpp). The program's margins, unit and printer; the view takes
    // the page margins and watches for printer changes until it goes.
    void SetPrintServices(CPrintServices *services);
    // Print (57607) shows the print dialog first, Print Direct (57608) prints at once on the
    // current printer. False when nothing was printed (cancelled, no printer, failure).
    bool OnFilePrint(int commandId);
    void OnFilePrintPreview();
    // Page setup (32771): the system's page setup when a printer is installed, else the
    // program's own margins dialog.
    void OnPageSetup();
    // Takes the current printer's paper size.
    void OnPrinterChanged() override;
    // The system's settings of `section` changed: "windows" may name a new default printer.
    void OnSettingChange(const QString &section);
    // Lays the text out between the margins and prints every page asked for on `printer`;
    // a preview gets the margin lines and no progress. False when cancelled or failed.
    bool PrintDocument(QPrinter &printer, bool preview);
    bool IsPrinting() const { return m_printing; }

    // The constants check runs resolve names with; none are known until it is set. The
    // list must outlive the view.
    void SetConstants(const zq::BitvectorList *constants) { m_constants = constants; }
    // Asked after each check whether the report goes into a message box; without it, it does.
    void SetReportBoxShown(std::function<bool()> shown) { m_reportBoxShown = std::move(shown); }
    // Commands tried before the view's own (the workbench's); null for none. Not owned.
    void SetCommandExtension(CCmdTarget *extension) { m_commandExtension = extension; }
    bool OnCmdMsg(int id, CommandMessage message, CCmdUI *pCmdUI) override;
    // A widget shown in a strip left of the text (line numbers); null for none. Not owned.
    void SetLineGutter(QWidget *gutter);
    // Gives the gutter its width and place again after its contents changed.
    void UpdateLineGutter();

    // Clipboard and drop data (view_clipboard.cpp). Data of this program's own class is
    // unpacked into the selection; NotOurs leaves it to the other formats, Refused means it
    // claims to be an object but cannot be read.
    enum class NativePaste { Inserted, NotOurs, Refused };
    NativePaste PasteNativeContents(const QMimeData *source);

signals:
    // Pasted or dropped data was refused (and the view beeped).
    void PasteRefused();
    // The text was emptied for a new or another document.
    void ContentsDeleted();
    // A check run has ended with these findings, which a receiver may take. CheckRead comes
    // first, with what the run read where.
    void CheckRead(std::shared_ptr<const zq::ReadingMap> reading);
    void CheckFinished(std::vector<zq::Finding> &findings);
    // The user is about to change the text (a key, a paste, a drop, a command); a running
    // check has been reported.
    void EditComing();
    // The views of embedded items showing this document are due a refresh.
    void EmbeddedItemsUpdateDue();

protected:
    bool event(QEvent *event) override;
    // In the status bar, while a command or key waits for the rest of a load, and while a
    // save takes the text.
    void ShowLoadProgress(int percent) override;
    void ShowSaveProgress(int percent) override;
    void ShowSearchProgress(int percent) override;
    // GetClipboardData: plain text, HTML, rich text under its Linux and Windows names, and
    // the selection as an embedded item of this program.
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    // QueryAcceptData: our own objects unpacked, rich text, HTML or plain text; into a
    // plain-text document only the text.
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Double-clicking another program's object selects it and says that it cannot be
    // activated here.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void RegisterViewCommands();
    // `text` in the status bar; empty: the idle message.
    void ShowProgress(const QString &text);
    // Format > Paragraph... and Format > Tabs...: a dialog, its change one step to undo.
    void OnFormatParagraph();
    void OnFormatTabs();
    int UnitIndex() const;
    QByteArray SelectionRtf() const;
    QString PlainTextOf(const QMimeData &source) const;
    void InsertPlainText(const QString &text);
    void InsertFragment(const QTextDocumentFragment &fragment);
    void RegisterPrintCommands();
    void SendCharacter(int key, const QString &text);
    void PressBackspace();
    void ApplyTextInset();
    // The position of the object character drawn under `point` (viewport coordinates), or -1.
    int ObjectAt(const QPoint &point) const;
    int GutterWidth() const;
    void UpdateEmbeddedItems();
    const zq::BitvectorList &Constants() const;
    // Reports the check that ran off the window's thread, once it is done.
    void FinishCheck();
    void BeforeEdit();
    // True when saving a character or paragraph of this format as plain text loses nothing.
    bool IsPlainCharFormat(CCharFormat format) const;
    bool IsPlainParaFormat(CParaFormat format) const;

    CParaFormat m_paraDefault;
    CCharFormat m_charRichDefault;
    CCharFormat m_charTextDefault;
    int m_updateTimerId = 0;
    bool m_updatePending = false;
    bool m_bAutoWordSelect = true;
    CAutoWordSelection *m_wordSelection = nullptr;
    bool m_printing = false;
    CPrintServices *m_printServices = nullptr;

    zq::CommandRouter *m_router = nullptr;
    const zq::BitvectorList *m_constants = nullptr;
    std::function<bool()> m_reportBoxShown;
    CCmdTarget *m_commandExtension = nullptr;
    CheckExtension m_checkExtension;
    // A check's result, with its report as the box shows it.
    struct CheckDone {
        zq::CheckResult result;
        QString report;
    };
    std::future<CheckDone> m_check;
    std::shared_ptr<zq::ReadingMap> m_checkReading;  // filled by the running check
    QWidget *m_lineGutter = nullptr;
};
