/*
 * Turns the reading map of a checked document into JSON for semantic tokens, outline, folds,
 * completion and the stop hint, and into Markdown for hovers. Places from the map go out through
 * rangeOf or TokenWriter, and a client's position comes in through byteAt. For tokens, classOf
 * turns a role into a number that indexes the legend, and TokenWriter cuts the token into lines
 * and encodes it relative to the one before, so tokens have to be added in file order. Names and
 * messages of the checker are converted from Windows-1252 before they enter the output. The
 * functions keep no state between calls.
 */
#include "lsp/map_features.h"

#include "checker/map_lookup.h"

#include <algorithm>

namespace zq::lsp {
namespace {

using nlohmann::json;

// The legend's types, in the order of their numbers.
enum TokenType {
    kKeyword,      // a section keyword, "#$"
    kVariable,     // a vnum: defined (with the declaration modifier) or referred to
    kString,       // a string and its "~"
    kNumber,       // a number
    kEnumMember,   // a named constant
    kUnknownName,  // a name the list does not hold
    kComment,      // text the reader passes over
    kOperator,     // a letter that marks a part of a record
    kFunction,     // a word: a trigger, a special's function, a line read whole
    kUnread,       // text after the place where reading stops
};
// Modifiers are a bit set: bit 0 stands for the first name in the legend's tokenModifiers, so a
// second modifier would be 2.
constexpr unsigned kDeclaration = 1;

struct TokenClass {
    int type;
    unsigned modifiers;
};

// kUnread does not come from here, as it belongs to no token of the map; Semantic_tokens adds it
// for the rest of the text.
TokenClass classOf(TokenRole role)
{
    switch (role) {
    case TokenRole::SectionKeyword:
    case TokenRole::EndMark:
        return {kKeyword, 0};
    case TokenRole::VnumDefinition:
        return {kVariable, kDeclaration};
    case TokenRole::VnumReference:
        return {kVariable, 0};
    case TokenRole::String:
    case TokenRole::Tilde:
        return {kString, 0};
    case TokenRole::Number:
        return {kNumber, 0};
    case TokenRole::NamedConstant:
        return {kEnumMember, 0};
    case TokenRole::UnknownName:
        return {kUnknownName, 0};
    case TokenRole::Letter:
        return {kOperator, 0};
    case TokenRole::Word:
        return {kFunction, 0};
    case TokenRole::Skipped:
        break;
    }
    return {kComment, 0};
}

// Appends the pieces of a byte range, one per line, in the protocol's relative form.
class TokenWriter {
public:
    // Both bounds are lines of the client's text, counted from 0, and both are included.
    TokenWriter(const CheckedDocument &document, std::size_t first, std::size_t last)
        : m_document(document)
        , m_first(first)
        , m_last(last)
    { }

    void add(std::size_t fromByte, std::size_t toByte, TokenClass token)
    {
        const std::size_t from = m_document.checker.textOffset(fromByte);
        const std::size_t to = m_document.checker.textOffset(toByte);
        for (Position start = m_document.text.positionAt(from); start.line <= m_last;) {
            // A token that ends with its line's end has `to` at the start of the next line, where
            // nothing of it is left.
            if (m_document.text.lineStart(start.line) >= to && start.character == 0)
                break;
            const std::size_t lineEnd = m_document.text.lineEnd(start.line);
            // Stopping at the line's end keeps the line break out of the piece.
            const Position end = m_document.text.positionAt(std::min(to, lineEnd));
            // Lines before the first wanted one are walked but not written, and an empty line
            // gives no piece. The length is a difference of characters, the client's unit, and not
            // of bytes.
            if (start.line >= m_first && end.character > start.character)
                push(start, end.character - start.character, token);
            if (to <= lineEnd || start.line + 1 >= m_document.text.lineCount())
                break;
            start = {start.line + 1, 0};
        }
    }

    // Moves the data out, so it is the last call on a writer.
    json take() { return std::move(m_data); }

private:
    void push(Position start, std::size_t length, TokenClass token)
    {
        const std::size_t line = start.line - m_line;
        const std::size_t character = line == 0 ? start.character - m_character : start.character;
        for (const std::size_t value :
             {line, character, length, std::size_t(token.type), std::size_t(token.modifiers)})
            m_data.push_back(value);
        m_line = start.line;
        m_character = start.character;
    }

    const CheckedDocument &m_document;
    std::size_t m_first;
    std::size_t m_last;
    std::size_t m_line = 0;
    std::size_t m_character = 0;
    json m_data = json::array();
};

json rangeOf(const CheckedDocument &document, std::size_t fromByte, std::size_t toByte)
{
    return document.lines.range(fromByte, toByte);
}

}  // namespace

// An unnamed record gets no trailing space: vnum 3001 alone gives "#3001".
std::string Record_symbol_name(std::int32_t vnum, const std::string &name)
{
    return "#" + std::to_string(vnum) + (name.empty() ? "" : " " + name);
}

int Symbol_kind_of(VnumKind kind)
{
    // Numbers of the protocol's SymbolKind; rooms take the last one, by way of the fall through to
    // the end.
    constexpr int kClass = 5, kObject = 19, kStruct = 23;
    switch (kind) {
    case VnumKind::Mobile:
        return kClass;
    case VnumKind::Object:
        return kObject;
    case VnumKind::Room:
        break;
    }
    return kStruct;
}

// Goes the opposite way to textOffset: from a position to an offset in the client's text, then to
// the checker's byte.
std::size_t CheckedDocument::byteAt(Position position) const
{
    return checker.byteOffset(text.offsetAt(position));
}

// A type's place in this list is its number in TokenType, so a new type goes into both at the same
// place.
json Semantic_token_legend()
{
    return {{"tokenTypes",
             {"keyword", "variable", "string", "number", "enumMember", "unknownName", "comment",
              "operator", "function", "unread"}},
            {"tokenModifiers", {"declaration"}}};
}

json Semantic_tokens(const CheckedDocument &document, std::size_t first, std::size_t last)
{
    TokenWriter writer(document, first, last);
    // A token that began on an earlier line but reaches past this byte is still found; the writer
    // then leaves out its earlier lines.
    const std::size_t firstByte = document.byteAt({first, 0});
    const ReadingMap &map = document.map;
    // Tokens are in file order: start at the first that ends after the range's start.
    for (std::size_t index = map.firstTokenEndingAfter(firstByte); index < map.tokenCount();
         ++index) {
        const MapToken token = map.token(index);
        // With the default `last`, the largest size_t, no line is greater and the loop runs to the
        // last token.
        if (document.text.positionAt(document.checker.textOffset(token.offset)).line > last)
            break;
        writer.add(token.offset, token.offset + token.length, classOf(token.role));
    }
    const std::size_t size = document.checker.bytes().size();
    // Added after the tokens because the writer needs ascending places; its line limit also cuts
    // this piece to the wanted range.
    if (document.map.stop().offset < size)
        writer.add(document.map.stop().offset, size, {kUnread, 0});
    return {{"data", writer.take()}};
}

json Document_symbols(const CheckedDocument &document)
{
    const ReadingMap &map = document.map;
    json sections = json::array();
    // One entry is pushed for each section, with none left out, so that a record's section number
    // can index the array below.
    for (const MapSection &section : map.sections()) {
        // The 1 is for the "#": a section at byte 100 with the keyword "ROOMS" has its keyword end
        // at 106. The clamp below keeps the selection inside the section, as the protocol
        // requires.
        const std::size_t keywordEnd = section.begin + 1 + section.keyword.size();
        sections.push_back(
            {{"name", "#" + Utf8_of_windows_1252(section.keyword)},
             {"kind", 3},
             {"range", rangeOf(document, section.begin, section.end)},
             {"selectionRange",
              rangeOf(document, section.begin, std::min<std::size_t>(keywordEnd, section.end))},
             {"children", json::array()}});
    }
    for (const MapRecord &record : map.records()) {
        // A record whose number matches no section has no parent to hang under and is left out.
        if (record.section >= sections.size())
            continue;
        const std::optional<MapToken> vnum = map.tokenAt(record.begin);
        // Without a token at the record's start the selection is an empty range there.
        const std::size_t vnumEnd = vnum ? vnum->offset + vnum->length : record.begin;
        sections[record.section]["children"].push_back(
            {{"name", Record_symbol_name(record.vnum, Utf8_of_windows_1252(record.name))},
             {"detail", Vnum_kind_name(record.kind)},
             {"kind", Symbol_kind_of(record.kind)},
             {"range", rangeOf(document, record.begin, record.end)},
             {"selectionRange", rangeOf(document, record.begin, vnumEnd)}});
    }
    return sections;
}

json Folding_ranges(const CheckedDocument &document)
{
    json folds = json::array();
    const auto fold = [&](std::size_t begin, std::size_t end) {
        // Besides dropping empty ranges, this keeps `end - 1` from wrapping when end is 0.
        if (end <= begin)
            return;
        // `end` is exclusive, so the last byte inside is used: a record whose final line feed is
        // byte 19 has its end at 20, which is already on the next line.
        const json range = rangeOf(document, begin, end - 1);
        const std::size_t first = range["start"]["line"], last = range["end"]["line"];
        if (last > first)
            folds.push_back({{"startLine", first}, {"endLine", last}, {"kind", "region"}});
    };
    for (const MapSection &section : document.map.sections())
        fold(section.begin, section.end);
    for (const MapRecord &record : document.map.records())
        fold(record.begin, record.end);
    return folds;
}

std::string Markdown_escaped(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // The listed characters are all ASCII, so the bytes of a longer UTF-8 character do not
        // match and stay together.
        if (std::string_view("\\`*_[]<>#|~&").find(c) != std::string_view::npos)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::optional<std::string> Constant_hover(const CheckedDocument &document, std::size_t byte,
                                          const std::string &constantsSource)
{
    const std::optional<MapToken> token = document.map.tokenAt(byte);
    if (!token || token->role != TokenRole::NamedConstant)
        return std::nullopt;
    // The name stays in the checker's bytes for the family lookup and is converted just for
    // display.
    const std::string name = document.checker.bytes().substr(token->offset, token->length);
    std::string text = "**" + Markdown_escaped(Utf8_of_windows_1252(name))
        + "** = " + Describe_constant_value(std::int32_t(token->extra));
    // A constant without a family keeps its value and source and lacks this paragraph.
    if (const ConstantFamily *family = Family_of_constant(name))
        text += "\n\n" + Markdown_escaped(family->description);
    text += "\n\nfrom " + Markdown_escaped(constantsSource);
    return text;
}

json Constant_completions(const CheckedDocument &document, std::size_t byte,
                          const BitvectorList &constants)
{
    // EnumMember in the protocol's CompletionItemKind, a different numbering from SymbolKind.
    constexpr int kEnumMemberItem = 20;
    json items = json::array();
    const ConstantFamily *family = Field_family_at(document.map, document.checker.bytes(), byte);
    if (!family)
        return items;
    // The description goes out unescaped here, unlike in the hover, because the protocol takes a
    // documentation string as plain text.
    for (const BitvectorEntry &entry : Constants_of_family(constants, *family)) {
        items.push_back({{"label", Utf8_of_windows_1252(entry.name)},
                         {"kind", kEnumMemberItem},
                         {"detail", Describe_constant_value(entry.value)},
                         {"documentation", family->description}});
    }
    return items;
}

json Stop_hint(const CheckedDocument &document)
{
    constexpr int kHint = 4;
    const StopPoint &stop = document.map.stop();
    const std::string &bytes = document.checker.bytes();
    // White space after the stop does not count as unread text, so a file that merely ends in
    // blank lines gets no hint.
    const std::size_t after = bytes.find_first_not_of(" \t\r\n", stop.offset);
    if (after == std::string::npos)
        return nullptr;
    // The range is empty and marks the point itself; the unread text after it is shown by
    // Semantic_tokens.
    return {{"range", rangeOf(document, stop.offset, stop.offset)},
            {"severity", kHint},
            {"source", "zqcheck"},
            {"message", "The server stops reading here: " + Utf8_of_windows_1252(stop.message)}};
}

}  // namespace zq::lsp
