/*
 * Checks how a start with a file finds the copy of the program that already holds it. Each copy
 * listens with an InstanceServer on a socket in a shared folder, and AskRunningInstances puts the
 * path to the sockets there until one says yes, upon which that copy comes forward and the asker
 * can end. Most tests run the copies or bare servers inside the test process, while one starts the
 * real program. The later tests set up dead, hanging, foreign or wide-open sockets and check which
 * of them are asked, skipped or removed. QuestionsAnswered is the main evidence, as it tells a
 * "no" from never having been asked.
 */
#include "app_test_support.h"

#include "doc/zqcheck_doc.h"
#include "frame/main_frame.h"
#include "platform/instance_channel.h"
#include "platform/message_box.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QProcess>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class SingleInstance : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_folder = zq::DefaultInstanceFolder();
        // Stops the test unless the folder lies under the scratch runtime path; otherwise it could
        // reach the sockets of a copy the user is running.
        ASSERT_TRUE(m_folder.startsWith(RuntimePath())) << m_folder.toStdString();
    }

    // A copy of the program holding `path`, listening in the test's folder.
    std::unique_ptr<CZQCheckApp> StartCopy(const QString &path)
    {
        // The caller owns the copy, and it can be asked only as long as the caller keeps it.
        auto app = std::make_unique<CZQCheckApp>();
        EXPECT_TRUE(app->InitInstance({path}));
        return app;
    }

    // A socket file in the folder that nothing listens on, as a crashed copy leaves it.
    QString MakeStaleSocket(const QString &name)
    {
        EXPECT_TRUE(zq::PrepareInstanceFolder(m_folder));
        const QString path = m_folder + u'/' + name;
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(path);
        std::copy(encoded.begin(), encoded.end(), address.sun_path);
        // bind() creates the socket file, and without a listen() nothing will ever accept on it.
        // Closing the descriptor does not delete the file, so it stays behind as after a crash.
        EXPECT_EQ(::bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(descriptor);
        ::chmod(encoded.constData(), 0700);
        return path;
    }

    zq::ScopedMessageBoxScript m_boxes;
    QString m_folder;
};

TEST_F(SingleInstance, ASecondStartForTheOpenFileEndsAtOnceAndTheFirstComesForward)
{
    const QString area = WriteFile(QStringLiteral("zone.are"), "#AREA Zone~\n#$\n");
    const auto first = StartCopy(area);
    // Minimized first, so that coming forward makes a visible difference.
    first->GetMainFrame()->showMinimized();

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A settings folder of its own shows afterwards whether the second copy got far enough to
    // write there.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ScratchPath(QStringLiteral("second")));
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(m_scratch.path());
    // The name is relative to the second program's working folder, so it has to be resolved before
    // it is compared with the full path the first copy holds.
    second.start(QStringLiteral(ZQ_EDITOR_PATH), {QStringLiteral("zone.are")});
    ASSERT_TRUE(second.waitForStarted());
    // The first copy answers from its event loop while the second waits for it.
    QElapsedTimer guard;
    guard.start();
    // QProcess::waitForFinished would block here without running the first copy's events, so the
    // loop runs them itself, for 30 seconds at most.
    while (second.state() != QProcess::NotRunning && guard.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    ASSERT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(first->InstanceServer()->QuestionsAnswered(), 1);
    EXPECT_FALSE(first->GetMainFrame()->isMinimized());
    // The second copy never got as far as its settings, let alone a window.
    EXPECT_FALSE(QFile::exists(ScratchPath(QStringLiteral("second/ZQCheck"))));
}

TEST_F(SingleInstance, TheSameFileMatchesByItsCanonicalPathAndCaseMatters)
{
    const QString held = WriteFile(QStringLiteral("Zone.are"), "#AREA Zone~\n#$\n");
    // Needs a file system that tells case apart; elsewhere this would overwrite the file above.
    WriteFile(QStringLiteral("zone.are"), "#AREA another zone~\n#$\n");
    // The folder has to exist, or "sub/../Zone.are" leads nowhere.
    ASSERT_TRUE(QDir(m_scratch.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(held, ScratchPath(QStringLiteral("link.are"))));
    const auto copy = StartCopy(held);

    const struct {
        const char *asked;
        bool found;
    } cases[] = {
        {"Zone.are", true},         // relative to the working folder
        {"sub/../Zone.are", true},  // through another folder
        {"link.are", true},         // a link to the same file
        {"zone.are", false},        // a different file that differs only in case
        {"missing.are", false},
    };
    for (const auto &c : cases) {
        // The copy is asked through its own socket, so one object plays both the asking and the
        // answering side.
        EXPECT_EQ(copy->FindRunningInstance(QString::fromLatin1(c.asked)), c.found) << c.asked;
    }
    // Answering opened nothing and changed nothing.
    EXPECT_EQ(copy->GetDocument()->GetPathName(), held);
    EXPECT_FALSE(copy->GetDocument()->IsModified());
    EXPECT_TRUE(m_boxes.Script().Messages().empty());
}

TEST_F(SingleInstance, AStartWithoutAFileAsksNobody)
{
    const auto copy = StartCopy(WriteFile(QStringLiteral("zone.are"), "#$\n"));
    CZQCheckApp second;
    ASSERT_TRUE(second.InitInstance({}));
    EXPECT_EQ(copy->InstanceServer()->QuestionsAnswered(), 0);
    // An empty path is answered with false although a copy is listening.
    EXPECT_FALSE(copy->FindRunningInstance(QString()));
}

TEST_F(SingleInstance, APrintRequestIsCarriedOutByTheNewStart)
{
    const QString area = WriteFile(QStringLiteral("zone.are"), "#AREA Zone~\n#$\n");
    const auto first = StartCopy(area);
    for (const char *flag : {"/p", "/pt"}) {
        CZQCheckApp printing;
        // The result is not checked, since a print start returns false even when it succeeds. What
        // counts is that the new start opened the file itself, with the first copy left unasked.
        printing.InitInstance({QString::fromLatin1(flag), area, QStringLiteral("queue")});
        EXPECT_EQ(first->InstanceServer()->QuestionsAnswered(), 0) << flag;
        ASSERT_NE(printing.GetDocument(), nullptr) << flag;
        EXPECT_EQ(printing.GetDocument()->GetPathName(), area) << flag;
    }
}

TEST_F(SingleInstance, AStartForAFileNoCopyHoldsBecomesACopyOfItsOwn)
{
    const auto first = StartCopy(WriteFile(QStringLiteral("one.are"), "#$\n"));
    const QString other = WriteFile(QStringLiteral("two.are"), "#AREA Two~\n#$\n");
    CZQCheckApp second;
    ASSERT_TRUE(second.InitInstance({other}));
    // The first copy was asked and said no, so the second went on to open the file.
    EXPECT_EQ(first->InstanceServer()->QuestionsAnswered(), 1);
    EXPECT_EQ(second.GetDocument()->GetPathName(), other);
    // Each copy has a socket of its own, and each can be asked.
    EXPECT_NE(first->InstanceServer()->SocketPath(), second.InstanceServer()->SocketPath());
    // Only the second copy holds this file, so the yes must come from its socket.
    EXPECT_TRUE(zq::AskRunningInstances(m_folder, other));
}

TEST_F(SingleInstance, TheAskingGoesOnPastACopyThatSaysNoOrHangs)
{
    ASSERT_TRUE(zq::PrepareInstanceFolder(m_folder));
    // Named to be asked first: it takes connections and never answers.
    QLocalServer hung;
    // Without this option the socket might be passed over as reachable by others, and the hang
    // would not be tested.
    hung.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(hung.listen(m_folder + QStringLiteral("/a-hung")));
    int asked = 0;
    // Says no and counts how often it is asked; the 1 expected below shows that a "no" does not
    // end the round.
    zq::InstanceServer saysNo(
        m_folder,
        [&asked](const QString &) {
            ++asked;
            return false;
        },
        nullptr);
    bool broughtForward = false;
    zq::InstanceServer holds(
        m_folder, [](const QString &) { return true; },
        [&broughtForward] { broughtForward = true; });
    ASSERT_TRUE(saysNo.Listen());
    ASSERT_TRUE(holds.Listen());

    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(zq::AskRunningInstances(m_folder, WriteFile(QStringLiteral("z.are"), "#$\n")));
    // The hung copy cost about its 500 ms, not more.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(holds.QuestionsAnswered(), 1);
    // The answer can reach the asker before the callback has run, so events are processed for up
    // to 5 seconds until it has.
    QElapsedTimer settle;
    settle.start();
    while (!broughtForward && settle.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(broughtForward);
}

TEST_F(SingleInstance, ASocketLeftByACrashedCopyIsRecovered)
{
    // Built from this process's id, the name is the very one a server in this process tries first,
    // which the second half relies on.
    const QString stale =
        MakeStaleSocket(QStringLiteral("copy-%1").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(QFile::exists(stale));
    EXPECT_FALSE(zq::AskRunningInstances(m_folder, WriteFile(QStringLiteral("z.are"), "#$\n")));
    // Asking also tidies up: a socket that nobody listens on is deleted.
    EXPECT_FALSE(QFile::exists(stale));

    // A copy that finds one on its own name takes the name over.
    MakeStaleSocket(QFileInfo(stale).fileName());
    zq::InstanceServer server(
        m_folder, [](const QString &) { return true; }, nullptr);
    ASSERT_TRUE(server.Listen());
    EXPECT_EQ(server.SocketPath(), stale);
}

TEST_F(SingleInstance, SocketsOthersMayReachOrOwnAreNeverAsked)
{
    ASSERT_TRUE(zq::PrepareInstanceFolder(m_folder));
    QLocalServer open;
    ASSERT_TRUE(open.listen(m_folder + QStringLiteral("/open-to-all")));
    ::chmod(QFile::encodeName(open.fullServerName()).constData(), 0777);
    QLocalServer foreign;
    // Only root can give a file to another user, so the parts about foreign files run only as
    // root. Otherwise "foreign" never listens and its check below holds by itself.
    const bool asRoot = ::getuid() == 0;
    if (asRoot) {
        foreign.setSocketOptions(QLocalServer::UserAccessOption);
        ASSERT_TRUE(foreign.listen(m_folder + QStringLiteral("/foreign")));
        ASSERT_EQ(::chown(QFile::encodeName(foreign.fullServerName()).constData(), 65534, 65534),
                  0);
    }
    EXPECT_FALSE(zq::AskRunningInstances(m_folder, WriteFile(QStringLiteral("z.are"), "#$\n")));
    // QLocalServer notices a waiting connection only when events run; without this line the two
    // checks below would pass even if someone had connected.
    QCoreApplication::processEvents();
    EXPECT_FALSE(open.hasPendingConnections());
    EXPECT_FALSE(foreign.hasPendingConnections());
    // Unlike a dead socket, one that is passed over is not deleted.
    EXPECT_TRUE(QFile::exists(open.fullServerName()));

    if (asRoot) {
        // Another user's file on this copy's own name is left alone; another name is taken.
        const QString own =
            m_folder + QStringLiteral("/copy-%1").arg(QCoreApplication::applicationPid());
        WriteTestFile(own, "");
        ASSERT_EQ(::chown(QFile::encodeName(own).constData(), 65534, 65534), 0);
        zq::InstanceServer server(m_folder, nullptr, nullptr);
        ASSERT_TRUE(server.Listen());
        EXPECT_NE(server.SocketPath(), own);
        EXPECT_TRUE(QFile::exists(own));
    }
}

TEST_F(SingleInstance, AFolderOthersMayWriteToCarriesNoQuestions)
{
    ASSERT_TRUE(zq::PrepareInstanceFolder(m_folder));
    // The server starts while the folder is still private and the folder is opened up afterwards,
    // so the refusal must come from a check made at each asking.
    zq::InstanceServer server(
        m_folder, [](const QString &) { return true; }, nullptr);
    ASSERT_TRUE(server.Listen());
    ::chmod(QFile::encodeName(m_folder).constData(), 0777);
    EXPECT_FALSE(zq::AskRunningInstances(m_folder, WriteFile(QStringLiteral("z.are"), "#$\n")));
    EXPECT_EQ(server.QuestionsAnswered(), 0);
    zq::InstanceServer second(m_folder, nullptr, nullptr);
    // The same rule on the other side: no new server starts in such a folder.
    EXPECT_FALSE(second.Listen());
}

}  // namespace
