// Record templates: each goes where its kind belongs, takes the next free vnum, and the area
// checks clean with it once its placeholders hold valid values.

#include "../support/built_in_constants.h"
#include "../support/test_files.h"
#include "checker/check_area.h"
#include "checker/record_templates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

// Returns the map and, when `result` is given, also hands over the report and findings of the same
// run, so one check serves both.
ReadingMap MapOf(const std::string &area, CheckResult *result = nullptr)
{
    ReadingMap map;
    CheckResult checked = Check_area_text(area, Built_in_constants(), nullptr, &map);
    if (result)
        *result = checked;
    return map;
}

// The area with the insertion made and its placeholders replaced by `values`, last first so
// that the earlier ranges stay where they are.
std::string Filled(std::string area, const TemplateInsertion &insertion,
                   const std::vector<std::string> &values)
{
    std::string text = insertion.text;
    // Field offsets count from the start of the inserted text, not of the area. Replacing a 3-byte
    // placeholder at offset 10 with 8 bytes would move a later field by 5, which is why the loop
    // runs backwards.
    for (std::size_t field = insertion.fields.size(); field-- > 0;) {
        // A field without a value keeps the placeholder text the template came with, so a case may
        // fill just the first few.
        if (field < values.size())
            text.replace(insertion.fields[field].offset, insertion.fields[field].length,
                         values[field]);
    }
    return area.insert(insertion.offset, text);
}

// Joins the findings into one string that two runs can be compared by; summaries are left out. The
// line number is part of the text, so a finding that an insertion pushes to another line counts as
// a difference.
std::string Problems(const CheckResult &result)
{
    std::string problems;
    for (const Finding &finding : result.findings) {
        if (finding.kind != FindingKind::Summary)
            problems +=
                std::string(finding.message) + " (line " + std::to_string(finding.line) + ")\n";
    }
    return problems;
}

// The cases point at these two areas and compute carets from them, so a change to the text moves
// the expected vnums and places. The small area has mobile 500 and rooms 500 and 502, which leaves
// 501 as a gap between the rooms.
const std::string kEmptyArea = "#AREA Empty~\n\n#$\n";
const std::string kSmallArea =
    "#AREA Small~\n#MOBILES\n#500\nm~\nthe m~\nAn m.\n~\nIt.\n~\n"
    "S ACT_IS_NPC 0 0 1 0 SEX_MALE POS_STANDING\n#0\n"
    "#ROOMS\n#500\nA~\nB.\n~\n0 0 SECT_CITY 0 0 0\nS\n#502\nC~\nD.\n~\n0 0 SECT_CITY 0 0 0\n"
    "S\n#0\n#RESETS\nM 0 500 1 500\nS\n#$\n";

// One template put into one area at one caret. When `vnum` is 0 no record is looked up, and
// `recordKind` then has no effect.
struct TemplateCase {
    const char *name;
    const std::string *area;
    std::size_t caret;  // into the area, npos for its end
    RecordTemplate kind;
    std::vector<std::string> values;  // for the placeholders, in their order
    VnumKind recordKind;
    std::int32_t vnum;  // the record the area gains, 0 for none
};

TEST(RecordTemplatesTest, EachTemplateChecksCleanWhenFilled)
{
    const std::string docks =
        ReadTestFile(std::string(ZQ_SOURCE_DIR) + "/examples/midgaard-docks.are");
    // This caret lies inside a room's title, so the template has to find the record around it
    // rather than rely on a caret at a record's start.
    const std::size_t inDocksRoom = docks.find("The Long Pier");
    // Vnums are counted per kind: in the small area a new object gets 500 although a mobile and a
    // room already have that number, while a new room gets 501, the gap. The area without records
    // is expected to start at 300.
    const std::vector<TemplateCase> cases = {
        {"a room in an area without rooms",
         &kEmptyArea,
         0,
         RecordTemplate::Room,
         {"The Quay", "Ropes lie coiled.", "ROOM_INDOORS|ROOM_NO_MOB", "SECT_CITY"},
         VnumKind::Room,
         300},
        {"a mobile in an area without mobiles",
         &kEmptyArea,
         0,
         RecordTemplate::Mobile,
         {"sailor", "a sailor", "A sailor mends a net.", "He smells of tar.",
          "ACT_IS_NPC|ACT_SENTINEL", "AFF_DETECT_INVIS", "-100", "5", "SEX_MALE", "POS_SITTING"},
         VnumKind::Mobile,
         300},
        {"an object in an area without objects",
         &kEmptyArea,
         0,
         RecordTemplate::Object,
         {"net", "a net", "A net lies here.", "ITEM_TYPE_CONTAINER", "ITEM_FLAG_ORGANIC",
          "ITEM_WEAR_TAKE|ITEM_WEAR_HOLD", "10", "CONT_CLOSEABLE", "0", "0", "2", "5",
          "ITEM_QUALITY_LOW", "COND_USABLE", "MATERIAL_CLOTH"},
         VnumKind::Object,
         300},
        {"a room between two rooms takes the gap",
         &kSmallArea,
         kSmallArea.find("#502"),
         RecordTemplate::Room,
         {"The Gap"},
         VnumKind::Room,
         501},
        {"a room asked for in the mobiles goes to the rooms' end",
         &kSmallArea,
         kSmallArea.find("the m"),
         RecordTemplate::Room,
         {},
         VnumKind::Room,
         501},
        {"a mobile after the caret's mobile",
         &kSmallArea,
         kSmallArea.find("the m"),
         RecordTemplate::Mobile,
         {"cook"},
         VnumKind::Mobile,
         501},
        {"an object section made before the resets",
         &kSmallArea,
         std::string::npos,
         RecordTemplate::Object,
         {},
         VnumKind::Object,
         500},
        {"a reset naming the area's mobile and room",
         &kSmallArea,
         0,
         RecordTemplate::Reset,
         {"500", "2", "502"},
         VnumKind::Room,
         0},
        {"an exit in the caret's room",
         &kSmallArea,
         kSmallArea.find("D.\n"),
         RecordTemplate::Exit,
         {"1", "A door.", "door", "EX_ISDOOR", "0", "500", "EXIT_SIZE_LARGE"},
         VnumKind::Room,
         0},
        {"a room in the docks",
         &docks,
         inDocksRoom,
         RecordTemplate::Room,
         {"The Slipway"},
         VnumKind::Room,
         3057},
        {"an exit in a docks room",
         &docks,
         inDocksRoom,
         RecordTemplate::Exit,
         {"6"},
         VnumKind::Room,
         0},
        {"a reset in the docks",
         &docks,
         docks.find("R 0 3056"),
         RecordTemplate::Reset,
         {},
         VnumKind::Room,
         0},
        {"a mobile in the docks",
         &docks,
         docks.find("#3062"),
         RecordTemplate::Mobile,
         {},
         VnumKind::Mobile,
         3053},
    };
    for (const TemplateCase &test : cases) {
        SCOPED_TRACE(test.name);
        const std::string &area = *test.area;
        CheckResult before;
        const ReadingMap map = MapOf(area, &before);
        // The caret is clipped to the area's size, which turns npos into the end of the file.
        const TemplateInsertion insertion =
            Insert_record_template(map, area, std::min(test.caret, area.size()), test.kind);
        ASSERT_TRUE(insertion.failure.empty()) << insertion.failure;
        // Filled ignores values beyond the last field, so a case with too many would otherwise
        // pass without testing them.
        ASSERT_GE(insertion.fields.size(), test.values.size());
        const std::string filled = Filled(area, insertion, test.values);
        CheckResult after;
        const ReadingMap filledMap = MapOf(filled, &after);
        // The comparison is with the area's own problems before the insertion, so the template is
        // blamed just for what it adds or moves.
        EXPECT_EQ(Problems(after), Problems(before)) << filled;
        if (test.vnum != 0) {
            const MapRecord *record = filledMap.definition(test.recordKind, test.vnum);
            ASSERT_NE(record, nullptr) << filled;
            // The record found is the one inserted, not one the area had.
            EXPECT_GE(record->begin, insertion.offset);
            // The growth of the area is the length of the inserted text after its placeholders
            // were filled, which can differ from insertion.text.size().
            EXPECT_LT(record->begin, insertion.offset + filled.size() - area.size());
        }
        // A reset names a mobile and a room, which makes two references; an exit names the room it
        // leads to, and its key of 0 adds none. The sizes are unsigned, so a lost reference wraps
        // to a huge number and fails as well.
        EXPECT_EQ(filledMap.references().size() - map.references().size(),
                  test.kind == RecordTemplate::Reset      ? 2u
                      : test.kind == RecordTemplate::Exit ? 1u
                                                          : 0u);
    }
}

TEST(RecordTemplatesTest, TemplateLinesEndAsTheFileDoes)
{
    const std::string area = "#AREA Crlf~\r\n#ROOMS\r\n#0\r\n#$\r\n";
    const TemplateInsertion insertion =
        Insert_record_template(MapOf(area), area, 0, RecordTemplate::Room, "\r\n");
    EXPECT_EQ(insertion.offset, area.find("#0"));
    // The first '\n' must be the second half of the first "\r\n". A text without any line end
    // fails too, because npos + 1 wraps to 0 and does not equal npos.
    EXPECT_EQ(insertion.text.find('\n'), insertion.text.find("\r\n") + 1);
    // Equal counts extend the check to the later lines, where a lone '\n' would tip the balance.
    EXPECT_EQ(std::count(insertion.text.begin(), insertion.text.end(), '\n'),
              std::count(insertion.text.begin(), insertion.text.end(), '\r'));
    // No values are given here, so this also shows that the placeholders' own text checks clean.
    EXPECT_TRUE(
        Problems(Check_area_text(Filled(area, insertion, {}), Built_in_constants())).empty());
}

TEST(RecordTemplatesTest, AnExitNeedsARoom)
{
    // The caret is in a mobile. A room asked for there goes to the end of the rooms, but an exit
    // belongs to the room around the caret, so the area's having rooms elsewhere does not help.
    const TemplateInsertion insertion = Insert_record_template(
        MapOf(kSmallArea), kSmallArea, kSmallArea.find("the m"), RecordTemplate::Exit);
    // A failure comes with no text, so a caller can test `failure` before it inserts anything.
    EXPECT_TRUE(insertion.text.empty());
    EXPECT_EQ(insertion.failure, "Put the caret in a room to add an exit to it.");
}

}  // namespace
}  // namespace zq
