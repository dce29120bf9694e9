/*
 * Checks the warnings that depend on other areas, such as an exit into a room that no known area
 * has. Small areas are written to the scratch folder, some with an AREA.LST beside them, then one
 * is opened and checked. The rows of the findings panel are compared with what that list should
 * lead to. The areas are kept free of other findings, so the counts in the panel's title cover the
 * world warnings alone.
 */
#include "workbench_fixture.h"

namespace {

// A room whose exit leads east, to room 3001, at line 12.
const QByteArray kGate = "#AREA East~\n"
                         "\n"
                         "#ROOMS\n"
                         "#3000\n"
                         "The Gate~\n"
                         "A gate.\n"
                         "~\n"
                         "0 0 SECT_CITY 0 0 0\n"
                         "D1\n"
                         "~\n"
                         "~\n"
                         "0 0 3001 EXIT_SIZE_NORMAL\n"
                         "S\n"
                         "#0\n"
                         "\n"
                         "#$\n";

// Room 3001, with an exit back to room 3000.
const QByteArray kRoad = "#AREA West~\n"
                         "\n"
                         "#ROOMS\n"
                         "#3001\n"
                         "The Road~\n"
                         "A road.\n"
                         "~\n"
                         "0 0 SECT_CITY 0 0 0\n"
                         "D3\n"
                         "~\n"
                         "~\n"
                         "0 0 3000 EXIT_SIZE_NORMAL\n"
                         "S\n"
                         "#0\n"
                         "\n"
                         "#$\n";

// A room with no exits, so nothing in it depends on another area. Renumbered to 3001, it also
// serves as a neighbour without a way back.
const QByteArray kClean = "#AREA Quiet~\n"
                          "\n"
                          "#ROOMS\n"
                          "#3002\n"
                          "The Yard~\n"
                          "A yard.\n"
                          "~\n"
                          "0 0 SECT_CITY 0 0 0\n"
                          "S\n"
                          "#0\n"
                          "\n"
                          "#$\n";

constexpr const char *kOneWarning = "Check Results - 0 errors, 1 warning";
constexpr const char *kNoWarning = "Check Results - 0 errors, 0 warnings";

// One area to open, the list beside it and what the panel must then show.
struct WorldCase {
    const char *name;
    QByteArray area;
    QByteArray list;  // AREA.LST beside the area, or none
    // The Line cells expected in the rows whose reader is World, in row order.
    QStringList worldLines;
    const char *title;
};

class WorldFindingsTest : public WorkbenchTest, public testing::WithParamInterface<WorldCase> { };

TEST_P(WorldFindingsTest, WorldWarningsOfTheOpenAreaAreRowsOfThePanel)
{
    const WorldCase &c = GetParam();
    const QString path = WriteFile(QStringLiteral("east.are"), c.area);
    WriteFile(QStringLiteral("west.are"), kRoad);
    // west.are is written in every case, but AREA.LST only when the case has one. The case without
    // a list thus shows that a neighbour lying in the same folder does not count until a list
    // names it.
    if (!c.list.isEmpty())
        WriteFile(QStringLiteral("AREA.LST"), c.list);
    ASSERT_TRUE(m_app.OpenDocumentFile(path));
    m_app.Settings().m_bCheckReportBox = false;

    RunCheck();

    QStringList worldLines;
    const QAbstractItemModel &rows = *m_panel->Table()->model();
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (m_panel->CellText(row, CFindingsPanel::ReaderColumn) == QStringLiteral("World")) {
            // The severity is read from the cell's tooltip.
            EXPECT_EQ(rows.data(rows.index(row, CFindingsPanel::SeverityColumn), Qt::ToolTipRole),
                      QStringLiteral("Warning"));
            worldLines << m_panel->CellText(row, CFindingsPanel::LineColumn);
        }
    }
    EXPECT_EQ(worldLines, c.worldLines);
    // The title counts findings of every reader, so one from outside the World rows would show up
    // here.
    EXPECT_EQ(m_panel->windowTitle(), QString::fromLatin1(c.title));
}

INSTANTIATE_TEST_SUITE_P(
    Areas, WorldFindingsTest,
    testing::Values(
        WorldCase{"ExitIntoNoAreaAlone", kGate, {}, {"12"}, kOneWarning},
        WorldCase{"ExitIntoAnotherAreaOfTheList", kGate, "east.are\nwest.are\n$\n", {}, kNoWarning},
        WorldCase{"ListNotNamingTheArea", kGate, "west.are\n$\n", {"12"}, kOneWarning},
        WorldCase{"CleanArea", kClean, {}, {}, kNoWarning}),
    [](const testing::TestParamInfo<WorldCase> &info) { return std::string(info.param.name); });

// The world's warnings name the area's neighbours beside it, never by the open file's path.
using WorldNames = WorkbenchTest;

TEST_F(WorldNames, WarningsNameOtherFilesBesideTheOpenOne)
{
    // Here the list names both files and room 3001 exists, so the exit does lead somewhere; what
    // remains to warn of is that 3001 has no exit back to 3000.
    const QString path = WriteFile(QStringLiteral("east.are"), kGate);
    WriteFile(QStringLiteral("west.are"), QByteArray(kClean).replace("#3002", "#3001"));
    WriteFile(QStringLiteral("AREA.LST"), "east.are\nwest.are\n$\n");
    ASSERT_TRUE(m_app.OpenDocumentFile(path));
    m_app.Settings().m_bCheckReportBox = false;
    RunCheck();
    // The message is read from row 0, which must be the only row.
    ASSERT_EQ(m_panel->Table()->model()->rowCount(), 1);
    EXPECT_EQ(m_panel->CellText(0, CFindingsPanel::MessageColumn),
              QStringLiteral("World: room 3000: exit 1 leads to room 3001 of west.are, which has "
                             "no exit back."));
}

}  // namespace
