// The MOBILES section: mobile records up to the closing "#0", their vnums kept for the resets.

#include "map_recording.h"
#include "section_readers.h"
#include "token_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zq {
namespace {

// Skills named after an attribute may be trained to any level.
constexpr std::array<std::string_view, 8> kAttributeSkills = {
    "level", "strength", "dexterity", "constitution", "wisdom", "intelligence", "luck", "charisma",
};

void Check_toughness(CheckRun &run, std::int32_t toughness, std::int32_t vnum)
{
    if (toughness > 20)
        Check_log(run, "Load_mobiles:  ERROR: tough mob %d.\n", vnum);
    else if (toughness >= 16)
        Check_log(run, "Load_mobiles:  WARNING: tough mob %d.\n", vnum);
}

// The extra fields of a "U" mobile; every finding names the mobile's vnum, not the value.
void Read_extended_block(CheckRun &run, std::int32_t vnum)
{
    Skip_numbers(run, 3);
    Fread_nonblank(run);
    Check_toughness(run, Fread_number(run), vnum);
    Fread_nonblank(run);
    Check_toughness(run, Fread_number(run), vnum);
    Skip_numbers(run, 8);
    if (Fread_number(run) != 0)
        Check_log(run, "Load_mobiles:  WARNING: Storeroom value set: %d.\n", vnum);
    if (Fread_number(run) != 0)
        Check_log(run, "Load_mobiles:  WARNING: Wage value set: %d.\n", vnum);
    if (Fread_number(run) != 0)
        Check_log(run, "Load_mobiles:  WARNING: Hirepool value set: %d.\n", vnum);
    Skip_numbers(run, 7);
}

// A skill without a name (an empty or cut-off string) is judged by its level alone.
void Check_train_level(CheckRun &run, std::string_view skill, std::int32_t level, std::int32_t vnum)
{
    if (std::find(kAttributeSkills.begin(), kAttributeSkills.end(), skill)
        != kAttributeSkills.end())
        return;
    if (level >= 18)
        Check_log(run, "Load_mobiles:  ERROR: ");
    else if (level >= 15)
        Check_log(run, "Load_mobiles:  WARNING: ");
    else
        return;
    // The name is the builder's text: it is copied, never read as a format.
    if (!skill.empty())
        Check_log(run, "%s", std::string(skill).c_str());
    Check_log(run, " %d Train level: %d.\n", level, vnum);
}

// Reads the skill lines; gives the first letter that begins none (it has been consumed).
int Read_skill_lines(CheckRun &run, std::int32_t vnum)
{
    int letter = Fread_nonblank(run);
    while (letter == '%') {
        const std::int32_t level = Fread_number(run);
        Fread_number(run);
        std::string_view skill = Fread_string(run).value_or(std::string_view());
        // The name is a C string to the server: a NUL byte in it ends it.
        skill = skill.substr(0, skill.find('\0'));
        Check_train_level(run, skill, level, vnum);
        letter = Fread_nonblank(run);
    }
    return letter;
}

}  // namespace

void Load_mobiles(CheckRun &run)
{
    for (;;) {
        if (Fread_nonblank(run) != '#') {
            Check_log(run, "Load_mobiles: # not found.\n");
            Log_line_number(run);
            return;
        }
        const std::int32_t vnum = Fread_number(run);
        if (vnum == 0) {
            mapRecordsEnd(run);
            Check_log(run, "Loaded %d Mobiles.\n", run.MobileVnums.count());
            return;
        }
        if (run.MobileVnums.contains(vnum)) {
            Check_log(run, "Load_mobiles: vnum %d repeated.\n", vnum);
            Log_line_number(run);
            return;
        }
        run.MobileVnums.append(vnum);
        Record_definition(run, VnumKind::Mobile, vnum);

        for (int i = 0; i < 4; ++i)
            Skip_string(run);
        // The kind letter is judged only after the numbers that follow it.
        const int kind = Fread_nonblank(run);
        Skip_numbers(run, 7);
        if (kind != 'S' && kind != 'U') {
            Check_log(run, "Load_mobiles: vnum %d: letter '%c' not S or U.", vnum, kind);
            Log_line_number(run);
            return;
        }
        if (kind == 'U')
            Read_extended_block(run, vnum);

        const int next = Read_skill_lines(run, vnum);
        run.stream.unget(next);
        if (next == '>')
            Read_prog_blocks(run);
    }
}

}  // namespace zq
