// The string table: every numbered user-visible text of the program, verbatim.
#pragma once

#include <QString>

namespace zq {

// The text of string `id`; empty when the table has no such string.
QString LoadString(int id);
bool HasString(int id);
// String `id` with every "%1" replaced by `insert` (a string without "%1" is returned as is).
QString FormatString1(int id, const QString &insert);
// `text` with every "%1" replaced by `insert`.
QString FormatText1(const QString &text, const QString &insert);
// Field `field` (0-based) of a text whose fields are separated by '\n'; empty when absent.
QString ExtractSubString(const QString &text, int field);

}  // namespace zq

// Numbers of the strings that several classes name.
inline constexpr int IDS_CHECK_AREA_PROMPT = 200;  // the Check Area menu item's status prompt
inline constexpr int IDS_APP_TITLE = 57344;
inline constexpr int IDS_IDLE_MESSAGE = 57345;
inline constexpr int IDS_OPEN_FILE_TITLE = 61440;
inline constexpr int IDS_SAVE_FILE_TITLE = 61441;
inline constexpr int IDS_UNTITLED = 61443;
inline constexpr int IDS_SAVE_FILE_COPY_TITLE = 61444;
inline constexpr int IDP_FAILED_TO_OPEN_DOC = 61697;
inline constexpr int IDP_FAILED_TO_SAVE_DOC = 61698;
inline constexpr int IDP_ASK_TO_SAVE = 61699;
inline constexpr int IDP_FAILED_INVALID_FORMAT = 61728;
inline constexpr int IDP_FAILED_INVALID_PATH = 61729;
inline constexpr int IDP_FAILED_DISK_FULL = 61730;
inline constexpr int IDP_FAILED_ACCESS_READ = 61731;
inline constexpr int IDP_FAILED_ACCESS_WRITE = 61732;
inline constexpr int IDP_FAILED_IO_ERROR_READ = 61733;
inline constexpr int IDP_FAILED_IO_ERROR_WRITE = 61734;
