#pragma once
// The desktop entry that names the program as the handler of area files: its text for a
// given program file, and an entry the user already has brought up to date without losing
// what they changed in it.

#include <QByteArray>
#include <QString>

namespace zq {

// The program file as the first word of an Exec value: quoted and escaped where the
// desktop-entry rules need it. Empty when the path holds a control character, which no
// Exec value can carry.
QString DesktopExecProgram(const QString &programPath);

// `entry` (the user's file, empty when there is none) filled from `templateEntry` for
// `programPath`. The program in each Exec value (the argument of the program's file name,
// else the first) and the TryExec path are always rewritten, the other arguments kept; every
// other key of the template is filled only where the entry lacks it or leaves it empty, and
// an action the user took out of the Actions key stays out. Everything else of the entry
// stays as it was, in its order. Empty when `programPath` cannot be named.
QByteArray RegisteredDesktopEntry(const QByteArray &entry, const QByteArray &templateEntry,
                                  const QString &programPath);

}  // namespace zq
