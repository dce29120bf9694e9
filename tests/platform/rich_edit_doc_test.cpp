/*
 * Checks CRichEditDoc against real files in a temporary folder: opening, saving, copying, error
 * messages, reloads after a change from outside and the refusal of unsuitable files. The fixture
 * joins one document to one CRichEditView, so text typed into the view marks the document and is
 * what a save writes. Message boxes and file dialogs are scripted: a test queues an answer, acts,
 * then reads the requests recorded. Those records grow through a test, so loops compare counts
 * taken around a step. Watching the disk depends on the event loop, so such a test has to wait
 * before it checks. The last test needs only a view and follows its search.
 */
#include "platform/command_ids.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/rich_edit_doc.h"
#include "platform/rich_edit_view.h"
#include "platform/strings.h"
#include "test_application.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class RichEditDocTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    // The document needs its view before any test loads or saves. With m_bRTF false, files are
    // taken as plain text; the tests of rich text set it to true themselves before they open a
    // file.
    void SetUp() override
    {
        document.SetView(&view);
        document.m_bRTF = false;
    }

    QString PathOf(const QString &name) const { return folder.filePath(name); }

    // Members are destroyed in reverse order: the scripts go first, then the document, then the
    // view it points to, and the folder with its files last. Declaring the document before the
    // view would leave it holding a pointer to a destroyed view.
    QTemporaryDir folder;
    CRichEditView view;
    CRichEditDoc document;
    zq::ScopedMessageBoxScript boxes;
    zq::ScopedFileDialogScript dialogs;
};

TEST_F(RichEditDocTest, OpenAndSaveKeepTheFilesBytes)
{
    const QString path = PathOf("midgaard.are");
    // The sample has CR LF line ends and the byte 0xA0, which is not valid UTF-8 by itself. A load
    // that changed line ends or decoded strictly as UTF-8 would fail the comparison of bytes at
    // the end.
    const QByteArray bytes("#AREA   Midgaard~\r\n#ROOMS\r\n#3001\r\nThe Temple\xA0~\r\n#$\r\n");
    WriteTestFile(path, bytes);
    ASSERT_TRUE(document.OnOpenDocument(path));
    EXPECT_FALSE(document.IsModified());
    view.insertPlainText(QStringLiteral("x"));
    EXPECT_TRUE(document.IsModified()) << "typing marks the document";
    // Undo takes the typed x out again, so the save must give back exactly the bytes that were
    // loaded.
    view.undo();
    ASSERT_TRUE(document.OnSaveDocument(path));
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(ReadTestFile(path), bytes);
    EXPECT_TRUE(boxes.Script().Messages().empty());
}

// Runs each failing path through the real open or save and expects false plus exactly one new box,
// whose text, help id and icon all follow from the message id.
TEST_F(RichEditDocTest, FailuresShowOneMessageNamingTheFile)
{
    // A regular file named plain stands where the path plain/inner.are needs a folder, so that
    // save fails on a path component that is not a directory.
    WriteTestFile(PathOf("plain"), "x");
    const struct {
        QString path;
        bool saving;
        int message;
    } cases[] = {
        {PathOf("missing.are"), false, IDP_FAILED_INVALID_PATH},
        {PathOf("no/such/folder.are"), true, IDP_FAILED_INVALID_PATH},
        {PathOf("plain/inner.are"), true, IDP_FAILED_INVALID_PATH},
        {folder.path(), false, IDP_FAILED_INVALID_PATH},
        {folder.path(), true, IDP_FAILED_INVALID_PATH},
    };
    for (const auto &entry : cases) {
        // Boxes of earlier cases stay in the record, so the count is taken afresh for each case.
        // Exactly one more is allowed: none would be a silent failure, two a failure reported
        // twice.
        const std::size_t before = boxes.Script().Messages().size();
        const bool done = entry.saving ? document.OnSaveDocument(entry.path)
                                       : document.OnOpenDocument(entry.path);
        EXPECT_FALSE(done) << entry.path.toStdString();
        ASSERT_EQ(boxes.Script().Messages().size(), before + 1) << entry.path.toStdString();
        const zq::MessageBoxRequest &message = boxes.Script().Messages().back();
        EXPECT_EQ(message.text, zq::FormatString1(entry.message, entry.path));
        EXPECT_EQ(message.helpId, unsigned(entry.message));
        EXPECT_EQ(message.type, MB_ICONEXCLAMATION);
    }
}

// Builds the exception straight from an errno value and hands it to ReportSaveLoadException, so
// causes that are hard to produce, such as a full folder or a write-protected disk, need no real
// file.
TEST_F(RichEditDocTest, EachSystemErrorGetsTheMessageOfItsCause)
{
    const QString path = QStringLiteral("areas/zone.are");
    const QString invalidPath = QStringLiteral(
        "areas/zone.are\nCannot find this file.\nPlease verify that the correct path and file "
        "name are given.");
    // The direction matters as well as the error: EACCES while opening speaks of reading, EPERM
    // while saving speaks of writing. EISDIR gives the same invalid path text both ways.
    const struct {
        int osError;
        bool saving;
        QString message;
    } cases[] = {
        {ENOENT, false, invalidPath},
        {EISDIR, false, invalidPath},
        {EISDIR, true, invalidPath},
        {EACCES, false,
         QStringLiteral("Unable to read from areas/zone.are.\nYou do not have permission to "
                        "read this file.")},
        {EPERM, true,
         QStringLiteral("Unable to write to areas/zone.are.\nThe file is read-only, or you do "
                        "not have permission to write to it or to its folder.")},
        {EROFS, true,
         QStringLiteral("Unable to write to areas/zone.are.\nThe disk is write-protected.\n"
                        "A file cannot be saved on a write-protected disk.")},
        {ETXTBSY, true,
         QStringLiteral("The document areas/zone.are is in use by another application and "
                        "cannot be accessed.")},
        {EWOULDBLOCK, false,
         QStringLiteral("The document areas/zone.are is in use by another application and "
                        "cannot be accessed.")},
        {EMFILE, false,
         QStringLiteral("Unable to open areas/zone.are.  There are too many files already "
                        "open.")},
        {EMLINK, true,
         QStringLiteral("Unable to create areas/zone.are. This folder is full. Use another "
                        "folder or delete some files from this folder.")},
    };
    for (const auto &entry : cases) {
        const CFileException error = CFileException::FromOsError(entry.osError, path);
        document.ReportSaveLoadException(path, &error, entry.saving, IDP_FAILED_TO_OPEN_DOC);
        // Calling back() on an empty record would be undefined, so the test stops here if no box
        // was shown.
        ASSERT_FALSE(boxes.Script().Messages().empty());
        EXPECT_EQ(boxes.Script().Messages().back().text, entry.message)
            << "errno " << entry.osError;
    }
}

TEST_F(RichEditDocTest, UnreadableFileSaysSo)
{
    // The superuser can read a file whatever its mode, so the open would succeed and the test
    // would fail for no fault of the document.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const QString path = PathOf("locked.are");
    WriteTestFile(path, "#AREA x~\n");
    // Leaves the owner with write permission only. The file exists and its path is valid, so the
    // refusal must come from the missing read permission.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    EXPECT_FALSE(document.OnOpenDocument(path));
    ASSERT_EQ(boxes.Script().Messages().size(), 1u);
    EXPECT_EQ(boxes.Script().Messages()[0].text, zq::FormatString1(IDP_FAILED_ACCESS_READ, path));
}

// A file opened as rich text that holds no RTF must fail before it touches the window: the old
// text and the modified flag both survive.
TEST_F(RichEditDocTest, UnreadableRichTextIsAnUnexpectedFormat)
{
    view.setPlainText(QStringLiteral("kept"));
    // Set after the text, so that the flag checked at the end is this one and not whatever
    // setPlainText left.
    document.SetModifiedFlag(true);
    const QString path = PathOf("notes.rtf");
    WriteTestFile(path, "plain words");
    document.m_bRTF = true;
    EXPECT_FALSE(document.OnOpenDocument(path));
    ASSERT_EQ(boxes.Script().Messages().size(), 1u);
    EXPECT_EQ(boxes.Script().Messages()[0].text, zq::LoadString(IDP_FAILED_INVALID_FORMAT));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("kept"));
    EXPECT_TRUE(document.IsModified());
}

TEST_F(RichEditDocTest, SaveAsAsksForANameAndTakesIt)
{
    view.setPlainText(QStringLiteral("#$"));
    // With no path yet, the title is what the dialog offers as the file name.
    document.SetTitle(QStringLiteral("Document"));
    // The answer must be queued before the save, because DoFileSave asks within the call.
    dialogs.Script().QueueCancel();
    EXPECT_FALSE(document.DoFileSave()) << "an untitled document asks, and may be cancelled";
    ASSERT_EQ(dialogs.Script().Requests().size(), 1u);
    EXPECT_FALSE(dialogs.Script().Requests()[0].open);
    EXPECT_EQ(dialogs.Script().Requests()[0].title, zq::LoadString(IDS_SAVE_FILE_TITLE));
    EXPECT_EQ(dialogs.Script().Requests()[0].fileName, QStringLiteral("Document"));

    const QString path = PathOf("new.are");
    dialogs.Script().QueueAccept(path, 1);
    // This time the save goes through the command route that a menu or key would use, not through
    // DoFileSave directly. The accepted path then becomes the document's own, and its last part
    // becomes the title.
    EXPECT_TRUE(document.OnCmdMsg(ID_FILE_SAVE, CommandMessage::Command, nullptr));
    EXPECT_EQ(document.GetPathName(), path);
    EXPECT_EQ(document.GetTitle(), QStringLiteral("new.are"));
    EXPECT_EQ(ReadTestFile(path), QByteArray("#$"));
}

// A copy is written under another name while the document stays tied to its first file, which
// keeps its old contents. The document therefore still counts as modified.
TEST_F(RichEditDocTest, SaveCopyAsKeepsNameAndModifiedFlag)
{
    const QString path = PathOf("area.are");
    WriteTestFile(path, "old");
    ASSERT_TRUE(document.OnOpenDocument(path));
    document.SetPathName(path);
    view.insertPlainText(QStringLiteral("new "));
    const QString copy = PathOf("copy.are");
    dialogs.Script().QueueAccept(copy, 1);
    // The empty name makes DoSave ask for one; false tells it not to take the chosen name as the
    // document's own.
    ASSERT_TRUE(document.DoSave(QString(), false));
    EXPECT_EQ(dialogs.Script().Requests()[0].title, zq::LoadString(IDS_SAVE_FILE_COPY_TITLE));
    EXPECT_EQ(document.GetPathName(), path);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(ReadTestFile(copy), QByteArray("new old"));
    EXPECT_EQ(ReadTestFile(path), QByteArray("old"));
}

TEST_F(RichEditDocTest, SaveModifiedAsksYesNoCancel)
{
    const QString path = PathOf("area.are");
    WriteTestFile(path, "old");
    ASSERT_TRUE(document.OnOpenDocument(path));
    document.SetPathName(path);
    EXPECT_TRUE(document.SaveModified());
    EXPECT_TRUE(boxes.Script().Messages().empty()) << "an unchanged document is not asked";

    // The caret is at the start after loading, so the text becomes "new old".
    view.insertPlainText(QStringLiteral("new "));
    const struct {
        int answer;
        bool result;
        QByteArray onDisk;
    } cases[] = {
        {IDCANCEL, false, "old"},
        {IDNO, true, "old"},
        {IDYES, true, "new old"},
    };
    // The order of the cases matters. Cancel and No leave the text unsaved, so the next case is
    // asked again; Yes saves it and would leave nothing to ask about, so it comes last.
    for (const auto &entry : cases) {
        boxes.Script().QueueAnswer(entry.answer);
        EXPECT_EQ(document.SaveModified(), entry.result) << entry.answer;
        EXPECT_EQ(ReadTestFile(path), entry.onDisk) << entry.answer;
        const zq::MessageBoxRequest &asked = boxes.Script().Messages().back();
        EXPECT_EQ(asked.text, QStringLiteral("Save changes to area.are?"));
        EXPECT_EQ(asked.type, MB_YESNOCANCEL);
    }
}

// Another program changes the open file; Save asks before it writes over that change.
TEST_F(RichEditDocTest, SavingOverAFileChangedOnDiskAsksFirst)
{
    // These are the indexes of the buttons in the order of the labels checked below: Overwrite,
    // Reload, Cancel.
    constexpr int kOverwrite = 0;
    constexpr int kReload = 1;
    constexpr int kCancel = 2;
    // Overwrite saves and needs one answer. Reload asks a second question before it drops what was
    // typed: Yes takes the text on disk, No keeps the window as it was. Where the window is kept,
    // the document stays modified and the next save must ask again.
    const struct {
        const char *name;
        std::vector<int> answers;  // the choice, then the second question's answer
        bool saved;
        QByteArray onDisk;  // after the save, and a reload when there is one
        QString inWindow;
        bool modified;
        bool asksAgain;
    } cases[] = {
        {"overwrite", {kOverwrite}, true, "mine theirs", "mine theirs", false, false},
        {"cancel", {kCancel}, false, "their new text", "mine theirs", true, true},
        {"reload", {kReload, IDYES}, false, "their new text", "their new text", false, false},
        {"reload refused", {kReload, IDNO}, false, "their new text", "mine theirs", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf("zone.are");
        WriteTestFile(path, "theirs");
        ASSERT_TRUE(document.OnOpenDocument(path));
        document.SetPathName(path);
        view.insertPlainText(QStringLiteral("mine "));
        // Written after the load without the document's knowledge. It differs from the loaded file
        // in length too, 14 bytes against 6, so the change does not show in the file's time alone.
        WriteTestFile(path, "their new text");
        for (const int answer : c.answers)
            boxes.Script().QueueAnswer(answer);
        // The choices of earlier cases stay recorded, so only the difference counts.
        const std::size_t asked = boxes.Script().Choices().size();
        EXPECT_EQ(document.DoFileSave(), c.saved);
        ASSERT_EQ(boxes.Script().Choices().size(), asked + 1);
        const zq::ChoiceRequest &choice = boxes.Script().Choices().back();
        EXPECT_TRUE(
            choice.text.startsWith(document.GetPathName() + " has been changed by another"));
        EXPECT_EQ(choice.buttonLabels, (QStringList{"&Overwrite", "&Reload", "Cancel"}));
        EXPECT_EQ(choice.cancelButton, kCancel);
        // Lets work that waits for the event loop run first, so that the checks see the settled
        // state and a further question could not hide.
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxes.Script().ScriptUsedUp());
        EXPECT_EQ(ReadTestFile(path), c.onDisk);
        EXPECT_EQ(view.toPlainText(), c.inWindow);
        EXPECT_EQ(document.IsModified(), c.modified);
        // The question comes back only while the change on disk has not been taken in.
        const std::size_t before = boxes.Script().Choices().size();
        // After a cancel or a refused reload the next save asks once more and is told to
        // overwrite. The other cases queue nothing, since no question may come.
        if (c.asksAgain)
            boxes.Script().QueueAnswer(kOverwrite);
        EXPECT_TRUE(document.DoFileSave());
        EXPECT_EQ(boxes.Script().Choices().size(), before + (c.asksAgain ? 1 : 0));
    }
}

// Saves twice in a row, then once more after the file is gone. The document's own earlier save
// must not count as an outside change, and a removed file holds nothing to lose, so it is simply
// written again.
TEST_F(RichEditDocTest, AFileRemovedOrUnchangedIsSavedWithoutAQuestion)
{
    const QString path = PathOf("zone.are");
    WriteTestFile(path, "old");
    ASSERT_TRUE(document.OnOpenDocument(path));
    document.SetPathName(path);
    view.insertPlainText(QStringLiteral("new "));
    EXPECT_TRUE(document.DoFileSave());
    // The caret stands after the text just inserted, so this lands between "new " and "old".
    view.insertPlainText(QStringLiteral("again "));
    EXPECT_TRUE(document.DoFileSave());
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(document.DoFileSave());
    EXPECT_EQ(ReadTestFile(path), QByteArray("new again old"));
    EXPECT_TRUE(boxes.Script().Choices().empty());
}

// The watcher offers to reload an unmodified document whose file changed; a modified one
// waits for the next save's question.
TEST_F(RichEditDocTest, AChangeOnDiskOffersAReloadWhenTheWindowHoldsNoChanges)
{
    const QString path = PathOf("zone.are");
    WriteTestFile(path, "first");
    ASSERT_TRUE(document.OnOpenDocument(path));
    document.SetPathName(path);
    // Runs the event loop for up to 100 turns of 50 ms, about five seconds, until the box appears.
    // The final test is for equality, so more boxes than expected fail as well.
    const auto waitForBox = [&](std::size_t count) {
        for (int turn = 0; turn < 100 && boxes.Script().Messages().size() < count; ++turn)
            QTest::qWait(50);
        return boxes.Script().Messages().size() == count;
    };
    WriteTestFile(path, "second version");
    // Queued after the write but before any event runs, so the answer is ready when the watcher's
    // question comes.
    boxes.Script().QueueAnswer(IDYES);
    ASSERT_TRUE(waitForBox(1));
    EXPECT_EQ(boxes.Script().Messages().back().text,
              document.GetPathName()
                  + " has been changed by another program. Reload it from "
                    "the disk?");
    EXPECT_EQ(view.toPlainText(), QStringLiteral("second version"));
    EXPECT_FALSE(document.IsModified());

    // Our own save is no change of another program's.
    view.insertPlainText(QStringLiteral("ours "));
    ASSERT_TRUE(document.DoFileSave());
    // Gives the watcher half a second to notice the save. The count must stay at 1, the box of the
    // reload above.
    QTest::qWait(500);
    EXPECT_EQ(boxes.Script().Messages().size(), 1u);

    // Declined, the change is not offered again; and a modified window is not asked.
    WriteTestFile(path, "third, declined");
    // No leaves the window's text as it was, though the file now holds something else.
    boxes.Script().QueueAnswer(IDNO);
    ASSERT_TRUE(waitForBox(2));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("ours second version"));
    view.insertPlainText(QStringLiteral("typed "));
    WriteTestFile(path, "fourth and longer");
    // The document is modified now, so the wait must end with the same two boxes.
    QTest::qWait(500);
    EXPECT_EQ(boxes.Script().Messages().size(), 2u);
}

// Each refused file must leave the loaded text in the window. Regular files of modest size and
// missing ones pass OpenRefusal with an empty answer; a missing file is reported by the open
// itself.
TEST_F(RichEditDocTest, DevicesPipesAndFilesBeyondAQuarterOfMemoryAreRefused)
{
    WriteTestFile(PathOf("zone.are"), "kept");
    ASSERT_TRUE(document.OnOpenDocument(PathOf("zone.are")));
    const QString pipe = PathOf("pipe");
    // Opening a pipe for reading blocks until something opens it for writing. Nothing does here,
    // so the test would hang if the refusal came only after such an open.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Physical memory in bytes, as pages times page size, so the limit follows the machine the
    // test runs on.
    const qint64 memory = qint64(::sysconf(_SC_PHYS_PAGES)) * qint64(::sysconf(_SC_PAGESIZE));
    const QString huge = PathOf("huge.are");
    WriteTestFile(huge, "");
    // Stretches the empty file to one byte over the limit without writing data. With 16 GiB of
    // memory that is 4294967297 bytes. A file system may not allow such a size, and then the case
    // is skipped.
    const bool sparse = ::truncate(QFile::encodeName(huge).constData(), memory / 4 + 1) == 0;
    // The huge file has to stay last, because the check after the loop takes the last box to be
    // about it.
    const struct {
        QString path;
        QString start;
    } cases[] = {
        {"/dev/zero", "/dev/zero is not a regular file but a device"},
        {pipe, pipe + " is not a regular file"},
        {huge, huge + " is "},
    };
    for (const auto &c : cases) {
        if (c.path == huge && !sparse)
            continue;
        EXPECT_FALSE(document.OnOpenDocument(c.path)) << c.path.toStdString();
        const QString text = boxes.Script().Messages().back().text;
        EXPECT_TRUE(text.startsWith(c.start)) << text.toStdString();
        EXPECT_EQ(view.toPlainText(), QStringLiteral("kept"));
    }
    if (sparse) {
        const QString text = boxes.Script().Messages().back().text;
        EXPECT_TRUE(text.contains(QStringLiteral("(%1 bytes)").arg(memory / 4 + 1)))
            << text.toStdString();
    }
    EXPECT_TRUE(CRichEditDoc::OpenRefusal(PathOf("zone.are")).isEmpty());
    EXPECT_TRUE(CRichEditDoc::OpenRefusal(PathOf("missing.are")).isEmpty());
}

// Saving over a file without write permission first explains the reason in an information box,
// then offers the Save As dialog. The file itself stays as it was.
TEST_F(RichEditDocTest, SavingAReadOnlyFileSaysWhyBeforeSaveAs)
{
    const QString path = PathOf("zone.are");
    WriteTestFile(path, "theirs");
    ASSERT_TRUE(document.OnOpenDocument(path));
    document.SetPathName(path);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    // QTemporaryDir makes a folder that only its owner may enter. A child that has given up its
    // rights must get in to reach the file, but must not be able to write in the folder.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    // Permissions bind the superuser only once it gives up its rights, in a child.
    const auto saveWithoutRights = [&] {
        // The group goes first: once the user id is no longer the superuser's, the process may not
        // change its group.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 100;
        dialogs.Script().QueueCancel();
        if (document.DoFileSave())
            return 1;
        if (boxes.Script().Messages().size() != 1 || dialogs.Script().Requests().size() != 1)
            return 2;
        const zq::MessageBoxRequest &box = boxes.Script().Messages().front();
        const QString expected = zq::FormatString1(IDP_FAILED_ACCESS_WRITE, document.GetPathName())
            + "\nChoose another name to save it under.";
        return box.text == expected && (box.type & MB_ICONMASK) == MB_ICONINFORMATION ? 0 : 3;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child without running destructors or exit handlers. A normal return would go
    // on with the test run in both processes and remove the temporary folder while the parent
    // still needs it.
    if (child == 0)
        ::_exit(saveWithoutRights());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so a crash fails here and is not read as a
    // result.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100)
        GTEST_SKIP() << "cannot give up the superuser's rights";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved, 2: not asked as expected, 3: other text";
    EXPECT_EQ(ReadTestFile(path), QByteArray("theirs"));
}

// Looks at the document from inside the load: at each contentsChanged signal the title must
// already be the file's and the flag must be clear, not only once the load has ended.
TEST_F(RichEditDocTest, WhileATextLoadsTheTitleNamesItsFileUnmodified)
{
    document.SetTitle(QStringLiteral("Untitled"));
    document.m_bRTF = true;
    const QString path = PathOf("long.rtf");
    WriteTestFile(path, "{\\rtf1 " + QByteArray("words\\par ").repeated(50) + "}");
    std::vector<std::pair<QString, bool>> seen;
    const QMetaObject::Connection watching =
        QObject::connect(view.document(), &QTextDocument::contentsChanged,
                         [&] { seen.emplace_back(document.GetTitle(), document.IsModified()); });
    ASSERT_TRUE(document.OnOpenDocument(path));
    // The handler refers to locals of this test, so it must not outlive them.
    QObject::disconnect(watching);
    // Without this, a load that sent no signal would pass the loop below unchecked.
    ASSERT_FALSE(seen.empty());
    for (const auto &[title, modified] : seen) {
        EXPECT_EQ(title, QStringLiteral("long.rtf"));
        EXPECT_FALSE(modified);
    }
    EXPECT_FALSE(document.IsModified());
}

TEST_F(RichEditDocTest, FindGoesOnceRoundTheTextThenReportsTheEnd)
{
    // A view that counts the searches that reached their end.
    class CountingView : public CRichEditView {
    public:
        void OnTextNotFound(const QString &text) override { notFound.push_back(text); }
        QStringList notFound;
    } search;
    search.setPlainText(QStringLiteral("Load_rooms load_ROOMS xload_rooms"));
    // The caret is at the end of the first word. The matches of any case start at 0, 11 and 23,
    // but the one at 23 follows an x and is no whole word. So the search gives 11, wraps to 0 and
    // then ends at its origin.
    search.SetSel(10, 10);
    ASSERT_TRUE(search.FindText(QStringLiteral("load_rooms"), false, true));
    EXPECT_EQ(search.textCursor().selectionStart(), 11);
    ASSERT_TRUE(search.FindText(QStringLiteral("load_rooms"), false, true));
    EXPECT_EQ(search.textCursor().selectionStart(), 0) << "wrapped to the start";
    EXPECT_FALSE(search.FindText(QStringLiteral("load_rooms"), false, true))
        << "the search stops where it began";
    EXPECT_TRUE(search.FindText(QStringLiteral("load_rooms"), true, false));
    EXPECT_EQ(search.textCursor().selectionStart(), 23) << "case and part words";

    // Repeats the last search, which matches case and has its only match at 23. The first repeat
    // goes round and reports the end; the second starts anew and finds 23 again, so a single
    // report remains.
    search.OnEditRepeat();
    search.OnEditRepeat();
    EXPECT_EQ(search.notFound, QStringList{QStringLiteral("load_rooms")});
}

}  // namespace
