#include "world_check.h"

#include "area_limits.h"
#include "printf_text.h"

#include "parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdarg>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace zq {
namespace {

struct Definition {
    std::size_t area;
    LineNumber line;
};

std::uint64_t keyOf(VnumKind kind, std::int32_t vnum)
{
    return (static_cast<std::uint64_t>(kind) << 32) | static_cast<std::uint32_t>(vnum);
}

// A flat table from 64-bit keys, open addressing, at most three quarters full: one array
// of slots to search instead of a node per key. Sized once for the keys it will hold.
template<typename Value> class FlatTable {
public:
    static constexpr std::size_t kAbsent = SIZE_MAX;

    explicit FlatTable(std::size_t most = 0)
        : m_slots(std::bit_ceil(std::max<std::size_t>(16, most + most / 3 + 1)))
        , m_shift(64 - std::countr_zero(m_slots.size()))
    { }

    // The slot of the key, with `value` stored when the key is new; and whether it was.
    std::pair<std::size_t, bool> insert(std::uint64_t key, const Value &value)
    {
        std::size_t at = homeOf(key);
        for (; m_slots[at].used; at = (at + 1) & mask()) {
            if (m_slots[at].key == key)
                return {at, false};
        }
        m_slots[at] = {key, value, true};
        return {at, true};
    }

    // The slot of the key, or kAbsent.
    std::size_t find(std::uint64_t key) const
    {
        for (std::size_t at = homeOf(key); m_slots[at].used; at = (at + 1) & mask()) {
            if (m_slots[at].key == key)
                return at;
        }
        return kAbsent;
    }

    bool contains(std::uint64_t key) const { return find(key) != kAbsent; }
    const Value &valueAt(std::size_t slot) const { return m_slots[slot].value; }
    std::size_t slots() const { return m_slots.size(); }

private:
    struct Slot {
        std::uint64_t key = 0;
        Value value{};
        bool used = false;
    };

    std::size_t mask() const { return m_slots.size() - 1; }
    std::size_t homeOf(std::uint64_t key) const
    {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> m_shift);
    }

    std::vector<Slot> m_slots;
    int m_shift;
};

// The work is split by area: the index of first definitions is made in the areas' order, the
// rest of each area's checks read it and the tables of the other areas, and write only the
// area's own findings, so the areas are checked on as many threads as asked, with the same
// findings in the same order as one thread finds them.
class WorldChecker {
public:
    explicit WorldChecker(std::span<const WorldArea> areas)
        : m_areas(areas)
        , m_first(definitionCount(areas))
        , m_loaded(m_first.slots())
        , m_definedHere(areas.size())
        , m_exitPairs(areas.size())
        , m_findings(areas.size())
    { }

    std::vector<WorldFinding> run(unsigned threads)
    {
        indexDefinitions();
        runTasks(m_areas.size(), threads, [this](std::size_t area) { indexArea(area); });
        runTasks(m_areas.size(), threads, [this](std::size_t area) {
            checkExits(area);
            checkResets(area);
            checkAttachments(area);
            checkNeverReset(area);
            std::stable_sort(
                m_findings[area].begin(), m_findings[area].end(),
                [](const WorldFinding &a, const WorldFinding &b) { return a.line < b.line; });
        });
        std::vector<WorldFinding> findings;
        for (std::vector<WorldFinding> &ofArea : m_findings)
            std::move(ofArea.begin(), ofArea.end(), std::back_inserter(findings));
        return findings;
    }

private:
    static std::size_t definitionCount(std::span<const WorldArea> areas)
    {
        std::size_t count = 0;
        for (const WorldArea &area : areas)
            count += area.facts->definitions.size();
        return count;
    }

    void report(std::size_t area, LineNumber line, std::string_view kind, const char *format, ...)
        __attribute__((format(printf, 5, 6)))
    {
        va_list arguments;
        va_start(arguments, format);
        const PrintfText printed(format, arguments);
        va_end(arguments);
        m_findings[area].push_back({area, line, kind, std::string(printed.text())});
    }

    // A warning about a definition in another area, which `related` places.
    void report(std::size_t area, LineNumber line, std::string_view kind, WorldPlace related,
                const char *format, ...) __attribute__((format(printf, 6, 7)))
    {
        va_list arguments;
        va_start(arguments, format);
        const PrintfText printed(format, arguments);
        va_end(arguments);
        m_findings[area].push_back({area, line, kind, std::string(printed.text()), related});
    }

    const Definition *definitionOf(VnumKind kind, std::int32_t vnum) const
    {
        const std::size_t slot = m_first.find(keyOf(kind, vnum));
        return slot == FlatTable<Definition>::kAbsent ? nullptr : &m_first.valueAt(slot);
    }

    const char *pathOf(std::size_t area) const { return m_areas[area].path.c_str(); }

    // The first definition of a vnum in the world counts; a later one in another area is
    // reported there. Repeats inside one area are the area's own check's.
    void indexDefinitions()
    {
        for (std::size_t area = 0; area < m_areas.size(); ++area) {
            for (const DefinedVnum &defined : m_areas[area].facts->definitions) {
                const auto [slot, isNew] = m_first.insert(keyOf(defined.kind, defined.vnum),
                                                          Definition{area, defined.line});
                const Definition &first = m_first.valueAt(slot);
                if (!isNew && first.area != area)
                    report(area, defined.line, "World.vnum-in-two-areas",
                           WorldPlace{first.area, first.line},
                           "World: %s %d is also defined in %s, line %lld.",
                           Vnum_kind_name(defined.kind), defined.vnum, pathOf(first.area),
                           static_cast<long long>(first.line));
            }
        }
    }

    // What the area's checks and those of the other areas ask of it: the vnums it defines,
    // the exits of the rooms it defines first, and which first definitions its resets load.
    void indexArea(std::size_t area)
    {
        const AreaFacts &facts = *m_areas[area].facts;
        m_definedHere[area] = FlatTable<bool>(facts.definitions.size());
        m_exitPairs[area] = FlatTable<bool>(facts.exits.size());
        for (const DefinedVnum &defined : facts.definitions)
            m_definedHere[area].insert(keyOf(defined.kind, defined.vnum), true);
        for (const ExitFact &exit : facts.exits) {
            const Definition *room = definitionOf(VnumKind::Room, exit.room);
            if (room && room->area == area)
                m_exitPairs[area].insert(pairOf(exit.room, exit.target), true);
        }
        for (const ResetReference &reset : facts.resets) {
            if (!reset.loads)
                continue;
            const std::size_t slot = m_first.find(keyOf(reset.kind, reset.vnum));
            if (slot != FlatTable<Definition>::kAbsent)
                m_loaded[slot].store(true, std::memory_order_relaxed);
        }
    }

    bool definedInArea(VnumKind kind, std::size_t area, std::int32_t vnum) const
    {
        return m_definedHere[area].contains(keyOf(kind, vnum));
    }

    // An exit back is any exit of the far room, in any direction, that leads to this room;
    // the far room's exits are those of the area that defines it first.
    void checkExits(std::size_t area)
    {
        for (const ExitFact &exit : m_areas[area].facts->exits) {
            if (exit.target < kFirstAreaVnum)
                continue;
            const Definition *target = definitionOf(VnumKind::Room, exit.target);
            if (!target)
                report(area, exit.line, "World.exit-to-no-area",
                       "World: room %d: exit %d leads to room %d, which no area defines.",
                       exit.room, exit.direction, exit.target);
            else if (!m_exitPairs[target->area].contains(pairOf(exit.target, exit.room)))
                report(area, exit.line, "World.one-way-exit",
                       WorldPlace{target->area, target->line},
                       "World: room %d: exit %d leads to room %d of %s, which has no exit "
                       "back.",
                       exit.room, exit.direction, exit.target, pathOf(target->area));
        }
    }

    static std::uint64_t pairOf(std::int32_t from, std::int32_t to)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32)
            | static_cast<std::uint32_t>(to);
    }

    void checkResets(std::size_t area)
    {
        for (const ResetReference &reset : m_areas[area].facts->resets) {
            if (reset.vnum < kFirstAreaVnum || definedInArea(reset.kind, area, reset.vnum))
                continue;
            if (const Definition *elsewhere = definitionOf(reset.kind, reset.vnum))
                report(area, reset.line, "World.reset-other-area",
                       WorldPlace{elsewhere->area, elsewhere->line},
                       "World: %c reset names %s %d, defined in %s.", reset.command,
                       Vnum_kind_name(reset.kind), reset.vnum, pathOf(elsewhere->area));
            else
                report(area, reset.line, "World.reset-no-area",
                       "World: %c reset names %s %d, which no area defines.", reset.command,
                       Vnum_kind_name(reset.kind), reset.vnum);
        }
    }

    void checkAttachments(std::size_t area)
    {
        for (const Attachment &attached : m_areas[area].facts->attachments) {
            if (attached.vnum < kFirstAreaVnum || definitionOf(attached.kind, attached.vnum))
                continue;
            if (attached.section == AttachmentSection::Specials)
                report(area, attached.line, "World.special-not-defined",
                       "World: %s %d has a special function, but no area defines it.",
                       Vnum_kind_name(attached.kind), attached.vnum);
            else
                report(area, attached.line, "World.keeper-not-defined",
                       "World: %s of mobile %d, which no area defines.", holderOf(attached.section),
                       attached.vnum);
        }
    }

    static const char *holderOf(AttachmentSection section)
    {
        switch (section) {
        case AttachmentSection::Shops:
            return "shop";
        case AttachmentSection::Repairs:
            return "repair shop";
        case AttachmentSection::Mudprogs:
            return "program";
        case AttachmentSection::Specials:
            break;
        }
        return "special function";
    }

    // Reported once, at the definition that counts.
    void checkNeverReset(std::size_t area)
    {
        for (const DefinedVnum &defined : m_areas[area].facts->definitions) {
            if (defined.kind == VnumKind::Room)
                continue;
            const std::size_t slot = m_first.find(keyOf(defined.kind, defined.vnum));
            const Definition &first = m_first.valueAt(slot);
            if (first.area != area || first.line != defined.line
                || m_loaded[slot].load(std::memory_order_relaxed))
                continue;
            if (defined.kind == VnumKind::Mobile)
                report(area, defined.line, "World.mobile-never-reset",
                       "World: mobile %d is loaded by no reset of the world.", defined.vnum);
            else
                report(area, defined.line, "World.object-never-reset",
                       "World: object %d is loaded by no reset of the world.", defined.vnum);
        }
    }

    std::span<const WorldArea> m_areas;
    FlatTable<Definition> m_first;                      // by kind and vnum
    std::vector<std::atomic<bool>> m_loaded;            // by slot of m_first: a reset loads it
    std::vector<FlatTable<bool>> m_definedHere;         // per area, by kind and vnum
    std::vector<FlatTable<bool>> m_exitPairs;           // per area, (room, target)
    std::vector<std::vector<WorldFinding>> m_findings;  // per area
};

}  // namespace

std::vector<WorldFinding> Check_world(std::span<const WorldArea> areas, unsigned threads)
{
    return WorldChecker(areas).run(threads);
}

}  // namespace zq
