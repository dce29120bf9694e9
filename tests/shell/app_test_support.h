#pragma once
// A QApplication for the shell tests and a started application object in a scratch folder.

#include "../platform/test_application.h"
#include "app/zqcheck_app.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Runs each test in an empty scratch folder, so no list file of the tree is picked up, with
// a configuration folder of its own inside it, so settings never reach the user's.
class ScratchFolderTest : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.isValid());
        m_previousFolder = QDir::currentPath();
        QDir::setCurrent(m_scratch.path());
        m_previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(ScratchPath(QStringLiteral("config"))));
        // A data folder that is not there: a start registers nothing unless a test makes it.
        m_previousData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(DataPath()));
        // Copies started by the test find each other here, never the user's own copies.
        m_previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        ASSERT_TRUE(QDir(m_scratch.path()).mkdir(QStringLiteral("runtime")));
        QFile::setPermissions(RuntimePath(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(RuntimePath()));
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", m_previousRuntime);
        qputenv("XDG_DATA_HOME", m_previousData);
        qputenv("XDG_CONFIG_HOME", m_previousConfig);
        QDir::setCurrent(m_previousFolder);
    }

    QString RuntimePath() const { return ScratchPath(QStringLiteral("runtime")); }
    QString DataPath() const { return ScratchPath(QStringLiteral("data")); }

    // The settings file a program started by this test reads and writes.
    QString SettingsPath() const
    {
        return ScratchPath(QStringLiteral("config/ZQCheck/ZQCheck.conf"));
    }

    QString ScratchPath(const QString &name) const { return m_scratch.filePath(name); }

    QString WriteFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = ScratchPath(name);
        WriteTestFile(path, bytes);
        return path;
    }

    static QByteArray ReadFile(const QString &path) { return ReadTestFile(path); }

    QTemporaryDir m_scratch;
    QString m_previousFolder;
    QByteArray m_previousConfig;
    QByteArray m_previousData;
    QByteArray m_previousRuntime;
};
