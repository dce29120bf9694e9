#include "app/shell_registration.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace zq {

namespace {

const QString kExtension = QStringLiteral(".are");
const QString kFileType = QStringLiteral("ZQ Area File");

// True when the machine's or the user's classes hold `key` already.
bool ClassExists(const QString &key)
{
    const QSettings existing(QStringLiteral("HKEY_CLASSES_ROOT\\") + key, QSettings::NativeFormat);
    return !existing.childKeys().isEmpty() || !existing.childGroups().isEmpty();
}

}  // namespace

RegistrationPlaces DefaultRegistrationPlaces()
{
    return {QCoreApplication::applicationFilePath(), {}, {}};
}

void RegisterShellTypes(const RegistrationPlaces &places)
{
    QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"),
                      QSettings::NativeFormat);
    // "." is a key's default value.
    const auto value = [](const QString &key) { return key + QStringLiteral("/."); };
    // An extension the user gave to another program stays with it.
    if (!ClassExists(kExtension)) {
        classes.setValue(value(kExtension), kFileType);
        classes.setValue(kExtension + QStringLiteral("/ShellNew/NullFile"), QStringLiteral("true"));
    }
    // The description is the user's to rename; the icon and commands follow the program file.
    if (classes.value(value(kFileType)).toString().isEmpty())
        classes.setValue(value(kFileType), kFileType);
    const QString program = u'"' + QDir::toNativeSeparators(places.programPath) + u'"';
    classes.setValue(value(kFileType + QStringLiteral("/DefaultIcon")),
                     program + QStringLiteral(",0"));
    classes.setValue(value(kFileType + QStringLiteral("/shell/open/command")),
                     program + QStringLiteral(" \"%1\""));
    classes.setValue(value(kFileType + QStringLiteral("/shell/print/command")),
                     program + QStringLiteral(" /p \"%1\""));
    classes.setValue(value(kFileType + QStringLiteral("/shell/printto/command")),
                     program + QStringLiteral(" /pt \"%1\" \"%2\" \"%3\" \"%4\""));
}

}  // namespace zq
