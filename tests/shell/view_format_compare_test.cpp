/*
 * Checks the default character format and the two functions that decide whether character or
 * paragraph formats count as equal. Each comparison test takes a base format, lets a table entry
 * change one field in a copy and compares the two. The tables thus record which fields matter and
 * which are ignored, and a field added to a comparison needs a row here.
 */
#include "view/format_compare.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

TEST(DefaultCharFormat, HoldsTenPointsAutomaticColourAndTheFace)
{
    // The number chooses the face: 111 gives Courier New and 109 Times New Roman. The height of
    // 200 twips is ten points.
    const CCharFormat text = MakeDefaultCharFormat(111);
    EXPECT_EQ(text.dwMask, kDefaultCharMask);
    EXPECT_EQ(text.dwEffects, CFE_AUTOCOLOR);
    EXPECT_EQ(text.yHeight, 200);
    EXPECT_EQ(text.yOffset, 0);
    EXPECT_EQ(text.crTextColor, 0u);
    EXPECT_EQ(text.szFaceName, "Courier New");
    EXPECT_EQ(MakeDefaultCharFormat(109).szFaceName, "Times New Roman");
}

struct CharCase {
    const char *name;
    // Edits a copy of the base format, and the flag below says whether the two should still
    // compare equal.
    std::function<void(CCharFormat &)> change;
    bool equal;
};

// Test names show the case's name, not its bytes.
void PrintTo(const CharCase &c, std::ostream *out)
{
    *out << c.name;
}

class CharFormatCompare : public testing::TestWithParam<CharCase> { };

TEST_P(CharFormatCompare, ComparesTheListedFieldsOnly)
{
    // A row proves something only if it really alters this base. The mask row relies on the
    // default mask holding CFM_BOLD, and the effects row on bold being off by default.
    const CCharFormat base = MakeDefaultCharFormat(111);
    CCharFormat other = base;
    GetParam().change(other);
    // Compared both ways round, since equality must not depend on which format comes first.
    EXPECT_EQ(CharFormatEquals(base, other), GetParam().equal);
    EXPECT_EQ(CharFormatEquals(other, base), GetParam().equal);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CharFormatCompare,
    testing::Values(
        CharCase{"same", [](CCharFormat &) {}, true},
        CharCase{"charset", [](CCharFormat &f) { f.bCharSet = 2; }, true},
        CharCase{"mask", [](CCharFormat &f) { f.dwMask &= ~CFM_BOLD; }, false},
        CharCase{"effects", [](CCharFormat &f) { f.dwEffects |= CFE_BOLD; }, false},
        CharCase{"height", [](CCharFormat &f) { f.yHeight = 240; }, false},
        CharCase{"offset", [](CCharFormat &f) { f.yOffset = 20; }, false},
        CharCase{"colour", [](CCharFormat &f) { f.crTextColor = RGB(255, 0, 0); }, false},
        CharCase{"pitch", [](CCharFormat &f) { f.bPitchAndFamily = 1; }, false},
        CharCase{"face case", [](CCharFormat &f) { f.szFaceName = "courier new"; }, false},
        CharCase{"face", [](CCharFormat &f) { f.szFaceName = "Arial"; }, false}),
    [](const testing::TestParamInfo<CharCase> &info) {
        // Googletest allows only letters, digits and underscores in these names, so "face case"
        // becomes "face_case".
        std::string name = info.param.name;
        for (char &c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

struct ParaCase {
    const char *name;
    std::function<void(CParaFormat &)> change;
    bool equal;
};

// Googletest finds this overload through the type of its argument, so it has to stay in the same
// namespace as ParaCase.
void PrintTo(const ParaCase &c, std::ostream *out)
{
    *out << c.name;
}

class ParaFormatCompare : public testing::TestWithParam<ParaCase> { };

TEST_P(ParaFormatCompare, IgnoresAlignmentEffectsAndOutline)
{
    CParaFormat base;
    base.dwMask = 0xFFFF;
    base.cTabCount = 2;
    base.rgxTabs[0] = 720;
    base.rgxTabs[1] = 1440;
    // Lies beyond the two tabs in use. Changing it must not matter, while changing the tab at
    // index 1 from 1440 to 1441 must.
    base.rgxTabs[5] = 99;
    CParaFormat other = base;
    GetParam().change(other);
    EXPECT_EQ(ParaFormatEquals(base, other), GetParam().equal);
}

// The names here already use underscores, so they serve as test names unchanged. A new row must
// keep to that and be unique.
INSTANTIATE_TEST_SUITE_P(
    Fields, ParaFormatCompare,
    testing::Values(
        ParaCase{"same", [](CParaFormat &) {}, true},
        ParaCase{"alignment", [](CParaFormat &f) { f.wAlignment = PFA_CENTER; }, true},
        ParaCase{"effects", [](CParaFormat &f) { f.wEffects = 1; }, true},
        ParaCase{"outline", [](CParaFormat &f) { f.bOutlineLevel = 3; }, true},
        ParaCase{"tab_beyond_count", [](CParaFormat &f) { f.rgxTabs[5] = 1; }, true},
        ParaCase{"tab_within_count", [](CParaFormat &f) { f.rgxTabs[1] = 1441; }, false},
        ParaCase{"tab_count", [](CParaFormat &f) { f.cTabCount = 3; }, false},
        ParaCase{"mask", [](CParaFormat &f) { f.dwMask = 1; }, false},
        ParaCase{"numbering", [](CParaFormat &f) { f.wNumbering = PFN_BULLET; }, false},
        ParaCase{"start_indent", [](CParaFormat &f) { f.dxStartIndent = 360; }, false},
        ParaCase{"right_indent", [](CParaFormat &f) { f.dxRightIndent = 360; }, false},
        ParaCase{"offset", [](CParaFormat &f) { f.dxOffset = -360; }, false},
        ParaCase{"space_before", [](CParaFormat &f) { f.dySpaceBefore = 120; }, false},
        ParaCase{"space_after", [](CParaFormat &f) { f.dySpaceAfter = 120; }, false},
        ParaCase{"line_spacing", [](CParaFormat &f) { f.dyLineSpacing = 240; }, false},
        ParaCase{"style", [](CParaFormat &f) { f.sStyle = 1; }, false},
        ParaCase{"spacing_rule", [](CParaFormat &f) { f.bLineSpacingRule = 2; }, false},
        ParaCase{"shading_weight", [](CParaFormat &f) { f.wShadingWeight = 5; }, false},
        ParaCase{"shading_style", [](CParaFormat &f) { f.wShadingStyle = 5; }, false},
        ParaCase{"numbering_start", [](CParaFormat &f) { f.wNumberingStart = 2; }, false},
        ParaCase{"numbering_style", [](CParaFormat &f) { f.wNumberingStyle = 2; }, false},
        ParaCase{"numbering_tab", [](CParaFormat &f) { f.wNumberingTab = 2; }, false},
        ParaCase{"border_space", [](CParaFormat &f) { f.wBorderSpace = 2; }, false},
        ParaCase{"border_width", [](CParaFormat &f) { f.wBorderWidth = 2; }, false},
        ParaCase{"borders", [](CParaFormat &f) { f.wBorders = 2; }, false}),
    [](const testing::TestParamInfo<ParaCase> &info) { return std::string(info.param.name); });

}  // namespace
