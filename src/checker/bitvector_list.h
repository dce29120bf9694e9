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

// A name as the list's index compares it: its first bytes in words, as they lie in memory,
// zero past its end, and its length. A reader that scans a name a word at a time fills one
// as it goes, so the name's bytes are read once.
struct NameKey {
    static constexpr std::size_t kWords = 4;
    static constexpr std::size_t kBytes = 8 * kWords;

    std::uint64_t words[kWords] = {};
    std::size_t length = 0;

    static NameKey of(std::string_view name)
    {
        NameKey key;
        std::memcpy(key.words, name.data(), name.size() < kBytes ? name.size() : kBytes);
        key.length = name.size();
        return key;
    }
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
        return find(NameKey::of(name), name);
    }

    // The same for a name whose key the caller has made: `key` must be NameKey::of(name).
    std::optional<std::int32_t> find(const NameKey &key, std::string_view name) const
    {
        const Slot &slot = m_slots[slotOf(key, name, hashOf(key))];
        if (slot.entry == kNoEntry)
            return std::nullopt;
        return slot.value;
    }

    // The same for a name of 1 to 16 characters, whose key's last two words are zero: only
    // the first two are hashed and compared.
    std::optional<std::int32_t> findShort(const NameKey &key) const
    {
        const std::uint32_t hash = hashOfShort(key);
        for (std::size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
            const Slot &slot = m_slots[at];
            // A slot of the same length holds zeros in its last two words as well; an empty
            // slot's length is 0.
            const std::uint64_t differ =
                (slot.words[0] ^ key.words[0]) | (slot.words[1] ^ key.words[1]);
            if ((differ == 0) & (slot.hash == hash) & (slot.length == key.length))
                return slot.value;
            if (slot.entry == kNoEntry)
                return std::nullopt;
        }
    }

    const std::vector<BitvectorEntry> &entries() const { return m_entries; }
    std::size_t size() const { return m_entries.size(); }

private:
    static constexpr std::uint32_t kNoEntry = UINT32_MAX;
    static constexpr std::size_t kFirstSlots = 16;

    // One name of the index with the key it is compared by, so that a lookup reads one slot
    // and never the entry, unless the name is longer than its key.
    struct Slot {
        std::uint64_t words[NameKey::kWords] = {};
        std::uint32_t hash = 0;
        std::uint32_t entry = kNoEntry;  // the entry added last with the name
        std::int32_t value = 0;          // that entry's value
        std::uint32_t length = 0;
    };

    // The high half of a sum of products: every bit of every word reaches it, so names that
    // share a prefix and differ only in their end spread over the slots. Words past the
    // name's end are zero and add nothing, so all four are summed without a jump on the
    // length.
    static std::uint32_t hashOf(const NameKey &key)
    {
        const std::uint64_t hash = (key.words[0] ^ key.length) * 0x9E3779B97F4A7C15u
            + key.words[1] * 0xC2B2AE3D27D4EB4Fu + key.words[2] * 0x165667B19E3779F9u
            + key.words[3] * 0x27D4EB2F165667C5u;
        return static_cast<std::uint32_t>(hash >> 32);
    }

    // hashOf of a key whose last two words are zero.
    static std::uint32_t hashOfShort(const NameKey &key)
    {
        const std::uint64_t hash =
            (key.words[0] ^ key.length) * 0x9E3779B97F4A7C15u + key.words[1] * 0xC2B2AE3D27D4EB4Fu;
        return static_cast<std::uint32_t>(hash >> 32);
    }

    // Whether the slot's key is `key`. Equal lengths leave the same words zero in both.
    static bool sameKey(const Slot &slot, const NameKey &key, std::uint32_t hash)
    {
        const std::uint64_t differ = (slot.words[0] ^ key.words[0]) | (slot.words[1] ^ key.words[1])
            | (slot.words[2] ^ key.words[2]) | (slot.words[3] ^ key.words[3]);
        return (slot.hash == hash) & (slot.length == key.length) & (differ == 0);
    }

    bool holds(const Slot &slot, const NameKey &key, std::string_view name,
               std::uint32_t hash) const
    {
        return sameKey(slot, key, hash)
            && (key.length <= NameKey::kBytes
                || std::string_view(m_entries[slot.entry].name).substr(NameKey::kBytes)
                    == name.substr(NameKey::kBytes));
    }

    // The slot that holds the name, or the empty slot where it would go.
    std::size_t slotOf(const NameKey &key, std::string_view name, std::uint32_t hash) const
    {
        for (std::size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
            const Slot &slot = m_slots[at];
            if (slot.entry == kNoEntry || holds(slot, key, name, hash))
                return at;
        }
    }

    void growIndex();

    std::vector<BitvectorEntry> m_entries;
    // Open addressing, at most a quarter full: every search meets an empty slot, and most
    // find their name in the first slot they look at.
    std::vector<Slot> m_slots = std::vector<Slot>(kFirstSlots);
    std::size_t m_mask = kFirstSlots - 1;  // the slots' count less one, kept for the lookups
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
