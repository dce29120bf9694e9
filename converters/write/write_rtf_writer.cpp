/*
 * Builds the RTF string front to back: a header with the font table, then each paragraph's format
 * words followed by one braced group per run. The helpers append to the same string and rely on
 * that order, because a run's text comes straight after its format words and has to end the last
 * of them.
 */
#include "write_rtf_writer.h"

#include <array>
#include <cstddef>
#include <string>

namespace wri {

namespace {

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

void AppendNumber(std::string &out, const char *word, int value)
{
    out += word;
    out += std::to_string(value);
}

void AppendParagraphFormat(std::string &out, const ParagraphFormat &format)
{
    // The reset stops indents and tabs of the paragraph before from carrying over, so values equal
    // to the defaults can be left out below.
    out += "\\pard";
    static constexpr std::array<const char *, 4> alignments = {"", "\\qc", "\\qr", "\\qj"};
    // The mask keeps the index within the four entries.
    out += alignments[static_cast<std::size_t>(format.alignment) & 3];
    if (format.leftIndent != 0)
        AppendNumber(out, "\\li", format.leftIndent);
    if (format.rightIndent != 0)
        AppendNumber(out, "\\ri", format.rightIndent);
    if (format.firstIndent != 0)
        AppendNumber(out, "\\fi", format.firstIndent);
    // With \slmult1 the value is a multiple of single spacing, 240: 360 gives one and a half
    // lines.
    if (format.lineSpacing != 240 && format.lineSpacing > 0) {
        AppendNumber(out, "\\sl", format.lineSpacing);
        out += "\\slmult1";
    }
    // \tqdec sets the kind of the next \tx, so it has to precede the position.
    for (const TabStop &tab : format.tabs) {
        if (tab.decimal)
            out += "\\tqdec";
        AppendNumber(out, "\\tx", tab.position);
    }
}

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
    // Both words take a positive distance: -6 becomes \dn6.
    if (format.position > 0)
        AppendNumber(out, "\\up", format.position);
    else if (format.position < 0)
        AppendNumber(out, "\\dn", -format.position);
}

void AppendText(std::string &out, const TextRun &run)
{
    static constexpr char hex[] = "0123456789abcdef";
    // A letter or digit right after a control word would be read as part of it, so a space, which
    // readers swallow, ends the word. After \fs20, the text "a", tab, "b" becomes "\fs20 a\tab b".
    bool needsSpace = true;
    for (const char character : run.text) {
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
        if (character == kOptionalHyphen) {
            out += "\\-";
        } else if (character == '\\' || character == '{' || character == '}') {
            out += '\\';
            out += character;
        } else if (byte >= 0x80) {
            // Byte 0xE9 becomes \'e9; the unsigned copy keeps both table indexes within 0 to 15.
            out += "\\'";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else if (byte >= 0x20) {
            if (needsSpace)
                out += ' ';
            out += character;
        } else {
            continue;  // other control characters carry no text
        }
        needsSpace = false;
    }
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
            // \plain clears inherited character formatting, and the braces keep this run's
            // settings from reaching the next.
            out += "{\\plain";
            AppendCharacterFormat(out, run.format);
            AppendText(out, run);
            out += '}';
        }
        out += "\\par\n";
    }
    out += "}";
    return out;
}

}  // namespace wri
