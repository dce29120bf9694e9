// One QApplication for a test program, created on first use; the files tests write and read
// back; and the script of a modal window.
#pragma once

#include "../support/test_files.h"

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "zq_test";
    static char *argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr)
        new QApplication(argc, argv);
}

// Writes bytes to path; a file that cannot be written fails the test.
inline void WriteTestFile(const QString &path, const QByteArray &bytes)
{
    WriteTestFile(QFile::encodeName(path).toStdString(),
                  std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// The file's bytes; "<missing>" when there is none, so a missing file never equals an empty one.
inline QByteArray ReadTestFile(const QString &path)
{
    return QByteArray::fromStdString(ReadTestFile(QFile::encodeName(path).toStdString()));
}

// Runs `act` on the modal window once it shows (null when none does); `act` is to end the
// window. A window that `act` leaves open, as a failed assertion inside it does, is closed
// (rejected), so the test goes on to its own checks instead of waiting for its time limit.
inline void WhenModalShows(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] {
        const QPointer<QWidget> modal = QApplication::activeModalWidget();
        act(modal);
        if (modal == nullptr || !modal->isVisible())
            return;
        if (auto *dialog = qobject_cast<QDialog *>(modal.data()))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    });
}
