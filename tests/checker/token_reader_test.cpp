/*
 * Feeds short texts to the readers of numbers, words, strings and lines, and checks three things
 * after each: the value returned, the messages logged and the characters left in the stream. The
 * leftovers matter because the readers share one stream, and a character too many or too few would
 * shift everything read after it. Reading bundles the run they work on. The last tests turn to
 * line counting and to the log, which keeps a list of findings beside the plain text.
 */
#include "../support/built_in_constants.h"
#include "checker/token_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace zq {
namespace {

// A run over one text with the built-in constants. Each case makes its own, since the stream
// position, pushed-back characters and the report carry over from one reader call to the next.
struct Reading {
    explicit Reading(std::string text)
        : run(std::move(text), Built_in_constants())
    {
        // This comes before the first number is read; the test that builds its own CheckRun makes
        // the same call.
        fillBitValues(run);
    }

    // What the stream holds after the readers ran, as the next readers would see it.
    std::string rest()
    {
        // Draining the stream makes a second call return an empty string, so it comes last in a
        // test. The character stays an int until it has been compared, which keeps the end marker
        // apart from a real byte 0xff.
        std::string left;
        for (int c = run.stream.get(); c != AreaStream::kEndOfFile; c = run.stream.get())
            left.push_back(static_cast<char>(c));
        return left;
    }

    CheckRun run;
};

// `rest` shows where the reader stopped: a number swallows one blank behind it ("42 x" leaves "x")
// but leaves a line feed in place.
struct NumberCase {
    const char *input;
    std::int32_t value;
    const char *report;
    const char *rest;
};

TEST(FreadNumber, ReadsDigitsNamesBitsQPrefixesAndSums)
{
    const NumberCase cases[] = {
        {"42 x", 42, "", "x"},
        {"42\nx", 42, "", "\nx"},
        {"+7~", 7, "", "~"},
        {"5|8 ", 13, "", ""},
        {"ACT_SENTINEL|ACT_SCAVENGER 1", 6, "", "1"},
        {"ACT_SENTINEL|ACT_SENTINEL ", 4, "", ""},
        {"-5|3 ", -2, "", ""},
        {"5-3 ", 5, "", "-3 "},
        {"- 5 x", 0, "Fread_number: bad format ' 5'.\nLINE: 1\n", " x"},
        {"BV05 ", 32, "", ""},
        {"BV5 ", 32, "", ""},
        {"BV12 ", 4096, "", ""},
        {"BV31 ", INT32_MIN, "", ""},
        {"BV32 ", 0, "Fread_number: bad format 'BV'.\nLINE: 1\n", ""},
        {"BV ", 1, "", ""},
        {"BVX ", 1, "", ""},
        // The bit number wraps around at 32 bits: 4294967298 is 2 more than 2 to the 32nd.
        {"BV4294967298 ", 4, "", ""},
        {"BV000000000000031 ", INT32_MIN, "", ""},
        {"BV4294967327 ", INT32_MIN, "", ""},
        {"BV4294967328 ", 0, "Fread_number: bad format 'BV'.\nLINE: 1\n", ""},
        {"QZ ", 10, "", ""},
        {"QP ", 0, "", ""},
        {"QP12 ", 12, "", ""},
        {"QZ\nNEXT 1", 10, "Fread_number: bad format '\nNEXT'.\nLINE: 2\n", "\n 1"},
        {"QUALITY_LOW ", 2, "", ""},
        {"ROOM_INN ", INT32_MIN, "", ""},
        {"SRES_BARREN ", 131072, "", ""},
        {"NULL ", -1, "", ""},
        {"DFND_MONSUM1 ", 0, "Fread_number: bad format 'DFND_MONSUM'.\nLINE: 1\n", "1 "},
        {"WEAPON_TYPE_NO-DACHI ", 0, "Fread_number: bad format 'WEAPON_TYPE_NO'.\nLINE: 1\n",
         "-DACHI "},
        {"act_sentinel 1", 0, "Fread_number: bad format 'act_sentinel'.\nLINE: 1\n", "a 1"},
        {"ACT_sentinel ", 0, "Fread_number: bad format 'ACT_'.\nLINE: 1\n", "sentinel "},
        {"5|\n3 ", 8, "", ""},
        {"2147483647|1 ", INT32_MIN, "", ""},
        {"4294967297 ", 1, "", ""},
        {"", 0, "Fread_number: bad format ''.\nLINE: 0\n", ""},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "input: '" << c.input << "'");
        Reading reading(c.input);
        EXPECT_EQ(Fread_number(reading.run), c.value);
        EXPECT_EQ(reading.run.report.text(), c.report);
        EXPECT_EQ(reading.rest(), c.rest);
    }
}

// After a bad token its first letter is back in the stream while the others are gone.
TEST(FreadNumber, ABadTokenComesBackWithTheWordReadersBlankStillPending)
{
    Reading reading("5 abc def");
    EXPECT_EQ(Fread_number(reading.run), 5);
    EXPECT_EQ(Fread_number(reading.run), 0);
    EXPECT_EQ(reading.run.report.text(), "Fread_number: bad format 'abc'.\nLINE: 1\n");
    // Taking the "a" by hand leaves the blank behind "abc"; Fread_word skips that blank and goes
    // on with "def".
    EXPECT_EQ(reading.run.stream.get(), 'a');
    EXPECT_EQ(*Fread_word(reading.run), "def");
}

TEST(FreadNumber, ANameTooLongForItsBufferIsOneBadToken)
{
    // The limit is 99 characters. "BV" with 98 letters makes 100, so the name is refused as a
    // whole and read past, and the bit rule is not tried: the digit after it stays in the stream.
    const struct {
        const char *name;
        std::string text;
        std::string quoted;  // what the message quotes: the first 99 characters
        std::string rest;
    } cases[] = {
        {"150 letters", std::string(150, 'A') + " 7", std::string(99, 'A'), "7"},
        {"100 characters", "BV" + std::string(98, 'A') + " 7", "BV" + std::string(97, 'A'), "7"},
        {"BV and digits after it", "BV" + std::string(98, 'A') + "5 7", "BV" + std::string(97, 'A'),
         "5 7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Reading reading(c.text);
        EXPECT_EQ(Fread_number(reading.run), 0);
        EXPECT_EQ(reading.run.report.text(),
                  "Fread_number: bad format '" + c.quoted + "'.\nLINE: 1\n");
        EXPECT_EQ(reading.rest(), c.rest);
    }
    // 99 characters still fit, and the bit rule reads the digits after them.
    Reading fits("BV" + std::string(97, 'A') + "5 7");
    // 2 + 97 = 99 characters fit, so the 5 is taken as a bit number and gives 1 << 5 = 32.
    EXPECT_EQ(Fread_number(fits.run), 32);
    EXPECT_EQ(fits.run.report.text(), "");
}

// Without the entry, "BV " would give 1 by the bit rule, so 77 proves that the list is asked
// first. Reading cannot be used here because it brings the built-in list.
TEST(FreadNumber, AListEntryNamedBvIsUsedBeforeTheBitRule)
{
    BitvectorList list;
    list.add("BV", 77);
    CheckRun run("BV ", list);
    fillBitValues(run);
    EXPECT_EQ(Fread_number(run), 77);
}

// A reader that called itself for each bar would nest 200,000 calls deep on this text.
TEST(FreadNumber, ALongSumDoesNotExhaustTheStack)
{
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "1|";
    // Each bar demands another term, so a last one closes the sum and brings it to 200,001.
    text += "1 ";
    Reading reading(text);
    EXPECT_EQ(Fread_number(reading.run), 200001);
}

struct WordCase {
    const char *input;
    const char *word;
    const char *rest;
};

TEST(FreadWord, ReadsPlainAndQuotedWords)
{
    // Unlike a number, a plain word leaves the blank behind it in the stream. A quoted word ends
    // at the same kind of quote that opened it, so "it's" keeps its apostrophe. A missing closing
    // quote is no error, and empty input gives an empty word, not nullopt.
    const WordCase cases[] = {
        {"  hello world", "hello", " world"},
        {"'two words' x", "two words", " x"},
        {"\"it's\"x", "it's", "x"},
        {"'open to the end", "open to the end", ""},
        {"", "", ""},
        {"\xff\xfe end", "\xff\xfe", " end"},
    };
    for (const WordCase &c : cases) {
        SCOPED_TRACE(c.input);
        Reading reading(c.input);
        const auto word = Fread_word(reading.run);
        ASSERT_TRUE(word.has_value());
        EXPECT_EQ(*word, c.word);
        EXPECT_EQ(reading.rest(), c.rest);
        EXPECT_EQ(reading.run.report.text(), "");
    }
}

TEST(FreadWord, RefusesAWordOf20000Characters)
{
    const std::string fits(19999, 'w');
    Reading fitting(fits + " x");
    EXPECT_EQ(*Fread_word(fitting.run), fits);

    Reading tooLong("\n" + std::string(20000, 'w') + "tail");
    EXPECT_FALSE(Fread_word(tooLong.run).has_value());
    EXPECT_EQ(tooLong.run.report.text(), "Fread_word: word 'wwwwwwwwww' too long.\nLINE: 2\n");
    EXPECT_EQ(tooLong.rest(), "tail");
}

TEST(FreadString, ReadsUpToTheTilde)
{
    struct StringCase {
        const char *input;
        std::optional<std::string> text;
        const char *report;
        const char *rest;
    };
    // Leading blanks and line ends are dropped, a carriage return is dropped, and a line feed is
    // stored as the pair "\n\r". An empty string and a missing tilde both give nullopt; only the
    // second logs a message, so the report is what tells them apart.
    const StringCase cases[] = {
        {"  a name~ 5", "a name", "", " 5"},
        {"line one\r\nline two~", "line one\n\rline two", "", ""},
        {"\n~x", std::nullopt, "", "x"},
        {"no tilde\n", std::nullopt, "Fread_string: EOF\nLINE: 1\n", ""},
        {"\xff~", "\xff", "", ""},
    };
    for (const StringCase &c : cases) {
        SCOPED_TRACE(c.input);
        Reading reading(c.input);
        const auto text = Fread_string(reading.run);
        EXPECT_EQ(text.has_value(), c.text.has_value());
        // Both sides are checked because a failed EXPECT above does not stop the loop, and reading
        // an empty optional would be undefined.
        if (text && c.text) {
            EXPECT_EQ(*text, *c.text);
        }
        EXPECT_EQ(reading.run.report.text(), c.report);
        EXPECT_EQ(reading.rest(), c.rest);
    }
}

TEST(FreadString, AStringTooLongForItsBufferIsCutAndReported)
{
    Reading reading(std::string(90000, 's') + "~ 5");
    const auto text = Fread_string(reading.run);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), 79999u);
    EXPECT_EQ(reading.run.report.text(), "Fread_string: string too long.\nLINE: 1\n");
    // The part that was cut is still read up to and including the tilde, so the next reader starts
    // in the right place.
    EXPECT_EQ(Fread_number(reading.run), 5);

    // A line feed takes two places and does not fit after 79998 characters; the Y after it
    // would, but nothing past the first character that does not fit is kept.
    const std::string kept(79998, 's');
    Reading lineFeedLast(kept + "\nY~");
    const auto cut = Fread_string(lineFeedLast.run);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(*cut, kept);
    EXPECT_EQ(lineFeedLast.run.report.text(), "Fread_string: string too long.\nLINE: 2\n");
}

// The character that ends a line stays in the result, here the carriage return, and the line ends
// behind it are skipped. The second line is ended by the file, so it has no such character and a
// message is logged.
TEST(FreadLine, ReadsOneLineAndSkipsTheLineEndsAfterIt)
{
    Reading reading("first\r\n\nsecond");
    EXPECT_EQ(fread_line(reading.run), "first\r");
    EXPECT_EQ(fread_line(reading.run), "second");
    EXPECT_EQ(reading.run.report.text(), "fread_line: EOF encountered on read.\n\rLINE: 3\n");
}

TEST(FreadLine, ALineOf79999CharactersIsTooLong)
{
    // The line feed counts toward the size: 79997 letters make 79998 characters. One letter more
    // reaches 79999, which is reported, though the line is still returned.
    Reading fitting(std::string(79997, 'l') + "\nnext");
    EXPECT_EQ(fread_line(fitting.run).size(), 79998u);
    EXPECT_EQ(fitting.run.report.text(), "");

    Reading tooLong(std::string(79998, 'l') + "\nnext");
    EXPECT_EQ(fread_line(tooLong.run).size(), 79999u);
    EXPECT_EQ(tooLong.run.report.text(), "fread_line: line too long\n\rLINE: 1\n");
    EXPECT_EQ(tooLong.rest(), "next");
}

TEST(FreadPastLine, SkipsTheRestOfTheLineAndItsLineEnds)
{
    Reading reading("rest of line\r\n\r\n  next");
    Fread_past_line(reading.run);
    // The blanks that open the next line remain; only line ends are skipped.
    EXPECT_EQ(reading.rest(), "  next");
}

TEST(FreadNonblank, SkipsBlanksAndLineEndsButNotTabs)
{
    Reading reading(" \r\n\tx");
    EXPECT_EQ(Fread_nonblank(reading.run), '\t');
    EXPECT_EQ(Fread_nonblank(reading.run), 'x');
    EXPECT_EQ(Fread_nonblank(reading.run), AreaStream::kEndOfFile);
    // The end is asked for twice because it has to repeat: callers may read on after it.
    EXPECT_EQ(Fread_nonblank(reading.run), AreaStream::kEndOfFile);
}

TEST(LineLocator, CountsTheLineOfTheLastCharacterRead)
{
    struct LineCase {
        const char *text;
        std::size_t position;
        int line;
    };
    const LineCase cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"abc", 2, 1},
        {"a\nb\nc\nd\ne\nf\ng\nh", 14, 7},  // just after the line feed that ends line 7
        {"a\nb\nc\nd\ne\nf\ng\nh", 15, 8},
        {"one\ntwo", 7, 2},  // the last line has no line feed
        {"one\r\ntwo\r\n", 10, 2},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " @" << c.position);
        LineLocator fresh;
        EXPECT_EQ(fresh.lineAt(c.text, c.position), c.line);
    }
    // One locator asked out of order gives the same numbers as fresh ones.
    LineLocator reused;
    const std::string text = "a\nb\nc\nd\n";
    // The positions jump backward and forward, including 0 and the end of the text at 8, so
    // nothing kept from an earlier question may leak into the next answer.
    for (const std::size_t position : {7u, 3u, 8u, 0u, 5u, 1u}) {
        LineLocator fresh;
        EXPECT_EQ(reused.lineAt(text, position), fresh.lineAt(text, position)) << position;
    }
}

TEST(LogLineNumber, LeavesPushedBackCharactersInPlace)
{
    Reading reading("ab\ncd");
    reading.run.stream.get();
    reading.run.stream.get();
    reading.run.stream.get();
    // The character pushed back differs from the one read, so the "Z" in the rest shows that
    // logging the line neither drops it nor reads the text again.
    reading.run.stream.unget('Z');
    Log_line_number(reading.run);
    EXPECT_EQ(reading.run.report.text(), "LINE: 1\n");
    EXPECT_EQ(reading.rest(), "Zcd");
}

TEST(CheckLog, KeepsFindingsBesideTheText)
{
    Reading reading("x\ny");
    Check_log(reading.run, "Load_mobiles: vnum %d: letter '%c' not S or U.", 5, 'X');
    Log_line_number(reading.run);
    Check_log(reading.run, "Load_mobiles:  WARNING: tough mob %d.\n", 7);
    Check_log(reading.run, "Load_mobiles:  ERROR: ");
    // The name contains a percent sign on purpose: text passed as an argument must come out
    // unchanged and not be taken as a format.
    Check_log(reading.run, "%s", "Guard %d");
    Check_log(reading.run, " %d Train level: %d.\n", 20, 7);
    Check_log(reading.run, "Loaded %d Mobiles.\n", 2);
    Check_log(reading.run, "%c", AreaStream::kEndOfFile);

    EXPECT_EQ(reading.run.report.text(),
              "Load_mobiles: vnum 5: letter 'X' not S or U.LINE: 0\n"
              "Load_mobiles:  WARNING: tough mob 7.\n"
              "Load_mobiles:  ERROR: Guard %d 20 Train level: 7.\n"
              "Loaded 2 Mobiles.\n\xff");
    const auto &findings = reading.run.report.findings();
    // The lone end-of-file character reaches the text as the byte 0xff but has no line feed behind
    // it, so it is not a fifth finding.
    ASSERT_EQ(findings.size(), 4u);
    EXPECT_EQ(findings[0].kind, FindingKind::Error);
    EXPECT_EQ(findings[0].reader, "Load_mobiles");
    EXPECT_EQ(findings[0].message, "Load_mobiles: vnum 5: letter 'X' not S or U.");
    EXPECT_EQ(findings[1].kind, FindingKind::Warning);
    EXPECT_EQ(findings[2].message, "Load_mobiles:  ERROR: Guard %d 20 Train level: 7.");
    EXPECT_EQ(findings[3].kind, FindingKind::Summary);
}

}  // namespace
}  // namespace zq
