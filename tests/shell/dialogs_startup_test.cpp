/*
 * Checks when the start-up window appears, that it is gone once start-up is over, and how it is
 * drawn. An event filter on the whole application counts its show events while CZQCheckApp objects
 * start with different arguments and show states, or hand their work to a copy already running.
 * The last test creates the window alone and compares single pixels of its picture.
 */
#include "app_test_support.h"

#include "dialogs/startup_dialog.h"
#include "frame/main_frame.h"
#include "platform/instance_channel.h"
#include "platform/message_box.h"

#include <QImage>
#include <QLabel>

namespace {

// Records each time the start-up window is shown, and whether the main window was up then.
class BannerWatch : public QObject {
public:
    // Installed on the application object, the filter sees the events of every widget. Qt drops it
    // when the watch is destroyed.
    BannerWatch() { qApp->installEventFilter(this); }

    int m_shown = 0;
    bool m_mainWindowWasVisible = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<CStartupDialog *>(watched)) {
            ++m_shown;
            // The flag is only ever added to, so one visible main window at any showing keeps it
            // true.
            for (const QWidget *window : QApplication::topLevelWidgets())
                m_mainWindowWasVisible |=
                    qobject_cast<const CMainFrame *>(window) && window->isVisible();
        }
        // False lets the event go on to its widget, so watching changes nothing.
        return false;
    }
};

// Hidden top-level widgets are listed too, so a start-up window that was closed but not deleted
// also counts.
bool AnyStartupWindowLeft()
{
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<const CStartupDialog *>(window))
            return true;
    }
    return false;
}

class StartupWindow : public ScratchFolderTest {
protected:
    zq::ScopedMessageBoxScript m_boxes;
};

TEST_F(StartupWindow, ShownWhileTheProgramStartsAndGoneWhenTheMainWindowIsShown)
{
    const struct {
        const char *name;
        QStringList arguments;
        int systemShow;
        bool shown;
    } cases[] = {
        {"normal start", {}, SW_SHOWNORMAL, true},
        {"print request", {"/p", "@"}, SW_SHOWNORMAL, true},
        {"started minimized", {}, SW_SHOWMINIMIZED, false},
        {"started hidden", {}, SW_HIDE, false},
        {"embedding", {"/Embedding"}, SW_SHOWNORMAL, false},
    };
    const QString area = WriteFile(QStringLiteral("zone.are"), "#$\n");
    for (const auto &c : cases) {
        QStringList arguments;
        // "@" stands for the path of the area file, so {"/p", "@"} becomes "/p" and that path.
        for (const QString &argument : c.arguments)
            arguments << (argument == QStringLiteral("@") ? area : argument);
        BannerWatch watch;
        {
            CZQCheckApp app;
            app.InitInstance(arguments, c.systemShow);
            // Checked while the application is alive, so its destructor cannot be what removed the
            // window.
            EXPECT_FALSE(AnyStartupWindowLeft()) << c.name;
        }
        EXPECT_EQ(watch.m_shown, c.shown ? 1 : 0) << c.name;
        EXPECT_FALSE(watch.m_mainWindowWasVisible) << c.name;
    }
}

TEST_F(StartupWindow, AHandOffToARunningCopyShowsNoStartupWindow)
{
    const QString area = WriteFile(QStringLiteral("zone.are"), "#$\n");
    CZQCheckApp first;
    ASSERT_TRUE(first.InitInstance({area}));
    // Created after the first copy has started, so only windows of the second are counted.
    BannerWatch watch;
    CZQCheckApp second;
    EXPECT_FALSE(second.InitInstance({area}));
    EXPECT_EQ(watch.m_shown, 0);
    EXPECT_EQ(second.GetMainFrame(), nullptr);
}

TEST(StartupWindowLook, AFramedPictureWithAShadowBesideTheProgramsName)
{
    // This test has no fixture, and widgets need an application object first.
    EnsureApplication();
    CStartupDialog window;
    window.Create();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    QStringList texts;
    for (const QLabel *label : window.findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("ZQCheck Version 1.0")));

    CFramedBitmap &picture = *window.Picture();
    ASSERT_EQ(picture.size(), QSize(54, 56));
    const QImage image = picture.grab().toImage();
    // A grab is in device pixels. At a ratio of 2 the image is 108 wide, 108 / 54 = 2, and at(49,
    // 30) reads pixel (98, 60).
    const int scale = image.width() / picture.width();
    const auto at = [&](int x, int y) { return image.pixelColor(x * scale, y * scale); };
    EXPECT_EQ(at(0, 0), QColor(Qt::black));       // the frame's corner
    EXPECT_EQ(at(49, 30), QColor(Qt::black));     // its right edge
    EXPECT_EQ(at(52, 30), QColor(Qt::darkGray));  // the shadow to the right
    EXPECT_EQ(at(30, 54), QColor(Qt::darkGray));  // and below
    EXPECT_NE(at(52, 1), QColor(Qt::darkGray));   // the shadow starts 4 pixels down
    EXPECT_NE(at(20, 20), QColor(Qt::black));     // the picture inside
}

}  // namespace
