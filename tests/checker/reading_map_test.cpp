// The reading map: what each byte range was read as, the records and references, where the
// run stops; and the report and findings of a run the same with the map and without.

#include "../support/built_in_constants.h"
#include "../support/test_files.h"
#include "checker/check_area.h"
#include "checker/reading_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zq {
namespace {

// One letter per role, then the token's bytes: "K'#ROOMS' D'#3001' s'Dock' ~'~'".
std::string Render(const ReadingMap &map, const std::string &bytes)
{
    // The role's numeric value picks the letter, so this string must follow the order of
    // TokenRole: a role put in the middle of the enum shifts the letters after it, and one added
    // at the end needs a letter here. K is a section keyword, D a vnum's definition, R a reference
    // to one, s a string, c a named constant and x skipped text.
    constexpr const char *kLetters = "K$DRs~nc?Lwx";
    std::string rendered;
    for (std::size_t index = 0; index < map.tokenCount(); ++index) {
        const MapToken token = map.token(index);
        if (!rendered.empty())
            rendered += ' ';
        rendered += kLetters[static_cast<int>(token.role)];
        // The text is cut from the input by offset and length, so a wrong extent shows up as wrong
        // text. Bytes that belong to no token do not appear, such as blanks, line ends and the '|'
        // of a sum.
        rendered += '\'' + bytes.substr(token.offset, token.length) + '\'';
    }
    return rendered;
}

// Whether the token's extra is what its role says: the record, section or reference that
// begins at or covers it, the value of its name, or the mark of a string the file ends in.
bool ExtraNamesItsToken(const ReadingMap &map, const std::string &bytes, const MapToken &token)
{
    switch (token.role) {
    case TokenRole::SectionKeyword:
        // The bound is tested before the index is used, so a wrong extra makes the check return
        // false instead of reading past the list.
        return token.extra < map.sections().size()
            && map.sections()[token.extra].begin == token.offset;
    case TokenRole::VnumDefinition:
        return token.extra < map.records().size()
            && map.records()[token.extra].begin == token.offset;
    case TokenRole::VnumReference: {
        if (token.extra >= map.references().size())
            return false;
        const MapReference &reference = map.references()[token.extra];
        // The token need not begin where the reference does; its first byte has to lie in the
        // range from offset up to, but not including, offset + length. The sum is made in size_t
        // so that it cannot wrap in a narrower type.
        return reference.offset <= token.offset
            && token.offset < std::size_t{reference.offset} + reference.length;
    }
    case TokenRole::NamedConstant: {
        const auto value = Built_in_constants().find(bytes.substr(token.offset, token.length));
        // A name that the list does not know passes whatever its extra is. The cast lets a
        // negative value match the unsigned bits held in extra.
        return !value || std::uint32_t(*value) == token.extra;
    }
    case TokenRole::String:
        // A string read to the end of the file and then read again as less is marked too.
        return std::size_t{token.offset} + token.length == bytes.size() ? token.extra == 1
                                                                        : token.extra <= 1;
    default:
        // The remaining roles have nothing to point at, so a nonzero extra counts as wrong.
        return token.extra == 0;
    }
}

// Checks the area for its map alone and drops the report and findings. Tokens come back as
// offsets, so the caller keeps `area` to cut their text out of it.
ReadingMap MapOf(const std::string &area)
{
    ReadingMap map;
    Check_area_text(area, Built_in_constants(), nullptr, &map);
    return map;
}

struct TokenCase {
    const char *name;
    std::string area;
    std::string tokens;
    StopReason reason;
    int stopLine;
};

TEST(ReadingMapTest, RolesOfTheBytesRead)
{
    // A fatal error leaves the tokens read before it in the map. In "#ECONOMY 1 x5" the unknown
    // token is 'x' and not 'x5', because one letter is taken before the number fails. A bad
    // section name gets no token at all, so "#NOSUCH" is absent from its case.
    const std::vector<TokenCase> cases = {
        {"header strings, numbers and the end mark", "#AREA Docks~\n#ECONOMY 0 400\n#$\n",
         "K'#AREA' s'Docks' ~'~' K'#ECONOMY' n'0' n'400' $'#$'", StopReason::EndMark, 3},
        {"a missing tilde: the string runs on to the next one, keyword and all",
         "#AREA Docks\n#AUTHOR Wright~\n#$\n", "K'#AREA' s'Docks\n#AUTHOR Wright' ~'~' $'#$'",
         StopReason::EndMark, 3},
        {"an empty string is its tilde alone; a tilde ends a string mid-line",
         "#AREA ~\n#AUTHOR a~b~\n", "K'#AREA' ~'~' K'#AUTHOR' s'a' ~'~'", StopReason::FatalError,
         2},
        {"named constants, an unknown name, a BV bit and a sum",
         "#ECONOMY ACT_IS_NPC|BV03 ACT_NOSUCH\n#$\n",
         "K'#ECONOMY' c'ACT_IS_NPC' c'BV03' ?'ACT_NOSUCH' $'#$'", StopReason::EndMark, 2},
        {"a bad number token is unknown; its first letter, pushed back, stops the run",
         "#ECONOMY 1 x5\n#$\n", "K'#ECONOMY' n'1' ?'x'", StopReason::FatalError, 1},
        {"room: definition, letters, exit target and key, end of records",
         "#ROOMS\n#3001 Dock~ Planks.~ 0 0 0 0 0 0\nD0 a~ ~ 1 3002 3001 0\nS\n#0\n#$\n",
         "K'#ROOMS' D'#3001' s'Dock' ~'~' s'Planks.' ~'~' n'0' n'0' n'0' n'0' n'0' n'0' "
         "L'D' n'0' s'a' ~'~' ~'~' n'1' R'3002' R'3001' n'0' L'S' L'#0' $'#$'",
         StopReason::EndMark, 6},
        {"resets: comments, what each reset names, the rest of a line skipped",
         "#RESETS\n* the keeper\nM 0 3050 1 3001 keeper here\nP 0 3060 1 3061\nS\n#$\n",
         "K'#RESETS' x'* the keeper' L'M' n'0' R'3050' n'1' R'3001' x'keeper here' "
         "L'P' n'0' R'3060' n'1' R'3061' L'S' $'#$'",
         StopReason::EndMark, 6},
        {"a keeper, a special's mobile and its function, a program's mobile",
         "#SHOPS\n3050 0 0 0 0 0 0 0 0 0 sells\n0\n#SPECIALS\nM 3050 spec_guard\nS\n"
         "#MUDPROGS\nM 3050 guard.prg\nS\n#$\n",
         "K'#SHOPS' R'3050' n'0' n'0' n'0' n'0' n'0' n'0' n'0' n'0' n'0' x'sells' n'0' "
         "K'#SPECIALS' L'M' R'3050' w'spec_guard' L'S' "
         "K'#MUDPROGS' L'M' R'3050' w'guard.prg' L'S' $'#$'",
         StopReason::EndMark, 10},
        {"text after the end mark is never read", "#AREA a~\n#$\n#AUTHOR b~\n",
         "K'#AREA' s'a' ~'~' $'#$'", StopReason::EndMark, 2},
        {"a bad section name stops reading at its '#'", "#AREA a~\n#NOSUCH\n#AUTHOR b~\n#$\n",
         "K'#AREA' s'a' ~'~'", StopReason::FatalError, 2},
        {"a fatal error mid-file: a stray letter where a section should begin",
         "#AREA a~\nx\n#AUTHOR b~\n", "K'#AREA' s'a' ~'~'", StopReason::FatalError, 2},
        {"the end of the file inside a string", "#AREA a~\n#AUTHOR never\nended\n",
         "K'#AREA' s'a' ~'~' K'#AUTHOR' s'never\nended\n'", StopReason::EndOfFile, 4},
        {"the file ends without its end mark", "#AREA a~\n", "K'#AREA' s'a' ~'~'",
         StopReason::EndOfFile, 2},
    };
    for (const TokenCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ReadingMap map = MapOf(c.area);
        EXPECT_EQ(Render(map, c.area), c.tokens);
        EXPECT_EQ(map.stop().reason, c.reason);
        EXPECT_EQ(map.stop().line, c.stopLine);
    }
}

TEST(ReadingMapTest, StopPointsAndTheirReasons)
{
    const std::string area = "#AREA a~\n#$ the rest\n";
    const ReadingMap endMark = MapOf(area);
    // "#AREA a~\n" takes offsets 0 to 8 and "#$" takes 9 and 10, so the stop is 11, just past the
    // mark.
    EXPECT_EQ(endMark.stop().offset, area.find(" the rest"));
    EXPECT_EQ(endMark.stop().message, "#$ ends the area");

    const std::string bad = "#AREA a~\n#NOSUCH\n";
    const ReadingMap badSection = MapOf(bad);
    // The stop goes back to the '#' at offset 9, although the name behind it has to be read before
    // it can be found bad.
    EXPECT_EQ(badSection.stop().offset, bad.find("#NOSUCH"));
    EXPECT_EQ(badSection.stop().message, "Boot_db: bad section name.");

    const std::string stray = "#AREA a~\n  x\n";
    // The two blanks before the letter count as read, so the stop is 9 + 2 = 11, the letter
    // itself.
    EXPECT_EQ(MapOf(stray).stop().offset, stray.find('x'));
    EXPECT_EQ(MapOf(stray).stop().message, "Boot_db: # not found.");

    // The last line end is read too: the stop is the file's size, 9, and not 8, where the last
    // token ends.
    EXPECT_EQ(MapOf("#AREA a~\n").stop().offset, 9u);
    EXPECT_EQ(MapOf("").stop().reason, StopReason::EndOfFile);

    ReadingMap unreadable;
    // A folder exists but cannot be read as an area file, which brings about the failure without a
    // made-up path. The map must still receive a stop, at offset 0 and with no tokens, since no
    // byte was read.
    const auto folder = std::filesystem::temp_directory_path();
    Check_area_file(folder.string(), Built_in_constants(), nullptr, &unreadable);
    EXPECT_EQ(unreadable.stop().reason, StopReason::FatalError);
    EXPECT_EQ(unreadable.stop().offset, 0u);
    EXPECT_TRUE(unreadable.stop().message.starts_with("Boot_db: cannot open "))
        << unreadable.stop().message;
    EXPECT_EQ(unreadable.tokenCount(), 0u);
}

TEST(ReadingMapTest, RecordsSectionsAndReferences)
{
    const std::string area = "#MOBILES\n"
                             "#3050 keeper~ the harbourmaster~ long~ desc~\n"
                             "S 0 0 0 0 0 0 0\n"
                             "#0\n"
                             "#ROOMS\n"
                             "#3001 The Temple Square~ Stone.~ 0 0 0 0 0 0\n"
                             "D0 a~ ~ 0 0 3002 0\n"
                             "S\n"
                             "#3002 Pier~ Water.~ 0 0 0 0 0 0\n"
                             "D2 a~ ~ 0 0 3001 0\n"
                             "S\n"
                             "#0\n"
                             "#RESETS\n"
                             "M 0 3050 1 3001\nM 0 3099 1 3075\n"
                             "S\n"
                             "#$\n";
    const ReadingMap map = MapOf(area);

    // "#$" ends the area without opening a section, so it adds none here.
    ASSERT_EQ(map.sections().size(), 3u);
    EXPECT_EQ(map.sections()[1].keyword, "ROOMS");
    EXPECT_EQ(map.sections()[1].line, 5);
    // The end line is inclusive: 12 holds the "#0" that closes the rooms.
    EXPECT_EQ(map.sections()[1].endLine, 12);

    ASSERT_EQ(map.records().size(), 3u);
    const MapRecord &mobile = map.records()[0];
    EXPECT_EQ(mobile.kind, VnumKind::Mobile);
    // A mobile takes its name from its second string, not from "keeper", the first; a room takes
    // it from its first string.
    EXPECT_EQ(mobile.name, "the harbourmaster");
    EXPECT_EQ(mobile.line, 2);
    EXPECT_EQ(mobile.endLine, 3);
    EXPECT_EQ(mobile.section, 0u);
    const MapRecord &room = map.records()[1];
    EXPECT_EQ(room.name, "The Temple Square");
    EXPECT_EQ(room.line, 6);
    EXPECT_EQ(room.endLine, 8);
    EXPECT_EQ(room.section, 1u);
    EXPECT_EQ(area.substr(room.begin, 5), "#3001");

    // Comparing addresses shows that the result points into the map's own list, so it must not be
    // used after the map is gone. The kind is part of the lookup: 3002 is a room, so asking for an
    // object finds nothing.
    EXPECT_EQ(map.definition(VnumKind::Room, 3002), &map.records()[2]);
    EXPECT_EQ(map.definition(VnumKind::Object, 3002), nullptr);
    EXPECT_EQ(map.recordsWithVnum(3050), std::vector<std::size_t>{0});
    // An offset inside a record finds that record, here room 3001 at index 1. A section keyword
    // lies in no record and gives -1, so the result has to be tested before it serves as an index.
    EXPECT_EQ(map.recordAt(area.find("D0")), 1);
    EXPECT_EQ(map.recordAt(area.find("#RESETS")), -1);

    const std::vector<std::size_t> toRoom = map.referencesTo(VnumKind::Room, 3001);
    ASSERT_EQ(toRoom.size(), 2u);
    const MapReference &exit = map.references()[toRoom[0]];
    EXPECT_EQ(exit.kind, ReferenceKind::Exit);
    // This is the record that holds the exit, room 3002 at index 2, not the room the exit leads
    // to.
    EXPECT_EQ(exit.record, 2);
    EXPECT_EQ(exit.line, 10);
    EXPECT_TRUE(exit.resolves);
    const MapReference &reset = map.references()[toRoom[1]];
    EXPECT_EQ(reset.kind, ReferenceKind::Reset);
    EXPECT_EQ(reset.command, 'M');
    EXPECT_EQ(reset.line, 14);
    EXPECT_EQ(area.substr(reset.offset, reset.length), "3001");

    // A reference to an undefined vnum is still recorded and found by that vnum; `resolves` tells
    // it apart.
    const std::vector<std::size_t> missing = map.referencesTo(VnumKind::Room, 3075);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_FALSE(map.references()[missing[0]].resolves);

    // Two bytes into "3099" is enough to find the token, as the lookup takes an offset anywhere
    // inside it.
    const std::optional<MapToken> token = map.tokenAt(area.find("3099") + 2);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->role, TokenRole::VnumReference);
    EXPECT_EQ(map.references()[token->extra].vnum, 3099);
    // "#MOBILES" is 8 bytes long, so this offset is the byte right after it, which no token
    // covers.
    EXPECT_FALSE(map.tokenAt(area.find("#MOBILES") + 8));  // the line end
    EXPECT_EQ(map.lineAt(area.find("#RESETS")), 13);
}

TEST(ReadingMapTest, NamedConstantsCarryTheirValues)
{
    const std::string area = "#ECONOMY ACT_IS_NPC BV05\n#$\n";
    const ReadingMap map = MapOf(area);
    const std::optional<MapToken> name = map.tokenAt(area.find("ACT_IS_NPC"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->role, TokenRole::NamedConstant);
    EXPECT_EQ(static_cast<std::int32_t>(name->extra), *Built_in_constants().find("ACT_IS_NPC"));
    const std::optional<MapToken> bit = map.tokenAt(area.find("BV05"));
    ASSERT_TRUE(bit);
    // BV05 stands for bit 5, so its value is 1 << 5 = 32.
    EXPECT_EQ(bit->extra, 32u);
}

// Tokens longer than most files: their lengths, and the mark of the string the file ends in.
TEST(ReadingMapTest, LongTokensKeepTheirLengths)
{
    // 17u << 20 is 17825792 bytes. A length cut to 24 bits would come back as 1048576, so the test
    // would notice it.
    const std::string text(17u << 20, 'x');
    const struct {
        const char *name;
        std::string area;
        std::size_t offset;  // of the long token
        std::size_t length;
        TokenRole role;
        std::uint32_t extra;
        std::string after;  // the token read next, if any
    } cases[] = {
        {"an ended string", "#AREA " + text + "~\n#AUTHOR a~\n#$\n", 6, text.size(),
         TokenRole::String, 0, "~"},
        {"a string the file ends in", "#AREA " + text, 6, text.size(), TokenRole::String, 1, ""},
        {"a short string the file ends in", "#AREA ab", 6, 2, TokenRole::String, 1, ""},
        {"a string of 4094 bytes", "#AREA " + std::string(4094, 'a') + "~\n#$\n", 6, 4094,
         TokenRole::String, 0, "~"},
        {"a string of 4095 bytes", "#AREA " + std::string(4095, 'a') + "~\n#$\n", 6, 4095,
         TokenRole::String, 0, "~"},
        {"a string of 4096 bytes the file ends in", "#AREA " + std::string(4096, 'a'), 6, 4096,
         TokenRole::String, 1, ""},
        {"a comment line", "#RESETS\n*" + text + "\nS\n#$\n", 8, text.size() + 1,
         TokenRole::Skipped, 0, "S"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ReadingMap map = MapOf(c.area);
        // The lookup uses the token's last byte, so a token recorded too short is not found there,
        // and the checks below see the whole extent.
        const std::optional<MapToken> token = map.tokenAt(c.offset + c.length - 1);
        ASSERT_TRUE(token);
        EXPECT_EQ(token->offset, c.offset);
        EXPECT_EQ(token->length, c.length);
        EXPECT_EQ(token->role, c.role);
        EXPECT_EQ(token->extra, c.extra);
        // The long token ends exactly at this offset and so does not end after it; the result is
        // the token behind it. When there is none, the index equals tokenCount() and must not be
        // passed to token().
        const std::size_t next = map.firstTokenEndingAfter(c.offset + c.length);
        EXPECT_EQ(next < map.tokenCount()
                      ? c.area.substr(map.token(next).offset, map.token(next).length)
                      : "",
                  c.after);
    }
}

// Every area file the project holds: the report and the findings must not depend on whether
// a map is recorded, and the map's tokens lie in order inside the file.
TEST(ReadingMapTest, RecordingChangesNothingOfTheReport)
{
    std::vector<std::filesystem::path> files;
    for (const char *folder : {"/fuzz/corpus", "/examples", "/tests/data"}) {
        for (const auto &entry :
             std::filesystem::recursive_directory_iterator(std::string(ZQ_SOURCE_DIR) + folder)) {
            // Corpus files count whatever their extension, while the other two folders also hold
            // files that are no areas, so there the extension decides.
            if (entry.is_regular_file()
                && (std::string_view(folder) == "/fuzz/corpus"
                    || entry.path().extension() == ".are"))
                files.push_back(entry.path());
        }
    }
    // Without this guard, folders with hardly any files would let the loop below pass while
    // checking next to nothing.
    ASSERT_GT(files.size(), 100u);
    for (const auto &path : files) {
        SCOPED_TRACE(path.string());
        const std::string bytes = ReadTestFile(path.string());
        const CheckResult plain = Check_area_text(bytes, Built_in_constants());
        ReadingMap map;
        const CheckResult mapped = Check_area_text(bytes, Built_in_constants(), nullptr, &map);
        ASSERT_EQ(mapped.report, plain.report);
        ASSERT_EQ(mapped.findings, plain.findings);
        std::size_t end = 0;
        for (std::size_t index = 0; index < map.tokenCount(); ++index) {
            const MapToken token = map.token(index);
            // `end` is where the previous token stopped. Gaps between tokens are allowed, but an
            // overlap or a token out of order fails, and so does an empty one.
            ASSERT_GE(token.offset, end);
            ASSERT_GT(token.length, 0u);
            end = std::size_t{token.offset} + token.length;
            ASSERT_TRUE(ExtraNamesItsToken(map, bytes, token)) << index;
        }
        ASSERT_LE(end, map.stop().offset);  // nothing is read after the stop
        ASSERT_LE(map.stop().offset, bytes.size());
    }
}

}  // namespace
}  // namespace zq
