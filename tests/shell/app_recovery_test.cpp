// SIGTERM and SIGHUP end the program without saving, but keep a copy of a modified document
// that the next start offers, and take the program's socket with them.
#include "app_test_support.h"

#include "doc/doc_types.h"
#include "doc/zqcheck_doc.h"
#include "platform/message_box.h"
#include "view/zqcheck_view.h"

#include <QDir>
#include <QTest>

#include <csignal>

namespace {

class Recovery : public ScratchFolderTest {
protected:
    // Raises `signal` in a started program and waits until it would have ended.
    static void Terminate(CZQCheckApp &app, int signal)
    {
        int ended = -1;
        app.SetProcessEnd([&](int status) { ended = status; });
        ASSERT_EQ(::raise(signal), 0);
        for (int turn = 0; turn < 250 && ended < 0; ++turn)
            QTest::qWait(20);
        EXPECT_EQ(ended, 128 + signal);
    }
    static QStringList Kept(const CZQCheckApp &app)
    {
        return QDir(app.RecoveryFolder()).entryList(QDir::Files);
    }

    zq::ScopedMessageBoxScript m_boxes;
};

TEST_F(Recovery, ATerminationSignalKeepsTheChangesForTheNextStart)
{
    const QByteArray original = "#AREA Docks~\n#$\n";
    const QString file = WriteFile(QStringLiteral("zone.are"), original);
    {
        CZQCheckApp app;
        ASSERT_TRUE(app.InitInstance({file}));
        const QString socket = app.InstanceServer()->SocketPath();
        ASSERT_TRUE(QFile::exists(socket));
        app.GetView()->SetSel(0, 0);
        app.GetView()->insertPlainText(QStringLiteral("changed "));
        Terminate(app, SIGTERM);
        EXPECT_FALSE(QFile::exists(socket));
        EXPECT_EQ(ReadFile(file), original) << "nothing is saved";
        EXPECT_EQ(Kept(app).size(), 2);
    }
    // Later keeps the copy for the next start.
    m_boxes.Script().QueueAnswer(2);
    {
        CZQCheckApp app;
        ASSERT_TRUE(app.InitInstance({}));
        ASSERT_EQ(m_boxes.Script().Choices().size(), 1u);
        EXPECT_TRUE(m_boxes.Script().Choices().back().text.contains(file));
        EXPECT_EQ(m_boxes.Script().Choices().back().buttonLabels,
                  (QStringList{"&Open", "&Discard", "Later"}));
        EXPECT_EQ(Kept(app).size(), 2);
    }
    // Open gives the text back, changed, under its file's name; the copy goes.
    m_boxes.Script().QueueAnswer(0);
    CZQCheckApp app;
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(app.GetView()->toPlainText(), QStringLiteral("changed #AREA Docks~\n#$\n"));
    EXPECT_EQ(app.GetDocument()->GetPathName(), file);
    EXPECT_EQ(app.GetDocument()->m_nType, DOCTYPE_AREA);
    EXPECT_TRUE(app.GetDocument()->IsModified());
    EXPECT_TRUE(Kept(app).isEmpty());
}

TEST_F(Recovery, AnUnchangedDocumentLeavesNothingBehind)
{
    const QString file = WriteFile(QStringLiteral("zone.are"), "#AREA Docks~\n#$\n");
    CZQCheckApp app;
    ASSERT_TRUE(app.InitInstance({file}));
    const QString socket = app.InstanceServer()->SocketPath();
    Terminate(app, SIGHUP);
    EXPECT_FALSE(QFile::exists(socket));
    EXPECT_TRUE(Kept(app).isEmpty());
    EXPECT_TRUE(m_boxes.Script().Choices().empty());
}

}  // namespace
