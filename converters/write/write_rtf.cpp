/*
 * Converts a Document to RTF and RTF back to a Document, with text held as Windows ANSI bytes.
 * DocumentToRtf writes the font table, then each paragraph as \pard, its runs in groups of their
 * own, and \par. In the other direction RtfReader::Run splits the RTF into braces, control words,
 * control symbols and characters and passes them to the matching method. A stack of State values
 * holds the formatting and destination of the open groups, so a closing brace undoes what its
 * group changed. Characters gather in one pending paragraph until EndParagraph adds it to the
 * document.
 */
#include "write_rtf.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>

namespace wri {

namespace {

// ---- Write to RTF ---------------------------------------------------------------------

const char *FamilyWord(FontFamily family)
{
    switch (family) {
    case FontFamily::Roman:
        return "\\froman";
    case FontFamily::Swiss:
        return "\\fswiss";
    case FontFamily::Modern:
        return "\\fmodern";
    case FontFamily::Script:
        return "\\fscript";
    case FontFamily::Decorative:
        return "\\fdecor";
    default:
        return "\\fnil";
    }
}

// Puts nothing after the number, so -360 with \li gives \li-360. Text that began with a digit
// would be read as part of the number, which is why AppendText puts a space before plain text that
// follows a control word.
void AppendNumber(std::string &out, const char *word, int value)
{
    out += word;
    out += std::to_string(value);
}

void AppendParagraphFormat(std::string &out, const ParagraphFormat &format)
{
    // \pard clears what the paragraph before had set, so the lines below need to write just what
    // differs from the defaults. Without it an indent or a tab stop would carry over.
    out += "\\pard";
    static constexpr std::array<const char *, 4> alignments = {"", "\\qc", "\\qr", "\\qj"};
    // The table has to follow the order of Alignment's values. The mask keeps the index within the
    // four entries whatever the field holds.
    out += alignments[static_cast<std::size_t>(format.alignment) & 3];
    if (format.leftIndent != 0)
        AppendNumber(out, "\\li", format.leftIndent);
    if (format.rightIndent != 0)
        AppendNumber(out, "\\ri", format.rightIndent);
    if (format.firstIndent != 0)
        AppendNumber(out, "\\fi", format.firstIndent);
    // 240 is single spacing, which \pard has already restored. \slmult1 makes the number a
    // multiple of single spacing, so 480 goes out as \sl480\slmult1, double spacing.
    if (format.lineSpacing != 240 && format.lineSpacing > 0) {
        AppendNumber(out, "\\sl", format.lineSpacing);
        out += "\\slmult1";
    }
    // \tqdec describes the \tx that comes after it, so it goes first: a decimal stop at 1440
    // becomes \tqdec\tx1440.
    for (const TabStop &tab : format.tabs) {
        if (tab.decimal)
            out += "\\tqdec";
        AppendNumber(out, "\\tx", tab.position);
    }
}

// Bold, italic and underline are written when on and left out when off, which relies on the caller
// having written \plain first. The font index serves as the RTF font number because DocumentToRtf
// numbers its table the same way.
void AppendCharacterFormat(std::string &out, const CharacterFormat &format)
{
    AppendNumber(out, "\\f", format.font);
    AppendNumber(out, "\\fs", format.halfPoints);
    if (format.bold)
        out += "\\b";
    if (format.italic)
        out += "\\i";
    if (format.underline)
        out += "\\ul";
    if (format.position > 0)
        AppendNumber(out, "\\up", format.position);
    else if (format.position < 0)
        AppendNumber(out, "\\dn", -format.position);
}

// Escapes what RTF would read as markup. One space after a control word ends it and is not text,
// so needsSpace records that the output ends in such a word; it starts true because the run's
// format has just been written. For a, a tab and b after \fs24 the result is \fs24 a\tab b.
void AppendText(std::string &out, const TextRun &run)
{
    static constexpr char hex[] = "0123456789abcdef";
    bool needsSpace = true;
    for (const char character : run.text) {
        // char may be signed. As an unsigned byte, 0xE9 passes the test for 0x80 and above, and
        // its two halves index hex to give \'e9.
        const auto byte = static_cast<unsigned char>(character);
        const char *word = nullptr;
        if (character == kTab)
            word = "\\tab";
        else if (character == kPageBreak)
            word = "\\page";
        else if (character == kPageNumber && run.format.pageNumber)
            word = "\\chpgn";
        if (word != nullptr) {
            out += word;
            needsSpace = true;
            continue;
        }
        // The escapes below need no space: their backslash ends the control word before them, and
        // a control symbol has no delimiter after it.
        if (character == kOptionalHyphen) {
            out += "\\-";
        } else if (character == '\\' || character == '{' || character == '}') {
            out += '\\';
            out += character;
        } else if (byte >= 0x80) {
            out += "\\'";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else if (byte >= 0x20) {
            if (needsSpace)
                out += ' ';
            out += character;
        } else {
            // Skipping the end of the loop leaves needsSpace as it was, so a control word written
            // just before still gets its space.
            continue;  // other control characters carry no text
        }
        needsSpace = false;
    }
}

// ---- RTF to Write ---------------------------------------------------------------------

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page has none.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Gives the Windows-1252 byte for a UTF-16 code, or a question mark where there is none. 0x201C is
// at index 19 of the table, so it gives 0x93.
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

enum class Destination { Text, FontTable, FontEntry, Skip };

// What a group inherits and gives back: an opening brace copies the top State and the closing one
// drops the copy, so bold set inside a group ends with it.
struct State {
    Destination destination = Destination::Text;
    CharacterFormat character;
    ParagraphFormat paragraph;
    bool nextTabDecimal = false;
    int unicodeSkip = 1;
};

class RtfReader {
public:
    explicit RtfReader(std::string_view rtf)
        : m_rtf(rtf)
    { }

    Document Run();

private:
    void ControlWord(const std::string &word, bool hasNumber, long number);
    void ControlSymbol(char symbol);
    void Character(char character);
    void EndParagraph();
    int FontIndex(long rtfFont);
    State &Top() { return m_stack.back(); }

    std::string_view m_rtf;
    std::size_t m_at = 0;
    // The bottom State belongs to no group and is not popped, so Top() stays valid even with too
    // many closing braces.
    std::vector<State> m_stack{State()};
    bool m_ignorableNext = false;  // after \*: an unknown destination is skipped
    int m_fallbackToSkip = 0;
    Document m_document;
    Paragraph m_paragraph;
    bool m_paragraphOpen = false;
    std::map<long, int> m_fontIndex;  // RTF font number to the index in m_document.fonts
    long m_fontEntryNumber = 0;
    std::string m_fontEntryName;
    FontFamily m_fontEntryFamily = FontFamily::DontCare;
};

// Compares characters, not pointers, since word is a std::string. Of a field, fldinst is listed
// and fldrslt is not, so the instructions are dropped while the displayed result stays in the
// text.
bool IsSkippedDestination(const std::string &word)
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

Document RtfReader::Run()
{
    while (m_at < m_rtf.size()) {
        const char c = m_rtf[m_at++];
        if (c == '{') {
            m_stack.push_back(Top());
            if (Top().destination == Destination::FontTable)
                Top().destination = Destination::FontEntry;
        } else if (c == '}') {
            // A group nested in an entry inherits FontEntry too, so the parent must be the table
            // itself before the font counts as complete. If a font number comes twice, both fonts
            // stay in the list and the later one takes the number.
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
                ControlWord(word, hasNumber, number);
            } else {
                ++m_at;
                ControlSymbol(next);
            }
        } else if (c != '\r' && c != '\n') {
            Character(c);
        }
    }
    if (m_paragraphOpen)
        EndParagraph();
    // FontIndex answers 0 for an unknown font, so entry 0 has to exist even when no font was read.
    if (m_document.fonts.empty())
        m_document.fonts.push_back({"Times New Roman", FontFamily::Roman});
    return std::move(m_document);
}

void RtfReader::ControlWord(const std::string &word, bool hasNumber, long number)
{
    // Taken and cleared before the early returns, so that \* applies to just the next control
    // word.
    const bool ignorable = std::exchange(m_ignorableNext, false);
    State &state = Top();
    if (state.destination == Destination::Skip)
        return;
    if (word == "bin") {
        m_at = std::min(m_rtf.size(), m_at + static_cast<std::size_t>(std::max(0L, number)));
        return;
    }
    if (state.destination == Destination::FontTable
        || state.destination == Destination::FontEntry) {
        if (word == "f") {
            m_fontEntryNumber = number;
            state.destination = Destination::FontEntry;
        } else if (word == "froman") {
            m_fontEntryFamily = FontFamily::Roman;
        } else if (word == "fswiss") {
            m_fontEntryFamily = FontFamily::Swiss;
        } else if (word == "fmodern") {
            m_fontEntryFamily = FontFamily::Modern;
        } else if (word == "fscript") {
            m_fontEntryFamily = FontFamily::Script;
        } else if (word == "fdecor") {
            m_fontEntryFamily = FontFamily::Decorative;
        } else if (ignorable || word == "panose" || word == "falt") {
            state.destination = Destination::Skip;
        }
        return;
    }
    if (word == "fonttbl") {
        state.destination = Destination::FontTable;
        return;
    }
    // \* marks a group that a reader may ignore when it does not know the word. shppict is let
    // through, and a pict group inside it is still skipped by its own name.
    if (IsSkippedDestination(word) || (ignorable && word != "shppict")) {
        state.destination = Destination::Skip;
        return;
    }
    const bool on = !hasNumber || number != 0;
    CharacterFormat &character = state.character;
    ParagraphFormat &paragraph = state.paragraph;
    const int value = static_cast<int>(number);
    if (word == "par" || word == "line") {
        EndParagraph();
    } else if (word == "page") {
        Character(kPageBreak);
    } else if (word == "tab") {
        Character(kTab);
    } else if (word == "chpgn") {
        CharacterFormat format = character;
        format.pageNumber = true;
        m_paragraphOpen = true;
        wri::AppendText(m_paragraph, format, std::string(1, kPageNumber));
    } else if (word == "u") {
        Character(AnsiOf(number));
        m_fallbackToSkip = state.unicodeSkip;
    } else if (word == "uc") {
        state.unicodeSkip = std::max(0, value);
    } else if (word == "lquote") {
        Character('\x91');
    } else if (word == "rquote") {
        Character('\x92');
    } else if (word == "ldblquote") {
        Character('\x93');
    } else if (word == "rdblquote") {
        Character('\x94');
    } else if (word == "bullet") {
        Character('\x95');
    } else if (word == "endash") {
        Character('\x96');
    } else if (word == "emdash") {
        Character('\x97');
    } else if (word == "plain") {
        character = CharacterFormat();
    } else if (word == "b") {
        character.bold = on;
    } else if (word == "i") {
        character.italic = on;
    } else if (word == "ulnone") {
        // Has to come before the test for words beginning with ul, which would match ulnone as
        // well and turn underlining on.
        character.underline = false;
    } else if (word.rfind("ul", 0) == 0 && word.rfind("ulc", 0) != 0) {
        character.underline = on;
    } else if (word == "f") {
        character.font = FontIndex(number);
    } else if (word == "fs") {
        character.halfPoints = value > 0 ? value : 24;
    } else if (word == "up") {
        character.position = hasNumber ? value : 6;
    } else if (word == "dn") {
        character.position = -(hasNumber ? value : 6);
    } else if (word == "super") {
        character.position = 6;
    } else if (word == "sub") {
        character.position = -6;
    } else if (word == "nosupersub") {
        character.position = 0;
    } else if (word == "pard") {
        paragraph = ParagraphFormat();
    } else if (word == "ql") {
        paragraph.alignment = Alignment::Left;
    } else if (word == "qc") {
        paragraph.alignment = Alignment::Centre;
    } else if (word == "qr") {
        paragraph.alignment = Alignment::Right;
    } else if (word == "qj") {
        paragraph.alignment = Alignment::Justified;
    } else if (word == "li") {
        paragraph.leftIndent = value;
    } else if (word == "ri") {
        paragraph.rightIndent = value;
    } else if (word == "fi") {
        paragraph.firstIndent = value;
    } else if (word == "sl") {
        // Zero asks for automatic spacing and is stored as single. RTF uses a negative number for
        // an exact height; its size is kept, so -480 becomes 480.
        paragraph.lineSpacing = value == 0 ? 240 : std::abs(value);
    } else if (word == "tqdec") {
        state.nextTabDecimal = true;
    } else if (word == "tqr" || word == "tqc") {
        state.nextTabDecimal = false;
    } else if (word == "tx" || word == "tb") {
        paragraph.tabs.push_back({value, state.nextTabDecimal});
        // The kind belongs to one stop: in \tqdec\tx1440\tx2880 just the first is decimal.
        state.nextTabDecimal = false;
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
    if (m_fallbackToSkip > 0) {
        --m_fallbackToSkip;
        return;
    }
    State &state = Top();
    if (state.destination == Destination::FontEntry) {
        if (character == ';')
            return;
        m_fontEntryName += character;
        return;
    }
    if (state.destination != Destination::Text)
        return;
    m_paragraphOpen = true;
    CharacterFormat format = state.character;
    format.pageNumber = false;
    // The qualified name selects the AppendText that takes a Paragraph, not the one above that
    // writes RTF.
    wri::AppendText(m_paragraph, format, std::string(1, character));
}

void RtfReader::EndParagraph()
{
    if (Top().destination != Destination::Text)
        return;
    // RTF gives a paragraph the format in force at its \par, so the format is taken here and not
    // when the text began. A \par with no text before it adds an empty paragraph, which keeps
    // blank lines.
    m_paragraph.format = Top().paragraph;
    m_document.paragraphs.push_back(std::move(m_paragraph));
    m_paragraph = Paragraph();
    m_paragraphOpen = false;
}

int RtfReader::FontIndex(long rtfFont)
{
    const auto found = m_fontIndex.find(rtfFont);
    return found == m_fontIndex.end() ? 0 : found->second;
}

}  // namespace

std::string DocumentToRtf(const Document &document)
{
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (std::size_t i = 0; i < document.fonts.size(); ++i) {
        AppendNumber(out, "{\\f", static_cast<int>(i));
        out += FamilyWord(document.fonts[i].family);
        out += ' ';
        out += document.fonts[i].name;
        out += ";}";
    }
    out += "}\n";
    for (const Paragraph &paragraph : document.paragraphs) {
        AppendParagraphFormat(out, paragraph.format);
        for (const TextRun &run : paragraph.runs) {
            // The group keeps one run's format from reaching the next, and \plain starts it from
            // the defaults.
            out += "{\\plain";
            AppendCharacterFormat(out, run.format);
            AppendText(out, run);
            out += '}';
        }
        // Written outside the run groups, where the paragraph's own properties are in force. The
        // line break just makes the output readable; RTF readers pass over it.
        out += "\\par\n";
    }
    out += "}";
    return out;
}

// Reports no failure: input without RTF markup is read as plain text, and empty input gives the
// default font and adds no paragraphs.
Document RtfToDocument(std::string_view rtf)
{
    return RtfReader(rtf).Run();
}

}  // namespace wri
