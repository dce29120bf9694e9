// One QApplication for a test program, created on first use, and the files tests write
// and read back.
#pragma once

#include "../support/test_files.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "zq_test";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr)
        new QApplication(argc, argv);
}

// Writes bytes to path; a file that cannot be written fails the test.
inline void WriteTestFile(const QString& path, const QByteArray& bytes)
{
    WriteTestFile(QFile::encodeName(path).toStdString(),
                  std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// The file's bytes; "<missing>" when there is none, so a missing file never equals an empty one.
inline QByteArray ReadTestFile(const QString& path)
{
    return QByteArray::fromStdString(ReadTestFile(QFile::encodeName(path).toStdString()));
}
