/*
 * Reads the tokens of one object or picture group and picks out the class name, the first picture
 * that decodes and the size to show it at. The stack m_parts records what each open group is being
 * read as: a new group inherits its parent's part, and its words may then change it. take returns
 * true when the outermost group closes, after which finish joins the findings with the group's
 * bytes supplied by the caller.
 */
#include "platform/rtf/rtf_object_group.h"

#include "platform/rtf/rtf_tokenizer.h"
#include "platform/rtf/rtf_units.h"

namespace zq::rtf {

namespace {

// As deep as the reader itself keeps groups; deeper ones only count.
constexpr int maximumDepth = 1000;

// A percentage of zero or less counts as 100.
double scaledPixels(int twips, int percent)
{
    return twipsToPixels(twips) * (percent > 0 ? percent : 100) / 100.0;
}

}  // namespace

// The stack starts with the group itself, so its opening brace must not be passed to take; the
// matching closing brace is what empties the stack.
ObjectGroupReader::ObjectGroupReader(Kind kind)
    : m_parts{kind == Kind::Object ? Part::Object : Part::Result}
{ }

bool ObjectGroupReader::take(const Token &token)
{
    // \* marks only the token right after it, so the flag is cleared on each call before anything
    // else.
    const bool starred = m_starPending;
    m_starPending = false;
    // Holds the length of binary data only while that data is the last token taken, and -1
    // otherwise.
    m_binaryAtEnd = token.type == Token::Type::Binary ? token.data.size() : -1;
    switch (token.type) {
    case Token::Type::GroupStart:
        if (m_parts.size() >= maximumDepth)
            ++m_tooDeep;
        else
            m_parts.append(m_parts.isEmpty() ? Part::Result : part());  // until its first word
        return false;
    case Token::Type::GroupEnd:
        // Groups past the limit never got a stack entry, so their closing braces must use up this
        // count before an entry is removed.
        if (m_tooDeep > 0) {
            --m_tooDeep;
            return false;
        }
        // Groups nested in a picture inherit Part::Picture, so the picture ends only where the
        // parent is something else. In {\pict{\*\picprop}ffd8} the inner brace ends nothing.
        if (part() == Part::Picture
            && (m_parts.size() == 1 || m_parts[m_parts.size() - 2] != Part::Picture))
            endPicture();
        m_parts.removeLast();
        return m_parts.isEmpty();
    default:
        break;
    }
    if (m_tooDeep > 0 || part() == Part::Skip)
        return false;
    switch (token.type) {
    case Token::Type::ControlSymbol:
        m_starPending = token.symbol == '*';
        return false;
    case Token::Type::ControlWord:
        handleWord(token.word, token.parameter, starred);
        return false;
    case Token::Type::Text:
        if (part() == Part::Class)
            m_className += token.data;
        else if (part() == Part::Picture)
            m_hexDigits += token.data;
        // Hex digits are gathered as text and decoded later, because the two digits of a byte may
        // fall into different tokens.
        return false;
    case Token::Type::HexByte:
        if (part() == Part::Class)
            m_className += char(token.parameter);
        return false;
    case Token::Type::Binary:
        if (part() == Part::Picture) {
            // Digits read before the binary data are decoded first, which keeps the bytes in file
            // order.
            m_reading.bytes += QByteArray::fromHex(m_hexDigits) + token.data;
            m_hexDigits.clear();
        }
        return false;
    default:
        return false;
    }
}

void ObjectGroupReader::handleWord(const QByteArray &word, int parameter, bool starred)
{
    if (part() == Part::Picture) {
        handlePictureWord(word, parameter, starred);
        return;
    }
    // These words are matched before the starred test below, so {\*\objclass ...} is read and not
    // skipped as an unknown destination.
    if (word == "objclass") {
        part() = Part::Class;
    } else if (word == "result") {
        part() = Part::Result;
    } else if (word == "pict" && part() == Part::Result) {
        part() = Part::Picture;
        m_reading = Picture();
        m_hexDigits.clear();
    } else if (word == "shppict" && part() == Part::Result) {
        return;  // a picture inside it is the result's
    } else if (word == "nonshppict" && part() == Part::Result) {
        // If no picture has been decoded so far, the group stays part of the result and its
        // picture gets a try.
        if (!m_picture.isNull())
            part() = Part::Skip;  // the fallback of a picture already shown
    } else if (part() == Part::Object && word == "objw") {
        m_width = parameter;
    } else if (part() == Part::Object && word == "objh") {
        m_height = parameter;
    } else if (starred || word == "objdata" || word == "objalias" || word == "objsect") {
        // Inner groups inherit the skip, so everything down to this group's closing brace is
        // ignored.
        part() = Part::Skip;
    }
}

void ObjectGroupReader::handlePictureWord(const QByteArray &word, int parameter, bool starred)
{
    if (word == "pngblip") {
        m_reading.kind = Picture::Kind::Png;
    } else if (word == "jpegblip") {
        m_reading.kind = Picture::Kind::Jpeg;
    } else if (word == "dibitmap") {
        m_reading.kind = Picture::Kind::DeviceIndependentBitmap;
    } else if (word == "wmetafile" || word == "emfblip" || word == "pmmetafile"
               || word == "macpict") {
        m_reading.kind = Picture::Kind::Metafile;
    } else if (word == "picwgoal") {
        m_reading.goalWidth = parameter;
    } else if (word == "pichgoal") {
        m_reading.goalHeight = parameter;
    } else if (word == "picscalex") {
        m_reading.scaleX = parameter;
    } else if (word == "picscaley") {
        m_reading.scaleY = parameter;
    } else if (starred) {
        // Without this, the hex digits of such a group would be mixed into the picture's data.
        part() = Part::Skip;  // \*\picprop, \*\blipuid and the like
    }
}

void ObjectGroupReader::endPicture()
{
    m_reading.bytes += QByteArray::fromHex(m_hexDigits);
    m_hexDigits.clear();
    // The first picture that decodes is kept; one that fails leaves the place open for the next.
    if (!m_picture.isNull())
        return;
    m_picture = decodePicture(m_reading);
    if (!m_picture.isNull())
        m_shown = m_reading;
}

EmbeddedObject ObjectGroupReader::finish(QByteArray group) const
{
    EmbeddedObject object;
    object.group = std::move(group);
    object.className = QString::fromLatin1(m_className).trimmed();
    object.picture = m_picture;
    // The picture's goal size comes first, then \objw and \objh, then the image's own pixels. A
    // goal width of 1440 twips at 50 percent gives 48 pixels. With none of these the size stays
    // empty, and ObjectPainter uses its placeholder size.
    if (!m_picture.isNull() && m_shown.goalWidth > 0 && m_shown.goalHeight > 0)
        object.size = QSizeF(scaledPixels(m_shown.goalWidth, m_shown.scaleX),
                             scaledPixels(m_shown.goalHeight, m_shown.scaleY));
    else if (m_width > 0 && m_height > 0)
        object.size = QSizeF(twipsToPixels(m_width), twipsToPixels(m_height));
    else if (!m_picture.isNull())
        object.size = m_picture.size();
    return object;
}

}  // namespace zq::rtf
