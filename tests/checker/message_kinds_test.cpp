// Every message the checker writes has a kind, and every kind is told apart from the others.

#include "checker/message_kinds.h"

#include "../support/test_files.h"
#include "report_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace zq {
namespace {

namespace fs = std::filesystem;

// The string literals of a C++ source, adjacent ones joined, escapes decoded; comments and
// character literals are skipped.
std::vector<std::string> String_literals(const std::string &source)
{
    std::vector<std::string> literals;
    bool joinNext = false;
    for (std::size_t i = 0; i < source.size();) {
        const char c = source[i];
        if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
            continue;
        }
        if (source.compare(i, 2, "/*") == 0) {
            i = source.find("*/", i) + 2;
            continue;
        }
        if (c == '\'') {
            i = source.find('\'', i + (source[i + 1] == '\\' ? 3 : 2)) + 1;
            joinNext = false;
            continue;
        }
        if (c != '"') {
            if (c != ' ' && c != '\n' && c != '\t')
                joinNext = false;
            ++i;
            continue;
        }
        std::string literal;
        for (++i; source[i] != '"'; ++i) {
            if (source[i] != '\\') {
                literal += source[i];
                continue;
            }
            const char escaped = source[++i];
            literal += escaped == 'n' ? '\n'
                : escaped == 'r'      ? '\r'
                : escaped == 't'      ? '\t'
                                      : escaped;
        }
        ++i;
        if (joinNext)
            literals.back() += literal;
        else
            literals.push_back(literal);
        joinNext = true;
    }
    return literals;
}

// What a message looks like in the code: a reader's name and a colon, or a summary line.
bool Looks_like_message(const std::string &literal)
{
    // Summary lines have no reader's name and colon, so the test below would miss them.
    if (literal.starts_with("Loaded "))
        return true;
    const std::size_t colon = literal.find(": ");
    // isalpha is undefined for negative values, which a plain char may hold, hence the cast.
    const auto isNameCharacter = [](char c) {
        return c == '_' || std::isalpha(static_cast<unsigned char>(c));
    };
    // "Load_rooms: vnum %d repeated." passes, with ten name characters before the colon at index
    // 10; "two words: x" fails at its blank. The check for colon > 0 is needed because all_of is
    // true for an empty range.
    return colon != std::string::npos && colon > 0
        && std::all_of(literal.begin(), literal.begin() + static_cast<std::ptrdiff_t>(colon),
                       isNameCharacter);
}

// Gathers the messages from the source text itself, so a new message is noticed without running
// the code that writes it. Directory order is unspecified, so callers must not depend on the order
// of the result.
std::vector<std::string> Message_literals_of_the_checker()
{
    std::vector<std::string> messages;
    for (const auto &entry :
         fs::recursive_directory_iterator(fs::path(ZQ_SOURCE_DIR) / "src/checker")) {
        const std::string name = entry.path().filename().string();
        // The catalog itself, and the named constants, which are values, not messages.
        const bool source = entry.path().extension() == ".cpp" || entry.path().extension() == ".h";
        // If the catalog were read too, each of its formats would be found as a literal, and the
        // search for kinds no code writes could not fail.
        if (!source || name == "message_kinds.cpp" || name == "default_bitvectors.cpp")
            continue;
        for (std::string &literal : String_literals(ReadTestFile(entry.path()))) {
            // "LINE: " is the line the report adds after an error, not a message.
            if (Looks_like_message(literal) && literal != "LINE: ")
                messages.push_back(std::move(literal));
        }
    }
    return messages;
}

// A literal may be the first piece of a message written in several (the train level).
bool Begins_a_format(const MessageKind &kind, const std::string &literal)
{
    // The test goes one way only: the format may be longer than the literal, not the reverse. A
    // short piece such as "Load_mobiles:  ERROR: " can begin formats of more than one kind.
    return std::any_of(kind.formats.begin(), kind.formats.end(),
                       [&](std::string_view format) { return format.starts_with(literal); });
}

TEST(MessageKindsTest, EveryMessageInTheCheckersCodeHasAKindAndEveryKindIsWritten)
{
    const std::vector<std::string> literals = Message_literals_of_the_checker();
    ASSERT_GT(literals.size(), 60u);
    for (const std::string &literal : literals) {
        SCOPED_TRACE(literal);
        EXPECT_TRUE(
            std::any_of(Message_kinds().begin(), Message_kinds().end(),
                        [&](const MessageKind &kind) { return Begins_a_format(kind, literal); }))
            << "a message with no kind: add it to message_kinds.cpp with a help page";
    }
    for (const MessageKind &kind : Message_kinds()) {
        SCOPED_TRACE(std::string(kind.key));
        EXPECT_TRUE(std::any_of(literals.begin(), literals.end(), [&](const std::string &l) {
            return Begins_a_format(kind, l);
        })) << "a kind no code writes";
    }
}

// The message a format prints, as a finding holds it.
std::string Sample_message(std::string_view format)
{
    std::string message;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%') {
            if (format.substr(i).starts_with("%.10s")) {
                message += "ABCDEFGHIJ";
                i += 4;
            } else {
                while (format[i + 1] == 'l')
                    ++i;
                const char conversion = format[++i];
                message += conversion == 'd' ? "-12" : conversion == 'c' ? "Q" : "tough mob 7.";
            }
        } else if (format[i] == '\n' || format[i] == '\r') {
            while (i + 1 < format.size() && (format[i + 1] == '\n' || format[i + 1] == '\r'))
                ++i;
            if (i + 1 < format.size())
                message += ' ';
        } else {
            message += format[i];
        }
    }
    return message;
}

TEST(MessageKindsTest, AMessageOfEachFormatIsOfItsOwnKindAndNoOther)
{
    std::set<std::string_view> keys;
    for (const MessageKind &kind : Message_kinds()) {
        EXPECT_TRUE(keys.insert(kind.key).second) << kind.key << " is listed twice";
        // Compares addresses, so the lookup must return the catalog's own element, not an equal
        // copy.
        EXPECT_EQ(Find_message_kind(kind.key), &kind);
        for (const std::string_view format : kind.formats) {
            const std::string message = Sample_message(format);
            SCOPED_TRACE(message);
            EXPECT_EQ(Message_kind_of(message), &kind);
            const auto matches = [&](std::string_view f) { return Matches_format(f, message); };
            // Counts kinds, not formats, so two formats of one kind may both match. The lookup
            // above returns a single kind and cannot show that a second one matches too.
            const auto matching = std::count_if(
                Message_kinds().begin(), Message_kinds().end(), [&](const MessageKind &other) {
                    return std::any_of(other.formats.begin(), other.formats.end(), matches);
                });
            EXPECT_EQ(matching, 1);
        }
    }
    EXPECT_EQ(Find_message_kind("Load_rooms.no-such-kind"), nullptr);
}

TEST(MessageKindsTest, FormatsMatchOnlyWhatPrintfWouldPrint)
{
    struct Case {
        const char *format;
        const char *message;
        bool matches;
    };
    const Case cases[] = {
        {"Load_rooms: vnum %d repeated.\n", "Load_rooms: vnum -3001 repeated.", true},
        {"Load_rooms: vnum %d repeated.\n", "Load_rooms: vnum  repeated.", false},
        {"Load_rooms: vnum %d repeated.\n", "Load_rooms: vnum 3001 repeated. x", false},
        {"Load_resets: bad exit #%d\n", "Load_resets: bad exit #1 (8)", false},
        {"Fread_word: word '%.10s' too long.\n", "Fread_word: word 'abcdefghij' too long.", true},
        {"Fread_word: word '%.10s' too long.\n", "Fread_word: word 'abcdefghijk' too long.", false},
        {"Load_specials: letter '%c' not *MS.\n", "Load_specials: letter '' not *MS.", false},
        {"Load_specials: letter '%c' not *MS.\n", "Load_specials: letter '\xff' not *MS.", true},
        {"Load_mobiles:  ERROR: %s %d Train level: %d.\n",
         "Load_mobiles:  ERROR: two words 18 Train level: 3051.", true},
        {"Load_rooms: vnum %d has flag not 'DES'.\n%c\n",
         "Load_rooms: vnum 3050 has flag not 'DES'. Q", true},
        {"fread_line: line too long\n\r", "fread_line: line too long", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Matches_format(c.format, c.message), c.matches);
    }
}

// The fuzz corpus holds every kind of damaged area the fuzzer found: odd letters, NUL bytes,
// cut-off files. Whatever the checker says about them must still be of a known kind, the one
// the check log gave the finding when it wrote the message.
TEST(MessageKindsTest, EveryFindingOfRealAndDamagedAreasHasAKind)
{
    std::vector<fs::path> areas = {fs::path(ZQ_SOURCE_DIR) / "examples/common-mistakes.are",
                                   fs::path(ZQ_TEST_DATA_DIR) / "areas/every-section.are"};
    for (const auto &entry : fs::directory_iterator(fs::path(ZQ_SOURCE_DIR) / "fuzz/corpus"))
        areas.push_back(entry.path());
    ASSERT_GT(areas.size(), 100u);
    std::set<std::string_view> seen;
    for (const fs::path &area : areas) {
        const CheckResult result = Check_area_text(ReadTestFile(area), Built_in_constants());
        for (const Finding &finding : result.findings) {
            const MessageKind *kind = Message_kind_of(finding.message);
            ASSERT_NE(kind, nullptr) << area << ": " << finding.message;
            EXPECT_EQ(finding.messageKind, kind->key) << area << ": " << finding.message;
            seen.insert(kind->key);
        }
    }
    // The corpus reaches most kinds, so the matcher is tried on real messages, not samples.
    EXPECT_GT(seen.size(), 40u);

    // The run's own message about a file it cannot read.
    const CheckResult missing = Check_area_file("no-such-folder/a.are", Built_in_constants());
    ASSERT_EQ(missing.findings.size(), 1u);
    EXPECT_EQ(missing.findings[0].messageKind, "Boot_db.cannot-open");
    EXPECT_EQ(Message_kind_of(missing.findings[0].message)->key, "Boot_db.cannot-open");
}

}  // namespace
}  // namespace zq
