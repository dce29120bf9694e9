/*
 * Checks both directions between the font dialog and character formats: which fields a changed
 * font yields, and which font the dialog starts with. The application object has to exist before
 * fonts are used, so each test ensures it first.
 */
#include "platform/font_dialog.h"
#include "test_application.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(FontDialogTest, OnlyTheFieldsTheUserChangedAreApplied)
{
    EnsureApplication();
    QFont shown(QStringLiteral("Courier New"));
    shown.setPointSizeF(10);
    // Italic starts on so that a case can switch it off.
    shown.setItalic(true);
    const struct {
        const char *name;
        std::function<void(QFont &)> choose;
        std::uint32_t mask;
        std::uint32_t effects;
    } cases[] = {
        {"nothing changed", [](QFont &) {}, 0, 0},
        {"size", [](QFont &font) { font.setPointSizeF(14); }, CFM_SIZE, 0},
        {"face", [](QFont &font) { font.setFamily(QStringLiteral("Arial")); }, CFM_FACE, 0},
        {"bold on", [](QFont &font) { font.setBold(true); }, CFM_BOLD, CFE_BOLD},
        {"italic off", [](QFont &font) { font.setItalic(false); }, CFM_ITALIC, 0},
        {"underline and strike-out",
         [](QFont &font) {
             font.setUnderline(true);
             font.setStrikeOut(true);
         },
         CFM_UNDERLINE | CFM_STRIKEOUT, CFE_UNDERLINE | CFE_STRIKEOUT},
    };
    for (const auto &entry : cases) {
        QFont chosen = shown;
        entry.choose(chosen);
        const CCharFormat change = zq::ChangedFontFields(shown, chosen);
        EXPECT_EQ(change.dwMask, entry.mask) << entry.name;
        EXPECT_EQ(change.dwEffects, entry.effects) << entry.name;
        // Heights count twentieths of a point: 14 points become 280. An unchanged size stays 0.
        EXPECT_EQ(change.yHeight, (entry.mask & CFM_SIZE) ? 280 : 0) << entry.name;
        EXPECT_EQ(change.szFaceName, (entry.mask & CFM_FACE) ? u"Arial" : u"") << entry.name;
    }
}

TEST(FontDialogTest, StartsInTheFaceTheTextIsDrawnInWithItsStyle)
{
    EnsureApplication();
    CCharFormat start;
    start.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD;
    start.szFaceName = QStringLiteral("Times New Roman");
    start.yHeight = 240;
    start.dwEffects = CFE_BOLD;
    const QFont font = zq::FontDialogStart(start);
    EXPECT_TRUE(QFontDatabase::families().contains(font.family())) << font.family().toStdString();
    // The requested face may not be installed. The start font has to name the family Qt
    // substitutes for drawing, so that the dialog can find it in its list.
    EXPECT_EQ(font.family(), QFontInfo(zq::FontFromCharFormat(start)).family());
    EXPECT_TRUE(font.bold());
    // 240 twentieths are 12 points.
    EXPECT_EQ(font.pointSizeF(), 12);
}

}  // namespace
