// The ROOMS section: exits and their direction bits, map positions, stray letters, repeated
// vnums and the end of the file inside a room, each as a whole report.

#include "checker/bitvector_list.h"
#include "checker/check_area.h"
#include "report_cases.h"

#include <gtest/gtest.h>

#include <string>

namespace zq {
namespace {

// ExpectReports runs each area twice, with and without a reading map, so each text here also
// checks that the map leaves report and findings alone.
TEST(RoomsTest, RoomsAndTheirParts)
{
    // Directions 0 to 10 are accepted, but 10 sets no bit in the exit mask, so its second use goes
    // unnoticed while the second D3 is caught. Map positions run from 0 to 78 in x and 0 to 48 in
    // y; with both out of range, y is reported before x. A bar closes a room just as "S" does, but
    // after program blocks it closes only their list, and the room still needs its own end. The
    // tab counts as a stray letter because the reader that skips blanks and line ends does not
    // skip tabs.
    ExpectReports({
        {"only the closing record", "#ROOMS\n#0\n#$\n", "Loaded 0 Rooms.\n"},
        {"symbolic numbers, extra descriptions and a room closed by a bar",
         "#ROOMS\n"
         "#3001 Dock~ Planks.~ 0 ROOM_DARK|ROOM_INDOORS SECT_CITY 0 0 0\n"
         "D DIR_SOUTH door~ door~ EX_ISDOOR|EX_CLOSED 0 3002 0\n"
         "E sign~ It reads DOCKS.~\n"
         "|\n"
         "#3002 Pier~ Water.~ 0 0 0 0 0 0 S\n"
         "#0\n#$\n",
         "Loaded 2 Rooms.\n"},
        {"program blocks inside a room",
         "#ROOMS\n"
         "#3001 a~ b~ 0 0 0 0 0 0\n"
         "> speech_prog hello~\nsay Hello.\n~\n"
         "> in_file_prog dock.prg~\n"
         "|\n"
         "D0 a~ b~ 0 0 3001 0\n"
         "S\n#0\n#$\n",
         "Loaded 1 Rooms.\n"},
        {"a direction twice warns once, direction 10 never",
         "#ROOMS\n"
         "#3001 a~ b~ 0 0 0 0 0 0\n"
         "D3 a~ b~ 0 0 3002 0\n"
         "D3 a~ b~ 0 0 3002 0\n"
         "D10 a~ b~ 0 0 3002 0\n"
         "D10 a~ b~ 0 0 3002 0\n"
         "S\n#0\n#$\n",
         "Fread_rooms: WARNING: vnum 3001 has same dir number.\n"
         "Loaded 1 Rooms.\n"},
        {"directions out of range are reported and never repeat",
         "#ROOMS\n"
         "#3001 a~ b~ 0 0 0 0 0 0\n"
         "D11 a~ b~ 0 0 0 0\n"
         "D-1 a~ b~ 0 0 0 0\n"
         "D-1 a~ b~ 0 0 0 0\n"
         "S\n#0\n#$\n",
         "Fread_rooms: vnum 3001 has bad dor number.\nLINE: 3\n"
         "Fread_rooms: vnum 3001 has bad dor number.\nLINE: 4\n"
         "Fread_rooms: vnum 3001 has bad dor number.\nLINE: 5\n"
         "Loaded 1 Rooms.\n"},
        {"map positions at and beyond their bounds",
         "#ROOMS\n"
         "#3001 a~ b~ 0 0 0 0 0 0\n"
         "M 0 78 48 X\n"
         "M 0 79 0 X\n"
         "M 0 -1 0 X\n"
         "M 0 0 49 X\n"
         "M 0 0 -1 X\n"
         "M 0 79 49 X\n"
         "S\n#0\n#$\n",
         "Fread_rooms: map x (79) out of range.\nLINE: 4\n"
         "Fread_rooms: map x (-1) out of range.\nLINE: 5\n"
         "Fread_rooms: map y (49) out of range.\nLINE: 6\n"
         "Fread_rooms: map y (-1) out of range.\nLINE: 7\n"
         "Fread_rooms: map y (49) out of range.\nLINE: 8\n"
         "Fread_rooms: map x (79) out of range.\nLINE: 8\n"
         "Loaded 1 Rooms.\n"},
        {"a stray letter is dropped and the next letter read",
         "#ROOMS\n"
         "#3001 a~ b~ 0 0 0 0 0 0\n"
         "QE a~ b~\n"
         "\tS\n"
         "#0\n#$\n",
         "Load_rooms: vnum 3001 has flag not 'DES'.\nQ\nLINE: 3\n"
         "Load_rooms: vnum 3001 has flag not 'DES'.\n\t\nLINE: 4\n"
         "Loaded 1 Rooms.\n"},
    });
}

// The report spreads this error over three lines: the text, the letter and the line number. The
// finding has to join the first two into one message, with a space for the line feed, and keep the
// number in its own field.
TEST(RoomsTest, AStrayLetterIsOneErrorWithItsLine)
{
    const CheckResult result =
        Check_area_text("#ROOMS\n#3001 a~ b~ 0 0 0 0 0 0\nQ\nS\n#0\n#$\n", Built_in_constants());
    // The error and the closing "Loaded 1 Rooms." make two findings. The assertion stops the test
    // here if one is missing, because the lines below index both.
    ASSERT_EQ(result.findings.size(), 2u);
    EXPECT_EQ(result.findings[0].reader, "Load_rooms");
    EXPECT_EQ(result.findings[0].kind, FindingKind::Error);
    EXPECT_EQ(result.findings[0].line, 3);
    EXPECT_EQ(result.findings[0].message, "Load_rooms: vnum 3001 has flag not 'DES'. Q");
    EXPECT_EQ(result.findings[1].kind, FindingKind::Summary);
}

// A repeated room is reported but still stored and counted, so the summaries include the copies.
TEST(RoomsTest, RepeatedVnums)
{
    ExpectReports({
        {"every earlier copy is reported, every copy counted",
         "#ROOMS\n"
         "#3001 a~ b~ 0 0 0 0 0 0 S\n"
         "#3001 a~ b~ 0 0 0 0 0 0 S\n"
         "#3001 a~ b~ 0 0 0 0 0 0 S\n"
         "#0\n#$\n",
         "Load_rooms: vnum 3001 repeated.\nLINE: 3\n"
         "Load_rooms: vnum 3001 repeated.\nLINE: 4\n"
         "Load_rooms: vnum 3001 repeated.\nLINE: 4\n"
         "Loaded 3 Rooms.\n"},
        {"a second section continues the table",
         "#ROOMS\n#3001 a~ b~ 0 0 0 0 0 0 S\n#0\n"
         "#ROOMS\n#3001 a~ b~ 0 0 0 0 0 0 S\n#0\n#$\n",
         "Loaded 1 Rooms.\n"
         "Load_rooms: vnum 3001 repeated.\nLINE: 5\n"
         "Loaded 2 Rooms.\n"},
        {"a door reset sees the exits of the first copy",
         "#ROOMS\n"
         "#3001 a~ b~ 0 0 0 0 0 0 D0 a~ b~ 0 0 0 0 S\n"
         "#3001 a~ b~ 0 0 0 0 0 0 D4 a~ b~ 0 0 0 0 S\n"
         "#0\n"
         "#RESETS\nD 0 3001 0 1\nD 0 3001 4 1\nS\n#$\n",
         "Load_rooms: vnum 3001 repeated.\nLINE: 3\n"
         "Loaded 2 Rooms.\n"
         "Load_resets: bad exit #4 (1)\nLINE: 7\n"
         "Loaded Resets.\n"},
    });
}

// The mask of a room is visible only through a failing door reset, so each area here contains one
// on purpose.
TEST(RoomsTest, ExitMasks)
{
    // Exit n adds 1 << n: exits 0 and 4 give 1 + 16 = 17, which lacks the bit 2 of exit 1. In the
    // second area D10 is accepted without a message and D-1 is reported, yet both leave the mask
    // at 0, so a door reset in direction 10 fails as well.
    ExpectReports({
        {"exits 0 and 4 give the mask 17",
         "#ROOMS\n"
         "#3001 a~ b~ 0 0 0 0 0 0\n"
         "D0 a~ b~ 0 0 0 0\n"
         "D4 a~ b~ 0 0 0 0\n"
         "S\n#0\n"
         "#RESETS\nD 0 3001 1 1\nD 0 3001 0 1\nD 0 3001 4 1\nS\n#$\n",
         "Loaded 1 Rooms.\n"
         "Load_resets: bad exit #1 (17)\nLINE: 8\n"
         "Loaded Resets.\n"},
        {"direction 10 and bad directions set no bit",
         "#ROOMS\n"
         "#3001 a~ b~ 0 0 0 0 0 0 D10 a~ b~ 0 0 0 0 D-1 a~ b~ 0 0 0 0 S\n"
         "#0\n"
         "#RESETS\nD 0 3001 10 1\nS\n#$\n",
         "Fread_rooms: vnum 3001 has bad dor number.\nLINE: 2\n"
         "Loaded 1 Rooms.\n"
         "Load_resets: bad exit #10 (0)\nLINE: 5\n"
         "Loaded Resets.\n"},
    });
}

// A reader that waited for a closing letter without noticing the end of the file would hang here.
// Each of these texts must instead end with the "Boot_db" message, and none gives a "Loaded"
// summary.
TEST(RoomsTest, EveryPathEndsAtTheEndOfTheFile)
{
    // Inside a room the end of the file counts as a stray letter and is printed as the byte 0xff,
    // once, before the room reader gives up. An unfinished block list is reported first under the
    // name "Load_mobiles", also when the blocks belong to a room.
    ExpectReports({
        {"a record without its #", "#ROOMS\n3001 a~\n#$\n",
         "Load_rooms: # not found.\nLINE: 2\n"
         "Boot_db: # not found.\nLINE: 2\n"},
        {"the file ends where a record should begin", "#ROOMS\n#3001 a~ b~ 0 0 0 0 0 0 S\n",
         "Load_rooms: # not found.\nLINE: 2\n"
         "Boot_db: # not found.\nLINE: 2\n"},
        {"the file ends inside a room", "#ROOMS\n#3001 a~ b~ 0 0 0 0 0 0\nD0 a~ b~ 0 0 3002 0\n",
         "Load_rooms: vnum 3001 has flag not 'DES'.\n\xff\nLINE: 3\n"
         "Boot_db: # not found.\nLINE: 3\n"},
        {"the file ends inside a block list",
         "#ROOMS\n#3001 a~ b~ 0 0 0 0 0 0\n> speech_prog hi~ say hi~\n",
         "Load_mobiles: bad MOBPROG.\nLINE: 3\n"
         "Load_rooms: vnum 3001 has flag not 'DES'.\n\xff\nLINE: 3\n"
         "Boot_db: # not found.\nLINE: 3\n"},
    });
}

}  // namespace
}  // namespace zq
