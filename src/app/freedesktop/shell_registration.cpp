#include "app/shell_registration.h"

#include "app/freedesktop/desktop_entry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace zq {

namespace {

const QString kAreaType = QStringLiteral("text/x-zq-area");
const QString kMimePackage = QStringLiteral("mime/packages/zqcheck.xml");
const QString kDesktopEntry = QStringLiteral("applications/zqcheck.desktop");

struct Icon {
    const char *image;  // built in
    const char *file;   // under the user's data folder
};

// The program's own images: rewritten whenever they differ from what this program carries.
constexpr Icon kIcons[] = {
    {":/icons/zqcheck.svg", "icons/hicolor/scalable/apps/zqcheck.svg"},
    {":/icons/document-area.svg", "icons/hicolor/scalable/mimetypes/text-x-zq-area.svg"},
    {":/icons/document-default.svg", "icons/hicolor/scalable/mimetypes/zqcheck-document.svg"},
};

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes `bytes` to `path`, making its folder, unless the file holds them already or there
// is nothing to write. True when the file was written.
bool WriteIfChanged(const QString &path, const QByteArray &bytes)
{
    if (bytes.isEmpty() || (QFileInfo::exists(path) && ReadAll(path) == bytes))
        return false;
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// True when one of the data folders has the area type, in a package of ours or of another
// program's, or in a database built from one.
bool AreaTypeExists(const QStringList &dataFolders)
{
    for (const QString &folder : dataFolders) {
        const QDir data(folder);
        if (QFileInfo::exists(data.filePath(kMimePackage))
            || QFileInfo::exists(data.filePath(QStringLiteral("mime/%1.xml").arg(kAreaType))))
            return true;
    }
    return false;
}

// The desktop entry the user has, filled and pointed at the program; an entry that cannot
// be read is left alone.
void RegisterDesktopEntry(const QDir &data, const QString &programPath)
{
    const QString path = data.filePath(kDesktopEntry);
    QByteArray current;
    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        current = file.readAll();
    }
    const QByteArray entry = RegisteredDesktopEntry(
        current, ReadAll(QStringLiteral(":/desktop/zqcheck.desktop")), programPath);
    if (!entry.isEmpty())
        WriteIfChanged(path, entry);
}

// Runs `tool` on `folder` when `source` is newer than `cache` or the cache is missing, and
// the tool is installed. Its output goes nowhere.
void UpdateCache(const QString &tool, const QString &folder, const QString &source,
                 const QString &cache)
{
    const QFileInfo sourceInfo(source);
    const QFileInfo cacheInfo(cache);
    if (!sourceInfo.exists()
        || (cacheInfo.exists() && cacheInfo.lastModified() >= sourceInfo.lastModified()))
        return;
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // A fixed argument list, no shell: the folder is one argument whatever it holds.
    process.start(program, {folder});
    process.waitForFinished(60000);
}

}  // namespace

RegistrationPlaces DefaultRegistrationPlaces()
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    folders.removeAll(dataFolder);
    return {QCoreApplication::applicationFilePath(), dataFolder, folders};
}

void RegisterShellTypes(const RegistrationPlaces &places)
{
    // A program path no desktop entry can name registers nothing, not even icons.
    if (places.dataFolder.isEmpty() || !QFileInfo(places.dataFolder).isDir()
        || DesktopExecProgram(places.programPath).isEmpty())
        return;
    const QDir data(places.dataFolder);
    for (const Icon &icon : kIcons)
        WriteIfChanged(data.filePath(QLatin1String(icon.file)), ReadAll(QLatin1String(icon.image)));
    if (!AreaTypeExists(QStringList(places.dataFolder) + places.systemDataFolders))
        WriteIfChanged(data.filePath(kMimePackage),
                       ReadAll(QStringLiteral(":/desktop/zqcheck.xml")));
    RegisterDesktopEntry(data, places.programPath);

    UpdateCache(QStringLiteral("update-mime-database"), data.filePath(QStringLiteral("mime")),
                data.filePath(kMimePackage), data.filePath(QStringLiteral("mime/mime.cache")));
    UpdateCache(QStringLiteral("update-desktop-database"),
                data.filePath(QStringLiteral("applications")), data.filePath(kDesktopEntry),
                data.filePath(QStringLiteral("applications/mimeinfo.cache")));
}

}  // namespace zq
