// Find and replace of the rich-edit view.
#include "find_replace_dialog.h"
#include "rich_edit_view.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

QTextDocument::FindFlags FlagsOf(bool matchCase, bool wholeWord, bool forward)
{
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (!forward)
        flags |= QTextDocument::FindBackward;
    return flags;
}

}  // namespace

bool CRichEditView::FindText(const QString &text, bool matchCase, bool wholeWord, bool forward)
{
    CompleteLoad();
    if (text != m_lastFindText || matchCase != m_lastMatchCase || wholeWord != m_lastWholeWord
        || forward != m_lastForward)
        m_searchOrigin = -1;
    m_lastFindText = text;
    m_lastMatchCase = matchCase;
    m_lastWholeWord = wholeWord;
    m_lastForward = forward;
    if (text.isEmpty())
        return false;

    const QTextDocument::FindFlags flags = FlagsOf(matchCase, wholeWord, forward);
    const QTextCursor from = textCursor();
    if (m_searchOrigin < 0) {
        m_searchOrigin = forward ? from.selectionEnd() : from.selectionStart();
        m_searchWrapped = false;
    }
    QTextCursor found = document()->find(text, from, flags);
    if (found.isNull() && !m_searchWrapped) {
        // One pass round the text: from the end back to the start, then up to the origin.
        QTextCursor restart(document());
        if (!forward)
            restart.movePosition(QTextCursor::End);
        found = document()->find(text, restart, flags);
        m_searchWrapped = true;
    }
    if (!found.isNull() && m_searchWrapped
        && (forward ? found.selectionEnd() > m_searchOrigin
                    : found.selectionStart() < m_searchOrigin))
        found = QTextCursor();
    if (found.isNull()) {
        m_searchOrigin = -1;
        return false;
    }
    setTextCursor(found);
    return true;
}

bool CRichEditView::FindNext()
{
    if (FindText(m_lastFindText, m_lastMatchCase, m_lastWholeWord, m_lastForward))
        return true;
    OnTextNotFound(m_lastFindText);
    return false;
}

void CRichEditView::ReplaceSelection(const QString &replacement)
{
    QTextCursor cursor = textCursor();
    const Qt::CaseSensitivity sensitivity =
        m_lastMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (cursor.hasSelection() && cursor.selectedText().compare(m_lastFindText, sensitivity) == 0) {
        cursor.insertText(replacement);
        setTextCursor(cursor);
    }
    FindNext();
}

int CRichEditView::ReplaceAll(const QString &replacement)
{
    const QTextDocument::FindFlags flags = FlagsOf(m_lastMatchCase, m_lastWholeWord, true);
    QTextCursor edit(document());
    edit.beginEditBlock();
    int count = 0;
    QTextCursor found = document()->find(m_lastFindText, 0, flags);
    while (!m_lastFindText.isEmpty() && !found.isNull()) {
        found.insertText(replacement);
        ++count;
        found = document()->find(m_lastFindText, found, flags);
    }
    edit.endEditBlock();
    m_searchOrigin = -1;
    if (count == 0)
        OnTextNotFound(m_lastFindText);
    return count;
}

void CRichEditView::RunFindDialog(bool replace)
{
    const QTextCursor cursor = textCursor();
    const QString initial =
        cursor.hasSelection() && !cursor.selectedText().contains(QChar::ParagraphSeparator)
        ? cursor.selectedText()
        : m_lastFindText;
    auto *dialog = new FindReplaceDialog(replace, initial, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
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

void CRichEditView::OnEditRepeat()
{
    if (!m_lastFindText.isEmpty())
        FindNext();
}
