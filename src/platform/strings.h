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

// The numbers of the table's strings: named here only, so no string has two numbers.
inline constexpr int IDS_INVALID_MEASUREMENT = 103;
inline constexpr int IDS_PERCENT_DONE = 104;
inline constexpr int IDS_PERCENT = 105;
inline constexpr int IDS_CANNOT_SAVE_FORMAT = 106;
inline constexpr int IDS_RICH_DEFAULT_FACE = 109;
inline constexpr int IDS_SAVE_FORMAT_CHOICES = 110;
inline constexpr int IDS_TEXT_DEFAULT_FACE = 111;
inline constexpr int IDS_TEXT_ONLY_WARNING = 112;
inline constexpr int IDS_SAVING = 113;
inline constexpr int IDS_FORMATTING = 115;
inline constexpr int IDS_MEASUREMENT_RANGE = 119;
inline constexpr int IDS_INVALID_NUMBER = 120;
inline constexpr int IDS_INVALID_FONTSIZE = 121;
inline constexpr int IDS_WORD6_WARNING = 126;
inline constexpr int IDS_WORD6_CHOICES = 127;
inline constexpr int IDS_FINISHED_SEARCH = 164;
inline constexpr int IDS_FORMATTING_BAR = 167;
inline constexpr int IDS_STANDARD_BAR = 168;
inline constexpr int IDS_CANNOT_LOAD = 179;
inline constexpr int IDS_TOO_MANY_FILES = 180;
inline constexpr int IDS_DIRECTORY_FULL = 181;
inline constexpr int IDS_SHARING_VIOLATION = 182;
inline constexpr int IDS_TEXT = 183;
inline constexpr int IDS_RICH_TEXT = 184;
inline constexpr int IDS_WORD6 = 185;
inline constexpr int IDS_OPTIONS = 186;
inline constexpr int IDS_WRITE = 187;
inline constexpr int IDS_EMBEDDED = 188;
inline constexpr int IDS_TEXT_DOCUMENT = 189;
inline constexpr int IDS_RTF_DOCUMENT = 190;
inline constexpr int IDS_WRITE_PROTECTED = 192;
inline constexpr int IDS_AREA_FILE = 193;
inline constexpr int IDS_AREA = 194;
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
