/*
 * Checks the colour popup menu without opening it: the menu is built from a character format, and
 * its actions, check marks and rectangles are read directly. The first test ties label, command
 * number and colour together by index, the second feeds in formats and looks at which item is
 * checked, and the last measures whether each row's sample, label and mark keep clear of each
 * other.
 */
#include "../platform/test_application.h"

#include "dialogs/color_commands.h"
#include "dialogs/color_menu.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// Returns a list rather than the first hit, so a second checked item makes the comparison fail
// too.
QStringList Checked(const CColorPopupMenu &menu)
{
    QStringList checked;
    for (const QAction *item : menu.actions()) {
        if (item->isChecked())
            checked << item->text();
    }
    return checked;
}

TEST(ColorMenu, SeventeenCommandsWithTheirLabelsAndColours)
{
    EnsureApplication();
    const CColorPopupMenu menu{CCharFormat()};
    const struct {
        const char *label;
        QRgb color;
    } items[] = {
        {"Black", qRgb(0, 0, 0)},        {"Maroon", qRgb(128, 0, 0)},
        {"Green", qRgb(0, 128, 0)},      {"Olive", qRgb(128, 128, 0)},
        {"Navy", qRgb(0, 0, 128)},       {"Purple", qRgb(128, 0, 128)},
        {"Teal", qRgb(0, 128, 128)},     {"Gray", qRgb(128, 128, 128)},
        {"Silver", qRgb(192, 192, 192)}, {"Red", qRgb(255, 0, 0)},
        {"Lime", qRgb(0, 255, 0)},       {"Yellow", qRgb(255, 255, 0)},
        {"Blue", qRgb(0, 0, 255)},       {"Fuchsia", qRgb(255, 0, 255)},
        {"Aqua", qRgb(0, 255, 255)},     {"White", qRgb(255, 255, 255)},
    };
    const QList<QAction *> actions = menu.actions();
    ASSERT_EQ(actions.size(), 17);
    // Index 9 must be Red, command 32791 and pure red at once; the seventeenth action, Automatic,
    // has no fixed colour and is compared with the palette after the loop.
    for (int index = 0; index < 16; ++index) {
        EXPECT_EQ(actions[index]->text(), QString::fromLatin1(items[index].label));
        EXPECT_EQ(actions[index]->data().toInt(), 32782 + index);
        EXPECT_EQ(ColorFromCommand(32782 + index).rgb(), items[index].color) << index;
    }
    EXPECT_EQ(actions[16]->text(), QStringLiteral("Automatic"));
    EXPECT_EQ(actions[16]->data().toInt(), 32798);
    EXPECT_EQ(ColorFromCommand(32798),
              QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText));
}

TEST(ColorMenu, TheSelectionsColourIsChecked)
{
    EnsureApplication();
    CCharFormat red;
    red.dwMask = CFM_COLOR;
    red.crTextColor = RGB(255, 0, 0);
    EXPECT_EQ(Checked(CColorPopupMenu(red)), QStringList{"Red"});

    CCharFormat automatic;
    automatic.dwMask = CFM_COLOR;
    automatic.dwEffects = CFE_AUTOCOLOR;
    EXPECT_EQ(Checked(CColorPopupMenu(automatic)), QStringList{"Automatic"});

    // A selection of several colours, or of one outside the menu, checks nothing.
    CCharFormat mixed = red;
    // crTextColor is still red; without CFM_COLOR in the mask it must be ignored.
    mixed.dwMask = 0;
    EXPECT_TRUE(Checked(CColorPopupMenu(mixed)).isEmpty());
    CCharFormat other = red;
    other.crTextColor = RGB(1, 2, 3);
    EXPECT_TRUE(Checked(CColorPopupMenu(other)).isEmpty());
}

TEST(ColorMenu, EachLabelFitsBetweenItsSampleAndItsCheckMark)
{
    EnsureApplication();
    CCharFormat automatic;
    automatic.dwMask = CFM_COLOR;
    automatic.dwEffects = CFE_AUTOCOLOR;
    CColorPopupMenu menu(automatic);
    // The menu is not shown, so it gets its style and its size by hand before the item rectangles
    // are asked for.
    menu.ensurePolished();
    menu.resize(menu.sizeHint());
    for (QAction *item : menu.actions()) {
        SCOPED_TRACE(item->text().toStdString());
        const QRect label = menu.LabelRect(item);
        const int textRight = label.left() + menu.fontMetrics().horizontalAdvance(item->text());
        // QRect::right() is left + width - 1, hence the + 1: a label at 20 that is 40 wide has
        // right() 59, and a 40-pixel text may end at 60.
        EXPECT_LE(textRight, label.right() + 1) << "the label is not cut";
        // A mark that close to a word reads as part of it: an em of space between.
        EXPECT_GE(menu.CheckRect(item).left() - textRight,
                  menu.fontMetrics().horizontalAdvance(QLatin1Char('M')));
        EXPECT_FALSE(label.intersects(menu.SampleRect(item)));
        EXPECT_TRUE(menu.rect().contains(menu.CheckRect(item)));
    }
}

}  // namespace
