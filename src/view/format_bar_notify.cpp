#include "view/format_bar_notify.h"

#include "platform/rich_edit_view.h"

void AnswerFormatBarNotify(CRichEditView &view, FormatBarNotify &notify)
{
    switch (notify.code) {
    case FBN_SETCHARFORMAT:
        if (view.TakesFormatting())
            view.SetCharFormat(notify.cf);
        break;
    case FBN_GETCHARFORMAT:
        // The bar shows what the whole selection shares; members it does not share stay
        // out of the mask and leave their box empty.
        notify.cf = view.GetCharFormatSelection();
        break;
    case NM_RETURN:
        view.setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
}
