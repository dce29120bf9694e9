#include "text_search.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace {

constexpr QChar kLineEnd = QChar::ParagraphSeparator;

// The start of the line that holds `position` of `text`.
qsizetype LineStart(QStringView text, qsizetype position)
{
    // lastIndexOf counts a negative start from the end.
    return position <= 0 ? 0 : text.lastIndexOf(kLineEnd, position - 1) + 1;
}

// The end of the line that holds `position`, after its separator, or the text's end.
qsizetype LineEnd(QStringView text, qsizetype position)
{
    const qsizetype separator = text.indexOf(kLineEnd, position);
    return separator < 0 ? text.size() : separator + 1;
}

// Takes the document's text into `text` at the first step of a search; true when that copy,
// being larger than a slice, is the step's whole work.
bool TakeTextFirst(const QTextDocument &document, QString &text, bool &taken, int characters)
{
    if (taken)
        return false;
    text = SearchableText(document);
    taken = true;
    return text.size() > characters;
}

}  // namespace

qsizetype FindInText(QStringView text, QStringView pattern, qsizetype from,
                     const SearchOptions &options)
{
    if (pattern.isEmpty() || pattern.contains(QChar::ParagraphSeparator))
        return -1;
    const Qt::CaseSensitivity sensitivity =
        options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    while (from >= 0 && from <= text.size()) {
        const qsizetype at = options.forward ? text.indexOf(pattern, from, sensitivity)
                                             : text.lastIndexOf(pattern, from, sensitivity);
        if (at < 0 || !options.wholeWord)
            return at;
        const qsizetype end = at + pattern.size();
        if ((at == 0 || !text[at - 1].isLetterOrNumber())
            && (end == text.size() || !text[end].isLetterOrNumber()))
            return at;
        from = options.forward ? end + 1 : at - 1;
    }
    return -1;
}

QString SearchableText(const QTextDocument &document)
{
    QString text = document.toRawText();
    text.replace(QChar::Nbsp, u' ');
    return text;
}

CTextSearch::CTextSearch(const QTextDocument &document, QString pattern,
                         const SearchOptions &options, int from, int origin, bool wrapped)
    : m_document(document)
    , m_pattern(std::move(pattern))
    , m_options(options)
    , m_from(from)
    , m_origin(origin)
    , m_wrappedAtStart(wrapped)
    , m_wrapped(wrapped)
{
    Restart();
}

void CTextSearch::Restart()
{
    m_wrapped = m_wrappedAtStart;
    m_position = m_options.forward ? m_from : m_from - 1;
    m_done = false;
    m_match = -1;
    m_lookedAt = 0;
    m_taken = false;
    m_text.clear();
}

bool CTextSearch::Step(int characters)
{
    if (m_done)
        return true;
    if (TakeTextFirst(m_document, m_text, m_taken, characters))
        return false;
    const qsizetype end = m_text.size();
    const qsizetype length = m_pattern.size();
    m_position = std::min(m_position, end);
    // Once round the end, a match past the origin is none, so the search may stop there.
    const bool past = m_options.forward ? m_position + length > m_origin : m_position < m_origin;
    if (m_wrapped && past) {
        Finish(-1);
        return true;
    }
    const bool legOver = m_options.forward ? m_position >= end : m_position < 0;
    if (legOver) {
        if (m_wrapped) {
            Finish(-1);
            return true;
        }
        // From the other end of the text.
        m_wrapped = true;
        m_position = m_options.forward ? 0 : end - 1;
        return false;
    }
    // Whole lines: a match never spans two, and a word's neighbours are in the slice.
    const qsizetype slice = std::max(1, characters);
    qsizetype start = 0;
    qsizetype stop = 0;
    if (m_options.forward) {
        start = LineStart(m_text, m_position);
        stop = LineEnd(m_text, std::min(end, m_position + slice));
    } else {
        stop = LineEnd(m_text, m_position);
        start = LineStart(m_text, stop - slice);
    }
    m_lookedAt += stop - start;
    const qsizetype at = FindInText(QStringView(m_text).sliced(start, stop - start), m_pattern,
                                    m_position - start, m_options);
    if (at >= 0) {
        Finish(start + at);
        return true;
    }
    m_position = m_options.forward ? stop : start - 1;
    return false;
}

void CTextSearch::Finish(qsizetype start)
{
    m_done = true;
    m_text.clear();
    const bool pastOrigin =
        m_options.forward ? start + m_pattern.size() > m_origin : start < m_origin;
    m_match = start >= 0 && !(m_wrapped && pastOrigin) ? int(start) : -1;
}

int CTextSearch::Percent() const
{
    const qint64 end = m_document.characterCount() - 1;
    return end <= 0 ? 100 : int(std::min<qint64>(100, m_lookedAt * 100 / end));
}

CTextReplacement::CTextReplacement(QTextDocument &document, QString pattern, QString replacement,
                                   const SearchOptions &options)
    : m_document(document)
    , m_pattern(std::move(pattern))
    , m_replacement(std::move(replacement))
    , m_options(options)
{
    m_options.forward = true;
}

bool CTextReplacement::Step(int characters, int replacements)
{
    if (m_pattern.isEmpty())
        return true;
    if (TakeTextFirst(m_document, m_text, m_taken, characters))
        return false;
    const qsizetype end = m_text.size();
    if (m_position >= end) {
        m_text.clear();
        return true;
    }
    const qsizetype start = LineStart(m_text, m_position);
    const qsizetype stop = LineEnd(m_text, std::min(end, m_position + std::max(1, characters)));
    const QStringView slice = QStringView(m_text).sliced(start, stop - start);
    const qsizetype length = m_pattern.size();
    QTextCursor edit(&m_document);
    bool editing = false;
    int replaced = 0;
    qsizetype next = stop;  // where the next step goes on
    for (qsizetype at = FindInText(slice, m_pattern, m_position - start, m_options); at >= 0;
         at = FindInText(slice, m_pattern, at + length, m_options)) {
        // Later slices' edits join the first one's, so one undo takes back all of them.
        if (!editing) {
            if (m_count == 0)
                edit.beginEditBlock();
            else
                edit.joinPreviousEditBlock();
            editing = true;
        }
        const qsizetype position = start + at + m_shift;
        edit.setPosition(int(position));
        edit.setPosition(int(position + length), QTextCursor::KeepAnchor);
        edit.insertText(m_replacement);
        m_shift += m_replacement.size() - length;
        ++m_count;
        // The next match's neighbour before it is the replaced text's last character.
        const qsizetype last = start + at + length - 1;
        m_text[last] = !m_replacement.isEmpty() ? m_replacement.back()
            : start + at > 0                    ? m_text[start + at - 1]
                                                : kLineEnd;
        // Each replacement costs an edit of the document: a slice of many stops early.
        if (++replaced >= replacements) {
            next = start + at + length;
            break;
        }
    }
    if (editing)
        edit.endEditBlock();
    m_position = next;
    if (m_position < end)
        return false;
    m_text.clear();
    return true;
}

int CTextReplacement::Percent() const
{
    return m_text.isEmpty() ? 0 : int(m_position * 100 / m_text.size());
}
