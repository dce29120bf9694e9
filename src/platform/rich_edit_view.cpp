/*
 * Loads, formats, encodes and saves the text of an edit view while keeping the window responsive
 * on long texts. Loading, copying bytes for a save, searching and replacing count as work: each
 * holds the text read-only, and the last three advance by single-shot timers. Keys and commands
 * that arrive meanwhile go into m_afterLoad and run one per event loop pass once the work ends. A
 * new job starts only when no other runs, because the read-only state from before is kept in one
 * field. StopLoad abandons work and waiting actions before the text is replaced.
 */
#include "rich_edit_view.h"

#include "file.h"
#include "plain_text_layout.h"
#include "plain_text_loader.h"
#include "rtf/rtf_object.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_units.h"
#include "rtf/rtf_writer.h"
#include "text_search.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// Bytes a write hands the file at a time: at 4 KiB the calls took most of a large save's write.
constexpr std::uint32_t kStreamBlock = 64 * 1024;

// True when some carriage return in `bytes` is not followed by a line feed.
bool HasCarriageReturnAlone(QByteArrayView bytes)
{
    const char *const end = bytes.data() + bytes.size();
    // In "a\r\nb\r" the first carriage return has its line feed and the second ends the data, so
    // the result is true. The end is tested before at[1] is read.
    for (const char *at = bytes.data(); at < end; ++at) {
        at = static_cast<const char *>(std::memchr(at, '\r', size_t(end - at)));
        if (at == nullptr)
            return false;
        if (at + 1 == end || at[1] != '\n')
            return true;
    }
    return false;
}

QByteArray PlatformLineEnd()
{
#ifdef Q_OS_WIN
    return "\r\n";
#else
    return "\n";
#endif
}

// Accepts null, as a block outside a list has none. Lists of another style, such as numbered ones,
// do not count as bullets.
bool IsBulletList(const QTextList *list)
{
    return list != nullptr && list->format().style() == QTextListFormat::ListDisc;
}

// Clears the mask bits of `common` where `other` differs.
void IntersectCharFormat(CCharFormat &common, const CCharFormat &other)
{
    // Bits are only ever cleared, so after several calls a mask bit that is still set means that
    // the formats compared so far agree on that property.
    for (std::uint32_t effect :
         {CFE_BOLD, CFE_ITALIC, CFE_UNDERLINE, CFE_STRIKEOUT, CFE_PROTECTED}) {
        if ((common.dwEffects & effect) != (other.dwEffects & effect))
            common.dwMask &= ~effect;  // effect bits equal their mask bits
    }
    if (common.yHeight != other.yHeight)
        common.dwMask &= ~CFM_SIZE;
    if (common.yOffset != other.yOffset)
        common.dwMask &= ~CFM_OFFSET;
    // The automatic colour flag and the colour value share one mask bit, so a difference in either
    // makes the colour mixed.
    if ((common.dwEffects & CFE_AUTOCOLOR) != (other.dwEffects & CFE_AUTOCOLOR)
        || common.crTextColor != other.crTextColor)
        common.dwMask &= ~CFM_COLOR;
    if (common.szFaceName != other.szFaceName || common.bPitchAndFamily != other.bPitchAndFamily)
        common.dwMask &= ~CFM_FACE;
    if (common.bCharSet != other.bCharSet)
        common.dwMask &= ~CFM_CHARSET;
}

// Works like IntersectCharFormat: a mask bit left in `common` marks a value that the paragraphs
// share.
void IntersectParaFormat(CParaFormat &common, const CParaFormat &other)
{
    if (common.dxStartIndent != other.dxStartIndent)
        common.dwMask &= ~PFM_STARTINDENT;
    if (common.dxRightIndent != other.dxRightIndent)
        common.dwMask &= ~PFM_RIGHTINDENT;
    if (common.dxOffset != other.dxOffset)
        common.dwMask &= ~PFM_OFFSET;
    if (common.wAlignment != other.wAlignment)
        common.dwMask &= ~PFM_ALIGNMENT;
    if (common.cTabCount != other.cTabCount || common.rgxTabs != other.rgxTabs)
        common.dwMask &= ~PFM_TABSTOPS;
    if (common.wNumbering != other.wNumbering)
        common.dwMask &= ~PFM_NUMBERING;
    if (common.dySpaceBefore != other.dySpaceBefore)
        common.dwMask &= ~PFM_SPACEBEFORE;
    if (common.dySpaceAfter != other.dySpaceAfter)
        common.dwMask &= ~PFM_SPACEAFTER;
    // The rule decides how the spacing number is read, so equal numbers under different rules
    // still count as different.
    if (common.bLineSpacingRule != other.bLineSpacingRule
        || common.dyLineSpacing != other.dyLineSpacing)
        common.dwMask &= ~PFM_LINESPACING;
}

// Calls visit(fragment, position) for the fragments of the blocks that [start, end) touches.
// Positions are running sums: asking each fragment for its own costs a search of the text.
template<typename Visit>
void ForEachFragment(const QTextDocument &document, int start, int end, Visit visit)
{
    // Whole blocks are walked, so fragments before `start` or after `end` in the outer blocks are
    // visited too and the visitor has to clip them. A block's length includes its separator, which
    // makes the sum land on the next block's start.
    QTextBlock block = document.findBlock(start);
    for (int blockStart = block.position(); block.isValid() && blockStart < end;
         blockStart += block.length(), block = block.next()) {
        int position = blockStart;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            visit(fragment, position);
            position += fragment.length();
        }
    }
}

CCharFormat FromFont(const QFont &font)
{
    QTextCharFormat format;
    format.setFont(font);
    return zq::FromTextCharFormat(format);
}

}  // namespace

CRichEditView::CRichEditView(QWidget *parent)
    : QTextEdit(parent)
    , m_defaultLineEnd(PlatformLineEnd())
{
    m_defaultCharFormat = FromFont(document()->defaultFont());
    zq::rtf::registerObjectPainter(document());
    RegisterEditCommands();
    // The formats to show can change through a caret move or through a format change in place, so
    // both signals are passed on.
    connect(this, &QTextEdit::cursorPositionChanged, this, &CRichEditView::SelectionFormatsChanged);
    connect(this, &QTextEdit::currentCharFormatChanged, this,
            &CRichEditView::SelectionFormatsChanged);
    // A zero interval fires once the event loop is reached again, so pending events are handled
    // between slices. Being single-shot, the timer has to be started again by each slice that
    // leaves work over.
    m_savingSliceTimer = new QTimer(this);
    m_savingSliceTimer->setSingleShot(true);
    m_savingSliceTimer->setInterval(0);
    connect(m_savingSliceTimer, &QTimer::timeout, this, &CRichEditView::CopySavingSlice);
    m_searchSliceTimer = new QTimer(this);
    m_searchSliceTimer->setSingleShot(true);
    m_searchSliceTimer->setInterval(0);
    connect(m_searchSliceTimer, &QTimer::timeout, this, &CRichEditView::SearchSlice);
    // Bytes taken for a save are those of the text as it was: a change spoils them.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int, int charsRemoved, int charsAdded) {
                // A running copy starts again from the first character with the same encoding,
                // since its finished part and its table of line ends belong to the text before the
                // change.
                m_savingBytes.reset();
                if (m_savingCopy != nullptr) {
                    m_savingCopy = std::make_unique<CTextBytesCopy>(*this, m_savingEncoding);
                    m_savingSliceTimer->start();
                }
                // A search's places move with a change of the text by code (not with one of
                // formats only): it starts again.
                if (m_search != nullptr && charsRemoved != charsAdded)
                    m_search->Restart();
            });
}

// Defined here because a unique_ptr member needs the complete type of what it owns in order to
// delete it.
CRichEditView::~CRichEditView() = default;

// A stored format may hold just the properties set on it. Laid over the default font it becomes
// complete: bold alone on a 10 point default gives 10 point bold.
CCharFormat CRichEditView::EffectiveCharFormat(const QTextCharFormat &format) const
{
    QTextCharFormat effective;
    effective.setFont(document()->defaultFont());
    effective.merge(format);
    return zq::FromTextCharFormat(effective);
}

CCharFormat CRichEditView::GetCharFormatSelection() const
{
    return GetCharFormatOf(textCursor());
}

// Starts from the first fragment in the selection and clears the mask bits where later fragments
// differ. Without a selection it gives the format at the cursor.
CCharFormat CRichEditView::GetCharFormatOf(const QTextCursor &cursor) const
{
    if (!cursor.hasSelection())
        return EffectiveCharFormat(cursor.charFormat());
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    bool first = true;
    CCharFormat common;
    // Most fragments share a few formats; each one is converted and compared once.
    QSet<int> seenFormats;
    ForEachFragment(*document(), start, end, [&](const QTextFragment &fragment, int position) {
        // For a selection from 5 to 8, a fragment covering 0 to 5 and one starting at 8 are both
        // outside, as ends are exclusive.
        if (position + fragment.length() <= start || position >= end
            || seenFormats.contains(fragment.charFormatIndex()))
            return;
        seenFormats.insert(fragment.charFormatIndex());
        const CCharFormat format = EffectiveCharFormat(fragment.charFormat());
        if (first)
            common = format;
        else
            IntersectCharFormat(common, format);
        first = false;
    });
    // A selection can hold no fragment, for instance when it covers just the separator of an empty
    // line; the cursor's own format answers then.
    return first ? EffectiveCharFormat(cursor.charFormat()) : common;
}

// The format goes to the selection, or without one to what is typed next. The signal is emitted
// even if nothing changed.
void CRichEditView::SetCharFormat(const CCharFormat &format)
{
    mergeCurrentCharFormat(zq::ToTextCharFormat(format));
    emit SelectionFormatsChanged();
}

// Merges into the present default, and the document's default font follows, so text that sets no
// font property of its own changes with it. In an empty document the typing format is set as well,
// so that the first text typed uses it.
void CRichEditView::SetDefaultCharFormat(const CCharFormat &format)
{
    CCharFormat complete = m_defaultCharFormat;
    zq::MergeCharFormat(complete, format);
    m_defaultCharFormat = complete;
    document()->setDefaultFont(zq::FontFromCharFormat(complete));
    if (document()->isEmpty())
        setCurrentCharFormat(zq::ToTextCharFormat(complete));
}

CCharFormat CRichEditView::GetDefaultCharFormat() const
{
    return m_defaultCharFormat;
}

// List membership is handed to the conversion because it affects how indents are read. The bullet
// value is set separately, for disc lists.
CParaFormat CRichEditView::BlockParaFormat(const QTextBlock &block) const
{
    CParaFormat format = zq::FromTextBlockFormat(block.blockFormat(), block.textList() != nullptr);
    if (IsBulletList(block.textList()))
        format.wNumbering = PFN_BULLET;
    return format;
}

CParaFormat CRichEditView::GetParaFormatSelection() const
{
    return GetParaFormatOf(textCursor());
}

// Covers each paragraph from the one with the selection's start to the one with its end. For
// blocks 2 to 4 it begins with block 2 and intersects 3 and 4; a bare caret gives its own
// paragraph.
CParaFormat CRichEditView::GetParaFormatOf(const QTextCursor &cursor) const
{
    QTextBlock block = document()->findBlock(cursor.selectionStart());
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    CParaFormat common = BlockParaFormat(block);
    while (block != last && block.isValid()) {
        block = block.next();
        IntersectParaFormat(common, BlockParaFormat(block));
    }
    return common;
}

void CRichEditView::SetParaFormat(const CParaFormat &format)
{
    QTextCursor cursor = textCursor();
    // Groups the list and format changes of all the paragraphs into one undo step.
    cursor.beginEditBlock();
    QTextBlock block = document()->findBlock(cursor.selectionStart());
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    QTextList *bulletList = nullptr;
    for (;;) {
        // The paragraph's present values are read before its list changes, and the given format is
        // merged over them, so properties outside its mask are kept.
        CParaFormat complete = BlockParaFormat(block);
        zq::MergeParaFormat(complete, format);
        QTextCursor blockCursor(block);
        if (format.dwMask & PFM_NUMBERING) {
            QTextList *list = block.textList();
            const bool bullet = format.wNumbering == PFN_BULLET;
            // Turning bullets off takes the paragraph out of whatever list it is in, a numbered
            // one included.
            if (!bullet && list != nullptr) {
                list->remove(block);
            } else if (bullet && !IsBulletList(list)) {
                if (list != nullptr)
                    list->remove(block);
                // The first paragraph that needs a bullet creates the list and the later ones join
                // it, so one call makes at most one new list. Paragraphs that already have bullets
                // stay in theirs.
                if (bulletList == nullptr) {
                    QTextListFormat listFormat;
                    listFormat.setStyle(QTextListFormat::ListDisc);
                    listFormat.setIndent(0);
                    bulletList = blockCursor.createList(listFormat);
                } else {
                    bulletList->add(block);
                }
            }
        }
        // Whether the paragraph is a list item now decides where its first line starts.
        blockCursor.mergeBlockFormat(zq::ToTextBlockFormat(complete, block.textList() != nullptr));
        // Tested after the work, so that the last paragraph, which may also be the first, is
        // handled too.
        if (block == last || !block.isValid())
            break;
        block = block.next();
    }
    cursor.endEditBlock();
    emit SelectionFormatsChanged();
}

int CRichEditView::GetSelectionType() const
{
    return GetSelectionTypeOf(textCursor());
}

// Sorts the selected positions into objects and other characters and builds the flags from the two
// counts. Positions 4 to 9 with one image give 1 object and 4 characters, hence text, multichar
// and object.
int CRichEditView::GetSelectionTypeOf(const QTextCursor &cursor) const
{
    if (!cursor.hasSelection())
        return SEL_EMPTY;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    int objects = 0;
    int formatIndex = -1;
    bool image = false;
    ForEachFragment(*document(), start, end, [&](const QTextFragment &fragment, int position) {
        // Runs of fragments share a format; it is looked up once per run.
        if (fragment.charFormatIndex() != formatIndex) {
            formatIndex = fragment.charFormatIndex();
            image = fragment.charFormat().objectType() != QTextFormat::NoObject;
        }
        // Clips the fragment to the selection. Neighbouring objects with the same format can form
        // one fragment, so the clipped length is counted and not the fragment.
        const int from = qMax(start, position);
        const int to = qMin(end, position + fragment.length());
        if (to > from && image)
            objects += to - from;
    });
    // Paragraph separators lie in no fragment, so they count as characters here.
    const int characters = end - start - objects;
    int type = SEL_EMPTY;
    if (characters > 0)
        type |= SEL_TEXT;
    if (characters > 1)
        type |= SEL_MULTICHAR;
    if (objects > 0)
        type |= SEL_OBJECT;
    if (objects > 1)
        type |= SEL_MULTIOBJECT;
    return type;
}

// Both ends are clamped to the text and a negative end means the end of the text, so SetSel(0, -1)
// selects everything. The final block's separator is counted by characterCount but is no valid
// target, hence the 1 taken off.
void CRichEditView::SetSel(int start, int end)
{
    const int last = document()->characterCount() - 1;
    QTextCursor cursor(document());
    cursor.setPosition(qBound(0, start, last));
    cursor.setPosition(end < 0 ? last : qBound(0, end, last), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void CRichEditView::EmptyUndoBuffer()
{
    document()->clearUndoRedoStacks();
}

// Encodes the whole text in one call. For plain text `firstUnsavable` receives the position of the
// first character the encoding cannot hold, or -1; rich text leaves it at -1 and ignores the
// encoding.
QByteArray CRichEditView::GetTextBytes(int format, zq::TextEncoding encoding, int *firstUnsavable)
{
    CompleteLoad();
    if (firstUnsavable != nullptr)
        *firstUnsavable = -1;
    if (format == SF_RTF)
        return zq::rtf::Writer().write(*document());
    // The raw text keeps the Unicode separators and has one unit per document position, so an
    // index in it is also a position in the document.
    const QString text = document()->toRawText();
    const CTextEncoder encoder(*document(), m_defaultLineEnd, encoding);
    // A character gives at most one byte, a paragraph separator at most two.
    QByteArray bytes(text.size() + document()->blockCount(), Qt::Uninitialized);
    // The buffer was sized for the worst case. "a", a separator and "b" in two blocks get 5 bytes
    // and use 4 with "\r\n"; the returned end gives the true length.
    const char *const end = encoder.Encode(text, document()->begin(), bytes.data(), firstUnsavable);
    bytes.truncate(end - bytes.constData());
    return bytes;
}

// Builds a table of line ends indexed like the document's formats, so each format needs an entry,
// even one that belongs to no block. A format added later has none, and the encoder must therefore
// be made anew after a change of the document.
CTextEncoder::CTextEncoder(const QTextDocument &document, const QByteArray &defaultLineEnd,
                           zq::TextEncoding encoding)
    : m_encoding(encoding)
{
    // A block's end is found through its format's index, so the formats are looked at once
    // each, not once a block.
    for (const QTextFormat &blockFormat : document.allFormats())
        m_lineEnds.push_back(
            LineEndBytes(blockFormat.intProperty(kLineEndProperty), defaultLineEnd));
    // When every line ends alike, as most files' lines do, the blocks need not be followed.
    m_oneLineEnd = !m_lineEnds.empty()
        && std::all_of(m_lineEnds.cbegin(), m_lineEnds.cend(),
                       [&](const QByteArray &end) { return end == m_lineEnds[0]; });
}

// Writes the bytes of `text` to `out` and returns the end of what was written. `block` must be the
// one in which the text begins, and the caller provides room for one byte per character plus one
// more per separator.
char *CTextEncoder::Encode(QStringView text, QTextBlock block, char *out, int *firstUnsavable) const
{
    const QChar *const characters = text.constData();
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t code = characters[index].unicode();
        if (code < 0x80) {
            *out++ = char(code);
        } else if (code == QChar::ParagraphSeparator) {
            const QByteArray &lineEnd =
                m_oneLineEnd ? m_lineEnds[0] : m_lineEnds[size_t(block.blockFormatIndex())];
            out = std::copy(lineEnd.cbegin(), lineEnd.cend(), out);
            // The separator ends this block, so the next separator belongs to the following one.
            // With a single line end the block is never consulted and can stay behind.
            if (!m_oneLineEnd)
                block = block.next();
        } else if (code == QChar::LineSeparator) {
            *out++ = '\x0B';
        } else if (code != QChar::ObjectReplacementCharacter) {
            // An embedded object is dropped, while a character without a byte becomes a question
            // mark. Its index is stored only while the caller's value is negative, so the caller
            // must set that beforehand.
            const int byte = zq::ByteOf(code, m_encoding);
            if (byte < 0 && firstUnsavable != nullptr && *firstUnsavable < 0)
                *firstUnsavable = int(index);
            *out++ = byte >= 0 ? char(byte) : '?';
        }
    }
    return out;
}

CTextBytesCopy::CTextBytesCopy(CRichEditView &view, zq::TextEncoding encoding)
    : m_view(view)
{
    // The load has to be complete before the encoder is built, so that the encoder's table covers
    // the formats of the whole text.
    view.CompleteLoad();
    m_encoder = std::make_unique<CTextEncoder>(*view.document(), view.m_defaultLineEnd, encoding);
    // Room for the whole text at once, as GetTextBytes takes it, so no step moves the bytes.
    m_bytes.reserve(view.document()->characterCount() + view.document()->blockCount());
}

CTextBytesCopy::~CTextBytesCopy() = default;

// Encodes the next run of whole lines and returns true once the end is reached. m_position is
// therefore at a line start or at the end between calls.
bool CTextBytesCopy::Step(int characters)
{
    const QTextDocument &document = *m_view.document();
    const int end = document.characterCount() - 1;  // the last block's separator is no text
    if (m_position >= end)
        return true;
    const QTextBlock first = document.findBlock(m_position);
    // Whole lines, up to the start of the line `characters` on.
    QTextBlock after;
    // With lines starting at 0, 100 and 250, a step of 120 from 0 stops at 100. A step of 50 falls
    // within the first line and takes that whole line, so each step makes progress.
    if (characters < end - m_position) {
        after = document.findBlock(m_position + characters);
        if (after == first)
            after = after.next();
    }
    const int stop = after.isValid() ? after.position() : end;
    QTextCursor cursor(first);
    cursor.setPosition(stop, QTextCursor::KeepAnchor);
    const QString text = cursor.selectedText();
    // Each line may need one byte beyond its character count, for a two-byte line end. The last
    // piece counts one line more than it has separators, which just leaves spare room.
    const int lines =
        (after.isValid() ? after.blockNumber() : document.blockCount()) - first.blockNumber();
    // The size is an upper bound and m_written the true length; the next step overwrites the
    // surplus and TakeBytes cuts it off.
    m_bytes.resize(m_written + text.size() + lines);
    int unsavable = -1;
    m_written = m_encoder->Encode(text, first, m_bytes.data() + m_written, &unsavable)
        - m_bytes.constData();
    // The index counts from the start of this piece, so the position of its first block is added.
    // Later finds do not replace the first one.
    if (unsavable >= 0 && m_firstUnsavable < 0)
        m_firstUnsavable = first.position() + unsavable;
    m_position = stop;
    return m_position >= end;
}

// The 64-bit product matters for long texts: position 30000000 times 100 exceeds a 32-bit int. An
// empty text counts as complete, which also avoids a division by zero.
int CTextBytesCopy::Percent() const
{
    const int end = m_view.document()->characterCount() - 1;
    return end <= 0 ? 100 : int(qint64(m_position) * 100 / end);
}

// Hands the buffer over, so it is meant to be called once, after Step has returned true.
QByteArray CTextBytesCopy::TakeBytes()
{
    m_bytes.truncate(m_written);
    return std::move(m_bytes);
}

bool CRichEditView::SetTextBytes(const QByteArray &bytes, int format, zq::TextEncoding encoding)
{
    // Work on the old text must end first, or it would go on with a document whose content has
    // been replaced.
    StopLoad();
    UseLayoutFor(format);
    if (format == SF_RTF) {
        document()->clear();
        // Text cut short still shows what it holds.
        zq::rtf::Reader().read(bytes, document());
        // The result depends on the opening bytes alone and is given after the reader has run, so
        // the document may have changed even when this is false.
        return IsReadableRichText(bytes);
    }
    // Lines are split at every line end, kept per line so that writing gives the same bytes.
    m_defaultLineEnd = CPlainTextLoader::FirstLineEnd(bytes, PlatformLineEnd());
    m_bCarriageReturnLines = HasCarriageReturnAlone(bytes);
    m_loader = std::make_unique<CPlainTextLoader>(*document(), bytes, encoding);
    setTextCursor(QTextCursor(document()));
    if (!m_loader->IsFinished()) {
        // Until the whole text is in, the builder reads; a key or a command that needs all
        // of it waits for the rest.
        HoldTextForWork();
        // Progress is reported only while some action waits, so a load that holds nobody up stays
        // unseen.
        connect(m_loader.get(), &CPlainTextLoader::Advanced, this, [this] {
            if (!m_afterLoad.empty())
                ShowLoadProgress(m_loader->Percent());
        });
        connect(m_loader.get(), &CPlainTextLoader::Finished, this, [this] {
            ReleaseTextFromWork();
            // Not inside whoever completed the load: each waiting action runs as if just given.
            if (!m_afterLoad.empty())
                QTimer::singleShot(0, this, &CRichEditView::RunWaitingActions);
        });
    }
    return true;
}

bool CRichEditView::IsLoading() const
{
    return m_loader != nullptr && !m_loader->IsFinished();
}

// Returns with the whole text in place. Actions that wait are not run inside this call but
// scheduled by the Finished handler.
void CRichEditView::CompleteLoad()
{
    if (IsLoading())
        m_loader->Finish();
}

// Abandons whatever runs. The text is released before the loader goes, because IsLoading asks the
// loader; the save's continuation and the waiting actions are dropped uncalled, as they were meant
// for the old text.
void CRichEditView::StopLoad()
{
    if (IsLoading())
        ReleaseTextFromWork();
    m_loader.reset();
    if (m_savingCopy != nullptr) {
        EndSavingCopy();
        m_afterSavingCopy = nullptr;
        ShowSaveProgress(-1);
    }
    if (m_search != nullptr || m_replacing != nullptr)
        EndSlicedSearch();
    if (!m_afterLoad.empty()) {
        m_afterLoad.clear();
        ShowLoadProgress(-1);
    }
}

// Runs the action at once when nothing is running or waiting, and queues it otherwise. The test
// for waiting actions keeps a new one from overtaking them.
void CRichEditView::RunWhenLoaded(std::function<void()> action)
{
    if (!IsBusy() && m_afterLoad.empty()) {
        action();
        return;
    }
    if (m_afterLoad.empty() && IsLoading())
        ShowLoadProgress(m_loader->Percent());
    m_afterLoad.push_back(std::move(action));
}

bool CRichEditView::IsBusy() const
{
    return IsLoading() || m_savingCopy != nullptr || m_search != nullptr || m_replacing != nullptr;
}

// Calls `then` once the save may go ahead. A long text has its bytes ready for TakeSavingBytes by
// that time; a short one has none, and TakeSavingBytes returns nothing. If other work runs, the
// whole request waits its turn.
void CRichEditView::PrepareSavingBytes(zq::TextEncoding encoding, std::function<void()> then)
{
    if (IsBusy()) {
        RunWhenLoaded([this, encoding, then = std::move(then)]() mutable {
            PrepareSavingBytes(encoding, std::move(then));
        });
        return;
    }
    // A short text is encoded in one pass by the save itself, which is quicker than slices.
    if (document()->characterCount() / kSavingSlicesAtOnce <= m_savingSlice) {
        then();
        return;
    }
    m_savingEncoding = encoding;
    m_afterSavingCopy = std::move(then);
    // Setting the copy makes IsBusy true, so commands that come in between slices are queued.
    m_savingCopy = std::make_unique<CTextBytesCopy>(*this, encoding);
    HoldTextForWork();
    ShowSaveProgress(0);
    m_savingSliceTimer->start();
}

void CRichEditView::CopySavingSlice()
{
    if (m_savingCopy == nullptr)
        return;
    if (!m_savingCopy->Step(m_savingSlice)) {
        ShowSaveProgress(m_savingCopy->Percent());
        m_savingSliceTimer->start();
        return;
    }
    // Both results are fetched before EndSavingCopy destroys the copy that holds them.
    m_savingUnsavable = m_savingCopy->FirstUnsavable();
    m_savingBytes = m_savingCopy->TakeBytes();
    EndSavingCopy();
    ShowSaveProgress(-1);
    // The text is not busy while the save runs: what it calls acts at once. Nothing typed
    // comes in between, as what waits runs only once it has returned; kept apart, it also
    // outlives a save that shows the same text anew, in its plain form.
    const std::function<void()> then = std::move(m_afterSavingCopy);
    // A moved-from std::function has an unspecified state, so the member is cleared explicitly
    // before the save can start anything new.
    m_afterSavingCopy = nullptr;
    std::vector<std::function<void()>> typed = std::exchange(m_afterLoad, {});
    then();
    // Bytes that the save did not take are dropped, so that a later save cannot pick them up.
    m_savingBytes.reset();
    // The earlier actions go ahead of those queued during the save, which keeps the order in which
    // they were given.
    m_afterLoad.insert(m_afterLoad.begin(), std::make_move_iterator(typed.begin()),
                       std::make_move_iterator(typed.end()));
    if (!m_afterLoad.empty() && !IsBusy())
        QTimer::singleShot(0, this, &CRichEditView::RunWaitingActions);
}

// Leaves the continuation alone: CopySavingSlice still has to call it, while StopLoad discards it.
void CRichEditView::EndSavingCopy()
{
    m_savingCopy.reset();
    m_savingSliceTimer->stop();
    ReleaseTextFromWork();
}

// Must not be nested: a second hold would record the read-only state set by the first, and the
// release would leave the view read-only. Setting read-only resets the interaction flags, so the
// keyboard flag has to be added after it.
void CRichEditView::HoldTextForWork()
{
    m_readOnlyBeforeWork = isReadOnly();
    setReadOnly(true);
    // The keys that move the caret still move it.
    setTextInteractionFlags(textInteractionFlags() | Qt::TextSelectableByKeyboard);
}

// Restores the earlier state, so a view that was read-only before the work stays so. This also
// resets the interaction flags.
void CRichEditView::ReleaseTextFromWork()
{
    setReadOnly(m_readOnlyBeforeWork);
}

// Gives the prepared bytes out once and empties the member. Without bytes, or for another
// encoding, it returns nothing and leaves `firstUnsavable` untouched, and the caller has to encode
// the text itself.
std::optional<QByteArray> CRichEditView::TakeSavingBytes(zq::TextEncoding encoding,
                                                         int *firstUnsavable)
{
    if (!m_savingBytes || encoding != m_savingEncoding)
        return std::nullopt;
    if (firstUnsavable != nullptr)
        *firstUnsavable = m_savingUnsavable;
    return std::exchange(m_savingBytes, std::nullopt);
}

void CRichEditView::ShowSaveProgress(int) { }

void CRichEditView::RunWaitingActions()
{
    // New work may have begun since this call was scheduled; the actions then stay queued until it
    // ends.
    if (IsBusy() || m_afterLoad.empty())
        return;
    // One action a pass of the event loop, so the window answers between two of them. An
    // action may start another load, which then keeps the rest waiting.
    const std::function<void()> action = std::move(m_afterLoad.front());
    // The action leaves the queue before it runs, since it may itself add to the queue or clear it
    // through StopLoad.
    m_afterLoad.erase(m_afterLoad.begin());
    if (m_afterLoad.empty())
        ShowLoadProgress(-1);
    action();
    if (!m_afterLoad.empty() && !IsBusy())
        QTimer::singleShot(0, this, &CRichEditView::RunWaitingActions);
}

void CRichEditView::ShowLoadProgress(int) { }

// Picks the keys that edit the text or reach for its end. Other keys, such as an arrow, can act on
// the part already there.
bool CRichEditView::NeedsWholeText(const QKeyEvent &event)
{
    static const QKeySequence::StandardKey wholeText[] = {
        QKeySequence::MoveToEndOfDocument,
        QKeySequence::SelectEndOfDocument,
        QKeySequence::SelectAll,
        QKeySequence::Cut,
        QKeySequence::Paste,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::Delete,
        QKeySequence::Backspace,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
        QKeySequence::InsertParagraphSeparator,
        QKeySequence::InsertLineSeparator,
    };
    for (const QKeySequence::StandardKey key : wholeText) {
        if (event.matches(key))
            return true;
    }
    // Whatever types a character, a tab among them.
    return !event.text().isEmpty() && !(event.modifiers() & Qt::ControlModifier)
        && (event.text().at(0).isPrint() || event.text().at(0) == u'\t');
}

// Diverts key presses while work runs; other events and keys that can do without the whole text go
// straight to QTextEdit.
bool CRichEditView::event(QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !IsBusy())
        return QTextEdit::event(event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // A key after one that waits waits too, so keys act in the order they were pressed.
    if (m_afterLoad.empty() && !NeedsWholeText(*key))
        return QTextEdit::event(event);
    // The key event ends with this call, so its values are copied and a new event is built from
    // them later. If the view is busy again by then, the key may wait once more.
    RunWhenLoaded([this, type = key->type(), code = key->key(), modifiers = key->modifiers(),
                   text = key->text(), repeat = key->isAutoRepeat(), count = key->count()] {
        QKeyEvent again(type, code, modifiers, text, repeat, ushort(count));
        this->event(&again);
    });
    // Accepting the event marks it as handled, so it is not offered to the parent widget as well.
    event->accept();
    return true;
}

// Looks at the opening bytes only, so damage further on is not noticed. Empty data passes as an
// empty text.
bool CRichEditView::IsReadableRichText(QByteArrayView bytes)
{
    return bytes.isEmpty() || bytes.startsWith("{\\rtf");
}

// Changes the layout only if its kind differs from what the format needs, since a new layout has
// to lay out the whole document again.
void CRichEditView::UseLayoutFor(int format)
{
    const bool plain = format == SF_TEXT;
    if (plain == (qobject_cast<CPlainTextLayout *>(document()->documentLayout()) != nullptr))
        return;
    // No layout makes the document create its standard one.
    CPlainTextLayout *layout = plain ? new CPlainTextLayout(document()) : nullptr;
    if (layout)
        layout->SetLineDecorator(m_lineDecorator);
    // The document takes ownership of the new layout and drops the old one. Object handlers are
    // registered with a layout, which is why the painter has to be registered again afterwards.
    document()->setDocumentLayout(layout);
    zq::rtf::registerObjectPainter(document());
}

// The pointer is kept as well as passed on, so a plain layout created later gets it from
// UseLayoutFor. The view does not delete the decorator, which must stay valid while it is set.
void CRichEditView::SetLineDecorator(CLineDecorator *decorator)
{
    m_lineDecorator = decorator;
    if (auto *layout = qobject_cast<CPlainTextLayout *>(document()->documentLayout()))
        layout->SetLineDecorator(decorator);
    viewport()->update();
}

// The last block has no line end after it and gives false. For the others "\r\n" and "\n" count,
// but a lone "\r" does not.
bool CRichEditView::EndsWithLineFeed(const QTextBlock &block) const
{
    if (!block.isValid() || !block.next().isValid())
        return false;
    return LineEndBytes(block.blockFormat().intProperty(kLineEndProperty), m_defaultLineEnd)
        .endsWith('\n');
}

// The text is replaced before the format is judged, so after the exception the view no longer
// shows its former content.
void CRichEditView::StreamIn(CFile &file, int format, zq::TextEncoding encoding)
{
    const QByteArray bytes = file.ReadAll();
    if (!SetTextBytes(bytes, format, encoding))
        throw CArchiveException(CArchiveException::badSchema, file.GetFilePath());
}

void CRichEditView::StreamOut(CFile &file, int format, zq::TextEncoding encoding)
{
    StreamOut(file, GetTextBytes(format, encoding));
}

// Writes blocks of at most 64 KiB: 150000 bytes go out as 65536, 65536 and 18928. Empty data
// causes no write.
void CRichEditView::StreamOut(CFile &file, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size(); done += kStreamBlock) {
        const auto count = std::uint32_t(qMin<qsizetype>(kStreamBlock, bytes.size() - done));
        file.Write(bytes.constData() + done, count);
    }
}

void CRichEditView::WrapChanged()
{
    switch (m_nWordWrap) {
    case WrapNone:
        setLineWrapMode(QTextEdit::NoWrap);
        break;
    case WrapToTargetDevice:
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        // The line width is the paper without its side margins. A width of 12240 twips with
        // margins of 1800 each leaves 8640, which is 6 inches at 1440 twips an inch.
        setLineWrapColumnOrWidth(int(
            zq::rtf::twipsToPixels(m_sizePaper.width() - m_rcMargin.left() - m_rcMargin.right())));
        break;
    default:
        setLineWrapMode(QTextEdit::WidgetWidth);
        break;
    }
}

// The paper is stored in each mode, but the wrapping is redone only where it depends on the paper;
// WrapChanged uses the stored size after a later switch.
void CRichEditView::OnPrinterChanged(const QSize &paperTwips)
{
    m_sizePaper = paperTwips;
    if (m_nWordWrap == WrapToTargetDevice)
        WrapChanged();
}

void CRichEditView::OnTextNotFound(const QString &)
{
    QApplication::beep();
}

// While work runs, a command is queued if the probe reports that it is handled here, and true
// tells the caller that it was taken. Other commands and messages pass through at once.
bool CRichEditView::OnCmdMsg(int id, CommandMessage message, CCmdUI *pCmdUI)
{
    // The view's own commands (find, print, check, the edits) work on the whole text.
    if (message == CommandMessage::Command && IsBusy()
        && CCmdTarget::OnCmdMsg(id, CommandMessage::Probe, nullptr)) {
        RunWhenLoaded([this, id] { OnCmdMsg(id, CommandMessage::Command, nullptr); });
        return true;
    }
    return CCmdTarget::OnCmdMsg(id, message, pCmdUI);
}

// Pasting from a menu or dropping does not come as a key press and so misses the queue in event();
// the load is completed here before the text goes in.
void CRichEditView::insertFromMimeData(const QMimeData *source)
{
    CompleteLoad();
    QTextEdit::insertFromMimeData(source);
}

// Returns the view to an empty document with the standard layout and the platform's line end. The
// load is stopped first so that it cannot refill the text, and the modified flag is cleared last
// because the steps before it may set it.
void CRichEditView::DeleteContents()
{
    StopLoad();
    clear();
    UseLayoutFor(SF_RTF);
    m_defaultLineEnd = PlatformLineEnd();
    m_bCarriageReturnLines = false;
    EmptyUndoBuffer();
    document()->setModified(false);
}

// Each call creates a new menu that belongs to the caller; contextMenuEvent deletes it after use.
QMenu *CRichEditView::GetContextMenu()
{
    return createStandardContextMenu();
}

void CRichEditView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = GetContextMenu();
    // A null menu means that none is to be shown.
    if (menu == nullptr)
        return;
    menu->exec(event->globalPos());
    delete menu;
}
