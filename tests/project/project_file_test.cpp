// The project file and the choice of findings it makes: what each key does, what a mistake
// says, and where the file is found.

#include "project/constants_cache.h"
#include "project/project_file.h"

#include "../support/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

using zq::FindingChoice;
using zq::FindingKind;

// Each case disables, then enables, then sets the least severity, and asks whether one kind at one
// severity counts. With "Load_rooms" disabled and "Load_rooms.vnum-repeated" enabled,
// vnum-repeated counts again while no-record-mark stays out: the later call wins for the names it
// covers.
TEST(FindingChoiceTest, KindsReadersAndSeverity)
{
    struct Case {
        const char *disable;
        const char *enable;  // applied after disable
        // The least severity that still counts: Error drops warnings, Warning keeps both.
        FindingKind least;
        const char *kind;
        FindingKind severity;
        bool counts;
    };
    const FindingKind E = FindingKind::Error, W = FindingKind::Warning;
    const Case cases[] = {
        {"", "", W, "Load_rooms.vnum-repeated", E, true},
        {"Load_rooms.vnum-repeated", "", W, "Load_rooms.vnum-repeated", E, false},
        {"Load_rooms.vnum-repeated", "", W, "Load_mobiles.vnum-repeated", E, true},
        // A reader stands for all of its kinds, and only its own.
        {"Load_rooms", "", W, "Load_rooms.bad-part-letter", E, false},
        {"Load_rooms", "", W, "Fread_rooms.same-direction", W, true},
        {"World", "", W, "World.one-way-exit", W, false},
        {"Load_rooms, Load_resets", "", W, "Load_resets.bad-room", E, false},
        // Enabled again: a kind out of a disabled reader, or the reader out of a kind.
        {"Load_rooms", "Load_rooms.vnum-repeated", W, "Load_rooms.vnum-repeated", E, true},
        {"Load_rooms", "Load_rooms.vnum-repeated", W, "Load_rooms.no-record-mark", E, false},
        {"Load_rooms.vnum-repeated", "Load_rooms", W, "Load_rooms.vnum-repeated", E, true},
        // Errors only.
        {"", "", E, "Load_mobiles.tough-mob-warning", W, false},
        {"", "", E, "Load_mobiles.tough-mob-error", E, true},
        {"", "", E, "", W, false},
        // A message of no known kind is left out by severity only; summary lines always stay.
        {"Load_rooms", "", W, "", E, true},
        {"Load_rooms", "", E, "Load_rooms.loaded", FindingKind::Summary, true},
    };
    for (const Case &c : cases) {
        // A new choice for each case, so no setting carries over from the row before.
        FindingChoice choice;
        // No value means the list was accepted; an empty list is accepted too and changes nothing.
        ASSERT_EQ(choice.disableAll(c.disable), std::nullopt) << c.disable;
        ASSERT_EQ(choice.enableAll(c.enable), std::nullopt) << c.enable;
        choice.setLeastSeverity(c.least);
        EXPECT_EQ(choice.counts(c.kind, c.severity), c.counts)
            << c.disable << " / " << c.enable << " / " << c.kind;
    }
}

// A refused name comes back as an error text. A name that exists but belongs to a summary line
// gets a text of its own, since summaries cannot be switched off.
TEST(FindingChoiceTest, NamesThatAreNoKindAreRefused)
{
    FindingChoice choice;
    EXPECT_EQ(choice.disable("Load_room"),
              "no message kind or reader 'Load_room' (zqcheck-cli --list-kinds lists them)");
    // "World" is a good name, so the message is about the second entry, the one with the typing
    // error.
    EXPECT_EQ(choice.enableAll("World,Load_rooms.vnum-repeatd"),
              "no message kind or reader 'Load_rooms.vnum-repeatd' (zqcheck-cli --list-kinds "
              "lists them)");
    EXPECT_EQ(choice.disable("Load_rooms.loaded"),
              "'Load_rooms.loaded' is a summary line, not an error or a warning");
    // Neither the refused calls nor the accepted part of the list may leave anything switched off.
    EXPECT_TRUE(choice.countsAll());
}

// Findings that do not count are removed from the vector itself, and the rest keep their sequence:
// a, b, c, d becomes a, c.
TEST(FindingChoiceTest, ApplyKeepsTheOrderOfWhatCounts)
{
    FindingChoice choice;
    ASSERT_EQ(choice.disable("Load_resets"), std::nullopt);
    // The last field, the kind, is what the choice goes by. The summary's first field, "Loaded
    // Rooms", is not the reader's name.
    std::vector<zq::Finding> findings = {
        {"Load_rooms", FindingKind::Error, "a", 3, "Load_rooms.vnum-repeated"},
        {"Load_resets", FindingKind::Error, "b", 4, "Load_resets.bad-room"},
        {"Loaded Rooms", FindingKind::Summary, "c", 5, "Load_rooms.loaded"},
        {"Load_resets", FindingKind::Warning, "d", 6, "Load_resets.object-in-limbo"},
    };
    choice.apply(findings);
    // Stops the test on a wrong size, as the next lines index both elements.
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].message, "a");
    EXPECT_EQ(findings[1].message, "c");
}

// Gives each test a scratch folder with area/deep in it, so that a project file can be placed at
// several heights above an area file. The folder is removed again after the test.
class ProjectFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = TestScratchFolder("zqproject-test");
        fs::create_directories(m_folder / "area" / "deep");
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Writes a file below the scratch folder and returns its full path, which the tests compare
    // with the paths and messages they get back.
    std::string write(const std::string &name, const std::string &bytes)
    {
        const fs::path path = m_folder / name;
        WriteTestFile(path.string(), bytes);
        return path.string();
    }

    fs::path m_folder;
};

TEST_F(ProjectFileTest, ReadsEveryKey)
{
    // Besides the four keys, the text mixes in a comment, an empty line, a CRLF ending, a key
    // without spaces around '=' and blanks at both ends of a line. The second disable line adds to
    // the first instead of replacing it.
    const std::string path = write(".zqcheck",
                                   "# what counts in this world\n"
                                   "\n"
                                   "disable = Load_resets, World.one-way-exit\r\n"
                                   "  disable=Fread_rooms.same-direction  \n"
                                   "severity = error\n"
                                   "constants = lists/ZQBIT.LST\n"
                                   "world = area/../area/AREA.LST\n");
    std::string error;
    const std::optional<zq::ProjectFile> project = zq::Read_project_file(path, error);
    ASSERT_TRUE(project) << error;
    EXPECT_EQ(project->path, path);
    // The disabled kinds are asked about as errors on purpose: "severity = error" would leave out
    // a warning anyway, and the check would then pass even if the disable lines had no effect.
    EXPECT_FALSE(project->choice.counts("Load_resets.bad-room", FindingKind::Error));
    EXPECT_FALSE(project->choice.counts("World.one-way-exit", FindingKind::Error));
    EXPECT_FALSE(project->choice.counts("Fread_rooms.same-direction", FindingKind::Error));
    EXPECT_TRUE(project->choice.counts("Load_rooms.vnum-repeated", FindingKind::Error));
    EXPECT_EQ(project->choice.leastSeverity(), FindingKind::Error);
    // Relative names start at the project file's folder. The fixture makes no "lists" folder, so
    // reading the project does not depend on the constants file being there.
    EXPECT_EQ(project->constants, (m_folder / "lists/ZQBIT.LST").string());
    // Comment and empty lines count too: comment 1, empty 2, disable 3 and 4, severity 5,
    // constants 6.
    EXPECT_EQ(project->constantsLine, 6u);
    // The ".." is resolved: area/../area/AREA.LST comes back as area/AREA.LST.
    EXPECT_EQ(project->world, (m_folder / "area/AREA.LST").string());
}

// A mistake gives no project at all, a message of the form PATH:LINE: text, and the line number
// separately through the optional third argument.
TEST_F(ProjectFileTest, AMistakeNamesItsLine)
{
    struct Case {
        const char *text;
        std::size_t line;
        std::string error;  // after "PATH:"
    };
    const Case cases[] = {
        {"severity = error\ncolour = red\n", 2,
         "2: unknown key 'colour' (the keys are disable, severity, constants and world)"},
        {"disable Load_rooms\n", 1, "1: expected KEY = VALUE"},
        {"\n\ndisable = Load_rooms Load_rom\n", 3,
         "3: no message kind or reader 'Load_rom' (zqcheck-cli --list-kinds lists them)"},
        {"severity = errors\n", 1, "1: severity is error or warning, not 'errors'"},
        {"constants =\n", 1, "1: constants needs a file"},
        {"world = a.lst\n# again\nworld = b.lst\n", 3, "3: world is given twice (first at line 1)"},
    };
    for (const Case &c : cases) {
        const std::string path = write(".zqcheck", c.text);
        std::string error;
        std::size_t line = 0;
        EXPECT_EQ(zq::Read_project_file(path, error, &line), std::nullopt) << c.text;
        EXPECT_EQ(error, path + ":" + c.error);
        EXPECT_EQ(line, c.line) << c.text;
    }
    std::string error;
    // Starts at 1 so that the 0 expected below can only come from the call: a file that cannot be
    // opened has no line to name.
    std::size_t line = 1;
    EXPECT_EQ(zq::Read_project_file((m_folder / "none").string(), error, &line), std::nullopt);
    EXPECT_EQ(error, (m_folder / "none").string() + ": No such file or directory");
    EXPECT_EQ(line, 0u);
}

// The search starts in the area file's folder and goes up. With the area in area/deep it first has
// to climb two folders, and stops one folder sooner once area/.zqcheck exists.
TEST_F(ProjectFileTest, TheNearestFolderUpwardsHolds)
{
    write(".zqcheck", "severity = error\n");
    const std::string area = write("area/deep/docks.are", "#$\n");
    std::string error;
    std::optional<zq::ProjectFile> project = zq::Project_of_area(area, error);
    ASSERT_TRUE(project) << error;
    EXPECT_EQ(project->path, (m_folder / ".zqcheck").string());
    EXPECT_EQ(project->choice.leastSeverity(), FindingKind::Error);

    const std::string nearer = write("area/.zqcheck", "disable = World\n");
    project = zq::Project_of_area(area, error);
    ASSERT_TRUE(project) << error;
    EXPECT_EQ(project->path, nearer);
    // The outer file's "severity = error" no longer applies: the nearest file is used alone, not
    // merged with those above it.
    EXPECT_EQ(project->choice.leastSeverity(), FindingKind::Warning);
    // Relative names are taken from the working directory.
    const fs::path before = fs::current_path();
    // The working directory belongs to the whole process, so it is put back right after the
    // search, before TearDown removes the folder it points into.
    fs::current_path(m_folder / "area" / "deep");
    // An empty name means the search begins in the working directory, here area/deep.
    const std::optional<std::string> found = zq::Find_project_file("");
    fs::current_path(before);
    EXPECT_EQ(found, nearer);
}

// The cache hands out shared pointers, so comparing addresses tells whether the list was read
// again.
TEST_F(ProjectFileTest, AConstantsListIsReadOnceUntilItChanges)
{
    const std::string path = write("bits.lst", "ROOM_BOGUS 4\nNULL\n");
    zq::ConstantsCache cache;
    std::string error;
    const std::shared_ptr<const zq::BitvectorList> first = cache.list(path, error);
    ASSERT_NE(first, nullptr) << error;
    // The same object, not just an equal one, shows that the file was not parsed a second time.
    EXPECT_EQ(cache.list(path, error), first);
    // Another size: read again; the list handed out before stays as it was.
    write("bits.lst", "ROOM_BOGUS 4\nROOM_OTHER 8\nNULL\n");
    const std::shared_ptr<const zq::BitvectorList> second = cache.list(path, error);
    ASSERT_NE(second, nullptr) << error;
    // The test still holds the first list, so its memory cannot be reused and a new address really
    // means a new object.
    EXPECT_NE(second, first);
    EXPECT_NE(second->size(), first->size());

    fs::remove(path);
    // A list that was read before is not served once its file is gone: the result is null and the
    // error carries the system's reason.
    EXPECT_EQ(cache.list(path, error), nullptr);
    EXPECT_EQ(error, path + ": No such file or directory");
}

}  // namespace
