/*
 * Maps a converter file name to a shared library, looks for it in a short list of folders and
 * tests which entry points it exports. The folder override is shared by the whole process, so
 * replacing it affects every later search.
 */
#include "doc/converter_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace zq {

namespace {

#ifdef _WIN32
constexpr char kLibrarySuffix[] = ".dll";
#else
constexpr char kLibrarySuffix[] = ".so";
#endif

QStringList &FolderOverride()
{
    static QStringList folders;
    return folders;
}

}  // namespace

QString ConverterLibraryName(const QString &converterFile)
{
    // The cut is at the first dot, so "a.b.wpc" gives "a" plus the suffix.
    return converterFile.section(QLatin1Char('.'), 0, 0).toLower() + QLatin1String(kLibrarySuffix);
}

QStringList ConverterFolders()
{
    if (!FolderOverride().isEmpty())
        return FolderOverride();
    const QString program = QCoreApplication::applicationDirPath();
    return {program, QDir(program).filePath(QStringLiteral("converters"))};
}

void SetConverterFolders(const QStringList &folders)
{
    FolderOverride() = folders;
}

QString FindConverterLibrary(const QString &converterFile)
{
    const QString name = ConverterLibraryName(converterFile);
    for (const QString &folder : ConverterFolders()) {
        // A relative folder in the list is skipped, not resolved against the current folder.
        const QFileInfo library(QDir(folder).filePath(name));
        // Only an absolute path: a relative one would be looked up by the system loader.
        if (library.isAbsolute() && library.isFile())
            return library.absoluteFilePath();
    }
    return {};
}

ConverterAbilities ProbeConverterLibrary(const QString &converterFile)
{
    const QString path = FindConverterLibrary(converterFile);
    if (path.isEmpty())
        return {};
    QLibrary library(path);
    if (!library.load())
        return {};
    ConverterAbilities abilities;
    // Reading needs both exports, writing just one. They are looked up but not called, and the
    // plain flags stay valid after the unload.
    abilities.canRead = library.resolve("IsFormatCorrect32") != nullptr
        && library.resolve("ForeignToRtf32") != nullptr;
    abilities.canWrite = library.resolve("RtfToForeign32") != nullptr;
    library.unload();
    return abilities;
}

}  // namespace zq
