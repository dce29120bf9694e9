/*
 * Drives the choice dialog, the New dialog and the colour commands as a user would and checks the
 * answers they give. SaveRequest supplies one three-button question whose default and cancel
 * buttons differ. The tests that open a modal dialog queue their keys or clicks through
 * WhenModalShows before calling DoModal, which does not return until something closes the dialog.
 * Two tests put a scripted message box service behind ShowChoiceDialog, once to take the answer
 * from the script and once to see InstallChoiceDialog replace that part.
 */
#include "../platform/test_application.h"
#include "dialogs/choice_dialog.h"
#include "dialogs/color_commands.h"
#include "dialogs/new_type_dialog.h"
#include "platform/strings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

class Dialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    // Default 1 and cancel 2 both differ from 0, so a dialog that merely answered with its first
    // button would fail the Return and Escape tests.
    static zq::ChoiceRequest SaveRequest()
    {
        zq::ChoiceRequest request;
        request.text = zq::LoadString(126);
        request.caption = QStringLiteral("ZQCheck");
        request.buttonLabels = SplitButtonLabels(zq::LoadString(127));
        request.icon = MB_ICONEXCLAMATION;
        request.defaultButton = 1;
        request.cancelButton = 2;
        return request;
    }

    // Runs `dialog` modally and presses `key` on it once it shows; `focused` gets the widget
    // that had the focus then.
    static int RunPressing(CChoiceDialog &dialog, Qt::Key key, QWidget **focused = nullptr)
    {
        // Has to be queued before DoModal, which blocks; the callback then runs inside that call,
        // while `dialog` and `focused` are still alive.
        WhenModalShows([&dialog, key, focused](QWidget *) {
            if (focused != nullptr)
                *focused = dialog.focusWidget();
            QTest::keyClick(dialog.focusWidget() != nullptr ? dialog.focusWidget()
                                                            : static_cast<QWidget *>(&dialog),
                            key);
        });
        return dialog.DoModal();
    }
};

TEST_F(Dialogs, EscapeGivesTheCancelButtonAndReturnTheDefault)
{
    CChoiceDialog escaped(SaveRequest());
    EXPECT_EQ(RunPressing(escaped, Qt::Key_Escape), 2);
    CChoiceDialog returned(SaveRequest());
    QWidget *focused = nullptr;
    EXPECT_EQ(RunPressing(returned, Qt::Key_Return, &focused), 1);
    EXPECT_EQ(focused, returned.Button(1));
}

TEST_F(Dialogs, EveryButtonGivesItsIndex)
{
    for (int index = 0; index < 3; ++index) {
        CChoiceDialog dialog(SaveRequest());
        EXPECT_EQ(dialog.Button(index)->text(), SaveRequest().buttonLabels[index]);
        WhenModalShows([&dialog, index](QWidget *) { dialog.Button(index)->click(); });
        EXPECT_EQ(dialog.DoModal(), index);
    }
}

TEST_F(Dialogs, WithoutACancelButtonEscapeAndCloseDoNothing)
{
    zq::ChoiceRequest request = SaveRequest();
    request.cancelButton = -1;
    CChoiceDialog dialog(request);
    bool stillOpen = false;
    WhenModalShows([&](QWidget *) {
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
        dialog.close();
        // Read while the dialog still runs, as after DoModal it is hidden whatever Escape did.
        stillOpen = dialog.isVisible();
        // The way out: Escape and close() are both refused here, so without this click DoModal
        // would keep waiting.
        dialog.Button(0)->click();
    });
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_TRUE(stillOpen);
}

TEST_F(Dialogs, NoLabelsAnswerAtOnce)
{
    // With no buttons DoModal returns the cancel index, 3, though no such button exists, and 0
    // when the cancel index is -1. Nothing is queued to close a dialog, so it must not open one.
    zq::ChoiceRequest request;
    request.cancelButton = 3;
    EXPECT_EQ(CChoiceDialog(request).DoModal(), 3);
    request.cancelButton = -1;
    EXPECT_EQ(CChoiceDialog(request).DoModal(), 0);
}

TEST_F(Dialogs, HelpTableGetsTheButtonsControlIdsAndTheHelpButton)
{
    zq::ChoiceRequest request = SaveRequest();
    EXPECT_FALSE(CChoiceDialog(request).windowFlags() & Qt::WindowContextHelpButtonHint);
    // Each pair comes with control 0, and the dialog fills in 10 plus the button's index: {0,
    // 1009} at index 1 becomes {11, 1009}.
    request.helpTable = {{0, 1017}, {0, 1009}, {0, 1008}};
    CChoiceDialog dialog(request);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    const std::vector<std::pair<int, int>> expected = {{10, 1017}, {11, 1009}, {12, 1008}};
    EXPECT_EQ(dialog.GetHelpIDs(), expected);
}

TEST_F(Dialogs, LongTextWrapsAtFiveEighthsOfTheScreenAndWideRowsWiden)
{
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    zq::ChoiceRequest request = SaveRequest();
    request.text = QString(60, QLatin1Char('w')).append(QLatin1Char(' ')).repeated(20);
    CChoiceDialog wrapped(request);
    // Multiplying before dividing keeps the integer result: 800 * 5 / 8 is 500, while 5 / 8 alone
    // would be 0.
    EXPECT_EQ(wrapped.width(), screenWidth * 5 / 8);
    EXPECT_TRUE(wrapped.Text()->wordWrap());
    EXPECT_LT(wrapped.Text()->width(), wrapped.width());
    EXPECT_GT(wrapped.Text()->height(), 3 * wrapped.Text()->fontMetrics().height());

    zq::ChoiceRequest shortText = SaveRequest();
    shortText.text = QStringLiteral("Save?");
    EXPECT_FALSE(CChoiceDialog(shortText).Text()->wordWrap());

    // The text is still the long one, so the growth beyond five eighths comes from the twelve
    // buttons in their row.
    request.buttonLabels = QStringList(12, QStringLiteral("A rather long button label"));
    CChoiceDialog wide(request);
    EXPECT_GT(wide.width(), screenWidth * 5 / 8);
    for (int index = 1; index < 12; ++index)
        EXPECT_GT(wide.Button(index)->x(), wide.Button(index - 1)->x());
    EXPECT_GE(wide.Button(0)->x(), 0);
    EXPECT_LE(wide.Button(11)->geometry().right(), wide.width());
}

TEST_F(Dialogs, ShowChoiceDialogGoesThroughTheMessageBoxService)
{
    zq::ScopedMessageBoxScript script;
    // The queued 1 is the answer and no dialog opens; the script keeps the request, so its labels
    // can be compared.
    script.Script().QueueAnswer(1);
    EXPECT_EQ(ShowChoiceDialog(SaveRequest()), 1);
    ASSERT_EQ(script.Script().Choices().size(), 1u);
    EXPECT_EQ(script.Script().Choices()[0].buttonLabels,
              QStringList({"&Save", "Save &As...", "Cancel"}));
}

TEST_F(Dialogs, InstalledChoiceDialogShowsChoicesAndKeepsTheMessageBoxes)
{
    zq::ScopedMessageBoxScript script;
    InstallChoiceDialog();
    EXPECT_EQ(zq::AfxMessageBox(QStringLiteral("plain message")), IDOK);
    ASSERT_EQ(script.Script().Messages().size(), 1u);
    EXPECT_EQ(script.Script().Messages()[0].text, QStringLiteral("plain message"));

    QString shownText;
    WhenModalShows([&shownText](QWidget *modal) {
        auto *dialog = qobject_cast<CChoiceDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        shownText = dialog->Text()->text();
        dialog->Button(0)->click();
    });
    EXPECT_EQ(ShowChoiceDialog(SaveRequest()), 0);
    EXPECT_EQ(shownText, zq::LoadString(126));
    // An empty list shows that the question went to the real dialog, although the script still
    // took the plain message.
    EXPECT_TRUE(script.Script().Choices().empty());
}

TEST_F(Dialogs, NewDialogStartsOnTheAreaFileAndADoubleClickIsOk)
{
    CNewTypeDialog dialog;
    QListWidget *list = dialog.List();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("ZQ Area File"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Rich Text Document"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Text Document"));
    EXPECT_EQ(list->currentRow(), 0);
    // Row 0 is highlighted, but m_nSel stays -1 until the dialog is accepted.
    EXPECT_EQ(dialog.m_nSel, -1);

    dialog.show();
    // Item rectangles are in viewport coordinates, so the mouse events go to the viewport and not
    // to the list.
    const QRect row = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nSel, 2);
}

TEST_F(Dialogs, NewDialogCancelKeepsNoChoice)
{
    CNewTypeDialog dialog;
    WhenModalShows([&dialog](QWidget *) { dialog.reject(); });
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    EXPECT_EQ(dialog.m_nSel, -1);
}

TEST_F(Dialogs, ColourCommands)
{
    const QRgb expected[] = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
        qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    // Commands 32782 to 32797 follow the table order: 32791 is index 9, red.
    for (int index = 0; index < 16; ++index)
        EXPECT_EQ(ColorFromCommand(32782 + index).rgb(), expected[index]) << 32782 + index;
    const QColor windowText = QGuiApplication::palette().color(QPalette::WindowText);
    EXPECT_EQ(ColorFromCommand(32798), windowText);
    // One below and one above the menu's numbers fall back to the window text colour, the same
    // that 32798 gives.
    EXPECT_EQ(ColorFromCommand(32781), windowText);
    EXPECT_EQ(ColorFromCommand(32799), windowText);
}

}  // namespace
