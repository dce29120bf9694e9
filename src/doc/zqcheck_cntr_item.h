// The container item: one object of another program inside the document's rich text. The
// text holds it as one character whose format keeps the object's RTF group, so the document
// stores and reads it back unchanged; this class names what stands at a place in the text.
#pragma once

#include "platform/rtf/rtf_object.h"

#include <optional>

class QTextDocument;

class CZQCheckCntrItem {
public:
    // The object whose character is at `position` of the text, or none when no object is.
    static std::optional<CZQCheckCntrItem> At(const QTextDocument &text, int position);

    // The object's class as the file names it; empty when it names none.
    const QString &ClassName() const { return m_object.className; }
    int Position() const { return m_nPosition; }

private:
    CZQCheckCntrItem(zq::rtf::EmbeddedObject object, int position);

    zq::rtf::EmbeddedObject m_object;
    int m_nPosition;
};
