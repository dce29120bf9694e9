// What the area document needs of the view and the frame that show it (the area view and
// the main frame implement these; the document finds them through its view), and of the
// program that made it (handed to it when it is constructed).
#pragma once

#include "platform/text_codecs.h"

class CTypeOptions;
class QWidget;

class CDocumentHost {
public:
    virtual ~CDocumentHost() = default;
    // The word-wrap and bar-layout record that serves a document type code.
    virtual CTypeOptions &GetTypeOptions(int code) = 0;
    // The type the next new document gets.
    virtual int TypeForNew() const = 0;
    // Every file opens as plain text (the command line's force-text flag).
    virtual bool OpenAsText() const = 0;
    // The file being opened was chosen under the MS-DOS text filter.
    virtual bool OpenAsOem() const = 0;
    // Automatic word selection, as the options sheet left it.
    virtual bool AutoWordSelect() const = 0;
};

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
    // Shows the text as a plain-text save in `encoding` wrote it: no formatting, no objects;
    // the caret stays where it was, nothing is left to undo and the text is unmodified.
    virtual void ShowPlainText(zq::TextEncoding encoding) = 0;
    // Automatic word selection of the editing control.
    virtual void SetAutoWordSelect(bool enabled) = 0;
};
