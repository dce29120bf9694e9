// Generates realistic area files of a chosen size for the benchmarks: mobiles, objects,
// rooms and resets in the shapes builders write.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

inline void appendMobile(std::string &area, int vnum, bool withError)
{
    const std::string number = std::to_string(vnum);
    area += '#';
    area += number;
    area += "\nguard";
    area += number;
    area += "~\na dock guard~\nA dock guard watches the ships come in.\n~\n"
            "He is broad and weathered, and keeps one hand on his sword.\n~\nU\n";
    area += withError ? "ACT_SENTINEL|ACT_BOGUS" : "ACT_SENTINEL|ACT_SCAVENGER";
    area += " AFF_DETECT_INVIS|AFF_INFRARED 350 SEX_MALE 12 0 RACE_HUMAN\n"
            "0 0 0 d 10 d 12\n1 2 3 4 5 6 7 8\n0 0 0\n1 2 3 4 5 6 7\n% 10 0 'swords'~\n";
}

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
    for (const char *line : {"M 0 # 1 #\n", "E 0 # 0 WEAR_RIGHT_HAND\n", "D 0 # DIR_NORTH 1\n"}) {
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
    const int records = static_cast<int>(bytes / 840);
    std::string area = "#AREA The Docks~\n#AUTHOR Benchmark~\n#RANGES\n1 50 0 60\n$\n";
    area += "#MOBILES\n";
    for (int i = 0; i < records; ++i)
        appendMobile(area, 10000 + i, withErrors && i < 10000);
    area += "#0\n#OBJECTS\n";
    for (int i = 0; i < records; ++i)
        appendObject(area, 10000 + i);
    area += "#0\n#ROOMS\n";
    for (int i = 0; i < records; ++i)
        appendRoom(area, 10000 + i, 10000 + (i + 1) % records);
    area += "#0\n#RESETS\n";
    for (int i = 0; i < records; ++i)
        appendResets(area, 10000 + i);
    area += "S\n#$\n";
    return area;
}

}  // namespace bench
