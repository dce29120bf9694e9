// The \object groups of RTF bytes as they stand in the bytes, for comparing files.
#pragma once

#include <QByteArray>
#include <QList>

// Each "{\object" group whole, braces included, in order; a group the bytes cut short runs
// to their end.
inline QList<QByteArray> ObjectGroups(const QByteArray &rtf)
{
    QList<QByteArray> groups;
    for (qsizetype start = rtf.indexOf("{\\object"); start >= 0;
         start = rtf.indexOf("{\\object", start + 1)) {
        const qsizetype after = start + 8;
        if (after < rtf.size() && QChar::isLetter(rtf.at(after)))
            continue;
        int depth = 0;
        qsizetype end = start;
        for (; end < rtf.size(); ++end) {
            const char c = rtf.at(end);
            if (c == '\\')
                ++end;  // an escaped brace or backslash
            else if (c == '{')
                ++depth;
            else if (c == '}' && --depth == 0)
                break;
        }
        groups.append(rtf.mid(start, end - start + 1));
        start = end;
    }
    return groups;
}
