/*
 * Converts character and paragraph records to and from Qt's text formats, merges one record into
 * another, and builds a QFont from a character record. The two directions mirror each other: what
 * one writes, including the private properties, the other reads back, so a change to one side
 * needs its counterpart. Masks are treated differently by kind: a character record converts its
 * masked fields alone, while a paragraph record converts whole, so a partial paragraph change has
 * to go through the merge first. Nothing here keeps state between calls.
 */
#include "rich_formats.h"

#include "rtf/rtf_list_indent.h"
#include "rtf/rtf_units.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QTextOption>

namespace zq {
namespace {

// Fields the text edit has no place for travel as properties of the format.
enum ExtraProperty {
    // Qt leaves the ids from UserProperty upwards to applications, so these cannot collide with
    // its own properties.
    ProtectedProperty = QTextFormat::UserProperty + 1,
    OffsetProperty,
    CharSetProperty,
    PitchAndFamilyProperty,
};

QColor ToColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// The cast drops the fraction, so half is first added away from zero: 2.5 gives 3 and -2.5 gives
// -3.
int RoundToInt(double value)
{
    return int(value < 0 ? value - 0.5 : value + 0.5);
}

}  // namespace

// A field whose mask bit is clear leaves its property absent, so merging the result into text
// keeps what the text had there. A masked effect that is off is written as an explicit false or
// normal value, which is what lets a merge switch it off.
QTextCharFormat ToTextCharFormat(const CCharFormat &format)
{
    QTextCharFormat result;
    const std::uint32_t mask = format.dwMask;
    const std::uint32_t effects = format.dwEffects;
    if (mask & CFM_BOLD)
        result.setFontWeight((effects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
    if (mask & CFM_ITALIC)
        result.setFontItalic((effects & CFE_ITALIC) != 0);
    if (mask & CFM_UNDERLINE)
        result.setFontUnderline((effects & CFE_UNDERLINE) != 0);
    if (mask & CFM_STRIKEOUT)
        result.setFontStrikeOut((effects & CFE_STRIKEOUT) != 0);
    if (mask & CFM_PROTECTED)
        result.setProperty(ProtectedProperty, (effects & CFE_PROTECTED) != 0);
    if (mask & CFM_SIZE)
        result.setFontPointSize(rtf::twipsToPoints(format.yHeight));
    // Qt's vertical alignment holds only the direction, so the exact distance goes into a
    // property: 60 is shown as superscript, -60 as subscript, and 0 resets to normal. The way back
    // reads the property, not the alignment.
    if (mask & CFM_OFFSET) {
        result.setProperty(OffsetProperty, format.yOffset);
        result.setVerticalAlignment(format.yOffset > 0       ? QTextCharFormat::AlignSuperScript
                                        : format.yOffset < 0 ? QTextCharFormat::AlignSubScript
                                                             : QTextCharFormat::AlignNormal);
    }
    if (mask & CFM_COLOR) {
        // An automatic colour is an explicitly empty brush, so merging it clears a colour.
        if (effects & CFE_AUTOCOLOR)
            result.setForeground(QBrush());
        else
            result.setForeground(ToColor(format.crTextColor));
    }
    if (mask & CFM_FACE) {
        result.setFontFamilies(QStringList{format.szFaceName.left(LF_FACESIZE - 1)});
        result.setProperty(PitchAndFamilyProperty, int(format.bPitchAndFamily));
    }
    if (mask & CFM_CHARSET)
        result.setProperty(CharSetProperty, int(format.bCharSet));
    return result;
}

// Every field is reported as valid, even where the format lacks the property. A missing size then
// reads as yHeight 0 and a missing family as an empty name, so a caller who wants inherited values
// has to lay the format over a default font first.
CCharFormat FromTextCharFormat(const QTextCharFormat &format)
{
    CCharFormat result;
    result.dwMask = CFM_ALL;
    // Any weight from DemiBold up counts as bold, so a semi-bold text converted there and back
    // becomes QFont::Bold.
    if (format.fontWeight() >= QFont::DemiBold)
        result.dwEffects |= CFE_BOLD;
    if (format.fontItalic())
        result.dwEffects |= CFE_ITALIC;
    if (format.fontUnderline())
        result.dwEffects |= CFE_UNDERLINE;
    if (format.fontStrikeOut())
        result.dwEffects |= CFE_STRIKEOUT;
    if (format.boolProperty(ProtectedProperty))
        result.dwEffects |= CFE_PROTECTED;
    // Rounding keeps fractional sizes exact in twips: 10.5 points become 210.
    result.yHeight = RoundToInt(format.fontPointSize() * rtf::twipsPerPoint);
    if (format.hasProperty(OffsetProperty))
        result.yOffset = format.intProperty(OffsetProperty);
    const QBrush foreground = format.foreground();
    // A foreground never set and one set to the empty brush both have NoBrush, so both read as
    // automatic.
    if (foreground.style() == Qt::NoBrush) {
        result.dwEffects |= CFE_AUTOCOLOR;
    } else {
        const QColor color = foreground.color();
        result.crTextColor = RGB(color.red(), color.green(), color.blue());
    }
    const QStringList families = format.fontFamilies().toStringList();
    result.szFaceName = families.isEmpty() ? QString() : families.constFirst();
    result.bPitchAndFamily = std::uint8_t(format.intProperty(PitchAndFamilyProperty));
    result.bCharSet = std::uint8_t(format.intProperty(CharSetProperty));
    return result;
}

// Fields outside the change's mask stay as they are in the target, and the target's mask grows to
// the union of both.
void MergeCharFormat(CCharFormat &target, const CCharFormat &change)
{
    const std::uint32_t effectBits =
        CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED;
    const std::uint32_t effects = change.dwMask & effectBits;
    // The mask bits are used directly on the effects, which relies on each CFM_ bit having the
    // value of its CFE_ counterpart. With bold and italic masked and only bold set, bold goes on,
    // italic goes off and underline keeps its state.
    target.dwEffects = (target.dwEffects & ~effects) | (change.dwEffects & effects);
    if (change.dwMask & CFM_SIZE)
        target.yHeight = change.yHeight;
    if (change.dwMask & CFM_OFFSET)
        target.yOffset = change.yOffset;
    if (change.dwMask & CFM_COLOR) {
        target.dwEffects = (target.dwEffects & ~CFE_AUTOCOLOR) | (change.dwEffects & CFE_AUTOCOLOR);
        target.crTextColor = change.crTextColor;
    }
    if (change.dwMask & CFM_FACE) {
        target.szFaceName = change.szFaceName.left(LF_FACESIZE - 1);
        target.bPitchAndFamily = change.bPitchAndFamily;
    }
    if (change.dwMask & CFM_CHARSET)
        target.bCharSet = change.bCharSet;
    target.dwMask |= change.dwMask;
}

// dwMask is not consulted, so the record must be complete. Numbering is not converted either;
// listItem only affects how the first-line indent is stored.
QTextBlockFormat ToTextBlockFormat(const CParaFormat &format, bool listItem)
{
    QTextBlockFormat result;
    // The first line starts at dxStartIndent, later lines dxOffset further right.
    result.setLeftMargin(rtf::twipsToPixels(format.dxStartIndent + format.dxOffset));
    // With a start of 360 and an offset of 360 twips, the left margin is 720 and the first line is
    // pulled back by 360, which puts it at 360.
    rtf::setFirstLineIndent(result, rtf::twipsToPixels(-format.dxOffset), listItem);
    result.setRightMargin(rtf::twipsToPixels(format.dxRightIndent));
    switch (format.wAlignment) {
    case PFA_RIGHT:
        result.setAlignment(Qt::AlignRight);
        break;
    case PFA_CENTER:
        result.setAlignment(Qt::AlignHCenter);
        break;
    case PFA_JUSTIFY:
        result.setAlignment(Qt::AlignJustify);
        break;
    default:
        result.setAlignment(Qt::AlignLeft);
        break;
    }
    QList<QTextOption::Tab> tabs;
    // The bound keeps the index inside rgxTabs; a negative count gives no tabs.
    for (int index = 0; index < qBound(0, int(format.cTabCount), MAX_TAB_STOPS); ++index)
        tabs.append(
            QTextOption::Tab(rtf::twipsToPixels(format.rgxTabs[index]), QTextOption::LeftTab));
    result.setTabPositions(tabs);
    result.setTopMargin(rtf::twipsToPixels(format.dySpaceBefore));
    result.setBottomMargin(rtf::twipsToPixels(format.dySpaceAfter));
    switch (format.bLineSpacingRule) {
    case 1:
        result.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        break;
    case 2:
        result.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
        break;
    case 3:
        result.setLineHeight(rtf::twipsToPixels(format.dyLineSpacing),
                             QTextBlockFormat::MinimumHeight);
        break;
    case 4:
        result.setLineHeight(rtf::twipsToPixels(format.dyLineSpacing),
                             QTextBlockFormat::FixedHeight);
        break;
    // The spacing counts twentieths of a line, so 30 gives 150 percent.
    case 5:
        result.setLineHeight(format.dyLineSpacing * 100.0 / 20,
                             QTextBlockFormat::ProportionalHeight);
        break;
    default:
        result.setLineHeight(0, QTextBlockFormat::SingleHeight);
        break;
    }
    return result;
}

// wNumbering keeps the record's default, as it is not read from the block.
CParaFormat FromTextBlockFormat(const QTextBlockFormat &format, bool listItem)
{
    CParaFormat result;
    result.dwMask = PFM_ALL;
    // The offset must be found first, since the start is derived from it: a margin of 720 twips
    // with an indent of -360 gives offset 360 and start 360.
    result.dxOffset = -rtf::pixelsToTwips(rtf::firstLineIndent(format, listItem));
    result.dxStartIndent = rtf::pixelsToTwips(format.leftMargin()) - result.dxOffset;
    result.dxRightIndent = rtf::pixelsToTwips(format.rightMargin());
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        result.wAlignment = PFA_RIGHT;
    else if (horizontal & Qt::AlignHCenter)
        result.wAlignment = PFA_CENTER;
    else if (horizontal & Qt::AlignJustify)
        result.wAlignment = PFA_JUSTIFY;
    else
        result.wAlignment = PFA_LEFT;
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    result.cTabCount = std::int16_t(qMin(int(tabs.size()), MAX_TAB_STOPS));
    for (int index = 0; index < result.cTabCount; ++index)
        result.rgxTabs[index] = rtf::pixelsToTwips(tabs.at(index).position);
    result.dySpaceBefore = rtf::pixelsToTwips(format.topMargin());
    result.dySpaceAfter = rtf::pixelsToTwips(format.bottomMargin());
    const double height = format.lineHeight();
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // Exactly 150 and 200 percent return as rules 1 and 2 even if written through rule 5.
        // Other heights become twentieths, 125 percent giving 25, and 100 percent keeps the
        // default rule.
        if (qFuzzyCompare(height, 150.0)) {
            result.bLineSpacingRule = 1;
        } else if (qFuzzyCompare(height, 200.0)) {
            result.bLineSpacingRule = 2;
        } else if (!qFuzzyCompare(height, 100.0)) {
            result.bLineSpacingRule = 5;
            result.dyLineSpacing = RoundToInt(height * 20 / 100);
        }
        break;
    case QTextBlockFormat::MinimumHeight:
        result.bLineSpacingRule = 3;
        result.dyLineSpacing = rtf::pixelsToTwips(height);
        break;
    case QTextBlockFormat::FixedHeight:
        result.bLineSpacingRule = 4;
        result.dyLineSpacing = rtf::pixelsToTwips(height);
        break;
    default:
        break;
    }
    return result;
}

// Unlike the character merge, this leaves the target's dwMask unchanged.
void MergeParaFormat(CParaFormat &target, const CParaFormat &change)
{
    const std::uint32_t mask = change.dwMask;
    // An absolute indent wins when both bits are set. From a start of 720, a change of 360 gives
    // 360 as absolute and 1080 as relative.
    if (mask & PFM_STARTINDENT)
        target.dxStartIndent = change.dxStartIndent;
    else if (mask & PFM_OFFSETINDENT)
        target.dxStartIndent += change.dxStartIndent;
    if (mask & PFM_RIGHTINDENT)
        target.dxRightIndent = change.dxRightIndent;
    if (mask & PFM_OFFSET)
        target.dxOffset = change.dxOffset;
    if (mask & PFM_ALIGNMENT)
        target.wAlignment = change.wAlignment;
    if (mask & PFM_TABSTOPS) {
        target.cTabCount = std::int16_t(qBound(0, int(change.cTabCount), MAX_TAB_STOPS));
        target.rgxTabs = change.rgxTabs;
    }
    if (mask & PFM_NUMBERING)
        target.wNumbering = change.wNumbering;
    if (mask & PFM_SPACEBEFORE)
        target.dySpaceBefore = change.dySpaceBefore;
    if (mask & PFM_SPACEAFTER)
        target.dySpaceAfter = change.dySpaceAfter;
    // Rule and value move together because the rule sets the unit: 240 is a height in twips under
    // rule 4 but twelve lines under rule 5.
    if (mask & PFM_LINESPACING) {
        target.bLineSpacingRule = change.bLineSpacingRule;
        target.dyLineSpacing = change.dyLineSpacing;
    }
}

// Ignores dwMask. A height of zero or less leaves QFont's default size, since Qt accepts only
// positive point sizes.
QFont FontFromCharFormat(const CCharFormat &format)
{
    QFont font(format.szFaceName);
    if (format.yHeight > 0)
        font.setPointSizeF(format.yHeight / 20.0);
    font.setBold((format.dwEffects & CFE_BOLD) != 0);
    font.setItalic((format.dwEffects & CFE_ITALIC) != 0);
    font.setUnderline((format.dwEffects & CFE_UNDERLINE) != 0);
    font.setStrikeOut((format.dwEffects & CFE_STRIKEOUT) != 0);
    return font;
}

}  // namespace zq
