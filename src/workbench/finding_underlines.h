#pragma once
// The wavy underlines of the lines the last check found something on: red for errors, amber
// for warnings. They are extra selections of the view, never formats of the document, so
// they leave the text, its undo history and its modified flag alone. Only the lines on
// screen get one, so a check with a million findings costs the view nothing more.

#include <QList>
#include <QTextEdit>

class CFindingList;

// One underline per marked line from `first` to `last` (blocks), the error's colour where a
// line has both.
QList<QTextEdit::ExtraSelection> FindingUnderlines(const CFindingList &findings,
                                                   const QTextBlock &first, const QTextBlock &last);
