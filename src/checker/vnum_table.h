#pragma once
// A run's table of the vnums a record section has read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zq {

// Grows as needed; lookups find the first entry with a vnum in constant time. An area's
// vnums lie mostly in one dense range, so they are kept in a flat array indexed by their
// offset in that range, which grows to hold the vnums that come; a vnum far outside it goes
// to a flat open-addressing table instead, so that a stray vnum costs no room.
class VnumTable {
public:
    void append(std::int32_t vnum)
    {
        Entry &entry = entryFor(vnum);
        if (entry.occurrences++ == 0)
            entry.firstIndex = m_count;
        ++m_count;
    }

    // The index of the first entry holding vnum, if any.
    std::optional<std::size_t> find(std::int32_t vnum) const
    {
        const Entry *entry = lookUp(vnum);
        if (!entry)
            return std::nullopt;
        return entry->firstIndex;
    }

    // How many entries hold vnum.
    std::int32_t occurrences(std::int32_t vnum) const
    {
        const Entry *entry = lookUp(vnum);
        return entry ? entry->occurrences : 0;
    }

    bool contains(std::int32_t vnum) const { return lookUp(vnum) != nullptr; }
    std::int32_t count() const { return static_cast<std::int32_t>(m_count); }

private:
    struct Entry {
        std::uint32_t firstIndex = 0;
        std::int32_t occurrences = 0;  // 0: no entry holds the vnum
    };
    struct Stray {
        std::int64_t vnum = kNoVnum;
        Entry entry;
    };
    static constexpr std::int64_t kNoVnum = INT64_MIN;
    // The dense range may hold this many places for each vnum in it, and this many more.
    static constexpr std::int64_t kPlacesPerVnum = 8;
    static constexpr std::int64_t kSlack = 4096;

    // The vnum's offset in the dense range, or -1 when it lies outside.
    std::int64_t offsetOf(std::int32_t vnum) const
    {
        const std::int64_t offset = std::int64_t{vnum} - m_low;
        return offset >= 0 && offset < static_cast<std::int64_t>(m_dense.size()) ? offset : -1;
    }

    std::size_t strayIndex(std::int64_t vnum) const
    {
        const auto hash = static_cast<std::uint64_t>(vnum) * 0x9E3779B97F4A7C15u;
        return static_cast<std::size_t>(hash >> 32) & (m_strays.size() - 1);
    }

    const Entry *lookUp(std::int32_t vnum) const
    {
        if (const std::int64_t offset = offsetOf(vnum); offset >= 0) {
            const Entry &entry = m_dense[static_cast<std::size_t>(offset)];
            return entry.occurrences ? &entry : nullptr;
        }
        if (m_strayCount == 0)
            return nullptr;
        const std::size_t mask = m_strays.size() - 1;
        for (std::size_t at = strayIndex(vnum);; at = (at + 1) & mask) {
            if (m_strays[at].vnum == vnum)
                return &m_strays[at].entry;
            if (m_strays[at].vnum == kNoVnum)
                return nullptr;
        }
    }

    Entry &entryFor(std::int32_t vnum)
    {
        if (const std::int64_t offset = offsetOf(vnum); offset >= 0)
            return m_dense[static_cast<std::size_t>(offset)];
        if (widenTo(vnum))
            return m_dense[static_cast<std::size_t>(offsetOf(vnum))];
        return strayEntry(vnum);
    }

    // Widens the dense range to hold vnum when it stays dense enough; false when it would not.
    bool widenTo(std::int32_t vnum)
    {
        const bool empty = m_dense.empty();
        const std::int64_t low = empty ? vnum : std::min<std::int64_t>(m_low, vnum);
        const std::int64_t high =
            empty ? vnum : std::max<std::int64_t>(m_low + std::int64_t(m_dense.size()) - 1, vnum);
        const std::int64_t needed = high - low + 1;
        if (needed > kPlacesPerVnum * (m_count + 1) + kSlack)
            return false;
        // Room for as many again beyond the side it grew on, so growing costs little per vnum.
        const std::int64_t grown = std::min<std::int64_t>(std::max<std::int64_t>(needed * 2, 64),
                                                          kPlacesPerVnum * (m_count + 1) + kSlack);
        const std::int64_t newLow = vnum < m_low || empty ? high - grown + 1 : low;
        std::vector<Entry> dense(static_cast<std::size_t>(grown));
        for (std::size_t i = 0; i < m_dense.size(); ++i)
            dense[static_cast<std::size_t>(m_low + std::int64_t(i) - newLow)] = m_dense[i];
        m_dense.swap(dense);
        m_low = newLow;
        moveStraysIntoRange();
        return true;
    }

    // Strays that the widened range now covers move into it, so that each vnum is in one place.
    void moveStraysIntoRange()
    {
        if (m_strayCount == 0)
            return;
        std::vector<Stray> strays;
        strays.swap(m_strays);
        m_strayCount = 0;
        for (const Stray &stray : strays) {
            if (stray.vnum == kNoVnum)
                continue;
            const auto vnum = static_cast<std::int32_t>(stray.vnum);
            if (const std::int64_t offset = offsetOf(vnum); offset >= 0)
                m_dense[static_cast<std::size_t>(offset)] = stray.entry;
            else
                strayEntry(vnum) = stray.entry;
        }
    }

    Entry &strayEntry(std::int32_t vnum)
    {
        if (2 * (m_strayCount + 1) > m_strays.size()) {
            std::vector<Stray> old(std::max<std::size_t>(16, 2 * m_strays.size()));
            old.swap(m_strays);
            m_strayCount = 0;
            for (const Stray &stray : old) {
                if (stray.vnum != kNoVnum)
                    strayEntry(static_cast<std::int32_t>(stray.vnum)) = stray.entry;
            }
        }
        const std::size_t mask = m_strays.size() - 1;
        std::size_t at = strayIndex(vnum);
        while (m_strays[at].vnum != kNoVnum && m_strays[at].vnum != vnum)
            at = (at + 1) & mask;
        if (m_strays[at].vnum == kNoVnum) {
            m_strays[at].vnum = vnum;
            ++m_strayCount;
        }
        return m_strays[at].entry;
    }

    std::uint32_t m_count = 0;
    std::int64_t m_low = 0;
    std::vector<Entry> m_dense;
    std::vector<Stray> m_strays;  // open addressing, at most half full
    std::size_t m_strayCount = 0;
};

}  // namespace zq
