// The OBJECTS section read end to end: area text in, the whole report out.

#include "checker/bitvector_list.h"
#include "checker/check_area.h"
#include "report_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

// The four strings and thirteen numbers of a test object: two lines.
const std::string kBody = "name~ short~ long~ action~\n0 0 0 0 0 0 0 0 0 0 0 0 0\n";

// Runs area texts with object records through the checker and compares the complete report. Where
// the mobile reader gives up, this one mostly reads on: a missing # or a repeated vnum is
// reported, and the record is still read and counted. A vnum of 0 ends the section, and a number
// that cannot be read counts as 0 too, so damaged text also reaches the "Loaded" line.
TEST(LoadObjects, ReadsRecordsWithTheirAdditions)
{
    // Affects and extra descriptions may come in any order, on one line or several. The count is a
    // running total, so the second section reports 2.
    ExpectReports({
        {"only the closing record", "#OBJECTS\n#0\n#$\n", "Loaded 0 Objects.\n"},
        {"affects and extra descriptions in mixed order, then program blocks",
         "#OBJECTS\n"
         "#3100\nsword~\na sword~\nA sword lies here.~\n~\n"
         "ITEM_TYPE_WEAPON FLAG_GLOW|FLAG_HUM CAN_WEAR_TAKE|CAN_WEAR_HOLD\n"
         "0 1 2 3 4 5 6 7 8 9\n"
         "A\nAPPLY_STR 2\n"
         "E\nsword blade~\nIt is sharp.\n~\n"
         "A APPLY_HITROLL 1\n"
         "E rune~ It glows.~\n"
         ">wear_prog 100~\nsay Ouch.~\n>in_file_prog sword.prg~\n|\n"
         "#3101\n"
             + kBody + "#0\n#$\n",
         "Loaded 2 Objects.\n"},
        {"two sections add to one count",
         "#OBJECTS\n#1\n" + kBody + "#0\n#OBJECTS\n#2\n" + kBody + "#0\n#$\n",
         "Loaded 1 Objects.\nLoaded 2 Objects.\n"},
    });
}

TEST(LoadObjects, ReportsAndReadsOn)
{
    ExpectReports({
        {"a vnum without # loses its first digit",
         "#OBJECTS\n305\n" + kBody + "#5\n" + kBody + "#0\n#$\n",
         "Load_objects: # not found.\nLINE: 2\n"
         "Load_objects: vnum 5 repeated.\nLINE: 5\n"
         "Loaded 2 Objects.\n"},
        {"each earlier copy is reported, across sections, and every copy counts",
         "#OBJECTS\n#7\n" + kBody
             + "#0\n"
               "#OBJECTS\n#7\n"
             + kBody + "#7\n" + kBody + "#0\n#$\n",
         "Loaded 1 Objects.\n"
         "Load_objects: vnum 7 repeated.\nLINE: 7\n"
         "Load_objects: vnum 7 repeated.\nLINE: 10\n"
         "Load_objects: vnum 7 repeated.\nLINE: 10\n"
         "Loaded 3 Objects.\n"},
        {"a word where a record should begin closes the section", "#OBJECTS\nfoo\n#$\n",
         "Load_objects: # not found.\nLINE: 2\n"
         "Fread_number: bad format 'oo'.\nLINE: 2\n"
         "Loaded 0 Objects.\n"
         "Boot_db: # not found.\nLINE: 2\n"},
    });
}

TEST(LoadObjects, EndsAtTheEndOfTheFile)
{
    const std::string bad_number = "Fread_number: bad format ''.\n";
    const std::string closing = "Load_objects: # not found.\nLINE: 4\n" + bad_number
        + "LINE: 4\nLoaded 1 Objects.\nBoot_db: # not found.\nLINE: 4\n";
    std::string ten_bad_numbers;
    // Three of the thirteen numbers are present, so ten are missing.
    for (int i = 0; i < 10; ++i)
        ten_bad_numbers += bad_number + "LINE: 4\n";
    ExpectReports({
        {"after the last record, without the closing record", "#OBJECTS\n#8\n" + kBody, closing},
        {"inside the numbers", "#OBJECTS\n#8\nname~ short~ long~ action~\n0 0 0",
         ten_bad_numbers + closing},
        {"inside an extra description", "#OBJECTS\n#8\n" + kBody + "E key~ A brass key",
         "Fread_string: EOF\nLINE: 5\n"
         "Load_objects: # not found.\nLINE: 5\n"
             + bad_number + "LINE: 5\nLoaded 1 Objects.\nBoot_db: # not found.\nLINE: 5\n"},
    });
}

}  // namespace
}  // namespace zq
