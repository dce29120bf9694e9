/*
 * Runs the area check from the window's command and compares its message box with the output of
 * the command-line checker on the same file. The fixture starts the application on an untitled
 * document with message boxes and file dialogs scripted. A test prepares text or a file, queues
 * answers, runs the command and then reads the recorded boxes. Since the check works on the saved
 * file, the tests also cover saving, a refused save, naming a new document and cancelling.
 */
#include "app_test_support.h"

#include "doc/zqcheck_doc.h"
#include "frame/main_frame.h"
#include "platform/command_ids.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/text_codecs.h"
#include "view/zqcheck_view.h"

#include <QMenu>
#include <QProcess>

namespace {

// An area with faults in several sections, so the report has errors and their lines.
const QByteArray kFaultyArea = "#AREA Docks~\n"
                               "#MOBILES\n"
                               "#3001\n"
                               "rat~\n"
                               "a rat~\n"
                               "A rat is here.\n"
                               "~\n"
                               "~\n"
                               "ACT_SENTINEL 0 0 S\n"
                               "1 0 0 0d0+0 0d0+0\n"
                               "0 0\n"
                               "8 8 1\n"
                               "#0\n"
                               "#RESETS\n"
                               "M 0 3001 1 9999\n"
                               "S\n"
                               "#$\n";

class CheckCommand : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        // The base class comes first because the application started next relies on the scratch
        // folder. A fatal failure here makes the test framework skip the test body, so m_view is
        // not used while null.
        ScratchFolderTest::SetUp();
        ASSERT_TRUE(m_app.InitInstance({}));
        m_view = m_app.GetView();
    }

    // What the command-line checker reports for the file, run from the same folder.
    QString CliReport(const QString &path) const
    {
        QProcess cli;
        cli.setWorkingDirectory(m_scratch.path());
        cli.start(QStringLiteral(ZQ_CLI_PATH), {path});
        // Waits up to 30 seconds. A timeout is recorded as a failure, and the comparison then runs
        // on whatever output had arrived.
        EXPECT_TRUE(cli.waitForFinished(30000));
        return zq::DecodeText(cli.readAllStandardOutput(), zq::TextEncoding::Ansi);
    }

    void RunCheck()
    {
        // This command ID is the one that starts the check, whatever its name says. CompleteCheck
        // has to follow before the boxes are read, because the report belongs to the completed
        // check.
        EXPECT_TRUE(m_app.GetMainFrame()->Router().Execute(ID_INSERT_DATE_TIME));
        m_view->CompleteCheck();
    }

    const std::vector<zq::MessageBoxRequest> &Boxes() { return m_boxes.Script().Messages(); }

    // The two scripts are declared before the application: they are in place when it is
    // constructed and are destroyed after it, so a dialog during its shutdown still meets a
    // script.
    zq::ScopedMessageBoxScript m_boxes;
    zq::ScopedFileDialogScript m_files;
    CZQCheckApp m_app;
    CZQCheckView *m_view = nullptr;
};

TEST_F(CheckCommand, SavesTheEditsAndShowsTheWholeReportInOneBox)
{
    const QString path = WriteFile(QStringLiteral("docks.are"), "#AREA Old~\n#$\n");
    ASSERT_TRUE(m_app.OpenDocumentFile(path));
    m_view->setPlainText(zq::DecodeText(kFaultyArea, zq::TextEncoding::Ansi));

    RunCheck();

    // The file held a different area before the command, so a match proves that the editor's text
    // was saved. That must happen before the command-line run below, which reads the same file.
    EXPECT_EQ(ReadFile(path), kFaultyArea);
    ASSERT_EQ(Boxes().size(), 1u);
    const zq::MessageBoxRequest &box = Boxes()[0];
    EXPECT_EQ(box.text, CliReport(path));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Area Syntax Checker v2.0       ZQMUD v2.0\n")));
    EXPECT_TRUE(box.text.contains(QStringLiteral("LINE: ")));
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("Finished.\n")));
    EXPECT_EQ(box.caption, QStringLiteral("ZQCheck"));
    EXPECT_EQ(box.type, MB_OK);
    EXPECT_EQ(box.helpId, 0u);
    EXPECT_TRUE(m_files.Script().Requests().empty());
}

TEST_F(CheckCommand, AsksBeforeReplacingCharactersTheAreaCannotHold)
{
    const QString path = WriteFile(QStringLiteral("docks.are"), "#AREA Old~\n#$\n");
    ASSERT_TRUE(m_app.OpenDocumentFile(path));
    m_view->selectAll();
    m_view->insertPlainText(QString::fromUtf8("#AREA \xD0\x94ocks~\n#$\n"));
    // The answer is queued beforehand because the question comes up inside RunCheck, with nobody
    // there to answer it.
    m_boxes.Script().QueueAnswer(IDNO);

    RunCheck();

    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text,
              QString::fromUtf8("This document holds characters that cannot be saved in this "
                                "file's character set (the first is '\xD0\x94' at line 1). They "
                                "will be replaced by '?'. Save anyway?"));
    EXPECT_EQ(ReadFile(path), QByteArray("#AREA Old~\n#$\n"));
    EXPECT_EQ(Boxes()[1].text, CliReport(path)) << "the check reads what the file holds";
    // Answering No gives up the save but not the check: the old bytes stay on disk, the report
    // describes them, and the edit remains unsaved in the document.
    EXPECT_TRUE(m_app.GetDocument()->IsModified());
}

TEST_F(CheckCommand, SecondRunStartsFromNothing)
{
    const QString path = WriteFile(QStringLiteral("docks.are"), kFaultyArea);
    ASSERT_TRUE(m_app.OpenDocumentFile(path));
    // The first run leaves errors behind. If its counters or text were carried over, the second
    // report would differ from that of a fresh command-line process.
    RunCheck();
    m_view->setPlainText(QStringLiteral("#AREA Docks~\n#$\n"));
    RunCheck();

    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_NE(Boxes()[0].text, Boxes()[1].text);
    EXPECT_EQ(Boxes()[1].text, CliReport(path));
    EXPECT_FALSE(Boxes()[1].text.contains(QStringLiteral("LINE:")));
}

TEST_F(CheckCommand, UntitledDocumentAsksForANameFirst)
{
    m_view->setPlainText(QStringLiteral("#AREA Fresh~\n#$\n"));
    const QString path = ScratchPath(QStringLiteral("fresh.are"));
    m_files.Script().QueueAccept(path, 1);

    RunCheck();

    ASSERT_EQ(m_files.Script().Requests().size(), 1u);
    // The one file dialog must be a save dialog, not an open dialog.
    EXPECT_FALSE(m_files.Script().Requests()[0].open);
    EXPECT_EQ(m_app.GetDocument()->GetPathName(), path);
    EXPECT_EQ(ReadFile(path), QByteArray("#AREA Fresh~\n#$\n"));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, CliReport(path));
}

TEST_F(CheckCommand, CancellingTheNameChecksNothing)
{
    m_view->setPlainText(QStringLiteral("#AREA Fresh~\n#$\n"));
    m_files.Script().QueueCancel();

    RunCheck();

    EXPECT_EQ(m_files.Script().Requests().size(), 1u);
    EXPECT_TRUE(m_app.GetDocument()->GetPathName().isEmpty());
    // Without a name there is no file to check, so neither a report nor an error box appears.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(CheckCommand, TheCheckAreaItemRunsTheCheck)
{
    const QString path = WriteFile(QStringLiteral("docks.are"), "#AREA Docks~\n#$\n");
    ASSERT_TRUE(m_app.OpenDocumentFile(path));
    QMenu *insert = m_app.GetMainFrame()->Menus().at(3);
    ASSERT_EQ(insert->title(), QStringLiteral("&Insert"));
    int triggered = 0;
    // The loop visits the whole menu instead of stopping at the first match, so a duplicate item
    // would be counted and fail the test. The part after the tab is the shortcut shown beside the
    // text.
    for (QAction *action : insert->actions()) {
        if (action->text() == QStringLiteral("&Check Area\tF7")) {
            action->trigger();
            ++triggered;
        }
    }
    EXPECT_EQ(triggered, 1) << "one item, named for what it does";
    m_view->CompleteCheck();
    EXPECT_EQ(Boxes().size(), 1u);
}

}  // namespace

namespace {

// The document's file has become a folder: the save fails and says so, and the check's
// report and standard error both give the reason.
TEST_F(CheckCommand, AFileThatCannotBeReadGivesItsReasonOnStandardError)
{
    const QString path = WriteFile(QStringLiteral("docks.are"), "#AREA Docks~\n#$\n");
    ASSERT_TRUE(m_app.OpenDocumentFile(path));
    // A folder takes the file's place under the same name. It exists but can't be read as a file,
    // which gives "Is a directory" rather than a missing-file error.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));

    testing::internal::CaptureStderr();
    RunCheck();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Is a directory\n");
    // The failed save puts up its own message first, so the report is looked for in the last box
    // and no exact count is demanded.
    ASSERT_FALSE(Boxes().empty());
    EXPECT_TRUE(Boxes().back().text.contains(
        QStringLiteral("Boot_db: cannot open %1: Is a directory\n").arg(path)));
}

}  // namespace
