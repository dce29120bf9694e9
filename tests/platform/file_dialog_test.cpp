/*
 * Drives a save dialog from a callback, as a user would, and checks which extension and filter
 * number come back. The callback is armed before the dialog runs, because Run returns only once
 * the dialog has been closed.
 */
#include "platform/file_dialog.h"
#include "test_application.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FileDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
};

// Picks the filter at `filterIndex` as a user would, types `name` and presses Save.
void WhenDialogShows(int filterIndex, const QString &name)
{
    // Values are captured by copy because the callback runs after this function has returned.
    WhenModalShows([filterIndex, name](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        // What the combo box sends when the user picks an entry.
        types->setCurrentIndex(filterIndex);
        // Setting the index from code does not emit the signals that stand for a user's choice, so
        // they are sent here.
        emit types->activated(filterIndex);
        emit types->textActivated(types->itemText(filterIndex));
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(name);
        // QFileDialog declares accept as protected, so it is invoked by name.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

TEST_F(FileDialogTest, ANameWithoutExtensionTakesTheChosenTypesExtension)
{
    const QTemporaryDir folder;
    zq::FileDialogRequest request;
    request.open = false;
    request.fileName = folder.filePath(QStringLiteral("zone"));
    request.filters = {{QStringLiteral("ZQ Area File (*.are)"), QStringLiteral("*.are")},
                       {QStringLiteral("Text Documents (*.txt)"), QStringLiteral("*.txt")}};
    request.defaultExtension = QStringLiteral(".are");

    WhenDialogShows(0, QStringLiteral("zone"));
    const zq::FileDialogResult kept = zq::FileDialogs().Run(request);
    ASSERT_TRUE(kept.accepted);
    EXPECT_EQ(kept.fileName, folder.filePath(QStringLiteral("zone.are")));
    // The result counts filters from 1 while the combo box counts from 0: entry 0 comes back as 1,
    // entry 1 as 2.
    EXPECT_EQ(kept.filterIndex, 1);

    WhenDialogShows(1, QStringLiteral("zone"));
    // The same request still carries .are as its default, so zone.txt shows that the chosen filter
    // wins over it.
    const zq::FileDialogResult changed = zq::FileDialogs().Run(request);
    ASSERT_TRUE(changed.accepted);
    EXPECT_EQ(changed.fileName, folder.filePath(QStringLiteral("zone.txt")));
    EXPECT_EQ(changed.filterIndex, 2);
}

}  // namespace
