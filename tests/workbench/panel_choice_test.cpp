// The Check Results bar shows what the area's project file (.zqcheck) counts, as zqcheck-cli
// and zqcheck-lsp do: kinds and readers left out, errors only, its own constants and world;
// a mistake in it is a row of its own, and then every finding shows.

#include "workbench_fixture.h"

#include <QDir>

namespace {

// One error (a bad flag name), one warning of the resets (a mobile of limbo) and one of the
// rooms (two exits the same way).
const QByteArray kArea = ReadTestFile(QStringLiteral(ZQ_TEST_DATA_DIR "/choice/docks.are"));

struct PanelCase {
    const char *name;
    QByteArray project;  // the .zqcheck beside the area; none when empty
    QStringList readers;
    const char *title;
};

class PanelChoiceTest : public WorkbenchTest, public testing::WithParamInterface<PanelCase> { };

TEST_P(PanelChoiceTest, TheBarShowsWhatTheProjectFileCounts)
{
    const PanelCase &c = GetParam();
    ASSERT_TRUE(QDir(m_scratch.path()).mkpath(QStringLiteral("areas")));
    ASSERT_TRUE(QDir(m_scratch.path()).mkpath(QStringLiteral("lists")));
    const QString path = WriteFile(QStringLiteral("areas/docks.are"), kArea);
    WriteFile(QStringLiteral("areas/bits.lst"), "ROOM_BOGUS 4\nNULL\n");
    // Its world names an area first that defines the docks' room too.
    WriteFile(QStringLiteral("areas/far.are"), "#ROOMS\n#3001\nFar~\n~\n0 0 0 0 0 0\nS\n#0\n#$\n");
    WriteFile(QStringLiteral("lists/world.lst"), "../areas/far.are\n../areas/docks.are\n$\n");
    if (!c.project.isEmpty())
        WriteFile(QStringLiteral(".zqcheck"), c.project);
    ASSERT_TRUE(m_app.OpenDocumentFile(path));
    m_app.Settings().m_bCheckReportBox = false;

    RunCheck();

    EXPECT_EQ(Column(CFindingsPanel::ReaderColumn), c.readers);
    EXPECT_EQ(m_panel->windowTitle(), QString::fromLatin1(c.title));
}

// The rows come errors first, then warnings, each in file order.
INSTANTIATE_TEST_SUITE_P(
    Projects, PanelChoiceTest,
    testing::Values(
        PanelCase{"NoProjectFile",
                  {},
                  {"Fread_number", "Fread_rooms", "Load_resets"},
                  "Check Results - 1 error, 2 warnings"},
        PanelCase{"AKindLeftOut",
                  "disable = Load_resets.mobile-in-limbo\n",
                  {"Fread_number", "Fread_rooms"},
                  "Check Results - 1 error, 1 warning"},
        PanelCase{"ReadersLeftOut",
                  "disable = Fread_rooms\ndisable = Fread_number\n",
                  {"Load_resets"},
                  "Check Results - 0 errors, 1 warning"},
        PanelCase{"ErrorsOnly",
                  "severity = error\n",
                  {"Fread_number"},
                  "Check Results - 1 error, 0 warnings"},
        PanelCase{"ItsConstants",
                  "constants = areas/bits.lst\n",
                  {"Fread_rooms", "Load_resets"},
                  "Check Results - 0 errors, 2 warnings"},
        // The far room comes first in the world, so the docks' exits lead one way.
        PanelCase{"ItsWorld",
                  "world = lists/world.lst\ndisable = Fread_number, Fread_rooms, Load_resets\n",
                  {"World", "World", "World"},
                  "Check Results - 0 errors, 3 warnings"},
        PanelCase{"AMistake",
                  "disable = Fread_rooms\nshow = all\n",
                  {"Fread_number", "Project file", "Fread_rooms", "Load_resets"},
                  "Check Results - 1 error, 3 warnings"}),
    [](const testing::TestParamInfo<PanelCase> &info) { return std::string(info.param.name); });

class PanelMistakeTest : public WorkbenchTest { };

TEST_F(PanelMistakeTest, AMistakeInTheProjectFileNamesItsLine)
{
    ASSERT_TRUE(QDir(m_scratch.path()).mkpath(QStringLiteral("areas")));
    const QString path = WriteFile(QStringLiteral("areas/docks.are"), kArea);
    WriteFile(QStringLiteral(".zqcheck"), "\nseverity = errors\n");
    ASSERT_TRUE(m_app.OpenDocumentFile(path));
    m_app.Settings().m_bCheckReportBox = false;

    RunCheck();

    const int row =
        int(Column(CFindingsPanel::ReaderColumn).indexOf(QStringLiteral("Project file")));
    ASSERT_GE(row, 0);
    EXPECT_EQ(m_panel->CellText(row, CFindingsPanel::MessageColumn),
              ScratchPath(QStringLiteral(".zqcheck"))
                  + QStringLiteral(":2: severity is error or warning, not 'errors'; every finding "
                                   "is shown until it is mended"));
}

}  // namespace
