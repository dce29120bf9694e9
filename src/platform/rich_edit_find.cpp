// Find and replace of the rich-edit view.
#include "find_replace_dialog.h"
#include "rich_edit_view.h"
#include "text_search.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

// Records the request as the last one and builds the search that FindText and FindNext step
// through, or returns null for an empty text. The origin marks where a run of searches began, so
// repeating the same request continues that run.
std::unique_ptr<CTextSearch> CRichEditView::StartSearch(const QString &text, bool matchCase,
                                                        bool wholeWord, bool forward)
{
    // The comparison has to come before the fields below are overwritten. A changed request drops
    // the origin, and the next run starts at the current selection.
    if (text != m_lastFindText || matchCase != m_lastMatchCase || wholeWord != m_lastWholeWord
        || forward != m_lastForward)
        m_searchOrigin = -1;
    m_lastFindText = text;
    m_lastMatchCase = matchCase;
    m_lastWholeWord = wholeWord;
    m_lastForward = forward;
    if (text.isEmpty())
        return nullptr;
    const QTextCursor from = textCursor();
    if (m_searchOrigin < 0) {
        // With positions 10 to 13 selected, a forward search starts at 13 and a backward one at
        // 10, so the match just selected is passed over.
        m_searchOrigin = forward ? from.selectionEnd() : from.selectionStart();
        m_searchWrapped = false;
    }
    return std::make_unique<CTextSearch>(
        *document(), text, SearchOptions{matchCase, wholeWord, forward},
        forward ? from.selectionEnd() : from.selectionStart(), m_searchOrigin, m_searchWrapped);
}

// Carries the wrap state over to the next search and selects the match. A failed search clears the
// origin, so the next StartSearch begins a new run.
bool CRichEditView::EndSearch(const CTextSearch &search)
{
    m_searchWrapped = search.Wrapped();
    if (search.MatchStart() < 0) {
        m_searchOrigin = -1;
        return false;
    }
    QTextCursor found(document());
    found.setPosition(search.MatchStart());
    found.setPosition(search.MatchStart() + int(search.Pattern().size()), QTextCursor::KeepAnchor);
    setTextCursor(found);
    return true;
}

// Steps the search to its end within the call, however long the text is, because the result is the
// return value.
bool CRichEditView::FindText(const QString &text, bool matchCase, bool wholeWord, bool forward)
{
    CompleteLoad();
    const std::unique_ptr<CTextSearch> search = StartSearch(text, matchCase, wholeWord, forward);
    if (search == nullptr)
        return false;
    while (!search->Step(m_searchSlice)) { }
    return EndSearch(*search);
}

bool CRichEditView::SearchesInSlices() const
{
    // The product is taken in 64 bits so that it cannot overflow an int. With, say, 4 slices of
    // 1000, a count of 4000 is searched at once and 4001 in slices.
    return document()->characterCount() > qint64(kSearchSlicesAtOnce) * m_searchSlice;
}

// The caller sets m_search or m_replacing first; SearchSlice would otherwise find nothing to step
// and the text would stay held.
void CRichEditView::StartSlicedSearch()
{
    HoldTextForWork();
    ShowSearchProgress(0);
    m_searchSliceTimer->start();
}

void CRichEditView::FindNext()
{
    if (IsBusy()) {
        RunWhenLoaded([this] { FindNext(); });
        return;
    }
    std::unique_ptr<CTextSearch> search =
        StartSearch(m_lastFindText, m_lastMatchCase, m_lastWholeWord, m_lastForward);
    if (search == nullptr) {
        OnTextNotFound(m_lastFindText);
        return;
    }
    if (!SearchesInSlices()) {
        while (!search->Step(m_searchSlice)) { }
        if (!EndSearch(*search))
            OnTextNotFound(search->Pattern());
        return;
    }
    // From here on IsBusy is true, so later commands wait until SearchSlice has finished.
    m_search = std::move(search);
    StartSlicedSearch();
}

// Replaces the selection if it equals the last search text, then moves on to the next match.
// Without such a selection the call just finds one.
void CRichEditView::ReplaceSelection(const QString &replacement)
{
    if (IsBusy()) {
        RunWhenLoaded([this, replacement] { ReplaceSelection(replacement); });
        return;
    }
    QTextCursor cursor = textCursor();
    const Qt::CaseSensitivity sensitivity =
        m_lastMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (cursor.hasSelection() && cursor.selectedText().compare(m_lastFindText, sensitivity) == 0) {
        cursor.insertText(replacement);
        setTextCursor(cursor);
    }
    FindNext();
}

void CRichEditView::ReplaceAll(const QString &replacement)
{
    if (IsBusy()) {
        RunWhenLoaded([this, replacement] { ReplaceAll(replacement); });
        return;
    }
    // Replacing shifts positions, so an origin kept from an earlier search no longer fits.
    m_searchOrigin = -1;
    auto replacing =
        std::make_unique<CTextReplacement>(*document(), m_lastFindText, replacement,
                                           SearchOptions{m_lastMatchCase, m_lastWholeWord, true});
    // The first slice runs here, so a short job ends without the timer and without making the view
    // read-only.
    if (replacing->Step(m_searchSlice, m_replacementsASlice)) {
        if (replacing->Count() == 0)
            OnTextNotFound(replacing->Pattern());
        return;
    }
    m_replacing = std::move(replacing);
    StartSlicedSearch();
}

void CRichEditView::SearchSlice()
{
    const bool done = m_search != nullptr ? m_search->Step(m_searchSlice)
        : m_replacing != nullptr          ? m_replacing->Step(m_searchSlice, m_replacementsASlice)
                                          : false;
    if (m_search == nullptr && m_replacing == nullptr)
        return;
    if (!done) {
        ShowSearchProgress(m_search != nullptr ? m_search->Percent() : m_replacing->Percent());
        m_searchSliceTimer->start();
        return;
    }
    // Both are moved out because EndSlicedSearch resets the members, while their results are still
    // needed for the selection and the message.
    const std::unique_ptr<CTextSearch> search = std::move(m_search);
    const std::unique_ptr<CTextReplacement> replacing = std::move(m_replacing);
    EndSlicedSearch();
    if (search != nullptr ? !EndSearch(*search) : replacing->Count() == 0)
        OnTextNotFound(search != nullptr ? search->Pattern() : replacing->Pattern());
    // What waited for the search runs now, one action a pass.
    if (!m_afterLoad.empty() && !IsBusy())
        QTimer::singleShot(0, this, &CRichEditView::RunWaitingActions);
}

void CRichEditView::EndSlicedSearch()
{
    m_search.reset();
    m_replacing.reset();
    m_searchSliceTimer->stop();
    ReleaseTextFromWork();
    ShowSearchProgress(-1);
}

// Does nothing here. Callers pass 0 at the start, a percentage between slices and -1 when the work
// is over.
void CRichEditView::ShowSearchProgress(int) { }

void CRichEditView::RunFindDialog(bool replace)
{
    const QTextCursor cursor = textCursor();
    // A selection that spans paragraphs holds the separator U+2029 and is not offered as search
    // text.
    const QString initial =
        cursor.hasSelection() && !cursor.selectedText().contains(QChar::ParagraphSeparator)
        ? cursor.selectedText()
        : m_lastFindText;
    auto *dialog = new FindReplaceDialog(replace, initial, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The last-request fields are written here, so StartSearch later sees no difference; a changed
    // request must therefore drop the origin at this point.
    const auto takeRequest = [this, dialog] {
        if (dialog->FindWhat() != m_lastFindText || dialog->MatchCase() != m_lastMatchCase
            || dialog->WholeWord() != m_lastWholeWord || dialog->SearchDown() != m_lastForward)
            m_searchOrigin = -1;
        m_lastFindText = dialog->FindWhat();
        m_lastMatchCase = dialog->MatchCase();
        m_lastWholeWord = dialog->WholeWord();
        m_lastForward = dialog->SearchDown();
    };
    connect(dialog, &FindReplaceDialog::FindNextRequested, this, [this, takeRequest] {
        takeRequest();
        FindNext();
    });
    connect(dialog, &FindReplaceDialog::ReplaceRequested, this, [this, dialog, takeRequest] {
        takeRequest();
        ReplaceSelection(dialog->ReplaceWith());
    });
    connect(dialog, &FindReplaceDialog::ReplaceAllRequested, this, [this, dialog, takeRequest] {
        takeRequest();
        ReplaceAll(dialog->ReplaceWith());
    });
    dialog->show();
}

void CRichEditView::OnEditFind()
{
    RunFindDialog(false);
}
void CRichEditView::OnEditReplace()
{
    RunFindDialog(true);
}

// Without an earlier search text this stays silent, whereas FindNext would report the text as not
// found.
void CRichEditView::OnEditRepeat()
{
    if (!m_lastFindText.isEmpty())
        FindNext();
}
