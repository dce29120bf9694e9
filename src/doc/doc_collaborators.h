// What the area document needs of the view and the frame that show it. The area view and
// the main frame implement these; the document finds them through its view.
#pragma once

class QWidget;

// Private frame message: wParam 0 saves, 1 restores the bar layout of the type in lParam.
constexpr int WM_DOCTYPE_BARS = 1024;

class CDocTypeBarsTarget {
public:
    virtual ~CDocTypeBarsTarget() = default;
    virtual void OnDocTypeBars(int wParam, int lParam) = 0;
};

class CAreaViewServices {
public:
    virtual ~CAreaViewServices() = default;
    // Gives the whole text the default formats for plain or rich text and clears the undo
    // buffer and the modified mark.
    virtual void ApplyDefaultFormats(bool plainText) = 0;
    // True when saving the text as plain text loses nothing.
    virtual bool IsPlainTextContent() = 0;
    // Automatic word selection of the editing control.
    virtual void SetAutoWordSelect(bool enabled) = 0;
};
