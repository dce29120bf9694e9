/*
 * Checks the text of font sizes, the building of the font and size lists, and the format bar that
 * shows them. Lists come from a FontSource, and most tests supply a fixed one so that the results
 * do not depend on the installed fonts. The FormatBar fixture is also the bar's owner: it records
 * what the bar sends and then lets AnswerFormatBarNotify carry it out on a real view, so a test
 * can check both the request and the text. The last test runs the whole application to follow a
 * printer change to the bar.
 */
#include "app_test_support.h"

#include "frame/font_list.h"
#include "frame/format_bar.h"
#include "frame/main_frame.h"
#include "platform/command_ids.h"
#include "platform/command_routing.h"
#include "platform/message_box.h"
#include "platform/strings.h"
#include "view/zqcheck_view.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextCursor>

#include <climits>

namespace {

using Face = FontSource::Face;

// The two lists run in parallel: the script name at an index belongs to the character set at that
// index. Whether the face is an outline font is left at Face's own default, which the bitmap cases
// below turn off.
Face Outline(const QString &family, QList<std::uint8_t> charSets = {}, QList<QString> scripts = {})
{
    Face face;
    face.family = family;
    face.charSets = std::move(charSets);
    face.scriptNames = std::move(scripts);
    return face;
}

// Gives back just the faces it was handed. Add changes what the next call to Faces returns but
// tells nobody, so a bar that uses it keeps its old list until something makes it rebuild.
class ListedFonts : public FontSource {
public:
    explicit ListedFonts(QList<Face> faces)
        : m_faces(std::move(faces))
    { }
    QList<Face> Faces() const override { return m_faces; }
    void Add(const Face &face) { m_faces << face; }

private:
    QList<Face> m_faces;
};

// The system's fonts, of the families that fonts-dejavu-core installs only.
class DejaVuCoreFonts : public FontSource {
public:
    QList<Face> Faces() const override
    {
        // Compared as whole names, so a related family such as a condensed one is left out and the
        // result stays the same on a machine with more fonts.
        static const QStringList core = {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"};
        QList<Face> faces;
        for (const Face &face : SystemFonts()->Faces()) {
            if (core.contains(face.family))
                faces << face;
        }
        return faces;
    }
};

QStringList Texts(const QList<FontItem> &items)
{
    QStringList texts;
    for (const FontItem &item : items)
        texts << item.text;
    return texts;
}

// A twip is a twentieth of a point, so "10.5" gives 210. "10.53" would be 210.6 and gives 210.
// Empty or blank text gives -1 and text that is not a number -2, "nan" included. A negative number
// gives 0, and 1e9 points, too many twips for an int, stop at INT_MAX.
TEST(FontSizeText, TypedSizesReadAsTwips)
{
    const struct {
        const char *typed;
        int twips;
    } cases[] = {
        {"10.5", 210},   {"10.53", 210}, {" 12\t", 240}, {"12pt", -2},     {"", -1},
        {"  ", -1},      {"0", 0},       {"-3", 0},      {"0.5", 10},      {"1638", 32760},
        {"1639", 32780}, {"abc", -2},    {"nan", -2},    {"1e9", INT_MAX}, {"1", 20},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SizeTextToTwips(QString::fromLatin1(c.typed)), c.twips) << c.typed;
    // The range is 1 to 1638 points with both ends included; 19 and 32761 lie one twip outside.
    // Reading a size and accepting it are separate steps: "1639" reads as 32780 and is refused
    // here.
    for (const int twips : {0, 10, 19, 32761})
        EXPECT_FALSE(IsValidSizeTwips(twips)) << twips;
    for (const int twips : {20, 32760})
        EXPECT_TRUE(IsValidSizeTwips(twips)) << twips;
}

TEST(FontSizeText, TwipsShowAsWholeOrHalfPoints)
{
    // Shown to the nearest half point: 230 twips are 11.5, while 235 are 11.75 and show as 12. The
    // -1 that stands for no size shows as empty text.
    const struct {
        int twips;
        const char *shown;
    } cases[] = {{240, "12"}, {210, "10.5"}, {250, "12.5"}, {230, "11.5"},
                 {235, "12"}, {-1, ""},      {0, "0"},      {32760, "1638"}};
    for (const auto &c : cases)
        EXPECT_EQ(TwipsToPointText(c.twips), QString::fromLatin1(c.shown)) << c.twips;
}

TEST(FontList, FacesInSeveralScriptsAreListedOncePerScriptAndSorted)
{
    // Not an outline face and without bitmap sizes, it is expected to be missing from the list
    // below.
    Face raster = Outline("Fixedsys");
    raster.outline = false;
    const QList<FontItem> items = BuildFontItems({
        Outline("Times", {0, 161}, {"Western", "Greek"}),
        raster,
        Outline("Arial", {0}, {"Western"}),
        Outline("Courier New", {204, 0}, {"Cyrillic", "Western"}),
        Outline("Symbolic"),
    });
    // A face with several scripts gives one item for each, with the script in brackets; Arial,
    // with one, shows its bare name. Sorting goes by the shown text, so Cyrillic comes before
    // Western although both belong to Courier New.
    EXPECT_EQ(Texts(items),
              (QStringList{"Arial", "Courier New (Cyrillic)", "Courier New (Western)", "Symbolic",
                           "Times (Greek)", "Times (Western)"}));
    EXPECT_EQ(items[1].entry.faceName, QStringLiteral("Courier New"));
    // The character set has to travel with its script through the sort: 204 was given for
    // Cyrillic. Symbolic names no set and gets DEFAULT_CHARSET.
    EXPECT_EQ(items[1].entry.charSet, 204);
    EXPECT_EQ(items[1].entry.fontKind, kFontTrueType);
    EXPECT_EQ(items[3].entry.charSet, DEFAULT_CHARSET);
}

TEST(FontList, TheDejaVuCoreFamiliesAreListedPerScriptInCollationOrder)
{
    // Qt's font database needs an application object before it can be asked for families.
    EnsureApplication();
    const QList<FontItem> items = BuildFontItems(DejaVuCoreFonts().Faces());
    const QStringList texts = Texts(items);
    // Stops here when the fonts are missing, since the loops below would pass over an empty list
    // without checking anything.
    ASSERT_FALSE(texts.isEmpty()) << "fonts-dejavu-core is not installed (scripts/setup.sh)";
    for (const char *expected :
         {"DejaVu Sans (Western)", "DejaVu Sans (Greek)", "DejaVu Sans (Cyrillic)",
          "DejaVu Sans Mono (Western)", "DejaVu Serif (Western)"}) {
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
    }
    for (qsizetype index = 1; index < texts.size(); ++index)
        EXPECT_LE(QString::localeAwareCompare(texts[index - 1], texts[index]), 0) << index;
    for (const FontItem &item : items) {
        EXPECT_TRUE(item.text.startsWith(item.entry.faceName + QStringLiteral(" (")));
        EXPECT_EQ(item.entry.fontKind, kFontTrueType);
    }
}

TEST(FontList, SizesAreTheStandardOnesOrABitmapFacesOwn)
{
    Face bitmap = Outline("Terminal");
    bitmap.outline = false;
    // Out of order and with 240 twice. The list must come out sorted and without the repeat: 180,
    // 200, 210 and 240 twips show as 9, 10, 10.5 and 12.
    bitmap.bitmapSizesTwips = {240, 180, 240, 210, 200};
    const ListedFonts fonts({Outline("Arial"), bitmap});
    QStringList standard;
    for (const SizeItem &item : BuildSizeItems(fonts, QStringLiteral("Arial")))
        standard << item.text;
    EXPECT_EQ(standard,
              (QStringList{"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26",
                           "28", "36", "48", "72"}));
    QStringList own;
    for (const SizeItem &item : BuildSizeItems(fonts, QStringLiteral("Terminal")))
        own << item.text;
    EXPECT_EQ(own, (QStringList{"9", "10", "10.5", "12"}));
    // No face name, or one the source does not know, gives an empty list and not the standard
    // sizes.
    EXPECT_TRUE(BuildSizeItems(fonts, QString()).isEmpty());
    EXPECT_TRUE(BuildSizeItems(fonts, QStringLiteral("Nowhere")).isEmpty());
}

// A format bar over a view, with the frame's routing and a record of what was sent.
class FormatBar : public ScratchFolderTest, public CFormatBarOwner {
protected:
    // The owner and the font source are set after Create, and the view gets its seven characters
    // last. A fatal failure here keeps GoogleTest from running the test body.
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_bar = std::make_unique<CFormatToolBar>(m_router);
        ASSERT_TRUE(m_bar->Create(false));
        m_bar->SetOwner(this);
        m_bar->SetFontSource(std::make_unique<ListedFonts>(QList<Face>{
            Outline("Arial", {0}, {"Western"}),
            Outline("Courier New", {0, 161}, {"Western", "Greek"}),
            Outline("Times New Roman", {0}, {"Western"}),
        }));
        m_view.setPlainText(QStringLiteral("one two"));
    }

    void OnFormatBarNotify(FormatBarNotify &notify) override
    {
        // Recorded before the answer, so m_codes and m_applied hold what the bar sent, whatever
        // the answer then writes into `notify`.
        m_codes << notify.code;
        if (notify.code == FBN_SETCHARFORMAT)
            m_applied << notify.cf;
        AnswerFormatBarNotify(m_view, notify);
    }

    // Formats the text from start up to end and leaves it selected. It goes straight to the view,
    // so nothing is added to m_applied.
    void SetRange(int start, int end, const QString &face, int twips)
    {
        m_view.SetSel(start, end);
        CCharFormat format;
        format.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET;
        format.szFaceName = face;
        format.yHeight = twips;
        m_view.SetCharFormat(format);
    }

    // Types `text` into `box` and moves the focus elsewhere.
    static void TypeAndLeave(CBarComboBox &box, const QString &text)
    {
        // The focus event is sent directly to the box, so the test works without a shown window
        // that really holds the focus.
        box.setEditText(text);
        QFocusEvent leave(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(&box, &leave);
    }

    zq::ScopedMessageBoxScript m_boxes;
    zq::CommandRouter m_router;
    CZQCheckView m_view;
    // Declared after the router it was given and the view its notifications reach, so it is
    // destroyed before them.
    std::unique_ptr<CFormatToolBar> m_bar;
    QList<int> m_codes;
    QList<CCharFormat> m_applied;
};

TEST_F(FormatBar, TheBarHoldsBothBoxesBeforeTheButtons)
{
    // Separators count as entries: the boxes are at 0 and 2, the separators at 1 and 3, and bold,
    // italic and underline come before the colour button at 7.
    ASSERT_EQ(m_bar->GetCount(), 14);
    EXPECT_EQ(m_bar->widgetForAction(m_bar->actions().at(0)), m_bar->FontNameBox());
    EXPECT_EQ(m_bar->widgetForAction(m_bar->actions().at(2)), m_bar->FontSizeBox());
    EXPECT_TRUE(m_bar->actions().at(1)->isSeparator());
    EXPECT_TRUE(m_bar->actions().at(3)->isSeparator());
    EXPECT_EQ(m_bar->CommandToIndex(ID_CHAR_COLOR), 7);
    EXPECT_EQ(m_bar->FontNameBox()->lineEdit()->maxLength(), 32);
    EXPECT_EQ(m_bar->FontSizeBox()->lineEdit()->maxLength(), 4);
    EXPECT_EQ(m_bar->FontNameBox()->height(), m_bar->FontSizeBox()->height());
}

// Leaving the box with text that is not a number shows message 120, a number out of range shows
// 121, and empty text does nothing at all. "0.5" reads as 10 twips and "1639" as 32780, so both
// count as out of range. "10.53" is applied although the text already has 210 twips from the case
// before.
TEST_F(FormatBar, SizesTypedIntoTheBoxApplyOrShowTheirMessage)
{
    const struct {
        const char *typed;
        int applied;  // 0: nothing applied
        int message;  // 0: none
    } cases[] = {
        {"10.5", 210, 0}, {"10.53", 210, 0}, {" 12 ", 240, 0},   {"12pt", 0, 120}, {"0", 0, 121},
        {"-3", 0, 121},   {"0.5", 0, 121},   {"1638", 32760, 0}, {"1639", 0, 121}, {"", 0, 0},
    };
    m_view.SetSel(0, 3);
    for (const auto &c : cases) {
        // A fresh script for each case, so a message from one does not count in the next.
        zq::ScopedMessageBoxScript boxes;
        m_applied.clear();
        TypeAndLeave(*m_bar->FontSizeBox(), QString::fromLatin1(c.typed));
        if (c.applied == 0) {
            EXPECT_TRUE(m_applied.isEmpty()) << c.typed;
        } else {
            ASSERT_EQ(m_applied.size(), 1) << c.typed;
            // The mask must name the size alone; another flag would also overwrite the face or
            // style of the selection.
            EXPECT_EQ(m_applied[0].dwMask, CFM_SIZE) << c.typed;
            EXPECT_EQ(m_applied[0].yHeight, c.applied) << c.typed;
        }
        const auto &messages = boxes.Script().Messages();
        if (c.message == 0) {
            EXPECT_TRUE(messages.empty()) << c.typed;
        } else {
            ASSERT_EQ(messages.size(), 1u) << c.typed;
            EXPECT_EQ(messages[0].text, zq::LoadString(c.message)) << c.typed;
            EXPECT_EQ(messages[0].type & MB_ICONMASK, MB_ICONINFORMATION) << c.typed;
        }
    }
    // Only the valid sizes reached the text.
    EXPECT_EQ(m_view.GetCharFormatSelection().yHeight, 32760);
}

TEST_F(FormatBar, APartlyTypedFaceIsCompletedAndAppliedWithItsScript)
{
    m_view.SetSel(0, 3);
    // The match ignores case and takes the first item in sorted order, so "cour" becomes the Greek
    // entry, with character set 161, and not the Western one.
    TypeAndLeave(*m_bar->FontNameBox(), QStringLiteral("cour"));
    EXPECT_EQ(m_bar->FontNameBox()->currentText(), QStringLiteral("Courier New (Greek)"));
    ASSERT_EQ(m_applied.size(), 1);
    EXPECT_EQ(m_applied[0].dwMask, CFM_FACE | CFM_CHARSET);
    EXPECT_EQ(m_applied[0].szFaceName, QStringLiteral("Courier New"));
    EXPECT_EQ(m_applied[0].bCharSet, 161);
    EXPECT_EQ(m_view.GetCharFormatSelection().szFaceName, QStringLiteral("Courier New"));
    // The owner hears that the box lost the focus before it is asked to apply the face.
    EXPECT_EQ(m_codes.first(), NM_KILLFOCUS);
}

TEST_F(FormatBar, AFaceNotListedIsAppliedAsTypedAndCutTo31Characters)
{
    // 32 characters are the most the box takes, one more than the face name keeps.
    const QString typed = QStringLiteral("Z").repeated(32);
    TypeAndLeave(*m_bar->FontNameBox(), typed);
    ASSERT_EQ(m_applied.size(), 1);
    EXPECT_EQ(m_applied[0].szFaceName, typed.left(31));
    EXPECT_EQ(m_applied[0].bCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(m_applied[0].bPitchAndFamily, 0);

    m_applied.clear();
    // Empty text means no face was chosen, so leaving the box must not send a format.
    TypeAndLeave(*m_bar->FontNameBox(), QString());
    EXPECT_TRUE(m_applied.isEmpty());
}

TEST_F(FormatBar, TheBoxesFollowTheSelectionAndStayEmptyWhereItIsMixed)
{
    // The two ranges leave the space at position 3 as it was. The boxes are read after
    // OnUpdateCmdUI, which brings them up to date with the selection.
    SetRange(0, 3, QStringLiteral("Arial"), 240);
    SetRange(4, 7, QStringLiteral("Times New Roman"), 210);

    m_view.SetSel(4, 7);
    m_bar->OnUpdateCmdUI();
    EXPECT_EQ(m_bar->FontNameBox()->currentText(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(m_bar->FontSizeBox()->currentText(), QStringLiteral("10.5"));

    m_view.SetSel(0, 7);
    m_bar->OnUpdateCmdUI();
    EXPECT_EQ(m_bar->FontNameBox()->currentText(), QString());
    // The index is checked as well as the text: an entry left selected behind an empty box would
    // still look chosen.
    EXPECT_EQ(m_bar->FontNameBox()->currentIndex(), -1);
    EXPECT_EQ(m_bar->FontSizeBox()->currentText(), QString());

    SetRange(0, 7, QStringLiteral("Courier New"), 240);
    m_bar->OnUpdateCmdUI();
    EXPECT_EQ(m_bar->FontNameBox()->currentText(), QStringLiteral("Courier New (Western)"));
    EXPECT_EQ(m_bar->FontSizeBox()->currentText(), QStringLiteral("12"));
}

TEST_F(FormatBar, EscapeThrowsTheTypingAwayAndReturnGivesTheFocusBack)
{
    SetRange(0, 7, QStringLiteral("Arial"), 240);
    CFontSizeBox &size = *m_bar->FontSizeBox();
    size.setEditText(QStringLiteral("99"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&size, &escape);
    // Escape brings back the size of the selection, 240 twips or 12 points, and sends no format
    // for the 99.
    EXPECT_EQ(size.currentText(), QStringLiteral("12"));
    EXPECT_EQ(m_codes.last(), NM_RETURN);
    EXPECT_TRUE(m_applied.isEmpty());

    // Cleared so that the comparison below proves Return in an unedited box sends this one
    // notification and no format.
    m_codes.clear();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(m_bar->FontNameBox(), &enter);
    EXPECT_EQ(m_codes, QList<int>{NM_RETURN});
}

TEST_F(FormatBar, DroppingTheSizeListOffersTheFacesSizesAndKeepsTheLastSizeForBadText)
{
    SetRange(0, 7, QStringLiteral("Arial"), 240);
    // Gives the box a valid size, 12, to fall back on when the list is filled while it holds "x".
    m_bar->OnUpdateCmdUI();
    CFontSizeBox &size = *m_bar->FontSizeBox();
    size.setEditText(QStringLiteral("x"));
    size.FillSizeList(m_bar->Fonts(), QStringLiteral("Arial"));
    // The sixteen standard sizes, since Arial is an outline face.
    EXPECT_EQ(size.count(), 16);
    EXPECT_EQ(size.currentText(), QStringLiteral("12"));
    ASSERT_EQ(m_boxes.Script().Messages().size(), 1u);
    EXPECT_EQ(m_boxes.Script().Messages()[0].text, QStringLiteral("This is not a valid number."));
}

TEST_F(FormatBar, APrinterChangeRebuildsTheListAndKeepsWhatTheBoxShowed)
{
    m_bar->FontNameBox()->ShowTextExact(QStringLiteral("Times New Roman"));
    // The new list has two entries in place of four and puts Times New Roman at another index, so
    // the box must keep its choice by text and not by index.
    m_bar->SetFontSource(std::make_unique<ListedFonts>(
        QList<Face>{Outline("Times New Roman", {0}, {"Western"}), Outline("Verdana")}));
    EXPECT_EQ(m_bar->FontNameBox()->count(), 2);
    EXPECT_EQ(m_bar->FontNameBox()->currentText(), QStringLiteral("Times New Roman"));
}

class FormatBarInFrame : public ScratchFolderTest { };

TEST_F(FormatBarInFrame, APrinterChangeTheApplicationAnnouncesRebuildsTheFontList)
{
    CZQCheckApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CFormatToolBar &bar = *app.GetMainFrame()->FormatBar();
    auto fonts = std::make_unique<ListedFonts>(QList<Face>{Outline("Arial")});
    // Taken before the move. Moving a unique_ptr hands over ownership but leaves the object where
    // it is, so the reference stays good for as long as the bar keeps the source.
    ListedFonts &listed = *fonts;
    bar.SetFontSource(std::move(fonts));
    ASSERT_EQ(bar.FontNameBox()->count(), 1);
    // The bar does not learn of this by itself; the broadcast below makes it read the faces again.
    listed.Add(Outline("Verdana"));
    app.BroadcastPrinterChange(false);
    EXPECT_EQ(bar.FontNameBox()->count(), 2);
}

}  // namespace
