/*
 * Exercises the message box service in both ways it answers: from a script that hands out queued
 * answers and records the prompts, and through real modal dialogs. A scripted test holds a
 * ScopedMessageBoxScript for as long as the script is to serve. A test of a real box first hands a
 * callback to WhenModalShows and then makes the blocking call; the callback inspects the box and
 * presses a button or rejects it while that call waits, and the answer comes back as the call's
 * result. The last test reads the string table and shows no box.
 */
#include "platform/message_box.h"
#include "platform/strings.h"
#include "test_application.h"

#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// The boxes are widgets and need a QApplication first, so the suite makes sure of one before its
// first test.
class MessageBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
};

TEST_F(MessageBoxTest, ScriptReadsEachPromptAndAnswersInOrder)
{
    // While this object lives, the calls below are answered from its queue in the order of
    // queueing: IDNO for the first, IDCANCEL for the second.
    zq::ScopedMessageBoxScript boxes;
    boxes.Script().QueueAnswer(IDNO);
    boxes.Script().QueueAnswer(IDCANCEL);

    EXPECT_EQ(zq::AfxMessageBox(106, MB_YESNO | MB_ICONEXCLAMATION), IDNO);
    EXPECT_EQ(zq::AfxMessageBox(QStringLiteral("Loaded Area.\n"), MB_YESNOCANCEL, 7), IDCANCEL);
    EXPECT_TRUE(boxes.Script().ScriptUsedUp());

    const auto &messages = boxes.Script().Messages();
    // Fatal on a mismatch, because the lines below index both records.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, zq::LoadString(106));
    EXPECT_EQ(messages[0].caption, QStringLiteral("ZQCheck"));
    EXPECT_EQ(messages[0].type, MB_YESNO | MB_ICONEXCLAMATION);
    EXPECT_EQ(messages[0].helpId, 106u) << "a string's box takes its number as help context";
    EXPECT_EQ(messages[1].text, QStringLiteral("Loaded Area.\n"));
    // A box given its text directly has no string number to fall back on, so the help context is
    // the third argument.
    EXPECT_EQ(messages[1].helpId, 7u);
}

// Nothing is queued here, so each answer is the fallback: IDOK, IDYES and IDRETRY are the first
// buttons of their sets, while a choice falls back on its cancelButton.
TEST_F(MessageBoxTest, UsedUpScriptPressesTheFirstButtonOrTheChoiceCancel)
{
    zq::ScopedMessageBoxScript boxes;
    EXPECT_EQ(zq::AfxMessageBox(QStringLiteral("x"), MB_OK), IDOK);
    EXPECT_EQ(zq::AfxMessageBox(QStringLiteral("x"), MB_YESNOCANCEL), IDYES);
    EXPECT_EQ(zq::AfxMessageBox(QStringLiteral("x"), MB_RETRYCANCEL), IDRETRY);

    zq::ChoiceRequest choice;
    // String 127 keeps the labels in one string with a line feed between them; the split gives
    // three, so index 2 is "Cancel".
    choice.buttonLabels = zq::LoadString(127).split(QLatin1Char('\n'));
    choice.cancelButton = 2;
    EXPECT_EQ(zq::MessageBoxes().ShowChoice(choice), 2);
    ASSERT_EQ(boxes.Script().Choices().size(), 1u);
    EXPECT_EQ(boxes.Script().Choices()[0].buttonLabels,
              (QStringList{"&Save", "Save &As...", "Cancel"}));
}

TEST_F(MessageBoxTest, ScopeRestoresThePreviousService)
{
    // The scopes nest: when the inner one ends, calls go to the outer script again. The outer
    // script's count of 1 also shows that the prompt "inner" never reached it.
    zq::ScopedMessageBoxScript outer;
    {
        zq::ScopedMessageBoxScript inner;
        zq::AfxMessageBox(QStringLiteral("inner"));
        EXPECT_EQ(inner.Script().Messages().size(), 1u);
    }
    zq::AfxMessageBox(QStringLiteral("outer"));
    ASSERT_EQ(outer.Script().Messages().size(), 1u);
    EXPECT_EQ(outer.Script().Messages()[0].text, QStringLiteral("outer"));
}

// Builds a report of 2 * errors + 2 lines, each with its line end: a heading, two lines for an
// error and a closing line. So 3000 errors give 6002 lines and 15000 give 30002, which lets a test
// choose the side of the 20,000-line limit it wants.
QString LongReport(int errors)
{
    QString report = QStringLiteral("Area Syntax Checker v2.0       ZQMUD v2.0\n");
    for (int line = 1; line <= errors; ++line)
        report += QStringLiteral("Load_rooms: vnum %1 repeated.\nLINE: %1\n").arg(line);
    return report + QStringLiteral("Finished.\n");
}

// Finds a button by its exact text, in which the mnemonic's ampersand counts: "&No" matches, "No"
// does not. The result is null when no button has the label, so callers assert on it before use.
QPushButton *ButtonLabelled(QWidget *box, const QString &label)
{
    for (QPushButton *button : box->findChildren<QPushButton *>()) {
        if (button->text() == label)
            return button;
    }
    return nullptr;
}

TEST_F(MessageBoxTest, TallReportScrollsInsideABoxWithOneOkButton)
{
    const QString report = LongReport(3000);
    // An ASSERT inside the callback leaves only the callback, and a callback that never runs
    // reports nothing. This flag, checked after the call, turns a box that was not shown into a
    // failure.
    bool inspected = false;
    WhenModalShows([&](QWidget *box) {
        ASSERT_NE(box, nullptr);
        inspected = true;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("ZQCheck"));
        auto *text = box->findChild<QPlainTextEdit *>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->toPlainText(), report) << "the whole report is shown unchanged";
        EXPECT_TRUE(text->isReadOnly());
        // A maximum above 0 means the text is taller than the view, so there is something to
        // scroll.
        EXPECT_GT(text->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(text->verticalScrollBar()->value(), 0) << "the box opens at the top";

        const QRect screen = QApplication::primaryScreen()->availableGeometry();
        EXPECT_LE(box->height(), screen.height());
        EXPECT_LE(box->width(), screen.width());
        EXPECT_GT(text->height(), screen.height() / 2) << "a tall text gets a tall box";
        EXPECT_LT(text->width(), screen.width() * 3 / 4) << "short lines keep the box narrow";
        // Measured in the view's own font, so the width check holds for whatever font and scale
        // the platform picks.
        int widestLine = 0;
        for (const QString &line : report.split(u'\n'))
            widestLine = qMax(widestLine, text->fontMetrics().horizontalAdvance(line));
        EXPECT_GE(text->viewport()->width(), widestLine) << "yet wide enough for them";

        // The icon is found as a label that carries a pixmap, since the box gives it no text to
        // look for.
        bool hasIcon = false;
        for (const QLabel *label : box->findChildren<QLabel *>())
            hasIcon = hasIcon || !label->pixmap().isNull();
        EXPECT_TRUE(hasIcon);

        // Copying must give the whole report, including the part scrolled out of sight.
        text->selectAll();
        text->copy();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), report);

        const QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->text(), QStringLiteral("OK"));
        // The click ends the modal loop, so the AfxMessageBox call below returns, with IDOK.
        buttons[0]->click();
    });
    EXPECT_EQ(zq::AfxMessageBox(report, MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_TRUE(inspected);
}

// A text view shows up to 20,000 lines; a last line without its line end counts too.
TEST_F(MessageBoxTest, TheTextViewTakesUpTo20000LinesAndRowsTakeMore)
{
    const QString line = QStringLiteral("Load_rooms: vnum 1 repeated.\n");
    // The cases sit on both sides of the limit: 20,000 ended lines still fit the text view, and
    // either an unended "x" or one more full line makes 20,001 and switches to rows.
    const struct {
        const char *name;
        QString text;
        bool rows;
    } cases[] = {
        {"20,000 lines", line.repeated(20000), false},
        {"20,000 lines and an unended one", line.repeated(20000) + QStringLiteral("x"), true},
        {"20,001 lines", line.repeated(20001), true},
    };
    for (const auto &c : cases) {
        bool inspected = false;
        WhenModalShows([&](QWidget *box) {
            ASSERT_NE(box, nullptr);
            inspected = true;
            // Together the two checks demand exactly one kind of view: a list without a text view,
            // or the reverse.
            EXPECT_EQ(box->findChild<QListView *>() != nullptr, c.rows) << c.name;
            EXPECT_EQ(box->findChild<QPlainTextEdit *>() != nullptr, !c.rows) << c.name;
            box->findChildren<QPushButton *>().at(0)->click();
        });
        EXPECT_EQ(zq::AfxMessageBox(c.text, MB_OK), IDOK) << c.name;
        EXPECT_TRUE(inspected) << c.name;
    }
}

// A report of more lines than a text view lays out quickly shows them as rows made only when
// they are drawn; they can still all be selected and copied.
TEST_F(MessageBoxTest, AReportOfManyThousandLinesIsShownARowALine)
{
    const QString report = LongReport(15000);
    bool inspected = false;
    WhenModalShows([&](QWidget *box) {
        ASSERT_NE(box, nullptr);
        inspected = true;
        EXPECT_EQ(box->findChild<QPlainTextEdit *>(), nullptr) << "no layout of the whole";
        auto *rows = box->findChild<QListView *>();
        ASSERT_NE(rows, nullptr);
        // The heading, 2 * 15000 error lines and "Finished." make 30,002 rows; the final line end
        // does not add an empty one. Row 0 is the heading, so the first error is row 1 and the
        // last row is 30001.
        ASSERT_EQ(rows->model()->rowCount(), 30002);
        EXPECT_EQ(rows->model()->index(1, 0).data().toString(),
                  QStringLiteral("Load_rooms: vnum 1 repeated."));
        EXPECT_EQ(rows->model()->index(30001, 0).data().toString(), QStringLiteral("Finished."));
        EXPECT_GT(rows->verticalScrollBar()->maximum(), 0);
        rows->setFocus();
        rows->selectAll();
        // The rows hold their text without line ends, so the copy has to put them back, the last
        // one included, to equal the report.
        QTest::keyClick(rows, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), report);
        box->findChildren<QPushButton *>().at(0)->click();
    });
    EXPECT_EQ(zq::AfxMessageBox(report, MB_OK), IDOK);
    EXPECT_TRUE(inspected);
}

TEST_F(MessageBoxTest, TextWrappedTallerThanTheScreenScrollsToo)
{
    // 93,000 characters without a line break count as one line, far below the row limit, so the
    // text view is used and its height comes from wrapping alone.
    const QString paragraph = QStringLiteral("Fread_string: string too long. ").repeated(3000);
    bool inspected = false;
    WhenModalShows([&](QWidget *box) {
        ASSERT_NE(box, nullptr);
        auto *text = box->findChild<QPlainTextEdit *>();
        ASSERT_NE(text, nullptr);
        inspected = true;
        EXPECT_EQ(text->toPlainText(), paragraph) << "the whole text is in the view";
        const QRect screen = QApplication::primaryScreen()->availableGeometry();
        // The frame geometry includes the title bar and borders, so the whole window has to fit
        // the screen and not just its contents.
        EXPECT_LE(box->frameGeometry().height(), screen.height());
        EXPECT_LE(box->frameGeometry().width(), screen.width());
        EXPECT_GT(text->height(), screen.height() / 2) << "a tall text gets a tall box";
        EXPECT_GT(text->verticalScrollBar()->maximum(), 0) << "the wrapped lines scroll";
        EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0) << "and need no sideways scroll";
        box->findChild<QPushButton *>()->click();
    });
    EXPECT_EQ(zq::AfxMessageBox(paragraph), IDOK);
    EXPECT_TRUE(inspected);
}

// A script whose assertion fails before it closes the box.
void AnswerWithAFailingScript()
{
    // A box does show, so this assertion fails and leaves the callback before any button is
    // pressed. The helper is a free function because the statement given to EXPECT_FATAL_FAILURE
    // cannot use local variables of the test.
    WhenModalShows([](QWidget *box) { ASSERT_EQ(box, nullptr) << "script failed"; });
    zq::AfxMessageBox(QStringLiteral("Save changes?"), MB_YESNO);
}

TEST_F(MessageBoxTest, AFailedScriptClosesTheBoxAtOnce)
{
    EXPECT_FATAL_FAILURE(AnswerWithAFailingScript(), "script failed");
    // A box left open would still be modal here and would get in the way of the tests that follow.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MessageBoxTest, ShortMessageIsASelectableLabel)
{
    const QString message = QStringLiteral("Save changes?");
    WhenModalShows([&message](QWidget *box) {
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->findChild<QPlainTextEdit *>(), nullptr);
        // The box may hold other labels, such as one for an icon, so the message is picked out by
        // its text.
        const QLabel *text = nullptr;
        for (const QLabel *label : box->findChildren<QLabel *>()) {
            if (label->text() == message)
                text = label;
        }
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
        box->findChild<QPushButton *>()->click();
    });
    zq::AfxMessageBox(message, MB_OK);
}

// Escape gives the button set's cancel answer, short text or tall.
TEST_F(MessageBoxTest, EscapeFollowsTheButtonSet)
{
    // A lone OK button doubles as the cancel answer; the other sets here have a Cancel button and
    // answer IDCANCEL.
    const struct {
        unsigned type;
        int answer;
    } cases[] = {{MB_OK, IDOK},
                 {MB_OKCANCEL, IDCANCEL},
                 {MB_YESNOCANCEL, IDCANCEL},
                 {MB_RETRYCANCEL, IDCANCEL}};
    // One short line is shown in a label and 2002 lines in a text view, so both kinds of box are
    // rejected with each button set.
    for (const QString &text : {QStringLiteral("Save changes?"), LongReport(1000)}) {
        for (const auto &c : cases) {
            WhenModalShows([](QWidget *box) {
                ASSERT_NE(box, nullptr);
                // QDialog handles the Escape key by calling reject(), so this takes the same path
                // without a key event.
                qobject_cast<QDialog *>(box)->reject();
            });
            EXPECT_EQ(zq::AfxMessageBox(text, c.type), c.answer) << c.type;
        }
    }
}

TEST_F(MessageBoxTest, YesNoBoxIgnoresEscapeAndStartsOnTheChosenDefault)
{
    bool stayed = false;
    WhenModalShows([&stayed](QWidget *box) {
        ASSERT_NE(box, nullptr);
        QPushButton *no = ButtonLabelled(box, QStringLiteral("&No"));
        ASSERT_NE(no, nullptr);
        EXPECT_TRUE(no->isDefault());
        EXPECT_FALSE(ButtonLabelled(box, QStringLiteral("&Yes"))->isDefault());
        // The box must ignore this. Its visibility is noted before No is clicked, because the
        // click closes it and the later check could no longer tell the two apart.
        qobject_cast<QDialog *>(box)->reject();
        stayed = box->isVisible();
        no->click();
    });
    EXPECT_EQ(zq::AfxMessageBox(LongReport(1000), MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_TRUE(stayed) << "a box without Cancel has no answer for Escape";
}

TEST_F(MessageBoxTest, ChoiceBoxAnswersWithTheButtonIndex)
{
    WhenModalShows([](QWidget *box) {
        ASSERT_NE(box, nullptr);
        QPushButton *saveAs = ButtonLabelled(box, QStringLiteral("Save &As..."));
        ASSERT_NE(saveAs, nullptr);
        saveAs->click();
    });
    // The request serves both boxes. A choice is answered with the position of the label, counted
    // from 0, and not with an ID such as IDOK: "Save &As..." gives 1.
    zq::ChoiceRequest choice;
    choice.text = zq::LoadString(126);
    choice.caption = zq::MessageBoxCaption();
    choice.buttonLabels = zq::LoadString(127).split(QLatin1Char('\n'));
    choice.icon = MB_ICONEXCLAMATION;
    choice.defaultButton = 1;
    choice.cancelButton = 2;
    EXPECT_EQ(zq::MessageBoxes().ShowChoice(choice), 1);

    // The second box is to be rejected and not clicked, so it gets its own callback before it is
    // shown.
    WhenModalShows([](QWidget *box) {
        ASSERT_NE(box, nullptr);
        qobject_cast<QDialog *>(box)->reject();
    });
    EXPECT_EQ(zq::MessageBoxes().ShowChoice(choice), 2) << "Escape gives the cancel button";
}

TEST(StringTableTest, InsertsAndFields)
{
    EXPECT_EQ(zq::FormatString1(180, QStringLiteral("/areas/a.are")),
              QStringLiteral("Unable to open /areas/a.are.  There are too many files already "
                             "open."));
    // The inserted text contains a "%1" itself, which must stay as it is: filling in goes over the
    // string once and does not expand what it has just inserted.
    EXPECT_EQ(zq::FormatString1(112, QStringLiteral("%1.are")),
              QStringLiteral("You are about to save the document in Text-Only format, which "
                             "will remove all formatting. Save %1.are as"));
    EXPECT_EQ(zq::ExtractSubString(zq::LoadString(128), 5), QStringLiteral("ZQCheck.Document.1"));
    // QString treats null and empty as equal, so this passes for either.
    EXPECT_EQ(zq::ExtractSubString(zq::LoadString(132), 3), QString());
    EXPECT_EQ(zq::ExtractSubString(zq::LoadString(193), 1), QStringLiteral("ZQ Area File (*.are)"));
    // A number without a string loads as empty text, and HasString is what tells it from a string
    // that is there.
    EXPECT_FALSE(zq::HasString(136));
    EXPECT_TRUE(zq::LoadString(136).isEmpty());
}

}  // namespace
