/*
 * Checks that plain text in a CRichEditView is laid out by CPlainTextLayout, and that what this
 * layout reports, paints and hits stays in step with the text through edits and scrolling. The
 * fixture shows a small view for each test. Loading text can change the document's layout object,
 * so the tests ask for documentLayout() after SetTextBytes and not before. Painting is judged with
 * Screen, a picture kept up to date only by the layout's own update requests: first a change, then
 * Refresh, then a comparison with a full repaint through StaleRows.
 */
#include "platform/plain_text_layout.h"
#include "platform/rich_edit_view.h"
#include "test_application.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Gives "#3000 room~", "#3001 room~" and so on, 11 characters a line for up to 7000 lines. The
// final line end leaves an empty last block, so a count of 3 makes 4 blocks.
QByteArray NumberedLines(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "#" + QByteArray::number(3000 + i) + " room~\n";
    return bytes;
}

// Paints the part `rect` of the text (document coordinates) into `image`, whose top row
// shows the text at `scrolled`; on white, without a cursor.
void PaintText(QAbstractTextDocumentLayout *layout, QImage &image, int scrolled, const QRect &rect)
{
    QPainter painter(&image);
    // In document coordinates, like `rect`: with `scrolled` at 600 and a picture 300 rows high,
    // only the text from y 600 to 899 is painted.
    const QRect clip = rect.intersected(image.rect().translated(0, scrolled));
    // The shift comes before the clip is set, since the painter reads the clip in the coordinates
    // then in force.
    painter.translate(0, -scrolled);
    painter.setClipRect(clip);
    // Wipes the old pixels first; otherwise text that has moved away would show through the new.
    painter.fillRect(clip, Qt::white);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.cursorPosition = -1;
    context.palette.setColor(QPalette::Text, Qt::black);
    layout->draw(&painter, context);
}

// What the screen shows: a picture of the text that is repainted only where the layout asks
// for it or scrolling uncovers it, as the view's own paints are.
class Screen {
public:
    explicit Screen(QAbstractTextDocumentLayout *layout, int scrolled = 0)
        : m_layout(layout)
        , m_image(400, 300, QImage::Format_RGB32)
        , m_scrolled(scrolled)
    {
        // Connected before the first paint, so requests the layout makes while it draws are
        // collected too. Rectangles are rounded outwards, so a pixel that is only partly covered
        // is still repainted.
        m_connection =
            QObject::connect(layout, &QAbstractTextDocumentLayout::update,
                             [this](const QRectF &rect) { m_due += rect.toAlignedRect(); });
        PaintText(m_layout, m_image, m_scrolled, VisibleText());
    }
    // The lambda holds `this` and the layout can outlive this object, so a connection left behind
    // would write into a dead m_due.
    ~Screen() { QObject::disconnect(m_connection); }

    // Moves the picture down by `pixels` and paints the strip this uncovers at the top.
    void ScrollUp(int pixels)
    {
        // The picture is drawn onto itself, so a copy is the source. It shares the pixels until
        // the painter opens and m_image detaches, which leaves the old picture intact in `before`.
        const QImage before = m_image;
        QPainter(&m_image).drawImage(0, pixels, before);
        // Changed before the strip is painted, because the strip starts at the new top: from 600,
        // scrolling by 45 gives 555, and the text from y 555 to 599 is painted.
        m_scrolled -= pixels;
        PaintText(m_layout, m_image, m_scrolled, QRect(0, m_scrolled, m_image.width(), pixels));
    }

    // Paints what was asked for since the last paint.
    void Refresh()
    {
        for (const QRect &rect : m_due)
            PaintText(m_layout, m_image, m_scrolled, rect);
        m_due = QRegion();
    }

    // The text rows whose pixels differ from a fresh picture of the whole screen.
    QList<int> StaleRows(qreal top, qreal rowHeight) const
    {
        QImage fresh(m_image.size(), m_image.format());
        PaintText(m_layout, fresh, m_scrolled, VisibleText());
        QList<int> rows;
        for (int y = 0; y < m_image.height(); ++y) {
            // Turns a picture row into a text row: with top 4 and rows 15 high, unscrolled, y 20
            // gives floor(16 / 15) = 1. Rounding down matters in the margin, where y 0 gives -1,
            // while a plain cast would count it to row 0.
            const int row = int(std::floor((y + m_scrolled - top) / rowHeight));
            // A row already listed is not compared again, so it appears once. At 4 bytes a pixel,
            // 400 pixels fill a scan line without padding, so the comparison sees nothing but
            // pixels.
            if (!rows.contains(row)
                && std::memcmp(m_image.constScanLine(y), fresh.constScanLine(y),
                               m_image.bytesPerLine())
                    != 0)
                rows.append(row);
        }
        return rows;
    }

private:
    QRect VisibleText() const { return m_image.rect().translated(0, m_scrolled); }

    QAbstractTextDocumentLayout *m_layout;
    QImage m_image;
    int m_scrolled;  // the text's y at the picture's top row
    // Kept in document coordinates, so requests not yet painted stay right when the picture
    // scrolls.
    QRegion m_due;
    QMetaObject::Connection m_connection;
};

class PlainTextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    void SetUp() override
    {
        view.resize(400, 300);
        view.show();
        // Cursor rectangles and viewport sizes are settled only once the window is up. A failure
        // here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    bool UsesLightLayout() const
    {
        return qobject_cast<CPlainTextLayout *>(view.document()->documentLayout()) != nullptr;
    }

    // Goes from a position to its cursor rectangle and back through the middle of that rectangle,
    // so the result equals the argument when both mappings agree. It uses a cursor of its own and
    // leaves the view's alone.
    int PositionAtCursorRect(int position) const
    {
        QTextCursor cursor(view.document());
        cursor.setPosition(position);
        return view.cursorForPosition(view.cursorRect(cursor).center()).position();
    }

    // Each test gets a new fixture and so a new view; a wrap mode set in one does not carry over.
    CRichEditView view;
};

TEST_F(PlainTextLayoutTest, OnlyPlainTextGetsTheLightLayout)
{
    ASSERT_TRUE(view.SetTextBytes(NumberedLines(3), SF_TEXT));
    EXPECT_TRUE(UsesLightLayout());
    // The layout must follow the kind of content in both directions, and emptying the view counts
    // as leaving plain text.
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
    // Without wrapping a block is a single row, so the middle of a cursor rectangle belongs to one
    // line only.
    view.setLineWrapMode(QTextEdit::NoWrap);
    ASSERT_TRUE(view.SetTextBytes(NumberedLines(500), SF_TEXT));
    qreal previousTop = -1;
    for (const int line : {0, 1, 17, 250, 499}) {
        const QTextBlock block = view.document()->findBlockByNumber(line);
        // A block's length includes its separator, so length() - 1 is the column after the last
        // character: 11 for "#3000 room~".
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
    QAbstractTextDocumentLayout *layout = view.document()->documentLayout();
    const qreal height = layout->documentSize().height();

    view.SetSel(0, 0);
    QTest::keyClicks(&view, "new");
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.GetTextBytes(SF_TEXT), "new\n" + original);
    EXPECT_GT(layout->documentSize().height(), height);
    QTest::keyClick(&view, Qt::Key_Backspace);
    // Backspace takes the added line away again, so the height must return to exactly the earlier
    // value and not drift.
    EXPECT_EQ(layout->documentSize().height(), height);
    // The join leaves the cursor between "new" and "#3000", at position 3.
    EXPECT_EQ(PositionAtCursorRect(view.textCursor().position()), 3);
}

TEST_F(PlainTextLayoutTest, LongLinesWrapAndTheCursorMovesThroughThem)
{
    view.setLineWrapMode(QTextEdit::WidgetWidth);
    // The first block is 1000 characters long, far too wide for the 400-pixel view.
    ASSERT_TRUE(view.SetTextBytes(QByteArray("word ").repeated(200) + "\nlast\n", SF_TEXT));
    const QTextBlock first = view.document()->begin();
    const QRectF rect = view.document()->documentLayout()->blockBoundingRect(first);
    EXPECT_GT(first.lineCount(), 1);
    EXPECT_LE(rect.width(), view.viewport()->width());

    QTextCursor cursor(view.document());
    // Down moves by rows as laid out, so from the first row it lands further on in the same block
    // and not in "last".
    cursor.movePosition(QTextCursor::Down);
    EXPECT_EQ(cursor.block(), first);
    EXPECT_GT(cursor.position(), 0);
    EXPECT_EQ(PositionAtCursorRect(cursor.position()), cursor.position());
    // The next block starts below every line of the wrapped one.
    const QRectF next = view.document()->documentLayout()->blockBoundingRect(first.next());
    EXPECT_GE(next.top(), rect.bottom());
}

TEST_F(PlainTextLayoutTest, EditsThatRemoveOrAddLinesRedrawEveryRowThatMoved)
{
    const QByteArray text = "#AREA   The Midgaard Docks~\n\n#AUTHOR Harbourwright~\n\n"
                            "#RANGES\n1 15 0 60\n$\n\n#FLAGS\n0 0\n\n#$\n";
    // Looks the line up when the step runs, so numbers refer to the text as the earlier steps left
    // it.
    const auto placeCursor = [this](int line, int column) {
        QTextCursor cursor(view.document()->findBlockByNumber(line));
        cursor.setPosition(cursor.position() + column);
        view.setTextCursor(cursor);
    };
    const auto key = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&view, key, modifiers);
    };
    using Step = std::function<void()>;
    const struct {
        const char *name;
        std::vector<Step> steps;
    } cases[] = {
        {"join by Backspace",
         {[&] { placeCursor(2, 0); }, [&] { key(Qt::Key_Backspace); },
          [&] { key(Qt::Key_Backspace); }}},
        {"join by Delete", {[&] { placeCursor(0, 27); }, [&] { key(Qt::Key_Delete); }}},
        {"delete a selection of several lines",
         {[&] { view.SetSel(3, 40); }, [&] { key(Qt::Key_Delete); }}},
        {"undo and redo of Enter",
         {[&] { placeCursor(2, 8); }, [&] { key(Qt::Key_Return); },
          [&] { key(Qt::Key_Z, Qt::ControlModifier); },
          [&] { key(Qt::Key_Y, Qt::ControlModifier); },
          [&] { key(Qt::Key_Z, Qt::ControlModifier); }}},
        {"line ends removed in one edit, as a replace-all does", {[&] {
             QTextCursor cursor(view.document());
             cursor.beginEditBlock();
             for (int line : {8, 4, 1}) {
                 cursor.setPosition(view.document()->findBlockByNumber(line).position() - 1);
                 cursor.deleteChar();
             }
             cursor.endEditBlock();
         }}},
        {"paste of several lines",
         {[&] { QApplication::clipboard()->setText("#MOBILES\n#0\n\n"); },
          [&] { placeCursor(4, 3); }, [&] { key(Qt::Key_V, Qt::ControlModifier); },
          [&] { key(Qt::Key_Z, Qt::ControlModifier); }}},
    };
    for (const auto &entry : cases) {
        ASSERT_TRUE(view.SetTextBytes(text, SF_TEXT)) << entry.name;
        ASSERT_TRUE(UsesLightLayout());
        QAbstractTextDocumentLayout *layout = view.document()->documentLayout();
        const QTextBlock first = view.document()->begin();
        // The first block is the ruler for all rows: no line here wraps, so row n has to start at
        // top + n * rowHeight.
        const qreal top = layout->blockBoundingRect(first).top();
        const qreal rowHeight = layout->blockBoundingRect(first).height();
        Screen screen(layout);
        for (size_t step = 0; step < entry.steps.size(); ++step) {
            entry.steps[step]();
            // Repaints no more than the layout asked for, so a row that moved without a request
            // keeps its old pixels and turns up as stale.
            screen.Refresh();
            EXPECT_EQ(screen.StaleRows(top, rowHeight), QList<int>())
                << entry.name << ", step " << step;
            // Row n shows line n of the text, and a click on it lands there.
            const QStringList lines = view.toPlainText().split(u'\n');
            // Both counts include the empty line after the final line end, 13 for the text as
            // loaded. Fatal, since the loop indexes `lines` by row.
            ASSERT_EQ(view.document()->blockCount(), lines.size()) << entry.name;
            for (int row = 0; row < lines.size(); ++row) {
                const QTextBlock block = view.document()->findBlockByNumber(row);
                EXPECT_EQ(layout->blockBoundingRect(block).top(), top + row * rowHeight)
                    << entry.name << ", row " << row;
                // Half a row down, clear of the borders to its neighbours. FuzzyHit takes the
                // nearest position, so empty lines are found as well.
                const QPointF point(top + 2, top + (row + 0.5) * rowHeight);
                const QTextBlock hit =
                    view.document()->findBlock(layout->hitTest(point, Qt::FuzzyHit));
                EXPECT_EQ(hit.text(), lines[row]) << entry.name << ", row " << row;
            }
        }
    }
}

TEST_F(PlainTextLayoutTest, LinesThatWrapWhenScrolledIntoViewRedrawTheRowsBelow)
{
    view.setLineWrapMode(QTextEdit::WidgetWidth);
    QByteArray text;
    for (int line = 0; line < 80; ++line) {
        text += "#" + QByteArray::number(line)
            + (line % 4 == 0 ? QByteArray(" words of a room~").repeated(12) : " short~") + "\n";
    }
    ASSERT_TRUE(view.SetTextBytes(text, SF_TEXT));
    QAbstractTextDocumentLayout *layout = view.document()->documentLayout();
    const qreal top = layout->blockBoundingRect(view.document()->begin()).top();
    // Taken from the last block, which is empty and therefore one row high; the first block wraps,
    // and its height would span several rows.
    const qreal rowHeight = layout->blockBoundingRect(view.document()->lastBlock()).height();
    // Shown far down first: the long lines above are not laid out yet.
    Screen screen(layout, int(60 * rowHeight));
    for (int step = 0; step < 8; ++step) {
        // Eight steps of three rows move up from about row 60 to row 36. A long line that first
        // wraps when its strip is painted grows taller and pushes down rows already in the
        // picture, which the layout then has to ask to repaint.
        screen.ScrollUp(int(3 * rowHeight));
        screen.Refresh();
        EXPECT_EQ(screen.StaleRows(top, rowHeight), QList<int>()) << "scroll " << step;
    }
}

TEST_F(PlainTextLayoutTest, UnwrappedLinesOnceShownGiveTheViewTheirWidth)
{
    view.setLineWrapMode(QTextEdit::NoWrap);
    ASSERT_TRUE(
        view.SetTextBytes(NumberedLines(3) + QByteArray("long ").repeated(200) + "\n", SF_TEXT));
    // Paints at once instead of waiting for the event loop, so the long line has been shown before
    // the width is read.
    view.viewport()->repaint();
    const qreal width = view.document()->documentLayout()->documentSize().width();
    EXPECT_GT(width, view.viewport()->width());
    // The view scrolls as far as the end of the long line.
    EXPECT_NEAR(view.horizontalScrollBar()->maximum(), width - view.viewport()->width(), 1);
}

}  // namespace
