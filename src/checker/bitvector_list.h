#pragma once
// The named-constant list that symbolic numbers in area files resolve against.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

    std::optional<std::int32_t> find(std::string_view name) const;
    const std::vector<BitvectorEntry> &entries() const { return m_entries; }
    std::size_t size() const { return m_entries.size(); }

private:
    // Lets the index be searched with a string_view without building a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const
        {
            return std::hash<std::string_view>{}(name);
        }
    };

    std::vector<BitvectorEntry> m_entries;
    // name -> index in m_entries of the entry added last with that name
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> m_latest;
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

} // namespace zq
