/*
 * Stores each kept document as a pair of files sharing one stem: the text, and an INI file with
 * its path, title and type. Listing starts from the INI files and needs the text beside them, so
 * the INI file is written last and removed first; a pair cut short that way is not listed.
 */
#include "app/recovery_copies.h"

#include "doc/zqcheck_doc.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <unistd.h>

namespace {

const QString kPathKey = QStringLiteral("path");
const QString kTitleKey = QStringLiteral("title");
const QString kTypeKey = QStringLiteral("type");

}  // namespace

bool KeepRecoveryCopy(CZQCheckDoc &document, const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // The copies hold unsaved text, so the folder is meant for its owner alone.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Milliseconds, then the process id, so two processes ending in the same millisecond get
    // different names.
    const QString stem = QDir(folder).filePath(
        QStringLiteral("%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(::getpid()));
    // The text first: a description is only ever written beside a whole text.
    if (!document.WriteRecoveryCopy(stem + QStringLiteral(".text")))
        return false;
    QSettings info(stem + QStringLiteral(".ini"), QSettings::IniFormat);
    info.setValue(kPathKey, document.GetPathName());
    info.setValue(kTitleKey, document.GetTitle());
    info.setValue(kTypeKey, document.m_nType);
    info.sync();
    return info.status() == QSettings::NoError;
}

QList<RecoveryCopy> RecoveryCopiesIn(const QString &folder)
{
    QList<RecoveryCopy> copies;
    const QDir dir(folder);
    // Names start with the time, so name order is oldest first.
    for (const QString &name : dir.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name)) {
        RecoveryCopy copy;
        copy.infoPath = dir.filePath(name);
        // Swaps the four characters of ".ini": 1700000000000-42.ini gives 1700000000000-42.text.
        copy.textPath = copy.infoPath.chopped(4) + QStringLiteral(".text");
        if (!QFile::exists(copy.textPath))
            continue;
        const QSettings info(copy.infoPath, QSettings::IniFormat);
        copy.originalPath = info.value(kPathKey).toString();
        copy.title = info.value(kTitleKey).toString();
        copy.type = info.value(kTypeKey, -1).toInt();
        copies.append(copy);
    }
    return copies;
}

void RemoveRecoveryCopy(const RecoveryCopy &copy)
{
    QFile::remove(copy.infoPath);
    QFile::remove(copy.textPath);
}
