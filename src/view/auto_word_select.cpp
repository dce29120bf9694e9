/*
 * Filters the viewport's mouse events and takes over the edit's drag selection once the pointer
 * leaves the word that was pressed. A press records the anchor and whether the drag qualifies,
 * moves act on both, and a release or double click ends the drag. Presses and releases are passed
 * on, so the edit still does its own handling; only a move that ExtendTo has served is consumed.
 */
#include "view/auto_word_select.h"

#include <QMouseEvent>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// [start, end] of the word at `position` (an empty range between words).
std::pair<int, int> WordAt(QTextDocument *document, int position)
{
    // This cursor is separate from the edit's own, so moving it leaves the visible selection
    // alone.
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.movePosition(QTextCursor::StartOfWord);
    const int start = cursor.position();
    cursor.setPosition(position);
    cursor.movePosition(QTextCursor::EndOfWord);
    return {start, cursor.position()};
}

}  // namespace

CAutoWordSelection::CAutoWordSelection(QTextEdit &edit)
    : QObject(&edit)
    , m_edit(edit)
    , m_viewport(edit.viewport())
{
    m_viewport->installEventFilter(this);
}

bool CAutoWordSelection::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_viewport)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int position = m_edit.cursorForPosition(mouse->position().toPoint()).position();
        const QTextCursor selection = m_edit.textCursor();
        // A press inside the selection may start dragging the selected text away.
        const bool inSelection = selection.hasSelection() && position >= selection.selectionStart()
            && position <= selection.selectionEnd();
        // A Shift press extends an existing selection, which need not begin at the pressed
        // position, so such a drag is left to the edit.
        m_bDragging = mouse->button() == Qt::LeftButton && !(mouse->modifiers() & Qt::ShiftModifier)
            && !inSelection;
        m_nAnchor = position;
        return false;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_bEnabled || !m_bDragging || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const int position = m_edit.cursorForPosition(mouse->position().toPoint()).position();
        const auto [start, end] = WordAt(m_edit.document(), m_nAnchor);
        // Both edges count as inside: with a word from 4 to 7, position 7 stays with the edit and
        // 8 goes to ExtendTo.
        if (position >= start && position <= end)
            return false;
        ExtendTo(position);
        // Passing the move on would let the edit replace the whole-word selection with its own by
        // characters.
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        m_bDragging = false;
        return false;
    default:
        return false;
    }
}

void CAutoWordSelection::ExtendTo(int position)
{
    const auto [anchorStart, anchorEnd] = WordAt(m_edit.document(), m_nAnchor);
    const auto [start, end] = WordAt(m_edit.document(), position);
    QTextCursor cursor(m_edit.document());
    // The fixed end sits on the far side of the anchor's word, so that word stays selected in both
    // directions. In "one two three" with the anchor at 5, dragging to 10 selects from 4 to 13,
    // and dragging to 1 selects from 7 back to 0.
    if (position > m_nAnchor) {
        cursor.setPosition(anchorStart);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(anchorEnd);
        cursor.setPosition(start, QTextCursor::KeepAnchor);
    }
    m_edit.setTextCursor(cursor);
}
