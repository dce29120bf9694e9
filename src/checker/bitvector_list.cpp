#include "bitvector_list.h"

#include "check_report.h"
#include "check_run.h"
#include "file_bytes.h"
#include "token_reader.h"

#include <cstring>
#include <utility>

namespace zq {

void BitvectorList::clear()
{
    m_entries.clear();
    m_slots.assign(kFirstSlots, Slot());
    m_mask = kFirstSlots - 1;
}

void BitvectorList::add(std::string name, std::int32_t value)
{
    if (4 * (m_entries.size() + 1) > m_slots.size())
        growIndex();
    const NameKey key = NameKey::of(name);
    const std::uint32_t hash = hashOf(key);
    Slot &slot = m_slots[slotOf(key, name, hash)];
    std::memcpy(slot.words, key.words, sizeof slot.words);
    slot.hash = hash;
    slot.entry = static_cast<std::uint32_t>(m_entries.size());
    slot.value = value;
    slot.length = static_cast<std::uint32_t>(key.length);
    m_entries.push_back(BitvectorEntry{std::move(name), value});
}

void BitvectorList::growIndex()
{
    std::vector<Slot> old(2 * m_slots.size());
    old.swap(m_slots);
    m_mask = m_slots.size() - 1;
    const std::size_t mask = m_mask;
    for (const Slot &slot : old) {
        if (slot.entry == kNoEntry)
            continue;
        std::size_t at = slot.hash & mask;
        while (m_slots[at].entry != kNoEntry)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

void BitvectorList::setLastValue(std::int32_t value)
{
    if (m_entries.empty())
        return;
    BitvectorEntry &last = m_entries.back();
    last.value = value;
    // The entry added last holds its name's slot.
    const NameKey key = NameKey::of(last.name);
    m_slots[slotOf(key, last.name, hashOf(key))].value = value;
}

namespace {

// Reads pairs of a name and a value until NULL, the end of the text or a name too long to
// read. The list is the run's constant list, so a value may use the names before it.
void Read_bitvector_pairs(CheckRun &run, BitvectorList &list)
{
    for (;;) {
        Fread_skip_space(run);
        if (run.stream.atEnd())
            return;
        // A name the word reader cannot deliver leaves the pairs behind it out of step.
        const std::optional<std::string_view> name = Fread_word(run);
        if (!name || *name == "NULL")
            return;
        // The entry is in the list while its value is read, with the value 0 until then.
        list.add(std::string(*name), 0);
        list.setLastValue(Fread_number(run));
    }
}

}  // namespace

void Load_bitvector_text(BitvectorList &list, std::string bytes, CheckReport &report)
{
    list.clear();
    CheckRun run(std::move(bytes), list);
    run.report = std::move(report);
    Read_bitvector_pairs(run, list);
    report = std::move(run.report);
}

std::optional<std::string> Load_bitvector_file(BitvectorList &list, const std::string &path,
                                               CheckReport &report)
{
    list.clear();
    FileBytes file = Read_file_bytes(path);
    if (!file.read())
        return std::move(file.failure);
    Load_bitvector_text(list, std::move(file.bytes), report);
    return std::nullopt;
}

BitvectorListSource Load_bitvector_list(BitvectorList &list, CheckReport &report)
{
    BitvectorListSource source;
    list.clear();
    for (const char *name : {"ZQBIT.LST", "KXBIT.LST"}) {
        FileBytes file = Read_file_bytes(name);
        if (file.read()) {
            Load_bitvector_text(list, std::move(file.bytes), report);
            source.file = name;
            return source;
        }
        if (!file.missing)
            source.passedOver.push_back({name, std::move(file.failure)});
    }
    report.appendPlain("Bitvector list not found.  Loading defaults.\n\r");
    Load_default_bitvectors(list);
    return source;
}

}  // namespace zq
