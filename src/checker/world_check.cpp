#include "world_check.h"

#include "area_limits.h"
#include "printf_text.h"

#include "parallel_tasks.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdarg>
#include <cstdint>
#include <iterator>
#include <optional>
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
std::uint64_t hashOf(std::uint64_t key)
{
    return key * 0x9E3779B97F4A7C15u;
}

template<typename Value> class FlatTable {
public:
    static constexpr std::size_t kAbsent = SIZE_MAX;

    // A table for at most `most` keys whose hashes share their top `sharedBits` bits.
    explicit FlatTable(std::size_t most = 0, int sharedBits = 0)
        : m_slots(std::bit_ceil(std::max<std::size_t>(16, most + most / 3 + 1)))
        , m_sharedBits(sharedBits)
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
    // A flag, not a reserved key: an exit's pair of vnums may have every bit set.
    struct Slot {
        std::uint64_t key = 0;
        Value value{};
        bool used = false;
    };

    std::size_t mask() const { return m_slots.size() - 1; }
    std::size_t homeOf(std::uint64_t key) const
    {
        return static_cast<std::size_t>((hashOf(key) << m_sharedBits) >> m_shift);
    }

    std::vector<Slot> m_slots;
    int m_sharedBits;
    int m_shift;
};

// The index of first definitions is split into shards by the top bits of a key's hash; each
// shard is made on its own, from every area's definitions in the areas' order, so the first
// definition of a vnum is the same whichever thread makes its shard. The shard count is
// fixed: it decides where a key is kept, never what is found.
constexpr int kShardBits = 4;
constexpr std::size_t kShards = std::size_t{1} << kShardBits;

std::size_t shardOf(std::uint64_t key)
{
    return static_cast<std::size_t>(hashOf(key) >> (64 - kShardBits));
}

// Where a first definition is kept: its shard and its slot there.
struct FirstPlace {
    std::size_t shard;
    std::size_t slot;
};

// A definition of a vnum that another area defined first: the definition's index among its
// area's definitions and the first one.
struct LaterDefinition {
    std::size_t area;
    std::size_t index;
    Definition first;
};

// The work is split by area and by shard: the shards of the index of first definitions are
// made at once, then each area's checks read them and the tables of the other areas, and
// write only the area's own findings, so the world is checked on as many threads as asked,
// with the same findings in the same order as one thread finds them.
class WorldChecker {
public:
    explicit WorldChecker(std::span<const WorldArea> areas)
        : m_areas(areas)
        , m_shardsOf(areas.size())
        , m_first(kShards)
        , m_loaded(kShards)
        , m_laterInShard(kShards)
        , m_later(areas.size())
        , m_definedHere(areas.size())
        , m_exitPairs(areas.size())
        , m_findings(areas.size())
    { }

    std::vector<WorldFinding> run(unsigned threads)
    {
        runTasks(m_areas.size(), threads, [this](std::size_t area) { shardDefinitions(area); });
        runTasks(kShards, threads, [this](std::size_t shard) { indexShard(shard); });
        for (const std::vector<LaterDefinition> &inShard : m_laterInShard) {
            for (const LaterDefinition &later : inShard)
                m_later[later.area].push_back(later);
        }
        runTasks(m_areas.size(), threads, [this](std::size_t area) { indexArea(area); });
        runTasks(m_areas.size(), threads, [this](std::size_t area) {
            reportLaterDefinitions(area);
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
    // The area's definitions grouped by shard, each group in the definitions' order: the
    // indices of shard s's are order[begins[s]] up to order[begins[s + 1]].
    struct AreaShards {
        std::vector<std::uint32_t> order;
        std::array<std::uint32_t, kShards + 1> begins{};
    };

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

    std::optional<FirstPlace> placeOf(VnumKind kind, std::int32_t vnum) const
    {
        const std::uint64_t key = keyOf(kind, vnum);
        const std::size_t shard = shardOf(key);
        const std::size_t slot = m_first[shard].find(key);
        if (slot == FlatTable<Definition>::kAbsent)
            return std::nullopt;
        return FirstPlace{shard, slot};
    }

    const Definition *definitionOf(VnumKind kind, std::int32_t vnum) const
    {
        const std::optional<FirstPlace> place = placeOf(kind, vnum);
        return place ? &m_first[place->shard].valueAt(place->slot) : nullptr;
    }

    const char *pathOf(std::size_t area) const { return m_areas[area].path.c_str(); }

    void shardDefinitions(std::size_t area)
    {
        const std::vector<DefinedVnum> &definitions = m_areas[area].facts->definitions;
        AreaShards &shards = m_shardsOf[area];
        std::vector<unsigned char> shardOfDefinition(definitions.size());
        std::array<std::uint32_t, kShards + 1> ends{};
        for (std::size_t i = 0; i < definitions.size(); ++i) {
            const std::size_t shard = shardOf(keyOf(definitions[i].kind, definitions[i].vnum));
            shardOfDefinition[i] = static_cast<unsigned char>(shard);
            ++ends[shard + 1];
        }
        for (std::size_t shard = 0; shard < kShards; ++shard)
            ends[shard + 1] += ends[shard];
        shards.begins = ends;
        shards.order.resize(definitions.size());
        for (std::size_t i = 0; i < definitions.size(); ++i)
            shards.order[ends[shardOfDefinition[i]]++] = static_cast<std::uint32_t>(i);
    }

    // The first definition of a vnum in the world counts; a later one in another area is
    // reported there. Repeats inside one area are the area's own check's.
    void indexShard(std::size_t shard)
    {
        std::size_t most = 0;
        for (const AreaShards &shards : m_shardsOf)
            most += shards.begins[shard + 1] - shards.begins[shard];
        FlatTable<Definition> &first = m_first[shard] = FlatTable<Definition>(most, kShardBits);
        m_loaded[shard] = std::vector<std::atomic<bool>>(first.slots());
        for (std::size_t area = 0; area < m_areas.size(); ++area) {
            const std::vector<DefinedVnum> &definitions = m_areas[area].facts->definitions;
            const AreaShards &shards = m_shardsOf[area];
            for (std::uint32_t k = shards.begins[shard]; k < shards.begins[shard + 1]; ++k) {
                const std::size_t i = shards.order[k];
                const DefinedVnum &defined = definitions[i];
                const auto [slot, isNew] =
                    first.insert(keyOf(defined.kind, defined.vnum), Definition{area, defined.line});
                if (!isNew && first.valueAt(slot).area != area)
                    m_laterInShard[shard].push_back({area, i, first.valueAt(slot)});
            }
        }
    }

    // In the order of the area's definitions, as one pass over them would find them.
    void reportLaterDefinitions(std::size_t area)
    {
        std::vector<LaterDefinition> &later = m_later[area];
        std::sort(
            later.begin(), later.end(),
            [](const LaterDefinition &a, const LaterDefinition &b) { return a.index < b.index; });
        for (const LaterDefinition &definition : later) {
            const DefinedVnum &defined = m_areas[area].facts->definitions[definition.index];
            const Definition &first = definition.first;
            report(area, defined.line, "World.vnum-in-two-areas",
                   WorldPlace{first.area, first.line},
                   "World: %s %d is also defined in %s, line %lld.", Vnum_kind_name(defined.kind),
                   defined.vnum, pathOf(first.area), static_cast<long long>(first.line));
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
            if (const std::optional<FirstPlace> place = placeOf(reset.kind, reset.vnum))
                m_loaded[place->shard][place->slot].store(true, std::memory_order_relaxed);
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
            const FirstPlace place = *placeOf(defined.kind, defined.vnum);
            const Definition &first = m_first[place.shard].valueAt(place.slot);
            if (first.area != area || first.line != defined.line
                || m_loaded[place.shard][place.slot].load(std::memory_order_relaxed))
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
    std::vector<AreaShards> m_shardsOf;                    // per area
    std::vector<FlatTable<Definition>> m_first;            // per shard, by kind and vnum
    std::vector<std::vector<std::atomic<bool>>> m_loaded;  // per shard, by slot: a reset loads it
    std::vector<std::vector<LaterDefinition>> m_laterInShard;  // per shard
    std::vector<std::vector<LaterDefinition>> m_later;         // per area
    std::vector<FlatTable<bool>> m_definedHere;                // per area, by kind and vnum
    std::vector<FlatTable<bool>> m_exitPairs;                  // per area, (room, target)
    std::vector<std::vector<WorldFinding>> m_findings;         // per area
};

}  // namespace

std::vector<WorldFinding> Check_world(std::span<const WorldArea> areas, unsigned threads)
{
    return WorldChecker(areas).run(threads);
}

}  // namespace zq
