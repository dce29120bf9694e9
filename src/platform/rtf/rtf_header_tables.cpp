/*
 * Collects the font and colour tables from control words and text as they arrive, each table
 * filling one current entry at a time. Font names stay raw bytes until finish decodes them,
 * because a font's code page may be stated after part of its name; family is empty before that.
 */
#include "platform/rtf/rtf_header_tables.h"

#include "platform/rtf/rtf_charset.h"

#include <algorithm>

namespace zq::rtf {

void FontTable::handleControlWord(const QByteArray &word, int parameter)
{
    if (word == "f") {
        m_current = parameter;
        m_fonts[parameter] = Font();
        return;
    }
    const auto font = m_fonts.find(m_current);
    if (font == m_fonts.end())
        return;
    // \cpg wins over \fcharset in either order, since a charset fills in only a page that is still
    // 0.
    if (word == "fcharset" && font->codePage == 0)
        font->codePage = codePageForCharset(parameter);
    else if (word == "cpg")
        font->codePage = parameter;
}

void FontTable::handleText(QByteArrayView bytes)
{
    const auto font = m_fonts.find(m_current);
    if (font == m_fonts.end() || font->nameComplete)
        return;
    const qsizetype end = bytes.indexOf(';');
    // A name may come in several pieces; what follows its semicolon is ignored until the next \f.
    font->nameBytes.append(end < 0 ? bytes : bytes.first(end));
    font->nameComplete = end >= 0;
}

void FontTable::finish(int documentCodePage)
{
    for (Font &font : m_fonts) {
        const int codePage = font.codePage != 0 ? font.codePage : documentCodePage;
        font.family = decodeCodePage(font.nameBytes, codePage).trimmed();
    }
}

void ColourTable::clear()
{
    m_colours.clear();
    m_current.reset();
}

void ColourTable::handleControlWord(const QByteArray &word, int parameter)
{
    // Components not stated stay 0, so \red255; alone is pure red.
    QColor colour = m_current.value_or(QColor(0, 0, 0));
    const int component = std::clamp(parameter, 0, 255);
    if (word == "red")
        colour.setRed(component);
    else if (word == "green")
        colour.setGreen(component);
    else if (word == "blue")
        colour.setBlue(component);
    else
        return;
    m_current = colour;
}

void ColourTable::handleText(QByteArrayView bytes)
{
    for (const char byte : bytes) {
        if (byte == ';') {
            // An entry without components is stored too, which keeps later indexes right: in
            // ;\red255; the red is entry 1.
            m_colours.append(m_current);
            m_current.reset();
        }
    }
}

std::optional<QColor> ColourTable::colour(int index) const
{
    if (index <= 0 || index >= m_colours.size())
        return std::nullopt;
    return m_colours[index];
}

}  // namespace zq::rtf
