// The area header sections: their summary lines, the FLAGS check, where each leaves the file,
// and how RANGES, HELPS and JUSTICE stop at the end of the file, each as a whole report.

#include "checker/bitvector_list.h"
#include "checker/check_area.h"
#include "report_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

// A section takes just the strings or numbers it needs and leaves the rest to the dispatch, which
// expects a '#' next. In the ECONOMY row, BV3|BV4 is the first number and FOO the second, so the 7
// stays unread and brings "# not found". In the row without a tilde, the area's string swallows
// the whole AUTHOR line, so no author summary appears.
TEST(HeaderSectionsTest, StringAndNumberSections)
{
    ExpectReports({
        {"every one-string and two-number section, repeated and in any order",
         "#AREA Midgaard~\n#AUTHOR Ann~\n#RESETMSG The wind howls.\n~\n"
         "#WEATHER 2 3\n#ECONOMY 0 5000\n#AREA Again~\n#$\n",
         "Loaded Area.\nLoaded Author.\nLoaded Reset Msg.\nLoaded Weather.\n"
         "Loaded Economy.\nLoaded Area.\n"},
        {"a name without its tilde reads on to the next tilde",
         "#AREA Midgaard\n#AUTHOR Ann~\n#$\n", "Loaded Area.\n"},
        {"the summary follows a string the end of the file cuts off", "#AREA Midgaard\n",
         "Fread_string: EOF\nLINE: 1\nLoaded Area.\nBoot_db: # not found.\nLINE: 1\n"},
        {"symbolic numbers, and a bad one read as 0", "#ECONOMY BV3|BV4 FOO 7\n#$\n",
         "Fread_number: bad format 'FOO'.\nLINE: 1\nLoaded Economy.\n"
         "Boot_db: # not found.\nLINE: 1\n"},
    });
}

// The check complains when the line begins with three integers; two, or none at all, pass without
// a message. It counts from the left and stops at the first thing that is no integer: "1-2+3"
// holds 1, -2 and +3 and is bad, while "1 2x3" stops at the x after two. A bad line still gets its
// summary, and a line cut off by the end of the file is still checked.
TEST(HeaderSectionsTest, FlagsLine)
{
    ExpectReports({
        {"two integers", "#FLAGS\n0 0\n#$\n", "Loaded Flags.\n"},
        {"three integers", "#FLAGS\n1 2 3\n#$\n",
         "Load_flags: bad line.\nLINE: 2\nLoaded Flags.\n"},
        {"the whole first number is read", "#FLAGS\n12 5 7\n#$\n",
         "Load_flags: bad line.\nLINE: 2\nLoaded Flags.\n"},
        {"signs start integers without blanks between them", "#FLAGS 1-2+3\n#$\n",
         "Load_flags: bad line.\nLINE: 1\nLoaded Flags.\n"},
        {"the scan stops at text that is no integer", "#FLAGS\n1 2x3\n#$\n", "Loaded Flags.\n"},
        {"a sign alone is no integer", "#FLAGS\n1 2 - 3\n#$\n", "Loaded Flags.\n"},
        {"symbolic names are no integers", "#FLAGS\nBV1 BV2 BV3\n#$\n", "Loaded Flags.\n"},
        {"only the line after the keyword counts", "#FLAGS\n1 2\n3\n#$\n",
         "Loaded Flags.\nBoot_db: # not found.\nLINE: 3\n"},
        {"a line the end of the file cuts off", "#FLAGS\n1 2 3",
         "fread_line: EOF encountered on read.\n\rLINE: 2\nLoad_flags: bad line.\nLINE: 2\n"
         "Loaded Flags.\nBoot_db: # not found.\nLINE: 2\n"},
    });
}

// A RANGES entry is four numbers, and a $ is looked for before each entry. A tab hides the $ from
// that look, so the number reader meets it, quotes it joined to the next word and pushes it back:
// four reads use up 1 to 4 as '$1' to '$4'. The $ pushed back last then ends the section, and the
// real $ line falls to the dispatch.
TEST(HeaderSectionsTest, RangesAndJustice)
{
    ExpectReports({
        {"ranges without entries", "#RANGES\n$\n#$\n", "Loaded Ranges.\n"},
        {"ranges with entries", "#RANGES\n1 50 0 60\nBV2 10 0 20\n$\n#$\n", "Loaded Ranges.\n"},
        {"the rest of the $ line is left to the dispatch", "#RANGES\n$ end\n#$\n",
         "Loaded Ranges.\nBoot_db: # not found.\nLINE: 2\n"},
        {"a tab before $ makes it a bad number", "#RANGES\n\t$\n1 2 3 4\n$\n#$\n",
         "Fread_number: bad format '$1'.\nLINE: 3\nFread_number: bad format '$2'.\nLINE: 3\n"
         "Fread_number: bad format '$3'.\nLINE: 3\nFread_number: bad format '$4'.\nLINE: 3\n"
         "Loaded Ranges.\nBoot_db: # not found.\nLINE: 4\n"},
        {"justice keywords and their numbers",
         "#JUSTICE\nCourtRoom 3001\nDungeon 3002\nJudge 3003\nCrime 1 2\n$\n#$\n",
         "Loaded Justice.\n"},
        {"words that are no keyword are passed over one at a time",
         "#JUSTICE\ncourtroom 3001\nCrime 1 2 extra\n$\n#$\n", "Loaded Justice.\n"},
        // The number reader quotes the next word and pushes the $ back, which then ends it.
        {"a $ where a keyword's number stands", "#JUSTICE\nJudge\n$\n$\n#$\n",
         "Fread_number: bad format '$$'.\nLINE: 4\nLoaded Justice.\n"},
        {"a tab before $ makes it a word", "#JUSTICE\n\t$\nJudge 3\n$\n#$\n", "Loaded Justice.\n"},
        {"a word too long to read is passed over",
         "#JUSTICE\n" + std::string(20005, 'a') + "\nJudge 3\n$\n#$\n",
         "Fread_word: word 'aaaaaaaaaa' too long.\nLINE: 2\nLoaded Justice.\n"},
    });
}

// Without its '$' a section gives its own EOF message in place of the summary, and the dispatch
// then reports the missing '#'. A cut off RANGES entry must not go on to its fourth number: "1 50"
// gives one bad number message, not two.
TEST(HeaderSectionsTest, RangesAndJusticeStopAtTheEndOfTheFile)
{
    ExpectReports({
        {"ranges after whole entries", "#RANGES\n1 50 0 60\n",
         "Load_ranges: EOF before '$'.\nLINE: 2\nBoot_db: # not found.\nLINE: 2\n"},
        {"ranges inside an entry", "#RANGES\n1 50",
         "Fread_number: bad format ''.\nLINE: 2\n"
         "Load_ranges: EOF before '$'.\nLINE: 2\nBoot_db: # not found.\nLINE: 2\n"},
        // The number reader pushes an unreadable character back each time it meets it.
        {"ranges ending in a character no number begins with", "#RANGES\n1 50 x",
         "Fread_number: bad format 'x'.\nLINE: 2\n"
         "Load_ranges: EOF before '$'.\nLINE: 2\nBoot_db: # not found.\nLINE: 2\n"},
        {"ranges whose $ line is read as numbers", "#RANGES\n\t$\n#$\n",
         "Fread_number: bad format '$#$'.\nLINE: 3\nFread_number: bad format '$'.\nLINE: 3\n"
         "Fread_number: bad format '$'.\nLINE: 3\n"
         "Load_ranges: EOF before '$'.\nLINE: 3\nBoot_db: # not found.\nLINE: 3\n"},
        {"justice after a keyword's number", "#JUSTICE\nCourtRoom 3001\n",
         "Load_justice: EOF before '$'.\nLINE: 2\nBoot_db: # not found.\nLINE: 2\n"},
        {"justice in a keyword's numbers", "#JUSTICE\nCrime 1",
         "Fread_number: bad format ''.\nLINE: 2\n"
         "Load_justice: EOF before '$'.\nLINE: 2\nBoot_db: # not found.\nLINE: 2\n"},
    });
}

// An entry is a number, a first string and a text. The first string is read whole, up to its
// tilde, before its first character is tested for '$', so "$ and more~" is used up while " text~"
// behind "$~" is left over. An empty string has no first character to test and must still be
// followed by its text.
TEST(HeaderSectionsTest, Helps)
{
    ExpectReports({
        {"entries up to the $ entry",
         "#HELPS\n0 SUMMARY~\nText of the help.\n~\n-1 'DIAGNOSE HEALTH'~\nMore.\n~\n"
         "0 $~\n#$\n",
         "Loaded Helps.\n"},
        {"a first string that only begins with $ ends the section", "#HELPS\n0 $ and more~\n#$\n",
         "Loaded Helps.\n"},
        {"nothing behind the $ string belongs to the section", "#HELPS\n0 $~ text~\n#$\n",
         "Loaded Helps.\nBoot_db: # not found.\nLINE: 2\n"},
        {"an empty first string is an ordinary entry", "#HELPS\n0 ~\nText.\n~\n0 $~\n#$\n",
         "Loaded Helps.\n"},
    });
}

// The section's own message appears when the file ends between entries. Inside an entry
// Fread_string has already reported the end, so a second message would be one too many. The last
// row tells an empty first string from a cut off one: after "0 ~" the text must still be tried,
// and that read gives the EOF message.
TEST(HeaderSectionsTest, HelpsStopAtTheEndOfTheFile)
{
    ExpectReports({
        {"after a whole entry", "#HELPS\n0 SUMMARY~\nText.\n~\n",
         "Load_helps: EOF before '$' entry.\nLINE: 4\nBoot_db: # not found.\nLINE: 4\n"},
        {"in the entry's text", "#HELPS\n0 SUMMARY~\nText.\n",
         "Fread_string: EOF\nLINE: 3\nBoot_db: # not found.\nLINE: 3\n"},
        {"in the first string", "#HELPS\n0 SUMM",
         "Fread_string: EOF\nLINE: 2\nBoot_db: # not found.\nLINE: 2\n"},
        {"after the number", "#HELPS\n0\n",
         "Fread_string: EOF\nLINE: 2\nBoot_db: # not found.\nLINE: 2\n"},
        {"after an empty first string", "#HELPS\n0 ~",
         "Fread_string: EOF\nLINE: 2\nBoot_db: # not found.\nLINE: 2\n"},
    });
}

}  // namespace
}  // namespace zq
