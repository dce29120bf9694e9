/*
 * Checks what DoSave does: the name and type it proposes, the questions it asks before content is
 * lost, and what remains on disk and in the document when a write fails. Answers are queued in
 * Boxes() and Dialogs() before the call, and the requests recorded there are compared afterwards.
 * An empty path makes DoSave ask for a file name, and a file dialog without a queued answer ends
 * as cancelled. Write failures come from document subclasses whose GetFile returns a file object
 * that throws, or from a FailingDisk that lasts for one block.
 */
#include "../support/failing_disk.h"
#include "doc_fixture.h"

#include "doc/doc_types.h"
#include "platform/strings.h"

#include <cerrno>
#include <unistd.h>

namespace {

using DocSave = DocumentTest;

// Id of the text that warns about lost formatting; the expected message is built from it and the
// document's title.
constexpr int kTextOnlyWarning = 112;

// Writes half of what it is given, then reports a full disk.
class FailingFile : public CProgressFile {
public:
    using CProgressFile::CProgressFile;
    // Some bytes do get through before the exception, so a save that wrote directly into the
    // target would leave it visibly cut short.
    void Write(const void *buffer, std::uint32_t count) override
    {
        CProgressFile::Write(buffer, count / 2);
        throw CFileException(CFileException::diskFull, ENOSPC, GetFilePath());
    }
};

// Loads normally and fails only when saving, so a test can open a real file before its save
// breaks.
class FailingSaveDoc : public CZQCheckDoc {
public:
    using CZQCheckDoc::CZQCheckDoc;
    std::unique_ptr<CFile> GetFile(const QString &path, unsigned openFlags,
                                   CFileException *error) override
    {
        // A read is recognised by the absence of both write flags; only the other opens get the
        // failing file.
        if ((openFlags & (CFile::modeWrite | CFile::modeReadWrite)) == 0)
            return CZQCheckDoc::GetFile(path, openFlags, error);
        auto file = std::make_unique<FailingFile>(nullptr);
        if (!file->Open(path, openFlags, error))
            return nullptr;
        return file;
    }
};

// A space, '#', '%', ';', '/' and '\' each end the proposed name, while a dot does not:
// "first.draft" keeps its dot and becomes "first.draft.are".
TEST_F(DocSave, UntitledSavesProposeTheTitleCutBeforeTheFirstStopCharacter)
{
    struct Case {
        const char *title;
        int type;
        const char *proposed;
    };
    const Case cases[] = {
        {"Untitled", DOCTYPE_AREA, "Untitled.are"},
        {"My Area", DOCTYPE_AREA, "My.are"},
        {"a#b c", DOCTYPE_AREA, "a.are"},
        {"x%y", DOCTYPE_AREA, "x.are"},
        {"p;q", DOCTYPE_RTF, "p.rtf"},
        {"d/e", DOCTYPE_TEXT, "d.txt"},
        {"b\\c", DOCTYPE_AREA, "b.are"},
        {"first.draft", DOCTYPE_AREA, "first.draft.are"},
    };
    for (const Case &c : cases) {
        NewDocument(c.type);
        m_doc.SetTitle(QString::fromUtf8(c.title));
        // No answer is queued, so the dialog is cancelled and DoSave returns false. The request is
        // recorded all the same, and that is what the test needs.
        EXPECT_FALSE(m_doc.DoSave(QString())) << c.title;
        ASSERT_FALSE(Dialogs().Requests().empty());
        EXPECT_EQ(Dialogs().Requests().back().fileName, QString::fromUtf8(c.proposed));
    }
}

TEST_F(DocSave, SaveAsDialogOffersTheSaveListAtTheCurrentType)
{
    NewDocument(DOCTYPE_RTF);
    EXPECT_FALSE(m_doc.DoSave(QString()));
    const zq::FileDialogRequest &request = Dialogs().Requests().back();
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.title, QStringLiteral("Save As"));
    // Filter numbers start at 1, while the filters list starts at 0: number 1 is filters[0], the
    // area type, and number 2 is rich text.
    EXPECT_EQ(request.filterIndex, 2);
    EXPECT_EQ(request.defaultExtension, QStringLiteral(".rtf"));
    ASSERT_EQ(request.filters.size(), 4u);
    EXPECT_EQ(request.filters[0].text, QStringLiteral("ZQ Area File (*.are)"));
    EXPECT_TRUE(request.flags & OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(request.flags & OFN_PATHMUSTEXIST);
}

TEST_F(DocSave, CancelledSaveAsChangesNothing)
{
    NewDocument(DOCTYPE_AREA);
    // The insert marks the document as modified, so that the cancelled save has a flag it could
    // wrongly clear.
    m_view->insertPlainText(QStringLiteral("#AREA x~\n"));
    ASSERT_TRUE(m_doc.IsModified());
    EXPECT_FALSE(m_doc.DoSave(QString()));
    EXPECT_EQ(m_doc.m_nType, DOCTYPE_AREA);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.GetPathName().isEmpty());
}

TEST_F(DocSave, SaveAsInAnotherTypeWritesItAndMovesTheOptions)
{
    NewDocument(DOCTYPE_AREA);
    m_view->setPlainText(QStringLiteral("Hello"));
    const QString path = m_folder.filePath(QStringLiteral("hello.rtf"));
    // The answer picks filter 2. The type follows from it, and the save has to switch the document
    // to rich text before writing.
    Dialogs().QueueAccept(path, 2);
    // Cleared so that only the bar changes caused by the save are compared below.
    m_frame.m_bars.clear();
    ASSERT_TRUE(m_doc.DoSave(QString()));
    EXPECT_EQ(m_doc.m_nType, DOCTYPE_RTF);
    EXPECT_TRUE(m_doc.m_bRTF);
    EXPECT_EQ(m_doc.GetPathName(), path);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(Read(path).startsWith("{\\rtf"));
    // The options of the area type are put away first, then those of rich text are taken up.
    EXPECT_EQ(m_frame.m_bars, (std::vector<std::pair<int, int>>{{0, 2}, {1, 4}}));
}

TEST_F(DocSave, SaveCopyAsKeepsNameTypeAndModifiedFlag)
{
    const QString original = Write(QStringLiteral("zone.are"), "#AREA zone~\n");
    ASSERT_TRUE(Open(original));
    m_view->insertPlainText(QStringLiteral("edit "));
    ASSERT_TRUE(m_doc.IsModified());
    const QString copy = m_folder.filePath(QStringLiteral("copy.rtf"));
    Dialogs().QueueAccept(copy, 2);
    // The false argument turns Save As into Save Copy As: the file is written, but the document
    // does not take over its name or type.
    ASSERT_TRUE(m_doc.DoSave(QString(), false));
    EXPECT_EQ(Dialogs().Requests().back().title, QStringLiteral("Save Copy As"));
    // The proposal is the document's full path, not a name made from the title as for an untitled
    // document.
    EXPECT_EQ(Dialogs().Requests().back().fileName, original);
    EXPECT_TRUE(Read(copy).startsWith("{\\rtf"));
    EXPECT_EQ(m_doc.GetPathName(), original);
    // The copy was written as rich text, so the document must be back at its own type and flag
    // afterwards.
    EXPECT_EQ(m_doc.m_nType, DOCTYPE_AREA);
    EXPECT_FALSE(m_doc.m_bRTF);
    // The edit is only in the copy, not in the document's own file, so the document still counts
    // as modified.
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(Read(original), QByteArray("#AREA zone~\n"));
}

// Each row answers the question with one button: 3 cancels, 2 and 0 write plain text over the
// file, and 1 leads to a Save As dialog for rich text.
TEST_F(DocSave, FormattedTextInAPlainTypeAsksHowToSave)
{
    const QByteArray before("#AREA bold~\n");
    struct Case {
        int button;
        bool saved;
        int typeAfter;
        bool dialogShown;
    };
    const Case cases[] = {
        {3, false, DOCTYPE_AREA, false},
        {2, true, DOCTYPE_AREA, false},
        {1, true, DOCTYPE_RTF, true},
        {0, true, DOCTYPE_AREA, false},
    };
    for (const Case &c : cases) {
        // Every button gets a file of its own, such as bold3.are, so one case cannot change what
        // the next one opens.
        const QString path = Write(QStringLiteral("bold%1.are").arg(c.button), before);
        ASSERT_TRUE(Open(path));
        MakeFirstWordBold();
        // The added line makes the written text differ from the old content, so a skipped write
        // cannot pass for a good one.
        m_view->moveCursor(QTextCursor::End);
        m_view->insertPlainText(QStringLiteral("#$\n"));
        const size_t dialogsBefore = Dialogs().Requests().size();
        const QString rtfPath = m_folder.filePath(QStringLiteral("bold%1.rtf").arg(c.button));
        // Queued only when the dialog is expected, since an unused answer would be left over for a
        // later dialog.
        if (c.dialogShown)
            Dialogs().QueueAccept(rtfPath, 2);
        Boxes().QueueAnswer(c.button);
        // Read before the save, because the question names the title the document had then, and
        // Save As may change it.
        const QString title = m_doc.GetTitle();
        EXPECT_EQ(m_doc.DoSave(path), c.saved) << c.button;

        const zq::ChoiceRequest &choice = Boxes().Choices().back();
        EXPECT_EQ(choice.text, zq::FormatString1(kTextOnlyWarning, title));
        EXPECT_TRUE(choice.text.endsWith(QStringLiteral("Save ") + title + " as"));
        EXPECT_EQ(choice.caption, QStringLiteral("ZQCheck"));
        EXPECT_EQ(
            choice.buttonLabels,
            QStringList({"&ZQ Area File", "&Rich Text Document", "&Text Document", "Cancel"}));
        EXPECT_EQ(choice.icon, MB_ICONEXCLAMATION);
        EXPECT_EQ(choice.defaultButton, 1) << "the button that keeps the formatting";
        EXPECT_EQ(choice.cancelButton, 3);
        EXPECT_EQ(choice.helpTable,
                  (std::vector<std::pair<int, int>>{{0, 1017}, {0, 1009}, {0, 1008}}));

        EXPECT_EQ(m_doc.m_nType, c.typeAfter) << c.button;
        // Requests pile up over the cases, so a new dialog is detected by comparing the count with
        // the one taken before the save.
        EXPECT_EQ(Dialogs().Requests().size() > dialogsBefore, c.dialogShown) << c.button;
        if (c.dialogShown) {
            EXPECT_EQ(Dialogs().Requests().back().filterIndex, 2);
            EXPECT_TRUE(Read(rtfPath).startsWith("{\\rtf")) << c.button;
            // Choosing rich text sends the content to another file, and the plain original must
            // stay as it was.
            EXPECT_EQ(Read(path), before) << c.button;
        } else if (c.saved) {
            EXPECT_EQ(Read(path), QByteArray("#AREA bold~\n#$\n")) << c.button;
            EXPECT_FALSE(m_doc.IsModified());
            EXPECT_TRUE(m_view->IsPlainTextContent()) << "the window shows what the file holds";
        } else {
            EXPECT_EQ(Read(path), before);
            EXPECT_TRUE(m_doc.IsModified());
        }
    }
}

// Save As to a plain type asks before anything is written, and after a save that dropped
// the formatting the window shows what the file holds.
TEST_F(DocSave, SaveAsToAPlainTypeAsksFirstWhenFormattingWouldBeLost)
{
    struct Case {
        int button;
        int typeAfter;
        const char *written;  // the file the dialog named; null when nothing was written there
    };
    // The type follows the button, not only the dialog: button 0 makes the document an area file
    // although the dialog named a .txt file with filter 3, and button 1 brings it back to rich
    // text.
    const Case cases[] = {
        {3, DOCTYPE_RTF, nullptr},
        {2, DOCTYPE_TEXT, "bold words"},
        {0, DOCTYPE_AREA, "bold words"},
        {1, DOCTYPE_RTF, nullptr},
    };
    for (const Case &c : cases) {
        // An empty .rtf file opens as rich text, which gives a named document whose content the
        // test can then build itself.
        const QString path = Write(QStringLiteral("bold%1.rtf").arg(c.button), "");
        ASSERT_TRUE(Open(path));
        m_view->insertPlainText(QStringLiteral("bold words"));
        MakeFirstWordBold();
        ASSERT_EQ(m_doc.m_nType, DOCTYPE_RTF);
        const QString text = m_folder.filePath(QStringLiteral("plain%1.txt").arg(c.button));
        const QString rich = m_folder.filePath(QStringLiteral("plain%1.rtf").arg(c.button));
        Dialogs().QueueAccept(text, 3);
        // Button 1 opens a second file dialog, which needs an answer of its own behind the first.
        if (c.button == 1)
            Dialogs().QueueAccept(rich, 2);
        Boxes().QueueAnswer(c.button);
        const size_t choicesBefore = Boxes().Choices().size();
        const size_t dialogsBefore = Dialogs().Requests().size();

        EXPECT_EQ(m_doc.DoSave(QString()), c.button != 3) << c.button;
        // One question per save: the check must not run again when the save goes on after the
        // answer.
        ASSERT_EQ(Boxes().Choices().size(), choicesBefore + 1) << c.button;
        EXPECT_EQ(Boxes().Choices().back().defaultButton, 1);
        EXPECT_EQ(m_doc.m_nType, c.typeAfter) << c.button;
        if (c.written != nullptr) {
            EXPECT_EQ(Read(text), QByteArray(c.written)) << c.button;
            EXPECT_TRUE(m_view->IsPlainTextContent()) << "no bold left to show " << c.button;
            EXPECT_FALSE(m_doc.IsModified());
            // The document keeps the name given in the first dialog, for button 0 as well, where
            // the type no longer matches the .txt ending.
            EXPECT_EQ(m_doc.GetPathName(), text);
        } else {
            EXPECT_FALSE(QFile::exists(text)) << "nothing written before the answer";
            // With cancel or rich text nothing was dropped, so the bold word must still be in the
            // window.
            EXPECT_FALSE(m_view->IsPlainTextContent()) << c.button;
        }
        if (c.button == 1) {
            ASSERT_EQ(Dialogs().Requests().size(), dialogsBefore + 2);
            // The second dialog proposes the name from the first with the ending changed:
            // plain1.txt becomes plain1.rtf.
            EXPECT_EQ(Dialogs().Requests().back().fileName, rich) << "the name, as rich text";
            EXPECT_TRUE(Read(rich).startsWith("{\\rtf"));
        }
    }
}

TEST_F(DocSave, PlainTextThatLosesNothingIsSavedWithoutAPrompt)
{
    const QString path = Write(QStringLiteral("plain.are"), "#AREA plain~\n");
    ASSERT_TRUE(Open(path));
    // A newly opened document has its cursor at the start, so the x comes before the first line.
    m_view->insertPlainText(QStringLiteral("x"));
    ASSERT_TRUE(m_doc.DoSave(path));
    EXPECT_TRUE(Boxes().Choices().empty());
    EXPECT_EQ(Read(path), QByteArray("x#AREA plain~\n"));
}

// Each text that cannot be encoded is saved twice: refused, to see that file and flag stay as they
// were, then accepted, to see the replacement.
TEST_F(DocSave, CharactersTheFileCannotHoldAreNeverDroppedSilently)
{
    struct Case {
        const char *name;
        bool msDos;
        const char *text;   // UTF-8
        const char *shown;  // the first such character; empty when there is none
        int line;
        QByteArray savedOnYes;
    };
    const Case cases[] = {
        {"start.are", false, "\xD0\x96rat~\n#$\n", "\xD0\x96", 1, "?rat~\n#$\n"},
        {"middle.are", false, "#AREA x~\nwest \xE2\x86\x92 east\xE2\x86\x92~\n#$\n", "\xE2\x86\x92",
         2, "#AREA x~\nwest ? east?~\n#$\n"},
        {"end.are", false, "#AREA x~\n#$ \xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", 2,
         "#AREA x~\n#$ ??"},
        {"dos.txt", true,
         "caf\xC3\xA9 \xE2\x82\xAC"
         "5",
         "\xE2\x82\xAC", 1, "caf\x82 ?5"},
        {"latin.are", false,
         "caf\xC3\xA9\xE2\x80\xA8\xE2\x82\xAC"
         "5\n",
         "", 0,
         "caf\xE9\x0B\x80"
         "5\n"},
    };
    for (const Case &c : cases) {
        const QString path = Write(QString::fromUtf8(c.name), "old\n");
        m_host.m_bOpenAsOem = c.msDos;
        ASSERT_TRUE(Open(path)) << c.name;
        // With everything selected, the insert replaces "old" as an edit, so the document is
        // modified when it is saved.
        m_view->selectAll();
        m_view->insertPlainText(QString::fromUtf8(c.text));
        const size_t asked = Boxes().Messages().size();
        // An empty entry means that every character can be written, so the save must go through
        // without a new message.
        if (QByteArray(c.shown).isEmpty()) {
            ASSERT_TRUE(m_doc.DoSave(path)) << c.name;
            EXPECT_EQ(Boxes().Messages().size(), asked) << c.name;
            EXPECT_EQ(Read(path), c.savedOnYes) << c.name;
            continue;
        }
        const QString question =
            QStringLiteral("This document holds characters that cannot be saved in this file's "
                           "character set (the first is '%1' at line %2). They will be replaced "
                           "by '?'. Save anyway?")
                .arg(QString::fromUtf8(c.shown))
                .arg(c.line);
        Boxes().QueueAnswer(IDNO);
        EXPECT_FALSE(m_doc.DoSave(path)) << c.name;
        ASSERT_EQ(Boxes().Messages().size(), asked + 1) << c.name;
        EXPECT_EQ(Boxes().Messages().back().text, question);
        EXPECT_EQ(Boxes().Messages().back().type, MB_YESNO | MB_ICONEXCLAMATION);
        // After No the old content is still there, so the question came before the file was
        // touched.
        EXPECT_EQ(Read(path), QByteArray("old\n")) << c.name;
        EXPECT_TRUE(m_doc.IsModified()) << c.name;

        // The same save is repeated on the unchanged document; the refusal must not have altered
        // the text or suppressed the question.
        Boxes().QueueAnswer(IDYES);
        EXPECT_TRUE(m_doc.DoSave(path)) << c.name;
        EXPECT_EQ(Boxes().Messages().back().text, question);
        EXPECT_EQ(Read(path), c.savedOnYes) << c.name;
        EXPECT_FALSE(m_doc.IsModified()) << c.name;
    }
    m_host.m_bOpenAsOem = false;
}

TEST_F(DocSave, TypesThatCannotBeWrittenAskFirst)
{
    const QString path = Write(QStringLiteral("old.wri"), "written");
    ASSERT_TRUE(Open(path));
    // The type is set by hand on a file that loaded as text, so the test needs no real document in
    // that format.
    m_doc.ChangeDocType(DOCTYPE_WRITE, true);

    Boxes().QueueAnswer(IDNO);
    EXPECT_FALSE(m_doc.DoSave(path));
    const zq::MessageBoxRequest &box = Boxes().Messages().back();
    EXPECT_EQ(box.text,
              QStringLiteral("Can not save this file in its current format.  Do you "
                             "wish to save this file in a different format?"));
    EXPECT_EQ(box.type, MB_YESNO | MB_ICONEXCLAMATION);
    // Answering No ends the save at once, without offering another name.
    EXPECT_TRUE(Dialogs().Requests().empty());
    EXPECT_EQ(m_doc.m_nType, DOCTYPE_WRITE);

    Boxes().QueueAnswer(IDYES);
    const QString saved = m_folder.filePath(QStringLiteral("new.txt"));
    Dialogs().QueueAccept(saved, 3);
    ASSERT_TRUE(m_doc.DoSave(path));
    // The current type is not one that can be saved, so the dialog starts at the first filter; the
    // queued answer then picks the third.
    EXPECT_EQ(Dialogs().Requests().back().filterIndex, 1);
    EXPECT_EQ(m_doc.m_nType, DOCTYPE_TEXT);
    EXPECT_EQ(Read(saved), QByteArray("written"));
    // The converted text went to the new file, and the source keeps its bytes.
    EXPECT_EQ(Read(path), QByteArray("written"));
}

TEST_F(DocSave, Word6DocumentsGetTheThreeButtonBox)
{
    // One file serves all the cases. Even button 0, which writes to it, puts the same plain text
    // back, so it holds "words" at the end.
    const QString path = Write(QStringLiteral("w6.doc"), "words");
    struct Case {
        int button;
        bool saved;
        bool dialogShown;
        int typeAfter;
    };
    // Save turns the document into the area type under its old path, Save As takes the type chosen
    // in the dialog, and Cancel keeps DOCTYPE_WORD6.
    const Case cases[] = {
        {2, false, false, DOCTYPE_WORD6},
        {1, true, true, DOCTYPE_RTF},
        {0, true, false, DOCTYPE_AREA},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(Open(path));
        // Opening sets a plain type for this content, so the type is put in place again for each
        // case.
        m_doc.ChangeDocType(DOCTYPE_WORD6, true);
        const size_t dialogsBefore = Dialogs().Requests().size();
        const QString other = m_folder.filePath(QStringLiteral("w6_%1.rtf").arg(c.button));
        if (c.dialogShown)
            Dialogs().QueueAccept(other, 2);
        Boxes().QueueAnswer(c.button);
        EXPECT_EQ(m_doc.DoSave(path), c.saved) << c.button;
        const zq::ChoiceRequest &choice = Boxes().Choices().back();
        EXPECT_TRUE(choice.text.startsWith(QStringLiteral("This document was created by Word")));
        EXPECT_EQ(choice.buttonLabels, QStringList({"&Save", "Save &As...", "Cancel"}));
        // Enter must lead to Save As, the button that does not write over the original.
        EXPECT_EQ(choice.defaultButton, 1);
        EXPECT_EQ(choice.cancelButton, 2);
        EXPECT_EQ(choice.icon, MB_ICONEXCLAMATION);
        EXPECT_EQ(Dialogs().Requests().size() > dialogsBefore, c.dialogShown);
        EXPECT_EQ(m_doc.m_nType, c.typeAfter) << c.button;
    }
    EXPECT_EQ(Read(path), QByteArray("words"));
}

TEST_F(DocSave, AFailedSaveKeepsTheFileOnDiskAndTheType)
{
    FailingSaveDoc failing{m_host};
    failing.SetView(m_view);
    m_view->SetDocument(&failing);
    const QByteArray before("#AREA safe~\n#$\n");
    const QString path = Write(QStringLiteral("safe.are"), before);
    // The load passes through the base GetFile, since only opens for writing are made to fail.
    ASSERT_TRUE(failing.OnOpenDocument(path));
    failing.SetPathName(path);
    m_view->insertPlainText(QStringLiteral("lost edit "));

    EXPECT_FALSE(failing.DoSave(path));
    // Half of the data was written before the error, so this holds only if the new content goes
    // somewhere other than the target until it is complete.
    EXPECT_EQ(Read(path), before);
    EXPECT_EQ(Boxes().Messages().back().text, zq::FormatString1(IDP_FAILED_DISK_FULL, path));
    EXPECT_EQ(failing.m_nType, DOCTYPE_AREA);
    EXPECT_TRUE(failing.IsModified());

    // Save As onto the same file, and onto a new name, in another type.
    Dialogs().QueueAccept(path, 2);
    // The dialog asked for rich text this time, so the failure also has to undo the change of
    // type.
    EXPECT_FALSE(failing.DoSave(QString()));
    EXPECT_EQ(Read(path), before);
    const QString fresh = m_folder.filePath(QStringLiteral("fresh.rtf"));
    Dialogs().QueueAccept(fresh, 2);
    EXPECT_FALSE(failing.DoSave(QString()));
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(failing.m_nType, DOCTYPE_AREA);
    EXPECT_EQ(failing.GetPathName(), path);
    // The folder holds nothing but the original, so the three failed saves left no partial or
    // temporary file behind.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList({"safe.are"}));
    // The failing document ends with this test, so the fixture's view must stop pointing at it.
    m_view->SetDocument(&m_doc);
}

TEST_F(DocSave, AnInPlaceSaveThatDamagesTheFileSaysSoAndKeepsTheText)
{
    const QByteArray before("#AREA linked~\n#$\n");
    const QString path = Write(QStringLiteral("linked.are"), before);
    const QString other = m_folder.filePath(QStringLiteral("second-name.are"));
    // A second hard link forces the save to write into the existing file: replacing it by a new
    // one would leave the other name with the old content.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    ASSERT_TRUE(Open(path));
    m_view->SetSel(0, 0);
    m_view->insertPlainText(QStringLiteral("kept edit "));
    const QString text = m_view->toPlainText();
    {
        // The failure lasts only as long as this object, hence the block. With Refill::never there
        // is no room to put the old content back either, so the file stays damaged.
        FailingDisk disk(4, FailingDisk::Refill::never, EOPNOTSUPP);
        EXPECT_FALSE(m_doc.DoSave(path));
    }
    const zq::MessageBoxRequest &box = Boxes().Messages().back();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Saving %1 failed part-way").arg(path)))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("the file on disk is damaged")));
    EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONSTOP);
    // The window now holds the only complete text, so the document must stay modified and the text
    // untouched.
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_view->toPlainText(), text);

    // Taken as the new starting point: the next failed save must restore these bytes, not the
    // content from the beginning of the test.
    const QByteArray damaged = Read(path);
    {
        // Here space returns after the first failure, so the old bytes can be written back and the
        // plain disk-full message is enough.
        FailingDisk disk(4, FailingDisk::Refill::afterFirstFailure);
        EXPECT_FALSE(m_doc.DoSave(path));
    }
    EXPECT_EQ(Boxes().Messages().back().text, zq::FormatString1(IDP_FAILED_DISK_FULL, path));
    EXPECT_EQ(Read(other), damaged) << "put back as it was";
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.DoSave(path));
    // Reading through the second name shows that both names still refer to one file after the
    // successful save.
    EXPECT_EQ(Read(other), text.toLatin1());
}

TEST_F(DocSave, AFailedSaveAsLeavesAFileAnotherProgramMadeThere)
{
    // While the save writes, another program creates the file the save was going to replace.
    class RacedFile : public CProgressFile {
    public:
        using CProgressFile::CProgressFile;
        // Nothing of the document is written. The foreign file appears at the target while the
        // save is under way, and only then does the save fail.
        void Write(const void *, std::uint32_t) override
        {
            WriteTestFile(m_target, "theirs");
            throw CFileException(CFileException::diskFull, ENOSPC, GetFilePath());
        }
        QString m_target;
    };
    class RacedSaveDoc : public CZQCheckDoc {
    public:
        using CZQCheckDoc::CZQCheckDoc;
        std::unique_ptr<CFile> GetFile(const QString &path, unsigned openFlags,
                                       CFileException *error) override
        {
            auto file = std::make_unique<RacedFile>(nullptr);
            // The target is the path the document asked for, which is where the other program's
            // file has to appear.
            file->m_target = path;
            if (!file->Open(path, openFlags, error))
                return nullptr;
            return file;
        }
    } raced{m_host};
    raced.SetView(m_view);
    m_view->SetDocument(&raced);
    // The type for new documents is read from the host, so it is set before OnNewDocument is
    // called.
    m_host.m_nTypeForNew = DOCTYPE_AREA;
    ASSERT_TRUE(raced.OnNewDocument());
    m_view->insertPlainText(QStringLiteral("#AREA mine~\n"));
    const QString path = m_folder.filePath(QStringLiteral("raced.are"));
    Dialogs().QueueAccept(path, 1);
    EXPECT_FALSE(raced.DoSave(QString()));
    // When the save began there was no file here, so tidying up after the failure must not delete
    // the one that has appeared since.
    EXPECT_EQ(Read(path), QByteArray("theirs"));
    EXPECT_TRUE(raced.IsModified());
    m_view->SetDocument(&m_doc);
}

TEST_F(DocSave, ReportSaveLoadExceptionChoosesTheMessageByCause)
{
    struct Case {
        int cause;
        bool saving;
        int message;
    };
    // 4242 is the fallback id passed to every call below. It is expected for causes without a
    // message of their own, such as none, endOfFile and removeCurrentDir; accessDenied and the I/O
    // errors also depend on the direction.
    const Case cases[] = {
        {CFileException::fileNotFound, false, IDP_FAILED_INVALID_PATH},
        {CFileException::badPath, true, IDP_FAILED_INVALID_PATH},
        {CFileException::tooManyOpenFiles, false, 180},
        {CFileException::accessDenied, false, IDP_FAILED_ACCESS_READ},
        {CFileException::accessDenied, true, IDP_FAILED_ACCESS_WRITE},
        {CFileException::removeCurrentDir, true, 4242},
        {CFileException::directoryFull, true, 181},
        {CFileException::sharingViolation, false, 182},
        {CFileException::diskFull, true, IDP_FAILED_DISK_FULL},
        {CFileException::genericException, false, IDP_FAILED_IO_ERROR_READ},
        {CFileException::invalidFile, true, IDP_FAILED_IO_ERROR_WRITE},
        {CFileException::badSeek, false, IDP_FAILED_IO_ERROR_READ},
        {CFileException::hardIO, true, IDP_FAILED_IO_ERROR_WRITE},
        {CFileException::lockViolation, false, IDP_FAILED_IO_ERROR_READ},
        {CFileException::none, false, 4242},
        {CFileException::endOfFile, true, 4242},
    };
    const QString path = QStringLiteral("/areas/zone.are");
    for (const Case &c : cases) {
        const CFileException error(c.cause, 0, path);
        m_doc.ReportSaveLoadException(path, &error, c.saving, 4242);
        const zq::MessageBoxRequest &box = Boxes().Messages().back();
        EXPECT_EQ(box.text, zq::FormatString1(c.message, path)) << c.cause;
        // The help id is the id of the message shown, so it changes with the cause too.
        EXPECT_EQ(box.helpId, static_cast<unsigned>(c.message)) << c.cause;
        EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONEXCLAMATION) << c.cause;
    }
    // The cause alone would give the ordinary write message, as in the table; the system error
    // EROFS selects the text about a write-protected disk.
    const CFileException readOnlyMedium(CFileException::accessDenied, EROFS, path);
    m_doc.ReportSaveLoadException(path, &readOnlyMedium, true, 4242);
    EXPECT_EQ(Boxes().Messages().back().text,
              QStringLiteral("Unable to write to /areas/zone.are.\nThe disk is write-protected.\n"
                             "A file cannot be saved on a write-protected disk."));
    // The table compares ids through the same formatter, so the wording behind 180 is checked once
    // in full.
    EXPECT_EQ(zq::FormatString1(180, path),
              QStringLiteral("Unable to open /areas/zone.are.  There are too many files "
                             "already open."));

    // An archive error is reported as an invalid format, whatever fallback id the caller passes.
    const CArchiveException unreadable(CArchiveException::badSchema, path);
    m_doc.ReportSaveLoadException(path, &unreadable, false, IDP_FAILED_TO_OPEN_DOC);
    EXPECT_EQ(Boxes().Messages().back().text, zq::LoadString(IDP_FAILED_INVALID_FORMAT));
    // Without an exception object there is no cause to examine, and the caller's fallback is
    // shown.
    m_doc.ReportSaveLoadException(path, nullptr, false, IDP_FAILED_TO_OPEN_DOC);
    EXPECT_EQ(Boxes().Messages().back().text, zq::LoadString(IDP_FAILED_TO_OPEN_DOC));
}

}  // namespace
