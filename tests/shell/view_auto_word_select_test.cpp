/*
 * Checks how a mouse drag in the view selects text, with automatic word selection on and off.
 * Synthetic mouse events go straight to the viewport at points computed from character positions,
 * and the resulting anchor and caret are compared.
 */
#include "../platform/test_application.h"

#include "view/zqcheck_view.h"

#include <QMouseEvent>
#include <QTextCursor>

namespace {

class AutoWordSelection : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    void SetUp() override
    {
        m_view.resize(600, 200);
        m_view.setPlainText(QStringLiteral("alpha beta gamma"));
        m_view.show();
    }

    QPoint At(int position) const
    {
        QTextCursor cursor(m_view.document());
        cursor.setPosition(position);
        // cursorRect is in viewport coordinates, which is what the events sent to the viewport
        // need.
        return m_view.cursorRect(cursor).center();
    }

    void Send(QEvent::Type type, int position, Qt::MouseButtons held)
    {
        const QPoint point = At(position);
        // `held` is the button state after the event, hence NoButton for a release.
        QMouseEvent event(type, point, m_view.viewport()->mapToGlobal(point), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(m_view.viewport(), &event);
    }

    // Drags from `from` to `to` and returns the selection.
    std::pair<int, int> Drag(int from, int to)
    {
        // A press inside a selection would start dragging the selected text instead.
        m_view.SetSel(0, 0);
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Send(QEvent::MouseMove, to, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        const QTextCursor cursor = m_view.textCursor();
        return {cursor.anchor(), cursor.position()};
    }

    CZQCheckView m_view;
};

TEST_F(AutoWordSelection, ADragPastTheFirstWordSelectsWholeWords)
{
    // The words span 0 to 5, 6 to 10 and 11 to 16. A pair is anchor, then caret, so a backward
    // drag has the larger number first and its anchor moves to the far end of the starting word.
    m_view.SetAutoWordSelect(true);
    using Range = std::pair<int, int>;
    EXPECT_EQ(Drag(2, 4), (Range{2, 4}));    // inside "alpha": by characters
    EXPECT_EQ(Drag(2, 8), (Range{0, 10}));   // into "beta": "alpha beta"
    EXPECT_EQ(Drag(8, 2), (Range{10, 0}));   // backwards from "beta"
    EXPECT_EQ(Drag(13, 8), (Range{16, 6}));  // "beta gamma" from the right
}

TEST_F(AutoWordSelection, WithoutItTheDragSelectsByCharacters)
{
    m_view.SetAutoWordSelect(false);
    Send(QEvent::MouseButtonPress, 2, Qt::LeftButton);
    Send(QEvent::MouseMove, 8, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, 8, Qt::NoButton);
    EXPECT_EQ(m_view.textCursor().anchor(), 2);
    EXPECT_EQ(m_view.textCursor().position(), 8);
}

}  // namespace
