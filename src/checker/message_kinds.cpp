/*
 * Ties each report message to a stable key, in both directions that are needed. Kind_written_with
 * goes from the format string the code prints with to the key, by exact lookup; Message_kind_of
 * goes from finished text back to its kind, by matching it against the formats. Both draw on
 * kEntries, which All_kinds turns once into the MessageKind list that the public functions hand
 * out. That list and the table last as long as the program, so the spans, views and pointers
 * returned stay valid.
 */
#include "message_kinds.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_map>

namespace zq {
namespace {

// A kind and the formats its message prints as: one, or two that say the same thing. A
// message the code writes in pieces names the format of its first piece, its opening.
struct Entry {
    std::string_view key;
    // An empty second element means the kind has one format; count() relies on this, so a real
    // format must not be empty.
    std::array<std::string_view, 2> formats;
    // Empty unless the message is written in pieces. When set, Kind_written_with knows the kind by
    // this text alone, while the full format still serves to match finished messages.
    std::string_view opening;

    constexpr Entry(std::string_view k, std::string_view format)
        : key(k)
        , formats{format, {}}
    { }
    constexpr Entry(std::string_view k, std::string_view format, std::string_view other)
        : key(k)
        , formats{format, other}
    { }
    // A type of its own, because an opening given as a plain string would pick the constructor
    // that takes a second format.
    struct Opening {
        std::string_view format;
    };
    constexpr Entry(std::string_view k, std::string_view format, Opening first)
        : key(k)
        , formats{format, {}}
        , opening(first.format)
    { }
    constexpr std::size_t count() const { return formats[1].empty() ? 1 : 2; }
};

// In the order of the readers, then the summary lines, then the world's.
constexpr Entry kEntries[] = {
    {"fread_line.eof", "fread_line: EOF encountered on read.\n\r"},
    {"fread_line.line-too-long", "fread_line: line too long\n\r"},
    {"Fread_word.word-too-long", "Fread_word: word '%.10s' too long.\n"},
    {"Fread_string.eof", "Fread_string: EOF\n"},
    {"Fread_string.string-too-long", "Fread_string: string too long.\n"},
    // Both quote the bad token.
    {"Fread_number.bad-format", "Fread_number: bad format '%s'.\n",
     "Fread_number: bad format '%c%s'.\n"},
    {"Boot_db.cannot-open", "Boot_db: cannot open %s: %s\n"},
    {"Boot_db.no-section-mark", "Boot_db: # not found.\n"},
    {"Boot_db.bad-section-name", "Boot_db: bad section name.\n"},
    {"Load_flags.bad-line", "Load_flags: bad line.\n"},
    {"Load_ranges.eof", "Load_ranges: EOF before '$'.\n"},
    {"Load_helps.eof", "Load_helps: EOF before '$' entry.\n"},
    {"Load_justice.eof", "Load_justice: EOF before '$'.\n"},
    {"Load_mobiles.bad-program-block", "Load_mobiles: bad MOBPROG.\n"},
    {"Load_mudprogs.bad-command", "Load_mudprogs: bad command '%c'."},
    {"Load_specials.bad-letter", "Load_specials: letter '%c' not *MS.\n"},
    {"Load_mobiles.no-record-mark", "Load_mobiles: # not found.\n"},
    {"Load_mobiles.vnum-repeated", "Load_mobiles: vnum %d repeated.\n"},
    {"Load_mobiles.bad-kind-letter", "Load_mobiles: vnum %d: letter '%c' not S or U."},
    {"Load_mobiles.tough-mob-error", "Load_mobiles:  ERROR: tough mob %d.\n"},
    {"Load_mobiles.tough-mob-warning", "Load_mobiles:  WARNING: tough mob %d.\n"},
    {"Load_mobiles.storeroom-set", "Load_mobiles:  WARNING: Storeroom value set: %d.\n"},
    {"Load_mobiles.wage-set", "Load_mobiles:  WARNING: Wage value set: %d.\n"},
    {"Load_mobiles.hirepool-set", "Load_mobiles:  WARNING: Hirepool value set: %d.\n"},
    // The skill's name and the levels follow in pieces of their own.
    {"Load_mobiles.train-level-error", "Load_mobiles:  ERROR: %s %d Train level: %d.\n",
     Entry::Opening{"Load_mobiles:  ERROR: "}},
    {"Load_mobiles.train-level-warning", "Load_mobiles:  WARNING: %s %d Train level: %d.\n",
     Entry::Opening{"Load_mobiles:  WARNING: "}},
    {"Load_objects.no-record-mark", "Load_objects: # not found.\n"},
    {"Load_objects.vnum-repeated", "Load_objects: vnum %d repeated.\n"},
    {"Load_rooms.no-record-mark", "Load_rooms: # not found.\n"},
    {"Load_rooms.vnum-repeated", "Load_rooms: vnum %d repeated.\n"},
    {"Fread_rooms.map-y-out-of-range", "Fread_rooms: map y (%d) out of range.\n"},
    {"Fread_rooms.map-x-out-of-range", "Fread_rooms: map x (%d) out of range.\n"},
    {"Fread_rooms.bad-door-number", "Fread_rooms: vnum %d has bad dor number.\n"},
    {"Fread_rooms.same-direction", "Fread_rooms: WARNING: vnum %d has same dir number.\n"},
    // The stray letter follows on a line of its own, joined to the message in a finding.
    {"Load_rooms.bad-part-letter", "Load_rooms: vnum %d has flag not 'DES'.\n%c\n",
     Entry::Opening{"Load_rooms: vnum %d has flag not 'DES'.\n"}},
    {"Load_resets.bad-room", "Load_resets: bad room #%d\n"},
    {"Load_resets.bad-door-exit", "Load_resets: bad exit #%d (%d)\n"},
    {"Load_resets.bad-exit", "Load_resets: bad exit #%d\n"},
    {"Load_resets.object-in-limbo", "Load_resets: WARNING: object in LIMBO #%d\n"},
    {"Load_resets.object-not-in-area", "Load_resets: WARNING: object not in area #%d\n"},
    {"Load_resets.mobile-in-limbo", "Load_resets: WARNING: mobile in LIMBO #%d\n"},
    {"Load_resets.mobile-not-in-area", "Load_resets: WARNING: mobile not in area #%d\n"},
    {"Load_resets.container-not-in-area", "Load_resets: WARNING: container not in area #%d\n"},
    {"Load_resets.bad-trap-object", "Load_resets: bad object #%d\n"},
    {"Load_resets.trap-neither", "Load_resets: trap neither mob nor room.\n"},
    {"Load_resets.bad-command", "Load_resets: bad command '%c'.\n"},
    // Summary lines name no reader; their key names the reader that writes them.
    {"Load_area.loaded", "Loaded Area.\n"},
    {"Load_author.loaded", "Loaded Author.\n"},
    {"Load_flags.loaded", "Loaded Flags.\n"},
    {"Load_ranges.loaded", "Loaded Ranges.\n"},
    {"Load_economy.loaded", "Loaded Economy.\n"},
    {"Load_resetmsg.loaded", "Loaded Reset Msg.\n"},
    {"Load_helps.loaded", "Loaded Helps.\n"},
    {"Load_justice.loaded", "Loaded Justice.\n"},
    {"Load_weather.loaded", "Loaded Weather.\n"},
    {"Load_shops.loaded", "Loaded Shops.\n"},
    {"Load_specials.loaded", "Loaded Specials.\n"},
    {"Load_mobiles.loaded", "Loaded %d Mobiles.\n"},
    {"Load_objects.loaded", "Loaded %d Objects.\n"},
    {"Load_rooms.loaded", "Loaded %d Rooms.\n"},
    {"Load_resets.loaded", "Loaded Resets.\n"},
    // The cross-checks of a world of areas (world_check.cpp writes them).
    {"World.exit-to-no-area", "World: room %d: exit %d leads to room %d, which no area defines.\n"},
    {"World.one-way-exit",
     "World: room %d: exit %d leads to room %d of %s, which has no exit back.\n"},
    {"World.mobile-never-reset", "World: mobile %d is loaded by no reset of the world.\n"},
    {"World.object-never-reset", "World: object %d is loaded by no reset of the world.\n"},
    {"World.keeper-not-defined", "World: %s of mobile %d, which no area defines.\n"},
    {"World.special-not-defined", "World: %s %d has a special function, but no area defines it.\n"},
    {"World.reset-other-area", "World: %c reset names %s %d, defined in %s.\n"},
    {"World.reset-no-area", "World: %c reset names %s %d, which no area defines.\n"},
    {"World.vnum-in-two-areas", "World: %s %d is also defined in %s, line %lld.\n"},
};

// The list is built on the first call, and C++ guarantees that this happens once even when threads
// race to it. It is returned by reference, so pointers to its elements can be kept.
const std::array<MessageKind, std::size(kEntries)> &All_kinds()
{
    static const std::array<MessageKind, std::size(kEntries)> kinds = [] {
        std::array<MessageKind, std::size(kEntries)> built{};
        // The span covers only the formats in use. With the unused empty one included, an empty
        // message would match it and be given a kind. The spans point into kEntries, which is
        // static, so nothing is copied or left dangling.
        for (std::size_t i = 0; i < built.size(); ++i)
            built[i] = {
                kEntries[i].key,
                std::span<const std::string_view>(kEntries[i].formats.data(), kEntries[i].count())};
        return built;
    }();
    return kinds;
}

bool Is_line_end(char c)
{
    // Some formats end in "\n\r" and others in "\n", so both characters count and a run of them is
    // handled as one.
    return c == '\n' || c == '\r';
}

// Whether message[messageAt..] is what format[formatAt..] prints. A run of line ends inside
// the format stands for the blank that joins a continued piece; line ends at its end, for
// nothing. A %s tries the longest text first and gives back one character at a time.
bool Match_from(std::string_view format, std::size_t formatAt, std::string_view message,
                std::size_t messageAt)
{
    // Each turn consumes one piece of the format and the message text it stands for. Both
    // positions only move forward; a %s is the one place where several ways are tried.
    while (formatAt < format.size()) {
        const char c = format[formatAt];
        if (Is_line_end(c)) {
            std::size_t end = formatAt;
            while (end < format.size() && Is_line_end(format[end]))
                ++end;
            // The message must come without its closing line ends: "Loaded Area." matches "Loaded
            // Area.\n", but the same text with the line feed kept does not.
            if (end == format.size())
                return messageAt == message.size();
            if (messageAt == message.size() || message[messageAt] != ' ')
                return false;
            // One blank replaces the whole run. The format "... not 'DES'.\n%c\n" therefore
            // matches "... not 'DES'. X", where %c takes the X.
            formatAt = end;
            ++messageAt;
            continue;
        }
        // A '%' that is the format's last character has no conversion behind it and is compared as
        // plain text.
        if (c != '%' || formatAt + 1 >= format.size()) {
            if (messageAt == message.size() || message[messageAt] != c)
                return false;
            ++formatAt;
            ++messageAt;
            continue;
        }
        // A conversion: %d, %lld, %c, %s or %.Ns.
        std::size_t at = formatAt + 1;
        // npos means no limit, and std::min below then picks the length of the remaining message.
        std::size_t precision = std::string_view::npos;
        if (format[at] == '.') {
            precision = 0;
            // Steps past the dot and reads the digits, so "%.10s" gives 10. A dot without digits
            // leaves 0, as in printf.
            for (++at; at < format.size() && format[at] >= '0' && format[at] <= '9'; ++at)
                precision = precision * 10 + static_cast<std::size_t>(format[at] - '0');
        }
        while (at < format.size() && format[at] == 'l')  // a wider integer prints the same
            ++at;
        // The format broke off inside a conversion, so there is nothing it could match.
        if (at >= format.size())
            return false;
        const char conversion = format[at];
        const std::size_t rest = at + 1;
        if (conversion == '%') {
            if (messageAt == message.size() || message[messageAt] != '%')
                return false;
            formatAt = rest;
            ++messageAt;
        } else if (conversion == 'c') {
            // Any one character will do, even a blank or a quote, but there must be one.
            if (messageAt == message.size())
                return false;
            formatAt = rest;
            ++messageAt;
        } else if (conversion == 'd') {
            // Takes an optional minus and then the whole run of digits, without giving any back. A
            // format with a digit straight after its %d could therefore not match; in the table a
            // %d is followed by punctuation, a blank or a line end.
            std::size_t digits = messageAt;
            if (digits < message.size() && message[digits] == '-')
                ++digits;
            const std::size_t first = digits;
            while (digits < message.size() && message[digits] >= '0' && message[digits] <= '9')
                ++digits;
            // A minus alone, or no digit at all, is not a number.
            if (digits == first)
                return false;
            formatAt = rest;
            messageAt = digits;
        } else if (conversion == 's') {
            // With "%.10s" a quoted word of eleven letters fails, because the closing quote would
            // have to follow the tenth at the latest. The subtraction can't wrap, as messageAt
            // stays within the message.
            const std::size_t longest = std::min(precision, message.size() - messageAt);
            // Runs from the longest length down to 0 inclusive; the decrement inside the test
            // keeps the unsigned counter from wrapping. For "World: %s %d is also defined ..." the
            // text shrinks until " 3001 is also defined" is left for the rest of the format. Each
            // %s nests one more call, so two in a format can cost about the square of the
            // message's length.
            for (std::size_t length = longest + 1; length-- > 0;) {
                if (Match_from(format, rest, message, messageAt + length))
                    return true;
            }
            // The recursive calls have already tried the rest of the format for every length, so
            // going on with the loop would add nothing.
            return false;
        } else {
            // A conversion not handled above fails the whole format. A table entry that uses
            // another one, such as %u, needs a branch here or its messages won't be recognised.
            return false;
        }
    }
    // The format is used up, so text left in the message means it only began like this kind.
    return messageAt == message.size();
}

}  // namespace

std::span<const MessageKind> Message_kinds()
{
    return All_kinds();
}

const MessageKind *Find_message_kind(std::string_view key)
{
    // Keys are compared whole and with case, and an unknown key gives null.
    for (const MessageKind &kind : All_kinds()) {
        if (kind.key == key)
            return &kind;
    }
    return nullptr;
}

std::string_view Kind_written_with(std::string_view format)
{
    // Built on first use. Its views point at the string literals of the table, so it owns no text.
    static const std::unordered_map<std::string_view, std::string_view> kinds = [] {
        std::unordered_map<std::string_view, std::string_view> byFormat;
        for (const Entry &entry : kEntries) {
            // A message in pieces is entered under its opening only, since the code prints with
            // that and not with the full format; looking up the full format finds nothing. emplace
            // keeps the first entry, so two kinds sharing a format would both yield the earlier
            // key.
            if (!entry.opening.empty())
                byFormat.emplace(entry.opening, entry.key);
            else
                for (std::size_t i = 0; i < entry.count(); ++i)
                    byFormat.emplace(entry.formats[i], entry.key);
        }
        return byFormat;
    }();
    const auto kind = kinds.find(format);
    // An empty view means that no kind prints with this format. The lookup is exact, so the line
    // ends must be part of `format` here, unlike in a finished message.
    return kind == kinds.end() ? std::string_view() : kind->second;
}

const MessageKind *Message_kind_of(std::string_view message)
{
    // The first kind in table order wins. Since %s accepts any text, a new entry with a loose
    // format belongs after the stricter ones it could also match.
    for (const MessageKind &kind : All_kinds()) {
        for (const std::string_view format : kind.formats) {
            if (Matches_format(format, message))
                return &kind;
        }
    }
    return nullptr;
}

bool Matches_format(std::string_view format, std::string_view message)
{
    // Starts both at their beginnings, and Match_from accepts only when both are used up, so a
    // message with extra text in front or behind does not match.
    return Match_from(format, 0, message, 0);
}

}  // namespace zq
