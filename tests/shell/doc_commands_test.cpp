/*
 * Checks how a new document gets its type, and how the Open and Save As dialogs are set up and
 * what their answers change. The commands run against a real application object, while scripts
 * answer the file dialog and a handler answers the New dialog. A test queues its answer first,
 * runs the command, then reads the request the dialog received and the state the application kept.
 * That state carries over from one command to the next, so the order of calls inside a test
 * matters.
 */
#include "../platform/test_application.h"
#include "app/app_file_commands.h"
#include "app/zqcheck_app.h"
#include "dialogs/new_type_dialog.h"
#include "doc/doc_types.h"
#include "doc/file_commands.h"
#include "doc/zqcheck_doc.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

class DocCommands : public ::testing::Test {
protected:
    // Runs once before the first fixture object is built, so EnsureApplication has been called by
    // the time m_app and the scripts are constructed.
    static void SetUpTestSuite() { EnsureApplication(); }

    // The handler set by AnswerNewDialog captures this fixture and counts in m_newDialogs, so it
    // is cleared before the fixture goes.
    ~DocCommands() override { SetNewTypeDialogHandler({}); }

    // Answers the New dialog with `row`, or cancels it when there is none.
    void AnswerNewDialog(std::optional<int> row)
    {
        // The count goes up before the check for a cancel, so a cancelled dialog counts as shown.
        // On a cancel, selection keeps the value it came with.
        SetNewTypeDialogHandler([this, row](int &selection) {
            ++m_newDialogs;
            if (!row)
                return false;
            selection = *row;
            return true;
        });
    }

    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(name);
        WriteTestFile(path, bytes);
        return path;
    }

    // Reads the type from the document itself; m_nTypeForNew is only what the application holds
    // for the next one.
    int DocumentType() const { return m_app.GetDocument()->m_nType; }

    CZQCheckApp m_app;
    zq::ScopedMessageBoxScript m_boxes;
    zq::ScopedFileDialogScript m_dialogs;
    QTemporaryDir m_folder;
    int m_newDialogs = 0;
};

TEST_F(DocCommands, FirstDocumentTakesItsTypeFromTheCommandLine)
{
    struct Case {
        const char *file;  // written into the folder unless empty
        QByteArray bytes;
        bool textOnly;
        bool missing;
        int type;
    };
    // A file that is missing has no say: gone.rtf gives an area. Text-only wins over content:
    // notes.rtf and notes2.rtf hold the same bytes, but the second gives text.
    const Case cases[] = {
        {"", "", false, false, DOCTYPE_AREA},
        {"", "", true, false, DOCTYPE_TEXT},
        {"notes.rtf", "{\\rtf1 x}", false, false, DOCTYPE_RTF},
        {"notes2.rtf", "{\\rtf1 x}", true, false, DOCTYPE_TEXT},
        {"zone.are", "#AREA z~\n", false, false, DOCTYPE_AREA},
        {"gone.rtf", "", false, true, DOCTYPE_AREA},
    };
    for (const Case &c : cases) {
        // A fresh application for each row keeps one row's type and startup command out of the
        // next.
        CZQCheckApp app;
        app.m_startupCommand.m_bTextOnly = c.textOnly;
        // Rows without a file leave the startup name untouched. For a missing file the path is
        // made but nothing is written there.
        if (QByteArray(c.file).size() > 0) {
            app.m_startupCommand.m_strFileName = c.missing
                ? m_folder.filePath(QString::fromUtf8(c.file))
                : Write(QString::fromUtf8(c.file), c.bytes);
        }
        // With asking turned off the type must be settled without the dialog. The handler still
        // gives a valid answer, so a dialog shown by mistake appears as a count above 0.
        app.m_bAskNewType = false;
        AnswerNewDialog(0);
        ASSERT_TRUE(OnFileNew(app)) << c.file;
        EXPECT_EQ(app.m_nTypeForNew, c.type) << c.file << c.textOnly;
        EXPECT_EQ(app.GetDocument()->m_nType, c.type) << c.file << c.textOnly;
        EXPECT_EQ(m_newDialogs, 0);
    }
}

TEST_F(DocCommands, LaterNewDocumentsAskForTheirType)
{
    struct Case {
        std::optional<int> row;
        bool textOnlyAfter;
        int type;
    };
    // Row -1 is a dialog accepted with nothing selected; it gives text, as row 2 does.
    const Case cases[] = {
        {0, false, DOCTYPE_AREA},
        {1, false, DOCTYPE_RTF},
        {2, true, DOCTYPE_TEXT},
        {-1, true, DOCTYPE_TEXT},
    };
    for (const Case &c : cases) {
        m_app.m_bAskNewType = true;
        // Set again for each row, so the false expected after rows 0 and 1 proves that choosing
        // area or rich text clears it.
        m_app.m_startupCommand.m_bTextOnly = true;
        AnswerNewDialog(c.row);
        ASSERT_TRUE(OnFileNew(m_app));
        EXPECT_EQ(DocumentType(), c.type);
        EXPECT_EQ(m_app.m_startupCommand.m_bTextOnly, c.textOnlyAfter);
    }
    EXPECT_EQ(m_newDialogs, 4);

    // A cancel must change nothing: the type for new documents, the open document and the
    // text-only flag all keep their values.
    AnswerNewDialog(std::nullopt);
    m_app.m_nTypeForNew = DOCTYPE_TEXT;
    EXPECT_FALSE(OnFileNew(m_app));
    EXPECT_EQ(m_app.m_nTypeForNew, DOCTYPE_TEXT);
    EXPECT_EQ(DocumentType(), DOCTYPE_TEXT);
    EXPECT_TRUE(m_app.m_startupCommand.m_bTextOnly);
}

TEST_F(DocCommands, OpenOffersTheOpenListAndRemembersTheFilter)
{
    const QString path = Write(QStringLiteral("dos.txt"), "\xB3 line\r\n");
    // Filter numbers start at 1, so answer 4 is filters[3], the MS-DOS format, and answer 5 is
    // filters[4].
    m_dialogs.Script().QueueAccept(path, 4);
    ASSERT_TRUE(OnFileOpen(m_app));
    const zq::FileDialogRequest &request = m_dialogs.Script().Requests().back();
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.title, QStringLiteral("Open"));
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.defaultExtension, QStringLiteral(".are"));
    EXPECT_TRUE(request.flags & OFN_FILEMUSTEXIST);
    EXPECT_TRUE(request.flags & OFN_HIDEREADONLY);
    ASSERT_EQ(request.filters.size(), 5u);
    EXPECT_EQ(request.filters[3].text, QStringLiteral("Text Documents - MS-DOS Format (*.txt)"));
    EXPECT_EQ(request.filters[4].text, QStringLiteral("All Documents (*.*)"));

    // The chosen filter makes this OEM text. m_bOpenAsOem is false once the open is over, so the
    // choice does not leak into the next one.
    EXPECT_EQ(DocumentType(), DOCTYPE_OEMTEXT);
    EXPECT_FALSE(m_app.m_bOpenAsOem);
    EXPECT_EQ(m_app.m_nOpenFilter, 4);
    EXPECT_EQ(m_app.GetDocument()->GetPathName(), path);

    // The same file again: the dialog now starts at the remembered filter 4 with that filter's
    // extension, and under "All Documents" the file opens as plain text.
    m_dialogs.Script().QueueAccept(path, 5);
    ASSERT_TRUE(OnFileOpen(m_app));
    EXPECT_EQ(m_dialogs.Script().Requests().back().filterIndex, 4);
    EXPECT_EQ(m_dialogs.Script().Requests().back().defaultExtension, QStringLiteral(".txt"));
    EXPECT_EQ(DocumentType(), DOCTYPE_TEXT);
    EXPECT_EQ(m_app.m_nOpenFilter, 5);

    // No answer is queued here, so the open fails and the remembered filter stays at 5.
    EXPECT_FALSE(OnFileOpen(m_app));
    EXPECT_EQ(m_app.m_nOpenFilter, 5);
}

TEST_F(DocCommands, SaveDialogStartsAtTheTypeOrTheAreaType)
{
    struct Case {
        std::optional<int> type;
        int index;
        const char *extension;
    };
    // Types without an entry of their own in the save list, and no type at all, start at the area
    // entry.
    const Case cases[] = {
        {std::nullopt, 1, ".are"}, {DOCTYPE_AREA, 1, ".are"},    {DOCTYPE_RTF, 2, ".rtf"},
        {DOCTYPE_TEXT, 3, ".txt"}, {DOCTYPE_OEMTEXT, 4, ".txt"}, {DOCTYPE_WRITE, 1, ".are"},
        {DOCTYPE_ALL, 1, ".are"},
    };
    for (const Case &c : cases) {
        int type = c.type.value_or(-1);
        QString name = QStringLiteral("start.name");
        // Nothing is queued, so the call returns false and must leave the name as it was. The -1
        // in type is never passed on, as a row without a type hands over a null pointer.
        EXPECT_FALSE(AskFileName(name, 61441, 0, false, c.type ? &type : nullptr));
        const zq::FileDialogRequest &request = m_dialogs.Script().Requests().back();
        EXPECT_EQ(request.filterIndex, c.index) << c.type.value_or(-1);
        EXPECT_EQ(request.defaultExtension, QString::fromUtf8(c.extension));
        EXPECT_EQ(request.fileName, QStringLiteral("start.name"));
        EXPECT_EQ(request.title, QStringLiteral("Save As"));
        EXPECT_EQ(name, QStringLiteral("start.name"));
    }
    int type = DOCTYPE_AREA;
    QString name;
    m_dialogs.Script().QueueAccept(QStringLiteral("chosen.txt"), 4);
    // The type goes both ways: area goes in to choose the starting entry, and OEM text comes out
    // because entry 4 was accepted.
    ASSERT_TRUE(AskFileName(name, 61444, OFN_PATHMUSTEXIST, false, &type));
    EXPECT_EQ(name, QStringLiteral("chosen.txt"));
    EXPECT_EQ(type, DOCTYPE_OEMTEXT);
    // The entry chosen for saving is not remembered as the filter for opening.
    EXPECT_EQ(m_app.m_nOpenFilter, 1);
}

}  // namespace
