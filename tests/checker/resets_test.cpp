// The RESETS section: every command letter against the vnums read before it, limbo vnums,
// door resets against exit masks, resets before the rooms and the end of the file.

#include "checker/bitvector_list.h"
#include "checker/check_area.h"
#include "report_cases.h"

#include <gtest/gtest.h>

#include <string>

namespace zq {
namespace {

// Mobile 3000, objects 3100 and 3101, room 3001 with exits 0 and 2, room 3002 without exits;
// the RESETS line is line 12, so the first reset stands on line 13.
const std::string kArea = "#MOBILES\n"
                          "#3000 a~ b~ c~ d~ S 1 0 0 0 0 0 0\n"
                          "#0\n"
                          "#OBJECTS\n"
                          "#3100 a~ b~ c~ d~ 1 0 0 0 0 0 0 0 0 0 0 0 0\n"
                          "#3101 a~ b~ c~ d~ 15 0 0 0 0 0 0 0 0 0 0 0 0\n"
                          "#0\n"
                          "#ROOMS\n"
                          "#3001 a~ b~ 0 0 0 0 0 0 D0 a~ b~ 0 0 3002 0 D2 a~ b~ 0 0 3002 0 S\n"
                          "#3002 a~ b~ 0 0 0 0 0 0 S\n"
                          "#0\n";
// The sections are read in file order, so these three summaries come before whatever the resets
// report. They count the records of kArea, so a record added there changes both this text and the
// line numbers in the cases.
const std::string kAreaReport = "Loaded 1 Mobiles.\nLoaded 2 Objects.\nLoaded 2 Rooms.\n";

// One run of the command letters. Each line in `resets` has to end in a line feed, because the
// test puts the closing "S" directly behind it. `expected` leaves out the summaries of the
// sections and "Loaded Resets.", which the test adds itself.
struct ResetsCase {
    const char *name;
    std::string resets;    // the lines between "#RESETS" and "S"
    std::string expected;  // what the resets report
};

TEST(ResetsTest, EveryCommandAgainstTheArea)
{
    // The number in parentheses after a bad exit is the exit mask of the room: exits 0 and 2 of
    // room 3001 give 1 + 4 = 5, and room 3002 has 0. A missing room also counts as mask 0, so a
    // door reset there reports both the room and the exit. R accepts 0 to 10 as its last number
    // and reports 11 and -1. The second number of T picks the table: 1 and 3 look up a room, 2 an
    // object, and 0 or 4 neither.
    const std::vector<ResetsCase> cases = {
        {"a mobile of the area into a room of the area", "M 0 3000 1 3001\n", ""},
        {"mobiles not in the area, limbo below 300",
         "M 0 250 1 3001\nM 0 299 1 3001\nM 0 300 1 3001\nM 0 900 1 3001\n",
         "Load_resets: WARNING: mobile in LIMBO #250\n"
         "Load_resets: WARNING: mobile in LIMBO #299\n"
         "Load_resets: WARNING: mobile not in area #300\n"
         "Load_resets: WARNING: mobile not in area #900\n"},
        {"a mobile into a missing room, both checks made", "M 0 3000 1 9999\nM 0 900 1 9998\n",
         "Load_resets: bad room #9999\nLINE: 13\n"
         "Load_resets: WARNING: mobile not in area #900\n"
         "Load_resets: bad room #9998\nLINE: 14\n"},
        {"objects in rooms", "O 0 3100 0 3001\nO 0 299 0 3002\nO 0 300 0 9999\n",
         "Load_resets: WARNING: object in LIMBO #299\n"
         "Load_resets: WARNING: object not in area #300\n"
         "Load_resets: bad room #9999\nLINE: 15\n"},
        {"objects put in containers",
         "P 0 3100 1 3101\nP 0 3100 1 4000\nP 0 3100 1 200\nP 0 5000 1 3101\n",
         "Load_resets: WARNING: container not in area #4000\n"
         "Load_resets: WARNING: object in LIMBO #200\n"
         "Load_resets: WARNING: object not in area #5000\n"},
        {"objects equipped, given and hidden",
         "E 0 3100 1 WEAR_BODY\nG 0 3101 1\nH 0 42 1\nE 0 700 1 5\n",
         "Load_resets: WARNING: object in LIMBO #42\n"
         "Load_resets: WARNING: object not in area #700\n"},
        {"G, R and H read no third argument",
         "G 0 3100 1 junk\nR 0 3001 6 junk\nH 0 3100 1 junk\nE 0 3100 1 junk\n",
         "Fread_number: bad format 'junk'.\nLINE: 16\n"},
        {"doors against the exits of their room",
         "D 0 3001 0 1\nD 0 3001 2 1\nD 0 3001 1 1\nD 0 3001 10 1\n"
         "D 0 3001 -1 2\nD 0 3001 31 2\nD 0 3001 40 2\nD 0 3002 0 1\n",
         "Load_resets: bad exit #1 (5)\nLINE: 15\n"
         "Load_resets: bad exit #10 (5)\nLINE: 16\n"
         "Load_resets: bad exit #-1 (5)\nLINE: 17\n"
         "Load_resets: bad exit #31 (5)\nLINE: 18\n"
         "Load_resets: bad exit #40 (5)\nLINE: 19\n"
         "Load_resets: bad exit #0 (0)\nLINE: 20\n"},
        {"a door of a missing room", "D 0 9999 0 1\n",
         "Load_resets: bad room #9999\nLINE: 13\n"
         "Load_resets: bad exit #0 (0)\nLINE: 13\n"},
        {"randomized exits", "R 0 3001 10\nR 0 3001 0\nR 0 3001 11\nR 0 3001 -1\nR 0 9999 12\n",
         "Load_resets: bad exit #11\nLINE: 15\n"
         "Load_resets: bad exit #-1\nLINE: 16\n"
         "Load_resets: bad room #9999\nLINE: 17\n"
         "Load_resets: bad exit #12\nLINE: 17\n"},
        {"traps in rooms and on objects",
         "T 0 1 0 3001\nT 0 3 0 3002\nT 0 2 0 3100\nT 0 1 0 9999\nT 0 3 0 3100\n"
         "T 0 2 0 3001\nT 0 4 0 3001\nT 0 0 0 3001\n",
         "Load_resets: bad room #9999\nLINE: 16\n"
         "Load_resets: bad room #3100\nLINE: 17\n"
         "Load_resets: bad object #3001\nLINE: 18\n"
         "Load_resets: trap neither mob nor room.\nLINE: 19\n"
         "Load_resets: trap neither mob nor room.\nLINE: 20\n"},
        {"C is not checked", "C 0 9999 9999 9999\n", ""},
        {"lower-case and unknown letters cost their line", "m 0 3000 1 3001\nX 0 1 2 3\n",
         "Load_resets: bad command 'm'.\nLINE: 13\n"
         "Load_resets: bad command 'X'.\nLINE: 14\n"},
        {"comment lines and comments after a reset",
         "* M 0 900 1 9999\nM 0 3000 1 3001 the dock guard\n*\n", ""},
        {"after empty lines the logged line is the last empty one",
         "M 0 3000 1 9999\n\n\nM 0 3000 1 9998\n",
         "Load_resets: bad room #9999\nLINE: 15\n"
         "Load_resets: bad room #9998\nLINE: 16\n"},
    };
    for (const ResetsCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The "S" closes the section and "#$" closes the file; without them the end-of-file
        // messages would be added to every case.
        const std::string area = kArea + "#RESETS\n" + c.resets + "S\n#$\n";
        // Comparing the whole report also pins the order of the messages, and an extra one fails
        // the case even where `expected` is empty.
        EXPECT_EQ(Check_area_text(area, Built_in_constants()).report,
                  Report(kAreaReport + c.expected + "Loaded Resets.\n"));
    }
}

// The tables fill while the sections are read, so a reset knows only the records above it. The
// same resets stand before and after the area: the first copy misses everything, the second finds
// everything.
TEST(ResetsTest, ResetsBeforeTheRecordsSeeEmptyTables)
{
    const std::string resets = "#RESETS\n"
                               "M 0 3000 1 3001\n"
                               "O 0 3100 0 3001\n"
                               "D 0 3001 0 1\n"
                               "R 0 3001 2\n"
                               "S\n";
    // The second copy should add nothing but its summary: mobile 3000, object 3100 and room 3001
    // are known by then, and mask 5 contains the bit of door 0.
    const std::string area = resets + kArea + resets + "#$\n";
    EXPECT_EQ(Check_area_text(area, Built_in_constants()).report,
              Report("Load_resets: WARNING: mobile not in area #3000\n"
                     "Load_resets: bad room #3001\nLINE: 2\n"
                     "Load_resets: WARNING: object not in area #3100\n"
                     "Load_resets: bad room #3001\nLINE: 3\n"
                     "Load_resets: bad room #3001\nLINE: 4\n"
                     "Load_resets: bad exit #0 (0)\nLINE: 4\n"
                     "Load_resets: bad room #3001\nLINE: 5\n"
                     "Loaded Resets.\n"
                     + kAreaReport + "Loaded Resets.\n"));
}

// Only an "S" produces "Loaded Resets."; the cases that run into the end of the file have no
// summary.
TEST(ResetsTest, WhereTheSectionEnds)
{
    // What follows "S" goes to the reader of section keywords, which wants a "#" and finds "junk".
    // At the end of the file the end marker itself is taken as a command letter and printed as the
    // byte 0xff. In the last case the missing room number reads as 0 after its bad-format message,
    // which is why room #0 is reported too.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"#RESETS\nS junk\n#$\n", "Loaded Resets.\nBoot_db: # not found.\nLINE: 2\n"},
        {"#RESETS\nC 0 1 2 3\n",
         "Load_resets: bad command '\xff'.\nLINE: 2\nBoot_db: # not found.\nLINE: 2\n"},
        {"#RESETS\n* the file ends in a comment",
         "Load_resets: bad command '\xff'.\nLINE: 2\nBoot_db: # not found.\nLINE: 2\n"},
        {"#RESETS\nM 0 3000 1",
         "Fread_number: bad format ''.\nLINE: 2\n"
         "Load_resets: WARNING: mobile not in area #3000\n"
         "Load_resets: bad room #0\nLINE: 2\n"
         "Load_resets: bad command '\xff'.\nLINE: 2\n"
         "Boot_db: # not found.\nLINE: 2\n"},
    };
    for (const auto &[area, expected] : cases) {
        // These cases have no name, so a failure shows the area text itself.
        SCOPED_TRACE(area);
        EXPECT_EQ(Check_area_text(area, Built_in_constants()).report, Report(expected));
    }
}

}  // namespace
}  // namespace zq
