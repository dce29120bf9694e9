/*
 * Exercises loading, saving and recovery of the application's settings, first on the settings
 * object alone and then through whole application runs. The Settings fixture puts an INI file in a
 * scratch folder, and its helpers open a short-lived QSettings on it, so that data passes between
 * steps through the file. Tests of defaults and bad values go through one shared check of the
 * default state. SettingsAcrossRuns adds scripted message boxes and starts one application object
 * after another on the same file, with InitInstance reading what an earlier ExitInstance left
 * there.
 */
#include "app_test_support.h"

#include "frame/format_bar.h"
#include "frame/main_frame.h"
#include "platform/message_box.h"
#include "platform/tool_bar.h"
#include "settings/settings_file.h"
#include "settings/zqcheck_settings.h"

#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStatusBar>
#include <QtEndian>

namespace {

const QList<QRect> kOneScreen{QRect(0, 0, 1920, 1080)};

// Builds the 16-byte form in which rectangles and margins are stored: four 32-bit integers, least
// significant byte first whatever the host's byte order. A right edge of 740 (0x2E4) becomes E4 02
// 00 00 at bytes 8 to 11.
QByteArray Edges(qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    QByteArray bytes(16, '\0');
    const qint32 edges[] = {left, top, right, bottom};
    for (int index = 0; index < 4; ++index)
        qToLittleEndian<qint32>(edges[index], bytes.data() + 4 * index);
    return bytes;
}

class Settings : public ScratchFolderTest {
protected:
    // Loads `settings` from the settings file as it is now.
    void Load(CZQCheckSettings &settings, const QLocale &locale = QLocale(QLocale::German),
              const QList<QRect> &screens = kOneScreen)
    {
        QSettings store(SettingsPath(), QSettings::IniFormat);
        settings.LoadSettings(store, locale, screens);
    }

    void Store(const QString &key, const QVariant &value)
    {
        // The store is a local on purpose: its destructor writes pending changes, so the value is
        // in the file when the helper returns.
        QSettings store(SettingsPath(), QSettings::IniFormat);
        store.setValue(key, value);
    }

    void WriteSettingsFile(const QByteArray &bytes)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsPath()).absolutePath()));
        WriteTestFile(SettingsPath(), bytes);
    }

    void SaveAndReload(const CZQCheckSettings &saved, CZQCheckSettings &loaded)
    {
        {
            // The inner block closes the writing store before Load opens its own. A failed ASSERT
            // leaves just this helper, so the caller goes on with `loaded` as it was constructed
            // and its own expectations fail as well.
            QSettings store(SettingsPath(), QSettings::IniFormat);
            saved.SaveSettings(store);
            QString error;
            ASSERT_TRUE(zq::SyncSettings(store, &error)) << error.toStdString();
        }
        Load(loaded);
    }

    // The unit is a parameter because it is the one default here that depends on the locale: 1 for
    // metric, 0 for the US.
    static void ExpectEveryDefault(CZQCheckSettings &settings, int unit)
    {
        EXPECT_TRUE(settings.m_bAutoWordSelect);
        EXPECT_EQ(settings.m_nUnitIndex, unit);
        EXPECT_FALSE(settings.m_bFrameMaximized);
        EXPECT_TRUE(settings.m_rcMainWindow.isNull());
        EXPECT_EQ(settings.m_rcDefaultMargins, QMargins(1800, 1440, 1800, 1440));
        // Pairs of type code and default wrap mode. Codes 0 and 7 fall back to mode 0, the same as
        // 5, 6 and 2, while 4 gives 1 and 1, 3 and 9 give 2.
        const struct {
            int code;
            int wrap;
        } wraps[] = {{5, 0}, {6, 0}, {2, 0}, {4, 1}, {1, 2}, {3, 2}, {9, 2}, {0, 0}, {7, 0}};
        for (const auto &c : wraps) {
            EXPECT_EQ(settings.GetTypeOptions(c.code).m_nWrapMode, c.wrap) << c.code;
            EXPECT_TRUE(settings.GetTypeDockState(c.code, true).isEmpty()) << c.code;
        }
        EXPECT_TRUE(settings.m_recentFiles.Names().isEmpty());
    }
};

TEST_F(Settings, FirstRunGivesEveryDefaultOnAMetricAndAUsLocale)
{
    CZQCheckSettings metric;
    Load(metric, QLocale(QLocale::German, QLocale::Germany));
    ExpectEveryDefault(metric, 1);

    CZQCheckSettings american;
    Load(american, QLocale(QLocale::English, QLocale::UnitedStates));
    ExpectEveryDefault(american, 0);

    // Only the US system means inches; the imperial UK system is measured in centimetres.
    CZQCheckSettings british;
    Load(british, QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(british.m_nUnitIndex, 1);
}

TEST_F(Settings, EveryValueComesBackUnderItsSectionAndName)
{
    CZQCheckSettings saved;
    // The values set here differ from the defaults, so a field that was not saved or not loaded
    // shows up as its default after the reload. Type 3, for instance, has wrap mode 2 by default
    // and is set to 0.
    saved.m_bAutoWordSelect = false;
    saved.m_nUnitIndex = 3;
    saved.m_bFrameMaximized = true;
    saved.m_rcMainWindow = QRect(100, 50, 640, 480);
    saved.m_rcDefaultMargins = QMargins(720, 360, 1080, 2880);
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end. The zero, the 0xFF and the newline must survive the text format of an INI file.
    const QByteArray layout("\0bytes\xff as they are\n", 20);
    saved.GetTypeDockState(4, true) = layout;
    saved.GetTypeDockState(9, false) = "aux";
    saved.GetTypeOptions(3).m_nWrapMode = 0;
    saved.m_recentFiles.Add(QStringLiteral("/areas/one.are"));
    saved.m_recentFiles.Add(QStringLiteral("/areas/two.are"));

    CZQCheckSettings loaded;
    SaveAndReload(saved, loaded);
    EXPECT_FALSE(loaded.m_bAutoWordSelect);
    EXPECT_EQ(loaded.m_nUnitIndex, 3);
    EXPECT_TRUE(loaded.m_bFrameMaximized);
    EXPECT_EQ(loaded.m_rcMainWindow, QRect(100, 50, 640, 480));
    EXPECT_EQ(loaded.m_rcDefaultMargins, QMargins(720, 360, 1080, 2880));
    EXPECT_EQ(loaded.GetTypeDockState(4, true), layout);
    EXPECT_EQ(loaded.GetTypeDockState(9, false), QByteArray("aux"));
    EXPECT_EQ(loaded.GetTypeOptions(3).m_nWrapMode, 0);
    // The list comes back in its own order, newest first, so two.are, added last, leads.
    EXPECT_EQ(loaded.m_recentFiles.Names(), (QStringList{"/areas/two.are", "/areas/one.are"}));

    const QSettings store(SettingsPath(), QSettings::IniFormat);
    // Wrap modes and dock states were changed for types 3, 4 and 9 alone, yet five type sections
    // are expected: saving also writes the types left at their defaults.
    EXPECT_EQ(store.childGroups(),
              (QStringList{"IP", "Options", "RTF", "Recent File List", "Text", "Word6", "Write"}));
    // The stored right and bottom edges are exclusive: 100 + 640 = 740 and 50 + 480 = 530.
    // QRect::right() and bottom() would give 739 and 529, so they can't be stored as they are.
    EXPECT_EQ(store.value("Options/FrameRect").toByteArray(), Edges(100, 50, 740, 530));
    EXPECT_EQ(store.value("Options/PageMargin").toByteArray(), Edges(720, 360, 1080, 2880));
    EXPECT_EQ(store.value("Options/Units").toInt(), 3);
    EXPECT_EQ(store.value("Write/Wrap").toInt(), 0);
}

TEST_F(Settings, TheAreaRecordIsWrittenLastSoBothTextTypesGetIts)
{
    CZQCheckSettings saved;
    // Types 5 and 2 are saved under the same section, so the record written second replaces the
    // first. Swapping the order of the writes would bring back 1 and "plain" instead of 2 and
    // "area".
    saved.GetTypeOptions(5).m_nWrapMode = 1;
    saved.GetTypeOptions(2).m_nWrapMode = 2;
    saved.GetTypeDockState(5, true) = "plain";
    saved.GetTypeDockState(2, true) = "area";

    CZQCheckSettings loaded;
    SaveAndReload(saved, loaded);
    EXPECT_EQ(loaded.GetTypeOptions(5).m_nWrapMode, 2);
    EXPECT_EQ(loaded.GetTypeOptions(2).m_nWrapMode, 2);
    // Type 6 was not touched before saving, but it reads the same stored record and so gets the
    // area's bars too.
    EXPECT_EQ(loaded.GetTypeDockState(6, true), QByteArray("area"));
    // Sharing a section in the file does not mean sharing an object in memory: after loading, a
    // change to one type must leave the other alone.
    EXPECT_NE(&loaded.GetTypeOptions(5), &loaded.GetTypeOptions(2));
}

TEST(WindowRectangle, KeptOnlyWhereSomeScreenShowsTenByTenPixelsOfIt)
{
    const QRect primary(0, 0, 1920, 1080);
    const QRect second(1920, 0, 1280, 1024);
    const struct {
        const char *name;
        QRect window;
        QList<QRect> screens;
        bool kept;
    } cases[] = {
        {"on the primary screen", QRect(100, 100, 800, 600), {primary}, true},
        {"second monitor gone", QRect(2100, 100, 800, 600), {primary}, false},
        {"second monitor attached", QRect(2100, 100, 800, 600), {primary, second}, true},
        {"9 pixels wide on screen", QRect(1911, 100, 800, 600), {primary}, false},
        {"10 pixels wide on screen", QRect(1910, 100, 800, 600), {primary}, true},
        {"9 pixels high on screen", QRect(100, -591, 800, 600), {primary}, false},
        {"above a screen to the left", QRect(-900, 100, 800, 600), {primary}, false},
        {"no screens at all", QRect(100, 100, 800, 600), {}, false},
    };
    // The limit is 10 visible pixels in both directions. A window at x 1911 shows 1920 - 1911 = 9
    // columns and is dropped, one at 1910 shows 10 and is kept. At y -591 a height of 600 leaves 9
    // rows, and at x -900 a width of 800 ends at -100, off the screen. A null rectangle means "not
    // kept".
    for (const auto &c : cases)
        EXPECT_EQ(!KeepOnScreens(c.window, c.screens).isNull(), c.kept) << c.name;
}

TEST_F(Settings, StoredValuesOfTheWrongLengthOrOutOfRangeGiveTheirDefaults)
{
    // Both byte arrays miss the required 16 bytes by one, in either direction. The numbers lie
    // just outside their ranges, units running from 0 to 3 and wrap modes from 0 to 2, and the
    // strings don't convert to a number.
    const struct {
        const char *key;
        QVariant value;
    } bad[] = {
        {"Options/FrameRect", QByteArray(15, '\1')},
        {"Options/PageMargin", QByteArray(17, 'x')},
        {"Options/Units", 4},
        {"Options/WordSel", "yes"},
        {"Options/Maximized", "x"},
        {"RTF/Wrap", 3},
        {"Word6/Wrap", -1},
        {"Text/Wrap", "wide"},
    };
    for (const auto &c : bad)
        Store(QString::fromLatin1(c.key), c.value);
    CZQCheckSettings settings;
    Load(settings);
    ExpectEveryDefault(settings, 1);

    // `settings` still holds unit 1 from the load above. Getting 0 shows that a bad value is
    // replaced by the default of the locale passed in, not by what the object held before.
    Store(QStringLiteral("Options/Units"), -1);
    Load(settings, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(settings.m_nUnitIndex, 0);
    // A rectangle whose right edge lies left of its left edge is no rectangle.
    Store(QStringLiteral("Options/FrameRect"), Edges(500, 100, 100, 600));
    Load(settings);
    EXPECT_TRUE(settings.m_rcMainWindow.isNull());
}

TEST_F(Settings, AFileThatCannotBeParsedIsKeptAsideAndTheDefaultsApply)
{
    // The third sample needs its length of 21 spelled out, since it begins with a zero byte.
    const QByteArray damaged[] = {
        "[Options\nWordSel=0\n",                            // a section that never closes
        "[Options]\nWordSel=0\nthe rest of a letter\n",     // a line that is no setting
        QByteArray("\0\x01\xff\xfeOptions]WordSel=0", 21),  // bytes of something else
    };
    // From the second round on, a ".bad" file from the round before is already there. The
    // expectations therefore also require that an older copy gives way to the newest damaged file.
    for (const QByteArray &garbage : damaged) {
        WriteSettingsFile(garbage);
        const zq::OpenedSettings opened = zq::OpenSettings({SettingsPath(), QSettings::IniFormat});
        EXPECT_EQ(opened.keptAsidePath, SettingsPath() + QStringLiteral(".bad"));
        EXPECT_EQ(ReadFile(SettingsPath() + QStringLiteral(".bad")), garbage);
        EXPECT_FALSE(QFile::exists(SettingsPath()));
        CZQCheckSettings settings;
        // The damaged file has been moved away by now, so this store has nothing to offer and the
        // load must fill in the defaults by itself.
        settings.LoadSettings(*opened.store, QLocale(QLocale::German), kOneScreen);
        ExpectEveryDefault(settings, 1);
    }
}

TEST_F(Settings, AGoodFileIsLeftWhereItIs)
{
    Store(QStringLiteral("Options/WordSel"), 0);
    const zq::OpenedSettings opened = zq::OpenSettings({SettingsPath(), QSettings::IniFormat});
    EXPECT_TRUE(opened.keptAsidePath.isEmpty());
    EXPECT_EQ(opened.store->value("Options/WordSel").toInt(), 0);
}

TEST(RecentFiles, NewestFirstWithoutRepeatsAndAtMostFour)
{
    CRecentFileList list;
    // The list grows to "c b a"; the second "b" moves to the front, giving "b c a"; "d" makes
    // four, and "e" pushes "a" out at the end. The empty name is ignored.
    for (const char *name : {"a", "b", "c", "b", "d", "e", ""})
        list.Add(QString::fromLatin1(name));
    EXPECT_EQ(list.Names(), (QStringList{"e", "d", "b", "c"}));
    // Index 1 is "d". Index 7 is past the end and must change nothing.
    list.Remove(1);
    list.Remove(7);
    EXPECT_EQ(list.Names(), (QStringList{"e", "b", "c"}));
}

class SettingsAcrossRuns : public Settings {
protected:
    // As a fixture member it exists before the application objects made in the test bodies and
    // outlives them, so boxes shown during start and exit are recorded here.
    zq::ScopedMessageBoxScript m_boxes;
};

TEST_F(SettingsAcrossRuns, ValuesChangedInOneRunAreThereAtTheNext)
{
    const QString area = WriteFile(QStringLiteral("docks.are"), "#$\n");
    {
        // The block ends the first application before the second is made, standing in for two
        // separate runs of the program.
        CZQCheckApp app;
        ASSERT_TRUE(app.InitInstance({area}));
        EXPECT_FALSE(QFile::exists(SettingsPath())) << "nothing is written while running";
        app.Settings().m_nUnitIndex = 2;
        app.Settings().m_rcDefaultMargins = QMargins(1440, 1440, 1440, 1440);
        app.GetTypeOptions(4).m_nWrapMode = 0;
        app.ExitInstance();
    }
    ASSERT_TRUE(QFile::exists(SettingsPath()));
    CZQCheckApp next;
    ASSERT_TRUE(next.InitInstance({}));
    EXPECT_EQ(next.Settings().m_nUnitIndex, 2);
    EXPECT_EQ(next.Settings().m_rcDefaultMargins, QMargins(1440, 1440, 1440, 1440));
    EXPECT_EQ(next.GetTypeOptions(4).m_nWrapMode, 0);
    // The test adds nothing to the list itself: opening the file at the start has to enter it.
    EXPECT_EQ(next.Settings().m_recentFiles.Names(), QStringList{area});
    EXPECT_TRUE(m_boxes.Script().Messages().empty());
}

TEST_F(SettingsAcrossRuns, TheWindowsPlaceAndTheTypesBarsComeBackAtTheNextStart)
{
    const QString area = WriteFile(QStringLiteral("docks.are"), "#AREA Docks~\n#$\n");
    {
        CZQCheckApp app;
        ASSERT_TRUE(app.InitInstance({area}));
        CMainFrame *frame = app.GetMainFrame();
        frame->setGeometry(80, 60, 600, 420);
        frame->ToolBar()->hide();
        // Here the window is closed before ExitInstance, so its place and bars must still be known
        // when the settings are written. The next test exits with the window still open.
        ASSERT_TRUE(frame->close());
        app.ExitInstance();
    }
    CZQCheckApp next;
    // The same area is opened again because bars are remembered by document type; a start without
    // it could show the bars of another type.
    ASSERT_TRUE(next.InitInstance({area}));
    CMainFrame *frame = next.GetMainFrame();
    EXPECT_EQ(frame->geometry(), QRect(80, 60, 600, 420));
    EXPECT_TRUE(frame->ToolBar()->isHidden());
    EXPECT_FALSE(frame->statusBar()->isHidden());
    EXPECT_TRUE(frame->FormatBar()->isHidden());
}

TEST_F(SettingsAcrossRuns, AMaximizedWindowOpensMaximized)
{
    {
        CZQCheckApp app;
        ASSERT_TRUE(app.InitInstance({}));
        app.GetMainFrame()->showMaximized();
        app.ExitInstance();
    }
    CZQCheckApp next;
    ASSERT_TRUE(next.InitInstance({}));
    EXPECT_TRUE(next.GetMainFrame()->isMaximized());
}

TEST_F(SettingsAcrossRuns, ADamagedFileDoesNotStopTheStart)
{
    WriteSettingsFile("\xff\xfe garbage without a single setting");
    CZQCheckApp app;
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_NE(app.GetMainFrame(), nullptr);
    EXPECT_TRUE(QFile::exists(SettingsPath() + QStringLiteral(".bad")));
    app.ExitInstance();
    // Exit must have written a new, readable file under the usual name, with word selection at its
    // default of 1, so the next start finds nothing damaged.
    const QSettings written(SettingsPath(), QSettings::IniFormat);
    EXPECT_EQ(written.status(), QSettings::NoError);
    EXPECT_EQ(written.value("Options/WordSel").toInt(), 1);
}

TEST_F(SettingsAcrossRuns, AFileThatCannotBeWrittenIsReportedAtExit)
{
    // The settings folder is a file here, so nothing can be written under it.
    const QString blocker = WriteFile(QStringLiteral("blocker"), "");
    CZQCheckApp app;
    app.SetSettingsLocation({blocker + QStringLiteral("/ZQCheck.conf"), QSettings::IniFormat});
    ASSERT_TRUE(app.InitInstance({}));
    app.ExitInstance();
    // The count covers start and exit together: a failure that cannot be mended is reported once,
    // and the text has to lead the user to the path.
    ASSERT_EQ(m_boxes.Script().Messages().size(), 1u);
    EXPECT_TRUE(m_boxes.Script().Messages()[0].text.contains(blocker));
}

}  // namespace
