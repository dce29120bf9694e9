// Finding a string in a document's text as Find does, some lines at a time so that a large
// text's search can run between events. A search takes the whole text at once (a copy the
// document gives quickly, where one of a part costs ten times more a character) and looks
// through it a slice at a time.
#pragma once

#include <QString>
#include <QStringView>

class QTextDocument;

struct SearchOptions {
    bool matchCase = false;
    bool wholeWord = false;
    bool forward = true;
};

// The start of the first match of `pattern` in `text` that starts at `from` or after
// (forward) or at `from` or before (backward), or -1. Without matchCase, letters compare
// case-folded. A whole word has no letter or digit just before or after it; a candidate that
// is not one is passed over together with the character after it (forward) or before its
// start (backward). A pattern holding a paragraph separator matches nothing: a match never
// spans two lines.
qsizetype FindInText(QStringView text, QStringView pattern, qsizetype from,
                     const SearchOptions &options);

// The whole text as Find looks at it: a paragraph separator at each line's end, a no-break
// space as a space; each character at its position in the document.
QString SearchableText(const QTextDocument &document);

// One search of a document: from a position to the end of the text in its direction, then,
// unless it went round once already, from the other end up to where it began. A match never
// spans two lines. After going round, a match that reaches past the origin is none.
class CTextSearch {
public:
    // Forward: matches that start at `from` or after; backward: ones that start before it.
    CTextSearch(const QTextDocument &document, QString pattern, const SearchOptions &options,
                int from, int origin, bool wrapped);

    // Looks through the whole lines of about the next `characters` characters (at least one
    // line); true once the search is over.
    bool Step(int characters);
    // The start of the match, or -1; its end is MatchStart() plus the pattern's length.
    int MatchStart() const { return m_match; }
    // True when the search went round the end of the text.
    bool Wrapped() const { return m_wrapped; }
    // How much of what the search may look through it has looked at, 0 to 100.
    int Percent() const;
    const QString &Pattern() const { return m_pattern; }
    // Starts again from where it began, for a text that changed meanwhile.
    void Restart();

private:
    // Ends the search with the match at `start` (or none), weighed against the origin.
    void Finish(qsizetype start);

    const QTextDocument &m_document;
    QString m_text;  // taken at the first step
    bool m_taken = false;
    QString m_pattern;
    SearchOptions m_options;
    int m_from;
    int m_origin;
    bool m_wrappedAtStart;
    bool m_wrapped;
    qsizetype m_position;  // forward: the first start still to look at; backward: the last
    bool m_done = false;
    int m_match = -1;
    qint64 m_lookedAt = 0;
};

// Replace All: each match from the start of the text on, forward, replaced in one undo step,
// some lines at a time. The search goes on after each replacement, which it sees as a
// whole word's neighbour; what a replacement holds is not searched.
class CTextReplacement {
public:
    CTextReplacement(QTextDocument &document, QString pattern, QString replacement,
                     const SearchOptions &options);

    // Replaces the matches in the whole lines of about the next `characters` characters (at
    // least one line), or the first `replacements` of them (at least one); true once the
    // whole text is done.
    bool Step(int characters, int replacements);
    int Count() const { return m_count; }
    int Percent() const;
    const QString &Pattern() const { return m_pattern; }

private:
    QTextDocument &m_document;
    QString m_text;  // the text before the replacements, taken at the first step
    bool m_taken = false;
    QString m_pattern;
    QString m_replacement;
    SearchOptions m_options;
    qsizetype m_position = 0;  // in m_text: the first start still to look at
    qsizetype m_shift = 0;     // how far the replacements moved the text after them
    int m_count = 0;
};
