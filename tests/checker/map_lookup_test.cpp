// Questions asked of a reading map: the vnum at a place, what a reference names, the named
// constants that fit a field, and the next free vnum.

#include "../support/built_in_constants.h"
#include "checker/check_area.h"
#include "checker/map_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

// Reads small area texts into a ReadingMap and checks the questions asked of it against known
// answers. MapOf runs the checker over a text and returns the map it filled, while At turns a
// piece of kArea into the character offset that the lookups take. The field and vnum tests share
// kArea, so a change to that text can move an answer in either of them. The constant family test
// needs no map and works on a list of named constants alone.
ReadingMap MapOf(const std::string &area)
{
    ReadingMap map;
    // The map is an out parameter. The findings that the call returns are dropped, so a mistake in
    // a test area shows up only through wrong lookups.
    Check_area_text(area, Built_in_constants(), nullptr, &map);
    return map;
}

// Several answers below hang on details of this text: rooms 3001 and 3003 leave 3002 free, the
// north exit leads to a room 3075 that is not defined, and ITEM_TYPE_TREASURE stands both in the
// object and in the shop.
const std::string kArea =
    "#AREA Lookups~\n"
    "#MOBILES\n#3050\nkeeper~\nthe harbourmaster~\nA keeper.\n~\nHe.\n~\n"
    "S ACT_IS_NPC|ACT_SENTINEL 0 0 1 0 SEX_MALE POS_STANDING\n#0\n"
    "#OBJECTS\n#3060\nrope~\na rope~\nA rope.~\n~\nITEM_TYPE_TREASURE 0 ITEM_WEAR_TAKE\n"
    "0 0 0 0\n1 1 0 ITEM_QUALITY_AVERAGE COND_GOOD MATERIAL_CLOTH\nA\nAPPLY_DEX 1\n#0\n"
    "#ROOMS\n#3001\nThe Temple Square~\nStone.\n~\n0 ROOM_INDOORS|ROOM_DARK SECT_CITY 0 0 0\n"
    "D0\n~\n~\nEX_ISDOOR 0 3075 EXIT_SIZE_NORMAL\nS\n#3003\nA~\nB.\n~\n0 0 0 0 0 0\nS\n#0\n"
    "#RESETS\nM 0 3050 1 3001\nE 0 3060 1 WEAR_HEAD\nD 0 3001 DIR_NORTH DOOR_OPEN\nS\n"
    "#SHOPS\n3050 ITEM_TYPE_TREASURE 0 0 0 0 120 80 6 20\n0\n#$\n";

// The place `after` characters past the start of `needle`.
std::size_t At(const std::string &needle, std::size_t after = 0)
{
    // find gives the first match, so a needle must occur in kArea and be long enough to tell its
    // place from earlier ones. "ITEM_TYPE_TREASURE 0 0 0 0 120" finds the shop, where the bare
    // constant would find the object.
    return kArea.find(needle) + after;
}

TEST(MapLookupTest, FieldFamilies)
{
    const ReadingMap map = MapOf(kArea);
    struct Case {
        const char *name;
        std::size_t offset;
        const char *prefix;  // null for a field that takes no constants
    };
    // Offsets cover the start, the inside and the end of a word, because a caret may stand at any
    // of them. For the second shop type, 19 skips the 18 letters of ITEM_TYPE_TREASURE and a
    // blank, and lands on the plain 0: a number belongs to a family just as a name does.
    const std::vector<Case> cases = {
        {"inside a mobile's act flags", At("ACT_SENTINEL", 3), "ACT_"},
        {"right after a '|' in the act flags", At("|ACT_SENTINEL", 1), "ACT_"},
        {"a caret right after the act flags", At(" 0 0 1 0 SEX"), "ACT_"},
        {"the blank before the affected flags", At(" 0 0 1 0 SEX", 1), "AFF_"},
        {"a mobile's sex", At("SEX_MALE"), "SEX_"},
        {"a mobile's position", At("POS_STANDING", 4), "POS_"},
        {"a mobile's alignment takes none", At(" 0 1 0 SEX", 1), nullptr},
        {"a mobile's name takes none", At("keeper~", 2), nullptr},
        {"an object's type", At("ITEM_TYPE_TREASURE 0 ITEM"), "ITEM_TYPE_"},
        {"an object's extra flags", At("0 ITEM_WEAR_TAKE"), "ITEM_FLAG_"},
        {"an object's wear flags", At("ITEM_WEAR_TAKE"), "ITEM_WEAR_"},
        {"an object's material", At("MATERIAL_CLOTH", 2), "MATERIAL_"},
        {"an object's affect", At("APPLY_DEX"), "APPLY_"},
        {"after a room's flag and its '|'", At("|ROOM_DARK", 1), "ROOM_"},
        {"a room's sector", At("SECT_CITY", 5), "SECT_"},
        {"an exit's direction", At("D0\n", 1), "DIR_"},
        {"an exit's flags", At("EX_ISDOOR"), "EX_"},
        {"an exit's size", At("EXIT_SIZE_NORMAL"), "EXIT_SIZE_"},
        {"an exit's destination takes none", At("3075"), nullptr},
        {"a reset's wear location", At("WEAR_HEAD"), "WEAR_"},
        {"a door reset's direction", At("DIR_NORTH"), "DIR_"},
        {"a door reset's state", At("DOOR_OPEN"), "DOOR_"},
        {"a shop's first item type", At("ITEM_TYPE_TREASURE 0 0 0 0 120"), "ITEM_TYPE_"},
        {"a shop's second item type", At("ITEM_TYPE_TREASURE 0 0 0 0 120", 19), "ITEM_TYPE_"},
        {"a shop's profit takes none", At("120"), nullptr},
        {"a section keyword takes none", At("#ROOMS", 2), nullptr},
        {"after the end mark nothing is read", kArea.size() - 1, nullptr},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const ConstantFamily *family = Field_family_at(map, kArea, test.offset);
        // The streamed text is evaluated only when the expectation fails, and then family is not
        // null, so reading its prefix there is sound.
        if (test.prefix == nullptr)
            EXPECT_EQ(family, nullptr) << family->prefix;
        else
            EXPECT_STREQ(family ? family->prefix : "(none)", test.prefix);
    }
}

TEST(MapLookupTest, ConstantsOfAFamilyFitIt)
{
    BitvectorList list = Built_in_constants();
    list.add("SECT_CITY", 99);  // a later definition hides the built-in one
    const std::vector<BitvectorEntry> sectors =
        Constants_of_family(list, *Family_of_constant("SECT_CITY"));
    ASSERT_FALSE(sectors.empty());
    // Counts how often SECT_CITY is listed. Exactly one entry, with value 99, shows that the
    // hidden definition is left out and not listed beside the new one.
    int cities = 0;
    for (const BitvectorEntry &entry : sectors) {
        EXPECT_TRUE(entry.name.starts_with("SECT_")) << entry.name;
        cities += entry.name == "SECT_CITY";
        if (entry.name == "SECT_CITY") {
            EXPECT_EQ(entry.value, 99);
        }
    }
    EXPECT_EQ(cities, 1);
    EXPECT_TRUE(std::is_sorted(
        sectors.begin(), sectors.end(),
        [](const BitvectorEntry &a, const BitvectorEntry &b) { return a.value < b.value; }));
    // EXIT_SIZE_ names are not exit flags, nor ITEM_WEAR_ names wear locations.
    for (const BitvectorEntry &entry : Constants_of_family(list, *Family_of_constant("EX_X")))
        EXPECT_FALSE(entry.name.starts_with("EXIT_")) << entry.name;
    // WEAR_X serves only to pick a family by its prefix, as EX_X does above.
    for (const BitvectorEntry &entry : Constants_of_family(list, *Family_of_constant("WEAR_X")))
        EXPECT_TRUE(entry.name.starts_with("WEAR_")) << entry.name;
    EXPECT_EQ(Family_of_constant("SPELL_ARMOR"), nullptr);
}

TEST(MapLookupTest, ValuesAndVnums)
{
    EXPECT_EQ(Describe_constant_value(2), "2 (bit 1)");
    EXPECT_EQ(Describe_constant_value(6), "6 (bits 1, 2)");
    EXPECT_EQ(Describe_constant_value(0), "0 (no bits)");
    // In two's complement -1 has all 32 bits set, and such a run is written as a range, while the
    // two neighbours in 6 = 2 + 4 are listed singly.
    EXPECT_EQ(Describe_constant_value(-1), "-1 (bits 0 to 31)");
    EXPECT_EQ(Describe_constant_value(INT32_MIN), "-2147483648 (bit 31)");

    const ReadingMap map = MapOf(kArea);
    const std::optional<VnumSpot> exit = Vnum_at(map, At("3075", 2));
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->kind, VnumKind::Room);
    EXPECT_EQ(exit->vnum, 3075);
    EXPECT_EQ(map.references()[std::size_t(exit->reference)].kind, ReferenceKind::Exit);
    EXPECT_EQ(Describe_vnum(exit->kind, exit->vnum, nullptr), "no area defines room 3075");
    // A caret right after the number still names it.
    EXPECT_TRUE(Vnum_at(map, At("3075", 4)));
    const std::optional<VnumSpot> keeper = Vnum_at(map, At("M 0 3050", 4));
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper->kind, VnumKind::Mobile);
    // The kind and vnum of a reference lead to the record that defines it. Its name is the second
    // string, "the harbourmaster", not the keyword "keeper".
    const MapRecord *record = map.definition(keeper->kind, keeper->vnum);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Describe_vnum(keeper->kind, keeper->vnum, &record->name),
              "mobile 3050 \"the harbourmaster\"");
    const std::optional<VnumSpot> definition = Vnum_at(map, At("#3001", 1));
    ASSERT_TRUE(definition);
    // A vnum that heads its own record is no reference, so -1 stands where an index into
    // references() would be.
    EXPECT_EQ(definition->reference, -1);
    EXPECT_EQ(definition->vnum, 3001);
    EXPECT_FALSE(Vnum_at(map, At("SEX_MALE", 1)));

    // Rooms 3001 and 3003 are taken, so 3002 is next. Mobiles get 3001 although a room has it,
    // since each kind has its own numbers. The 300 is the answer only for the last area, which
    // defines nothing.
    EXPECT_EQ(Next_free_vnum(map, VnumKind::Room, 300), 3002);
    EXPECT_EQ(Next_free_vnum(map, VnumKind::Mobile, 300), 3001);
    EXPECT_EQ(Next_free_vnum(MapOf("#AREA a~\n#$\n"), VnumKind::Room, 300), 300);
}

}  // namespace
}  // namespace zq
