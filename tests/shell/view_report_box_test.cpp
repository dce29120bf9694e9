/*
 * Checks the message box that shows long reports in a scrolling text view, from the rule that
 * picks it to the answer it returns. LongReport makes reports of a chosen length. A modal run
 * blocks its caller, so the answer is queued on a timer first and given inside the box's own event
 * loop. The last test puts a counting service behind the wrapper to see which messages are passed
 * on.
 */
#include "app_test_support.h"

#include "view/scrolling_message_box.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

// arg() fills both %1 places with the same number, so the report has 2 * lines + 2 lines:
// LongReport(2) has 6 and LongReport(100) has 202.
QString LongReport(int lines)
{
    QString report = QStringLiteral("Area Syntax Checker v2.0       ZQMUD v2.0\n");
    for (int line = 1; line <= lines; ++line)
        report += QStringLiteral("Load_rooms: vnum %1 repeated.\nLINE: %1\n").arg(line);
    return report + QStringLiteral("Finished.\n");
}

TEST(ReportBoxNeed, TallTextsScrollShortOnesDoNot)
{
    // With 768 available the switch falls between 38 lines (38 * 15 = 570) and 39 (585); 60 lines
    // (900) still fit when 1600 is available.
    const struct {
        int lines;
        int available;
        bool scrolls;
    } cases[] = {{1, 768, false}, {20, 768, false}, {38, 768, false}, {39, 768, true},
                 {2000, 768, true}, {60, 1600, false}};
    for (const auto &c : cases) {
        QString text;
        for (int line = 0; line < c.lines; ++line)
            text += QStringLiteral("line\n");
        EXPECT_EQ(NeedsScrolling(text, 15, c.available), c.scrolls) << c.lines;
    }
    // A last line without its line end still counts.
    EXPECT_TRUE(NeedsScrolling(QStringLiteral("a\n").repeated(38) + "b", 15, 768));
}

class ReportBox : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
};

TEST_F(ReportBox, LongReportScrollsUnderOneOkButton)
{
    const QString report = LongReport(2000);
    CScrollingMessageBox box({report, QStringLiteral("ZQCheck"), MB_OK, 0});
    box.show();
    QApplication::processEvents();

    EXPECT_EQ(box.windowTitle(), QStringLiteral("ZQCheck"));
    EXPECT_EQ(box.TextView()->toPlainText(), report);
    EXPECT_TRUE(box.TextView()->isReadOnly());
    EXPECT_GT(box.TextView()->verticalScrollBar()->maximum(), 0);
    // Stops the test on a wrong count, because the next line indexes the list.
    ASSERT_EQ(box.Buttons()->buttons().size(), 1);
    EXPECT_EQ(box.Buttons()->buttons()[0]->text(), QStringLiteral("OK"));

    // The text can be selected and copied.
    box.TextView()->selectAll();
    box.TextView()->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), report);
}

TEST_F(ReportBox, OkAndEscapeBothAnswerOk)
{
    CScrollingMessageBox pressed({LongReport(100), QStringLiteral("ZQCheck"), MB_OK, 0});
    QTimer::singleShot(0, &pressed, [&pressed] { pressed.Buttons()->buttons()[0]->click(); });
    EXPECT_EQ(pressed.DoModal(), IDOK);

    CScrollingMessageBox escaped({LongReport(100), QStringLiteral("ZQCheck"), MB_OK, 0});
    // reject() is what QDialog runs for Escape; a box with OK alone must still answer IDOK.
    QTimer::singleShot(0, &escaped, [&escaped] { escaped.reject(); });
    EXPECT_EQ(escaped.DoModal(), IDOK);
}

TEST_F(ReportBox, YesNoBoxAnswersWithThePressedButton)
{
    CScrollingMessageBox box({LongReport(100), QStringLiteral("ZQCheck"),
                              MB_YESNO | MB_DEFBUTTON2, 0});
    ASSERT_EQ(box.Buttons()->buttons().size(), 2);
    QAbstractButton *no = box.Buttons()->buttons()[1];
    EXPECT_TRUE(qobject_cast<QPushButton *>(no)->isDefault());
    QTimer::singleShot(0, &box, [no] { no->click(); });
    EXPECT_EQ(box.DoModal(), IDNO);
}

// Records what reaches the wrapped service.
class RecordingService : public zq::MessageBoxService {
public:
    // The counter stays with the test, which reads it after the service has been moved into the
    // wrapper, so it must outlive the service.
    explicit RecordingService(int *messages) : m_messages(messages) {}
    int ShowMessage(const zq::MessageBoxRequest &) override
    {
        ++*m_messages;
        return IDOK;
    }
    int ShowChoice(const zq::ChoiceRequest &) override { return 0; }

private:
    int *m_messages;
};

TEST_F(ReportBox, ShortMessagesGoToTheOrdinaryBoxes)
{
    int ordinary = 0;
    CScrollingMessageBoxService service(std::make_unique<RecordingService>(&ordinary));
    EXPECT_EQ(service.ShowMessage({LongReport(2), QStringLiteral("ZQCheck"), MB_OK, 0}), IDOK);
    EXPECT_EQ(ordinary, 1);

    // The box is made inside ShowMessage, so the test has no pointer to it and searches the
    // top-level widgets once an event loop runs.
    QTimer::singleShot(0, [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<CScrollingMessageBox *>(widget))
                box->Buttons()->buttons()[0]->click();
        }
    });
    EXPECT_EQ(service.ShowMessage({LongReport(3000), QStringLiteral("ZQCheck"), MB_OK, 0}),
              IDOK);
    // RecordingService answers IDOK too, so only the unchanged count shows that the long report
    // did not reach it.
    EXPECT_EQ(ordinary, 1);
}

}  // namespace
