// The vnum tables hold any number of records: areas of 1500 to 2000 records of each kind,
// with repeats and reset lookups near their ends. Every record stands on one line.

#include "report_cases.h"

#include "checker/vnum_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zq {
namespace {

// The record has to stay on a single line, because the expected line numbers are worked out from
// the number of records.
std::string Mobile(int vnum)
{
    return "#" + std::to_string(vnum) + " a~ b~ c~ d~ S 1 0 0 0 0 0 0\n";
}

std::string Object(int vnum)
{
    return "#" + std::to_string(vnum) + " a~ b~ c~ d~ 1 0 0 0 0 0 0 0 0 0 0 0 0\n";
}

// A room with one exit, in direction `exit`.
std::string RoomWithExit(int vnum, int exit)
{
    return "#" + std::to_string(vnum) + " a~ b~ 0 0 0 0 0 0 D" + std::to_string(exit)
        + " a~ b~ 0 0 0 0 S\n";
}

std::string Room(int vnum)
{
    // The door reset on room 31499 in the large area relies on this exit 1.
    return RoomWithExit(vnum, 1);
}

// Records numbered first to last, one per line.
template<typename MakeRecord> std::string Records(MakeRecord record, int first, int last)
{
    // Both ends are included: 10000 to 11499 makes 1500 records.
    std::string lines;
    for (int vnum = first; vnum <= last; ++vnum)
        lines += record(vnum);
    return lines;
}

std::string Line(int number)
{
    return "LINE: " + std::to_string(number) + "\n";
}

// The repeated vnums and the lookups lie beyond the 1500th record or refer back across many, so a
// table of fixed size or one that loses entries while growing would show up here.
TEST(VnumTables, HoldEveryRecordOfALargeArea)
{
    const std::string mobiles = "#MOBILES\n" + Records(Mobile, 10000, 11499) + "#0\n";
    const std::string objects = "#OBJECTS\n" + Records(Object, 20000, 21499) + "#0\n";
    const std::string rooms = "#ROOMS\n" + Records(Room, 30000, 31499) + "#0\n";
    std::string doorResets;
    for (int vnum = 40000; vnum < 42000; ++vnum)
        doorResets += "D 0 " + std::to_string(vnum) + " 5 1\n";
    ExpectReports({
        // Line 1 is the keyword, so record n (from 1) stands on line n + 1.
        {"a mobile repeated from the first section in a second one",
         mobiles + "#MOBILES\n" + Mobile(11500) + Mobile(11300) + "#0\n#$\n",
         "Loaded 1500 Mobiles.\nLoad_mobiles: vnum 11300 repeated.\n" + Line(1505)
             + "Boot_db: # not found.\n" + Line(1505)},
        {"an object repeated after 1500 others",
         objects.substr(0, objects.size() - 3) + Object(21400) + "#0\n#$\n",
         "Load_objects: vnum 21400 repeated.\n" + Line(1502) + "Loaded 1501 Objects.\n"},
        {"a room repeated after 1500 others",
         rooms.substr(0, rooms.size() - 3) + Room(30001) + "#0\n#$\n",
         "Load_rooms: vnum 30001 repeated.\n" + Line(1502) + "Loaded 1501 Rooms.\n"},
        {"resets find the last mobile, object and room, and miss the ones after them",
         mobiles + objects + rooms
             + "#RESETS\nM 0 11499 1 31499\nO 0 21499 0 31499\nP 0 20000 1 21499\n"
               "D 0 31499 1 1\nM 0 11500 1 31500\nS\n#$\n",
         "Loaded 1500 Mobiles.\nLoaded 1500 Objects.\nLoaded 1500 Rooms.\n"
         "Load_resets: WARNING: mobile not in area #11500\n"
         "Load_resets: bad room #31500\n"
             + Line(4512) + "Loaded Resets.\n"},
        {"the exit masks of 2000 rooms",
         "#ROOMS\n" + Records([](int vnum) { return RoomWithExit(vnum, 5); }, 40000, 41999)
             + "#0\n#RESETS\n" + doorResets + "D 0 41999 4 1\nS\n#$\n",
         "Loaded 2000 Rooms.\nLoad_resets: bad exit #4 (32)\n" + Line(4004) + "Loaded Resets.\n"},
    });
}

// The table against a plain map, for vnums in one range, far apart, below and above a range
// that then grows over them, at the ends of the 32-bit numbers, and repeated.
TEST(VnumTables, ATableFindsWhatAMapOfFirstIndexesAndCountsFinds)
{
    // The first two lists are filled below by their index, so new cases belong behind them.
    std::vector<std::pair<const char *, std::vector<std::int32_t>>> cases = {
        {"ascending", {}},
        {"descending", {}},
        {"far apart", {5, 1000000000, -7, INT32_MAX, INT32_MIN, 5, 300, INT32_MIN}},
        {"strays the range grows over", {100000, 1, 2, 3, 100000, 60000, 99999, 4}},
    };
    for (std::int32_t v = 10000; v < 13000; ++v)
        cases[0].second.push_back(v);
    for (std::int32_t v = 13000; v > 10000; --v)
        cases[1].second.push_back(v);
    // The fixed seed gives the same numbers on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::int32_t> mixed;
    for (int i = 0; i < 20000; ++i) {
        // Out of ten draws about seven fall in 20000 to 22999, where repeats are certain, two in 0
        // to 199999, and one anywhere in the 32-bit range, negative numbers included.
        const auto roll = random() % 10;
        mixed.push_back(roll < 7       ? static_cast<std::int32_t>(20000 + random() % 3000)
                            : roll < 9 ? static_cast<std::int32_t>(random() % 200000)
                                       : static_cast<std::int32_t>(random()));
    }
    cases.push_back({"mixed", mixed});

    for (const auto &[name, vnums] : cases) {
        SCOPED_TRACE(name);
        VnumTable table;
        // For each vnum the model holds the index of its first record and the number of its
        // records.
        std::map<std::int32_t, std::pair<std::size_t, std::int32_t>> model;
        std::size_t index = 0;
        for (const std::int32_t vnum : vnums) {
            table.append(vnum);
            // try_emplace leaves an existing entry alone, so the first index survives a repeat and
            // only the count below grows.
            auto [at, isNew] = model.try_emplace(vnum, index, 0);
            ++at->second.second;
            ++index;
        }
        EXPECT_EQ(table.count(), static_cast<std::int32_t>(vnums.size()));
        std::vector<std::int32_t> probes = vnums;
        for (const std::int32_t vnum : vnums) {
            // Both neighbours of each vnum are asked for as well, to catch a range that is off by
            // one. The ends stay as they are, because INT32_MAX + 1 would overflow.
            probes.push_back(vnum == INT32_MAX ? vnum : vnum + 1);
            probes.push_back(vnum == INT32_MIN ? vnum : vnum - 1);
        }
        for (const std::int32_t vnum : probes) {
            const auto found = model.find(vnum);
            const bool known = found != model.end();
            // A wrong answer here ends the test, so one fault does not print thousands of
            // failures.
            ASSERT_EQ(table.contains(vnum), known) << vnum;
            // `found` is read only for a known vnum; for others it is the end iterator, and the
            // table must answer 0 and nullopt.
            EXPECT_EQ(table.occurrences(vnum), known ? found->second.second : 0) << vnum;
            EXPECT_EQ(table.find(vnum),
                      known ? std::optional<std::size_t>(found->second.first) : std::nullopt)
                << vnum;
        }
    }
}

}  // namespace
}  // namespace zq
