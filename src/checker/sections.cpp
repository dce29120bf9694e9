/*
 * Ties each section keyword to the function that reads that section's body, in one constant table
 * handed out as a view.
 */
#include "section_readers.h"

#include <array>

namespace zq {

std::span<const SectionReader> Section_readers()
{
    // Static storage keeps the returned span valid after the call; adding a row means raising the
    // 17.
    static constexpr std::array<SectionReader, 17> readers{{
        {"AREA", Load_area},
        {"AUTHOR", Load_author},
        {"FLAGS", Load_flags},
        {"RANGES", Load_ranges},
        {"ECONOMY", Load_economy},
        {"RESETMSG", Load_resetmsg},
        {"HELPS", Load_helps},
        {"MOBILES", Load_mobiles},
        {"MUDPROGS", Load_mudprogs},
        {"OBJECTS", Load_objects},
        {"RESETS", Load_resets},
        {"ROOMS", Load_rooms},
        {"SHOPS", Load_shops},
        {"REPAIRS", Load_repairs},
        {"SPECIALS", Load_specials},
        {"JUSTICE", Load_justice},
        {"WEATHER", Load_weather},
    }};
    return readers;
}

}  // namespace zq
