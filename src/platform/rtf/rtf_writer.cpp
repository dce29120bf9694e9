/*
 * Turns a QTextDocument into RTF in two passes over its blocks. The first pass runs each character
 * format through the same conversion as the second, which fills the font and colour tables; the
 * header then prints those tables, and the second pass writes paragraphs whose \f and \cf numbers
 * point into them. Character formatting is written as differences from the last run, and that
 * state carries over from one paragraph to the next. All output goes through three primitives, for
 * control words, raw bytes and escaped text, which together decide where a delimiting space is
 * needed.
 */
#include "platform/rtf/rtf_writer.h"

#include "platform/rtf/rtf_charset.h"
#include "platform/rtf/rtf_list_indent.h"
#include "platform/rtf/rtf_object.h"
#include "platform/rtf/rtf_units.h"
#include "platform/text_codecs.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace zq::rtf {

namespace {

// The Symbol font has its bullet at this code, so the character is right only while \f selects the
// table entry with charset 2.
constexpr char16_t bulletInSymbolFont = 0xB7;

// The defaults describe the state before any run is written. The -1 values match no real run, so
// the first one always writes \f and \fs; the others equal RTF's initial state and can stay
// unwritten.
struct RunFormat {
    int font = -1;
    int halfPoints = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int colour = 0;  // 0: automatic
};

// gatherTables and writeListMarker must share this test: a style that only the latter took for a
// bullet could be written with m_symbolFont still -1.
bool isBullet(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
        || style == QTextListFormat::ListSquare;
}

const char *numberingWord(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
        return "pnlcltr";
    case QTextListFormat::ListUpperAlpha:
        return "pnucltr";
    case QTextListFormat::ListLowerRoman:
        return "pnlcrm";
    case QTextListFormat::ListUpperRoman:
        return "pnucrm";
    // Decimal also serves every style without a word of its own here.
    default:
        return "pndec";
    }
}

// Writes one document; the font and colour tables are gathered before the text is written.
class DocumentWriter {
public:
    // Keeps only a reference, so the document must outlive the writer.
    explicit DocumentWriter(const QTextDocument &document)
        : m_document(document)
    { }

    // Meant for one call per object, since the output and the tables are appended to and never
    // cleared.
    QByteArray run();

private:
    void gatherTables();
    QString familyOf(const QTextCharFormat &format) const;
    int fontIndex(const QString &family);
    int colourIndex(const QTextCharFormat &format);
    RunFormat runFormat(const QTextCharFormat &format);

    void writeHeader();
    void writeBlock(const QTextBlock &block);
    void writeParagraphFormat(const QTextBlock &block);
    void writeLineSpacing(const QTextBlockFormat &format);
    void writeListMarker(const QTextBlock &block, const QTextList &list);
    void writeRunFormat(const RunFormat &format);
    void writeToggle(const char *word, bool before, bool after);

    void control(const QByteArray &word);
    void control(const QByteArray &word, int parameter);
    void raw(const QByteArray &bytes);
    // Whether what is written so far ends with a group's closing brace, line ends aside.
    bool endsWithGroup() const;
    void text(const QString &text);

    const QTextDocument &m_document;
    // A family's position is its \f number, so entries may be added but not moved or removed.
    QStringList m_fonts;
    // Position plus one is the \cf number, as entry 0 of the written table is the automatic
    // colour.
    QList<QColor> m_colours;
    int m_symbolFont = -1;
    // The character formatting in force at the end of m_out, outside the list marker groups.
    RunFormat m_current;
    QByteArray m_out;
    // True while m_out ends in a control word that a following letter, digit or space would run
    // into.
    bool m_needsDelimiter = false;
};

QByteArray DocumentWriter::run()
{
    gatherTables();
    writeHeader();
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
        writeBlock(block);
    raw("}");
    return m_out;
}

void DocumentWriter::gatherTables()
{
    // The default font must come first: \deff0 and the markers of numbered lists refer to it as
    // font 0.
    fontIndex(m_document.defaultFont().family());
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        // Called for its side effect on the tables. The block's own format counts too, because
        // writeBlock uses it for empty paragraphs.
        runFormat(block.charFormat());
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            runFormat(fragment.fragment().charFormat());
        if (block.textList() && isBullet(block.textList()->format().style()) && m_symbolFont < 0) {
            m_symbolFont = int(m_fonts.size());
            m_fonts.append(QStringLiteral("Symbol"));
        }
    }
}

QString DocumentWriter::familyOf(const QTextCharFormat &format) const
{
    const QStringList families = format.fontFamilies().toStringList();
    // Only the first family is kept, as a font table entry here holds a single name.
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return m_document.defaultFont().family();
}

int DocumentWriter::fontIndex(const QString &family)
{
    const qsizetype index = m_fonts.indexOf(family);
    if (index >= 0)
        return int(index);
    m_fonts.append(family);
    return int(m_fonts.size()) - 1;
}

int DocumentWriter::colourIndex(const QTextCharFormat &format)
{
    if (!format.hasProperty(QTextFormat::ForegroundBrush)
        || format.foreground().style() == Qt::NoBrush)
        return 0;
    const QColor colour = format.foreground().color().toRgb();
    // Rebuilt without alpha, so colours differing only in transparency share one table entry.
    const QColor opaque(colour.red(), colour.green(), colour.blue());
    qsizetype index = m_colours.indexOf(opaque);
    if (index < 0) {
        index = m_colours.size();
        m_colours.append(opaque);
    }
    return int(index) + 1;
}

RunFormat DocumentWriter::runFormat(const QTextCharFormat &format)
{
    RunFormat run;
    run.font = fontIndex(familyOf(format));
    double points = format.fontPointSize();
    // A format without a point size gives 0 here, and a default font sized in pixels gives -1, so
    // 12 points is the last resort. A size of 10.5 points becomes \fs21.
    if (points <= 0)
        points = m_document.defaultFont().pointSizeF();
    run.halfPoints = pointsToHalfPoints(points > 0 ? points : 12);
    run.bold = format.fontWeight() >= QFont::DemiBold;
    run.italic = format.fontItalic();
    run.underline = format.fontUnderline();
    run.strikeOut = format.fontStrikeOut();
    run.colour = colourIndex(format);
    return run;
}

void DocumentWriter::writeHeader()
{
    raw("{");
    control("rtf", 1);
    control("ansi");
    control("ansicpg", ansiCodePage);
    control("deff", 0);
    raw("{");
    control("fonttbl");
    for (int index = 0; index < m_fonts.size(); ++index) {
        raw("{");
        control("f", index);
        control("fnil");
        // Charset 2 marks the symbol encoding, which makes byte B7 a bullet instead of a middle
        // dot.
        control("fcharset", index == m_symbolFont ? 2 : 0);
        text(m_fonts[index]);
        raw(";}");
    }
    raw("}\n");
    if (!m_colours.isEmpty()) {
        raw("{");
        control("colortbl");
        // The empty first entry is the automatic colour, index 0; the first gathered colour is
        // therefore \cf1.
        raw(";");
        for (const QColor &colour : m_colours) {
            control("red", colour.red());
            control("green", colour.green());
            control("blue", colour.blue());
            raw(";");
        }
        raw("}\n");
    }
    // The \* lets a reader that does not know the destination skip the whole group.
    raw("{\\*");
    control("generator");
    text(QStringLiteral("ZQCheck;"));
    raw("}");
    control("viewkind", 4);
    control("uc", 1);
    raw("\n");
}

void DocumentWriter::writeBlock(const QTextBlock &block)
{
    writeParagraphFormat(block);
    // A block's length includes its separator, so 1 means no text. Writing the block's format
    // keeps the font and size of an empty line.
    if (block.length() <= 1)
        writeRunFormat(runFormat(block.charFormat()));
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextCharFormat format = fragment.fragment().charFormat();
        writeRunFormat(runFormat(format));
        if (!isObjectFormat(format)) {
            text(fragment.fragment().text());
            continue;
        }
        // Neighbouring copies of one object share a fragment; each is one character.
        const QByteArray group = objectOf(format).group;
        for (int copy = 0; copy < fragment.fragment().length(); ++copy) {
            // Right after a picture, a fallback picture would read back as part of it.
            if (group.startsWith("{\\nonshppict") && endsWithGroup())
                raw("{}");
            raw(group);
        }
    }
    control("par");
    raw("\n");
}

void DocumentWriter::writeParagraphFormat(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    // Clears the previous paragraph's settings, which is why zero values and left alignment below
    // need no words. It leaves character formatting alone, so m_current stays valid.
    control("pard");
    const QTextList *list = block.textList();
    if (list)
        writeListMarker(block, *list);

    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter)
        control("qc");
    else if (alignment & Qt::AlignJustify)
        control("qj");
    else if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
        control("qr");

    // Qt's indent levels become part of the left indent, which RTF alone has.
    int levels = format.indent();
    if (list)
        levels += list->format().indent();
    // With a 10 pixel margin, one indent level and an indent width of 40, left is 50 pixels,
    // written as \li750.
    const double left = format.leftMargin() + levels * m_document.indentWidth();
    if (const int twips = pixelsToTwips(firstLineIndent(format, list != nullptr)))
        control("fi", twips);
    if (const int twips = pixelsToTwips(left))
        control("li", twips);
    if (const int twips = pixelsToTwips(format.rightMargin()))
        control("ri", twips);
    if (const int twips = pixelsToTwips(format.topMargin()))
        control("sb", twips);
    if (const int twips = pixelsToTwips(format.bottomMargin()))
        control("sa", twips);
    writeLineSpacing(format);

    // The kind of a tab must precede its \tx, since it applies to the next position only; a left
    // tab has no kind word.
    for (const QTextOption::Tab &tab : format.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            control("tqr");
        else if (tab.type == QTextOption::CenterTab)
            control("tqc");
        else if (tab.type == QTextOption::DelimiterTab)
            control("tqdec");
        control("tx", pixelsToTwips(tab.position));
    }
}

// The marker as text for readers that show \pntext, and as a \pn group for those that
// number the paragraphs themselves.
void DocumentWriter::writeLineSpacing(const QTextBlockFormat &format)
{
    const double height = format.lineHeight();
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // 150 percent gives 360, written as \sl360\slmult1; 100 percent gives 240, which is single
        // spacing and is left out.
        if (const int lines = int(height * twipsPerLine / 100 + 0.5); lines != twipsPerLine) {
            control("sl", lines);
            control("slmult", 1);
        }
        return;
    case QTextBlockFormat::MinimumHeight:
        control("sl", pixelsToTwips(height));
        control("slmult", 0);
        return;
    case QTextBlockFormat::FixedHeight:
        // The sign carries the meaning: a negative \sl is an exact height, a positive one a
        // minimum. 20 pixels fixed is \sl-300, while a minimum of 20 is \sl300.
        control("sl", -pixelsToTwips(height));
        control("slmult", 0);
        return;
    default:
        return;  // single spacing, or a distance Qt adds that RTF cannot say
    }
}

// With Symbol as font 1, a bullet comes out as
// {\pntext\f1\'b7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'b7}}. The font change sits inside a
// group and ends with it, so m_current need not be updated.
void DocumentWriter::writeListMarker(const QTextBlock &block, const QTextList &list)
{
    const QTextListFormat format = list.format();
    const bool bullet = isBullet(format.style());
    const int markerFont = bullet ? m_symbolFont : 0;

    raw("{");
    control("pntext");
    control("f", markerFont);
    if (bullet)
        text(QString(QChar(bulletInSymbolFont)));
    else
        text(list.itemText(block));
    control("tab");
    raw("}{\\*");
    control("pn");
    if (bullet) {
        control("pnlvlblt");
    } else {
        control("pnlvlbody");
        control(numberingWord(format.style()));
        control("pnstart", 1);
    }
    control("pnf", markerFont);
    control("pnindent", 0);
    raw("{");
    if (bullet) {
        control("pntxtb");
        text(QString(QChar(bulletInSymbolFont)));
    } else {
        control("pntxta");
        // A suffix that was set, even to an empty string, is respected; the full stop stands in
        // only when the property is absent.
        text(format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                               : QStringLiteral("."));
    }
    raw("}}");
}

// Writes only what differs from m_current, so anything that changes character formatting outside a
// group must go through here, or later runs will lack words they need.
void DocumentWriter::writeRunFormat(const RunFormat &format)
{
    if (format.font != m_current.font)
        control("f", format.font);
    if (format.halfPoints != m_current.halfPoints)
        control("fs", format.halfPoints);
    writeToggle("b", m_current.bold, format.bold);
    writeToggle("i", m_current.italic, format.italic);
    if (format.underline != m_current.underline)
        control(format.underline ? "ul" : "ulnone");
    writeToggle("strike", m_current.strikeOut, format.strikeOut);
    if (format.colour != m_current.colour)
        control("cf", format.colour);
    m_current = format;
}

void DocumentWriter::writeToggle(const char *word, bool before, bool after)
{
    if (before == after)
        return;
    // Turning on is the bare word and turning off the word with 0: \b, then \b0.
    if (after)
        control(word);
    else
        control(word, 0);
}

void DocumentWriter::control(const QByteArray &word)
{
    m_out += '\\';
    m_out += word;
    m_needsDelimiter = true;
}

// The number goes directly after the word, and the delimiter is still pending: text "5" after
// \fs24 must become "\fs24 5", not \fs245.
void DocumentWriter::control(const QByteArray &word, int parameter)
{
    control(word);
    m_out += QByteArray::number(parameter);
}

// Line ends are skipped because RTF ignores them between groups. An escaped \} in text also
// counts, which costs just an empty group.
bool DocumentWriter::endsWithGroup() const
{
    qsizetype end = m_out.size();
    while (end > 0 && (m_out[end - 1] == '\r' || m_out[end - 1] == '\n'))
        --end;
    return end > 0 && m_out[end - 1] == '}';
}

// Clears the pending delimiter, so after a control word the bytes must start with something that
// ends it, such as a brace, backslash, semicolon or line end.
void DocumentWriter::raw(const QByteArray &bytes)
{
    m_out += bytes;
    m_needsDelimiter = false;
}

void DocumentWriter::text(const QString &text)
{
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        // These three are RTF syntax and would open a group, close one or start a control word if
        // left bare.
        if (code == u'\\' || code == u'{' || code == u'}') {
            raw(QByteArray("\\") + char(code));
        } else if (code == u'\t') {
            control("tab");
        } else if (code == 0x2028) {
            control("line");
        } else if (code == 0x00A0) {
            raw("\\~");
        } else if (code == 0x00AD) {
            raw("\\-");
        } else if (code == 0x2011) {
            raw("\\_");
        } else if (code < 0x20 || code == 0xFFFC || code == 0x2029) {
            continue;  // control characters and object placeholders carry no text
        } else if (code < 0x80) {
            // The reader swallows one space after a control word, so text that itself begins with
            // a space needs this extra one as well.
            if (m_needsDelimiter)
                m_out += ' ';
            m_out += char(code);
            m_needsDelimiter = false;
        } else if (const int byte = ByteOf(code, TextEncoding::Ansi); byte >= 0) {
            raw("\\'" + QByteArray::number(byte, 16).rightJustified(2, '0'));
        } else {
            control("u", code > 0x7FFF ? int(code) - 0x10000 : int(code));
            raw("?");
        }
    }
}

}  // namespace

QByteArray Writer::write(const QTextDocument &document)
{
    // A fresh DocumentWriter for each call keeps tables and run state from leaking between
    // documents.
    return DocumentWriter(document).run();
}

}  // namespace zq::rtf
