// Copies of modified documents, kept when the program is told to end before they were
// saved, and offered at the next start.
#pragma once

#include <QList>
#include <QString>

class CZQCheckDoc;

// One kept copy: the document's text in a file of its own, and what it stood for.
struct RecoveryCopy {
    QString textPath;
    QString infoPath;
    QString originalPath;  // empty for an untitled document
    QString title;
    int type = -1;
};

// Writes a copy of `document` into `folder`, which is made when missing; false when it could
// not be written whole.
bool KeepRecoveryCopy(CZQCheckDoc &document, const QString &folder);
// The whole copies kept in `folder`, oldest first.
QList<RecoveryCopy> RecoveryCopiesIn(const QString &folder);
// Removes both files of `copy`.
void RemoveRecoveryCopy(const RecoveryCopy &copy);
