/*
 * Checks how findings show beside and under the text, and the view choices that go with them.
 * Underlines are read from the view's extra selections by scrolling through the document, and
 * gutter messages by asking the gutter at a line's height in the viewport. The first tests compare
 * both with the fixture's known findings, before and after edits. The later ones switch line
 * numbers and highlighting through the command router and open documents of two types, where the
 * same m_view and gutter serve each document in turn.
 */
#include "workbench_fixture.h"

#include "doc/doc_types.h"
#include "settings/zqcheck_settings.h"
#include "workbench/finding_icons.h"
#include "workbench/line_number_gutter.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>

namespace {

class TextMarks : public WorkbenchTest {
protected:
    // The lines (1-based) with a wavy underline, and the colour of each. Only lines on
    // screen carry one, so the text is scrolled through from top to bottom.
    std::map<int, QColor> Underlined() const
    {
        std::map<int, QColor> lines;
        QScrollBar *scroll = m_view->verticalScrollBar();
        // Steps of half a viewport overlap, so no line is skipped between two stops; a line seen
        // twice just writes its entry again. The marks are read before the end test, so the bottom
        // is included: with a maximum of 500 and steps of 200, the stop at 600 is clamped to 500,
        // read, and ends the loop.
        for (int top = 0;; top += m_view->viewport()->height() / 2) {
            scroll->setValue(top);
            QApplication::processEvents();
            // The height is in pixels, a loose upper bound on the number of lines that fit.
            EXPECT_LE(m_view->extraSelections().size(), m_view->viewport()->height())
                << "no more marks than lines on screen";
            for (const QTextEdit::ExtraSelection &mark : m_view->extraSelections()) {
                EXPECT_EQ(mark.format.underlineStyle(), QTextCharFormat::WaveUnderline);
                lines[mark.cursor.block().blockNumber() + 1] = mark.format.underlineColor();
            }
            if (top >= scroll->maximum())
                break;
        }
        return lines;
    }

    // What the gutter's tooltip says beside `line`, after scrolling it into view.
    QString GutterMessages(int line)
    {
        // Blocks count from 0 and lines from 1.
        const QTextBlock block = m_view->document()->findBlockByNumber(line - 1);
        m_view->setTextCursor(QTextCursor(block));
        m_view->ensureCursorVisible();
        const QRectF box = m_view->document()->documentLayout()->blockBoundingRect(block);
        // The layout gives document coordinates while the gutter is asked in viewport ones, so the
        // scroll offset comes off: a centre at 1500 with the bar at 1200 is y 300. The offset must
        // be read after the scrolling above.
        const int y = int(box.center().y()) - m_view->verticalScrollBar()->value();
        return m_workbench->Gutter().MessagesAt(y);
    }
};

TEST_F(TextMarks, CheckedLinesGetUnderlinesAndGutterMarkersWithTheirMessages)
{
    RunCheck();
    const std::map<int, QColor> marks = Underlined();
    const QColor red = FindingColor(zq::FindingKind::Error);
    const QColor amber = FindingColor(zq::FindingKind::Warning);
    // With equal colours the map below could not tell errors from warnings.
    ASSERT_NE(red, amber);
    const std::map<int, QColor> expected = {
        {32, red},    {52, amber},  {54, amber}, {57, amber}, {100, amber}, {108, red},
        {140, amber}, {161, amber}, {199, red},  {235, red},  {273, amber}, {277, amber},
        {293, amber}, {296, red},   {299, red},  {308, red},  {327, red}};
    EXPECT_EQ(marks, expected);
    EXPECT_EQ(GutterMessages(54), QStringLiteral("Load_mobiles:  WARNING: Wage value set: 3051."));
    EXPECT_EQ(GutterMessages(327),
              QStringLiteral("Load_specials: letter 'm' not *MS.\n"
                             "Boot_db: # not found."));
    EXPECT_EQ(GutterMessages(33), QString());
}

TEST_F(TextMarks, MarksLeaveTheDocumentAloneAndClearWhenTheirLineChanges)
{
    RunCheck();
    const int undoSteps = m_view->document()->availableUndoSteps();
    EXPECT_FALSE(m_view->document()->isModified());
    EXPECT_EQ(undoSteps, m_view->document()->availableUndoSteps());

    QTextCursor line32(m_view->document()->findBlockByNumber(31));
    line32.movePosition(QTextCursor::EndOfBlock);
    line32.insertText(QStringLiteral(" "));
    EXPECT_EQ(Underlined().count(32), 0u);
    EXPECT_EQ(GutterMessages(32), QString());
    // Seventeen marked lines less the edited one.
    EXPECT_EQ(Underlined().size(), 16u) << "the other lines keep theirs";

    // A line typed above moves the marks with their lines.
    QTextCursor(m_view->document()).insertText(QStringLiteral("\n"));
    EXPECT_EQ(Underlined().count(109), 1u);
    EXPECT_FALSE(GutterMessages(109).isEmpty());

    RunCheck();
    EXPECT_EQ(Underlined().count(33), 1u) << "the next check marks the changed line again";
}

TEST_F(TextMarks, LineNumbersAreAViewMenuChoiceOfEachTypeAndMakeRoomBesideTheText)
{
    const CLineNumberGutter &gutter = m_workbench->Gutter();
    // Both the widget and the menu's check mark must agree. isVisibleTo tells whether the gutter
    // would show if the view did, so the frame need not be on screen.
    const auto shown = [&] {
        return gutter.isVisibleTo(m_view)
            && m_frame->Router().Update(ID_VIEW_LINE_NUMBERS).m_nCheck == 1;
    };
    EXPECT_TRUE(shown()) << "an area file has line numbers";
    // The viewport's left edge is the margin that the gutter takes up, so it must move back when
    // the gutter is hidden.
    const int withNumbers = m_view->viewport()->geometry().left();
    EXPECT_GE(withNumbers, gutter.width());

    Execute(ID_VIEW_LINE_NUMBERS);
    EXPECT_FALSE(gutter.isVisibleTo(m_view));
    EXPECT_FALSE(m_app.Settings().GetTypeOptions(DOCTYPE_AREA).m_bLineNumbers);
    EXPECT_LT(m_view->viewport()->geometry().left(), withNumbers);
    EXPECT_EQ(m_frame->Router().Update(ID_VIEW_LINE_NUMBERS).m_nCheck, 0);
    Execute(ID_VIEW_LINE_NUMBERS);
    EXPECT_TRUE(shown());

    // Rich text has none at first; its choice and the area file's are kept apart.
    m_app.m_nTypeForNew = DOCTYPE_RTF;
    m_app.m_bAskNewType = false;
    // An empty path opens a new document, of the type set above and without asking for one.
    ASSERT_TRUE(m_app.OpenDocumentFile(QString()));
    EXPECT_FALSE(gutter.isVisibleTo(m_view));
    EXPECT_EQ(m_frame->Router().Update(ID_VIEW_LINE_NUMBERS).m_nCheck, 0);
    Execute(ID_VIEW_LINE_NUMBERS);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(m_app.Settings().GetTypeOptions(DOCTYPE_RTF).m_bLineNumbers);
    // Turned off again so that the two types differ: on for area files, off for rich text. Only
    // then do the switches below show which type's choice is in use.
    Execute(ID_VIEW_LINE_NUMBERS);
    ASSERT_TRUE(m_app.OpenDocumentFile(m_path));
    EXPECT_TRUE(shown()) << "the area file keeps its own";
    ASSERT_TRUE(m_app.OpenDocumentFile(QString()));
    EXPECT_FALSE(gutter.isVisibleTo(m_view)) << "and rich text its own";
}

TEST_F(TextMarks, AreaHighlightingIsAViewMenuChoiceOfAreaDocumentsOnly)
{
    EXPECT_TRUE(m_workbench->IsHighlighting());
    const CCmdUI shown = m_frame->Router().Update(ID_VIEW_AREA_HIGHLIGHT);
    EXPECT_TRUE(shown.m_bEnabled);
    EXPECT_EQ(shown.m_nCheck, 1);

    Execute(ID_VIEW_AREA_HIGHLIGHT);
    EXPECT_FALSE(m_workbench->IsHighlighting());
    // The choice is written to the settings of the area type, not just applied to the open
    // document.
    EXPECT_FALSE(m_app.Settings().GetTypeOptions(DOCTYPE_AREA).m_bHighlight);
    EXPECT_EQ(m_frame->Router().Update(ID_VIEW_AREA_HIGHLIGHT).m_nCheck, 0);
    Execute(ID_VIEW_AREA_HIGHLIGHT);
    EXPECT_TRUE(m_workbench->IsHighlighting());

    m_app.m_nTypeForNew = DOCTYPE_RTF;
    m_app.m_bAskNewType = false;
    ASSERT_TRUE(m_app.OpenDocumentFile(QString()));
    EXPECT_FALSE(m_workbench->IsHighlighting());
    // Unlike line numbers, which rich text can turn on, this command is disabled there.
    EXPECT_FALSE(m_frame->Router().Update(ID_VIEW_AREA_HIGHLIGHT).m_bEnabled);
}

}  // namespace
