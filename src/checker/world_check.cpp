#include "world_check.h"

#include "area_limits.h"
#include "printf_text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace zq {
namespace {

struct Definition {
    std::size_t area;
    LineNumber line;
};

const char *nameOf(VnumKind kind)
{
    switch (kind) {
    case VnumKind::Mobile:
        return "mobile";
    case VnumKind::Object:
        return "object";
    case VnumKind::Room:
        return "room";
    }
    return "";
}

std::uint64_t keyOf(VnumKind kind, std::int32_t vnum)
{
    return (static_cast<std::uint64_t>(kind) << 32) | static_cast<std::uint32_t>(vnum);
}

std::uint64_t areaKeyOf(std::size_t area, std::int32_t vnum)
{
    return (static_cast<std::uint64_t>(area) << 32) | static_cast<std::uint32_t>(vnum);
}

class WorldChecker {
public:
    explicit WorldChecker(std::span<const WorldArea> areas)
        : m_areas(areas)
    { }

    std::vector<WorldFinding> run()
    {
        indexDefinitions();
        checkExits();
        checkResets();
        checkAttachments();
        checkNeverReset();
        std::stable_sort(m_findings.begin(), m_findings.end(),
                         [](const WorldFinding &a, const WorldFinding &b) {
                             return a.area != b.area ? a.area < b.area : a.line < b.line;
                         });
        return std::move(m_findings);
    }

private:
    void report(std::size_t area, LineNumber line, std::string_view kind, const char *format, ...)
        __attribute__((format(printf, 5, 6)))
    {
        va_list arguments;
        va_start(arguments, format);
        const PrintfText printed(format, arguments);
        va_end(arguments);
        m_findings.push_back({area, line, kind, std::string(printed.text())});
    }

    const Definition *definitionOf(VnumKind kind, std::int32_t vnum) const
    {
        const auto found = m_first.find(keyOf(kind, vnum));
        return found == m_first.end() ? nullptr : &found->second;
    }

    const char *pathOf(std::size_t area) const { return m_areas[area].path.c_str(); }

    // The first definition of a vnum in the world counts; a later one in another area is
    // reported there. Repeats inside one area are the area's own check's.
    void indexDefinitions()
    {
        for (std::size_t area = 0; area < m_areas.size(); ++area) {
            for (const DefinedVnum &defined : m_areas[area].facts->definitions) {
                m_definedIn[static_cast<std::size_t>(defined.kind)].insert(
                    areaKeyOf(area, defined.vnum));
                const auto [first, isNew] = m_first.try_emplace(keyOf(defined.kind, defined.vnum),
                                                                Definition{area, defined.line});
                if (!isNew && first->second.area != area)
                    report(area, defined.line, "World.vnum-in-two-areas",
                           "World: %s %d is also defined in %s, line %lld.", nameOf(defined.kind),
                           defined.vnum, pathOf(first->second.area),
                           static_cast<long long>(first->second.line));
            }
        }
    }

    bool definedInArea(VnumKind kind, std::size_t area, std::int32_t vnum) const
    {
        return m_definedIn[static_cast<std::size_t>(kind)].contains(areaKeyOf(area, vnum));
    }

    // An exit back is any exit of the far room, in any direction, that leads to this room.
    void checkExits()
    {
        std::unordered_set<std::uint64_t> exitPairs;  // (room, target) of the defining areas
        for (std::size_t area = 0; area < m_areas.size(); ++area) {
            for (const ExitFact &exit : m_areas[area].facts->exits) {
                const Definition *room = definitionOf(VnumKind::Room, exit.room);
                if (room && room->area == area)
                    exitPairs.insert(pairOf(exit.room, exit.target));
            }
        }
        for (std::size_t area = 0; area < m_areas.size(); ++area) {
            for (const ExitFact &exit : m_areas[area].facts->exits) {
                if (exit.target < kFirstAreaVnum)
                    continue;
                const Definition *target = definitionOf(VnumKind::Room, exit.target);
                if (!target)
                    report(area, exit.line, "World.exit-to-no-area",
                           "World: room %d: exit %d leads to room %d, which no area defines.",
                           exit.room, exit.direction, exit.target);
                else if (!exitPairs.contains(pairOf(exit.target, exit.room)))
                    report(area, exit.line, "World.one-way-exit",
                           "World: room %d: exit %d leads to room %d of %s, which has no exit "
                           "back.",
                           exit.room, exit.direction, exit.target, pathOf(target->area));
            }
        }
    }

    static std::uint64_t pairOf(std::int32_t from, std::int32_t to)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32)
            | static_cast<std::uint32_t>(to);
    }

    void checkResets()
    {
        for (std::size_t area = 0; area < m_areas.size(); ++area) {
            for (const ResetReference &reset : m_areas[area].facts->resets) {
                if (reset.loads)
                    m_loaded[static_cast<std::size_t>(reset.kind)].insert(reset.vnum);
                if (reset.vnum < kFirstAreaVnum || definedInArea(reset.kind, area, reset.vnum))
                    continue;
                if (const Definition *elsewhere = definitionOf(reset.kind, reset.vnum))
                    report(area, reset.line, "World.reset-other-area",
                           "World: %c reset names %s %d, defined in %s.", reset.command,
                           nameOf(reset.kind), reset.vnum, pathOf(elsewhere->area));
                else
                    report(area, reset.line, "World.reset-no-area",
                           "World: %c reset names %s %d, which no area defines.", reset.command,
                           nameOf(reset.kind), reset.vnum);
            }
        }
    }

    void checkAttachments()
    {
        for (std::size_t area = 0; area < m_areas.size(); ++area) {
            for (const Attachment &attached : m_areas[area].facts->attachments) {
                if (attached.vnum < kFirstAreaVnum || definitionOf(attached.kind, attached.vnum))
                    continue;
                if (attached.section == AttachmentSection::Specials)
                    report(area, attached.line, "World.special-not-defined",
                           "World: %s %d has a special function, but no area defines it.",
                           nameOf(attached.kind), attached.vnum);
                else
                    report(area, attached.line, "World.keeper-not-defined",
                           "World: %s of mobile %d, which no area defines.",
                           holderOf(attached.section), attached.vnum);
            }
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
    void checkNeverReset()
    {
        for (std::size_t area = 0; area < m_areas.size(); ++area) {
            for (const DefinedVnum &defined : m_areas[area].facts->definitions) {
                if (defined.kind == VnumKind::Room)
                    continue;
                const Definition *first = definitionOf(defined.kind, defined.vnum);
                if (first->area != area || first->line != defined.line
                    || m_loaded[static_cast<std::size_t>(defined.kind)].contains(defined.vnum))
                    continue;
                if (defined.kind == VnumKind::Mobile)
                    report(area, defined.line, "World.mobile-never-reset",
                           "World: mobile %d is loaded by no reset of the world.", defined.vnum);
                else
                    report(area, defined.line, "World.object-never-reset",
                           "World: object %d is loaded by no reset of the world.", defined.vnum);
            }
        }
    }

    std::span<const WorldArea> m_areas;
    std::unordered_map<std::uint64_t, Definition> m_first;  // by kind and vnum
    std::unordered_set<std::uint64_t> m_definedIn[3];       // by area and vnum, per kind
    std::unordered_set<std::int32_t> m_loaded[3];           // per kind
    std::vector<WorldFinding> m_findings;
};

}  // namespace

std::vector<WorldFinding> Check_world(std::span<const WorldArea> areas)
{
    return WorldChecker(areas).run();
}

}  // namespace zq
