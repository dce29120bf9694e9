// The clipboard and drop formats the program exchanges, as MIME types. A Windows clipboard
// format that has no MIME type of its own travels under Qt's name for it, so Qt on Windows
// puts it on the clipboard under the format's registered name.
#pragma once

#include <QString>

namespace zq {

// Qt's MIME type for the Windows clipboard format registered as `name`.
inline QString WindowsFormatMime(const QString &name)
{
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(name);
}

// Rich text as other Linux programs read it.
inline const QString kRtfMime = QStringLiteral("text/rtf");
// g_fmtRtf, g_fmtEmbedded and g_fmtRichObjects: the registered Windows formats.
inline const QString g_fmtRtf = WindowsFormatMime(QStringLiteral("Rich Text Format"));
inline const QString g_fmtEmbedded = WindowsFormatMime(QStringLiteral("Embedded Object"));
inline const QString g_fmtRichObjects =
    WindowsFormatMime(QStringLiteral("RichEdit Text and Objects"));

}  // namespace zq
