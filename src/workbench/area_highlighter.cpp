#include "workbench/area_highlighter.h"

#include "checker/bitvector_list.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <string>

namespace {

// Lines read at once: as many as take about a millisecond.
constexpr int kLinesAtOnce = 2000;

enum Section {
    NoSection,
    AreaSection,
    AuthorSection,
    FlagsSection,
    RangesSection,
    EconomySection,
    ResetMsgSection,
    HelpsSection,
    MobilesSection,
    MudProgsSection,
    ObjectsSection,
    ResetsSection,
    RoomsSection,
    ShopsSection,
    RepairsSection,
    SpecialsSection,
    JusticeSection,
    WeatherSection,
    EndSection
};

struct SectionName {
    const char *keyword;
    Section section;
};

constexpr std::array<SectionName, 17> kSections = {{
    {"AREA", AreaSection},
    {"AUTHOR", AuthorSection},
    {"FLAGS", FlagsSection},
    {"RANGES", RangesSection},
    {"ECONOMY", EconomySection},
    {"RESETMSG", ResetMsgSection},
    {"HELPS", HelpsSection},
    {"MOBILES", MobilesSection},
    {"MUDPROGS", MudProgsSection},
    {"OBJECTS", ObjectsSection},
    {"RESETS", ResetsSection},
    {"ROOMS", RoomsSection},
    {"SHOPS", ShopsSection},
    {"REPAIRS", RepairsSection},
    {"SPECIALS", SpecialsSection},
    {"JUSTICE", JusticeSection},
    {"WEATHER", WeatherSection},
}};

// Where a line leaves the reading: the section, how many strings the record still opens
// with, and whether one of them is still open.
struct LineState {
    int section = NoSection;
    int pendingStrings = 0;
    bool inString = false;

    int Encode() const { return section | (pendingStrings << 5) | (inString ? 1 << 8 : 0); }
    static LineState Decode(int code)
    {
        if (code < 0)
            return {};
        return {code & 31, (code >> 5) & 7, (code & (1 << 8)) != 0};
    }
};

int StringsAfterVnum(int section)
{
    switch (section) {
    case MobilesSection:
    case ObjectsSection:
        return 4;
    case RoomsSection:
        return 2;
    default:
        return 0;
    }
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

bool IsNameStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool IsNameChar(QChar c)
{
    return IsNameStart(c) || c.isDigit();
}

// Reads one line from `state`, noting its tokens in `formats` when given; gives the state at
// the line's end.
class LineLexer {
public:
    LineLexer(const QString &text, const zq::BitvectorList &constants,
              QList<QTextLayout::FormatRange> *formats)
        : m_text(text)
        , m_constants(constants)
        , m_formats(formats)
    { }

    LineState Read(LineState state)
    {
        m_state = state;
        if (!m_state.inString)
            ReadLineStart();
        while (m_at < m_text.size()) {
            if (m_state.inString || m_state.pendingStrings > 0) {
                if (!ReadString())
                    break;
            } else {
                ReadToken();
            }
        }
        return m_state;
    }

private:
    void Note(int from, int to, CAreaHighlighter::TokenClass token)
    {
        if (m_formats && to > from)
            m_formats->append({from, to - from, CAreaHighlighter::FormatOf(token)});
    }

    void SkipBlanks()
    {
        while (m_at < m_text.size() && IsBlank(m_text.at(m_at)))
            ++m_at;
    }

    int WordEnd(int from) const
    {
        int end = from;
        while (end < m_text.size() && IsNameChar(m_text.at(end)))
            ++end;
        return end;
    }

    // What the first token of a line opens: a section, a record and its strings, or a part
    // of a record with strings of its own.
    void ReadLineStart()
    {
        SkipBlanks();
        if (m_at >= m_text.size())
            return;
        const QChar first = m_text.at(m_at);
        if (first == u'#') {
            ReadMark();
            return;
        }
        const int section = m_state.section;
        const int wordEnd = WordEnd(m_at);
        const QStringView word = QStringView(m_text).mid(m_at, wordEnd - m_at);
        if ((section == ObjectsSection || section == RoomsSection) && word == u"E") {
            m_at = wordEnd;
            m_state.pendingStrings = 2;
        } else if (section == RoomsSection && first == u'D') {
            ++m_at;
            ReadToken();
            m_state.pendingStrings = 2;
        } else if (section == MobilesSection && first == u'%') {
            // A skill line: level, a second number, the skill's name.
            ++m_at;
            ReadToken();
            ReadToken();
            m_state.pendingStrings = 1;
        } else if (first == u'>') {
            ++m_at;
            SkipBlanks();
            const int triggerEnd = WordEnd(m_at);
            const bool inFile = QStringView(m_text).mid(m_at, triggerEnd - m_at) == u"in_file_prog";
            m_at = triggerEnd;
            m_state.pendingStrings = inFile ? 1 : 2;
        } else if (section == HelpsSection && (first.isDigit() || first == u'-')) {
            ReadToken();
            m_state.pendingStrings = 2;
        }
    }

    void ReadMark()
    {
        const int start = m_at++;
        m_state.pendingStrings = 0;
        if (m_at < m_text.size() && m_text.at(m_at) == u'$') {
            ++m_at;
            Note(start, m_at, CAreaHighlighter::Keyword);
            m_state.section = EndSection;
            return;
        }
        if (m_at < m_text.size() && (m_text.at(m_at).isDigit() || m_text.at(m_at) == u'-')) {
            int end = m_at + 1;
            while (end < m_text.size() && m_text.at(end).isDigit())
                ++end;
            const bool last = QStringView(m_text).mid(m_at, end - m_at).toInt() == 0;
            m_at = end;
            Note(start, end, CAreaHighlighter::Vnum);
            m_state.pendingStrings = last ? 0 : StringsAfterVnum(m_state.section);
            return;
        }
        const int end = WordEnd(m_at);
        const QString keyword = m_text.mid(m_at, end - m_at);
        m_at = end;
        for (const SectionName &name : kSections) {
            if (keyword == QLatin1String(name.keyword)) {
                Note(start, end, CAreaHighlighter::Keyword);
                m_state.section = name.section;
                const bool textFollows = name.section == AreaSection
                    || name.section == AuthorSection || name.section == ResetMsgSection;
                m_state.pendingStrings = textFollows ? 1 : 0;
                return;
            }
        }
        Note(start, end, CAreaHighlighter::UnknownName);
        m_state.section = NoSection;
    }

    // Reads string text up to its "~"; false when the line ends inside the string.
    bool ReadString()
    {
        if (!m_state.inString) {
            SkipBlanks();
            if (m_at >= m_text.size())
                return false;
            m_state.inString = true;
        }
        const int tilde = int(m_text.indexOf(u'~', m_at));
        const int end = tilde < 0 ? int(m_text.size()) : tilde;
        Note(m_at, end, CAreaHighlighter::StringText);
        if (tilde < 0) {
            m_at = int(m_text.size());
            return false;
        }
        Note(tilde, tilde + 1, CAreaHighlighter::StringEnd);
        m_at = tilde + 1;
        m_state.inString = false;
        --m_state.pendingStrings;
        return true;
    }

    void ReadToken()
    {
        SkipBlanks();
        if (m_at >= m_text.size())
            return;
        const QChar c = m_text.at(m_at);
        const int start = m_at;
        if (c.isDigit()
            || ((c == u'-' || c == u'+') && m_at + 1 < m_text.size()
                && m_text.at(m_at + 1).isDigit())) {
            ++m_at;
            while (m_at < m_text.size() && m_text.at(m_at).isDigit())
                ++m_at;
            Note(start, m_at, CAreaHighlighter::Number);
        } else if (IsNameStart(c)) {
            m_at = WordEnd(m_at);
            ReadName(QStringView(m_text).mid(start, m_at - start), start);
        } else if (c == u'~') {
            ++m_at;
            Note(start, m_at, CAreaHighlighter::StringEnd);
        } else {
            ++m_at;
        }
    }

    // A name written for a number: upper case with an underscore (ACT_SENTINEL) or BV and a
    // bit number. Record letters (S, E, D0) and lower-case words are no such names.
    void ReadName(QStringView name, int start)
    {
        const bool bitNumber = name.size() > 2 && name.startsWith(u"BV")
            && std::all_of(name.begin() + 2, name.end(), [](QChar c) { return c.isDigit(); });
        const bool symbolic = name.contains(u'_')
            && std::none_of(name.begin(), name.end(), [](QChar c) { return c.isLower(); });
        if (!bitNumber && !symbolic)
            return;
        const std::string key = name.toLatin1().toStdString();
        const bool known = bitNumber || m_constants.find(key).has_value();
        Note(start, start + int(name.size()),
             known ? CAreaHighlighter::Constant : CAreaHighlighter::UnknownName);
    }

    const QString &m_text;
    const zq::BitvectorList &m_constants;
    QList<QTextLayout::FormatRange> *m_formats;
    LineState m_state;
    int m_at = 0;
};

}  // namespace

CAreaHighlighter::CAreaHighlighter(QTextDocument &document, const zq::BitvectorList &constants,
                                   std::function<bool()> enabled)
    : QObject(&document)
    , m_document(document)
    , m_constants(constants)
    , m_enabled(std::move(enabled))
{
    connect(&document, &QTextDocument::contentsChange, this,
            [this](int position, int, int) { OnContentsChange(position); });
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, &CAreaHighlighter::ReadSlice);
}

QTextCharFormat CAreaHighlighter::FormatOf(TokenClass token)
{
    QTextCharFormat format;
    switch (token) {
    case Keyword:
        format.setForeground(QColor(0x1f, 0x3f, 0xb0));
        break;
    case Vnum:
        format.setForeground(QColor(0x9a, 0x1f, 0x9a));
        break;
    case StringText:
        format.setForeground(QColor(0x1c, 0x70, 0x28));
        break;
    case StringEnd:
        format.setForeground(QColor(0xc0, 0x60, 0x00));
        break;
    case Number:
        format.setForeground(QColor(0x00, 0x5f, 0x8f));
        break;
    case Constant:
        format.setForeground(QColor(0x00, 0x80, 0x80));
        break;
    case UnknownName:
        format.setForeground(QColor(0xc0, 0x10, 0x10));
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(QColor(0xc0, 0x10, 0x10));
        break;
    }
    return format;
}

void CAreaHighlighter::OnContentsChange(int position)
{
    const QTextBlock changed = m_document.findBlock(position);
    const int number = changed.isValid() ? changed.blockNumber() : m_document.blockCount();
    m_validBlocks = qMin(m_validBlocks, number);
    // An edit is made on screen, where the lines are near the ones worked out; lines far
    // below that were wanted are asked for again if they are still drawn.
    m_slices.stop();
    m_wantedBlocks = 0;
}

void CAreaHighlighter::ReadStates(int lines)
{
    QTextBlock line = m_document.findBlockByNumber(m_validBlocks);
    LineState state =
        LineState::Decode(m_validBlocks == 0 ? LineState().Encode() : line.previous().userState());
    for (int read = 0; line.isValid() && read < lines; line = line.next(), ++read) {
        state = LineLexer(line.text(), m_constants, nullptr).Read(state);
        line.setUserState(state.Encode());
        ++m_validBlocks;
    }
}

void CAreaHighlighter::ReadSlice()
{
    ReadStates(qMin(kLinesAtOnce, m_wantedBlocks - m_validBlocks));
    if (m_validBlocks >= m_wantedBlocks) {
        m_slices.stop();
        emit LinesBelowChanged();
    }
}

int CAreaHighlighter::StateBefore(const QTextBlock &block)
{
    const int number = block.blockNumber();
    if (number == 0)
        return LineState().Encode();
    if (number - m_validBlocks > kLinesAtOnce) {
        m_wantedBlocks = qMax(m_wantedBlocks, number);
        m_slices.start();
        return -1;
    }
    if (m_validBlocks < number)
        ReadStates(number - m_validBlocks);
    return block.previous().userState();
}

void CAreaHighlighter::AddFormats(const QTextBlock &block, QList<QTextLayout::FormatRange> &formats)
{
    if (!block.isValid() || (m_enabled && !m_enabled()))
        return;
    const int stateBefore = StateBefore(block);
    if (stateBefore < 0)
        return;
    const LineState before = LineState::Decode(stateBefore);
    QTextBlock line = block;
    const int ended = LineLexer(block.text(), m_constants, &formats).Read(before).Encode();
    const int stored = line.userState();
    if (stored != ended) {
        line.setUserState(ended);
        // The lines below were read from the old state: they are read again when drawn. A
        // line read for the first time has no old state, and nothing below was read from it.
        m_validBlocks = block.blockNumber() + 1;
        if (stored != -1) {
            QMetaObject::invokeMethod(this, &CAreaHighlighter::LinesBelowChanged,
                                      Qt::QueuedConnection);
        }
        return;
    }
    m_validBlocks = qMax(m_validBlocks, block.blockNumber() + 1);
}
