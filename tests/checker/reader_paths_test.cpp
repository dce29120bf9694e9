// The token readers' fast paths against the character rule: every input is checked with the
// fast paths on and off, and the report, the findings and the world's facts must be the same
// bytes both ways.

#include "checker/bitvector_list.h"
#include "checker/check_area.h"
#include "checker/check_report.h"
#include "checker/in_place_tokens.h"

#include "../../bench/area_generator.h"
#include "../../bench/varied_area.h"
#include "../support/built_in_constants.h"
#include "../support/run_outcome.h"
#include "../support/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace zq {
namespace {

namespace fs = std::filesystem;

// Checks `bytes` both ways; a difference fails the test and names the input.
void expectSameBothWays(const std::string &name, std::string_view bytes,
                        const BitvectorList &constants)
{
    const std::string fast = Run_outcome(true, bytes, constants);
    const std::string rule = Run_outcome(false, bytes, constants);
    EXPECT_EQ(fast, rule) << name;
}

std::vector<fs::path> filesIn(const char *folder)
{
    std::vector<fs::path> files;
    for (const auto &entry : fs::recursive_directory_iterator(fs::path(ZQ_SOURCE_DIR) / folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    return files;
}

// The built-in names and names that stand where two rules meet: names that begin like a Q
// term or a bit number, and names at the length limit and just past it.
const BitvectorList &trickyConstants()
{
    static const BitvectorList list = [] {
        BitvectorList built;
        Load_default_bitvectors(built);
        // Names that end at the edge of a word the fast path reads, and one past it.
        for (const char *name :
             {"QZ", "QAB", "Q_", "QZZ_", "BV3", "BVX", "BV", "Q", "A", "_", "WORD_END",
              "TWO_WORDS_END_X", "TWO_WORDS_ENDED_", "THIRD_WORD_BEGUN", "FOURTH_WORD_ENDS_HERE_XX",
              "A_NAME_OF_THIRTY_ONE_CHARACTERS", "A_NAME_OF_THIRTY_TWO_CHARACTERS_"})
            built.add(name, static_cast<std::int32_t>(std::string_view(name).size() * 7 + 1));
        built.add(std::string(99, 'N'), 99);
        built.add(std::string(100, 'N'), 100);
        return built;
    }();
    return list;
}

TEST(ReaderPaths, EveryStoredInputGivesTheSameRunBothWays)
{
    for (const char *folder : {"fuzz/corpus", "examples", "tests/data"}) {
        for (const fs::path &path : filesIn(folder)) {
            const std::string bytes = ReadTestFile(path.string());
            expectSameBothWays(path.string(), bytes, Built_in_constants());
            expectSameBothWays(path.string() + " with tricky names", bytes, trickyConstants());
        }
    }
}

TEST(ReaderPaths, GeneratedAreasGiveTheSameRunBothWays)
{
    expectSameBothWays("clean", bench::generateArea(400000, false), Built_in_constants());
    expectSameBothWays("errors", bench::generateArea(400000, true), Built_in_constants());
    expectSameBothWays("symbolic", bench::generateSymbolicArea(400000), Built_in_constants());
    for (const bench::AreaKind kind :
         {bench::AreaKind::SymbolHeavy, bench::AreaKind::Clean, bench::AreaKind::ErrorHeavy}) {
        for (const bool crlf : {false, true}) {
            bench::VariedAreaOptions options;
            options.kind = kind;
            options.bytes = 300000;
            options.crlf = crlf;
            options.seed = 3 + static_cast<std::uint64_t>(kind);
            expectSameBothWays(
                "varied " + std::to_string(static_cast<int>(kind)) + (crlf ? " CR LF" : " LF"),
                bench::generateVariedArea(options, Built_in_constants()), Built_in_constants());
        }
    }
}

TEST(ReaderPaths, EveryStoredInputReadAsAListFileGivesTheSameListBothWays)
{
    for (const fs::path &path : filesIn("fuzz/corpus")) {
        const std::string bytes = ReadTestFile(path.string());
        EXPECT_EQ(List_outcome(true, bytes), List_outcome(false, bytes)) << path;
    }
}

// Areas made of the tokens where the rules are subtle, in random order: Q terms, signs,
// bit numbers, names at their limit, sums, every kind of line end, strings and quotes, with
// section and record letters among them so that every section reader meets them.
std::string tokenSoup(std::mt19937 &random)
{
    static const std::vector<std::string> tokens = {
        "#",
        "#0",
        "#QZ",
        "#QA",
        "#10",
        "#-5",
        "QZ",
        "QZ5",
        "Q5",
        "QA",
        "QAB",
        "QABC",
        "Q_",
        "Q",
        "Q ",
        "Q\n",
        "-",
        "+",
        "-QZ",
        "+QAB",
        "-5",
        "+7",
        "BV",
        "BV3",
        "BV31",
        "BV32",
        "BVX",
        "BV_",
        "ACT_SENTINEL",
        "ACT_BOGUS",
        "WORD_END",
        "WORD_ENX",
        "TWO_WORDS_END_X",
        "TWO_WORDS_END_Y",
        "TWO_WORDS_ENDED_",
        "THIRD_WORD_BEGUN",
        "THIRD_WORD_BEGUNS",
        "FOURTH_WORD_ENDS_HERE_XX",
        "FOURTH_WORD_ENDS_HERE_XY",
        "A_NAME_OF_THIRTY_ONE_CHARACTERS",
        "A_NAME_OF_THIRTY_ONE_CHARACTERZ",
        "A_NAME_OF_THIRTY_TWO_CHARACTERS_",
        "A_NAME_OF_THIRTY_TWO_CHARACTERS_X",
        "AFF_INFRARED",
        "|",
        "||",
        "~",
        "'",
        "\"",
        "' '",
        " ",
        "  ",
        "\n",
        "\r\n",
        "\r",
        "\n\r",
        "\t",
        "\v",
        "\f",
        "12",
        "0",
        "4294967296",
        "12345678",
        "1234567890123456",
        "99999999999",
        std::string(99, 'N'),
        std::string(100, 'N'),
        std::string(101, 'N'),
        "#MOBILES\n",
        "#OBJECTS\n",
        "#ROOMS\n",
        "#RESETS\n",
        "#AREA",
        "#HELPS\n",
        "#RANGES\n",
        "#FLAGS",
        "#SHOPS\n",
        "#SPECIALS\n",
        "#MUDPROGS\n",
        "#JUSTICE\n",
        "#ECONOMY",
        "#$",
        "$",
        "S",
        "U",
        "D0",
        "D",
        "E",
        "A",
        "M",
        "O",
        "G",
        "P",
        "%",
        ">",
        "<",
        "*",
        "a",
        "x~",
        "abc",
        "\x80",
        "\xc1",
        "\xff",
        std::string(1, '\0'),
        "@",
        "[",
        "`",
    };
    static const std::vector<std::string> sections = {
        "#MOBILES\n#", "#OBJECTS\n#", "#ROOMS\n#",   "#RESETS\n",   "#HELPS\n",
        "#RANGES\n",   "#SHOPS\n",    "#SPECIALS\n", "#MUDPROGS\n", "#JUSTICE\n",
        "#ECONOMY ",   "#FLAGS ",     "#AREA ",      "#WEATHER ",   "#REPAIRS\n",
    };
    std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
    std::uniform_int_distribution<int> count(1, 400);
    // Most soups open a section, so that its reader, not the section dispatch, meets them.
    std::string text = random() % 8 ? sections[random() % sections.size()] : "";
    for (int n = count(random); n > 0; --n) {
        text += tokens[pick(random)];
        if (random() % 3 == 0)
            text += ' ';
    }
    return text;
}

TEST(ReaderPaths, TokenSoupGivesTheSameRunBothWays)
{
    std::mt19937 random(20201);
    for (int i = 0; i < 3000; ++i) {
        const std::string soup = tokenSoup(random);
        expectSameBothWays("soup " + std::to_string(i) + ": " + soup, soup, trickyConstants());
    }
}

TEST(ReaderPaths, ANameThatBeginsLikeAQTermIsReadByTheRuleBothWays)
{
    // "QZ" followed by a blank is a Q term to the rule, whatever the list holds: the mobile's
    // vnum is 10, and the second mobile repeats it.
    const std::string area = "#MOBILES\n#QZ \nn~\ns~\nl~\nd~\nS 0 0 0 0 0 0 0\n"
                             "#10\nn~\ns~\nl~\nd~\nS 0 0 0 0 0 0 0\n#0\n#$\n";
    expectSameBothWays("Q term vnum", area, trickyConstants());
    setInPlaceReaders(true);
    const CheckResult result = Check_area_text(area, trickyConstants());
    EXPECT_NE(result.report.find("Load_mobiles: vnum 10 repeated.\n"), std::string::npos)
        << result.report;
}

}  // namespace
}  // namespace zq
