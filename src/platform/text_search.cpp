#include "text_search.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace {

// The position after the last character: the last line's end is no text.
int TextEnd(const QTextDocument &document)
{
    return document.characterCount() - 1;
}

// The start of the line after the whole lines from `first` that hold about `characters`
// characters (at least `first`'s line), or the text's end.
int SliceEnd(const QTextDocument &document, const QTextBlock &first, int characters)
{
    const int end = TextEnd(document);
    if (characters >= end - first.position())
        return end;
    QTextBlock after = document.findBlock(first.position() + characters);
    if (after == first)
        after = after.next();
    return after.isValid() ? after.position() : end;
}

// The start of the first of the whole lines before `stop` (a line start or the text's end)
// that hold about `characters` characters, at least one line.
int SliceStart(const QTextDocument &document, int stop, int characters)
{
    return characters >= stop ? 0 : document.findBlock(stop - std::max(1, characters)).position();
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

QString SearchableText(const QTextDocument &document, int start, int end)
{
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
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
}

bool CTextSearch::Step(int characters)
{
    if (m_done)
        return true;
    const int end = TextEnd(m_document);
    const int length = int(m_pattern.size());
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
    int start = 0;
    int stop = 0;
    if (m_options.forward) {
        start = m_document.findBlock(m_position).position();
        stop = SliceEnd(m_document, m_document.findBlock(m_position), characters);
    } else {
        const QTextBlock last = m_document.findBlock(m_position);
        stop = last.next().isValid() ? last.next().position() : end;
        start = SliceStart(m_document, stop, characters);
    }
    const QString text = SearchableText(m_document, start, stop);
    m_lookedAt += stop - start;
    const qsizetype at = FindInText(text, m_pattern, m_position - start, m_options);
    if (at >= 0) {
        Finish(int(start + at));
        return true;
    }
    m_position = m_options.forward ? stop : start - 1;
    return false;
}

void CTextSearch::Finish(qsizetype start)
{
    m_done = true;
    const bool pastOrigin =
        m_options.forward ? start + m_pattern.size() > m_origin : start < m_origin;
    m_match = start >= 0 && !(m_wrapped && pastOrigin) ? int(start) : -1;
}

int CTextSearch::Percent() const
{
    const int end = TextEnd(m_document);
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

bool CTextReplacement::Step(int characters)
{
    const int end = TextEnd(m_document);
    if (m_position >= end || m_pattern.isEmpty())
        return true;
    const int start = m_document.findBlock(m_position).position();
    const int stop = SliceEnd(m_document, m_document.findBlock(m_position), characters);
    QString text = SearchableText(m_document, start, stop);
    const qsizetype length = m_pattern.size();
    QTextCursor edit(&m_document);
    bool editing = false;
    qsizetype shift = 0;  // how far the replacements so far moved the slice's later text
    for (qsizetype at = FindInText(text, m_pattern, m_position - start, m_options); at >= 0;
         at = FindInText(text, m_pattern, at + length, m_options)) {
        // Later slices' edits join the first one's, so one undo takes back all of them.
        if (!editing) {
            if (m_count == 0)
                edit.beginEditBlock();
            else
                edit.joinPreviousEditBlock();
            editing = true;
        }
        edit.setPosition(int(start + at + shift));
        edit.setPosition(int(start + at + shift + length), QTextCursor::KeepAnchor);
        edit.insertText(m_replacement);
        shift += m_replacement.size() - length;
        ++m_count;
        // The next match's neighbour before it is the replaced text's last character.
        text[at + length - 1] = !m_replacement.isEmpty() ? m_replacement.back()
            : at > 0                                     ? text[at - 1]
                                                         : QChar(QChar::ParagraphSeparator);
    }
    if (editing)
        edit.endEditBlock();
    m_position = int(stop + shift);
    return m_position >= TextEnd(m_document);
}

int CTextReplacement::Percent() const
{
    const int end = TextEnd(m_document);
    return end <= 0 ? 100 : int(qint64(m_position) * 100 / end);
}
