/*
 * Translates between the bytes of a Write file and a Document, in both directions. The file is
 * laid out in 128-byte pages: header, text, character properties, paragraph properties, fonts.
 * Reading checks the header and page order, expands the property pages into sorted spans, then
 * walks the text and looks up the spans that cover each character. Writing gathers the text and
 * its property limits, packs those into pages and fills in the header last, when the page numbers
 * are known. Limits in the file count from its start, spans from the start of the text.
 */
#include "write_file.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace wri {

namespace {

constexpr std::size_t kPage = 128;
constexpr std::uint16_t kIdent = 0xBE31;
constexpr std::uint16_t kIdentWithObjects = 0xBE32;
constexpr std::uint16_t kTool = 0xAB00;
// An entry with this offset has no stored bytes and takes the defaults. PropertyPages also uses it
// for a property not yet placed, which works because real offsets stay below 128.
constexpr std::uint16_t kDefaultProperty = 0xFFFF;
constexpr std::uint16_t kFontOnNextPage = 0xFFFF;
// A property page: the first character it covers, its entries from byte 4, the properties
// they point to packed from the end down, and the count of entries in the last byte.
constexpr std::size_t kEntriesStart = 4;
constexpr std::size_t kEntrySize = 6;
constexpr std::size_t kCountByte = kPage - 1;
constexpr std::size_t kMaxTabs = 14;

// Header words, by byte offset.
constexpr std::size_t kIdentAt = 0;
constexpr std::size_t kDtyAt = 2;
constexpr std::size_t kToolAt = 4;
constexpr std::size_t kTextEndAt = 14;  // a double word: the text's end, from the file start
constexpr std::size_t kParagraphPageAt = 18;
constexpr std::size_t kFootnotePageAt = 20;
constexpr std::size_t kSectionPageAt = 22;
constexpr std::size_t kSectionTablePageAt = 24;
constexpr std::size_t kPageTablePageAt = 26;
constexpr std::size_t kFontPageAt = 28;
constexpr std::size_t kPageCountAt = 96;

// Character properties: defaults, then the bytes a property may override.
constexpr std::array<unsigned char, 6> kDefaultCharacter = {1, 0, 24, 0, 0, 0};
// Paragraph properties: 22 bytes, then 14 tab stops of 4 bytes.
constexpr std::size_t kParagraphSize = 22 + 4 * kMaxTabs;
constexpr unsigned char kParagraphReserved = 61;
constexpr std::size_t kRunningHeadAt = 16;

unsigned Word(std::string_view bytes, std::size_t at)
{
    // Low byte first: the bytes 31 BE read as 0xBE31. The casts keep a char above 0x7F from being
    // sign-extended over the high bits. Nothing checks the range, so the caller must know that at
    // + 1 lies inside bytes.
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

std::uint32_t DoubleWord(std::string_view bytes, std::size_t at)
{
    return Word(bytes, at) | static_cast<std::uint32_t>(Word(bytes, at + 2)) << 16;
}

void PutWord(std::string &bytes, std::size_t at, unsigned value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

void PutDoubleWord(std::string &bytes, std::size_t at, std::uint32_t value)
{
    PutWord(bytes, at, value & 0xFFFF);
    PutWord(bytes, at + 2, value >> 16);
}

int Signed(unsigned word)
{
    // Indents, spacing and tab positions are 16-bit two's complement: 0xFE98 becomes -360, and
    // Twips turns -360 back into 0xFE98.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(word));
}

// ---- reading --------------------------------------------------------------------------

// A property's bytes: the defaults with the stored bytes laid over them.
template<std::size_t Size> using PropertyBytes = std::array<unsigned char, Size>;

// A run of the text, [start, end) as offsets into the text, with its property bytes.
template<std::size_t Size> struct Span {
    std::uint32_t start;
    std::uint32_t end;
    PropertyBytes<Size> property;
};

// The spans of the property pages from page `first` to before page `last`; false when a page
// is unsound.
template<std::size_t Size>
bool ReadPropertyPages(std::string_view bytes, unsigned first, unsigned last, std::uint32_t textEnd,
                       const PropertyBytes<Size> &defaults, std::vector<Span<Size>> &spans)
{
    // Text begins after the header, so the first span starts at file offset 128. An entry holds
    // only its end; its start is the previous entry's end, carried across pages. The start stored
    // in a page's first four bytes is not consulted.
    std::uint32_t covered = kPage;
    for (unsigned page = first; page < last; ++page) {
        const std::string_view data = bytes.substr(page * kPage, kPage);
        const unsigned count = static_cast<unsigned char>(data[kCountByte]);
        if (kEntriesStart + count * kEntrySize > kCountByte)
            return false;
        for (unsigned entry = 0; entry < count; ++entry) {
            const std::size_t at = kEntriesStart + entry * kEntrySize;
            const std::uint32_t limit = DoubleWord(data, at);
            const unsigned offset = Word(data, at + 4);
            // A limit may equal the previous one, giving an empty span, but may not go back or
            // pass the text's end. This keeps the spans sorted for PropertyAt and the subtraction
            // of kPage below from wrapping.
            if (limit < covered || limit > textEnd)
                return false;
            PropertyBytes<Size> property = defaults;
            if (offset != kDefaultProperty) {
                // Offsets count from byte 4 of the page, so 120 points to byte 124. A length byte
                // stands there, and the property after it must end before the count byte.
                const std::size_t start = kEntriesStart + offset;
                if (start >= kCountByte)
                    return false;
                const std::size_t length = static_cast<unsigned char>(data[start]);
                if (start + 1 + length > kCountByte)
                    return false;
                for (std::size_t i = 0; i < std::min(length, Size); ++i)
                    property[i] = static_cast<unsigned char>(data[start + 1 + i]);
            }
            spans.push_back({covered - static_cast<std::uint32_t>(kPage),
                             limit - static_cast<std::uint32_t>(kPage), property});
            covered = limit;
        }
    }
    return true;
}

CharacterFormat CharacterFromBytes(const PropertyBytes<6> &bytes)
{
    CharacterFormat format;
    format.bold = (bytes[1] & 0x01) != 0;
    format.italic = (bytes[1] & 0x02) != 0;
    // The font index has nine bits: the low six sit above bold and italic in byte 1, the high
    // three in byte 4. Font 70, which is 64 + 6, has 6 << 2 in byte 1 and 1 in byte 4.
    format.font = (bytes[1] >> 2) | (bytes[4] & 0x07) << 6;
    format.halfPoints = bytes[2];
    format.underline = (bytes[3] & 0x01) != 0;
    format.pageNumber = (bytes[3] & 0x40) != 0;
    format.position = static_cast<signed char>(bytes[5]);
    return format;
}

ParagraphFormat ParagraphFromBytes(const PropertyBytes<kParagraphSize> &bytes)
{
    const std::string_view view(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    ParagraphFormat format;
    format.alignment = static_cast<Alignment>(bytes[1] & 0x03);
    format.rightIndent = Signed(Word(view, 4));
    format.leftIndent = Signed(Word(view, 6));
    format.firstIndent = Signed(Word(view, 8));
    format.lineSpacing = Signed(Word(view, 10));
    for (std::size_t tab = 0; tab < kMaxTabs; ++tab) {
        const std::size_t at = 22 + tab * 4;
        const int position = Signed(Word(view, at));
        // Position 0 ends the list; slots after it are not read even when filled.
        if (position == 0)
            break;
        format.tabs.push_back({position, (bytes[at + 2] & 0x07) == 3});
    }
    return format;
}

PropertyBytes<kParagraphSize> DefaultParagraphBytes()
{
    PropertyBytes<kParagraphSize> bytes{};
    bytes[0] = kParagraphReserved;
    bytes[10] = 240;
    return bytes;
}

bool ReadFonts(std::string_view bytes, unsigned page, unsigned pageCount, std::vector<Font> &fonts)
{
    if (page >= pageCount)
        return true;
    std::size_t at = page * kPage;
    const std::size_t end = pageCount * kPage;
    if (at + 2 > end)
        return false;
    const unsigned count = Word(bytes, at);
    at += 2;
    // The count or an entry of size 0 ends the table, whichever comes first. Other passes move at
    // forward, so a count that is too high runs into the range checks.
    while (fonts.size() < count) {
        if (at + 2 > end)
            return false;
        const unsigned size = Word(bytes, at);
        if (size == 0)
            break;
        if (size == kFontOnNextPage) {
            at = (at / kPage + 1) * kPage;
            continue;
        }
        // The size leaves out its own word but covers the family byte and the name's closing zero,
        // hence at least 2.
        if (at + 2 + size > end || size < 2)
            return false;
        Font font;
        font.family = static_cast<FontFamily>(static_cast<unsigned char>(bytes[at + 2]) & 0xF0);
        const std::string_view name = bytes.substr(at + 3, size - 1);
        font.name = std::string(name.substr(0, name.find('\0')));
        fonts.push_back(font);
        at += 2 + size;
    }
    return true;
}

// The format that covers text offset `at`; the default past the last span.
template<std::size_t Size>
const PropertyBytes<Size> &PropertyAt(const std::vector<Span<Size>> &spans, std::uint32_t at,
                                      const PropertyBytes<Size> &defaults)
{
    // Finds the first span that ends beyond at: with [0, 5) and [5, 9), offset 5 gives the second,
    // and empty spans are passed over. The result refers into spans or to defaults, so both must
    // outlive it.
    const auto span =
        std::upper_bound(spans.begin(), spans.end(), at,
                         [](std::uint32_t offset, const Span<Size> &s) { return offset < s.end; });
    return span == spans.end() ? defaults : span->property;
}

// ---- writing --------------------------------------------------------------------------

PropertyBytes<6> CharacterToBytes(const CharacterFormat &format)
{
    PropertyBytes<6> bytes = kDefaultCharacter;
    // Clamping gives the nearest value the field can hold, so font 600 is stored as 511 rather
    // than losing its high bits.
    const int font = std::clamp(format.font, 0, 511);
    bytes[1] = static_cast<unsigned char>((format.bold ? 0x01 : 0) | (format.italic ? 0x02 : 0)
                                          | (font & 0x3F) << 2);
    bytes[2] = static_cast<unsigned char>(std::clamp(format.halfPoints, 2, 254));
    bytes[3] =
        static_cast<unsigned char>((format.underline ? 0x01 : 0) | (format.pageNumber ? 0x40 : 0));
    bytes[4] = static_cast<unsigned char>(font >> 6);
    bytes[5] = static_cast<unsigned char>(
        static_cast<signed char>(std::clamp(format.position, -128, 127)));
    return bytes;
}

unsigned Twips(int value)
{
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(value, -32768, 32767)));
}

PropertyBytes<kParagraphSize> ParagraphToBytes(const ParagraphFormat &format)
{
    PropertyBytes<kParagraphSize> bytes = DefaultParagraphBytes();
    // PutWord needs a string, so the bytes are edited in a copy. Bytes not set here keep their
    // defaults, which lets StoredProperty shorten the result.
    std::string view(bytes.size(), '\0');
    std::copy(bytes.begin(), bytes.end(), view.begin());
    view[1] = static_cast<char>(format.alignment);
    PutWord(view, 4, Twips(format.rightIndent));
    PutWord(view, 6, Twips(format.leftIndent));
    PutWord(view, 8, Twips(format.firstIndent));
    PutWord(view, 10, Twips(format.lineSpacing));
    std::size_t tab = 0;
    for (const TabStop &stop : format.tabs) {
        // A position of 0 would read back as the end of the list, so writing ends at the first
        // stop that is not positive.
        if (tab == kMaxTabs || stop.position <= 0)
            break;
        const std::size_t at = 22 + tab++ * 4;
        PutWord(view, at, Twips(stop.position));
        view[at + 2] = stop.decimal ? 3 : 0;
    }
    std::copy(view.begin(), view.end(), bytes.begin());
    return bytes;
}

// The stored form of a property: its bytes up to the last that differs from the defaults.
template<std::size_t Size>
std::string StoredProperty(const PropertyBytes<Size> &bytes, const PropertyBytes<Size> &defaults)
{
    // Only the tail can go, since the reader lays stored bytes over the defaults from byte 0. Bold
    // alone gives 1, 1, 24, 0, 0, 0 and is stored as 1, 1. A property equal to the defaults
    // becomes empty, and PropertyPages writes kDefaultProperty for it.
    std::size_t length = Size;
    while (length > 0 && bytes[length - 1] == defaults[length - 1])
        --length;
    return std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// Property pages for (text limit, stored property) entries, each limit a file offset.
std::string PropertyPages(const std::vector<std::pair<std::uint32_t, std::string>> &entries)
{
    std::string pages;
    std::size_t next = 0;
    std::uint32_t first = kPage;
    // Each pass fills one page. The longest property is 78 bytes plus its length byte, so an empty
    // page has room for at least one entry (10 + 79 is below 127) and the loop always advances.
    while (next < entries.size()) {
        std::string page(kPage, '\0');
        PutDoubleWord(page, 0, first);
        std::size_t count = 0;
        std::size_t propertiesStart = kCountByte;  // properties grow down from here
        std::vector<std::pair<std::string, std::size_t>> placed;
        while (next < entries.size()) {
            const std::string &property = entries[next].second;
            std::size_t offset = kDefaultProperty;
            std::size_t needed = kEntrySize;
            if (!property.empty()) {
                // Equal properties in one page share a single copy, and a repeat costs only its
                // six-byte entry. Offsets hold within their page, so placed starts empty for each.
                const auto same = std::find_if(placed.begin(), placed.end(),
                                               [&](const auto &p) { return p.first == property; });
                if (same != placed.end())
                    offset = same->second;
                else
                    needed += 1 + property.size();
            }
            // Entries grow up while properties grow down, and the page is full when they would
            // overlap. The entry that does not fit stays at next and opens the following page.
            const std::size_t entriesEnd = kEntriesStart + (count + 1) * kEntrySize;
            if (entriesEnd + (needed - kEntrySize) > propertiesStart)
                break;
            if (!property.empty() && offset == kDefaultProperty) {
                // On an empty page the bold property 1, 1 takes three bytes below 127: its length
                // goes to byte 124, its bytes to 125 and 126, and its offset is 120.
                propertiesStart -= 1 + property.size();
                page[propertiesStart] = static_cast<char>(property.size());
                std::copy(property.begin(), property.end(),
                          page.begin() + static_cast<std::ptrdiff_t>(propertiesStart) + 1);
                offset = propertiesStart - kEntriesStart;
                placed.emplace_back(property, offset);
            }
            const std::size_t at = kEntriesStart + count * kEntrySize;
            PutDoubleWord(page, at, entries[next].first);
            PutWord(page, at + 4, static_cast<unsigned>(offset));
            first = entries[next].first;
            ++count;
            ++next;
        }
        page[kCountByte] = static_cast<char>(count);
        pages += page;
    }
    return pages;
}

std::string FontPages(const std::vector<Font> &fonts)
{
    std::string table(2, '\0');
    PutWord(table, 0, static_cast<unsigned>(fonts.size()));
    for (const Font &font : fonts) {
        const std::string name = font.name.substr(0, kPage - 8);
        const std::size_t size = 1 + name.size() + 1;
        // An entry never crosses a page: the rest of the page is marked and skipped.
        if (table.size() % kPage + 2 + size + 2 > kPage) {
            table += std::string(2, '\0');
            PutWord(table, table.size() - 2, kFontOnNextPage);
            table.resize((table.size() / kPage + 1) * kPage, '\0');
        }
        std::string entry(2, '\0');
        PutWord(entry, 0, static_cast<unsigned>(size));
        entry += static_cast<char>(font.family);
        entry += name;
        entry += '\0';
        table += entry;
    }
    table += std::string(2, '\0');  // an entry of size 0 ends the table
    table.resize((table.size() + kPage - 1) / kPage * kPage, '\0');
    return table;
}

}  // namespace

bool HasWriteHeader(std::string_view bytes)
{
    // This must come first: the header reads here and in ReadWriteFile do no range checks of their
    // own.
    if (bytes.size() < kPage)
        return false;
    const unsigned ident = Word(bytes, kIdentAt);
    return (ident == kIdent || ident == kIdentWithObjects) && Word(bytes, kDtyAt) == 0
        && Word(bytes, kToolAt) == kTool;
}

std::optional<Document> ReadWriteFile(std::string_view bytes)
{
    if (!HasWriteHeader(bytes))
        return std::nullopt;
    const std::uint32_t textEnd = DoubleWord(bytes, kTextEndAt);
    // No header word is read for the character pages: they start at the first page boundary at or
    // after the text's end, so an end of 300 gives page 3.
    const unsigned characterPage = (textEnd + kPage - 1) / kPage;
    const unsigned paragraphPage = Word(bytes, kParagraphPageAt);
    const unsigned footnotePage = Word(bytes, kFootnotePageAt);
    const unsigned fontPage = Word(bytes, kFontPageAt);
    const unsigned pageCount = Word(bytes, kPageCountAt);
    const std::array<unsigned, 7> order = {characterPage,
                                           paragraphPage,
                                           footnotePage,
                                           Word(bytes, kSectionPageAt),
                                           Word(bytes, kSectionTablePageAt),
                                           Word(bytes, kPageTablePageAt),
                                           fontPage};
    // Each section ends where the next begins, so page numbers may repeat, meaning an empty
    // section, but not fall. Holding the last against the page count, and the count against the
    // file's length, keeps the page reads below inside bytes.
    if (textEnd < kPage || !std::is_sorted(order.begin(), order.end()) || fontPage > pageCount
        || pageCount * kPage > bytes.size())
        return std::nullopt;

    std::vector<Span<6>> characters;
    std::vector<Span<kParagraphSize>> paragraphs;
    const PropertyBytes<kParagraphSize> defaultParagraph = DefaultParagraphBytes();
    Document document;
    if (!ReadPropertyPages(bytes, characterPage, paragraphPage, textEnd, kDefaultCharacter,
                           characters)
        || !ReadPropertyPages(bytes, paragraphPage, footnotePage, textEnd, defaultParagraph,
                              paragraphs)
        || !ReadFonts(bytes, fontPage, pageCount, document.fonts))
        return std::nullopt;

    const std::string_view text = bytes.substr(kPage, textEnd - kPage);
    Paragraph paragraph;
    bool paragraphOpen = false;
    for (std::uint32_t at = 0; at < text.size(); ++at) {
        const auto &paragraphBytes = PropertyAt(paragraphs, at, defaultParagraph);
        // Running heads and pictures are not body text.
        const bool body = paragraphBytes[kRunningHeadAt] == 0;
        const char character = text[at];
        if (character == '\r')
            continue;
        // The line feed ends a paragraph, and the property that covers it formats the whole
        // paragraph. Two line feeds with no text between them give an empty one.
        if (character == '\n') {
            if (body) {
                paragraph.format = ParagraphFromBytes(paragraphBytes);
                document.paragraphs.push_back(std::move(paragraph));
            }
            paragraph = Paragraph();
            paragraphOpen = false;
            continue;
        }
        if (!body)
            continue;
        paragraphOpen = true;
        CharacterFormat format = CharacterFromBytes(PropertyAt(characters, at, kDefaultCharacter));
        // Keeps a pageNumber run to kPageNumber characters alone; others under that property stay
        // as ordinary text.
        if (format.pageNumber && character != kPageNumber)
            format.pageNumber = false;
        AppendText(paragraph, format, std::string(1, character));
    }
    // Text that ends without a line feed still yields its last paragraph. paragraphOpen implies at
    // least one character, so size() - 1 cannot wrap.
    if (paragraphOpen) {
        paragraph.format = ParagraphFromBytes(
            PropertyAt(paragraphs, static_cast<std::uint32_t>(text.size()) - 1, defaultParagraph));
        document.paragraphs.push_back(std::move(paragraph));
    }
    return document;
}

std::optional<std::string> WriteWriteFile(const Document &document)
{
    std::string text;
    std::vector<std::pair<std::uint32_t, std::string>> characterEntries;
    std::vector<std::pair<std::uint32_t, std::string>> paragraphEntries;
    const PropertyBytes<kParagraphSize> defaultParagraph = DefaultParagraphBytes();
    // File offset of the end of the text so far, computed afresh at each call: a first run of two
    // letters ends at 130 and its line end at 132.
    const auto limit = [&text] { return static_cast<std::uint32_t>(kPage + text.size()); };
    for (const Paragraph &paragraph : document.paragraphs) {
        for (const TextRun &run : paragraph.runs) {
            if (run.text.empty())
                continue;
            text += run.text;
            characterEntries.emplace_back(
                limit(), StoredProperty(CharacterToBytes(run.format), kDefaultCharacter));
        }
        text += "\r\n";
        // The line end has its own default entry; without it, those two characters would fall into
        // the next run's span.
        characterEntries.emplace_back(limit(), std::string());
        paragraphEntries.emplace_back(
            limit(), StoredProperty(ParagraphToBytes(paragraph.format), defaultParagraph));
    }
    const std::uint32_t textEnd = limit();
    std::string bytes(kPage, '\0');
    bytes += text;
    // The reader rounds the text's end up to find the character pages, so they must start on this
    // boundary. textEnd was taken earlier and leaves the padding out.
    bytes.resize((bytes.size() + kPage - 1) / kPage * kPage, '\0');
    bytes += PropertyPages(characterEntries);
    const unsigned paragraphPage = static_cast<unsigned>(bytes.size() / kPage);
    bytes += PropertyPages(paragraphEntries);
    const unsigned fontPage = static_cast<unsigned>(bytes.size() / kPage);
    bytes += FontPages(document.fonts);
    // Page numbers are words.
    if (bytes.size() / kPage > 0xFFFF)
        return std::nullopt;

    // The word at kDtyAt keeps the zero it was created with, which HasWriteHeader requires.
    PutWord(bytes, kIdentAt, kIdent);
    PutWord(bytes, kToolAt, kTool);
    PutDoubleWord(bytes, kTextEndAt, textEnd);
    PutWord(bytes, kParagraphPageAt, paragraphPage);
    // No footnotes, sections or page table: their pages are where the font table starts.
    for (std::size_t at :
         {kFootnotePageAt, kSectionPageAt, kSectionTablePageAt, kPageTablePageAt, kFontPageAt})
        PutWord(bytes, at, fontPage);
    // Counted after the font pages are added, because ReadFonts takes it as the end of its table.
    PutWord(bytes, kPageCountAt, static_cast<unsigned>(bytes.size() / kPage));
    return bytes;
}

void AppendText(Paragraph &paragraph, const CharacterFormat &format, const std::string &text)
{
    if (text.empty())
        return;
    // Only the last run is compared, which keeps the text in order, and every field of the format
    // must match. ReadWriteFile relies on this joining, as it adds one character at a time.
    if (!paragraph.runs.empty() && paragraph.runs.back().format == format)
        paragraph.runs.back().text += text;
    else
        paragraph.runs.push_back({format, text});
}

}  // namespace wri
