// What the RTF tests compare: a document's text and formats as plain values, in twips and
// half-points, so that a failure prints which paragraph or run differs.
#pragma once

#include "platform/rtf/rtf_list_indent.h"
#include "platform/rtf/rtf_units.h"

#include <QColor>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zq::rtf::test {

// Fonts and layouts need a GUI application; one per test program, made on first use.
inline void ensureApplication()
{
    // QGuiApplication keeps a reference to argc and the argv pointers for as long as it lives, so
    // all three are static and outlast this call. The array ends in nullptr, as argv does in main.
    static int argc = 1;
    static char name[] = "rtf_test";
    static char *argv[] = {name, nullptr};
    // Qt allows one application object per process, so a later call finds the existing instance
    // and does nothing. The object is not deleted here and lives until the program ends.
    if (!QGuiApplication::instance())
        new QGuiApplication(argc, argv);
}

// A stretch of text with one format. The values are already resolved against the document's
// defaults, so an unset font and the same font set explicitly compare equal.
struct TextRun {
    std::string text;
    std::string family;
    int halfPoints = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string colour;  // "#rrggbb", or empty for the automatic colour

    // Compares the text along with the format, which is why paragraphsOf levels out the text
    // before it asks whether two runs match.
    bool operator==(const TextRun &) const = default;
};

// Position and type are what is compared; the delimiter character of a DelimiterTab is not held
// here.
struct Tab {
    int twips = 0;
    int type = 0;  // QTextOption::TabType
    bool operator==(const Tab &) const = default;
};

struct Paragraph {
    std::string alignment;  // "left", "centre", "right" or "justify"
    int leftIndent = 0;
    int rightIndent = 0;
    int firstLineIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    std::string lineSpacing;  // "" single, "N%", "at least N" or "exactly N" (twips)
    std::vector<Tab> tabs;
    // Qt's built-in styles are negative numbers, ListDisc being -1, which leaves 0 free for no
    // list.
    int list = 0;  // QTextListFormat::Style, 0 when not in a list
    std::vector<TextRun> runs;

    bool operator==(const Paragraph &) const = default;
};

// GoogleTest finds these operators by argument-dependent lookup when a comparison fails, so they
// must stay in the namespace of the types they print.
inline std::ostream &operator<<(std::ostream &out, const TextRun &run)
{
    return out << "{\"" << run.text << "\" " << run.family << ' ' << run.halfPoints
               << (run.bold ? " b" : "") << (run.italic ? " i" : "") << (run.underline ? " ul" : "")
               << (run.strikeOut ? " strike" : "") << ' ' << run.colour << '}';
}

inline std::ostream &operator<<(std::ostream &out, const Paragraph &paragraph)
{
    out << '[' << paragraph.alignment << " li" << paragraph.leftIndent << " ri"
        << paragraph.rightIndent << " fi" << paragraph.firstLineIndent << " sb"
        << paragraph.spaceBefore << " sa" << paragraph.spaceAfter << " sl'" << paragraph.lineSpacing
        << "' list" << paragraph.list << " tabs";
    for (const Tab &tab : paragraph.tabs)
        out << ' ' << tab.twips << '/' << tab.type;
    for (const TextRun &run : paragraph.runs)
        out << ' ' << run;
    return out << ']';
}

// A proportional height of 100 and SingleHeight both give the empty string, as they look the same.
// A fixed height of 19 pixels gives "exactly 285".
inline std::string lineSpacingOf(const QTextBlockFormat &format)
{
    const double height = format.lineHeight();
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        return height == 100 ? "" : std::to_string(int(height)) + "%";
    case QTextBlockFormat::MinimumHeight:
        return "at least " + std::to_string(pixelsToTwips(height));
    case QTextBlockFormat::FixedHeight:
        return "exactly " + std::to_string(pixelsToTwips(height));
    default:
        return "";
    }
}

inline std::string alignmentName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return "centre";
    if (alignment & Qt::AlignJustify)
        return "justify";
    if (alignment & Qt::AlignRight)
        return "right";
    return "left";
}

inline TextRun runOf(const QString &text, const QTextCharFormat &format,
                     const QTextDocument &document)
{
    TextRun run;
    run.text = text.toStdString();
    // Without a font family property the variant is empty and converts to an empty list, so the
    // document's default family is used.
    const QStringList families = format.fontFamilies().toStringList();
    run.family =
        (families.isEmpty() ? document.defaultFont().family() : families.first()).toStdString();
    // fontPointSize() is 0 when no size is set.
    const double points =
        format.fontPointSize() > 0 ? format.fontPointSize() : document.defaultFont().pointSizeF();
    run.halfPoints = pointsToHalfPoints(points);
    run.bold = format.fontWeight() >= QFont::DemiBold;
    run.italic = format.fontItalic();
    run.underline = format.fontUnderline();
    run.strikeOut = format.fontStrikeOut();
    // foreground() on a format without the property returns a default brush whose colour is black.
    // The check keeps automatic text apart from text set to black explicitly.
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        run.colour = format.foreground().color().name().toStdString();
    return run;
}

// The document as paragraphs of runs; adjacent runs of equal format are merged.
inline std::vector<Paragraph> paragraphsOf(const QTextDocument &document)
{
    std::vector<Paragraph> paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        Paragraph paragraph;
        paragraph.alignment = alignmentName(format.alignment());
        // What the reader sees: Qt's indent levels, the block's and its list's, are left indent.
        int levels = format.indent();
        if (block.textList())
            levels += block.textList()->format().indent();
        // Levels are counted in units of indentWidth(), which is in pixels. With a left margin of
        // 48 pixels, one level and a width of 40, the sum is 88 pixels, or 1320 twips.
        paragraph.leftIndent = pixelsToTwips(format.leftMargin() + levels * document.indentWidth());
        paragraph.rightIndent = pixelsToTwips(format.rightMargin());
        paragraph.firstLineIndent =
            pixelsToTwips(firstLineIndent(format, block.textList() != nullptr));
        paragraph.spaceBefore = pixelsToTwips(format.topMargin());
        paragraph.spaceAfter = pixelsToTwips(format.bottomMargin());
        paragraph.lineSpacing = lineSpacingOf(format);
        for (const QTextOption::Tab &tab : format.tabPositions())
            paragraph.tabs.push_back({pixelsToTwips(tab.position), int(tab.type)});
        if (block.textList())
            paragraph.list = int(block.textList()->format().style());
        // An empty block has no fragments, so its paragraph is kept with no runs.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            TextRun run = runOf(it.fragment().text(), it.fragment().charFormat(), document);
            if (!paragraph.runs.empty()) {
                // A copy of the last run takes on the new run's text, so that the comparison
                // depends on the formats alone. Bold "ab" followed by bold "cd" becomes one run
                // "abcd", and where a document happens to split its fragments makes no difference.
                TextRun last = paragraph.runs.back();
                last.text = run.text;
                if (last == run) {
                    paragraph.runs.back().text += run.text;
                    continue;
                }
            }
            paragraph.runs.push_back(run);
        }
        paragraphs.push_back(paragraph);
    }
    return paragraphs;
}

}  // namespace zq::rtf::test
