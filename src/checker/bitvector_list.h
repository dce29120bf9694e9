#pragma once
// The named-constant list that symbolic numbers in area files resolve against.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class CheckReport;

struct BitvectorEntry {
    std::string name;
    std::int32_t value = 0;
};

// Entries in the order they were added; a lookup finds the entry added last with that name,
// so a later definition hides an earlier one. Built once, then only read by check runs.
class BitvectorList {
public:
    void clear();
    // Adds an entry in front of all others.
    void add(std::string name, std::int32_t value);
    // Sets the value of the entry added last.
    void setLastValue(std::int32_t value);

    // The value of the entry added last with this name, if any.
    std::optional<std::int32_t> find(std::string_view name) const
    {
        const Slot &slot = m_slots[slotOf(name, hashOf(name))];
        if (slot.entry == kNoEntry)
            return std::nullopt;
        return m_entries[slot.entry].value;
    }

    const std::vector<BitvectorEntry> &entries() const { return m_entries; }
    std::size_t size() const { return m_entries.size(); }

private:
    static constexpr std::uint32_t kNoEntry = UINT32_MAX;
    static constexpr std::size_t kFirstSlots = 16;

    // One name of the index: its hash and the entry added last with it.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = kNoEntry;
    };

    // The length and the first and last eight bytes: names that share a prefix mostly differ
    // in their length or their end, and two names alike in all three still compare unequal.
    static std::uint32_t hashOf(std::string_view name)
    {
        constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        if (name.size() >= 8) {
            std::memcpy(&head, name.data(), 8);
            std::memcpy(&tail, name.data() + name.size() - 8, 8);
        } else {
            for (const char c : name)
                head = head << 8 | static_cast<unsigned char>(c);
        }
        const std::uint64_t hash = ((head * kMultiplier) ^ tail ^ name.size()) * kMultiplier;
        return static_cast<std::uint32_t>(hash >> 32);
    }

    // Compares eight bytes at a time, inline: names are short and looked up often.
    static bool sameName(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        std::size_t at = 0;
        for (; at + 8 <= a.size(); at += 8) {
            std::uint64_t left;
            std::uint64_t right;
            std::memcpy(&left, a.data() + at, 8);
            std::memcpy(&right, b.data() + at, 8);
            if (left != right)
                return false;
        }
        for (; at < a.size(); ++at) {
            if (a[at] != b[at])
                return false;
        }
        return true;
    }

    // The slot that holds `name`, or the empty slot where it would go.
    std::size_t slotOf(std::string_view name, std::uint32_t hash) const
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot &slot = m_slots[at];
            if (slot.entry == kNoEntry
                || (slot.hash == hash && sameName(m_entries[slot.entry].name, name)))
                return at;
        }
    }

    void growIndex();

    std::vector<BitvectorEntry> m_entries;
    // Open addressing, at most half full, so every search meets an empty slot.
    std::vector<Slot> m_slots = std::vector<Slot>(kFirstSlots);
};

// Empties the list and adds the 1575 built-in names.
void Load_default_bitvectors(BitvectorList &list);

// A list file that exists but is not a readable regular file, and why.
struct PassedOverListFile {
    std::string name;
    std::string reason;  // e.g. "Is a directory"
};

// Where Load_bitvector_list took the names from.
struct BitvectorListSource {
    std::string file;  // the list file read; empty for the built-in names
    std::vector<PassedOverListFile> passedOver;
};

// Builds the list from "ZQBIT.LST", else "KXBIT.LST", in the working directory, else from the
// built-in names. A list file that cannot be read whole is passed over like a missing one.
// Messages (bad values, "Bitvector list not found.  Loading defaults.\n\r") are appended to
// `report`.
BitvectorListSource Load_bitvector_list(BitvectorList &list, CheckReport &report);

// Builds the list from the list file at `path`. When the file is not a readable regular
// file, returns the reason and leaves the list empty; otherwise returns nullopt. Messages
// about the file's contents are appended to `report`.
std::optional<std::string> Load_bitvector_file(BitvectorList &list, const std::string &path,
                                               CheckReport &report);

// Builds the list from a list file's bytes, as Load_bitvector_file does from the file's.
void Load_bitvector_text(BitvectorList &list, std::string bytes, CheckReport &report);

}  // namespace zq
