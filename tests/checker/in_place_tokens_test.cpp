// Tokens read in place and tokens read by the character rule, one after the other: a reader
// that leaves characters pushed back hands the next readers to the rule until they are read.

#include "checker/token_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

const BitvectorList &builtIns()
{
    static const BitvectorList list = [] {
        BitvectorList built;
        Load_default_bitvectors(built);
        return built;
    }();
    return list;
}

std::string character(int c)
{
    return c == AreaStream::kEndOfFile ? "EOF" : std::string(1, static_cast<char>(c));
}

// Runs the readers the letters name on `text` and gives what each read, joined by '|':
// N number, W word, S string, K skipped string, 3 three numbers skipped, B nonblank, P past
// line, G one character of the stream.
std::string Transcript(const std::string &text, const std::string &readers,
                       const BitvectorList &constants, std::string *report = nullptr)
{
    CheckRun run(text, constants);
    fillBitValues(run);
    std::string transcript;
    for (const char reader : readers) {
        if (!transcript.empty())
            transcript += '|';
        switch (reader) {
        case 'N':
            transcript += std::to_string(Fread_number(run));
            break;
        case 'W': {
            const auto word = Fread_word(run);
            transcript += word ? std::string(*word) : "none";
            break;
        }
        case 'S': {
            const auto string = Fread_string(run);
            transcript += string ? std::string(*string) : "none";
            break;
        }
        case 'K':
            Skip_string(run);
            transcript += '-';
            break;
        case '3':
            Skip_numbers(run, 3);
            transcript += '-';
            break;
        case 'B':
            transcript += character(Fread_nonblank(run));
            break;
        case 'P':
            Fread_past_line(run);
            transcript += '-';
            break;
        default:
            transcript += character(run.stream.get());
            break;
        }
    }
    if (report)
        *report = run.report.text();
    return transcript;
}

TEST(TokenReaders, InPlaceAndByTheRuleTakeTurns)
{
    const struct {
        const char *name;
        const char *text;
        const char *readers;
        const char *transcript;
        const char *report;
    } cases[] = {
        {"a bad token comes back after the word read for its message", "5 abc def 7", "NNGWN",
         "5|0|a|def|7", "Fread_number: bad format 'abc'.\nLINE: 1\n"},
        {"a bad term in a sum", "ACT_SENTINEL|bad 3 ACT_SCAVENGER", "NGNN", "2|b|3|4",
         "Fread_number: bad format 'bad'.\nLINE: 1\n"},
        {"a string read by the rule behind a bad token", "x~ abc~ 5", "NSN", "0|x abc|5",
         "Fread_number: bad format 'x~'.\nLINE: 1\n"},
        {"a bad blank after a sign is not read again", "- one two\n\r\n6", "NWPN", "0|two|-|6",
         "Fread_number: bad format ' one'.\nLINE: 1\n"},
        {"a known name ends at a digit", "ACT_SENTINEL1 2", "NNN", "2|1|2", ""},
        {"an unknown name ends at a digit", "EX_RES1 5", "NNN", "0|1|5",
         "Fread_number: bad format 'EX_RES'.\nLINE: 1\n"},
        {"Q terms and a name that begins with Q", "QZ 5 QUALITY_LOW|1 QP7", "NNNN", "10|5|3|7", ""},
        {"bit names beside list names", "BV3|ACT_SENTINEL BV40 2", "NNN", "10|0|2",
         "Fread_number: bad format 'BV'.\nLINE: 1\n"},
        {"signs", "-ACT_SENTINEL|+3 -7-2", "NNN", "1|-7|-2", ""},
        {"numbers at the end of the file", "42 ACT_SCAVENGER", "NNN", "42|4|0",
         "Fread_number: bad format ''.\nLINE: 1\n"},
        {"a sign at the end of the file", "-", "NG", "0|EOF",
         "Fread_number: bad format ''.\nLINE: 1\n"},
        {"a number leaves its line end, a blank is consumed", "1\n2 x", "NGNG", "1|\n|2|x", ""},
        {"strings with line ends, an empty one, then a number", "a~b\r\nc~\n~ 5", "SSSN",
         "a|b\n\rc|none|5", ""},
        {"a string the end of the file cuts off", "  open", "SG", "none|EOF",
         "Fread_string: EOF\nLINE: 1\n"},
        {"strings skipped as they are read, the last cut off", "a~b\r\nc~\n~ 5\n open", "KKKNKG",
         "-|-|-|5|-|EOF", "Fread_string: EOF\nLINE: 4\n"},
        {"quoted words, one not closed", "'a b' \"c'd\" 'open", "WWWG", "a b|c'd|open|EOF", ""},
        {"a line skipped, then one with no end", "* note\r\n\n* last", "PBP", "-|*|-", ""},
        {"nonblanks, the last after blanks at the end of the file", " \r\n\ta 12 34\n \r",
         "BBNBBBG", "\t|a|12|3|4|EOF|EOF", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string report;
        EXPECT_EQ(Transcript(c.text, c.readers, builtIns(), &report), c.transcript);
        EXPECT_EQ(report, c.report);
    }
}

TEST(TokenReaders, NumbersSkippedTogetherReadAsThreeNumbersOneByOne)
{
    // Each input holds a term the fast path hands to the rule somewhere among the three.
    for (const char *text : {"1 2 3 x", "ACT_BOGUS|4\n5 BV3|ACT_SENTINEL\r\nx", "QZ 7 -9 x",
                             "1|bad 2 3 x", "5 6", "7\n\n", "1 2 3|", "- 2 3 x"}) {
        SCOPED_TRACE(text);
        // The character after the numbers comes last in each transcript.
        const auto after = [](const std::string &transcript) {
            return transcript.substr(transcript.rfind('|') + 1);
        };
        std::string skipped;
        std::string oneByOne;
        EXPECT_EQ(after(Transcript(text, "3G", builtIns(), &skipped)),
                  after(Transcript(text, "NNNG", builtIns(), &oneByOne)));
        EXPECT_EQ(skipped, oneByOne);
    }
}

TEST(TokenReaders, ANameOfNinetyNineCharactersIsLookedUpAndOneOfAHundredIsBad)
{
    const std::string fits(99, 'A');
    const std::string tooLong(100, 'A');
    BitvectorList list;
    list.add(fits, 5);
    list.add(tooLong, 6);
    std::string report;
    EXPECT_EQ(Transcript(fits + " " + tooLong + " 7", "NNN", list, &report), "5|0|7");
    EXPECT_EQ(report, "Fread_number: bad format '" + fits + "'.\nLINE: 1\n");
}

TEST(TokenReaders, LineFeedsCountTwiceTowardsTheStringBuffer)
{
    // 1 + 2 * 39998 + 1 stored characters fit; with one line feed more they do not.
    std::string report;
    const std::string fits =
        Transcript("b" + std::string(39998, '\n') + "x~", "S", builtIns(), &report);
    EXPECT_EQ(fits.size(), 79998u);
    EXPECT_EQ(report, "");
    Transcript("b" + std::string(39999, '\n') + "x~", "S", builtIns(), &report);
    EXPECT_EQ(report, "Fread_string: string too long.\nLINE: 40000\n");
    EXPECT_EQ(Transcript("b" + std::string(39999, '\n') + "x~ 5", "KN", builtIns(), &report),
              "-|5");
    EXPECT_EQ(report, "Fread_string: string too long.\nLINE: 40000\n");
}

TEST(TokenReaders, ANameEndsAtTheFirstByteThatIsNoCapitalOrUnderscore)
{
    // Names of every length up to three words of eight bytes, each ended by bytes on either
    // side of the capitals and the underscore, and by bytes whose low seven bits are one.
    // The list also holds each name's beginnings and each name with its ending byte.
    const std::string enders[] = {" ", "\n", "@",    "[",    "`",    "^",    "a", "z",
                                  "0", "-",  "\xc1", "\xda", "\xdf", "\x80", ""};
    BitvectorList list;
    std::vector<std::string> names;
    for (std::size_t length = 1; length <= 24; ++length) {
        std::string name;
        for (std::size_t i = 0; i < length; ++i)
            name += i % 5 == 4 ? '_' : static_cast<char>('A' + (i * 7 + length) % 26);
        for (std::size_t cut = 1; cut < length; ++cut)
            list.add(name.substr(0, cut), -1);
        list.add(name, static_cast<std::int32_t>(length));
        for (const std::string &ender : enders) {
            if (!ender.empty())
                list.add(name + ender, -1);
        }
        names.push_back(name);
    }
    for (const std::string &name : names) {
        for (const std::string &ender : enders) {
            SCOPED_TRACE(testing::Message() << name << " then '" << ender << "'");
            std::string report;
            const std::string expected =
                std::to_string(name.size()) + "|" + (ender == " " || ender.empty() ? "EOF" : ender);
            EXPECT_EQ(Transcript(name + ender, "NG", list, &report), expected);
            EXPECT_EQ(report, "");
        }
    }
}

}  // namespace
}  // namespace zq
