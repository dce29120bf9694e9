#pragma once
// A QApplication for the shell tests and a started application object in a scratch folder.

#include "../platform/test_application.h"
#include "app/zqcheck_app.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Runs each test in an empty scratch folder, so no list file of the tree is picked up.
class ScratchFolderTest : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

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
        WriteTestFile(path, bytes);
        return path;
    }

    static QByteArray ReadFile(const QString &path) { return ReadTestFile(path); }

    QTemporaryDir m_scratch;
    QString m_previousFolder;
};
