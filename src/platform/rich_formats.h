// Character and paragraph format records with lengths in twips (1/1440 inch), and their
// conversion to and from the text edit's formats.
#pragma once

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <array>
#include <cstdint>

using COLORREF = std::uint32_t;  // 0x00BBGGRR

constexpr COLORREF RGB(int red, int green, int blue)
{
    return COLORREF(red & 0xFF) | (COLORREF(green & 0xFF) << 8) | (COLORREF(blue & 0xFF) << 16);
}
constexpr int GetRValue(COLORREF color)
{
    return int(color & 0xFF);
}
constexpr int GetGValue(COLORREF color)
{
    return int((color >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF color)
{
    return int((color >> 16) & 0xFF);
}

// Character format mask bits: which fields of a record are valid.
inline constexpr std::uint32_t CFM_BOLD = 0x00000001;
inline constexpr std::uint32_t CFM_ITALIC = 0x00000002;
inline constexpr std::uint32_t CFM_UNDERLINE = 0x00000004;
inline constexpr std::uint32_t CFM_STRIKEOUT = 0x00000008;
inline constexpr std::uint32_t CFM_PROTECTED = 0x00000010;
inline constexpr std::uint32_t CFM_CHARSET = 0x08000000;
inline constexpr std::uint32_t CFM_OFFSET = 0x10000000;
inline constexpr std::uint32_t CFM_FACE = 0x20000000;
inline constexpr std::uint32_t CFM_COLOR = 0x40000000;
inline constexpr std::uint32_t CFM_SIZE = 0x80000000;
inline constexpr std::uint32_t CFM_ALL = 0xF800001F;
// Character effects
inline constexpr std::uint32_t CFE_BOLD = 0x00000001;
inline constexpr std::uint32_t CFE_ITALIC = 0x00000002;
inline constexpr std::uint32_t CFE_UNDERLINE = 0x00000004;
inline constexpr std::uint32_t CFE_STRIKEOUT = 0x00000008;
inline constexpr std::uint32_t CFE_PROTECTED = 0x00000010;
inline constexpr std::uint32_t CFE_AUTOCOLOR = 0x40000000;

inline constexpr int LF_FACESIZE = 32;  // face names hold at most 31 characters

struct CCharFormat {
    std::uint32_t cbSize = 84;
    std::uint32_t dwMask = 0;
    std::uint32_t dwEffects = 0;
    std::int32_t yHeight = 0;  // twips
    std::int32_t yOffset = 0;  // twips, positive raises the text
    COLORREF crTextColor = 0;
    std::uint8_t bCharSet = 0;
    std::uint8_t bPitchAndFamily = 0;
    QString szFaceName;
};

// Paragraph format mask bits
inline constexpr std::uint32_t PFM_STARTINDENT = 0x00000001;
inline constexpr std::uint32_t PFM_RIGHTINDENT = 0x00000002;
inline constexpr std::uint32_t PFM_OFFSET = 0x00000004;
inline constexpr std::uint32_t PFM_ALIGNMENT = 0x00000008;
inline constexpr std::uint32_t PFM_TABSTOPS = 0x00000010;
inline constexpr std::uint32_t PFM_NUMBERING = 0x00000020;
inline constexpr std::uint32_t PFM_SPACEBEFORE = 0x00000040;
inline constexpr std::uint32_t PFM_SPACEAFTER = 0x00000080;
inline constexpr std::uint32_t PFM_LINESPACING = 0x00000100;
inline constexpr std::uint32_t PFM_OFFSETINDENT = 0x80000000;
inline constexpr std::uint32_t PFM_ALL = 0x000001FF;
// Alignment
inline constexpr std::uint16_t PFA_LEFT = 1;
inline constexpr std::uint16_t PFA_RIGHT = 2;
inline constexpr std::uint16_t PFA_CENTER = 3;
inline constexpr std::uint16_t PFA_JUSTIFY = 4;
// Numbering
inline constexpr std::uint16_t PFN_BULLET = 1;

inline constexpr int MAX_TAB_STOPS = 32;

struct CParaFormat {
    std::uint32_t cbSize = 156;
    std::uint32_t dwMask = 0;
    std::uint16_t wNumbering = 0;
    std::uint16_t wEffects = 0;
    std::int32_t dxStartIndent = 0;  // twips, first line from the left edge
    std::int32_t dxRightIndent = 0;
    std::int32_t dxOffset = 0;  // twips, later lines from the first line
    std::uint16_t wAlignment = PFA_LEFT;
    std::int16_t cTabCount = 0;
    std::array<std::int32_t, MAX_TAB_STOPS> rgxTabs{};  // twips
    std::int32_t dySpaceBefore = 0;
    std::int32_t dySpaceAfter = 0;
    std::int32_t dyLineSpacing = 0;
    std::int16_t sStyle = 0;
    std::uint8_t bLineSpacingRule = 0;  // 0 single, 1 one and a half, 2 double, 3 at least,
                                        // 4 exactly, 5 dyLineSpacing / 20 lines
    std::uint8_t bOutlineLevel = 0;
    std::uint16_t wShadingWeight = 0;
    std::uint16_t wShadingStyle = 0;
    std::uint16_t wNumberingStart = 0;
    std::uint16_t wNumberingStyle = 0;
    std::uint16_t wNumberingTab = 0;
    std::uint16_t wBorderSpace = 0;
    std::uint16_t wBorderWidth = 0;
    std::uint16_t wBorders = 0;
};

namespace zq {

// The masked fields of `format` as a format to merge into the text edit's.
QTextCharFormat ToTextCharFormat(const CCharFormat &format);
// Every field of `format`, all mask bits set.
CCharFormat FromTextCharFormat(const QTextCharFormat &format);

// Copies the masked fields of `change` into `target` and adds their mask bits.
void MergeCharFormat(CCharFormat &target, const CCharFormat &change);
// The font of the face, size and effects of `format`, whatever its mask says.
QFont FontFromCharFormat(const CCharFormat &format);

// Every field of a complete record as a block format (bullets are lists, left to the view)
// of a paragraph that is a list item (`listItem`) or not: an item's hanging first line
// starts at the left indent, its marker in the hang. Lengths of the layout are logical
// pixels, 15 twips each.
QTextBlockFormat ToTextBlockFormat(const CParaFormat &format, bool listItem);
// Every field the block format of a list item (`listItem`) or other paragraph carries, with
// mask PFM_ALL; wNumbering is left 0.
CParaFormat FromTextBlockFormat(const QTextBlockFormat &format, bool listItem);
// Copies the masked fields of `change` into `target` (PFM_OFFSETINDENT adds its start indent).
void MergeParaFormat(CParaFormat &target, const CParaFormat &change);

}  // namespace zq
