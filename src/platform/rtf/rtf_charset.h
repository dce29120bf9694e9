#pragma once

#include <QByteArrayView>
#include <QString>

namespace zq::rtf {

inline constexpr int ansiCodePage = 1252;

// The Windows code page of an RTF \fcharset value; 0 for the default charset (1), which means
// the document's own code page. Unknown charsets give 1252.
int codePageForCharset(int charset);

// Decodes bytes of a Windows code page. Code page 1252 keeps its five undefined bytes as the
// characters of the same value; a code page this system cannot decode is read as 1252.
QString decodeCodePage(QByteArrayView bytes, int codePage);

}  // namespace zq::rtf
