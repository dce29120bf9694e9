/*
 * Checks that help contexts lead to real pages and that F1 asks for the right ones. The table
 * tests collect the control and context pairs of the dialogs, turn each context into a URL and
 * look it up in the built-in pages, down to the anchor. The F1 tests send key events while a
 * ScopedHelpRecorder collects the requests, so the recorder has to exist before the key is sent.
 * The last two start the whole application in a scratch folder and go through its command router
 * and widgets.
 */
#include "app_test_support.h"

#include "dialogs/choice_dialog.h"
#include "dialogs/help_service.h"
#include "dialogs/help_topics.h"
#include "dialogs/help_window.h"
#include "dialogs/margins_dialog.h"
#include "dialogs/new_type_dialog.h"
#include "dialogs/options_sheet.h"
#include "doc/doc_types.h"
#include "doc/zqcheck_doc.h"
#include "frame/format_bar.h"
#include "frame/main_frame.h"
#include "platform/command_ids.h"
#include "platform/find_replace_dialog.h"
#include "platform/help_contexts.h"
#include "platform/modal_dialog.h"
#include "platform/strings.h"
#include "view/zqcheck_view.h"
#include "workbench/findings_panel.h"
#include "workbench/workbench_commands.h"

#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTextBrowser>

namespace {

// The ids of the anchors of a built-in help page.
QStringList AnchorsOf(const QString &resource)
{
    QFile page(resource);
    EXPECT_TRUE(page.open(QIODevice::ReadOnly)) << resource.toStdString();
    const QString html = QString::fromUtf8(page.readAll());
    QStringList anchors;
    // Captures the text between the quotes, so id="save" gives save. A page without ids gives an
    // empty list.
    const QRegularExpression id(QStringLiteral("id=\"([^\"]+)\""));
    for (auto match = id.globalMatch(html); match.hasNext();)
        anchors << match.next().captured(1);
    return anchors;
}

bool Resolves(const QUrl &url)
{
    // The URL path becomes a resource path by a leading colon: /help/index.html is looked up as
    // :/help/index.html. A URL without a fragment needs the page alone.
    const QString resource = QStringLiteral(":") + url.path();
    return QFile::exists(resource)
        && (url.fragment().isEmpty() || AnchorsOf(resource).contains(url.fragment()));
}

TEST(HelpTables, EveryContextOfEveryTableHasAnAnchor)
{
    EnsureApplication();
    CZQCheckSettings settings;
    COptionsSheet sheet(settings, 0);
    CNewTypeDialog newType;
    CMarginsDialog margins(0);
    // The save question's buttons, as the document asks it.
    zq::ChoiceRequest save;
    save.buttonLabels = SplitButtonLabels(zq::LoadString(110));
    save.helpTable = {{0, 1017}, {0, 1009}, {0, 1008}, {0, 0}};
    CChoiceDialog choice(save);

    // These pointers go into tables the dialogs own, so the dialogs above must live until the last
    // loop is done.
    std::vector<const HelpTable *> tables = {&sheet.MeasurementPage().GetHelpIDs(),
                                             &newType.GetHelpIDs(), &margins.GetHelpIDs()};
    for (const CDocTypePage *page : sheet.DocTypePages())
        tables.push_back(&page->GetHelpIDs());
    for (const HelpTable *table : tables) {
        ASSERT_FALSE(table->empty());
        EXPECT_EQ(table->back(), std::make_pair(0, 0));
    }
    // The choice dialog gives each button's pair its control ID, the last (Cancel) too.
    EXPECT_EQ(choice.GetHelpIDs().back(), std::make_pair(13, 0));
    // Added after the loop above, which expects {0, 0} at the end: this table ends in {13, 0}, 10
    // plus button index 3.
    tables.push_back(&choice.GetHelpIDs());
    int contexts = 0;
    for (const HelpTable *table : tables) {
        for (const auto &[control, context] : *table) {
            if (context == 0)
                continue;
            ++contexts;
            const QUrl url = HelpTopicUrl(context);
            EXPECT_TRUE(Resolves(url)) << context << " " << url.toString().toStdString();
        }
    }
    // Guards against tables that shrink to almost nothing, with which the loop would pass without
    // checking much.
    EXPECT_GE(contexts, 30);
    for (const int context : HelpContextIds())
        EXPECT_TRUE(Resolves(HelpTopicUrl(context))) << context;
    EXPECT_TRUE(HelpTopicUrl(4242).isEmpty());
}

TEST(HelpTables, EveryLinkOfTheContentsPageLeadsToAPage)
{
    EnsureApplication();
    QFile contents(QStringLiteral(":/help/index.html"));
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(contents.readAll());
    const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
    int links = 0;
    // match.next() in the body moves to the next link, and the loop header counts it. Relative
    // links are resolved against the contents page, as a browser does.
    for (auto match = link.globalMatch(html); match.hasNext(); ++links) {
        const QUrl target = HelpContentsUrl().resolved(QUrl(match.next().captured(1)));
        EXPECT_TRUE(Resolves(target)) << target.toString().toStdString();
    }
    EXPECT_GE(links, 6);
}

// The check command is called what it does everywhere a user reads it.
TEST(HelpTables, TheContentsNameTheCheckAreaCommandAndItsTopicExplainsTheBarAndF8)
{
    EnsureApplication();
    QFile contents(QStringLiteral(":/help/index.html"));
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(contents.readAll());
    EXPECT_FALSE(html.contains(QStringLiteral("Date and Time")));
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"dialogs/check.html\">Check Area</a>")));
    QFile topic(QStringLiteral(":/help/dialogs/check.html"));
    ASSERT_TRUE(topic.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(topic.readAll());
    for (const char *told : {"<b>F7</b>", "Check Results", "<b>F8</b>", "<b>Shift+F8</b>"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(told))) << told;
}

TEST(HelpDialogs, F1OnAControlOfTheNewAndChoiceDialogsAsksForItsTopic)
{
    EnsureApplication();
    zq::ScopedHelpRecorder help;
    CNewTypeDialog newType;
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // Sent straight to the widget, so neither dialog has to be shown or focused, and the request
    // is recorded before sendEvent returns.
    QApplication::sendEvent(newType.List(), &f1);

    zq::ChoiceRequest save;
    save.buttonLabels = SplitButtonLabels(QStringLiteral("&Save\nSave &As...\nCancel"));
    save.helpTable = {{0, 1017}, {0, 1009}, {0, 1008}, {0, 0}};
    CChoiceDialog choice(save);
    QApplication::sendEvent(choice.Button(1), &f1);
    EXPECT_TRUE(choice.windowFlags() & Qt::WindowContextHelpButtonHint);

    ASSERT_EQ(help.Requests().size(), 2u);
    EXPECT_EQ(help.Requests()[0].data, 1018u);
    // Button 1 is Save As, whose pair in the table above is {0, 1009}.
    EXPECT_EQ(help.Requests()[1].data, 1009u);
    EXPECT_EQ(help.Requests()[1].command, HELP_WM_HELP);

    zq::ChoiceRequest bare;
    bare.buttonLabels = {QStringLiteral("OK")};
    CChoiceDialog plain(bare);
    QApplication::sendEvent(plain.Button(0), &f1);
    // Still two: a dialog without a help table makes no request.
    EXPECT_EQ(help.Requests().size(), 2u);
    EXPECT_FALSE(plain.windowFlags() & Qt::WindowContextHelpButtonHint);
}

TEST(HelpWindow, ShowsTheTopicsPageAtItsAnchorAndTheIndexAsTheContents)
{
    EnsureApplication();
    CHelpWindow window;
    window.ShowPage(HelpTopicUrl(1019));
    EXPECT_EQ(window.Browser()->source(), HelpTopicUrl(1019));
    EXPECT_TRUE(window.Browser()->toPlainText().contains(QStringLiteral("Automatic word")));

    zq::ScopedHelpRecorder help;
    // HELP_INDEX goes in and HELP_FINDER is recorded: the index request is turned into one for the
    // contents.
    zq::WinHelp(0, HELP_INDEX);
    ASSERT_EQ(help.Requests().size(), 1u);
    EXPECT_EQ(help.Requests()[0].command, HELP_FINDER);
}

// A started application reads and writes settings, so these tests take the folder fixture to keep
// that inside the scratch folder.
class HelpMenu : public ScratchFolderTest { };

TEST_F(HelpMenu, HelpTopicsOpensTheContents)
{
    CZQCheckApp app;
    ASSERT_TRUE(app.InitInstance({}));
    zq::ScopedHelpRecorder help;
    ASSERT_TRUE(app.GetMainFrame()->Router().Execute(ID_HELP_INDEX));
    ASSERT_EQ(help.Requests().size(), 1u);
    EXPECT_EQ(help.Requests()[0].command, HELP_FINDER);
}

// F1 anywhere in the main window asks for the topic of what has the focus; every dialog
// answers it, with its topic or else the contents.
TEST_F(HelpMenu, F1AsksForTheTopicOfWhatHasTheFocus)
{
    CZQCheckApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame &frame = *app.GetMainFrame();
    zq::ScopedHelpRecorder help;
    // The event goes to `widget` itself; a key it ignores is passed by Qt to its parents, which is
    // how a frame or dialog can answer for it.
    const auto pressF1 = [](QWidget *widget) {
        widget->setFocus();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(widget, &f1);
    };
    frame.show();
    // setFocus() takes effect in the active window, so the frame is made active first.
    QApplication::setActiveWindow(&frame);

    pressF1(app.GetView());
    // m_nTypeForNew picks the kind of document OnNewDocument makes, and so the topic the view
    // should ask for.
    app.m_nTypeForNew = DOCTYPE_RTF;
    ASSERT_TRUE(app.GetDocument()->OnNewDocument());
    pressF1(app.GetView());
    pressF1(frame.FindingsPanel()->Table());
    frame.FormatBar()->show();
    pressF1(frame.FormatBar()->findChild<QComboBox *>());
    // Go To, on an area document again.
    app.m_nTypeForNew = DOCTYPE_AREA;
    ASSERT_TRUE(app.GetDocument()->OnNewDocument());
    zq::ScopedModalDialogScript dialogs;
    // Runs inside Execute below, while Go To is open; the returned Rejected is the dialog's
    // answer.
    dialogs.Script().Queue([&](QDialog &goTo) {
        pressF1(goTo.focusWidget() != nullptr ? goTo.focusWidget() : &goTo);
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(frame.Router().Execute(ID_EDIT_GOTO_LINE));
    FindReplaceDialog find(false, QString(), &frame);
    find.show();
    pressF1(find.findChild<QLineEdit *>());
    QDialog bare(&frame);
    auto *field = new QLineEdit(&bare);
    bare.show();
    pressF1(field);

    std::vector<unsigned> asked;
    for (const auto &request : help.Requests())
        asked.push_back(request.command == HELP_CONTEXT ? request.data : 0);
    EXPECT_EQ(asked,
              (std::vector<unsigned>{HELP_AREA_TEXT, HELP_RICH_TEXT, HELP_CHECK_RESULTS,
                                     HELP_FORMAT_BAR, HELP_GO_TO, HELP_FIND_REPLACE, 0}));
    for (const unsigned context : asked) {
        if (context != 0) {
            EXPECT_FALSE(HelpTopicUrl(int(context)).isEmpty()) << context;
        }
    }
}

}  // namespace
