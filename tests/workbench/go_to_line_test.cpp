/*
 * Checks Go To Line, the caret's place in the status bar and the line counting beneath them. The
 * dialog is driven by a queued script, so the command runs from menu action to caret without a
 * user. Lines are counted as the checker counts them, by line feeds, which can differ from the
 * view's blocks; the last test builds a text where the two disagree.
 */
#include "workbench_fixture.h"

#include "platform/modal_dialog.h"
#include "workbench/go_to_line.h"

#include <QInputDialog>
#include <QLabel>

namespace {

class GoToLineTest : public WorkbenchTest {
protected:
    // Runs Edit > Go To... with `line` typed in; returns the dialog's prompt.
    QString GoTo(int line, int answer = QDialog::Accepted)
    {
        zq::ScopedModalDialogScript dialogs;
        QString prompt;
        // Runs inside Execute below, while the locals it captures by reference are still alive.
        dialogs.Script().Queue([&](QDialog &dialog) {
            auto &input = static_cast<QInputDialog &>(dialog);
            prompt = input.labelText();
            input.setIntValue(line);
            return answer;
        });
        Execute(ID_EDIT_GOTO_LINE);
        // If no dialog opened, the entry would still be queued and the prompt empty.
        EXPECT_TRUE(dialogs.Script().ScriptUsedUp());
        return prompt;
    }

    QString CaretPlace() const { return m_workbench->CaretPlace().text(); }
};

TEST_F(GoToLineTest, GoesToTheLineNamedAndStopsAtEitherEnd)
{
    EXPECT_EQ(m_frame->Router().Action(ID_EDIT_GOTO_LINE)->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+G")));
    const int lines = m_view->document()->blockCount();
    ASSERT_EQ(lines, 365) << "364 lines ended by a line feed and the empty one after them";

    EXPECT_EQ(GoTo(120), QStringLiteral("&Line number (1 - 365):"));
    EXPECT_EQ(CaretLine(), 120);
    EXPECT_EQ(m_view->textCursor().positionInBlock(), 0);
    EXPECT_EQ(CaretPlace(), QStringLiteral("Ln 120, Col 1"));

    const struct {
        int typed;
        int reached;
    } edges[] = {{0, 1}, {-4, 1}, {365, 365}, {366, 365}, {100000, 365}};
    for (const auto &edge : edges) {
        GoTo(edge.typed);
        EXPECT_EQ(CaretLine(), edge.reached) << "typed " << edge.typed;
    }

    GoTo(50, QDialog::Rejected);
    EXPECT_EQ(CaretLine(), 365) << "cancelled, the caret stays";
}

TEST_F(GoToLineTest, StatusBarShowsTheCaretsLineAndColumn)
{
    QTextCursor caret(m_view->document()->findBlockByNumber(11));
    ASSERT_EQ(caret.block().text(), QStringLiteral("#ECONOMY 0 40000"));
    // Nine steps pass "#ECONOMY " and stop before the "0"; columns count from 1, so that is Col
    // 10.
    caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 9);
    m_view->setTextCursor(caret);
    EXPECT_EQ(CaretPlace(), QStringLiteral("Ln 12, Col 10"));
}

// A carriage return alone ends a block of the text but no line of the checker.
TEST(CheckerLines, OnlyALineFeedEndsALine)
{
    EnsureApplication();
    CRichEditView view;
    view.SetTextBytes("one\rstill one\ntwo\r\nthree", SF_TEXT);
    CCheckerLines lines(view);
    const QTextDocument *text = view.document();
    ASSERT_EQ(text->blockCount(), 4);
    EXPECT_EQ(lines.LineCount(), 3);
    const int expected[] = {1, 1, 2, 3};
    for (int block = 0; block < 4; ++block)
        EXPECT_EQ(lines.LineOfBlock(text->findBlockByNumber(block)), expected[block]) << block;
    EXPECT_EQ(lines.FirstBlockOfLine(2).blockNumber(), 2);
    // Numbers outside the text go to the nearest end: 0 to the first block, 9 to the last.
    EXPECT_EQ(lines.FirstBlockOfLine(0).blockNumber(), 0);
    EXPECT_EQ(lines.FirstBlockOfLine(9).blockNumber(), 3);

    // A block split off a line keeps that line's end.
    QTextCursor split(text->findBlockByNumber(2));
    split.movePosition(QTextCursor::EndOfBlock);
    split.insertText(QStringLiteral("\nmore"));
    EXPECT_EQ(lines.LineCount(), 4);
    EXPECT_EQ(lines.LineOfBlock(text->findBlockByNumber(3)), 3);

    GoToLine(view, lines, 2);
    EXPECT_EQ(view.textCursor().block().text(), QStringLiteral("two"));
}

}  // namespace
