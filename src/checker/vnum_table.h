#pragma once
// A run's table of the vnums a record section has read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace zq {

// Grows as needed; lookups find the first entry with a vnum in constant time.
class VnumTable {
public:
    void append(std::int32_t vnum)
    {
        ++m_byVnum.try_emplace(vnum, Entry{m_count, 0}).first->second.occurrences;
        ++m_count;
    }

    // The index of the first entry holding vnum, if any.
    std::optional<std::size_t> find(std::int32_t vnum) const
    {
        const auto found = m_byVnum.find(vnum);
        if (found == m_byVnum.end())
            return std::nullopt;
        return found->second.firstIndex;
    }

    // How many entries hold vnum.
    std::int32_t occurrences(std::int32_t vnum) const
    {
        const auto found = m_byVnum.find(vnum);
        return found == m_byVnum.end() ? 0 : found->second.occurrences;
    }

    bool contains(std::int32_t vnum) const { return m_byVnum.count(vnum) != 0; }
    std::int32_t count() const { return static_cast<std::int32_t>(m_count); }

private:
    struct Entry {
        std::size_t firstIndex;
        std::int32_t occurrences;
    };

    std::size_t m_count = 0;
    std::unordered_map<std::int32_t, Entry> m_byVnum;
};

}  // namespace zq
