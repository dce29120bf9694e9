// Generates varied area files for the benchmarks: every record drawn afresh from a seeded
// generator (text of words of every length, keywords, flag fields of 2 to 4 names or plain
// numbers, enums as names, exits, extra descriptions, programs), so that no two records are
// alike and a branch predictor learns nothing a builder's file would not teach it. The same
// seed gives the same bytes on every machine.
#pragma once

#include "checker/bitvector_list.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

enum class AreaKind {
    SymbolHeavy,  // every flag field 2 to 4 names joined by '|', every enum a name
    Clean,        // flag fields and enums written as names or as numbers, half and half
    ErrorHeavy,   // as symbol-heavy, with 10000 unknown names among the flags
};

struct VariedAreaOptions {
    AreaKind kind = AreaKind::SymbolHeavy;
    std::size_t bytes = 5u << 20;  // about this many; the area ends after the record past it
    bool crlf = false;             // CR LF line ends instead of LF
    std::uint64_t seed = 1;
    std::int32_t firstVnum = 10000;
};

// A splitmix64 sequence: small, fast and the same everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed)
    { }
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    // A number from 0 to count - 1.
    std::size_t below(std::size_t count) { return static_cast<std::size_t>(next() % count); }
    // A number from low to high, both included.
    int between(int low, int high) { return low + static_cast<int>(below(high - low + 1)); }
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

private:
    std::uint64_t m_state;
};

class VariedAreaWriter {
public:
    VariedAreaWriter(const VariedAreaOptions &options, const zq::BitvectorList &names)
        : m_options(options)
        , m_random(options.seed)
    {
        // Names grouped by the family their prefix names (ACT, AFF, ITEM, ...); a name with
        // a digit in it would be read as a name and a number.
        for (const zq::BitvectorEntry &entry : names.entries()) {
            if (entry.name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_") != std::string::npos)
                continue;
            const auto underscore = entry.name.find('_');
            if (underscore != std::string::npos && underscore > 0)
                m_families[entry.name.substr(0, underscore)].push_back(entry.name);
        }
        for (const auto &[family, members] : m_families)
            m_familyNames.push_back(family);
    }

    std::string write()
    {
        const int records = static_cast<int>(m_options.bytes / 2000) + 1;
        line("#AREA " + sentence(2, 5) + "~");
        line("#AUTHOR " + word() + "~");
        line("#RANGES");
        line(std::to_string(m_random.between(1, 20)) + " "
             + std::to_string(m_random.between(30, 60)) + " 0 60");
        line("$");
        line("#ECONOMY 0 " + std::to_string(m_random.between(1000, 90000)));
        const std::int32_t first = m_options.firstVnum;
        // Mobiles and objects are written as their sections fill, so that the rooms and the
        // resets, which need every vnum, come once the area holds what the size asks.
        std::string mobiles = "#MOBILES" + end();
        std::string objects = "#OBJECTS" + end();
        std::string rooms = "#ROOMS" + end();
        std::string resets = "#RESETS" + end();
        for (int i = 0; i < records; ++i) {
            mobiles += mobile(first + i);
            objects += object(first + i);
            rooms += room(first + i, first, records);
            resets += reset(first + i, first, records);
        }
        m_area += mobiles + "#0" + end() + objects + "#0" + end() + rooms + "#0" + end() + resets
            + "S" + end();
        line("#SHOPS");
        for (int i = 0; i < records; i += m_random.between(5, 40))
            line(std::to_string(first + i) + " 1 2 3 0 0 120 80 6 20");
        line("0");
        line("#SPECIALS");
        for (int i = 0; i < records; i += m_random.between(5, 40))
            line("M " + std::to_string(first + i) + " spec_" + word());
        line("S");
        line("#$");
        return std::move(m_area);
    }

private:
    std::string end() const { return m_options.crlf ? "\r\n" : "\n"; }
    void line(const std::string &text) { m_area += text + end(); }

    // A word of 1 to 14 letters, short ones the most common.
    std::string word()
    {
        static constexpr std::string_view kLetters = "etaoinshrdlucmfwypvbgkjqxz";
        const int length = 1
            + static_cast<int>(m_random.below(6) + m_random.below(5)
                               + (m_random.chance(10) ? m_random.below(5) : 0));
        std::string text;
        for (int i = 0; i < length; ++i)
            text += kLetters[m_random.below(m_random.chance(70) ? 12 : kLetters.size())];
        return text;
    }

    std::string sentence(int low, int high)
    {
        std::string text = word();
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
        for (int n = m_random.between(low, high) - 1; n > 0; --n)
            text += (m_random.chance(8) ? ", " : " ") + word();
        return text + ".";
    }

    // Lines of prose, each ended by the area's line end, then the closing tilde.
    std::string paragraph(int lines)
    {
        // The symbol-heavy kinds keep their prose short, so that names carry their weight.
        if (m_options.kind != AreaKind::Clean)
            lines = (lines + 1) / 2;
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += sentence(3, 14) + end();
        return text + "~" + end();
    }

    std::string number(int low, int high) { return std::to_string(m_random.between(low, high)); }

    // A name of the family, or an unknown one where the area carries errors.
    std::string name(const std::string &family)
    {
        const std::vector<std::string> &members = m_families.at(family);
        if (m_options.kind == AreaKind::ErrorHeavy && m_unknownNames < 10000
            && m_random.chance(8)) {
            ++m_unknownNames;
            return family + "_NO_SUCH_" + std::string(m_random.between(1, 12), 'X');
        }
        return members[m_random.below(members.size())];
    }

    bool asNames() { return m_options.kind != AreaKind::Clean || m_random.chance(50); }

    // A flag field: 2 to 4 names of the family joined by '|', or a number of bits.
    std::string flags(const std::string &family)
    {
        if (!asNames())
            return std::to_string(m_random.next() & 0x7FFFFFF);
        std::string text = name(family);
        for (int n = m_random.between(2, 4) - 1; n > 0; --n)
            text += "|" + name(family);
        return text;
    }

    // An enum: one name of the family, or a small number.
    std::string one(const std::string &family, int high = 9)
    {
        return asNames() ? name(family) : number(0, high);
    }

    // Any family: the mix of names a field of no fixed meaning gets.
    std::string anyFlags() { return flags(m_familyNames[m_random.below(m_familyNames.size())]); }

    std::string keywords()
    {
        std::string text = word();
        for (int n = m_random.between(0, 3); n > 0; --n)
            text += " " + word();
        return text + "~" + end();
    }

    std::string programs()
    {
        if (!m_random.chance(15))
            return {};
        std::string text;
        for (int n = m_random.between(1, 3); n > 0; --n) {
            text += "> " + word() + "_prog " + number(1, 100) + "~" + end();
            for (int l = m_random.between(1, 4); l > 0; --l)
                text += word() + " " + sentence(1, 6) + end();
            text += "~" + end();
        }
        return text + "|" + end();
    }

    std::string mobile(std::int32_t vnum)
    {
        std::string text = "#" + std::to_string(vnum) + end() + keywords() + sentence(2, 5) + "~"
            + end() + sentence(4, 12) + end() + "~" + end() + paragraph(m_random.between(1, 5));
        text += "U" + end() + flags("ACT") + " " + flags("AFF") + " " + number(-1000, 1000) + " "
            + one("SEX", 2) + " " + number(1, 50) + " 0 " + one("RACE", 20) + end();
        text += one("CLASS") + " " + one("POS") + " " + one("POS") + " d " + number(0, 15) + " d "
            + number(0, 15) + end();
        text += flags("LANG") + " " + one("LANG") + " " + flags("RIS") + " " + flags("RIS") + " "
            + flags("RIS") + " " + flags("PART") + " " + flags("ATCK") + " " + flags("DFND")
            + end();
        text += "0 0 0" + end() + one("SIZE") + " " + one("SPEED") + " " + one("BODY") + " "
            + one("POS") + " " + number(0, 99) + " " + number(0, 99) + " " + number(0, 99) + end();
        for (int n = m_random.between(0, 3); n > 0; --n)
            text += "% " + number(1, 14) + " 0 '" + word() + "'~" + end();
        return text + programs();
    }

    std::string object(std::int32_t vnum)
    {
        std::string text = "#" + std::to_string(vnum) + end() + keywords() + sentence(2, 4) + "~"
            + end() + sentence(4, 10) + "~" + end() + "~" + end();
        text += one("ITEM", 30) + " " + flags("ITEM") + " " + flags("ITEM") + " " + one("LAYER")
            + " " + number(0, 9) + " " + number(0, 99) + " " + one("WEAPON") + " " + number(1, 50)
            + " " + number(1, 9999) + " " + number(0, 999) + " " + one("MATERIAL") + " "
            + one("COND") + " " + one("QUALITY") + end();
        for (int n = m_random.between(0, 3); n > 0; --n)
            text += "A " + one("APPLY", 30) + " " + number(-5, 10) + end();
        for (int n = m_random.between(0, 2); n > 0; --n)
            text += "E" + end() + keywords() + paragraph(m_random.between(1, 3));
        return text + programs();
    }

    std::string room(std::int32_t vnum, std::int32_t first, int records)
    {
        std::string text = "#" + std::to_string(vnum) + end() + sentence(1, 4) + "~" + end()
            + paragraph(m_random.between(1, 6));
        text += "0 " + flags("ROOM") + " " + one("SECT") + " 0 0 0" + end();
        // Exits in distinct directions to rooms of the area, so that no door is doubled.
        const int exits = m_random.between(1, 4);
        const int firstDirection = m_random.between(0, 9 - exits);
        for (int n = 0; n < exits; ++n) {
            text += "D" + std::to_string(firstDirection + n) + end()
                + paragraph(m_random.between(0, 1)) + (m_random.chance(30) ? word() : std::string())
                + "~" + end();
            text += flags("EX") + " " + number(0, 1) + " "
                + std::to_string(first + static_cast<std::int32_t>(m_random.below(records))) + " "
                + one("EXIT") + end();
        }
        m_exitDirections.push_back(firstDirection);
        for (int n = m_random.between(0, 2); n > 0; --n)
            text += "E" + end() + keywords() + paragraph(m_random.between(1, 3));
        return text + programs() + "S" + end();
    }

    std::string reset(std::int32_t vnum, std::int32_t first, int records)
    {
        const auto anyOf = [&] {
            return std::to_string(first + static_cast<std::int32_t>(m_random.below(records)));
        };
        const std::string v = std::to_string(vnum);
        std::string text = "M 0 " + v + " " + number(1, 5) + " " + anyOf() + end();
        if (m_random.chance(60))
            text += "E 0 " + anyOf() + " 0 " + one("WEAR", 20) + end();
        if (m_random.chance(40))
            text += "G 0 " + anyOf() + " 0" + end();
        if (m_random.chance(40))
            text += "O 0 " + anyOf() + " 0 " + anyOf() + end();
        if (m_random.chance(20))
            text += "P 0 " + anyOf() + " 0 " + anyOf() + end();
        if (m_random.chance(30))
            text += "D 0 " + v + " " + std::to_string(m_exitDirections[vnum - first]) + " "
                + one("DOOR", 2) + end();
        if (m_random.chance(5))
            text += "* " + sentence(2, 8) + end();
        return text;
    }

    VariedAreaOptions m_options;
    Random m_random;
    std::map<std::string, std::vector<std::string>> m_families;
    std::vector<std::string> m_familyNames;
    std::vector<int> m_exitDirections;  // the first exit's direction of each room so far
    int m_unknownNames = 0;
    std::string m_area;
};

inline std::string generateVariedArea(const VariedAreaOptions &options,
                                      const zq::BitvectorList &names)
{
    return VariedAreaWriter(options, names).write();
}

}  // namespace bench
