// Program blocks inside records, and the MUDPROGS, SHOPS, REPAIRS and SPECIALS sections:
// their letters, record lengths, where each leaves the file and how each stops at its end.

#include "checker/bitvector_list.h"
#include "checker/check_area.h"
#include "report_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

// A mobile without skills, on lines 2 to 4; its program blocks follow on line 5.
const std::string kMobile = "#MOBILES\n#3000\nwizard~ the wizard~ A wizard.~ Wise.~\n"
                            "S 1 2 3 4 5 6 7\n";

TEST(ProgramBlocksTest, BlockLists)
{
    // An ordinary block has two strings, arguments and program text, while an in_file_prog block
    // has just the file name. That is why the overlong trigger name, treated as ordinary, is
    // followed by both strings. In the case without a bar line, the # is consumed as the bad
    // letter, so the mobile reader finds the 3 of 3001 where it wants a #.
    ExpectReports({
        {"an ordinary block and an in_file_prog block, in a room",
         "#ROOMS\n#3001\nThe Temple~\nA quiet temple.\n~\n0 0 0 0 0 0\n"
         "> speech_prog hello~\nsay Hello.\n~\n"
         "> in_file_prog temple.prg~\n"
         "| the rest of the line is skipped\nS\n#0\n#$\n",
         "Loaded 1 Rooms.\n"},
        {"blocks of a mobile",
         kMobile + "> greet_prog 100~\nsay Hi.\n~\n> in_file_prog wizard.prg~\n|\n#0\n#$\n",
         "Loaded 1 Mobiles.\n"},
        {"a quoted trigger name is compared without its quotes",
         kMobile + "> 'in_file_prog' wizard.prg~\n|\n#0\n#$\n", "Loaded 1 Mobiles.\n"},
        {"a bad letter ends the list and the record reader goes on",
         kMobile + "> greet_prog 100~\nsay Hi.\n~\nx\n#0\n#$\n",
         "Load_mobiles: bad MOBPROG.\nLINE: 8\nLoaded 1 Mobiles.\n"},
        {"a list without its bar line consumes the next record's #",
         kMobile + "> greet_prog 100~\nsay Hi.\n~\n#3001\n",
         "Load_mobiles: bad MOBPROG.\nLINE: 8\nLoad_mobiles: # not found.\nLINE: 8\n"
         "Boot_db: # not found.\nLINE: 8\n"},
        {"a trigger name too long to read is an ordinary trigger",
         kMobile + "> " + std::string(20005, 'g') + " 100~\nsay Hi.\n~\n|\n#0\n#$\n",
         "Fread_word: word 'gggggggggg' too long.\nLINE: 5\nLoaded 1 Mobiles.\n"},
    });
}

TEST(ProgramBlocksTest, BlockListsStopAtTheEndOfTheFile)
{
    // The block list reports its missing letter first, then the mobile reader its missing #, then
    // the dispatch the same, so one cut gives a chain of messages.
    ExpectReports({
        {"after a whole block", kMobile + "> greet_prog 100~\nsay Hi.\n~\n",
         "Load_mobiles: bad MOBPROG.\nLINE: 7\nLoad_mobiles: # not found.\nLINE: 7\n"
         "Boot_db: # not found.\nLINE: 7\n"},
        {"in the program text", kMobile + "> greet_prog 100~\nsay Hi.\n",
         "Fread_string: EOF\nLINE: 6\nLoad_mobiles: bad MOBPROG.\nLINE: 6\n"
         "Load_mobiles: # not found.\nLINE: 6\nBoot_db: # not found.\nLINE: 6\n"},
        // Both strings of the block are read, and each finds the end of the file.
        {"in the argument list", kMobile + "> greet_prog 100",
         "Fread_string: EOF\nLINE: 5\nFread_string: EOF\nLINE: 5\n"
         "Load_mobiles: bad MOBPROG.\nLINE: 5\n"
         "Load_mobiles: # not found.\nLINE: 5\nBoot_db: # not found.\nLINE: 5\n"},
        {"right after the >", kMobile + ">\n",
         "Fread_string: EOF\nLINE: 5\nFread_string: EOF\nLINE: 5\n"
         "Load_mobiles: bad MOBPROG.\nLINE: 5\nLoad_mobiles: # not found.\nLINE: 5\n"
         "Boot_db: # not found.\nLINE: 5\n"},
    });
}

TEST(ProgramBlocksTest, Mudprogs)
{
    // A vnum may be a named constant such as BV3. The rest of the S line is skipped, so "trailing
    // text" causes no message. The bad command message has no line break of its own, which puts
    // LINE right behind it.
    ExpectReports({
        {"comments, both letter cases, closed by S without a summary",
         "#MUDPROGS\n* the mobiles' programs\nM 3000 wizard.prg the wizard\n"
         "m BV3 guard.prg\nS trailing text\n#$\n",
         ""},
        {"closed by s", "#MUDPROGS\nM 3000 wizard.prg\ns\n#AREA a~\n#$\n", "Loaded Area.\n"},
        {"a bad letter, with the line on the same report line",
         "#MUDPROGS\nM 3000 a.prg\nX 3001 b.prg\n#$\n",
         "Load_mudprogs: bad command 'X'.LINE: 3\nBoot_db: # not found.\nLINE: 3\n"},
        {"the end of the file", "#MUDPROGS\nM 3000 a.prg\n",
         "Load_mudprogs: bad command '\xFF'.LINE: 2\nBoot_db: # not found.\nLINE: 2\n"},
    });
}

TEST(ProgramBlocksTest, ShopsAndRepairs)
{
    // Numbers may run over several lines, and the rest of the line after the last one is a
    // comment. That skip does not apply to the closing 0, so "trailing" reaches the dispatch. At
    // the end of the file the unreadable vnum counts as 0 and closes the section as usual. REPAIRS
    // prints no summary, so a following AREA section shows that reading went on.
    ExpectReports({
        {"shop records with comments, one spanning lines",
         "#SHOPS\n3000 1 2 3 4 5 6 7 8 9 the baker\n3001 1 2 3 4 5\n6 7 8 9 the smith\n0\n#$\n",
         "Loaded Shops.\n"},
        {"a shop record holds ten numbers", "#SHOPS\n3000 1 2 3 4 5 6 7 8\n9\n0\n#$\n",
         "Loaded Shops.\n"},
        {"text after the closing 0 is left to the dispatch", "#SHOPS\n0 trailing\n#$\n",
         "Loaded Shops.\nBoot_db: # not found.\nLINE: 2\n"},
        {"shops at the end of the file", "#SHOPS\n3000 1 2 3 4 5 6 7 8 9\n",
         "Fread_number: bad format ''.\nLINE: 2\nLoaded Shops.\n"
         "Boot_db: # not found.\nLINE: 2\n"},
        {"repair records hold eight numbers and end without a summary",
         "#REPAIRS\n3000 1 2 3 4 5 6\n7 the tinker\n3001 1 2 3 4 5 6 7\n0\n#AREA a~\n#$\n",
         "Loaded Area.\n"},
        {"repairs at the end of the file", "#REPAIRS\n3000 1 2 3 4 5 6 7\n",
         "Fread_number: bad format ''.\nLINE: 2\nBoot_db: # not found.\nLINE: 2\n"},
    });
}

TEST(ProgramBlocksTest, Specials)
{
    // A bad letter ends this section but still gives the "Loaded Specials." line, where MUDPROGS
    // prints none. Letters must be upper case here, and text after S is not skipped. The vnums
    // 3000 and 3010 are defined nowhere in these texts, and that draws no message.
    ExpectReports({
        {"comments, mobiles and objects",
         "#SPECIALS\n* specials\nM 3000 spec_cast_mage\nO 3010 spec_glow\nS\n#$\n",
         "Loaded Specials.\n"},
        {"the rest of the S line is left to the dispatch", "#SPECIALS\nS end\n#$\n",
         "Loaded Specials.\nBoot_db: # not found.\nLINE: 2\n"},
        {"a lower-case letter", "#SPECIALS\nm 3000 spec_cast_mage\nS\n#$\n",
         "Load_specials: letter 'm' not *MS.\nLINE: 2\nLoaded Specials.\n"
         "Boot_db: # not found.\nLINE: 2\n"},
        {"the end of the file", "#SPECIALS\nM 3000 spec_cast_mage\n",
         "Load_specials: letter '\xFF' not *MS.\nLINE: 2\nLoaded Specials.\n"
         "Boot_db: # not found.\nLINE: 2\n"},
    });
}

}  // namespace
}  // namespace zq
