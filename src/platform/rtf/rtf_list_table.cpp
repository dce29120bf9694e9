/*
 * Finds a paragraph's marker style in two steps, from override number to list id and from list id
 * to the style of the list's first level. One handler reads both tables, and m_readingOverrides
 * tells it which one a shared word belongs to. A list's style is stored when its \listid arrives,
 * so its levels must have been read by then.
 */
#include "platform/rtf/rtf_list_table.h"

namespace zq::rtf {

namespace {

QTextListFormat::Style styleForNumberFormat(int numberFormat)
{
    switch (numberFormat) {
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 23:
        return QTextListFormat::ListDisc;
    case 255:
        return QTextListFormat::ListStyleUndefined;
    default:
        return QTextListFormat::ListDecimal;
    }
}

}  // namespace

void ListTable::handleControlWord(const QByteArray &word, int parameter)
{
    if (word == "listtable") {
        m_readingOverrides = false;
    } else if (word == "listoverridetable") {
        m_readingOverrides = true;
    } else if (word == "list") {
        m_levelCount = 0;
        m_firstLevelStyle = QTextListFormat::ListDisc;
    } else if (word == "listlevel") {
        // Counting levels lets only the first one set the style; \levelnfc words of deeper levels
        // are passed over.
        ++m_levelCount;
    } else if ((word == "levelnfc" || word == "levelnfcn") && m_levelCount == 1) {
        m_firstLevelStyle = styleForNumberFormat(parameter);
    } else if (word == "listid") {
        // In the override table the id names the list meant; in the list table it files the style
        // just read.
        if (m_readingOverrides)
            m_overrideList = parameter;
        else
            m_listStyles[parameter] = m_firstLevelStyle;
    } else if (word == "listoverride") {
        m_overrideList = 0;
    } else if (word == "ls" && m_readingOverrides) {
        m_overrideLists[parameter] = m_overrideList;
    }
}

QTextListFormat::Style ListTable::styleForOverride(int override) const
{
    if (override <= 0)
        return QTextListFormat::ListStyleUndefined;
    const auto list = m_overrideLists.constFind(override);
    if (list == m_overrideLists.constEnd())
        return QTextListFormat::ListDisc;
    // An override that names an unknown list also gets a bullet.
    return m_listStyles.value(*list, QTextListFormat::ListDisc);
}

}  // namespace zq::rtf
