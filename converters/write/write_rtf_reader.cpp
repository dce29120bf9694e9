/*
 * Turns RTF into a Document whose text is held as Windows ANSI bytes. RtfReader::Run goes through
 * the input once, splitting it into braces, control words, control symbols and characters.
 * ControlWord first deals with the group's destination and then looks the word up in tables, whose
 * actions change the current State, store a character or end the paragraph. The State values form
 * a stack with one entry per open group, so formatting ends with the group that set it. Fonts are
 * gathered from the font table before the text refers to them by number.
 */
#include "write_rtf_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wri {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page has none.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Gives the Windows-1252 byte for a UTF-16 code, or a question mark where the code page has none.
// The en dash, 0x2013, is at index 22 of the table and so gives 0x96.
char AnsiOf(long code)
{
    if (code < 0)
        code += 65536;
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == code)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Decides what becomes of the characters in a group. Text adds them to the paragraph, FontEntry to
// a font's name; FontTable, the level between the entries, and Skip drop them.
enum class Destination { Text, FontTable, FontEntry, Skip };

struct State {
    Destination destination = Destination::Text;
    CharacterFormat character;
    ParagraphFormat paragraph;
    bool nextTabDecimal = false;
    int unicodeSkip = 1;
};

// A control word's number: absent, or the digits after the word, with their sign.
struct Parameter {
    bool hasNumber;
    // Run leaves this 0 when the word has no digits, so a bare \li sets an indent of 0.
    long number;

    // A switch such as \b is on unless its number is 0.
    bool on() const { return !hasNumber || number != 0; }
    int value() const { return static_cast<int>(number); }
    // The number, or `absent` for a word written without one.
    int valueOr(int absent) const { return hasNumber ? value() : absent; }
};

// Words of a font table entry that name the font's family.
const std::unordered_map<std::string_view, FontFamily> kFamilyWords = {
    {"froman", FontFamily::Roman},
    {"fswiss", FontFamily::Swiss},
    {"fmodern", FontFamily::Modern},
    {"fscript", FontFamily::Script},
    {"fdecor", FontFamily::Decorative}};

// Words that stand for one character of the Windows ANSI character set.
const std::unordered_map<std::string_view, char> kCharacterWords = {
    {"page", kPageBreak}, {"tab", kTab},         {"lquote", '\x91'},
    {"rquote", '\x92'},   {"ldblquote", '\x93'}, {"rdblquote", '\x94'},
    {"bullet", '\x95'},   {"endash", '\x96'},    {"emdash", '\x97'}};

// A group opened by one of these words adds nothing to the document. fldrslt is not among them, so
// a field keeps its displayed result and loses its instructions.
bool IsSkippedDestination(std::string_view word)
{
    static const char *const skipped[] = {"colortbl",     "stylesheet", "info",
                                          "pict",         "object",     "header",
                                          "headerl",      "headerr",    "headerf",
                                          "footer",       "footerl",    "footerr",
                                          "footerf",      "footnote",   "pntext",
                                          "pn",           "listtable",  "listoverridetable",
                                          "fldinst",      "themedata",  "colorschememapping",
                                          "latentstyles", "datastore",  "xmlnstbl",
                                          "rsidtbl",      "generator",  "annotation",
                                          "atnid",        "atnauthor",  "bkmkstart",
                                          "bkmkend",      "revtbl",     "filetbl"};
    return std::find(std::begin(skipped), std::end(skipped), word) != std::end(skipped);
}

// Every underline style (\ul, \uld, \ulwave, ...) underlines; \ulnone ends it and \ulc
// only colours it.
bool IsUnderlineWord(std::string_view word)
{
    return word.starts_with("ul") && !word.starts_with("ulc") && word != "ulnone";
}

class RtfReader {
public:
    // Keeps a view and no copy, so the characters must outlive the reader.
    explicit RtfReader(std::string_view rtf)
        : m_rtf(rtf)
    { }

    Document Run();

private:
    using WordAction = void (*)(RtfReader &reader, State &state, Parameter parameter);

    static const std::unordered_map<std::string_view, WordAction> &TextWords();
    void ControlWord(const std::string &word, Parameter parameter);
    void FontTableWord(const std::string &word, bool ignorable, Parameter parameter);
    void ControlSymbol(char symbol);
    void Character(char character);
    void PageNumber(const CharacterFormat &format);
    void EndParagraph();
    int FontIndex(long rtfFont);
    State &Top() { return m_stack.back(); }

    std::string_view m_rtf;
    std::size_t m_at = 0;
    // Starts with one State that belongs to no group. Run does not pop it, so Top() has an element
    // to return whatever the braces do.
    std::vector<State> m_stack{State()};
    bool m_ignorableNext = false;  // after \*: an unknown destination is skipped
    int m_fallbackToSkip = 0;
    Document m_document;
    Paragraph m_paragraph;
    // Set when something is added to m_paragraph and cleared by EndParagraph, so a final \par is
    // not followed by an extra empty paragraph.
    bool m_paragraphOpen = false;
    std::map<long, int> m_fontIndex;  // RTF font number to the index in m_document.fonts
    long m_fontEntryNumber = 0;
    std::string m_fontEntryName;
    FontFamily m_fontEntryFamily = FontFamily::DontCare;
};

Document RtfReader::Run()
{
    while (m_at < m_rtf.size()) {
        const char c = m_rtf[m_at++];
        if (c == '{') {
            m_stack.push_back(Top());
            if (Top().destination == Destination::FontTable)
                Top().destination = Destination::FontEntry;
        } else if (c == '}') {
            // Checking the parent keeps a group nested in an entry, which inherits FontEntry, from
            // finishing the font early. The index is taken before the push, so it is the new
            // font's own position. A repeated font number moves to the later font.
            if (Top().destination == Destination::FontEntry && m_stack.size() > 1
                && m_stack[m_stack.size() - 2].destination == Destination::FontTable
                && !m_fontEntryName.empty()) {
                m_fontIndex[m_fontEntryNumber] = static_cast<int>(m_document.fonts.size());
                m_document.fonts.push_back({m_fontEntryName, m_fontEntryFamily});
                m_fontEntryName.clear();
                m_fontEntryFamily = FontFamily::DontCare;
            }
            if (m_stack.size() > 1)
                m_stack.pop_back();
            else
                break;  // the document's own group has ended
        } else if (c == '\\') {
            if (m_at >= m_rtf.size())
                break;
            const char next = m_rtf[m_at];
            if (std::isalpha(static_cast<unsigned char>(next))) {
                // A control word is letters, then an optional signed number, then one optional
                // space that belongs to the word. In \fi-360 followed by two spaces, the number is
                // -360 and the second space is text.
                std::string word;
                while (m_at < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_at])))
                    word += m_rtf[m_at++];
                bool negative = false;
                if (m_at < m_rtf.size() && m_rtf[m_at] == '-') {
                    negative = true;
                    ++m_at;
                }
                bool hasNumber = false;
                long number = 0;
                while (m_at < m_rtf.size()
                       && std::isdigit(static_cast<unsigned char>(m_rtf[m_at]))) {
                    hasNumber = true;
                    number = std::min(number * 10 + (m_rtf[m_at++] - '0'), 1L << 30);
                }
                if (negative)
                    number = -number;
                if (m_at < m_rtf.size() && m_rtf[m_at] == ' ')
                    ++m_at;
                ControlWord(word, {hasNumber, number});
            } else {
                ++m_at;
                ControlSymbol(next);
            }
        } else if (c != '\r' && c != '\n') {
            // Bare line breaks do not get here: they lay out the RTF source, and it is \par that
            // ends a paragraph.
            Character(c);
        }
    }
    if (m_paragraphOpen)
        EndParagraph();
    // Runs whose font is unknown get index 0, so the list must hold at least one font.
    if (m_document.fonts.empty())
        m_document.fonts.push_back({"Times New Roman", FontFamily::Roman});
    // Returning a member would copy it, hence the move. It empties the reader, which is therefore
    // good for one call of Run.
    return std::move(m_document);
}

// What each word of the text does; a word not here, nor an underline style, is passed over.
const std::unordered_map<std::string_view, RtfReader::WordAction> &RtfReader::TextWords()
{
    // Built on the first call and shared by later ones. The lambdas capture nothing, so they
    // convert to plain function pointers; being defined inside a member function, they can use the
    // reader's private members.
    static const std::unordered_map<std::string_view, WordAction> words = {
        {"par", [](RtfReader &reader, State &, Parameter) { reader.EndParagraph(); }},
        {"line", [](RtfReader &reader, State &, Parameter) { reader.EndParagraph(); }},
        {"chpgn",
         [](RtfReader &reader, State &state, Parameter) { reader.PageNumber(state.character); }},
        {"u",
         [](RtfReader &reader, State &state, Parameter parameter) {
             reader.Character(AnsiOf(parameter.number));
             reader.m_fallbackToSkip = state.unicodeSkip;
         }},
        {"uc",
         [](RtfReader &, State &state, Parameter parameter) {
             state.unicodeSkip = std::max(0, parameter.value());
         }},
        {"plain", [](RtfReader &, State &state, Parameter) { state.character = {}; }},
        {"b",
         [](RtfReader &, State &state, Parameter parameter) {
             state.character.bold = parameter.on();
         }},
        {"i",
         [](RtfReader &, State &state, Parameter parameter) {
             state.character.italic = parameter.on();
         }},
        {"ulnone", [](RtfReader &, State &state, Parameter) { state.character.underline = false; }},
        {"f",
         [](RtfReader &reader, State &state, Parameter parameter) {
             state.character.font = reader.FontIndex(parameter.number);
         }},
        {"fs",
         [](RtfReader &, State &state, Parameter parameter) {
             // Sizes are in half points, so a missing, zero or negative size becomes 12 points.
             state.character.halfPoints = parameter.value() > 0 ? parameter.value() : 24;
         }},
        {"up",
         [](RtfReader &, State &state, Parameter parameter) {
             state.character.position = parameter.valueOr(6);
         }},
        {"dn",
         [](RtfReader &, State &state, Parameter parameter) {
             state.character.position = -parameter.valueOr(6);
         }},
        {"super", [](RtfReader &, State &state, Parameter) { state.character.position = 6; }},
        {"sub", [](RtfReader &, State &state, Parameter) { state.character.position = -6; }},
        {"nosupersub", [](RtfReader &, State &state, Parameter) { state.character.position = 0; }},
        {"pard", [](RtfReader &, State &state, Parameter) { state.paragraph = {}; }},
        {"ql",
         [](RtfReader &, State &state, Parameter) { state.paragraph.alignment = Alignment::Left; }},
        {"qc",
         [](RtfReader &, State &state, Parameter) {
             state.paragraph.alignment = Alignment::Centre;
         }},
        {"qr",
         [](RtfReader &, State &state, Parameter) {
             state.paragraph.alignment = Alignment::Right;
         }},
        {"qj",
         [](RtfReader &, State &state, Parameter) {
             state.paragraph.alignment = Alignment::Justified;
         }},
        {"li",
         [](RtfReader &, State &state, Parameter parameter) {
             state.paragraph.leftIndent = parameter.value();
         }},
        {"ri",
         [](RtfReader &, State &state, Parameter parameter) {
             state.paragraph.rightIndent = parameter.value();
         }},
        {"fi",
         [](RtfReader &, State &state, Parameter parameter) {
             state.paragraph.firstIndent = parameter.value();
         }},
        {"sl",
         [](RtfReader &, State &state, Parameter parameter) {
             // \sl0 means automatic spacing, stored as single, 240. A negative number is RTF's
             // exact height; the sign is dropped, so -300 is stored as 300.
             state.paragraph.lineSpacing =
                 parameter.value() == 0 ? 240 : std::abs(parameter.value());
         }},
        {"tqdec", [](RtfReader &, State &state, Parameter) { state.nextTabDecimal = true; }},
        {"tqr", [](RtfReader &, State &state, Parameter) { state.nextTabDecimal = false; }},
        {"tqc", [](RtfReader &, State &state, Parameter) { state.nextTabDecimal = false; }},
        {"tx",
         [](RtfReader &, State &state, Parameter parameter) {
             // \tqdec holds for one stop, so the flag is cleared once used and the next \tx is an
             // ordinary stop unless another \tqdec comes first.
             state.paragraph.tabs.push_back({parameter.value(), state.nextTabDecimal});
             state.nextTabDecimal = false;
         }},
        {"tb",
         [](RtfReader &, State &state, Parameter parameter) {
             state.paragraph.tabs.push_back({parameter.value(), state.nextTabDecimal});
             state.nextTabDecimal = false;
         }},
    };
    return words;
}

void RtfReader::ControlWord(const std::string &word, Parameter parameter)
{
    // Read and cleared ahead of the early returns, so a \* cannot reach past the word that follows
    // it.
    const bool ignorable = std::exchange(m_ignorableNext, false);
    State &state = Top();
    if (state.destination == Destination::Skip)
        return;
    if (word == "bin") {
        m_at =
            std::min(m_rtf.size(), m_at + static_cast<std::size_t>(std::max(0L, parameter.number)));
        return;
    }
    // Words mean something else here: \f names the entry being defined. Returning keeps them from
    // changing the format of the text.
    if (state.destination == Destination::FontTable
        || state.destination == Destination::FontEntry) {
        FontTableWord(word, ignorable, parameter);
        return;
    }
    if (word == "fonttbl") {
        state.destination = Destination::FontTable;
        return;
    }
    // After \* an unfamiliar word opens a group that may be ignored. shppict is excepted, though a
    // pict group inside it is skipped by its own name. Skip lasts to the closing brace and is
    // copied into nested groups.
    if (IsSkippedDestination(word) || (ignorable && word != "shppict")) {
        state.destination = Destination::Skip;
        return;
    }
    if (const auto action = TextWords().find(word); action != TextWords().end())
        action->second(*this, state, parameter);
    else if (const auto character = kCharacterWords.find(word); character != kCharacterWords.end())
        Character(character->second);
    else if (IsUnderlineWord(word))
        state.character.underline = parameter.on();
}

void RtfReader::FontTableWord(const std::string &word, bool ignorable, Parameter parameter)
{
    if (word == "f") {
        m_fontEntryNumber = parameter.number;
        Top().destination = Destination::FontEntry;
    } else if (const auto family = kFamilyWords.find(word); family != kFamilyWords.end()) {
        m_fontEntryFamily = family->second;
    } else if (ignorable || word == "panose" || word == "falt") {
        // These groups sit inside a font's entry; if they were read on, their characters would be
        // added to the font's name.
        Top().destination = Destination::Skip;
    }
}

void RtfReader::ControlSymbol(char symbol)
{
    switch (symbol) {
    case '*':
        m_ignorableNext = true;
        return;
    case '\'': {
        if (m_at + 2 > m_rtf.size())
            return;
        const std::string digits(m_rtf.substr(m_at, 2));
        m_at += 2;
        char *end = nullptr;
        const long byte = std::strtol(digits.c_str(), &end, 16);
        // Both digits must be used up, or nothing is stored: \'e9 gives byte 0xE9, while \'eg is
        // dropped.
        if (end == digits.c_str() + 2)
            Character(static_cast<char>(byte));
        return;
    }
    case '~':
        Character('\xA0');
        return;
    case '-':
        Character(kOptionalHyphen);
        return;
    case '_':
        // A non-breaking hyphen is kept as an ordinary one.
        Character('-');
        return;
    case '\\':
    case '{':
    case '}':
        Character(symbol);
        return;
    default:
        return;
    }
}

void RtfReader::Character(char character)
{
    // Comes before the destination is looked at. A \' escape arrives here as one character, so it
    // uses up one of the count.
    if (m_fallbackToSkip > 0) {
        --m_fallbackToSkip;
        return;
    }
    State &state = Top();
    if (state.destination == Destination::FontEntry) {
        // The semicolon closes the name in the font table and is not part of it.
        if (character == ';')
            return;
        m_fontEntryName += character;
        return;
    }
    if (state.destination != Destination::Text)
        return;
    m_paragraphOpen = true;
    CharacterFormat format = state.character;
    // Keeps a character in the text that equals kPageNumber from being taken for the field, which
    // PageNumber alone may add.
    format.pageNumber = false;
    wri::AppendText(m_paragraph, format, std::string(1, character));
}

// The page number field, in the format of the text around it.
void RtfReader::PageNumber(const CharacterFormat &format)
{
    // Works on a copy, so the flag does not stay in the group's State and mark the text that
    // follows.
    CharacterFormat numbered = format;
    numbered.pageNumber = true;
    m_paragraphOpen = true;
    wri::AppendText(m_paragraph, numbered, std::string(1, kPageNumber));
}

void RtfReader::EndParagraph()
{
    if (Top().destination != Destination::Text)
        return;
    // The format in force at \par governs the whole paragraph: with \qc anywhere before it in the
    // same group, all of the text is centred. With no text before the \par, an empty paragraph is
    // added.
    m_paragraph.format = Top().paragraph;
    m_document.paragraphs.push_back(std::move(m_paragraph));
    m_paragraph = Paragraph();
    m_paragraphOpen = false;
}

int RtfReader::FontIndex(long rtfFont)
{
    // A number the font table did not define falls back to the first font.
    const auto found = m_fontIndex.find(rtfFont);
    return found == m_fontIndex.end() ? 0 : found->second;
}

}  // namespace

// There is no error result: unknown words are passed over, and empty input gives the default font
// and adds no paragraphs.
Document RtfToDocument(std::string_view rtf)
{
    return RtfReader(rtf).Run();
}

}  // namespace wri
