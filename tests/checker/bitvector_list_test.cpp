/*
 * Tests the list that turns constant names into 32-bit numbers, from three sides. The built-in
 * table is held against a fingerprint, samples of its families and known gaps; the indexed lookup
 * is held against a plain walk over the entries; and list files are loaded from a folder made for
 * the test, with the messages they leave in the report.
 */
#include "../support/built_in_constants.h"
#include "../support/test_files.h"
#include "checker/bitvector_list.h"
#include "checker/check_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace zq {
namespace {

// The lookup as a walk from the front: the entry added last comes first.
std::optional<std::int32_t> Walk_from_front(const BitvectorList &list, std::string_view name)
{
    // Entries stand in the order they were added, so walking backwards meets the latest definition
    // of a name first. This slow lookup is the yardstick for find().
    const auto &entries = list.entries();
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->name == name)
            return entry->value;
    }
    return std::nullopt;
}

TEST(DefaultBitvectors, HoldsEachOfTheNamesOnceFromRndToNull)
{
    const BitvectorList &list = Built_in_constants();
    ASSERT_EQ(list.size(), 1575u);
    std::set<std::string> names;
    for (const BitvectorEntry &entry : list.entries())
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " occurs twice";
    EXPECT_EQ(list.entries().front().name, "RND");
    EXPECT_EQ(list.entries().back().name, "NULL");
}

// FNV-1a over "NAME=value\n" for every row in the order added, computed separately from the
// family table: a changed, missing or moved row changes it.
TEST(DefaultBitvectors, EveryRowMatchesTheFingerprintOfTheWholeTable)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    // Kept in 64 bits because the table holds values as large as 1073741824 and as low as
    // -2147483648, whose running sum may leave the 32-bit range. The sum does not depend on names
    // or order: when it holds while the hash differs, a renamed or moved row is the likely cause.
    std::int64_t sum = 0;
    for (const BitvectorEntry &entry : Built_in_constants().entries()) {
        for (char c : entry.name + "=" + std::to_string(entry.value) + "\n") {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3u;
        }
        sum += entry.value;
    }
    EXPECT_EQ(hash, 0xd5ff9c0bbe6cf949u);
    EXPECT_EQ(sum, 1311163172);
}

// A name and the value that looking it up must give. A null name marks an unused place in a longer
// row of expectations.
struct Expected {
    const char *name;
    std::int32_t value;
};

TEST(DefaultBitvectors, FamiliesFollowTheirRules)
{
    // A few members stand for each family, mostly its ends and the places where counting could
    // slip. In a family of bits each name has twice the value of the one before: ACT_IS_NPC 1,
    // ACT_SENTINEL 2, ACT_SCAVENGER 4. The 32nd bit is the sign bit of the 32-bit value, which is
    // why ACT_NOFIGHT is -2147483648.
    const Expected cases[] = {
        // single values
        {"RND", 5},
        {"HOUR", 240},
        {"POISONED", 1},
        {"NOT_POISONED", 0},
        {"NULL", -1},
        // sequences
        {"TTYPE_DEADLY_SPIKE", 2},
        {"SHOP_FIX", 1},
        {"SHOP_RECHARGE", 2},
        {"LAYER_ALL", 10},
        {"LAYER_OVER", 13},
        {"WEAR_NONE", -1},
        {"WEAR_BELT", 23},
        {"APPLY_RESIST_NONMAGIC", 84},
        {"RACE_FAERIE_DRAGON", 99},
        {"TRAP_TYPE_POISON_GAS", 1},
        {"TRAP_TYPE_FAERIE_FIRE", 16},
        {"EXIT_SIZE_TINY", 1000},
        {"EXIT_SIZE_GIANT", 1005},
        {"REPORT_JAILED", 4},
        // bits
        {"HTB_WATERDEEP", 1},
        {"HTB_SKULLPORT", 8192},
        {"PIPE_TAMPED", 2},
        {"PIPE_FULLOFASH", 256},
        {"SF_WATER", 2048},
        {"SF_ONELOC", 1073741824},
        {"SF_NOTRANGECASTABLE", -2147483648},
        {"TELE_TRANSALLPLUS", 4},
        // 0, then bits from 1
        {"TRIGGER_NONE", 0},
        {"TRIGGER_GET", 1},
        {"TRIGGER_OPEN", 2},
        {"TRIGGER_PICK", 512},
        {"ACT_NONE", 0},
        {"ACT_IS_NPC", 1},
        {"ACT_SENTINEL", 2},
        {"ACT_SCAVENGER", 4},
        {"ACT_NOFIGHT", -2147483648},
        {"SRES_BARREN", 131072},
        {"EX_XLOOK", 67108864},
        {"DOMAIN_ILLUSION", -2147483648},
        // overrides inside a family, and the names after them
        {"OBJ_VNUM_MONEY_HUGE", 6},
        {"OBJ_VNUM_MONEY_ENORMOUS", 7},
        {"OBJ_VNUM_SCHOOL_SWORD", 10313},
        {"OBJ_VNUM_SCHOOL_BANNER", 10311},
        {"DEITY_TYR", 10},
        {"DEITY_ILMATER", 17},
        {"DEITY_YONDALLA", 39},
        {"DEITY_GARL", 41},
        {"DEITY_WAUKEEN", 46},
        {"SPELL_NONE", -1},
        {"SPELL_ACETUM_PRIMUS", 1},
        {"SPELL_DELAYED_BLAST_FIREBALL", 187},
    };
    // find() gives an optional, and an empty one equals no number, so a missing name fails even
    // where 0 or -1 is expected.
    for (const Expected &expected : cases)
        EXPECT_EQ(Built_in_constants().find(expected.name), expected.value) << expected.name;
}

TEST(DefaultBitvectors, IrregularRowsHaveTheirOwnValues)
{
    // These rows break the plain counting of their family. Some names share a value, and the next
    // name goes on from there: SIZE_MEDIUM and SIZE_NORMAL are both 2 and SIZE_LARGE is 3. Others
    // skip one: CAN_WEAR_ARMS is 2048 and CAN_WEAR_WAIST 8192, with 4096 left out.
    // SPELL_CHANGE_SEX has -1 although its neighbours here have 21 and 23.
    const Expected cases[] = {
        {"SIZE_MEDIUM", 2},
        {"SIZE_NORMAL", 2},
        {"SIZE_LARGE", 3},
        {"EXIT_SIZE_MEDIUM", 1002},
        {"EXIT_SIZE_NORMAL", 1002},
        {"EXIT_SIZE_LARGE", 1003},
        {"WEAPON_TYPE_BOAR_SPEAR", 3},
        {"WEAPON_TYPE_HALFSPEAR", 3},
        {"WEAPON_TYPE_BOLA", 4},
        {"WEAPON_TYPE_CLAYMORE", 8},
        {"WEAPON_TYPE_FULLBLADE", 8},
        {"WEAPON_TYPE_CLUB", 9},
        {"WEAPON_TYPE_CUDGEL", 11},
        {"WEAPON_TYPE_GREATCLUB", 11},
        {"WEAPON_TYPE_CUTLASS", 12},
        {"WEAPON_TYPE_NO-DACHI", 36},
        {"WEAPON_TYPE_NAGINATA", 36},
        {"WEAPON_TYPE_NUNCHAKU", 37},
        {"WEAPON_TYPE_TWO_HANDED_SWORD", 54},
        {"WEAPON_TYPE_GREATSWORD", 54},
        {"WEAPON_TYPE_WAR_HAMMER", 55},
        {"WEAPON_TYPE_LIGHT_HAMMER", 55},
        {"WEAPON_TYPE_WAR_MATTOCK", 56},
        {"WEAPON_TYPE_WARHAMMER", 56},
        {"WEAPON_TYPE_WHIP", 57},
        {"WEAPON_TYPE_SCYTHE", 60},
        {"CLASS_NONE", -1},
        {"CLASS_MAGE", 1},
        {"CLASS_WARRIOR", 0},
        {"CLASS_FIGHTER", 0},
        {"CLASS_WIZARD", 1},
        {"CLASS_PRIEST", 2},
        {"CLASS_WAUKEEN", 53},
        {"AFF_WATER_BREATHING", -2147483648},
        {"AFF_SILENCED", 1},
        {"AFF_COMPREHEND", 2},
        {"AFF_ACIDSHIELD", 32},
        {"FLAG_METAL", 8388608},
        {"FLAG_UNUSED", 8388608},
        {"FLAG_ANTI_DRUID", 16777216},
        {"FLAG_TRANSPARENT", -2147483648},
        {"ITEM_FLAG_METAL", 8388608},
        {"ITEM_FLAG_UNUSED", 8388608},
        {"ITEM_FLAG_ANTI_DRUID", 16777216},
        {"ITEM_FLAG_TRANSPARENT", -2147483648},
        {"CAN_WEAR_ARMS", 2048},
        {"CAN_WEAR_WAIST", 8192},
        {"CAN_WEAR_WRIST", 16384},
        {"CAN_WEAR_BELT", 1048576},
        {"ITEM_WEAR_ARMS", 2048},
        {"ITEM_WEAR_WAIST", 8192},
        {"ITEM_WEAR_WRIST", 16384},
        {"ITEM_WEAR_BELT", 1048576},
        {"ROOM_NOFLOOR", 16777216},
        {"ROOM_PROTOTYPE", 1073741824},
        {"ROOM_INN", -2147483648},
        {"SPELL_CLAIRVOYANCE", 21},
        {"SPELL_CHANGE_SEX", -1},
        {"SPELL_CHAIN_LIGHTNING", 23},
        {"SPELL_DISJUNCTION", 49},
        {"SPELL_DISPEL_EVIL", 51},
    };
    for (const Expected &expected : cases)
        EXPECT_EQ(Built_in_constants().find(expected.name), expected.value) << expected.name;
}

TEST(DefaultBitvectors, ValuesThatNoNameOfAFamilyHas)
{
    // The values that the families skip. Looking up names cannot show that a number is free, so
    // the whole table is searched by prefix. For example, 40 lies between DEITY_YONDALLA with 39
    // and DEITY_GARL with 41.
    const struct {
        std::string_view prefix;
        std::int32_t value;
    } gaps[] = {
        {"SPELL_", 22},      {"SPELL_", 50},       {"DEITY_", 40},
        {"CAN_WEAR_", 4096}, {"ITEM_WEAR_", 4096}, {"ROOM_", 33554432},
    };
    for (const auto &gap : gaps) {
        for (const BitvectorEntry &entry : Built_in_constants().entries()) {
            if (entry.name.starts_with(gap.prefix)) {
                EXPECT_NE(entry.value, gap.value) << entry.name;
            }
        }
    }
}

TEST(BitvectorList, IndexGivesWhatTheWalkFromTheFrontGives)
{
    BitvectorList list;
    list.add("A", 1);
    list.add("B", 2);
    list.add("A", 3);
    list.add("C", 0);
    // Changes C, the entry added last, from 0 to 4. The lookup has to see the new value too, not
    // just the list of entries.
    list.setLastValue(4);
    list.add("B", 5);
    // A and B are defined twice and must give their later values, 3 and 5; "D" and the empty name
    // were not added.
    for (std::string_view name : {"A", "B", "C", "D", ""})
        EXPECT_EQ(list.find(name), Walk_from_front(list, name)) << name;
    EXPECT_EQ(list.find("A"), 3);
    EXPECT_EQ(list.find("C"), 4);

    for (const BitvectorEntry &entry : Built_in_constants().entries())
        ASSERT_EQ(Built_in_constants().find(entry.name),
                  Walk_from_front(Built_in_constants(), entry.name));

    // Enough names to grow the index many times, each one defined twice, and names that
    // differ from them only in length or in one byte, on either side of eight bytes.
    const auto nameOf = [](int i) {
        // A run of 0 to 12 X's varies the length: 0 gives "NAME_0" and 15 gives "NAME_XX15". The
        // names are from 6 to 21 characters long.
        return "NAME_" + std::string(static_cast<std::size_t>(i % 13), 'X') + std::to_string(i);
    };
    BitvectorList grown;
    // The second round repeats the 3000 names with values 3000 higher, so "NAME_0" must give 3000
    // and not 0.
    for (int i = 0; i < 6000; ++i)
        grown.add(nameOf(i % 3000), i);
    // The walk is slow, so one name in seven is tried; as 7 and 13 have no common factor, the
    // sample still meets each number of X's.
    for (int i = 0; i < 3000; i += 7) {
        const std::string name = nameOf(i);
        // The altered names are compared with the walk and not simply expected to be absent,
        // because some exist: "NAME_X14" without its last character is "NAME_X1", the name made
        // for 1.
        for (const std::string &probe :
             {name, name + "X", name.substr(0, name.size() - 1), "M" + name.substr(1)})
            ASSERT_EQ(grown.find(probe), Walk_from_front(grown, probe)) << probe;
    }

    // Clearing has to empty the lookup as well as the entries, or "A" would still be found.
    list.clear();
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.find("A"), std::nullopt);
}

// Runs each test in an empty working directory of its own, where the list files are looked
// for by bare name.
class BitvectorListFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The working directory belongs to the whole process, so it is noted before the change and
        // tests of this fixture cannot run side by side in one process.
        m_previous = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bitvector_list_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_directory = pattern;
        std::filesystem::current_path(m_directory);
    }

    void TearDown() override
    {
        // Leaves the folder before removing it, so that the process does not stand in a directory
        // that is gone.
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_directory);
    }

    // Loads `text` as a list file and gives the report it produced.
    std::string loadText(const std::string &text)
    {
        // Replaces the list file of an earlier call. The report is new each time but m_list is
        // not, so the sizes that tests expect after several calls also show that loading starts
        // from an empty list.
        WriteTestFile("ZQBIT.LST", text);
        CheckReport report;
        Load_bitvector_list(m_list, report);
        return report.text();
    }

    BitvectorList m_list;

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_directory;
};

TEST_F(BitvectorListFile, PairsOfNamesAndValues)
{
    // The bar adds: "-5|+3" gives -2, where a bitwise or would give -5. Names may stand in values,
    // so with A 1 and B 2, C is 1 + 2 = 3 and D is 3 + 4 = 7. A name inside its own value counts
    // as 0, even when defined before: "A 1 A A|1" gives 0 + 1 = 1. Unknown names such as BV5 count
    // as 0 without a message. NULL ends the list, so the B after it is not loaded. A name defined
    // twice counts twice in the size.
    const struct {
        const char *file;
        std::size_t size;
        Expected found[3];
        const char *report;
    } cases[] = {
        {"FOO 1\nFOO 2\n", 2, {{"FOO", 2}}, ""},
        {"A 1 B 2\nC A|B D\nC|4\n", 4, {{"A", 1}, {"C", 3}, {"D", 7}}, ""},
        {"A -5|+3\tB\v-7", 2, {{"A", -2}, {"B", -7}}, ""},
        {"'TWO WORDS' 2 \"Q\" QZ \n", 2, {{"TWO WORDS", 2}, {"Q", 10}}, ""},
        {"A 1\nNULL\nB 2\n", 1, {{"A", 1}}, ""},
        {"A 1\nB 2", 2, {{"A", 1}, {"B", 2}}, ""},
        {"", 0, {}, ""},
        {"A 1\nB", 2, {{"A", 1}, {"B", 0}}, "Fread_number: bad format ''.\nLINE: 2\n"},
        {"A BV5 B BV0|3 C BV31", 3, {{"A", 0}, {"B", 3}, {"C", 0}}, ""},
        {"SELF SELF|7", 1, {{"SELF", 7}}, ""},
        {"A 1 A A|1", 2, {{"A", 1}}, ""},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.file);
        EXPECT_EQ(loadText(testCase.file), testCase.report);
        EXPECT_EQ(m_list.size(), testCase.size);
        for (const Expected &expected : testCase.found) {
            // Rows with fewer than three expectations are filled up with null names, which are
            // passed over here.
            if (expected.name) {
                EXPECT_EQ(m_list.find(expected.name), expected.value) << expected.name;
            }
        }
    }
}

TEST_F(BitvectorListFile, OnlyTheFileNamesAreKnown)
{
    // A list file takes the place of the built-in table and is not added to it.
    loadText("FOO 1\n");
    EXPECT_EQ(m_list.find("ACT_SENTINEL"), std::nullopt);
    EXPECT_EQ(m_list.find("NULL"), std::nullopt);
}

// The bad character of a value is read again, as the next name.
TEST_F(BitvectorListFile, MessagesFollowWhatTheReportHeld)
{
    // B gets 0 because 'x' is no value. Then 'x' becomes a name whose own value is missing at the
    // end of the file, which gives the second message, with nothing between its quotes.
    WriteTestFile("ZQBIT.LST", "A 1\nB x\n");
    CheckReport report;
    report.appendPlain("before\n");
    Load_bitvector_list(m_list, report);
    EXPECT_EQ(report.text(),
              "before\nFread_number: bad format 'x'.\nLINE: 2\n"
              "Fread_number: bad format ''.\nLINE: 2\n");
    EXPECT_EQ(m_list.find("B"), 0);
    EXPECT_EQ(m_list.find("x"), 0);
    // The plain text put in beforehand is part of the report's text but does not count as a
    // finding.
    ASSERT_EQ(report.findings().size(), 2u);
    EXPECT_EQ(report.findings()[0].kind, FindingKind::Error);
    EXPECT_EQ(report.findings()[0].reader, "Fread_number");
    EXPECT_EQ(report.findings()[0].line, 2);
}

TEST_F(BitvectorListFile, WordTooLongForTheWordReaderEndsTheList)
{
    // The message shows only the first ten characters of the word. Reading stops there, so B is
    // not loaded, while A, read before, stays.
    const std::string longWord(25000, 'X');
    EXPECT_EQ(loadText("A 1 " + longWord + " 5 B 2\n"),
              "Fread_word: word 'XXXXXXXXXX' too long.\nLINE: 1\n");
    EXPECT_EQ(m_list.size(), 1u);
    EXPECT_EQ(m_list.find("A"), 1);

    // Here the long word stands where A's value belongs. Position 0 means that the report starts
    // with the message; what may follow is left open, and A must have an entry whatever its value.
    const std::string report = loadText("A " + std::string(45000, 'x') + " B 2\n");
    EXPECT_EQ(report.find("Fread_word: word 'xxxxxxxxxx' too long.\n"), 0u) << report;
    EXPECT_TRUE(m_list.find("A").has_value());
}

TEST_F(BitvectorListFile, FirstListFileThatOpensIsTheOneRead)
{
    // With no ZQBIT.LST present, KXBIT.LST is read. Once both exist ZQBIT.LST wins, and the second
    // load must also drop the KX left by the first.
    WriteTestFile("KXBIT.LST", "KX 2\n");
    CheckReport report;
    Load_bitvector_list(m_list, report);
    EXPECT_EQ(m_list.find("KX"), 2);
    EXPECT_EQ(m_list.size(), 1u);

    WriteTestFile("ZQBIT.LST", "ZQ 1\n");
    Load_bitvector_list(m_list, report);
    EXPECT_EQ(m_list.find("ZQ"), 1);
    EXPECT_EQ(m_list.find("KX"), std::nullopt);
    EXPECT_EQ(report.text(), "");
}

TEST_F(BitvectorListFile, NoListFileLoadsTheDefaults)
{
    // An entry from before the load, to show that the defaults replace the old contents. The size
    // would be 1576 if it stayed.
    m_list.add("STALE", 1);
    CheckReport report;
    Load_bitvector_list(m_list, report);
    EXPECT_EQ(report.text(), "Bitvector list not found.  Loading defaults.\n\r");
    EXPECT_EQ(m_list.size(), 1575u);
    EXPECT_EQ(m_list.find("STALE"), std::nullopt);
    EXPECT_EQ(m_list.find("ACT_SENTINEL"), 2);
    EXPECT_EQ(m_list.find("ROOM_INN"), -2147483648);
    EXPECT_EQ(m_list.find("SRES_BARREN"), 131072);
    EXPECT_EQ(m_list.find("NULL"), -1);
}

TEST_F(BitvectorListFile, ExplicitFileThatCannotBeRead)
{
    std::filesystem::create_directory("folder.lst");
    const struct {
        const char *path;
        const char *reason;
    } cases[] = {
        {"missing.lst", "No such file or directory"},
        {"folder.lst", "Is a directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        // Put in anew for each case, so that a size of 0 shows that the failed load emptied the
        // list. A file asked for by name does not fall back on the defaults, and its failure comes
        // back as the return value, not in the report.
        m_list.add("STALE", 1);
        CheckReport report;
        EXPECT_EQ(Load_bitvector_file(m_list, c.path, report), c.reason);
        EXPECT_EQ(m_list.size(), 0u);
        EXPECT_EQ(report.text(), "");
    }

    WriteTestFile("other.lst", "OTHER 3\n");
    CheckReport report;
    // No reason given back means that the file was read.
    EXPECT_EQ(Load_bitvector_file(m_list, "other.lst", report), std::nullopt);
    EXPECT_EQ(m_list.find("OTHER"), 3);
}

// A list file that cannot be read is passed over like a missing one, and said so.
TEST_F(BitvectorListFile, ListFileThatCannotBeReadIsPassedOver)
{
    // A directory under the list's name exists but cannot be read as a file, which sets it apart
    // from a missing one.
    std::filesystem::create_directory("ZQBIT.LST");
    WriteTestFile("KXBIT.LST", "KX 2\n");
    CheckReport report;
    BitvectorListSource source = Load_bitvector_list(m_list, report);
    EXPECT_EQ(m_list.find("KX"), 2);
    EXPECT_EQ(source.file, "KXBIT.LST");
    ASSERT_EQ(source.passedOver.size(), 1u);
    EXPECT_EQ(source.passedOver[0].name, "ZQBIT.LST");
    EXPECT_EQ(source.passedOver[0].reason, "Is a directory");

    std::filesystem::remove("KXBIT.LST");
    std::filesystem::create_directory("KXBIT.LST");
    source = Load_bitvector_list(m_list, report);
    // An empty file name says that the defaults were loaded; both directories are listed with
    // their reasons.
    EXPECT_EQ(source.file, "");
    EXPECT_EQ(source.passedOver.size(), 2u);
    EXPECT_EQ(m_list.size(), 1575u);
    // The same report served both loads, so this also shows that the first one, which found
    // KXBIT.LST, wrote nothing. The files passed over are told in the returned source, not in the
    // report.
    EXPECT_EQ(report.text(), "Bitvector list not found.  Loading defaults.\n\r");
}

TEST_F(BitvectorListFile, MissingListFilesAreNotPassedOver)
{
    CheckReport report;
    const BitvectorListSource source = Load_bitvector_list(m_list, report);
    EXPECT_EQ(source.file, "");
    // A list file that is not there is the ordinary case and needs no mention; the returned source
    // names just those that exist but could not be read.
    EXPECT_TRUE(source.passedOver.empty());

    WriteTestFile("ZQBIT.LST", "ZQ 1\n");
    EXPECT_EQ(Load_bitvector_list(m_list, report).file, "ZQBIT.LST");
}

}  // namespace
}  // namespace zq
