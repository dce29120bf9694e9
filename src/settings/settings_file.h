#pragma once
// Where the settings are kept and how they are opened and written: on Windows the registry
// under the program's key, elsewhere an INI file in the user's configuration folder.

#include <QSettings>
#include <QString>

#include <memory>

namespace zq {

struct SettingsLocation {
    QString path;  // the INI file, or the registry key
    QSettings::Format format = QSettings::IniFormat;
};

// The user's own settings: "ZQCheck/ZQCheck.conf" in the configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), or the registry key on Windows.
SettingsLocation DefaultSettingsLocation();

struct OpenedSettings {
    std::unique_ptr<QSettings> store;
    QString keptAsidePath;  // where a file that could not be parsed was moved; else empty
};

// Opens the settings for reading. A file that cannot be parsed is renamed with ".bad"
// (replacing an older one) and an empty store is returned, so the defaults apply.
OpenedSettings OpenSettings(const SettingsLocation &location);

// Writes the store out. False when it could not be written; `error` then says why.
bool SyncSettings(QSettings &store, QString *error);

}  // namespace zq
