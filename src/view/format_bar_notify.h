#pragma once
// The format bar's notifications to its owner, and the view's answer to them.

#include "platform/rich_formats.h"

class CRichEditView;

inline constexpr int FBN_SETCHARFORMAT = 0x1000;  // apply cf's masked members to the selection
inline constexpr int FBN_GETCHARFORMAT = 0x1001;  // fill cf from the selection
inline constexpr int NM_RETURN = -4;              // the user is done with a box
inline constexpr int NM_SETFOCUS = -7;
inline constexpr int NM_KILLFOCUS = -8;

struct FormatBarNotify {
    int idFrom = 0;  // the bar's control ID
    int code = 0;
    CCharFormat cf;  // for the two FBN_ codes only
};

// Whoever the bar reports to: the frame, which hands the notification to its active view.
class CFormatBarOwner {
public:
    virtual ~CFormatBarOwner() = default;
    virtual void OnFormatBarNotify(FormatBarNotify &notify) = 0;
};

// The view's side: applies (when the view takes formatting) or reports the selection's
// character format, and takes the focus back for NM_RETURN. The two focus codes need nothing
// of it.
void AnswerFormatBarNotify(CRichEditView &view, FormatBarNotify &notify);
