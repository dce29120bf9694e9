/*
 * Reads one RTF text in a single pass and hands its text, formats and paragraphs to a document
 * builder. A stack holds one state per open group: an opening brace copies the enclosing state and
 * the closing one drops the copy, so formatting ends with its group. The state's destination
 * decides whether words and text go to the document, to a table or nowhere. Text waits as raw
 * bytes until the format changes, because the font in force decides how it is decoded. Tokens of
 * an object or picture group bypass this; its bytes are cut from the input once it closes.
 */
#include "platform/rtf/rtf_reader.h"

#include "platform/rtf/rtf_charset.h"
#include "platform/rtf/rtf_document_builder.h"
#include "platform/rtf/rtf_header_tables.h"
#include "platform/rtf/rtf_list_table.h"
#include "platform/rtf/rtf_object.h"
#include "platform/rtf/rtf_object_group.h"
#include "platform/rtf/rtf_tokenizer.h"
#include "platform/rtf/rtf_units.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTextCharFormat>
#include <QTextDocument>

#include <cctype>
#include <optional>

namespace zq::rtf {

namespace {

// 24 half-points are 12 points, the size that also follows \plain and an \fs without a positive
// number.
constexpr int defaultHalfPoints = 24;
// Deeper groups are skipped whole: no word processor nests this far, and a hostile file must
// not make the reader hold a state per brace.
constexpr int maximumDepth = 1000;

struct CharacterState {
    int font = -1;  // -1: the document's default font (\deff)
    int halfPoints = defaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int colour = 0;  // index in the colour table; 0 is the automatic colour
};

// Where the words and text of a group go. Nested groups inherit it with the rest of the state, so
// everything inside a skipped group is skipped too.
enum class Destination {
    Text,
    Skip,
    FontTable,
    ColourTable,
    ParagraphNumbering,  // a \pn group: its words describe the enclosing paragraph's marker
    ListTable,
};

struct GroupState {
    CharacterState character;
    ParagraphProperties paragraph;
    int unicodeFallback = 1;
    Destination destination = Destination::Text;
    qsizetype start = 0;  // offset of the group's opening brace
};

// Destinations whose contents are not part of the text even without \*.
const QSet<QByteArray> &skippedDestinations()
{
    // handleControlWord() tests the table words before it looks here, so their entries count only
    // inside a \pn group. The picture words get here only when they do not open their group.
    static const QSet<QByteArray> names = {
        "stylesheet",
        "info",
        "pict",
        "header",
        "headerl",
        "headerr",
        "headerf",
        "footer",
        "footerl",
        "footerr",
        "footerf",
        "footnote",
        "annotation",
        "atnauthor",
        "filetbl",
        "revtbl",
        "pntext",
        "listtext",
        "pntxtb",
        "pntxta",
        "xe",
        "tc",
        "txe",
        "rxe",
        "template",
        "author",
        "title",
        "subject",
        "operator",
        "keywords",
        "comment",
        "doccomm",
        "nonshppict",
        "shp",
        "shpinst",
        "shppict",
        "rsidtbl",
        "generator",
        "fldinst",
        "datafield",
        "themedata",
        "colorschememapping",
        "latentstyles",
        "bkmkstart",
        "bkmkend",
        "pgdsctbl",
        "mmathPr",
        "xmlnstbl",
        "userprops",
        "docvar",
        "background",
        "fonttbl",
        "colortbl",
        "listtable",
        "listoverridetable",
        "objdata",
        "blipuid",
        "ftnsep",
        "ftnsepc",
        "aftnsep",
        "aftnsepc",
    };
    return names;
}

const QHash<QByteArray, char16_t> &specialCharacters()
{
    // A cell's end becomes a tab and \row ends a paragraph, so a table row is read as one
    // paragraph with its cells parted by tabs.
    static const QHash<QByteArray, char16_t> characters = {
        {"tab", u'\t'},        {"cell", u'\t'},       {"nestcell", u'\t'}, {"line", 0x2028},
        {"emdash", 0x2014},    {"endash", 0x2013},    {"emspace", 0x2003}, {"enspace", 0x2002},
        {"qmspace", 0x2005},   {"bullet", 0x2022},    {"lquote", 0x2018},  {"rquote", 0x2019},
        {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"zwj", 0x200D},     {"zwnj", 0x200C},
        {"ltrmark", 0x200E},   {"rtlmark", 0x200F},
    };
    return characters;
}

// Control characters other than the tab, and the object placeholder, carry no text: the
// document would give them a meaning of its own (a line feed splits the paragraph) or the
// writer leaves them out, so a file read and saved again would differ.
void removeNonText(QString &text)
{
    text.removeIf([](QChar character) {
        return (character.unicode() < 0x20 && character != u'\t')
            || character == QChar::ObjectReplacementCharacter;
    });
}

// Makes the \binN whose data ends `group` claim the last `length` bytes: the number is
// replaced, the space after it kept.
void claimBinaryAtEnd(QByteArray &group, qsizetype length)
{
    // With 3 bytes left of \bin10 abc, the number ends before the space, the walk back stops at
    // the n, and 10 becomes 3. The data must follow a \bin with a number, which is what ends the
    // walk.
    qsizetype numberEnd = group.size() - length;
    if (group[numberEnd - 1] == ' ')
        --numberEnd;
    qsizetype numberStart = numberEnd;
    while (group[numberStart - 1] >= '0' && group[numberStart - 1] <= '9')
        --numberStart;
    group.replace(numberStart, numberEnd - numberStart, QByteArray::number(length));
}

bool isUnderlineWord(const QByteArray &word)
{
    return word.startsWith("ul") && word != "ulnone" && !word.startsWith("ulc");
}

// One read of one RTF text into one document.
class Session {
public:
    explicit Session(QTextDocument *document)
        : m_builder(document)
    { }

    // Returns false when the input ends inside a group.
    bool run(QByteArrayView rtf);

private:
    // Needs an open group. The reference is good only until the stack next grows or shrinks.
    GroupState &state() { return m_stack.last(); }
    void handle(const Token &token);
    // `opensGroup`: the word is the first token of its group.
    void handleControlWord(const Token &token, bool opensGroup);
    bool handleCharacterWord(const QByteArray &word, bool hasParameter, int parameter);
    void handleParagraphWord(const QByteArray &word, int parameter);
    void handleNumberingWord(const QByteArray &word);
    void handleText(QByteArrayView bytes);
    void appendCharacter(char16_t character);
    void endGroup();
    // Starts reading an \object group, or with `picture` a picture group whose first word is
    // `token`.
    void startObject(const Token *picture = nullptr);
    // Whether the picture group that just closed is followed by its \nonshppict fallback.
    bool fallbackFollows() const;
    // Puts the object whose group ends before `end` into the text; `missingBraces` close a
    // group the input cut short.
    void finishObject(qsizetype end, int missingBraces);

    int codePage();
    QTextCharFormat characterFormat();
    void flushText();
    void endParagraph();

    DocumentBuilder m_builder;
    // A view, not a copy: the caller's bytes must stay in place for the whole run, since object
    // groups are cut from it by offset.
    QByteArrayView m_input;
    qsizetype m_position = 0;                   // just past the current token
    std::optional<ObjectGroupReader> m_object;  // the \object group being read
    qsizetype m_objectStart = 0;
    bool m_objectOwnsNoGroup = false;  // its last group was opened while it was read
    QList<GroupState> m_stack;
    // Text bytes not decoded yet. They wait together so that a double-byte character written as
    // two \'hh tokens is decoded whole.
    QByteArray m_pendingBytes;
    // Text already decoded, which stands before m_pendingBytes. Both belong to the character state
    // in force, so they must be flushed before that changes.
    QString m_pendingText;
    bool m_starPending = false;
    bool m_groupJustOpened = false;  // no token since the last opening brace
    bool m_starOpenedGroup = false;  // the pending \* is the group's first token
    int m_fallbackToSkip = 0;
    int m_numberingTarget = -1;  // stack index of the group a \pn group describes
    int m_skippedDepth = 0;      // open groups beyond maximumDepth

    int m_documentCodePage = ansiCodePage;
    int m_defaultFont = 0;
    FontTable m_fontTable;
    ColourTable m_colourTable;
    ListTable m_listTable;
};

// Stops at the brace that closes the outermost group, so bytes after it are ignored. When the
// input runs out first, the object being read, the waiting text and the last paragraph still reach
// the builder, in that order.
bool Session::run(QByteArrayView rtf)
{
    m_input = rtf;
    Tokenizer tokenizer(rtf);
    for (Token token = tokenizer.next(); token.type != Token::Type::End; token = tokenizer.next()) {
        m_position = tokenizer.position();
        if (m_fallbackToSkip > 0) {
            if (token.type == Token::Type::GroupStart || token.type == Token::Type::GroupEnd) {
                m_fallbackToSkip = 0;
            } else if (token.type == Token::Type::Text) {
                const qsizetype skipped = std::min<qsizetype>(m_fallbackToSkip, token.data.size());
                m_fallbackToSkip -= int(skipped);
                token.data.remove(0, skipped);
                if (token.data.isEmpty())
                    continue;
            } else {
                --m_fallbackToSkip;
                continue;
            }
        }
        handle(token);
        if (m_stack.isEmpty())
            break;
    }
    if (m_stack.isEmpty())
        return true;
    if (m_object)
        finishObject(rtf.size(), m_object->openGroups());
    flushText();
    m_builder.finish(state().paragraph, characterFormat());
    return false;
}

void Session::handle(const Token &token)
{
    if (m_object) {
        if (!m_object->take(token))
            return;
        // A picture and its fallback are kept as one: written apart, the fallback would show
        // as a second picture.
        const bool fallback = !m_objectOwnsNoGroup && fallbackFollows();
        if (!fallback)
            finishObject(m_position, 0);
        // The first group was pushed on the stack before the object began, so it is popped here. A
        // fallback's opening brace went to the object reader and never reached the stack; popping
        // for it would drop the enclosing group. For a \shppict with its fallback, the first close
        // pops and the second puts the object into the text.
        if (!m_objectOwnsNoGroup)
            endGroup();
        m_objectOwnsNoGroup = fallback;
        return;
    }
    // These flags describe the token just before this one, so they are copied and cleared before
    // anything can return; a \* then marks the next token and no later one.
    const bool starred = m_starPending;
    m_starPending = false;
    const bool opensGroup = m_groupJustOpened;
    m_groupJustOpened = false;
    const bool starOpenedGroup = m_starOpenedGroup;
    m_starOpenedGroup = false;
    // Past the depth limit braces are merely counted. The group that went over it counts as 1, and
    // reading resumes when its closing brace brings the count back to 0.
    if (m_skippedDepth > 0) {
        if (token.type == Token::Type::GroupStart)
            ++m_skippedDepth;
        else if (token.type == Token::Type::GroupEnd)
            --m_skippedDepth;
        return;
    }
    switch (token.type) {
    case Token::Type::GroupStart:
        if (m_stack.size() >= maximumDepth) {
            m_skippedDepth = 1;
            return;
        }
        flushText();
        m_stack.append(m_stack.isEmpty() ? GroupState() : m_stack.last());
        // The position is already past the brace, which is one byte long.
        state().start = m_position - 1;
        m_groupJustOpened = true;
        return;
    case Token::Type::GroupEnd:
        endGroup();
        return;
    case Token::Type::End:
    case Token::Type::Binary:
        return;
    default:
        break;
    }
    if (m_stack.isEmpty())
        return;
    // Braces were handled above, so a skipped group still nests correctly while its words and text
    // change nothing.
    if (state().destination == Destination::Skip)
        return;

    switch (token.type) {
    case Token::Type::ControlWord:
        // Kept as an object only when the picture word opens the group, with or without \* before
        // it, as in {\pict or {\*\shppict. Such a group is taken whole, so text standing before
        // the word would be kept inside the object.
        if ((opensGroup || (starred && starOpenedGroup)) && state().destination == Destination::Text
            && (token.word == "pict" || token.word == "shppict" || token.word == "nonshppict")) {
            startObject(&token);
            return;
        }
        // \* marks a destination that a reader may ignore if it does not know it. These three are
        // read here; any other skips the rest of its group, even where the word is known without
        // the star.
        if (starred && token.word != "pn" && token.word != "listtable"
            && token.word != "listoverridetable") {
            state().destination = Destination::Skip;
            return;
        }
        handleControlWord(token, opensGroup);
        return;
    case Token::Type::ControlSymbol:
        // The three symbols below are the no-break space, the soft hyphen and the no-break hyphen.
        // Escaped backslashes and braces are ordinary text, and other symbols are dropped.
        if (token.symbol == '*') {
            m_starPending = true;
            m_starOpenedGroup = opensGroup;
        } else if (token.symbol == '~')
            appendCharacter(0x00A0);
        else if (token.symbol == '-')
            appendCharacter(0x00AD);
        else if (token.symbol == '_')
            appendCharacter(0x2011);
        else if (token.symbol == '\\' || token.symbol == '{' || token.symbol == '}')
            handleText(QByteArrayView(&token.symbol, 1));
        return;
    case Token::Type::HexByte: {
        // Kept as a raw byte among the waiting text, because it may be half of a double-byte
        // character and its meaning depends on the font.
        const char byte = char(token.parameter);
        handleText(QByteArrayView(&byte, 1));
        return;
    }
    case Token::Type::Text:
        handleText(token.data);
        return;
    default:
        return;
    }
}

void Session::endGroup()
{
    if (m_stack.isEmpty())
        return;
    // The text must go out while the group's own state is still on the stack, or it would get the
    // format of the group around it.
    flushText();
    if (m_stack.size() == 1)
        m_builder.finish(state().paragraph, characterFormat());
    const Destination ending = state().destination;
    m_stack.removeLast();
    // Each font may have a group of its own inside the table and inherits the destination, so the
    // table is complete only when the group around the closing one is not part of it.
    if (ending == Destination::FontTable
        && (m_stack.isEmpty() || state().destination != Destination::FontTable))
        m_fontTable.finish(m_documentCodePage);
    if (ending == Destination::ParagraphNumbering && m_numberingTarget >= m_stack.size())
        m_numberingTarget = -1;
}

void Session::startObject(const Token *picture)
{
    // Text before the object must reach the builder first, since the placeholder is inserted
    // directly.
    flushText();
    m_object.emplace(picture != nullptr ? ObjectGroupReader::Kind::Picture
                                        : ObjectGroupReader::Kind::Object);
    m_objectStart = state().start;
    m_objectOwnsNoGroup = false;
    // The picture's first word has already left the tokenizer, so it is passed on here.
    if (picture != nullptr)
        m_object->take(*picture);
}

bool Session::fallbackFollows() const
{
    // Looks ahead in the raw input, as the tokenizer has not got there yet. Only a \shppict group
    // can have a fallback; a lone \pict never joins the group after it.
    const QByteArrayView group = m_input.sliced(m_objectStart, m_position - m_objectStart);
    if (!group.startsWith("{\\*\\shppict") && !group.startsWith("{\\shppict"))
        return false;
    qsizetype next = m_position;
    // Line ends between the two groups mean nothing in RTF. Any other byte, even a space, is text
    // and parts them.
    while (next < m_input.size() && (m_input[next] == '\r' || m_input[next] == '\n'))
        ++next;
    static constexpr QByteArrayView word("{\\nonshppict");
    const QByteArrayView rest = m_input.sliced(next);
    // A letter after the word makes it a longer, different word.
    return rest.startsWith(word)
        && (rest.size() == word.size()
            || !std::isalpha(static_cast<unsigned char>(rest[word.size()])));
}

void Session::finishObject(qsizetype end, int missingBraces)
{
    // Runs from the first group's opening brace, so a picture and its fallback are cut out as one
    // piece, with the line ends between them.
    QByteArray group = m_input.sliced(m_objectStart, end - m_objectStart).toByteArray();
    if (missingBraces > 0 && m_object->binaryAtEnd() >= 0) {
        // The input ended in \binN data: the count is set to the bytes there are, or the
        // data, read again, would take the closing braces and all that follows the object.
        claimBinaryAtEnd(group, m_object->binaryAtEnd());
    } else if (missingBraces > 0) {
        // A backslash cut off at the end of the data would make the first closing brace a
        // character.
        qsizetype backslashes = 0;
        // Pairs are escaped backslashes and stay. An odd count, such as the three in \\\, leaves
        // one without its character, and that one is dropped.
        while (backslashes < group.size() && group[group.size() - 1 - backslashes] == '\\')
            ++backslashes;
        if (backslashes % 2 == 1)
            group.chop(1);
    }
    group.append(missingBraces, '}');
    QTextCharFormat format = characterFormat();
    format.merge(objectFormat(m_object->finish(std::move(group))));
    m_object.reset();
    // Goes straight to the builder: the waiting text passes through removeNonText(), which would
    // take the placeholder out.
    m_builder.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

void Session::handleControlWord(const Token &token, bool opensGroup)
{
    const QByteArray &word = token.word;
    const int parameter = token.parameter;
    // Inside a table or \pn group the words belong to it alone, so a \b or \fs describing a marker
    // does not change the text around it.
    switch (state().destination) {
    case Destination::FontTable:
        m_fontTable.handleControlWord(word, parameter);
        return;
    case Destination::ColourTable:
        m_colourTable.handleControlWord(word, parameter);
        return;
    case Destination::ParagraphNumbering:
        handleNumberingWord(word);
        return;
    case Destination::ListTable:
        m_listTable.handleControlWord(word, parameter);
        return;
    default:
        break;
    }

    if (word == "rtf" || word == "ansi") {
        return;
    } else if (word == "ansicpg") {
        m_documentCodePage = parameter;
    } else if (word == "mac") {
        m_documentCodePage = 10000;
    } else if (word == "pc") {
        m_documentCodePage = 437;
    } else if (word == "pca") {
        m_documentCodePage = 850;
    } else if (word == "deff") {
        m_defaultFont = parameter;
    } else if (word == "fonttbl") {
        state().destination = Destination::FontTable;
    } else if (word == "colortbl") {
        state().destination = Destination::ColourTable;
        // A second colour table replaces the first; otherwise its colours would be numbered on
        // from the old ones and \cf would pick wrong entries.
        m_colourTable.clear();
    } else if (word == "listtable" || word == "listoverridetable") {
        state().destination = Destination::ListTable;
        // Both words lead to the same destination, so the table is told which of them opened the
        // group.
        m_listTable.handleControlWord(word, parameter);
    } else if (word == "pn") {
        state().destination = Destination::ParagraphNumbering;
        // The \pn group is on top of the stack and the paragraph's group just below it: with 3
        // groups open the target is index 1. In the outermost group this gives -1, which
        // handleNumberingWord() refuses.
        m_numberingTarget = int(m_stack.size()) - 2;
    } else if (word == "object" && opensGroup) {
        // Only a group whose first word is \object is one; kept whole, a group with text or
        // another word (\objects) before it would repeat that text at every save.
        startObject();
    } else if (skippedDestinations().contains(word)) {
        state().destination = Destination::Skip;
    } else if (word == "uc") {
        state().unicodeFallback = std::max(0, parameter);
    } else if (word == "u") {
        appendCharacter(char16_t(parameter < 0 ? parameter + 65536 : parameter));
        m_fallbackToSkip = state().unicodeFallback;
    } else if (word == "par" || word == "sect" || word == "page" || word == "row") {
        endParagraph();
    } else if (const auto special = specialCharacters().constFind(word);
               special != specialCharacters().constEnd()) {
        appendCharacter(special.value());
    } else if (!handleCharacterWord(word, token.hasParameter, parameter)) {
        handleParagraphWord(word, parameter);
    }
}

bool Session::handleCharacterWord(const QByteArray &word, bool hasParameter, int parameter)
{
    CharacterState &character = state().character;
    // \b and \b1 switch on, \b0 off. The parameter's value alone could not tell a bare \b from
    // \b0.
    const bool on = !hasParameter || parameter != 0;
    if (word == "plain") {
        // Every branch that changes the state flushes first, so the waiting text keeps the old
        // format and, after a font change, is decoded in the old font's code page.
        flushText();
        character = CharacterState();
    } else if (word == "f") {
        flushText();
        character.font = parameter;
    } else if (word == "fs") {
        flushText();
        character.halfPoints = parameter > 0 ? parameter : defaultHalfPoints;
    } else if (word == "b") {
        flushText();
        character.bold = on;
    } else if (word == "i") {
        flushText();
        character.italic = on;
    } else if (word == "ulnone") {
        flushText();
        character.underline = false;
    } else if (isUnderlineWord(word)) {
        flushText();
        character.underline = on;
    } else if (word == "strike" || word == "striked") {
        flushText();
        character.strikeOut = on;
    } else if (word == "cf") {
        flushText();
        character.colour = parameter;
    } else {
        return false;
    }
    return true;
}

void Session::handleParagraphWord(const QByteArray &word, int parameter)
{
    // Nothing is flushed here: these properties are read when the paragraph ends, so the values in
    // force at \par win, even over text already sent. Words that match nothing below are ignored.
    ParagraphProperties &paragraph = state().paragraph;
    if (word == "pard") {
        // This also clears the tab stops and the list style, which would otherwise carry on from
        // the paragraph before.
        paragraph = ParagraphProperties();
    } else if (word == "ql") {
        paragraph.alignment = Qt::AlignLeft;
    } else if (word == "qc") {
        paragraph.alignment = Qt::AlignHCenter;
    } else if (word == "qr") {
        paragraph.alignment = Qt::AlignRight;
    } else if (word == "qj") {
        paragraph.alignment = Qt::AlignJustify;
    } else if (word == "li") {
        paragraph.leftIndent = parameter;
    } else if (word == "ri") {
        paragraph.rightIndent = parameter;
    } else if (word == "fi") {
        paragraph.firstLineIndent = parameter;
    } else if (word == "sb") {
        paragraph.spaceBefore = parameter;
    } else if (word == "sa") {
        paragraph.spaceAfter = parameter;
    } else if (word == "sl") {
        paragraph.lineSpacing = parameter;
    } else if (word == "slmult") {
        paragraph.lineMultiple = parameter != 0;
    } else if (word == "tqr") {
        paragraph.nextTabType = QTextOption::RightTab;
    } else if (word == "tqc") {
        paragraph.nextTabType = QTextOption::CenterTab;
    } else if (word == "tqdec") {
        paragraph.nextTabType = QTextOption::DelimiterTab;
    } else if (word == "tx" || word == "tb") {
        QTextOption::Tab tab(twipsToPixels(parameter), paragraph.nextTabType);
        if (tab.type == QTextOption::DelimiterTab)
            tab.delimiter = u'.';
        paragraph.tabs.append(tab);
        // The \tq words apply to one stop: \tqr\tx1440\tx2880 sets a right tab at 1440 twips and a
        // left one at 2880.
        paragraph.nextTabType = QTextOption::LeftTab;
    } else if (word == "ls") {
        // The lookup sees what has been read so far, so the list tables have to come before the
        // text that uses them.
        paragraph.list = m_listTable.styleForOverride(parameter);
    }
}

void Session::handleNumberingWord(const QByteArray &word)
{
    if (m_numberingTarget < 0 || m_numberingTarget >= m_stack.size())
        return;
    // Writes into the enclosing group's state, since the \pn group's own copy is gone at its
    // closing brace, before the paragraph ends.
    QTextListFormat::Style &list = m_stack[m_numberingTarget].paragraph.list;
    const bool numbered =
        list != QTextListFormat::ListStyleUndefined && list != QTextListFormat::ListDisc;
    if (word == "pnlvlblt") {
        list = QTextListFormat::ListDisc;
    } else if (word == "pnlvlcont") {
        list = QTextListFormat::ListStyleUndefined;
    } else if (word == "pnlvlbody" || word == "pnlvl") {
        // The level word and the number style may come in either order. After \pnucltr the letters
        // stay, while a bullet or no list becomes decimal.
        if (!numbered)
            list = QTextListFormat::ListDecimal;
    } else if (word == "pndec") {
        list = QTextListFormat::ListDecimal;
    } else if (word == "pnucltr") {
        list = QTextListFormat::ListUpperAlpha;
    } else if (word == "pnlcltr") {
        list = QTextListFormat::ListLowerAlpha;
    } else if (word == "pnucrm") {
        list = QTextListFormat::ListUpperRoman;
    } else if (word == "pnlcrm") {
        list = QTextListFormat::ListLowerRoman;
    } else if (skippedDestinations().contains(word)) {
        // Covers groups such as {\pntxta .} inside the \pn group; the destination set here ends
        // with that inner group.
        state().destination = Destination::Skip;
    }
}

void Session::handleText(QByteArrayView bytes)
{
    switch (state().destination) {
    case Destination::Text:
        m_pendingBytes.append(bytes);
        return;
    case Destination::FontTable:
        m_fontTable.handleText(bytes);
        return;
    case Destination::ColourTable:
        m_colourTable.handleText(bytes);
        return;
    // Text inside \pn and list table groups is dropped, as their words alone are read.
    default:
        return;
    }
}

void Session::appendCharacter(char16_t character)
{
    if (state().destination != Destination::Text)
        return;
    // The bytes that came before the character are decoded first, so the order of the text is
    // kept.
    m_pendingText += decodeCodePage(m_pendingBytes, codePage());
    m_pendingBytes.clear();
    m_pendingText += QChar(character);
}

int Session::codePage()
{
    const int font = state().character.font < 0 ? m_defaultFont : state().character.font;
    const int fontCodePage = m_fontTable.codePage(font);
    // A font without a code page of its own gives 0 and the document's applies. The byte \'e9 is é
    // in code page 1252 but й in 1251, so the font matters even for plain text.
    return fontCodePage != 0 ? fontCodePage : m_documentCodePage;
}

QTextCharFormat Session::characterFormat()
{
    const CharacterState &character = state().character;
    QTextCharFormat format;
    const int font = character.font < 0 ? m_defaultFont : character.font;
    // A font number missing from the table leaves the family unset, and a colour index without a
    // colour leaves the foreground unset, so the document's defaults show.
    if (m_fontTable.contains(font))
        format.setFontFamilies({m_fontTable.family(font)});
    format.setFontPointSize(halfPointsToPoints(character.halfPoints));
    format.setFontWeight(character.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(character.italic);
    format.setFontUnderline(character.underline);
    format.setFontStrikeOut(character.strikeOut);
    if (const std::optional<QColor> colour = m_colourTable.colour(character.colour))
        format.setForeground(*colour);
    return format;
}

void Session::flushText()
{
    if (m_stack.isEmpty())
        return;
    m_pendingText += decodeCodePage(m_pendingBytes, codePage());
    m_pendingBytes.clear();
    removeNonText(m_pendingText);
    // Nothing may be left after the control characters are removed, or nothing may have been
    // waiting, as with most words that change the format.
    if (m_pendingText.isEmpty())
        return;
    m_builder.insertText(m_pendingText, characterFormat());
    m_pendingText.clear();
}

void Session::endParagraph()
{
    if (state().destination != Destination::Text)
        return;
    // The paragraph's text has to reach the builder before its mark does.
    flushText();
    m_builder.endParagraph(state().paragraph, characterFormat());
}

}  // namespace

bool Reader::read(QByteArrayView rtf, QTextDocument *document)
{
    m_errorString.clear();
    // Tested before the session takes the document, so refused data does not touch it. The prefix
    // also makes the first token an opening brace, without which an empty stack after run() would
    // not mean that the outermost group closed.
    if (!rtf.startsWith("{\\rtf")) {
        m_errorString = QStringLiteral("The data is not RTF: it does not start with {\\rtf.");
        return false;
    }
    Session session(document);
    if (!session.run(rtf)) {
        m_errorString = QStringLiteral("The RTF data ends before its outermost group closes.");
        return false;
    }
    return true;
}

}  // namespace zq::rtf
