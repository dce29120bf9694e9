// The rich-edit view: a QTextEdit with format records in twips, the standard editing commands,
// find and replace, and streaming of the whole text as plain text or rich text.
#pragma once

#include "command_routing.h"
#include "rich_formats.h"
#include "text_codecs.h"

#include <QByteArray>
#include <QMargins>
#include <QSize>
#include <QStringView>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CFile;
class CPlainTextLoader;
class CLineDecorator;
class CRichEditDoc;
class CTextBytesCopy;
class CTextReplacement;
class CTextSearch;
class QKeyEvent;
class QMenu;
class QTextBlock;
class QTextCursor;
class QTextDocument;
class QTimer;

// Selection types
inline constexpr int SEL_EMPTY = 0x0;
inline constexpr int SEL_TEXT = 0x1;
inline constexpr int SEL_OBJECT = 0x2;
inline constexpr int SEL_MULTICHAR = 0x4;
inline constexpr int SEL_MULTIOBJECT = 0x8;

// Stream formats
inline constexpr int SF_TEXT = 0x1;
inline constexpr int SF_RTF = 0x2;

class CRichEditView : public QTextEdit, public CCmdTarget {
    Q_OBJECT
public:
    enum WordWrapType { WrapNone = 0, WrapToWindow = 1, WrapToTargetDevice = 2 };

    explicit CRichEditView(QWidget *parent = nullptr);
    ~CRichEditView() override;

    CRichEditDoc *GetDocument() const { return m_document; }
    void SetDocument(CRichEditDoc *document) { m_document = document; }

    // Formats of the selection: a mask bit is set only where the whole selection agrees.
    CCharFormat GetCharFormatSelection() const;
    CParaFormat GetParaFormatSelection() const;
    // The same for the range of `cursor`, leaving the view's caret and scroll alone.
    CCharFormat GetCharFormatOf(const QTextCursor &cursor) const;
    CParaFormat GetParaFormatOf(const QTextCursor &cursor) const;
    // Applies the masked fields to the selection (characters) or its paragraphs.
    void SetCharFormat(const CCharFormat &format);
    void SetParaFormat(const CParaFormat &format);
    // The format of text typed into an empty control and of the control's default font.
    void SetDefaultCharFormat(const CCharFormat &format);
    CCharFormat GetDefaultCharFormat() const;

    // SEL_ bits of the current selection; objects are the characters that stand for an
    // image or another program's object.
    int GetSelectionType() const;
    int GetSelectionTypeOf(const QTextCursor &cursor) const;
    void SetSel(int start, int end);  // end -1: to the end of the text
    void EmptyUndoBuffer();

    // The whole text in `format` (SF_TEXT: each character one byte of `encoding`, line ends as
    // they were read, '?' for a character the set lacks; SF_RTF: rich text). With
    // `firstUnsavable`, plain text also gives the position of the first character written as
    // '?' for want of a byte, or -1. A load still running is completed first.
    QByteArray GetTextBytes(int format, zq::TextEncoding encoding = zq::TextEncoding::Ansi,
                            int *firstUnsavable = nullptr);
    // Replaces the whole text; false when rich text could not be read (the text is then empty).
    // Rich text reads exactly when IsReadableRichText holds for the bytes. A large plain text
    // shows its first piece at once and loads the rest between events (IsLoading); until it
    // is complete the view is read-only. Meanwhile the scroll bar, the mouse and the keys
    // that move the caret short of the end act on the part loaded; other keys and the
    // view's commands wait for the rest (RunWhenLoaded). Replacing or emptying the text
    // stops a load where it is.
    bool SetTextBytes(const QByteArray &bytes, int format,
                      zq::TextEncoding encoding = zq::TextEncoding::Ansi);
    // True while a plain text is still being put in place between events.
    bool IsLoading() const;
    // Puts the rest of a running load in place now; nothing when none runs.
    void CompleteLoad();
    // Runs `action` now or, while the text is busy, once the whole text is in and no save
    // takes it, after the actions that wait already; the window answers meanwhile and
    // ShowLoadProgress shows how far the load is. A load stopped drops what waits for it.
    void RunWhenLoaded(std::function<void()> action);
    // True while a load runs, a save takes the text's bytes or a search looks through it
    // between events: keys and commands that need the whole text or change it wait
    // (RunWhenLoaded).
    bool IsBusy() const;
    // Runs `then` once the whole text's plain bytes in `encoding` are taken; TakeSavingBytes
    // gives them to it. A text of more than kSavingSlicesAtOnce slices is taken a slice
    // between events: meanwhile the view is busy and read-only, as during a load, and
    // ShowSaveProgress shows how far it is; a change of the text by code starts the copy
    // again. A shorter text runs `then` at once, for its caller to encode. While busy, waits
    // its turn. Replacing or emptying the text drops `then` with the rest of what waits.
    void PrepareSavingBytes(zq::TextEncoding encoding, std::function<void()> then);
    // The bytes PrepareSavingBytes took for `encoding` and the position of their first
    // character written as '?' (or -1), once, while its `then` runs and the text is as they
    // were taken; nothing otherwise.
    std::optional<QByteArray> TakeSavingBytes(zq::TextEncoding encoding, int *firstUnsavable);
    // The characters a slice of a save's copy takes; for tests.
    void SetSavingSlice(int characters) { m_savingSlice = characters; }
    static constexpr int kSavingSlicesAtOnce = 16;
    // RTF, even cut short, or no bytes at all (an empty document).
    static bool IsReadableRichText(QByteArrayView bytes);
    // The same through an open file, read or written in blocks so a file object can show
    // progress. Throw CFileException on file failures and CArchiveException on unreadable
    // rich text.
    void StreamIn(CFile &file, int format, zq::TextEncoding encoding = zq::TextEncoding::Ansi);
    void StreamOut(CFile &file, int format, zq::TextEncoding encoding = zq::TextEncoding::Ansi);
    // Writes `bytes` to `file` in blocks; throws CFileException on file failures.
    static void StreamOut(CFile &file, const QByteArray &bytes);

    // True when `block`'s line, written as plain text, ends in a line feed (alone or after a
    // carriage return); false for the last block, which has no line end.
    bool EndsWithLineFeed(const QTextBlock &block) const;
    // True when some line of the text read ends in a carriage return alone, so blocks and
    // the lines a line feed ends are not the same.
    bool HasCarriageReturnLines() const { return m_bCarriageReturnLines; }
    // Who adds formats to the lines of plain text as they are drawn; null for none.
    void SetLineDecorator(CLineDecorator *decorator);

    // Searches from the selection; selects the match and returns true, or returns false. Goes
    // once round the text: a search that went past its end stops where the first began.
    // Looks through the whole text at once; Find Next and Replace from the find box and the
    // Repeat command look through a text of more than kSearchSlicesAtOnce slices a slice
    // between events, and Replace All goes on between events after its first slice:
    // meanwhile the view is busy and read-only, as during a load, and ShowSearchProgress
    // shows how far it is.
    bool FindText(const QString &text, bool matchCase, bool wholeWord, bool forward = true);
    // The characters a slice of a search looks through and the most replacements a slice of
    // Replace All makes; for tests.
    void SetSearchSlice(int characters, int replacements = kReplacementsASlice)
    {
        m_searchSlice = characters;
        m_replacementsASlice = replacements;
    }
    static constexpr int kSearchSlicesAtOnce = 4;
    static constexpr int kReplacementsASlice = 2000;

    int m_nWordWrap = WrapToWindow;
    QMargins m_rcMargin;              // page margins in twips
    QSize m_sizePaper{12240, 15840};  // paper in twips; Letter until a printer gives its own

    // Takes the paper size of a new printer; re-wraps when lines follow the page.
    void OnPrinterChanged(const QSize &paperTwips);

    // Standard editing commands; the derived view lists them in its own table.
    void OnCharBold();
    void OnCharItalic();
    void OnCharUnderline();
    void OnUpdateCharBold(CCmdUI &cmdUI) const;
    void OnUpdateCharItalic(CCmdUI &cmdUI) const;
    void OnUpdateCharUnderline(CCmdUI &cmdUI) const;
    void OnParaLeft();
    void OnParaCenter();
    void OnParaRight();
    void OnUpdateParaLeft(CCmdUI &cmdUI) const;
    void OnUpdateParaCenter(CCmdUI &cmdUI) const;
    void OnUpdateParaRight(CCmdUI &cmdUI) const;
    void OnBullet();
    void OnUpdateBullet(CCmdUI &cmdUI) const;
    void OnColorPick(COLORREF color);
    void OnColorDefault();
    // The font dialog, started from the selection's character format; what the user changed
    // is applied to the selection.
    void OnFormatFont();
    void OnEditFind();
    void OnEditReplace();
    void OnEditRepeat();

    // False while the text may hold no formatting; the format bar then changes nothing.
    virtual bool TakesFormatting() const { return true; }
    // Applies the wrap mode m_nWordWrap to the control.
    virtual void WrapChanged();
    // Called when a search reaches the end of the text without a match.
    virtual void OnTextNotFound(const QString &text);
    // Empties the control.
    virtual void DeleteContents();
    // The menu for a right click, owned by the caller; null shows none.
    virtual QMenu *GetContextMenu();

    // The view's own commands complete a running load before they run.
    bool OnCmdMsg(int id, CommandMessage message, CCmdUI *pCmdUI) override;

signals:
    void SelectionFormatsChanged();

protected:
    // Shows how much of the text is in while something waits for the rest; -1 once nothing
    // waits. Shows nothing here.
    virtual void ShowLoadProgress(int percent);
    // Shows how much of the text a save has taken; -1 once it has all. Shows nothing here.
    virtual void ShowSaveProgress(int percent);
    // Shows how much of the text a search has looked at; -1 once it is over. Shows nothing
    // here.
    virtual void ShowSearchProgress(int percent);
    // Keys that must wait for a running load or a save's copy wait here, before any key
    // handler sees them.
    bool event(QEvent *event) override;
    // `format` over the document's default font.
    CCharFormat EffectiveCharFormat(const QTextCharFormat &format) const;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

    // Text read as plain text gets the light layout, anything else the standard one.
    void UseLayoutFor(int format);

private:
    void RegisterEditCommands();
    // Ends a running load where it is, giving the view back its editing.
    void StopLoad();
    // True for a key that needs the whole text or changes it: typing, deleting, pasting,
    // undoing, selecting all, going to the end.
    static bool NeedsWholeText(const QKeyEvent &event);
    void RunWaitingActions();
    // Takes the next slice of a save's copy; once it is whole, runs what waits for it.
    void CopySavingSlice();
    // Gives the view back its editing after a save's copy.
    void EndSavingCopy();
    // A load, a save's copy or a search takes the text between events, one at a time: the
    // view is read-only meanwhile, the caret keys still moving, and gets its editing back.
    void HoldTextForWork();
    void ReleaseTextFromWork();
    void ToggleCharEffect(std::uint32_t mask);
    void SetAlignment(std::uint16_t alignment);
    void UpdateAlignment(CCmdUI &cmdUI, std::uint16_t alignment) const;
    void UpdateCharEffect(CCmdUI &cmdUI, std::uint32_t mask) const;
    void RunFindDialog(bool replace);
    // A search from the selection with these options, which become the last search's; null
    // for an empty text.
    std::unique_ptr<CTextSearch> StartSearch(const QString &text, bool matchCase, bool wholeWord,
                                             bool forward);
    // Selects the match of a search that is over and returns true, or returns false.
    bool EndSearch(const CTextSearch &search);
    // The last search again; its end without a match is reported (OnTextNotFound).
    void FindNext();
    void ReplaceSelection(const QString &replacement);
    void ReplaceAll(const QString &replacement);
    bool SearchesInSlices() const;
    void StartSlicedSearch();
    // Looks through the next slice of the search or replacement under way; once it is over,
    // selects the match or reports the end and runs what waits.
    void SearchSlice();
    void EndSlicedSearch();
    CParaFormat BlockParaFormat(const QTextBlock &block) const;

    CRichEditDoc *m_document = nullptr;
    CCharFormat m_defaultCharFormat;
    QString m_lastFindText;
    bool m_lastMatchCase = false;
    bool m_lastWholeWord = false;
    bool m_lastForward = true;
    int m_searchOrigin = -1;       // where the current search began; -1 when none runs
    bool m_searchWrapped = false;  // the current search went past the end of the text
    // A search or a Replace All under way between events.
    std::unique_ptr<CTextSearch> m_search;
    std::unique_ptr<CTextReplacement> m_replacing;
    int m_searchSlice = 1 << 22;
    int m_replacementsASlice = kReplacementsASlice;
    QTimer *m_searchSliceTimer = nullptr;
    QByteArray m_defaultLineEnd;                     // for lines typed into plain text
    std::unique_ptr<CPlainTextLoader> m_loader;      // the last plain-text load; null after others
    bool m_readOnlyBeforeWork = false;               // while a load, a save's copy or a search runs
    std::vector<std::function<void()>> m_afterLoad;  // what waits for the running load
    // A save's copy of the text under way, its set, what runs once it is whole, and the bytes
    // it gave while that runs.
    std::unique_ptr<CTextBytesCopy> m_savingCopy;
    zq::TextEncoding m_savingEncoding = zq::TextEncoding::Ansi;
    std::function<void()> m_afterSavingCopy;
    std::optional<QByteArray> m_savingBytes;
    int m_savingUnsavable = -1;
    int m_savingSlice = 1 << 20;
    QTimer *m_savingSliceTimer = nullptr;
    bool m_bCarriageReturnLines = false;
    CLineDecorator *m_lineDecorator = nullptr;

    friend class CTextBytesCopy;
};

// Writes raw text (a paragraph separator at each block's end) as the file holds it: each
// character its byte of the set, '?' for one the set lacks, each paragraph separator the line
// end its block was read with.
class CTextEncoder {
public:
    CTextEncoder(const QTextDocument &document, const QByteArray &defaultLineEnd,
                 zq::TextEncoding encoding);
    // Writes `text`, which begins at the start of `block`, to `out`, which has room for a byte
    // a character and a second byte a paragraph separator; returns the end of what it wrote.
    // `firstUnsavable`, when given and still -1, becomes the index in `text` of the first
    // character written as '?'.
    char *Encode(QStringView text, QTextBlock block, char *out, int *firstUnsavable) const;

private:
    zq::TextEncoding m_encoding;
    std::vector<QByteArray> m_lineEnds;  // by block format index
    bool m_oneLineEnd = false;
};

// The bytes GetTextBytes(SF_TEXT, encoding) gives, copied some lines at a time so that a large
// text's copy can run between events. A change of the text during the copy spoils it: the
// copy is then started again. A load still running is completed first.
class CTextBytesCopy {
public:
    explicit CTextBytesCopy(CRichEditView &view,
                            zq::TextEncoding encoding = zq::TextEncoding::Ansi);
    ~CTextBytesCopy();
    CTextBytesCopy(const CTextBytesCopy &) = delete;
    CTextBytesCopy &operator=(const CTextBytesCopy &) = delete;

    // Copies the whole lines of about the next `characters` characters (at least one line);
    // true once the whole text is copied.
    bool Step(int characters);
    // The bytes copied: the whole text's once Step said so.
    QByteArray TakeBytes();
    // The position of the first character copied as '?' for want of a byte, or -1.
    int FirstUnsavable() const { return m_firstUnsavable; }
    // How much of the text is copied, 0 to 100.
    int Percent() const;

private:
    CRichEditView &m_view;
    std::unique_ptr<CTextEncoder> m_encoder;
    QByteArray m_bytes;
    qsizetype m_written = 0;
    int m_position = 0;  // the first character not copied yet
    int m_firstUnsavable = -1;
};
