#pragma once

#include "platform/rtf/rtf_object.h"
#include "platform/rtf/rtf_picture.h"

#include <QByteArray>
#include <QImage>
#include <QList>

namespace zq::rtf {

struct Token;

// Follows the tokens of one \object group, from the word \object to the group's closing
// brace, and gathers what showing the object needs: its class and the first \result
// picture Qt can draw. A picture standing alone in the text (a \pict, \shppict or
// \nonshppict group) is read the same way, as an object that is all result. The group's
// bytes themselves are cut from the input by the reader.
class ObjectGroupReader {
public:
    enum class Kind { Object, Picture };

    // Reading starts at the group's first word, which `take` is given next.
    explicit ObjectGroupReader(Kind kind = Kind::Object);

    // Takes the next token of the group; true when it closed the object group. After that,
    // a group start begins another group of the same picture (a \nonshppict fallback).
    bool take(const Token &token);
    // Groups open inside the object, the object group itself included.
    int openGroups() const { return int(m_parts.size()) + m_tooDeep; }
    // The bytes of the \binN data that was the last token taken; -1 after any other token.
    qsizetype binaryAtEnd() const { return m_binaryAtEnd; }
    // The object with `group` as its bytes.
    EmbeddedObject finish(QByteArray group) const;

private:
    enum class Part { Object, Class, Result, Picture, Skip };

    Part &part() { return m_parts.last(); }
    void handleWord(const QByteArray &word, int parameter, bool starred);
    void handlePictureWord(const QByteArray &word, int parameter, bool starred);
    void endPicture();

    QList<Part> m_parts;
    int m_tooDeep = 0;  // open groups past the depth the reader keeps
    qsizetype m_binaryAtEnd = -1;
    bool m_starPending = false;
    QByteArray m_className;
    int m_width = 0;  // \objw and \objh in twips
    int m_height = 0;
    Picture m_reading;
    QByteArray m_hexDigits;
    Picture m_shown;
    QImage m_picture;
};

}  // namespace zq::rtf
