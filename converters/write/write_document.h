// A Windows Write document as the converter sees it: fonts, then paragraphs of runs of text
// in the Windows ANSI character set.
#pragma once

#include <string>
#include <vector>

namespace wri {

// Characters of the text with a meaning of their own.
constexpr char kPageBreak = '\f';
constexpr char kTab = '\t';
constexpr char kOptionalHyphen = '\x1F';
constexpr char kPageNumber = '\x01';  // only in a run whose format has pageNumber set

struct CharacterFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool pageNumber = false;
    int font = 0;         // index into the document's fonts
    int halfPoints = 24;  // size
    int position = 0;     // half points above (positive) or below (negative) the line

    bool operator==(const CharacterFormat &) const = default;
};

struct TabStop {
    int position = 0;  // twips from the left margin
    bool decimal = false;

    bool operator==(const TabStop &) const = default;
};

enum class Alignment { Left = 0, Centre = 1, Right = 2, Justified = 3 };

struct ParagraphFormat {
    Alignment alignment = Alignment::Left;
    int leftIndent = 0;         // twips
    int rightIndent = 0;        // twips
    int firstIndent = 0;        // twips, from the left indent
    int lineSpacing = 240;      // twips; 240 is single spacing
    std::vector<TabStop> tabs;  // at most 14

    bool operator==(const ParagraphFormat &) const = default;
};

struct TextRun {
    CharacterFormat format;
    std::string text;

    bool operator==(const TextRun &) const = default;
};

struct Paragraph {
    ParagraphFormat format;
    std::vector<TextRun> runs;

    bool operator==(const Paragraph &) const = default;
};

// Font families as the system's font description gives them (the high nibble).
enum class FontFamily {
    DontCare = 0x00,
    Roman = 0x10,
    Swiss = 0x20,
    Modern = 0x30,
    Script = 0x40,
    Decorative = 0x50
};

struct Font {
    std::string name;
    FontFamily family = FontFamily::DontCare;

    bool operator==(const Font &) const = default;
};

struct Document {
    std::vector<Font> fonts;
    std::vector<Paragraph> paragraphs;

    bool operator==(const Document &) const = default;
};

// Adds text in format to the paragraph, joining it to the last run when the formats agree.
void AppendText(Paragraph &paragraph, const CharacterFormat &format, const std::string &text);

}  // namespace wri
