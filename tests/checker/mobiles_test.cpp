// The MOBILES section read end to end: area text in, the whole report out.

#include "checker/bitvector_list.h"
#include "checker/check_area.h"
#include "report_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

// Four strings that every test mobile shares.
const std::string kStrings = "name~\nshort~\nlong~\ndescription~\n";

TEST(LoadMobiles, ReadsBothKindsWithSkillsAndProgramBlocks)
{
    // An S record has seven numbers after its letter and may go on at once to skills or program
    // blocks. A U record adds 23 more: five in the line with the dice, then eight, three and
    // seven. The dice 3d15+15 stay just under the toughness that draws a warning.
    ExpectReports({
        {"only the closing record", "#MOBILES\n#0\n#$\n", "Loaded 0 Mobiles.\n"},
        {"simple and extended mobiles",
         "#MOBILES\n"
         "#3001\nguard~\na guard~\nA guard stands here.\n~\nHe looks tough.\n~\n"
         "S\n1 2 3 4 5 6 7\n"
         "#3002\nsage~\na sage~\nA sage sits here.\n~\nShe is old.\n~\n"
         "U\nACT_SENTINEL|ACT_SCAVENGER 2 3 4 5 6 7\n"
         "1 2 3d15+15\n1 2 3 4 5 6 7 8\n0 0 0\n1 2 3 4 5 6 7\n"
         "%14 0 fireball~\n%30 0 strength~\n"
         ">greet_prog 100~\nsay Welcome.~\n>in_file_prog sage.prg~\n|\n"
         "#3003\n"
             + kStrings
             + "S 0 0 0 0 0 0 0\n"
               "#0\n#$\n",
         "Loaded 3 Mobiles.\n"},
        {"a simple mobile goes straight to its program blocks",
         "#MOBILES\n#3004\n" + kStrings
             + "S 0 0 0 0 0 0 0\n>fight_prog 10~\nflee~\n|\n"
               "#0\n#$\n",
         "Loaded 1 Mobiles.\n"},
    });
}

// Warnings do not stop the reader, so each case still ends with its count of loaded mobiles.
TEST(LoadMobiles, WarnsAboutToughAndHiredMobiles)
{
    // The eight numbers between the dice line and the three for storeroom, wage and hirepool.
    const std::string extended_tail = "0 0 0 0 0 0 0 0\n";
    // The number after d and the one after + are judged separately. In 0d15+16 only the 16 warns;
    // in 0d20+21 the 20 warns and the 21 is an error, which gives mobile 11 two messages. In the
    // second case 5, NULL and 7 draw one warning each, and all three print the vnum 12.
    ExpectReports({
        {"toughness 15 is quiet, 16 and 20 warn, 21 is an error",
         "#MOBILES\n"
         "#10\n"
             + kStrings + "U 0 0 0 0 0 0 0\n0 0 0d15+16\n" + extended_tail
             + "0 0 0\n0 0 0 0 0 0 0\n"
               "#11\n"
             + kStrings + "U 0 0 0 0 0 0 0\n0 0 0d20+21\n" + extended_tail
             + "0 0 0\n0 0 0 0 0 0 0\n"
               "#0\n#$\n",
         "Load_mobiles:  WARNING: tough mob 10.\n"
         "Load_mobiles:  WARNING: tough mob 11.\n"
         "Load_mobiles:  ERROR: tough mob 11.\n"
         "Loaded 2 Mobiles.\n"},
        {"storeroom, wage and hirepool name the vnum, not the value",
         "#MOBILES\n"
         "#12\n"
             + kStrings + "U 0 0 0 0 0 0 0\n0 0 0d1+1\n" + extended_tail
             + "5 NULL 7\n0 0 0 0 0 0 0\n"
               "#0\n#$\n",
         "Load_mobiles:  WARNING: Storeroom value set: 12.\n"
         "Load_mobiles:  WARNING: Wage value set: 12.\n"
         "Load_mobiles:  WARNING: Hirepool value set: 12.\n"
         "Loaded 1 Mobiles.\n"},
    });
}

// In these messages the number before "Train level" is the level and the one after it is the vnum:
// "bash 15 Train level: 20." is about level 15 of mobile 20.
TEST(LoadMobiles, JudgesTrainLevelsOfSkills)
{
    // Level 14 is quiet, 15 to 17 warn, and 18 and up are errors. The attribute names strength,
    // charisma and level are exempt at the levels tried here, but the comparison minds case, so
    // Strength at 18 is an error. The text with NUL bytes needs its length of 32 spelled out,
    // because a std::string made from a bare literal would stop at the first NUL. There "level" is
    // exempt and the cut name "lev" is not.
    ExpectReports({
        {"levels and attribute names",
         "#MOBILES\n#20\n" + kStrings
             + "S 0 0 0 0 0 0 0\n"
               "%14 0 kick~\n%15 0 bash~\n%17 0 trip~\n%18 0 disarm~\n"
               "%30 0 strength~\n%18 0 Strength~\n%99 0 charisma~\n"
               "#0\n#$\n",
         "Load_mobiles:  WARNING: bash 15 Train level: 20.\n"
         "Load_mobiles:  WARNING: trip 17 Train level: 20.\n"
         "Load_mobiles:  ERROR: disarm 18 Train level: 20.\n"
         "Load_mobiles:  ERROR: Strength 18 Train level: 20.\n"
         "Loaded 1 Mobiles.\n"},
        {"a name is copied, never read as a format",
         "#MOBILES\n#21\n" + kStrings + "S 0 0 0 0 0 0 0\n%15 0 100%d %s%c~\n#0\n#$\n",
         "Load_mobiles:  WARNING: 100%d %s%c 15 Train level: 21.\n"
         "Loaded 1 Mobiles.\n"},
        {"a name ends at a NUL byte, for the comparison as for the report",
         "#MOBILES\n#23\n" + kStrings + "S 0 0 0 0 0 0 0\n"
             + std::string("%18 0 level\0junk~\n%18 0 lev\0el~\n", 32) + "#0\n#$\n",
         "Load_mobiles:  ERROR: lev 18 Train level: 23.\n"
         "Loaded 1 Mobiles.\n"},
        {"a skill without a name is judged by its level",
         "#MOBILES\n#22\n" + kStrings + "S 0 0 0 0 0 0 0\n%16 0 ~\n%19 0 ~\n#0\n#$\n",
         "Load_mobiles:  WARNING:  16 Train level: 22.\n"
         "Load_mobiles:  ERROR:  19 Train level: 22.\n"
         "Loaded 1 Mobiles.\n"},
    });
}

// The text ends without a closing record, so more findings may follow the two checked here.
TEST(LoadMobiles, PiecedMessagesAreOneFindingEach)
{
    const CheckResult result = Check_area_text("#MOBILES\n#23\n" + kStrings
                                                   + "S 0 0 0 0 0 0 0\n%18 0 disarm~\n"
                                                     "#24\n"
                                                   + kStrings + "X 0 0 0 0 0 0 0\n",
                                               Built_in_constants());
    // An assertion, not an expectation: the references below index the list and must not be
    // reached when it is too short.
    ASSERT_GE(result.findings.size(), 2u);
    const Finding &train = result.findings[0];
    EXPECT_EQ(train.reader, "Load_mobiles");
    EXPECT_EQ(train.kind, FindingKind::Error);  // marked "ERROR:", though no line follows
    EXPECT_EQ(train.message, "Load_mobiles:  ERROR: disarm 18 Train level: 23.");
    // The report prints no LINE for this message, yet the finding knows its line: 1 for the
    // section word, 2 for the vnum, 3 to 6 for the strings, 7 for the S line, 8 for the skill.
    EXPECT_EQ(train.line, 8);
    const Finding &letter = result.findings[1];
    EXPECT_EQ(letter.kind, FindingKind::Error);
    EXPECT_EQ(letter.message, "Load_mobiles: vnum 24: letter 'X' not S or U.");
    EXPECT_EQ(letter.line, 14);
}

// No "Loaded" line follows an error that ends the section. The Boot_db message after it shows
// where the dispatch took over.
TEST(LoadMobiles, HardErrorsEndTheSection)
{
    // The count and the vnums carry over from section to section, hence "Loaded 2" and the repeat
    // of 40 in a third section. With the tab as kind letter, S is taken for the first number and
    // six zeros fill the rest, so the seventh zero is left for the dispatch. In the last case
    // #OBJECTS is read as a vnum; the bad number counts as 0 and closes the section.
    ExpectReports({
        {"vnum repeated in one section",
         "#MOBILES\n#30\n" + kStrings + "S 0 0 0 0 0 0 0\n#30\n" + kStrings
             + "S 0 0 0 0 0 0 0\n#0\n#$\n",
         "Load_mobiles: vnum 30 repeated.\nLINE: 8\n"
         "Boot_db: # not found.\nLINE: 9\n"},
        {"two sections share one table",
         "#MOBILES\n#40\n" + kStrings
             + "S 0 0 0 0 0 0 0\n#0\n"
               "#MOBILES\n#41\n"
             + kStrings
             + "S 0 0 0 0 0 0 0\n#0\n"
               "#MOBILES\n#40\n"
             + kStrings + "S 0 0 0 0 0 0 0\n#0\n#$\n",
         "Loaded 1 Mobiles.\n"
         "Loaded 2 Mobiles.\n"
         "Load_mobiles: vnum 40 repeated.\nLINE: 18\n"
         "Boot_db: # not found.\nLINE: 19\n"},
        {"kind letter C, judged after the seven numbers",
         "#MOBILES\n#50\n" + kStrings + "C 0 0 0 0 0 0 0\n#0\n#$\n",
         "Load_mobiles: vnum 50: letter 'C' not S or U.LINE: 7\n"
         "Boot_db: bad section name.\nLINE: 8\n"},
        {"a tab before the kind letter is the kind letter",
         "#MOBILES\n#51\n" + kStrings + "\tS 0 0 0 0 0 0 0\n#0\n#$\n",
         "Fread_number: bad format 'S'.\nLINE: 7\n"
         "Load_mobiles: vnum 51: letter '\t' not S or U.LINE: 7\n"
         "Boot_db: # not found.\nLINE: 7\n"},
        {"record without its #", "#MOBILES\n3001\n" + kStrings + "#$\n",
         "Load_mobiles: # not found.\nLINE: 2\n"
         "Boot_db: # not found.\nLINE: 2\n"},
        {"closing record missing before the next section",
         "#MOBILES\n#60\n" + kStrings + "S 0 0 0 0 0 0 0\n#OBJECTS\n#0\n#$\n",
         "Fread_number: bad format 'OBJECTS'.\nLINE: 8\n"
         "Loaded 1 Mobiles.\n"
         "Boot_db: bad section name.\nLINE: 9\n"},
    });
}

TEST(LoadMobiles, EndsAtTheEndOfTheFile)
{
    // Holds no LINE part, since the line differs from case to case.
    const std::string bad_number = "Fread_number: bad format ''.\n";
    // Past the end each read fails by itself, so the repeat counts tell how many fields were still
    // due: after "name~" three strings, and after "0 0" 21 of the 23 extended numbers. A missing
    // letter is the end-of-file value -1 kept in a char, which prints as 0xFF. The cut-off skill
    // name comes back empty, so the warning shows two blanks before 16.
    ExpectReports({
        {"right after the section word", "#MOBILES\n",
         "Load_mobiles: # not found.\nLINE: 1\n"
         "Boot_db: # not found.\nLINE: 1\n"},
        {"after a whole record", "#MOBILES\n#5\n" + kStrings + "S 0 0 0 0 0 0 0\n",
         "Load_mobiles: # not found.\nLINE: 7\n"
         "Boot_db: # not found.\nLINE: 7\n"},
        {"where the kind letter stands: it prints as byte 0xFF", "#MOBILES\n#5\n" + kStrings,
         Repeat(bad_number + "LINE: 6\n", 7)
             + "Load_mobiles: vnum 5: letter '\xff' not S or U.LINE: 6\n"
               "Boot_db: # not found.\nLINE: 6\n"},
        {"inside the strings", "#MOBILES\n#5\nname~\nshort",
         Repeat("Fread_string: EOF\nLINE: 4\n", 3) + Repeat(bad_number + "LINE: 4\n", 7)
             + "Load_mobiles: vnum 5: letter '\xff' not S or U.LINE: 4\n"
               "Boot_db: # not found.\nLINE: 4\n"},
        {"inside the extended block", "#MOBILES\n#5\n" + kStrings + "U 0 0 0 0 0 0 0\n0 0",
         Repeat(bad_number + "LINE: 8\n", 21)
             + "Load_mobiles: # not found.\nLINE: 8\n"
               "Boot_db: # not found.\nLINE: 8\n"},
        {"inside a skill name", "#MOBILES\n#5\n" + kStrings + "S 0 0 0 0 0 0 0\n%16 0 dodge",
         "Fread_string: EOF\nLINE: 8\n"
         "Load_mobiles:  WARNING:  16 Train level: 5.\n"
         "Load_mobiles: # not found.\nLINE: 8\n"
         "Boot_db: # not found.\nLINE: 8\n"},
    });
}

}  // namespace
}  // namespace zq
