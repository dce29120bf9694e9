#include "settings/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace zq {
namespace {

// Qt's reader passes over lines it cannot use; a file of ours holds only section headers,
// "name=value" lines and their continuations, with control characters escaped, so anything
// else means damage.
bool IsWellFormedIni(const QByteArray &bytes)
{
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) < 0x20 && byte != '\t' && byte != '\r'
            && byte != '\n') {
            return false;
        }
    }
    bool continued = false;
    for (const QByteArray &rawLine : bytes.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        const bool continuation = continued;
        continued = line.endsWith('\\');
        if (continuation || line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']'))
            continue;
        if (line.indexOf('=') <= 0)
            return false;
    }
    return true;
}

bool IsDamaged(const SettingsLocation &location, const QSettings &store)
{
    if (location.format != QSettings::IniFormat)
        return false;
    if (store.status() == QSettings::FormatError)
        return true;
    QFile file(location.path);
    return file.open(QIODevice::ReadOnly) && !IsWellFormedIni(file.readAll());
}

}  // namespace

SettingsLocation DefaultSettingsLocation()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\"
                           "Applets\\ZQCheck"),
            QSettings::NativeFormat};
#else
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation);
    return {folder + QStringLiteral("/ZQCheck/ZQCheck.conf"), QSettings::IniFormat};
#endif
}

OpenedSettings OpenSettings(const SettingsLocation &location)
{
    OpenedSettings opened;
    opened.store = std::make_unique<QSettings>(location.path, location.format);
    if (!IsDamaged(location, *opened.store))
        return opened;
    // When the file cannot be moved, what Qt could read of it stays in use; every value is
    // checked on reading, so the rest gets its default.
    opened.store.reset();
    const QString aside = location.path + QStringLiteral(".bad");
    QFile::remove(aside);
    if (QFile::rename(location.path, aside))
        opened.keptAsidePath = aside;
    opened.store = std::make_unique<QSettings>(location.path, location.format);
    return opened;
}

bool SyncSettings(QSettings &store, QString *error)
{
    if (store.format() == QSettings::IniFormat)
        QDir().mkpath(QFileInfo(store.fileName()).absolutePath());
    store.sync();
    switch (store.status()) {
    case QSettings::NoError:
        return true;
    case QSettings::AccessError:
        *error = QStringLiteral("The file could not be written.");
        return false;
    case QSettings::FormatError:
        *error = QStringLiteral("The file is damaged.");
        return false;
    }
    return false;
}

}  // namespace zq
