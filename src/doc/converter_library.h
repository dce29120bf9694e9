// Where converter libraries are found, and what a converter library offers.
#pragma once

#include <QString>
#include <QStringList>

namespace zq {

// The library file that stands for a converter file: its name before the dot in small
// letters with the system's library suffix ("WRITE32.WPC" gives "write32.so").
QString ConverterLibraryName(const QString &converterFile);

// The folders searched, in order: the program's own folder and its "converters" folder. The
// current folder and the system's library path are never searched, so a library planted
// beside a document cannot run.
QStringList ConverterFolders();
// Replaces the folders searched (tests build their converters elsewhere); an empty list
// restores the program's own.
void SetConverterFolders(const QStringList &folders);

// The absolute path of the converter file's library in the first folder that holds it, or
// empty when none does.
QString FindConverterLibrary(const QString &converterFile);

struct ConverterAbilities {
    bool canRead = false;   // exports IsFormatCorrect32 and ForeignToRtf32
    bool canWrite = false;  // exports RtfToForeign32
};

// What the converter file's library offers; nothing when it is missing or cannot be loaded.
ConverterAbilities ProbeConverterLibrary(const QString &converterFile);

}  // namespace zq
