// Generates realistic area files of a chosen size for the benchmarks: mobiles, objects,
// rooms and resets in the shapes builders write.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// Builds area text in memory by appending one record after another to a caller's string. Two
// generators drive the append functions: generateArea for the mostly numeric shape and
// generateSymbolicArea for the name-heavy one. Both derive a record count from the wanted size,
// then write mobiles, objects, rooms and resets in separate loops over the same vnums from 10000
// up. That shared numbering ties the sections together, because a reset names its mobile, object
// and room by one number. The append functions write no section headers or end marks, so the
// generators must place those around the loops.
inline void appendMobile(std::string &area, int vnum, bool withError)
{
    const std::string number = std::to_string(vnum);
    area += '#';
    area += number;
    area += "\nguard";
    area += number;
    area += "~\na dock guard~\nA dock guard watches the ships come in.\n~\n"
            "He is broad and weathered, and keeps one hand on his sword.\n~\nU\n";
    // The bad name replaces a good one in the same field, so the record keeps its shape. It is 4
    // characters shorter, so 10000 bad mobiles make the area 40000 bytes smaller than the valid
    // one.
    area += withError ? "ACT_SENTINEL|ACT_BOGUS" : "ACT_SENTINEL|ACT_SCAVENGER";
    area += " AFF_DETECT_INVIS|AFF_INFRARED 350 SEX_MALE 12 0 RACE_HUMAN\n"
            "0 0 0 d 10 d 12\n1 2 3 4 5 6 7 8\n0 0 0\n1 2 3 4 5 6 7\n% 10 0 'swords'~\n";
}

// Called with the same vnums as appendMobile: sword10000 and guard10000 both have number 10000,
// which appendResets relies on.
inline void appendObject(std::string &area, int vnum)
{
    const std::string number = std::to_string(vnum);
    area += '#';
    area += number;
    area += "\nsword";
    area += number;
    area += "~\na short sword~\nA short sword lies here.~\n~\n"
            "ITEM_TYPE_WEAPON ITEM_FLAG_GLOW|ITEM_FLAG_MAGIC ITEM_WEAR_TAKE|ITEM_WEAR_HOLD "
            "0 0 0 0 5 100 0 MATERIAL_STEEL COND_GOOD 0\n"
            "A APPLY_HITROLL 1\nE\nsword~\nThe blade is notched but sharp.\n~\n";
}

// nextVnum must be a room that the caller also writes, or the D0 exit leads nowhere. The exit is
// an EX_ISDOOR one because appendResets sets a door in this room.
inline void appendRoom(std::string &area, int vnum, int nextVnum)
{
    area += '#';
    area += std::to_string(vnum);
    area += "\nOn the Pier~\n"
            "Salt-stained planks stretch out over the grey water of the harbour.\n"
            "Gulls wheel overhead, crying.\n~\n"
            "0 ROOM_INDOORS|ROOM_NO_MOB SECT_CITY 0 0 0\n"
            "D0\nThe pier goes on.~\n~\nEX_ISDOOR 0 0 ";
    area += std::to_string(nextVnum);
    area += "\nE\nplanks~\nThey creak.\n~\nS\n";
}

inline void appendResets(std::string &area, int vnum)
{
    const std::string v = std::to_string(vnum);
    // Each '#' in these templates stands for the vnum, so a template cannot hold a literal '#'.
    // For vnum 10000 the first line becomes "M 0 10000 1 10000": mobile and room have the same
    // number.
    for (const char *line : {"M 0 # 1 #\n", "E 0 # 0 WEAR_RIGHT_HAND\n", "D 0 # DIR_NORTH 1\n"}) {
        for (const char *c = line; *c; ++c) {
            if (*c == '#')
                area += v;
            else
                area += *c;
        }
    }
}

// The same records with nearly every number written as symbolic names, most of them sums of
// several flags: the shape of an area written with an editor that emits names.
inline void appendSymbolicMobile(std::string &area, int vnum)
{
    const std::string number = std::to_string(vnum);
    area += '#';
    area += number;
    area += "\nwarden";
    area += number;
    area += "~\nthe harbour warden~\nThe harbour warden counts the crates.\n~\n"
            "She is tall and sharp-eyed, and misses nothing.\n~\nU\n"
            "ACT_IS_NPC|ACT_SENTINEL|ACT_STAY_AREA|ACT_PRACTICE "
            "AFF_DETECT_INVIS|AFF_INFRARED|AFF_DETECT_HIDDEN|AFF_SANCTUARY 350 SEX_FEMALE 12 0 "
            "RACE_HALFELF\n"
            "CLASS_WARRIOR POS_STANDING POS_STANDING d 10 d 12\n"
            "LANG_COMMON|LANG_ELVEN LANG_COMMON RIS_FIRE|RIS_COLD RIS_POISON|RIS_DRAIN RIS_NONE "
            "PART_HEAD|PART_ARMS|PART_LEGS|PART_HEART|PART_HANDS|PART_FEET ATCK_PUNCH|ATCK_KICK "
            "DFND_PARRY|DFND_DODGE\n0 0 0\n"
            "SIZE_MEDIUM SPEED_WALK BODY_HUMANOID POS_STANDING 0 0 0\n% 10 0 'swords'~\n";
}

inline void appendSymbolicObject(std::string &area, int vnum)
{
    const std::string number = std::to_string(vnum);
    area += '#';
    area += number;
    area += "\nlantern";
    area += number;
    area += "~\na brass lantern~\nA brass lantern hangs from a hook.~\n~\n"
            "ITEM_TYPE_LIGHT ITEM_FLAG_GLOW|ITEM_FLAG_MAGIC|ITEM_FLAG_HUM|ITEM_FLAG_ORGANIC "
            "ITEM_WEAR_TAKE|ITEM_WEAR_HOLD|ITEM_WEAR_FLOATING LAYER_ALL 0 0 WEAPON_TYPE_SPEAR "
            "5 100 0 MATERIAL_BRASS COND_GOOD QUALITY_HIGH\n"
            "A APPLY_HITROLL 1\nA APPLY_DAMROLL 2\nA APPLY_RESIST_FIRE 5\n"
            "E\nlantern~\nIts glass is sooty.\n~\n";
}

// Both exits, D0 and D1, lead to nextVnum, so the number is converted once and appended twice.
inline void appendSymbolicRoom(std::string &area, int vnum, int nextVnum)
{
    const std::string next = std::to_string(nextVnum);
    area += '#';
    area += std::to_string(vnum);
    area += "\nThe Harbour Office~\nLedgers are stacked to the ceiling.\n~\n"
            "0 ROOM_INDOORS|ROOM_NO_MOB|ROOM_SAFE|ROOM_NO_MAGIC SECT_INSIDE 0 0 0\n"
            "D0\nThe quay.~\ndoor~\nEX_ISDOOR|EX_CLOSED|EX_PICKPROOF 0 ";
    area += next;
    area += " EXIT_SIZE_MEDIUM\nD1\nA store room.~\n~\nEX_NONE 0 ";
    area += next;
    area += " EXIT_SIZE_SMALL\nS\n";
}

inline void appendSymbolicResets(std::string &area, int vnum)
{
    const std::string v = std::to_string(vnum);
    for (const char *line : {"M 0 # 1 #\n", "E 0 # 0 WEAR_RIGHT_HAND\n", "O 0 # 0 #\n",
                             "D 0 # DIR_NORTH DOOR_CLOSED_LOCKED\n"}) {
        for (const char *c = line; *c; ++c) {
            if (*c == '#')
                area += v;
            else
                area += *c;
        }
    }
}

// A valid area of about `bytes` (12000 records of each kind for 10 MB), or the same with a
// bad flag name in each of its first 10000 mobiles.
inline std::string generateArea(std::size_t bytes, bool withErrors)
{
    // One mobile, object, room and set of resets take about 840 bytes together with five-digit
    // vnums, so 10485760 bytes give 12483 of each. Changing the text of a record calls for a new
    // divisor, or the size drifts from the one asked for.
    const int records = static_cast<int>(bytes / 840);
    std::string area = "#AREA The Docks~\n#AUTHOR Benchmark~\n#RANGES\n1 50 0 60\n$\n";
    area += "#MOBILES\n";
    for (int i = 0; i < records; ++i)
        appendMobile(area, 10000 + i, withErrors && i < 10000);
    // The "#0" ends the list of mobiles before the next section header; objects and rooms end the
    // same way.
    area += "#0\n#OBJECTS\n";
    for (int i = 0; i < records; ++i)
        appendObject(area, 10000 + i);
    area += "#0\n#ROOMS\n";
    // The modulo closes the rooms into a ring: with 12483 records, room 22482 leads back to 10000,
    // so no exit points past the last room. When bytes is below 840 there are no records, the loop
    // body does not run and nothing is divided by zero.
    for (int i = 0; i < records; ++i)
        appendRoom(area, 10000 + i, 10000 + (i + 1) % records);
    area += "#0\n#RESETS\n";
    for (int i = 0; i < records; ++i)
        appendResets(area, 10000 + i);
    // Resets end with "S" instead of "#0", and "#$" closes the whole area.
    area += "S\n#$\n";
    return area;
}

// A valid area of about `bytes` whose numbers are nearly all symbolic names.
inline std::string generateSymbolicArea(std::size_t bytes)
{
    // The symbolic records are longer, about 1340 bytes for a set of four, so 4718592 bytes give
    // 3521 of each kind.
    const int records = static_cast<int>(bytes / 1340);
    std::string area = "#AREA The Harbour Office~\n#AUTHOR Benchmark~\n#RANGES\n1 50 0 60\n$\n";
    area += "#MOBILES\n";
    for (int i = 0; i < records; ++i)
        appendSymbolicMobile(area, 10000 + i);
    area += "#0\n#OBJECTS\n";
    for (int i = 0; i < records; ++i)
        appendSymbolicObject(area, 10000 + i);
    area += "#0\n#ROOMS\n";
    for (int i = 0; i < records; ++i)
        appendSymbolicRoom(area, 10000 + i, 10000 + (i + 1) % records);
    area += "#0\n#RESETS\n";
    for (int i = 0; i < records; ++i)
        appendSymbolicResets(area, 10000 + i);
    area += "S\n#$\n";
    return area;
}

// A world of areas for the world and language server benchmarks: rooms in a ring inside each
// area, the areas joined in a ring by their first rooms, each mobile and object reset.
inline constexpr int kWorldAreas = 200;
inline constexpr int kRecordsPerWorldArea = 300;  // about 250 KB an area

inline int firstWorldVnum(int area)
{
    return 10000 + area * 1000;
}

// Rooms in a ring inside the area, exits both ways; the first room of each area also leads
// to the first room of the next area and back, so the world's exits cross areas.
inline void appendWorldRooms(std::string &area, int index)
{
    const int first = firstWorldVnum(index);
    const int nextArea = firstWorldVnum((index + 1) % kWorldAreas);
    const int previousArea = firstWorldVnum((index + kWorldAreas - 1) % kWorldAreas);
    for (int i = 0; i < kRecordsPerWorldArea; ++i) {
        const int vnum = first + i;
        area += '#' + std::to_string(vnum)
            + "\nOn the Pier~\nSalt-stained planks stretch "
              "out over the grey water.\n~\n0 ROOM_INDOORS|ROOM_NO_MOB SECT_CITY 0 0 0\n";
        area += "D0\n~\n~\nEX_ISDOOR 0 " + std::to_string(first + (i + 1) % kRecordsPerWorldArea)
            + " EXIT_SIZE_NORMAL\n";
        area += "D2\n~\n~\nEX_ISDOOR 0 "
            + std::to_string(first + (i + kRecordsPerWorldArea - 1) % kRecordsPerWorldArea)
            + " EXIT_SIZE_NORMAL\n";
        if (i == 0) {
            area += "D1\n~\n~\n0 0 " + std::to_string(nextArea) + " EXIT_SIZE_NORMAL\n";
            area += "D3\n~\n~\n0 0 " + std::to_string(previousArea) + " EXIT_SIZE_NORMAL\n";
        }
        area += "E\nplanks~\nThey creak.\n~\nS\n";
    }
}

inline std::string generateWorldArea(int index)
{
    const int first = firstWorldVnum(index);
    std::string area = "#AREA Area " + std::to_string(index) + "~\n#MOBILES\n";
    for (int i = 0; i < kRecordsPerWorldArea; ++i)
        appendMobile(area, first + i, false);
    area += "#0\n#OBJECTS\n";
    for (int i = 0; i < kRecordsPerWorldArea; ++i)
        appendObject(area, first + i);
    area += "#0\n#ROOMS\n";
    appendWorldRooms(area, index);
    area += "#0\n#RESETS\n";
    for (int i = 0; i < kRecordsPerWorldArea; ++i) {
        const std::string v = std::to_string(first + i);
        area += "M 0 " + v + " 1 " + v + "\nE 0 " + v + " 0 WEAR_RIGHT_HAND\n";
    }
    area += "S\n#SHOPS\n" + std::to_string(first) + " 0 0 0 0 0 120 80 6 20\n0\n#$\n";
    return area;
}

}  // namespace bench
