// The rich-edit view's standard editing and formatting commands.
#include "command_ids.h"
#include "font_dialog.h"
#include "rich_edit_view.h"

#include <QTextDocument>

namespace {

// A twip is 1/1440 inch, so 360 is a quarter of an inch. OnBullet applies it only where the whole
// selection has an offset of 0.
constexpr std::int32_t kBulletOffset = 360;  // twips between a bullet and its text

}  // namespace

// Pairs the edit commands with update handlers that read the cursor, the document and the undo
// state each time they run, so no enabled state is stored that could go stale when the text
// changes.
void CRichEditView::RegisterEditCommands()
{
    const auto needSelection = [this](CCmdUI &cmdUI) { cmdUI.Enable(textCursor().hasSelection()); };
    const auto needText = [this](CCmdUI &cmdUI) { cmdUI.Enable(!document()->isEmpty()); };
    OnCommand(ID_EDIT_CUT, [this] { cut(); });
    OnCommand(ID_EDIT_COPY, [this] { copy(); });
    OnCommand(ID_EDIT_PASTE, [this] { paste(); });
    OnCommand(ID_EDIT_CLEAR, [this] { textCursor().removeSelectedText(); });
    OnCommand(ID_EDIT_UNDO, [this] { undo(); });
    OnCommand(ID_EDIT_REDO, [this] { redo(); });
    OnCommand(ID_EDIT_SELECT_ALL, [this] { selectAll(); });
    OnCommand(ID_EDIT_FIND, [this] { OnEditFind(); });
    OnCommand(ID_EDIT_REPLACE, [this] { OnEditReplace(); });
    OnCommand(ID_EDIT_REPEAT, [this] { OnEditRepeat(); });
    OnUpdateCommand(ID_EDIT_CUT, needSelection);
    OnUpdateCommand(ID_EDIT_COPY, needSelection);
    OnUpdateCommand(ID_EDIT_CLEAR, needSelection);
    OnUpdateCommand(ID_EDIT_PASTE, [this](CCmdUI &cmdUI) { cmdUI.Enable(canPaste()); });
    OnUpdateCommand(ID_EDIT_UNDO,
                    [this](CCmdUI &cmdUI) { cmdUI.Enable(document()->isUndoAvailable()); });
    OnUpdateCommand(ID_EDIT_REDO,
                    [this](CCmdUI &cmdUI) { cmdUI.Enable(document()->isRedoAvailable()); });
    OnUpdateCommand(ID_EDIT_SELECT_ALL, needText);
    OnUpdateCommand(ID_EDIT_FIND, needText);
    OnUpdateCommand(ID_EDIT_REPLACE, needText);
    // Repeating needs both a text to search and an earlier search: with text present but
    // m_lastFindText still empty, the command stays disabled.
    OnUpdateCommand(ID_EDIT_REPEAT, [this](CCmdUI &cmdUI) {
        cmdUI.Enable(!document()->isEmpty() && !m_lastFindText.isEmpty());
    });
}

// `mask` serves twice, because for bold, italic and underline the CFM_ bit equals the CFE_ effect
// bit. With an all-bold selection both tests hold, dwEffects becomes 0 while dwMask still names
// bold, and only bold is cleared. With a partly bold one the dwMask bit is missing, so the first
// call makes all of it bold and a second call clears it.
void CRichEditView::ToggleCharEffect(std::uint32_t mask)
{
    const CCharFormat current = GetCharFormatSelection();
    CCharFormat change;
    change.dwMask = mask;
    // Mixed or clear selections get the effect; only a selection that has it all loses it.
    const bool hasIt = (current.dwMask & mask) && (current.dwEffects & mask);
    change.dwEffects = hasIt ? 0 : mask;
    SetCharFormat(change);
}

// A bit missing from dwMask means the selection is mixed, which shows as the indeterminate state
// 2; otherwise the effect bit decides between 1 and 0.
void CRichEditView::UpdateCharEffect(CCmdUI &cmdUI, std::uint32_t mask) const
{
    const CCharFormat current = GetCharFormatSelection();
    cmdUI.SetCheck((current.dwMask & mask) ? ((current.dwEffects & mask) ? 1 : 0) : 2);
}

void CRichEditView::OnCharBold()
{
    ToggleCharEffect(CFM_BOLD);
}
void CRichEditView::OnCharItalic()
{
    ToggleCharEffect(CFM_ITALIC);
}
void CRichEditView::OnCharUnderline()
{
    ToggleCharEffect(CFM_UNDERLINE);
}
void CRichEditView::OnUpdateCharBold(CCmdUI &cmdUI) const
{
    UpdateCharEffect(cmdUI, CFM_BOLD);
}

void CRichEditView::OnUpdateCharItalic(CCmdUI &cmdUI) const
{
    UpdateCharEffect(cmdUI, CFM_ITALIC);
}

void CRichEditView::OnUpdateCharUnderline(CCmdUI &cmdUI) const
{
    UpdateCharEffect(cmdUI, CFM_UNDERLINE);
}

// Only PFM_ALIGNMENT is in the mask, so indents and bullets of the selected paragraphs stay as
// they are.
void CRichEditView::SetAlignment(std::uint16_t alignment)
{
    CParaFormat change;
    change.dwMask = PFM_ALIGNMENT;
    change.wAlignment = alignment;
    SetParaFormat(change);
}

// Alignment is a value, not a bit, so it is compared whole. A uniform selection checks at most one
// of the left, center and right commands; a mixed one shows all three as 2.
void CRichEditView::UpdateAlignment(CCmdUI &cmdUI, std::uint16_t alignment) const
{
    const CParaFormat current = GetParaFormatSelection();
    cmdUI.SetCheck((current.dwMask & PFM_ALIGNMENT) ? (current.wAlignment == alignment ? 1 : 0)
                                                    : 2);
}

void CRichEditView::OnParaLeft()
{
    SetAlignment(PFA_LEFT);
}
void CRichEditView::OnParaCenter()
{
    SetAlignment(PFA_CENTER);
}
void CRichEditView::OnParaRight()
{
    SetAlignment(PFA_RIGHT);
}
void CRichEditView::OnUpdateParaLeft(CCmdUI &cmdUI) const
{
    UpdateAlignment(cmdUI, PFA_LEFT);
}

void CRichEditView::OnUpdateParaCenter(CCmdUI &cmdUI) const
{
    UpdateAlignment(cmdUI, PFA_CENTER);
}

void CRichEditView::OnUpdateParaRight(CCmdUI &cmdUI) const
{
    UpdateAlignment(cmdUI, PFA_RIGHT);
}

void CRichEditView::OnBullet()
{
    const CParaFormat current = GetParaFormatSelection();
    CParaFormat change;
    // Partly bulleted selections lack PFM_NUMBERING in the mask and take the other branch: the
    // first call bullets every paragraph, the next removes them all.
    if ((current.dwMask & PFM_NUMBERING) && current.wNumbering == PFN_BULLET) {
        change.dwMask = PFM_NUMBERING | PFM_STARTINDENT | PFM_OFFSET;
        change.wNumbering = 0;
    } else {
        change.dwMask = PFM_NUMBERING;
        change.wNumbering = PFN_BULLET;
        // An offset that is already set, or that differs between paragraphs, is kept; only a
        // uniform 0 would leave no room between bullet and text.
        if ((current.dwMask & PFM_OFFSET) && current.dxOffset == 0) {
            change.dwMask |= PFM_OFFSET;
            change.dxOffset = kBulletOffset;
        }
    }
    SetParaFormat(change);
}

void CRichEditView::OnUpdateBullet(CCmdUI &cmdUI) const
{
    const CParaFormat current = GetParaFormatSelection();
    cmdUI.SetCheck((current.dwMask & PFM_NUMBERING) ? (current.wNumbering == PFN_BULLET ? 1 : 0)
                                                    : 2);
}

void CRichEditView::OnColorPick(COLORREF color)
{
    CCharFormat change;
    change.dwMask = CFM_COLOR;
    change.crTextColor = color;
    SetCharFormat(change);
}

// CFE_AUTOCOLOR shares its bit with CFM_COLOR, so this one mask covers both. With the effect set,
// the text follows the default color and crTextColor is not used.
void CRichEditView::OnColorDefault()
{
    CCharFormat change;
    change.dwMask = CFM_COLOR;
    change.dwEffects = CFE_AUTOCOLOR;
    SetCharFormat(change);
}

// The dialog starts from the selection's format, but what is applied is the separate `change` it
// returns; cancelling applies nothing.
void CRichEditView::OnFormatFont()
{
    const zq::FontDialogResult result = zq::FontDialogs().Run(GetCharFormatSelection());
    if (result.accepted)
        SetCharFormat(result.change);
}
