#include "platform/plain_text_layout.h"
#include "platform/rich_edit_view.h"
#include "test_application.h"

#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

QByteArray NumberedLines(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "#" + QByteArray::number(3000 + i) + " room~\n";
    return bytes;
}

class PlainTextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    void SetUp() override
    {
        view.resize(400, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    bool UsesLightLayout() const
    {
        return qobject_cast<CPlainTextLayout*>(view.document()->documentLayout()) != nullptr;
    }

    int PositionAtCursorRect(int position) const
    {
        QTextCursor cursor(view.document());
        cursor.setPosition(position);
        return view.cursorForPosition(view.cursorRect(cursor).center()).position();
    }

    CRichEditView view;
};

TEST_F(PlainTextLayoutTest, OnlyPlainTextGetsTheLightLayout)
{
    ASSERT_TRUE(view.SetTextBytes(NumberedLines(3), SF_TEXT));
    EXPECT_TRUE(UsesLightLayout());
    ASSERT_TRUE(view.SetTextBytes("{\\rtf1 rich}", SF_RTF));
    EXPECT_FALSE(UsesLightLayout());
    ASSERT_TRUE(view.SetTextBytes(NumberedLines(3), SF_TEXT));
    view.DeleteContents();
    EXPECT_FALSE(UsesLightLayout());
    // The standard layout is back in charge: typed text is laid out and shown.
    QTest::keyClicks(&view, "abc");
    EXPECT_EQ(view.GetTextBytes(SF_TEXT), QByteArray("abc"));
    EXPECT_GT(view.document()->documentLayout()->documentSize().height(), 0);
}

TEST_F(PlainTextLayoutTest, PointsAndPositionsMapBothWaysOnEveryLine)
{
    view.setLineWrapMode(QTextEdit::NoWrap);
    ASSERT_TRUE(view.SetTextBytes(NumberedLines(500), SF_TEXT));
    qreal previousTop = -1;
    for (const int line : {0, 1, 17, 250, 499}) {
        const QTextBlock block = view.document()->findBlockByNumber(line);
        for (const int column : {0, 3, block.length() - 1}) {
            const int position = block.position() + column;
            EXPECT_EQ(PositionAtCursorRect(position), position) << line << ":" << column;
        }
        const qreal top = view.document()->documentLayout()->blockBoundingRect(block).top();
        EXPECT_GT(top, previousTop) << line;
        previousTop = top;
    }
}

TEST_F(PlainTextLayoutTest, TypingAndNewLinesKeepTheTextAndTheSize)
{
    const QByteArray original = NumberedLines(200);
    ASSERT_TRUE(view.SetTextBytes(original, SF_TEXT));
    QAbstractTextDocumentLayout* layout = view.document()->documentLayout();
    const qreal height = layout->documentSize().height();

    view.SetSel(0, 0);
    QTest::keyClicks(&view, "new");
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.GetTextBytes(SF_TEXT), "new\n" + original);
    EXPECT_GT(layout->documentSize().height(), height);
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_EQ(layout->documentSize().height(), height);
    EXPECT_EQ(PositionAtCursorRect(view.textCursor().position()), 3);
}

TEST_F(PlainTextLayoutTest, LongLinesWrapAndTheCursorMovesThroughThem)
{
    view.setLineWrapMode(QTextEdit::WidgetWidth);
    ASSERT_TRUE(view.SetTextBytes(QByteArray("word ").repeated(200) + "\nlast\n", SF_TEXT));
    const QTextBlock first = view.document()->begin();
    const QRectF rect = view.document()->documentLayout()->blockBoundingRect(first);
    EXPECT_GT(first.lineCount(), 1);
    EXPECT_LE(rect.width(), view.viewport()->width());

    QTextCursor cursor(view.document());
    cursor.movePosition(QTextCursor::Down);
    EXPECT_EQ(cursor.block(), first);
    EXPECT_GT(cursor.position(), 0);
    EXPECT_EQ(PositionAtCursorRect(cursor.position()), cursor.position());
    // The next block starts below every line of the wrapped one.
    const QRectF next = view.document()->documentLayout()->blockBoundingRect(first.next());
    EXPECT_GE(next.top(), rect.bottom());
}

}  // namespace
