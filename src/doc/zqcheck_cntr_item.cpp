/*
 * Finds the embedded object at a place in the rich text by selecting the one character there and
 * testing its format.
 */
#include "doc/zqcheck_cntr_item.h"

#include <QTextCursor>
#include <QTextDocument>

CZQCheckCntrItem::CZQCheckCntrItem(zq::rtf::EmbeddedObject object, int position)
    : m_object(std::move(object))
    , m_nPosition(position)
{ }

std::optional<CZQCheckCntrItem> CZQCheckCntrItem::At(const QTextDocument &text, int position)
{
    // characterCount includes the final paragraph separator: a text of 5 characters counts 6, so 4
    // is the last position accepted.
    if (position < 0 || position >= text.characterCount() - 1)
        return std::nullopt;
    QTextCursor character(const_cast<QTextDocument *>(&text));
    character.setPosition(position);
    character.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    // A cursor's format is that of the character before its position: the selected one.
    if (!zq::rtf::isObjectFormat(character.charFormat()))
        return std::nullopt;
    return CZQCheckCntrItem(zq::rtf::objectOf(character.charFormat()), position);
}
