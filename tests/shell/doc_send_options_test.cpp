#include "doc_fixture.h"

#include "doc/doc_types.h"
#include "platform/command_ids.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

class DocSendOptions : public DocumentTest {
protected:
    ~DocSendOptions() override
    {
        CZQCheckDoc::SetProcessLauncher({});
        CZQCheckDoc::SetOptionsSheet({});
    }

    // Records the launch and answers it with `sent`.
    void RecordLaunches(bool sent)
    {
        CZQCheckDoc::SetProcessLauncher(
            [this, sent](const QString& program, const QStringList& arguments,
                         std::function<void(bool)> finished) {
                m_program = program;
                m_arguments = arguments;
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
        const char* title;
        int type;
        const char* attached;
    };
    const Case cases[] = {
        {"Untitled", DOCTYPE_AREA, "Untitled.are"},
        {"Notes", DOCTYPE_RTF, "Notes.rtf"},
        {"zone.txt", DOCTYPE_AREA, "zone.txt"},
    };
    RecordLaunches(true);
    for (const Case& c : cases) {
        NewDocument(c.type);
        m_doc.SetTitle(QString::fromUtf8(c.title));
        m_view->insertPlainText(QStringLiteral("#AREA mail~\n"));
        m_doc.OnFileSendMail();
        EXPECT_EQ(m_program, QStringLiteral("xdg-email"));
        ASSERT_EQ(m_arguments.size(), 2);
        EXPECT_EQ(m_arguments[0], QStringLiteral("--attach"));
        EXPECT_EQ(QFileInfo(m_arguments[1]).fileName(), QString::fromUtf8(c.attached));
        EXPECT_TRUE(m_attachment.contains("#AREA mail~")) << c.title;
        EXPECT_EQ(m_doc.GetTitle(), QString::fromUtf8(c.title));
        EXPECT_TRUE(m_doc.GetPathName().isEmpty());
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_EQ(m_doc.m_nType, c.type);
        QDir(QFileInfo(m_arguments[1]).path()).removeRecursively();
    }
    EXPECT_TRUE(Boxes().Messages().empty());
}

TEST_F(DocSendOptions, SendSaysSoWhenNoMailProgramTookTheFile)
{
    RecordLaunches(false);
    NewDocument(DOCTYPE_AREA);
    m_doc.OnFileSendMail();
    ASSERT_EQ(Boxes().Messages().size(), 1u);
    EXPECT_TRUE(Boxes().Messages()[0].text.contains(m_arguments.value(1)));
    EXPECT_TRUE(Boxes().Messages()[0].text.contains(QStringLiteral("mail program")));
    QDir(QFileInfo(m_arguments[1]).path()).removeRecursively();
}

TEST_F(DocSendOptions, SendRunsTheRealProgramWithAnArgumentList)
{
    // A title with shell characters must reach the program as one argument.
    NewDocument(DOCTYPE_AREA);
    m_doc.SetTitle(QStringLiteral("a;b $(x).are"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray("/nonexistent-folder"));
    m_doc.OnFileSendMail();
    QElapsedTimer waited;
    waited.start();
    while (Boxes().Messages().empty() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    qputenv("PATH", path);
    ASSERT_EQ(Boxes().Messages().size(), 1u);
    EXPECT_TRUE(Boxes().Messages()[0].text.contains(QStringLiteral("a;b $(x).are")));
    const QDir temporary(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
    for (const QString& folder : temporary.entryList({QStringLiteral("zqcheck-mail-*")},
                                                     QDir::Dirs)) {
        if (QFile::exists(temporary.filePath(folder + QStringLiteral("/a;b $(x).are"))))
            QDir(temporary.filePath(folder)).removeRecursively();
    }
}

TEST_F(DocSendOptions, OptionsWaitForASheetAndStartAtTheTypesPage)
{
    NewDocument(DOCTYPE_RTF);
    CCmdUI disabled(ID_VIEW_OPTIONS);
    ASSERT_TRUE(m_doc.OnCmdMsg(ID_VIEW_OPTIONS, CommandMessage::Update, &disabled));
    EXPECT_FALSE(disabled.m_bEnabled);

    struct Case {
        int type;
        int page;
    };
    const Case cases[] = {{DOCTYPE_AREA, 1}, {DOCTYPE_TEXT, 1}, {DOCTYPE_OEMTEXT, 1},
                          {DOCTYPE_RTF, 3},  {DOCTYPE_WRITE, 5}, {DOCTYPE_WORD6, 4},
                          {DOCTYPE_EMBEDDED, 3}};
    int shownPage = 0;
    bool accept = true;
    CZQCheckDoc::SetOptionsSheet([&](int page) {
        shownPage = page;
        // The sheet sees the view's wrap mode in the record and may change it.
        m_app.GetTypeOptions(CZQCheckDoc::MapOptionsType(m_doc.m_nType)).m_nWrapMode = 2;
        return accept;
    });
    CCmdUI enabled(ID_VIEW_OPTIONS);
    ASSERT_TRUE(m_doc.OnCmdMsg(ID_VIEW_OPTIONS, CommandMessage::Update, &enabled));
    EXPECT_TRUE(enabled.m_bEnabled);
    for (const Case& c : cases) {
        m_doc.ChangeDocType(c.type, true);
        m_view->m_nWordWrap = 0;
        ASSERT_TRUE(m_doc.OnCmdMsg(ID_VIEW_OPTIONS, CommandMessage::Command, nullptr));
        EXPECT_EQ(shownPage, c.page) << c.type;
        EXPECT_EQ(m_view->m_nWordWrap, 2) << c.type;
    }
    accept = false;
    m_view->m_nWordWrap = 1;
    m_doc.OnViewOptions();
    EXPECT_EQ(m_view->m_nWordWrap, 1);
}

}  // namespace
