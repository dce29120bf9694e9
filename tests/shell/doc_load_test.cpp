/*
 * Checks how a document is loaded: which type it takes, that plain text survives a load and save
 * byte for byte, and that a failed load leaves the open document alone. A test writes a file into
 * the fixture's folder, sets flags on m_host, opens the file, then looks at the document, the
 * view, the recorded boxes and the frame's messages. The flags must be set before the open,
 * because they steer the choice of type. Where a read has to break, a document subclass returns a
 * faulty file object from GetFile.
 */
#include "doc_fixture.h"

#include "doc/doc_types.h"
#include "doc/dos_text_file.h"
#include "platform/strings.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every byte value once, in lines ended by `lineEnd`.
QByteArray AllBytes(const QByteArray &lineEnd)
{
    // The loop adds 254 byte values in 16 lines, zero and everything above 127 among them. The
    // first line has 14 bytes, since 10 and 13 are left out of it.
    QByteArray bytes;
    for (int value = 0; value < 256; ++value) {
        // Either of these would count as a line end of its own and spoil the single kind the
        // caller asked for.
        if (value == '\r' || value == '\n')
            continue;
        bytes += static_cast<char>(value);
        // 15, 31 and so on up to 255 close a line. The skipped 10 and 13 are not among them, so no
        // line end is lost.
        if (value % 16 == 15)
            bytes += lineEnd;
    }
    return bytes + "#$" + lineEnd;
}

using DocLoad = DocumentTest;

// Each file is saved straight back without an edit, so a difference in the bytes can only come
// from decoding, line-end handling or encoding.
TEST_F(DocLoad, PlainTextRoundTripsByteForByte)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        // This flag outranks the extension: dos_area.are is expected as DOCTYPE_OEMTEXT, while
        // area_lf.are with the same bytes is DOCTYPE_AREA.
        bool openAsOem;
        int type;
    };
    // Lines of every kind of end, the first line's kind and others, empty ones among them.
    const QByteArray mixed = AllBytes("\r") + AllBytes("\r\n") + "\r\n\n\r\r\n" + AllBytes("\n");
    // The mixed rows catch a loader that remembers one line end for the whole document; the rows
    // with a single kind would still pass.
    const Case cases[] = {
        {"area_lf.are", AllBytes("\n"), false, DOCTYPE_AREA},
        {"area_crlf.are", AllBytes("\r\n"), false, DOCTYPE_AREA},
        {"area_mixed.are", mixed, false, DOCTYPE_AREA},
        {"text_lf.txt", AllBytes("\n"), false, DOCTYPE_TEXT},
        {"text_crlf.txt", AllBytes("\r\n"), false, DOCTYPE_TEXT},
        {"dos_crlf.txt", AllBytes("\r\n"), true, DOCTYPE_OEMTEXT},
        {"dos_area.are", AllBytes("\n"), true, DOCTYPE_OEMTEXT},
        {"dos_mixed.txt", mixed, true, DOCTYPE_OEMTEXT},
    };
    for (const Case &c : cases) {
        const QByteArray &bytes = c.bytes;
        const QString path = Write(QString::fromUtf8(c.name), bytes);
        // Set on every pass, because the cases share one host and a value left by the row before
        // would choose the wrong type.
        m_host.m_bOpenAsOem = c.openAsOem;
        ASSERT_TRUE(Open(path)) << c.name;
        EXPECT_EQ(m_doc.m_nType, c.type) << c.name;
        EXPECT_FALSE(m_doc.m_bRTF) << c.name;
        // Filling the view during a load must not count as an edit.
        EXPECT_FALSE(m_doc.IsModified()) << c.name;
        ASSERT_TRUE(m_doc.DoSave(m_doc.GetPathName())) << c.name;
        EXPECT_EQ(Read(path), bytes) << c.name;
    }
    // Had a byte been loaded as a character that cannot be encoded again, the save would have
    // asked before replacing it.
    EXPECT_TRUE(Boxes().Messages().empty());
    EXPECT_TRUE(Boxes().Choices().empty());
}

TEST_F(DocLoad, MsDosTextShowsCodePage437AndSavesItBack)
{
    // The length is 3 frame bytes, 5 for " box ", then 0x81, a space, 0xE1 and the CR LF: 3 + 5 +
    // 3 + 2 = 13.
    const QByteArray bytes("\xC9\xCD\xBB box \x81 \xE1\r\n", 13);
    const QString path = Write(QStringLiteral("box.txt"), bytes);
    m_host.m_bOpenAsOem = true;
    ASSERT_TRUE(Open(path));
    EXPECT_EQ(m_doc.m_nType, DOCTYPE_OEMTEXT);
    EXPECT_TRUE(m_view->toPlainText().startsWith(QString::fromUtf8("╔═╗ box ü ß")));
    // The cursor goes behind the final CR LF, so the new character forms a last line without a
    // line end, and the save must not add one.
    m_view->moveCursor(QTextCursor::End);
    m_view->insertPlainText(QString::fromUtf8("│"));
    ASSERT_TRUE(m_doc.DoSave(path));
    EXPECT_EQ(Read(path), bytes + "\xB3");
}

TEST_F(DocLoad, TypesChosenOnOpen)
{
    const QByteArray rtf("{\\rtf1\\ansi Hello\\par }");
    struct Case {
        const char *name;
        QByteArray bytes;
        bool textOnly;
        bool openAsOem;
        int type;
    };
    // An empty file has no content to judge by and still gets the type of its extension. The same
    // rtf bytes are rich text or plain text depending on m_bTextOnly, while m_bOpenAsOem does not
    // change them.
    const Case cases[] = {
        {"empty.are", "", false, false, DOCTYPE_AREA},
        {"empty.rtf", "", false, false, DOCTYPE_RTF},
        {"doc.rtf", rtf, false, false, DOCTYPE_RTF},
        {"doc_oem.rtf", rtf, false, true, DOCTYPE_RTF},
        {"markup.rtf", rtf, true, false, DOCTYPE_TEXT},
        {"area.are", "#AREA x~\n", true, false, DOCTYPE_TEXT},
    };
    for (const Case &c : cases) {
        m_host.m_bTextOnly = c.textOnly;
        m_host.m_bOpenAsOem = c.openAsOem;
        ASSERT_TRUE(Open(Write(QString::fromUtf8(c.name), c.bytes))) << c.name;
        EXPECT_TRUE(Boxes().Messages().empty()) << c.name;
        EXPECT_EQ(m_doc.m_nType, c.type) << c.name;
        EXPECT_EQ(m_doc.m_bRTF, !IsPlainTextCode(c.type)) << c.name;
    }
    // The same bytes are opened under both settings: as text the markup itself is visible, as rich
    // text only the word, with no empty line left by the closing \par.
    m_host.m_bTextOnly = true;
    ASSERT_TRUE(Open(Write(QStringLiteral("shown.rtf"), rtf)));
    EXPECT_TRUE(m_view->toPlainText().startsWith(QStringLiteral("{\\rtf1")));
    m_host.m_bTextOnly = false;
    ASSERT_TRUE(Open(Write(QStringLiteral("read.rtf"), rtf)));
    EXPECT_EQ(m_view->toPlainText(), QStringLiteral("Hello"));
}

TEST_F(DocLoad, FailedOpensLeaveTheDocumentAsItWas)
{
    // Starting from rich text with its own content makes it visible if a failed open has already
    // changed the type or cleared the view.
    NewDocument(DOCTYPE_RTF);
    m_view->setPlainText(QStringLiteral("kept"));
    struct Case {
        const char *name;
        QByteArray bytes;  // empty name: the file is missing
        QString message;
        unsigned type;
    };
    const QString missing = m_folder.filePath(QStringLiteral("missing.are"));
    const Case cases[] = {
        {"", "", zq::FormatString1(IDP_FAILED_INVALID_PATH, missing), MB_ICONEXCLAMATION},
        {"tool.exe", "MZ", QStringLiteral("Can not load Executable files."), MB_ICONINFORMATION},
        {"old.doc", QByteArray("\xDB\xA5\x2D", 3),
         QStringLiteral("Can not load Word for Windows 2.0 files."), MB_ICONINFORMATION},
    };
    for (const Case &c : cases) {
        // Only the first row has neither name nor bytes; the others are written to the folder
        // before the open.
        const QString path = c.bytes.isEmpty() && QByteArray(c.name).isEmpty()
            ? missing
            : Write(QString::fromUtf8(c.name), c.bytes);
        EXPECT_FALSE(m_doc.OnOpenDocument(path)) << c.name;
        ASSERT_FALSE(Boxes().Messages().empty());
        EXPECT_EQ(Boxes().Messages().back().text, c.message);
        // The mask drops the button bits, so only the icon is compared.
        EXPECT_EQ(Boxes().Messages().back().type & MB_ICONMASK, c.type);
        EXPECT_EQ(m_doc.m_nType, DOCTYPE_RTF);
        EXPECT_EQ(m_view->toPlainText(), QStringLiteral("kept"));
    }
}

TEST_F(DocLoad, ADeviceOrAPipeIsRefusedBeforeItsTypeIsRead)
{
    NewDocument(DOCTYPE_AREA);
    m_view->setPlainText(QStringLiteral("kept"));
    // By its name the pipe looks like an ordinary area file, so the refusal has to come from the
    // kind of file it is.
    const QString pipe = m_folder.filePath(QStringLiteral("pipe.are"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A writer that never writes: reading the type would wait for ever.
    const int writer = ::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    // /dev/zero is the opposite case: its data never ends, so a load would not finish either.
    for (const QString &path : {QStringLiteral("/dev/zero"), pipe}) {
        EXPECT_FALSE(m_doc.OnOpenDocument(path));
        ASSERT_FALSE(Boxes().Messages().empty());
        EXPECT_TRUE(Boxes().Messages().back().text.startsWith(path + " is not a regular file"));
        EXPECT_EQ(m_view->toPlainText(), QStringLiteral("kept"));
    }
    ::close(writer);
}

TEST_F(DocLoad, AReadErrorHalfWayLeavesAChangedDocumentAsItWas)
{
    // Reads the first bytes of a file, then fails as a failing disk does.
    class BrokenFile : public CProgressFile {
    public:
        using CProgressFile::CProgressFile;
        // The first call delivers at most three bytes and the second throws. Of the file below the
        // loader gets "{\r", so the load has begun when it fails.
        std::uint32_t Read(void *buffer, std::uint32_t count) override
        {
            if (m_reads++ > 0)
                throw CFileException(CFileException::hardIO, EIO, GetFilePath());
            return CProgressFile::Read(buffer, qMin(count, 3u));
        }
        int m_reads = 0;
    };
    class BrokenReadDoc : public CZQCheckDoc {
    public:
        using CZQCheckDoc::CZQCheckDoc;
        // Only broken.rtf gets the faulty object, so that zone.are can first be loaded normally.
        std::unique_ptr<CFile> GetFile(const QString &path, unsigned openFlags,
                                       CFileException *error) override
        {
            if (!path.endsWith(QStringLiteral("broken.rtf")))
                return CZQCheckDoc::GetFile(path, openFlags, error);
            auto file = std::make_unique<BrokenFile>(nullptr);
            if (!file->Open(path, openFlags, error))
                return nullptr;
            return file;
        }
    } doc{m_host};
    doc.SetView(m_view);
    m_view->SetDocument(&doc);
    const QString previous = Write(QStringLiteral("zone.are"), "#AREA zone~\n");
    ASSERT_TRUE(doc.OnOpenDocument(previous));
    doc.SetPathName(previous);
    // This edit exists nowhere but in the view, which makes it the thing a failed load could lose.
    m_view->moveCursor(QTextCursor::End);
    m_view->insertPlainText(QStringLiteral("#$\n"));
    const QString broken = Write(QStringLiteral("broken.rtf"), "{\\rtf1 Hello\\par }");

    EXPECT_FALSE(doc.OnOpenDocument(broken));
    ASSERT_EQ(Boxes().Messages().size(), 1u);
    EXPECT_EQ(Boxes().Messages()[0].text, zq::FormatString1(IDP_FAILED_IO_ERROR_READ, broken));
    EXPECT_EQ(m_view->toPlainText(), QStringLiteral("#AREA zone~\n#$\n"));
    EXPECT_EQ(doc.GetPathName(), previous);
    EXPECT_TRUE(doc.IsModified());
    // The broken file was rich text, so these two checks show that its type did not replace the
    // old one.
    EXPECT_EQ(doc.m_nType, DOCTYPE_AREA);
    EXPECT_FALSE(doc.m_bRTF);
    // A save proves the kept state is usable: still plain text, with the edit, under the old path.
    ASSERT_TRUE(doc.DoSave(doc.GetPathName()));
    EXPECT_EQ(Read(previous), QByteArray("#AREA zone~\n#$\n"));
    // The local document ends with this test while the view belongs to the fixture, so the view
    // goes back to m_doc first.
    m_view->SetDocument(&m_doc);
}

TEST_F(DocLoad, ProgressShowsInTheFrameWhileLoadingAndSaving)
{
    const QString path = Write(QStringLiteral("big.are"), QByteArray(200000, 'x'));
    ASSERT_TRUE(Open(path));
    // Being a reference, this also shows the messages of the save after the list is cleared below.
    const std::vector<QString> &messages = m_frame.m_messages;
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[messages.size() - 2],
              QStringLiteral("100% complete  Formatting ... please wait"));
    EXPECT_EQ(messages.back(), QStringLiteral("For Help, press F1"));
    // Starting at -1 lets 0% pass as the first value of a strictly rising row.
    int shown = -1;
    int percentages = 0;
    for (const QString &message : messages) {
        // The "Formatting" message has a different ending and is passed over, so its 100 is not
        // held against an earlier 100.
        if (!message.endsWith(QStringLiteral("% complete")))
            continue;
        const int percent = message.section(QLatin1Char('%'), 0, 0).toInt();
        EXPECT_GT(percent, shown) << message.toStdString();
        shown = percent;
        ++percentages;
    }
    EXPECT_GE(percentages, 10);

    m_frame.m_messages.clear();
    ASSERT_TRUE(m_doc.DoSave(path));
    EXPECT_NE(
        std::find(messages.begin(), messages.end(), QStringLiteral("Saving File.  Please Wait.")),
        messages.end());
    for (const QString &message : messages)
        EXPECT_FALSE(message.endsWith(QStringLiteral("% complete"))) << message.toStdString();
}

TEST_F(DocLoad, GetFileChoosesTheFileObjectByType)
{
    const QString path = Write(QStringLiteral("f.txt"), "12345");
    CFileException error;
    // Only m_nTypeOnLoad is set for the read; the write further down follows the type given to
    // ChangeDocType.
    m_doc.m_nTypeOnLoad = DOCTYPE_OEMTEXT;
    std::unique_ptr<CFile> read = m_doc.GetFile(path, CFile::modeRead, &error);
    ASSERT_NE(dynamic_cast<CDosTextFile *>(read.get()), nullptr);
    EXPECT_EQ(static_cast<CProgressFile *>(read.get())->m_nTotal, 5u);
    read->Abort();

    m_doc.ChangeDocType(DOCTYPE_AREA, true);
    // modeCreate asks for an emptied file, yet the old five bytes must still be there after Abort:
    // the target may not change before the new content is complete.
    std::unique_ptr<CFile> written =
        m_doc.GetFile(path, CFile::modeCreate | CFile::modeReadWrite, &error);
    ASSERT_NE(dynamic_cast<CProgressFile *>(written.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CDosTextFile *>(written.get()), nullptr);
    EXPECT_EQ(static_cast<CProgressFile *>(written.get())->m_nTotal, 0u);
    written->Abort();
    EXPECT_EQ(Read(path), QByteArray("12345"));

    // A missing file is reported by a null result, with the cause left in the caller's error
    // object.
    EXPECT_EQ(m_doc.GetFile(m_folder.filePath(QStringLiteral("none")), CFile::modeRead, &error),
              nullptr);
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

TEST_F(DocLoad, ChangingTheTypeMovesItsOptions)
{
    NewDocument(DOCTYPE_RTF);
    m_frame.m_bars.clear();
    // The two wrap modes differ so that each can be followed: the view's 2 must end in the rich
    // text options, and this 0 in the view.
    m_host.GetTypeOptions(DOCTYPE_TEXT).m_nWrapMode = 0;
    m_view->m_nWordWrap = 2;
    m_doc.ChangeDocType(DOCTYPE_OEMTEXT, false);
    EXPECT_EQ(m_host.GetTypeOptions(DOCTYPE_RTF).m_nWrapMode, 2);
    EXPECT_EQ(m_view->m_nWordWrap, 0);
    // The first pair belongs to the type that is left, the second to the type entered.
    // DOCTYPE_OEMTEXT uses the options of DOCTYPE_TEXT.
    EXPECT_EQ(m_frame.m_bars, (std::vector<std::pair<int, int>>{{0, 4}, {1, 5}}));
    EXPECT_FALSE(m_doc.m_bRTF);

    m_frame.m_bars.clear();
    // Neither call may move options: the first keeps the type, the second passes true, which
    // changes the type alone.
    m_doc.ChangeDocType(DOCTYPE_OEMTEXT, false);
    m_doc.ChangeDocType(DOCTYPE_RTF, true);
    EXPECT_TRUE(m_frame.m_bars.empty());
    EXPECT_TRUE(m_doc.m_bRTF);
    EXPECT_EQ(m_doc.m_nType, DOCTYPE_RTF);

    // Types 6 and 9 borrow the options of 5 and 4; the others in the table map to themselves.
    const int mapped[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4},
                             {5, 5}, {6, 5}, {7, 7}, {8, 8}, {9, 4}};
    for (const auto &pair : mapped)
        EXPECT_EQ(CZQCheckDoc::MapOptionsType(pair[0]), pair[1]) << pair[0];
}

TEST_F(DocLoad, NewDocumentsGetTheirTypeAndItsDefaults)
{
    for (int type : {DOCTYPE_AREA, DOCTYPE_RTF, DOCTYPE_TEXT}) {
        m_view->setPlainText(QStringLiteral("old text"));
        NewDocument(type);
        EXPECT_EQ(m_doc.m_nType, type);
        EXPECT_EQ(m_doc.m_bRTF, type == DOCTYPE_RTF);
        EXPECT_TRUE(m_view->toPlainText().isEmpty());
        EXPECT_FALSE(m_doc.IsModified());
        // A plain type must start without formatting; for rich text either answer is accepted.
        EXPECT_TRUE(m_view->IsPlainTextContent() || type == DOCTYPE_RTF);
    }
}

}  // namespace
