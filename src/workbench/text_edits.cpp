#include "workbench/text_edits.h"

void CTextEdits::Add(int position, int removed, int added)
{
    if (removed == 0 && added == 0)
        return;
    // Typing and erasing within the text the last edit put in make one edit, so a long run
    // of keys costs no more to look through than one.
    if (!m_edits.empty()) {
        Edit &last = m_edits.back();
        if (position >= last.position && position + removed <= last.position + last.added) {
            last.added += added - removed;
            return;
        }
    }
    m_edits.push_back({position, removed, added});
}

int CTextEdits::Forward(int position) const
{
    for (const Edit &edit : m_edits) {
        if (position < edit.position)
            continue;
        if (position >= edit.position + edit.removed)
            position += edit.added - edit.removed;
        else
            position = edit.position + edit.added;
    }
    return position;
}

int CTextEdits::Backward(int position, bool clamp) const
{
    for (auto edit = m_edits.rbegin(); edit != m_edits.rend(); ++edit) {
        if (position < edit->position)
            continue;
        if (position >= edit->position + edit->added)
            position -= edit->added - edit->removed;
        else if (clamp)
            position = edit->position;
        else
            return -1;
    }
    return position;
}
