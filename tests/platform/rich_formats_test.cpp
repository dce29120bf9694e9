/*
 * Checks how a rich edit view turns formats measured in twips into its Qt document and back again.
 * Each test starts from the same three-line text, applies formats or commands, and reads the
 * result through the view's getters, a command's check state, the document's blocks or the RTF
 * written from it. Most of these calls act on the current selection, so a test calls Select first,
 * and that range stays in force until the next one. The bullet tests also lay the text out,
 * because where a marker shows depends on the layout and not on the stored indents alone.
 */
#include "platform/command_ids.h"
#include "platform/rich_edit_view.h"
#include "platform/rtf/rtf_writer.h"
#include "test_application.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextList>

#include <gtest/gtest.h>

namespace {

class RichFormatsTest : public ::testing::Test {
protected:
    // The view is a widget, and Qt needs its application object before a widget is built, so this
    // runs ahead of the first fixture.
    static void SetUpTestSuite() { EnsureApplication(); }

    void SetUp() override
    {
        // The ranges in the tests count from this text: "first line" takes positions 0 to 9 and
        // its paragraph break 10, "second line" takes 11 to 21 and its break 22, and "third line"
        // takes 23 to 32.
        view.setPlainText(QStringLiteral("first line\nsecond line\nthird line"));
    }

    // Selects characters [start, end) of the text.
    void Select(int start, int end) { view.SetSel(start, end); }

    CRichEditView view;
};

// The mask is complete, so applying this format also clears the effects it does not list, such as
// italic. The height of 240 twips is 12 points, at 20 twips a point.
CCharFormat TimesBoldRed()
{
    CCharFormat format;
    format.dwMask = CFM_ALL;
    format.dwEffects = CFE_BOLD | CFE_UNDERLINE;
    format.yHeight = 240;
    format.yOffset = 0;
    format.crTextColor = RGB(128, 0, 0);
    format.bCharSet = 0;
    format.bPitchAndFamily = 0;
    format.szFaceName = QStringLiteral("Times New Roman");
    return format;
}

TEST_F(RichFormatsTest, CharacterFormatReadsBackInTwips)
{
    Select(0, 5);
    view.SetCharFormat(TimesBoldRed());
    const CCharFormat read = view.GetCharFormatSelection();
    EXPECT_EQ(read.dwMask, CFM_ALL);
    EXPECT_EQ(read.dwEffects, CFE_BOLD | CFE_UNDERLINE);
    EXPECT_EQ(read.yHeight, 240);
    EXPECT_EQ(read.crTextColor, RGB(128, 0, 0));
    EXPECT_EQ(read.szFaceName, QStringLiteral("Times New Roman"));

    // Only masked fields may change. Bold is in the mask but not in the effects, so it goes;
    // underline is in neither, so it stays. That is why the merged effects are italic, strikeout
    // and underline.
    CCharFormat change;
    change.dwMask = CFM_ITALIC | CFM_STRIKEOUT | CFM_BOLD | CFM_SIZE | CFM_OFFSET;
    change.dwEffects = CFE_ITALIC | CFE_STRIKEOUT;  // bold cleared
    change.yHeight = 145;                           // not a whole half-point: twips stay exact
    change.yOffset = 60;
    view.SetCharFormat(change);
    const CCharFormat merged = view.GetCharFormatSelection();
    EXPECT_EQ(merged.dwEffects, CFE_ITALIC | CFE_STRIKEOUT | CFE_UNDERLINE);
    // 145 twips are 14.5 half-points, so a height stored in whole half-points would read back as
    // 140 or 150.
    EXPECT_EQ(merged.yHeight, 145);
    EXPECT_EQ(merged.yOffset, 60);
    EXPECT_EQ(merged.szFaceName, QStringLiteral("Times New Roman")) << "unmasked fields stay";
}

// A chosen colour and the automatic one exclude each other: picking blue has to drop
// CFE_AUTOCOLOR, and going back to the default has to set it again.
TEST_F(RichFormatsTest, AutomaticColourClearsAChosenColour)
{
    Select(0, 5);
    view.OnColorPick(RGB(0, 0, 255));
    EXPECT_EQ(view.GetCharFormatSelection().crTextColor, RGB(0, 0, 255));
    EXPECT_EQ(view.GetCharFormatSelection().dwEffects & CFE_AUTOCOLOR, 0u);
    view.OnColorDefault();
    EXPECT_NE(view.GetCharFormatSelection().dwEffects & CFE_AUTOCOLOR, 0u);
}

TEST_F(RichFormatsTest, MixedSelectionClearsTheMaskBitsThatDiffer)
{
    Select(0, 5);
    view.SetCharFormat(TimesBoldRed());
    Select(0, 10);  // half of it formatted
    // Characters 0 to 4 carry the format and 5 to 9 do not. A cleared mask bit is how a read says
    // that a field has no single value over the selection, so the value beside it means nothing.
    const CCharFormat mixed = view.GetCharFormatSelection();
    EXPECT_EQ(mixed.dwMask & (CFM_BOLD | CFM_UNDERLINE | CFM_SIZE | CFM_COLOR | CFM_FACE), 0u);
    EXPECT_NE(mixed.dwMask & CFM_ITALIC, 0u) << "neither half is italic";

    // The check state is 0 for off, 1 for on and 2 for mixed. The sequence here runs 2, 1, 0: the
    // first press makes all of the selection bold, and only the second one takes bold away.
    CCmdUI bold(ID_CHAR_BOLD);
    view.OnUpdateCharBold(bold);
    EXPECT_EQ(bold.m_nCheck, 2);
    view.OnCharBold();  // a mixed selection becomes bold
    view.OnUpdateCharBold(bold);
    EXPECT_EQ(bold.m_nCheck, 1);
    view.OnCharBold();
    view.OnUpdateCharBold(bold);
    EXPECT_EQ(bold.m_nCheck, 0);
}

TEST_F(RichFormatsTest, EmptySelectionFormatsTheTextTypedNext)
{
    // A caret between "first" and the space has no characters to format, so the view must hold the
    // italic until text is inserted. "XY" then takes positions 5 and 6, and the text before it
    // must stay upright.
    Select(5, 5);
    view.OnCharItalic();
    view.insertPlainText(QStringLiteral("XY"));
    Select(5, 7);
    EXPECT_NE(view.GetCharFormatSelection().dwEffects & CFE_ITALIC, 0u);
    Select(0, 5);
    EXPECT_EQ(view.GetCharFormatSelection().dwEffects & CFE_ITALIC, 0u);
}

TEST_F(RichFormatsTest, DefaultCharacterFormatIsTheFormatOfUnformattedText)
{
    CCharFormat courier;
    courier.dwMask = CFM_SIZE | CFM_FACE | CFM_BOLD;
    courier.yHeight = 200;
    courier.szFaceName = QStringLiteral("Courier New");
    view.SetDefaultCharFormat(courier);
    // An end of -1 reaches to the end of the text, so the read covers all three paragraphs.
    Select(0, -1);
    const CCharFormat read = view.GetCharFormatSelection();
    EXPECT_EQ(read.szFaceName, QStringLiteral("Courier New"));
    EXPECT_EQ(read.yHeight, 200);
    EXPECT_EQ(view.GetDefaultCharFormat().szFaceName, QStringLiteral("Courier New"));
}

CParaFormat IndentedWithTabs()
{
    CParaFormat format;
    // Numbering is left out of the mask so that applying the format does not touch bullets.
    format.dwMask = PFM_ALL & ~PFM_NUMBERING;
    format.dxStartIndent = 720;
    format.dxRightIndent = 1440;
    format.dxOffset = -360;  // a hanging first line
    format.wAlignment = PFA_CENTER;
    format.cTabCount = 3;
    format.rgxTabs[0] = 360;
    format.rgxTabs[1] = 1000;  // not a whole pixel
    format.rgxTabs[2] = 2880;
    format.dySpaceBefore = 120;
    format.dySpaceAfter = 240;
    format.bLineSpacingRule = 4;
    format.dyLineSpacing = 300;
    return format;
}

TEST_F(RichFormatsTest, ParagraphFormatReadsBackInTwips)
{
    Select(3, 15);  // the first two paragraphs
    view.SetParaFormat(IndentedWithTabs());
    const CParaFormat read = view.GetParaFormatSelection();
    const CParaFormat expected = IndentedWithTabs();
    // The two paragraphs agree in every field, also in the numbering that was not applied, so the
    // read reports a complete mask.
    EXPECT_EQ(read.dwMask, PFM_ALL);
    EXPECT_EQ(read.dxStartIndent, expected.dxStartIndent);
    EXPECT_EQ(read.dxRightIndent, expected.dxRightIndent);
    EXPECT_EQ(read.dxOffset, expected.dxOffset);
    EXPECT_EQ(read.wAlignment, PFA_CENTER);
    EXPECT_EQ(read.cTabCount, 3);
    // This compares the whole tab array, so the entries past the three in use have to match as
    // well.
    EXPECT_EQ(read.rgxTabs, expected.rgxTabs);
    EXPECT_EQ(read.dySpaceBefore, 120);
    EXPECT_EQ(read.dySpaceAfter, 240);
    EXPECT_EQ(read.bLineSpacingRule, 4);
    EXPECT_EQ(read.dyLineSpacing, 300);

    const QTextBlock first = view.document()->firstBlock();
    EXPECT_DOUBLE_EQ(first.blockFormat().leftMargin(), 360 / 15.0);
    EXPECT_DOUBLE_EQ(first.blockFormat().textIndent(), 360 / 15.0);
    EXPECT_EQ(view.document()->lastBlock().blockFormat().alignment() & Qt::AlignHCenter, 0)
        << "the third paragraph was not selected";

    Select(0, -1);
    EXPECT_EQ(view.GetParaFormatSelection().dwMask & (PFM_ALIGNMENT | PFM_TABSTOPS), 0u);
}

TEST_F(RichFormatsTest, IndentsMoveByOffsetAndAlignmentCommandsCheck)
{
    Select(0, 0);
    CParaFormat indent;
    indent.dwMask = PFM_STARTINDENT;
    indent.dxStartIndent = 500;
    view.SetParaFormat(indent);
    // PFM_OFFSETINDENT adds to the indent that is there instead of replacing it: 500 + 220 = 720.
    CParaFormat move;
    move.dwMask = PFM_OFFSETINDENT;
    move.dxStartIndent = 220;
    view.SetParaFormat(move);
    EXPECT_EQ(view.GetParaFormatSelection().dxStartIndent, 720);

    view.OnParaRight();
    CCmdUI right(ID_PARA_RIGHT);
    CCmdUI left(ID_PARA_LEFT);
    view.OnUpdateParaRight(right);
    view.OnUpdateParaLeft(left);
    EXPECT_EQ(right.m_nCheck, 1);
    EXPECT_EQ(left.m_nCheck, 0);
    // Only the first paragraph is aligned right, so the command shows the mixed state over the
    // whole text.
    Select(0, -1);
    view.OnUpdateParaRight(right);
    EXPECT_EQ(right.m_nCheck, 2);
}

TEST_F(RichFormatsTest, BulletsToggleOnTheSelectedParagraphs)
{
    Select(0, 15);
    view.OnBullet();
    const CParaFormat bulleted = view.GetParaFormatSelection();
    EXPECT_EQ(bulleted.wNumbering, PFN_BULLET);
    EXPECT_NE(bulleted.dwMask & PFM_NUMBERING, 0u);
    EXPECT_EQ(bulleted.dxOffset, 360) << "the text stands clear of its bullet";
    const QTextBlock first = view.document()->firstBlock();
    ASSERT_NE(first.textList(), nullptr);
    EXPECT_EQ(first.textList(), first.next().textList()) << "one list for the selection";
    EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(view.document()->lastBlock().textList(), nullptr);

    CCmdUI bullet(ID_FORMAT_BULLET);
    view.OnUpdateBullet(bullet);
    EXPECT_EQ(bullet.m_nCheck, 1);
    // Switching off must also take back the 360 twips that switching on added; otherwise the later
    // lines would stay indented without a bullet.
    view.OnBullet();
    EXPECT_EQ(view.GetParaFormatSelection().wNumbering, 0);
    EXPECT_EQ(view.GetParaFormatSelection().dxOffset, 0);
    EXPECT_EQ(first.textList(), nullptr);
}

// Where the first line's text starts in the block, and where the bullet Qt draws left of it
// starts: a space and a third of a line before the text.
struct BulletPlace {
    qreal text;
    qreal bullet;
};

BulletPlace BulletPlaceOf(const QTextBlock &block)
{
    block.document()->documentLayout()->blockBoundingRect(block);  // lays the block out
    const QFontMetricsF metrics(block.charFormat().font());
    // The block has a first line to ask for only after the layout call above.
    const qreal text = block.layout()->lineAt(0).x();
    return {text, text - metrics.horizontalAdvance(QLatin1Char(' ')) - metrics.lineSpacing() / 3};
}

TEST_F(RichFormatsTest, ABulletedParagraphShowsItsTextAtTheHangingIndentAndTheBulletInside)
{
    view.resize(600, 400);
    view.show();
    Select(0, 0);
    // The paragraph starts without indents, so the command supplies a hang of 360 twips, which
    // puts the text at 24 pixels and leaves the marker the room before it.
    view.OnBullet();
    const QTextBlock first = view.document()->firstBlock();
    const CParaFormat bulleted = view.GetParaFormatSelection();
    EXPECT_EQ(bulleted.dxStartIndent, 0);
    EXPECT_EQ(bulleted.dxOffset, 360);
    const BulletPlace place = BulletPlaceOf(first);
    EXPECT_DOUBLE_EQ(place.text, 360 / 15.0) << "the text starts at the hanging indent";
    EXPECT_GE(place.bullet, 0.0) << "the bullet lies inside the text column";
    const QByteArray written = zq::rtf::Writer().write(*view.document());
    EXPECT_TRUE(written.contains("\\fi-360\\li360")) << written.toStdString();
    // A new item made by Enter is laid out the same way.
    QTextCursor end(first);
    end.movePosition(QTextCursor::EndOfBlock);
    view.setTextCursor(end);
    view.textCursor().insertBlock();
    EXPECT_DOUBLE_EQ(BulletPlaceOf(first.next()).text, 360 / 15.0);

    // Off again, the first line starts where the paragraph does.
    Select(0, 0);
    view.OnBullet();
    EXPECT_DOUBLE_EQ(BulletPlaceOf(first).text, 0.0);
    EXPECT_EQ(view.GetParaFormatSelection().dxOffset, 0);

    // A bullet on a paragraph that already hangs its first line keeps the hang as written.
    CParaFormat hanging;
    hanging.dwMask = PFM_STARTINDENT | PFM_OFFSET;
    hanging.dxStartIndent = 720;
    hanging.dxOffset = 720;
    // The paragraph has no bullet at this point, so the hang is in place before the command runs.
    // The command must then leave the 720 alone and not set its usual 360; the text starts at 720
    // + 720 = 1440 twips, or 96 pixels.
    view.SetParaFormat(hanging);
    view.OnBullet();
    const CParaFormat read = view.GetParaFormatSelection();
    EXPECT_EQ(read.dxStartIndent, 720);
    EXPECT_EQ(read.dxOffset, 720);
    EXPECT_DOUBLE_EQ(BulletPlaceOf(first).text, 1440 / 15.0);
}

// A bulleted paragraph that hangs its first line less than its marker needs, or not at all,
// shows its marker right of where the paragraph starts, its text after it, and keeps its
// indents as written.
TEST_F(RichFormatsTest, ABulletThatHangsLittleOrNotAtAllStaysInsideItsParagraph)
{
    view.resize(600, 400);
    view.show();
    struct Case {
        std::int32_t startIndent;  // twips, of the first line
        std::int32_t offset;       // of the later lines from it
        const char *written;       // its indents in the file; empty for none
    };
    // RTF measures \li to the later lines and \fi from there to the first line, so \li is start
    // plus offset and \fi is minus the offset. A start of 0 with an offset of -200 gives \li-200
    // and \fi200. Measures of zero are not written.
    const Case cases[] = {
        {0, 0, ""},
        {0, 100, "\\fi-100\\li100"},
        {720, 0, "\\li720"},
        {0, -200, "\\fi200\\li-200"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written);
        Select(0, 0);
        // The bullet comes before the indents: on a paragraph without a hang the command sets one
        // of its own, which the format below then overwrites with the values of the case.
        view.OnBullet();
        CParaFormat indents;
        indents.dwMask = PFM_STARTINDENT | PFM_OFFSET;
        indents.dxStartIndent = c.startIndent;
        indents.dxOffset = c.offset;
        view.SetParaFormat(indents);

        const CParaFormat read = view.GetParaFormatSelection();
        EXPECT_EQ(read.dxStartIndent, c.startIndent);
        EXPECT_EQ(read.dxOffset, c.offset);
        const BulletPlace place = BulletPlaceOf(view.document()->firstBlock());
        EXPECT_GE(place.bullet, c.startIndent / 15.0) << "the bullet starts inside the paragraph";
        // With a negative offset the later lines start left of the first one, so the bound for the
        // text falls back to the start indent alone. For an offset of 100 it is 100 / 15, about
        // 6.7 pixels.
        EXPECT_GE(place.text, (c.startIndent + std::max(c.offset, 0)) / 15.0);
        const QByteArray written = zq::rtf::Writer().write(*view.document());
        if (*c.written == '\0')
            EXPECT_FALSE(written.contains("\\fi") || written.contains("\\li"))
                << written.toStdString();
        else
            EXPECT_TRUE(written.contains(c.written)) << written.toStdString();
        // The bullet goes off again so that the command in the next case switches it on.
        Select(0, 0);
        view.OnBullet();
    }
}

TEST_F(RichFormatsTest, SelectionTypeCountsCharactersAndObjects)
{
    Select(0, 0);
    EXPECT_EQ(view.GetSelectionType(), SEL_EMPTY);
    Select(0, 1);
    EXPECT_EQ(view.GetSelectionType(), SEL_TEXT);
    Select(0, 4);
    EXPECT_EQ(view.GetSelectionType(), SEL_TEXT | SEL_MULTICHAR);
    // A new cursor stands at position 0, so the image becomes the first character and the old text
    // moves one place right.
    QTextCursor cursor(view.document());
    QTextImageFormat image;
    image.setName(QStringLiteral("object"));
    cursor.insertImage(image);
    Select(0, 1);
    EXPECT_EQ(view.GetSelectionType(), SEL_OBJECT);
    // The image, "f" and "i": an object together with more than one character. The image alone,
    // above, counts neither as text nor as several characters.
    Select(0, 3);
    EXPECT_EQ(view.GetSelectionType(), SEL_OBJECT | SEL_TEXT | SEL_MULTICHAR);
}

}  // namespace
