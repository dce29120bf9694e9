#pragma once
// A QApplication for the shell tests and a started application object in a scratch folder.

#include "app/zqcheck_app.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

inline void EnsureQApplication()
{
    static int argc = 1;
    static char name[] = "shell_test";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

// Runs each test in an empty scratch folder, so no list file of the tree is picked up.
class ScratchFolderTest : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureQApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.isValid());
        m_previousFolder = QDir::currentPath();
        QDir::setCurrent(m_scratch.path());
    }
    void TearDown() override { QDir::setCurrent(m_previousFolder); }

    QString ScratchPath(const QString &name) const { return m_scratch.filePath(name); }

    QString WriteFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = ScratchPath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QByteArray ReadFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_scratch;
    QString m_previousFolder;
};
