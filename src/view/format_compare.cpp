/*
 * Builds a default character format and compares formats member by member. Masks are compared like
 * the other members, so two formats with equal values but different masks are unequal, and a
 * differing value counts even when its mask bit is clear.
 */
#include "view/format_compare.h"

#include "platform/strings.h"

#include <algorithm>

CCharFormat MakeDefaultCharFormat(int faceStringId)
{
    CCharFormat format;
    format.dwMask = 0xD000001F;
    format.dwEffects = CFE_AUTOCOLOR;
    // Heights are in twips, 20 to the point, so 200 is 10 points.
    format.yHeight = 200;
    // LF_FACESIZE counts the terminating null, hence one character less.
    format.szFaceName = zq::LoadString(faceStringId).left(LF_FACESIZE - 1);
    format.dwMask |= CFM_FACE;
    return format;
}

bool CharFormatEquals(const CCharFormat &first, const CCharFormat &second)
{
    return first.dwMask == second.dwMask && first.dwEffects == second.dwEffects
        && first.yHeight == second.yHeight && first.yOffset == second.yOffset
        && first.crTextColor == second.crTextColor
        && first.bPitchAndFamily == second.bPitchAndFamily && first.szFaceName == second.szFaceName;
}

bool ParaFormatEquals(const CParaFormat &first, const CParaFormat &second)
{
    const bool fieldsEqual = first.dwMask == second.dwMask && first.wNumbering == second.wNumbering
        && first.dxStartIndent == second.dxStartIndent
        && first.dxRightIndent == second.dxRightIndent && first.dxOffset == second.dxOffset
        && first.cTabCount == second.cTabCount && first.dySpaceBefore == second.dySpaceBefore
        && first.dySpaceAfter == second.dySpaceAfter && first.dyLineSpacing == second.dyLineSpacing
        && first.sStyle == second.sStyle && first.bLineSpacingRule == second.bLineSpacingRule
        && first.wShadingWeight == second.wShadingWeight
        && first.wShadingStyle == second.wShadingStyle
        && first.wNumberingStart == second.wNumberingStart
        && first.wNumberingStyle == second.wNumberingStyle
        && first.wNumberingTab == second.wNumberingTab && first.wBorderSpace == second.wBorderSpace
        && first.wBorderWidth == second.wBorderWidth && first.wBorders == second.wBorders;
    if (!fieldsEqual)
        return false;
    // The counts are equal by now, so either one could set the limit. Clamping keeps a negative or
    // oversized count from producing a range outside the tab array. With a count of 2, only the
    // first two positions matter and leftovers behind them are ignored; with 0 the result is true.
    const int tabCount = std::clamp<int>(second.cTabCount, 0, MAX_TAB_STOPS);
    return std::equal(first.rgxTabs.begin(), first.rgxTabs.begin() + tabCount,
                      second.rgxTabs.begin());
}
