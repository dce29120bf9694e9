/*
 * Puts a selection in the middle of a half-scrolled view, runs a command that saves, and compares
 * the scroll value and both ends of the selection with those from before. It runs once for each
 * pairing of command and modified flag.
 */
#include "workbench_fixture.h"

#include <QScrollBar>

namespace {

// Saving and checking (which saves) leave the caret, the selection and the scroll position
// as the user left them, whether the text changed or not.
class ViewStaysPut : public WorkbenchTest,
                     public testing::WithParamInterface<std::tuple<int, bool>> { };

TEST_P(ViewStaysPut, SavingKeepsTheCaretTheSelectionAndTheScroll)
{
    const auto [command, modified] = GetParam();
    m_frame->resize(800, 600);
    m_frame->show();
    QScrollBar *scroll = m_view->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    scroll->setValue(scroll->maximum() / 2);
    // Taken from the middle of the viewport, so that setting the selection has no need to scroll.
    const QTextCursor onScreen = m_view->cursorForPosition(m_view->viewport()->rect().center());
    QTextCursor selection(onScreen);
    selection.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    m_view->setTextCursor(selection);
    if (modified)
        m_view->document()->setModified(true);
    // Read after the selection is set, so that any scrolling this caused is not blamed on the
    // command.
    const int top = scroll->value();
    QApplication::processEvents();

    Execute(command);
    QApplication::processEvents();

    EXPECT_EQ(scroll->value(), top);
    EXPECT_EQ(m_view->textCursor().anchor(), selection.anchor());
    EXPECT_EQ(m_view->textCursor().position(), selection.position());
}

// Four cases: save and check, each with the document modified and unmodified. ID_INSERT_DATE_TIME
// is the check command, as in the fixture's RunCheck.
INSTANTIATE_TEST_SUITE_P(SaveAndCheck, ViewStaysPut,
                         testing::Combine(testing::Values(ID_FILE_SAVE, ID_INSERT_DATE_TIME),
                                          testing::Bool()));

}  // namespace
