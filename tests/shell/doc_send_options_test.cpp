/*
 * Checks two commands of a document: sending it by mail and showing the options sheet. Most mail
 * tests swap the process launcher for a recorder that answers at once, so results can be checked
 * right after the call. Two others leave the launcher alone and put a script first on PATH, which
 * means running the event loop until the outcome arrives. Launcher and sheet are set through
 * static functions and outlast a test, so the fixture's destructor clears both.
 */
#include "doc_fixture.h"

#include "doc/doc_types.h"
#include "platform/command_ids.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>

namespace {

class DocSendOptions : public DocumentTest {
protected:
    ~DocSendOptions() override
    {
        // The recorder captures this fixture, and the options test's sheet captures its own locals
        // by reference. Left in place, either would be called after those objects are gone.
        CZQCheckDoc::SetProcessLauncher({});
        CZQCheckDoc::SetOptionsSheet({});
    }

    // Records the launch and answers it with `sent`.
    void RecordLaunches(bool sent)
    {
        CZQCheckDoc::SetProcessLauncher([this, sent](const QString &program,
                                                     const QStringList &arguments,
                                                     std::function<void(bool)> finished) {
            m_program = program;
            m_arguments = arguments;
            // The copy is read during the launch, so the recorded bytes are what a mail program
            // would find at that moment. value(1) gives an empty string if there are too few
            // arguments, where [1] would assert.
            m_attachment = Read(arguments.value(1));
            finished(sent);
        });
    }

    QString m_program;
    QStringList m_arguments;
    QByteArray m_attachment;
};

TEST_F(DocSendOptions, SendAttachesACopyNamedByTheTitle)
{
    struct Case {
        const char *title;
        int type;
        const char *attached;
    };
    // A title without an extension gets the one of the document's type. "zone.txt" already has one
    // and keeps it, although the type's own would be .are.
    const Case cases[] = {
        {"Untitled", DOCTYPE_AREA, "Untitled.are"},
        {"Notes", DOCTYPE_RTF, "Notes.rtf"},
        {"zone.txt", DOCTYPE_AREA, "zone.txt"},
    };
    RecordLaunches(true);
    for (const Case &c : cases) {
        NewDocument(c.type);
        m_doc.SetTitle(QString::fromUtf8(c.title));
        m_view->insertPlainText(QStringLiteral("#AREA mail~\n"));
        m_doc.OnFileSendMail();
        EXPECT_EQ(m_program, QStringLiteral("xdg-email"));
        ASSERT_EQ(m_arguments.size(), 2);
        EXPECT_EQ(m_arguments[0], QStringLiteral("--attach"));
        EXPECT_EQ(QFileInfo(m_arguments[1]).fileName(), QString::fromUtf8(c.attached));
        EXPECT_TRUE(m_attachment.contains("#AREA mail~")) << c.title;
        // Sending writes a copy only and must not act as a save: title, empty path, modified flag
        // and type all stay as they were.
        EXPECT_EQ(m_doc.GetTitle(), QString::fromUtf8(c.title));
        EXPECT_TRUE(m_doc.GetPathName().isEmpty());
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_EQ(m_doc.m_nType, c.type);
    }
    EXPECT_TRUE(Boxes().Messages().empty());
}

TEST_F(DocSendOptions, SentCopiesStayWhileTheDocumentLivesAndGoWithIt)
{
    RecordLaunches(true);
    QStringList attachments;
    {
        // A second document in a block of its own, so that the test can look at the disk after its
        // destructor has run. It borrows the fixture's view and host.
        CZQCheckDoc doc(m_host);
        doc.SetView(m_view);
        m_view->SetDocument(&doc);
        m_host.m_nTypeForNew = DOCTYPE_AREA;
        ASSERT_TRUE(doc.OnNewDocument());
        doc.SetTitle(QStringLiteral("zone"));
        for (const char *text : {"#AREA first~\n", "#AREA second~\n"}) {
            m_view->setPlainText(QString::fromUtf8(text));
            doc.OnFileSendMail();
            attachments.append(m_arguments.value(1));
        }
        ASSERT_EQ(attachments.size(), 2);
        // Both copies are called zone.are, so they can only differ by folder. The second send must
        // not overwrite the first copy.
        EXPECT_NE(attachments[0], attachments[1]);
        EXPECT_EQ(QFileInfo(attachments[1]).fileName(), QStringLiteral("zone.are"));
        EXPECT_EQ(Read(attachments[0]), QByteArray("#AREA first~\n"))
            << "a mail program may still be reading the first copy";
        EXPECT_EQ(Read(attachments[1]), QByteArray("#AREA second~\n"));
        // The view has to point back at the fixture's document before doc is destroyed at the end
        // of this block.
        m_view->SetDocument(&m_doc);
    }
    // The path has the form program folder, copy folder, zone.are. The inner path() gives the copy
    // folder and dir() then gives its parent.
    const QDir programFolder = QFileInfo(QFileInfo(attachments[0]).path()).dir();
    EXPECT_TRUE(programFolder.dirName().startsWith(QStringLiteral("zqcheck-mail-")));
    EXPECT_FALSE(programFolder.exists()) << programFolder.path().toStdString();
}

TEST_F(DocSendOptions, SendSaysSoWhenNoMailProgramTookTheFile)
{
    RecordLaunches(false);
    NewDocument(DOCTYPE_AREA);
    m_doc.OnFileSendMail();
    ASSERT_EQ(Boxes().Messages().size(), 1u);
    // The message carries the full path of the copy, so the user can attach it by hand.
    EXPECT_TRUE(Boxes().Messages()[0].text.contains(m_arguments.value(1)));
    EXPECT_TRUE(Boxes().Messages()[0].text.contains(QStringLiteral("mail program")));
}

// A mail program on PATH that records its arguments, one a line, and what the attachment
// held, then exits with `status`.
class MailProgramOnPath {
public:
    explicit MailProgramOnPath(int status)
        : m_path(qgetenv("PATH"))
    {
        // The script must bear the name that the document launches.
        const QString script = m_folder.filePath(QStringLiteral("xdg-email"));
        const QString record = m_folder.path();
        // The pid is written first because WaitForItsEnd takes a missing pid file to mean that the
        // script has not started. Quoting "$@" keeps an argument with spaces on one line.
        WriteTestFile(script,
                      QStringLiteral("#!/bin/sh\n"
                                     "echo $$ > '%1/pid'\n"
                                     "printf '%s\\n' \"$@\" > '%1/arguments'\n"
                                     "cat \"$2\" > '%1/attachment'\n"
                                     "exit %2\n")
                          .arg(record)
                          .arg(status)
                          .toUtf8());
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // The folder goes in front, so the script is found before an installed program of the same
        // name. The rest of PATH stays, since the script itself needs cat.
        qputenv("PATH", QFile::encodeName(m_folder.path()) + ':' + m_path);
    }
    ~MailProgramOnPath() { qputenv("PATH", m_path); }

    // Runs the event loop until the program has ended and its end has been handled.
    void WaitForItsEnd() const
    {
        QElapsedTimer waited;
        waited.start();
        // Signal 0 only asks whether the process exists. An ended child still counts until its
        // parent has reaped it, so the loop goes on serving events up to then. A pid file that is
        // still empty reads as 0, and kill(0, 0) succeeds, so that counts as running too.
        auto running = [this] {
            const QByteArray pid = ReadTestFile(m_folder.filePath(QStringLiteral("pid")));
            return pid == "<missing>" || ::kill(pid.trimmed().toInt(), 0) == 0;
        };
        // After 30 seconds the wait gives up, and the caller's checks fail instead of the test
        // hanging.
        while (running() && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
    }
    QStringList Arguments() const
    {
        // Skipping empty parts drops the piece after the last newline. If the script never ran,
        // the list holds the single entry "<missing>", so a check for two arguments fails.
        return QString::fromUtf8(ReadTestFile(m_folder.filePath(QStringLiteral("arguments"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QByteArray Attachment() const
    {
        return ReadTestFile(m_folder.filePath(QStringLiteral("attachment")));
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_path;
};

TEST_F(DocSendOptions, SendRunsTheMailProgramWithTheAttachmentAsOneArgument)
{
    // A title with shell characters must reach the program as one argument.
    NewDocument(DOCTYPE_AREA);
    m_doc.SetTitle(QStringLiteral("a;b $(x).are"));
    m_view->insertPlainText(QStringLiteral("#AREA mail~\n"));
    MailProgramOnPath mail(0);
    m_doc.OnFileSendMail();
    mail.WaitForItsEnd();
    const QStringList arguments = mail.Arguments();
    ASSERT_EQ(arguments.size(), 2) << arguments.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(arguments[0], QStringLiteral("--attach"));
    EXPECT_EQ(QFileInfo(arguments[1]).fileName(), QStringLiteral("a;b $(x).are"));
    EXPECT_EQ(mail.Attachment(), QByteArray("#AREA mail~\n"));
    EXPECT_TRUE(Boxes().Messages().empty());
}

TEST_F(DocSendOptions, SendSaysSoWhenTheMailProgramFails)
{
    NewDocument(DOCTYPE_AREA);
    // Any status but 0 will do here; the program starts and takes the file, but ends with a
    // failure.
    MailProgramOnPath mail(3);
    m_doc.OnFileSendMail();
    mail.WaitForItsEnd();
    ASSERT_EQ(mail.Arguments().size(), 2);
    ASSERT_EQ(Boxes().Messages().size(), 1u);
    EXPECT_TRUE(Boxes().Messages()[0].text.contains(mail.Arguments()[1]));

    // This replaces PATH entirely, so no xdg-email can be found. The destructor of mail puts the
    // saved value back.
    qputenv("PATH", QByteArray("/nonexistent-folder"));
    m_doc.OnFileSendMail();
    QElapsedTimer waited;
    waited.start();
    // No script runs this time, so there is no pid to wait for; the second message itself ends the
    // wait.
    while (Boxes().Messages().size() < 2 && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(Boxes().Messages().size(), 2u) << "a missing mail program says so too";
    EXPECT_TRUE(Boxes().Messages()[1].text.contains(QStringLiteral("mail program")));
}

TEST_F(DocSendOptions, OptionsWaitForASheetAndStartAtTheTypesPage)
{
    NewDocument(DOCTYPE_RTF);
    CCmdUI disabled(ID_VIEW_OPTIONS);
    // Without a sheet the command is still handled, but shown as disabled.
    ASSERT_TRUE(m_doc.OnCmdMsg(ID_VIEW_OPTIONS, CommandMessage::Update, &disabled));
    EXPECT_FALSE(disabled.m_bEnabled);

    struct Case {
        int type;
        int page;
    };
    const Case cases[] = {{DOCTYPE_AREA, 2},    {DOCTYPE_TEXT, 1},  {DOCTYPE_OEMTEXT, 1},
                          {DOCTYPE_RTF, 3},     {DOCTYPE_WRITE, 5}, {DOCTYPE_WORD6, 4},
                          {DOCTYPE_EMBEDDED, 3}};
    int shownPage = 0;
    bool accept = true;
    CZQCheckDoc::SetOptionsSheet([&](int page) {
        shownPage = page;
        // The sheet sees the view's wrap mode in the record and may change it.
        m_host.GetTypeOptions(CZQCheckDoc::MapOptionsType(m_doc.m_nType)).m_nWrapMode = 2;
        return accept;
    });
    CCmdUI enabled(ID_VIEW_OPTIONS);
    ASSERT_TRUE(m_doc.OnCmdMsg(ID_VIEW_OPTIONS, CommandMessage::Update, &enabled));
    EXPECT_TRUE(enabled.m_bEnabled);
    for (const Case &c : cases) {
        m_doc.ChangeDocType(c.type, true);
        // Starting from 0 proves that the 2 seen afterwards came from the record which the sheet
        // changed.
        m_view->m_nWordWrap = 0;
        ASSERT_TRUE(m_doc.OnCmdMsg(ID_VIEW_OPTIONS, CommandMessage::Command, nullptr));
        EXPECT_EQ(shownPage, c.page) << c.type;
        EXPECT_EQ(m_view->m_nWordWrap, 2) << c.type;
    }
    // The sheet still writes 2 into the record but now returns false, so the view must keep its 1.
    accept = false;
    m_view->m_nWordWrap = 1;
    m_doc.OnViewOptions();
    EXPECT_EQ(m_view->m_nWordWrap, 1);
}

}  // namespace
