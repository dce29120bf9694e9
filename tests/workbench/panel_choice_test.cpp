// The Check Results bar shows what the area's project file (.zqcheck) counts, as zqcheck-cli
// and zqcheck-lsp do: kinds and readers left out, errors only, its own constants and world;
// a mistake in it is a row of its own, and then every finding shows. The text is read as
// it is typed with the constants the check uses.

#include "workbench_fixture.h"

#include "doc/zqcheck_doc.h"
#include "workbench/area_navigator.h"
#include "workbench/area_reading.h"
#include "workbench/room_map_pane.h"

#include <QDir>
#include <QSignalSpy>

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

// The mistake's row is about the project file: it stands at that file's line, marks no line
// of the area, and Enter opens the project file there.
TEST_F(PanelMistakeTest, AMistakeInTheProjectFileNamesItsLineAndOpensThere)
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
    EXPECT_EQ(m_panel->CellText(row, CFindingsPanel::LineColumn), QStringLiteral(".zqcheck:2"));
    // Neither the area's first line nor its second carries a mark.
    for (int block = 0; block < 2; ++block)
        EXPECT_TRUE(
            m_workbench->Findings().MarkedOn(m_view->document()->findBlockByNumber(block)).empty())
            << block;

    QTableView *table = m_panel->Table();
    table->setCurrentIndex(table->model()->index(row, 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(table, &enter);
    EXPECT_EQ(m_app.GetDocument()->GetPathName(), ScratchPath(QStringLiteral(".zqcheck")));
    EXPECT_EQ(m_view->textCursor().block().text(), QStringLiteral("severity = errors"));
}

TEST_F(PanelMistakeTest, AMistakeAtALineOfTheProjectFileMarksNoRoomAtThatLine)
{
    ASSERT_TRUE(QDir(m_scratch.path()).mkpath(QStringLiteral("areas")));
    // Its one room, clean, spans lines 3 to 8.
    const QString path =
        WriteFile(QStringLiteral("areas/one.are"),
                  "#AREA Docks~\n#ROOMS\n#3001\nPier~\nPlanks.\n~\n0 0 1 0 0 0\nS\n"
                  "#0\n#$\n");
    WriteFile(QStringLiteral(".zqcheck"), "\n\n\nseverity = errors\n");
    ASSERT_TRUE(m_app.OpenDocumentFile(path));
    m_app.Settings().m_bCheckReportBox = false;
    Execute(ID_VIEW_ROOM_MAP);

    RunCheck();

    EXPECT_EQ(Column(CFindingsPanel::LineColumn), QStringList{".zqcheck:4"});
    EXPECT_TRUE(m_frame->RoomMap()->Marks().empty());
}

class ProjectReadingTest : public WorkbenchTest {
protected:
    // The flag name of the docks' room as the text is read now: its hover, and whether the
    // names completion offers in its field hold it.
    QString FlagHover() const { return m_workbench->Navigator().HoverText(FlagPosition() + 2); }
    bool FlagOffered() const
    {
        const std::vector<zq::BitvectorEntry> names =
            m_workbench->Navigator().CompletionsAt(FlagPosition() + 4).names;
        return std::any_of(names.begin(), names.end(), [](const zq::BitvectorEntry &entry) {
            return entry.name == "ROOM_BOGUS";
        });
    }
    int FlagPosition() const
    {
        return int(m_view->document()->toPlainText().indexOf(QStringLiteral("ROOM_BOGUS")));
    }
    // The check, and the reading it brings when it found other constants in force.
    void CheckAndWaitForTheReading()
    {
        QSignalSpy read(&m_workbench->Reading(), &CAreaReading::MapChanged);
        RunCheck();
        ASSERT_TRUE(read.wait());
    }
};

TEST_F(ProjectReadingTest, TheTextIsReadWithTheCheckedConstantsAndFollowsTheirChanges)
{
    ASSERT_TRUE(QDir(m_scratch.path()).mkpath(QStringLiteral("areas")));
    const QString path = WriteFile(QStringLiteral("areas/docks.are"), kArea);
    WriteFile(QStringLiteral("areas/bits.lst"), "ROOM_BOGUS 4\nNULL\n");
    WriteFile(QStringLiteral(".zqcheck"), "constants = areas/bits.lst\n");
    ASSERT_TRUE(m_app.OpenDocumentFile(path));
    m_app.Settings().m_bCheckReportBox = false;

    EXPECT_TRUE(FlagHover().startsWith(QStringLiteral("ROOM_BOGUS = 4 (bit 2)")))
        << FlagHover().toStdString();
    EXPECT_TRUE(FlagOffered());
    RunCheck();
    EXPECT_FALSE(Column(CFindingsPanel::ReaderColumn).contains(QStringLiteral("Fread_number")));

    // The list changes on disk: the check reads it again, and so does the reading.
    WriteFile(QStringLiteral("areas/bits.lst"), "ROOM_BOGUS 16\nNULL\n");
    CheckAndWaitForTheReading();
    EXPECT_TRUE(FlagHover().startsWith(QStringLiteral("ROOM_BOGUS = 16 (bit 4)")))
        << FlagHover().toStdString();

    // The project file no longer names it: the name is unknown to both.
    WriteFile(QStringLiteral(".zqcheck"), "severity = warning\n");
    CheckAndWaitForTheReading();
    EXPECT_TRUE(Column(CFindingsPanel::ReaderColumn).contains(QStringLiteral("Fread_number")));
    const std::optional<zq::MapToken> flag =
        m_workbench->Reading().Map().tokenAt(m_workbench->Reading().OffsetOf(FlagPosition()));
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->role, zq::TokenRole::UnknownName);
    EXPECT_FALSE(FlagOffered());
}

}  // namespace
