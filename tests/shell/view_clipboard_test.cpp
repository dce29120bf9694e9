// Clipboard and drop data of the area view: the formats a copy hands out, round trips
// between two views, data as other programs give it, and payloads that cannot be read.
#include "doc_fixture.h"

#include "doc/embedded_item.h"
#include "platform/clipboard_formats.h"
#include "platform/embedded_storage.h"

#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>

#include <ostream>

// Failures print the text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << text.toStdString();
}

namespace {

// The storage of an object of class `classId`, with the streams given.
QByteArray Storage(const QUuid &classId, const QList<zq::EmbeddedStorage::Stream> &streams)
{
    // Tests use this to build objects the view would not produce itself: other class IDs, missing
    // streams or broken contents.
    zq::EmbeddedStorage storage;
    storage.classId = classId;
    storage.streams = streams;
    return storage.ToBytes();
}

class ClipboardTest : public DocumentTest {
protected:
    // A new document of `type` holding `text`, the caret at its end.
    void Start(int type, const QString &text)
    {
        NewDocument(type);
        m_view->setPlainText(text);
        CaretToEnd(*m_view);
    }

    static void CaretToEnd(CZQCheckView &view)
    {
        QTextCursor end = view.textCursor();
        end.movePosition(QTextCursor::End);
        view.setTextCursor(end);
    }

    // Replaces the view's selection with the range it examines, so a test that needs the caret or
    // selection afterwards must set it again.
    bool IsBold(int start, int end)
    {
        m_view->SetSel(start, end);
        return (m_view->GetCharFormatSelection().dwEffects & CFE_BOLD) != 0;
    }

    // Pastes `data` through the clipboard at the end of the text.
    void Paste(QMimeData *data)
    {
        // The clipboard takes ownership of `data`. Callers allocate it with new and must neither
        // delete it nor use it after this call.
        QApplication::clipboard()->setMimeData(data);
        CaretToEnd(*m_view);
        m_view->paste();
    }

    // What the last copy put on the clipboard.
    static const QMimeData &Copied() { return *QApplication::clipboard()->mimeData(); }
};

TEST_F(ClipboardTest, CopyHandsOutTextRichTextUnderBothNamesAndTheSelectionAsOurObject)
{
    Start(DOCTYPE_RTF, QStringLiteral("docks pier"));
    MakeFirstWordBold();
    // Positions 3 to 8 of "docks pier" are "ks pi". The range crosses the end of the bold word, so
    // the copy contains both bold and plain text.
    m_view->SetSel(3, 8);
    m_view->copy();

    const QMimeData &copied = Copied();
    EXPECT_EQ(copied.text(), QStringLiteral("ks pi"));
    EXPECT_TRUE(copied.hasHtml());
    // Qt's own name of the Windows format, which Qt on Windows registers by that name.
    const QString windowsRtf =
        QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\"");
    ASSERT_TRUE(copied.hasFormat(QStringLiteral("text/rtf")));
    // Both names must carry the same bytes, so a program gets the same rich text whichever one it
    // asks for.
    EXPECT_EQ(copied.data(windowsRtf), copied.data(QStringLiteral("text/rtf")));
    EXPECT_TRUE(copied.data(QStringLiteral("text/rtf")).startsWith("{\\rtf1"));

    const std::optional<zq::EmbeddedStorage> storage = zq::EmbeddedStorage::FromBytes(
        copied.data(QStringLiteral("application/x-qt-windows-mime;value=\"Embedded Object\"")));
    // Stops here if the bytes don't parse, since the optional is dereferenced below.
    ASSERT_TRUE(storage.has_value());
    EXPECT_EQ(storage->classId, QUuid(QStringLiteral("{73FDDC80-AEA9-101A-98A7-00AA00374959}")));
    // The native data is the selection's rich text, not the whole document's.
    EXPECT_EQ(storage->OpenStream(QStringLiteral("Contents")),
              copied.data(QStringLiteral("text/rtf")));
}

TEST_F(ClipboardTest, RoundTripBetweenTwoViewsKeepsFormatsOnlyWhereTheTargetTakesThem)
{
    struct Case {
        int target;
        bool boldKept;
    };
    for (const Case c : {Case{DOCTYPE_RTF, true}, Case{DOCTYPE_WRITE, true},
                         Case{DOCTYPE_AREA, false}, Case{DOCTYPE_TEXT, false}}) {
        Start(DOCTYPE_RTF, QStringLiteral("pier Ω"));
        MakeFirstWordBold();
        m_view->SetSel(0, -1);
        m_view->copy();

        // Locals are destroyed in reverse order, so the host passed to the second document
        // outlives it. The first document keeps its own view, and the data travels between the two
        // by clipboard alone.
        TestDocumentHost host;
        CZQCheckDoc other(host);
        RecordingFrame frame;
        auto *target = new CZQCheckView(&frame);
        other.SetView(target);
        // The type has to be chosen before OnNewDocument, which creates the document from it.
        host.m_nTypeForNew = c.target;
        ASSERT_TRUE(other.OnNewDocument());
        target->setPlainText(QStringLiteral("#AREA "));
        CaretToEnd(*target);
        target->paste();
        EXPECT_EQ(target->toPlainText(), QStringLiteral("#AREA pier Ω")) << c.target;
        // "#AREA " takes positions 0 to 5, so "pier", bold in the source, lies at 6 to 10 after
        // the paste. The Ω at the end shows that a character outside ASCII survives too.
        target->SetSel(6, 10);
        EXPECT_EQ((target->GetCharFormatSelection().dwEffects & CFE_BOLD) != 0, c.boldKept)
            << c.target;
        EXPECT_EQ(target->IsPlainTextContent(), !c.boldKept) << c.target;
    }
}

TEST_F(ClipboardTest, OurObjectAloneIsUnpackedIntoTheText)
{
    Start(DOCTYPE_RTF, QStringLiteral("docks pier"));
    MakeFirstWordBold();
    m_view->SetSel(0, 5);
    m_view->copy();
    auto *onlyObject = new QMimeData;
    // The object is taken from the clipboard before Paste replaces its contents. With no text or
    // rich text beside it, the view has to get the words out of the object itself.
    onlyObject->setData(zq::g_fmtEmbedded, Copied().data(zq::g_fmtEmbedded));

    Start(DOCTYPE_RTF, QStringLiteral("at the "));
    Paste(onlyObject);
    EXPECT_EQ(m_view->toPlainText(), QStringLiteral("at the docks"));
    // "at the " is seven characters long, so the pasted word runs from 7 to 12. The text in front
    // must not pick up the bold.
    EXPECT_TRUE(IsBold(7, 12));
    EXPECT_FALSE(IsBold(0, 6));
}

TEST_F(ClipboardTest, DataOtherProgramsGiveComesInAsTheTargetTakesIt)
{
    struct Case {
        const char *name;
        QString mime;
        QByteArray bytes;
        int target;
        QString expected;  // appended to "x "
        bool bold;         // the first word pasted
    };
    // The escape \'e9 is é in the ANSI character set, so the expected text also checks that such
    // escapes are decoded. Bold ends before "caf", so just the first word carries it.
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b bold} caf\\'e9}";
    // Its contents are valid rich text, but the class is not ours, so with nothing beside it the
    // paste adds nothing.
    const QByteArray foreignObject =
        Storage(QUuid(QStringLiteral("{00020906-0000-0000-C000-000000000046}")),
                {{QStringLiteral("Contents"), "{\\rtf1 theirs}"}});
    const Case cases[] = {
        {"rtf into rich", zq::kRtfMime, rtf, DOCTYPE_RTF, "bold café", true},
        {"windows rtf into rich", zq::g_fmtRtf, rtf, DOCTYPE_RTF, "bold café", true},
        {"rtf into area", zq::kRtfMime, rtf, DOCTYPE_AREA, "bold café", false},
        {"html into rich", "text/html", "<b>bold</b> words", DOCTYPE_RTF, "bold words", true},
        {"html into area", "text/html", "<b>bold</b> words", DOCTYPE_AREA, "bold words", false},
        {"html into text", "text/html", "<b>bold</b> words", DOCTYPE_TEXT, "bold words", false},
        {"text into rich", "text/plain", "line one\r\nline two", DOCTYPE_RTF, "line one\nline two",
         false},
        {"text into area", "text/plain", "#ROOMS\n#0", DOCTYPE_AREA, "#ROOMS\n#0", false},
        {"another program's object", zq::g_fmtEmbedded, foreignObject, DOCTYPE_RTF, "", false},
        {"rich objects format", zq::g_fmtRichObjects, "opaque", DOCTYPE_RTF, "", false},
    };
    for (const Case &c : cases) {
        Start(c.target, QStringLiteral("x "));
        auto *data = new QMimeData;
        data->setData(c.mime, c.bytes);
        Paste(data);
        EXPECT_EQ(m_view->toPlainText(), QStringLiteral("x ") + c.expected) << c.name;
        // The pasted text starts at 2, after "x ", and four characters cover the word "bold". In
        // the cases that paste nothing the range lies past the end and must count as not bold.
        EXPECT_EQ(IsBold(2, 6), c.bold) << c.name;
    }
}

TEST_F(ClipboardTest, OurObjectBesideTheRichObjectsFormatOrAnotherClassIsNotUnpacked)
{
    const QByteArray ours =
        Storage(kDocumentClassId, {{QStringLiteral("Contents"), "{\\rtf1 native}"}});
    // Differs from `ours` in the class ID alone; the stream is the same. The ID is derived from a
    // fixed name, so it is the same in each run.
    const QByteArray theirs = Storage(QUuid::createUuidV5(QUuid(), QStringLiteral("other")),
                                      {{QStringLiteral("Contents"), "{\\rtf1 native}"}});
    struct Case {
        const char *name;
        QByteArray object;
        bool richObjects;
        QString expected;
    };
    // "native" can come only from inside the object, "plain" only from the text beside it, so the
    // result tells which one was used. The rich objects format turns unpacking off even for our
    // own class.
    for (const Case &c :
         {Case{"ours", ours, false, "native"}, Case{"ours with rich objects", ours, true, "plain"},
          Case{"theirs", theirs, false, "plain"}}) {
        Start(DOCTYPE_RTF, QString());
        auto *data = new QMimeData;
        data->setData(zq::g_fmtEmbedded, c.object);
        if (c.richObjects)
            data->setData(zq::g_fmtRichObjects, "opaque");
        data->setText(QStringLiteral("plain"));
        Paste(data);
        EXPECT_EQ(m_view->toPlainText(), c.expected) << c.name;
    }
}

TEST_F(ClipboardTest, AnObjectThatCannotBeReadPastesNothingAndBeeps)
{
    const QByteArray whole =
        Storage(kDocumentClassId, {{QStringLiteral("Contents"), "{\\rtf1 native}"}});
    struct Case {
        const char *name;
        QByteArray object;
    };
    // The broken objects cover the container and its content. In "size past the end" the stream
    // name has its correct length of 8, but the data size claims 2147483647 bytes with six
    // following, so the reader must check a size against what is left. The last one opens two rich
    // text groups and closes neither.
    const Case cases[] = {
        {"garbage", "garbage bytes that are no storage"},
        {"cut short", whole.left(whole.size() - 3)},
        {"trailing bytes", whole + "x"},
        {"size past the end",
         whole.left(28) + QByteArray("\x08\x00\x00\x00", 4) + "Contents"
             + QByteArray("\xff\xff\xff\x7f", 4) + "{\\rtf1"},
        {"no Contents", Storage(kDocumentClassId, {{QStringLiteral("Other"), "{\\rtf1 x}"}})},
        {"Contents not rich text",
         Storage(kDocumentClassId, {{QStringLiteral("Contents"), "\x01\x02garbage"}})},
        {"Contents cut short",
         Storage(kDocumentClassId, {{QStringLiteral("Contents"), "{\\rtf1 {\\b open"}})},
    };
    for (const Case &c : cases) {
        Start(DOCTYPE_RTF, QStringLiteral("kept"));
        QSignalSpy refused(m_view, &CZQCheckView::PasteRefused);
        auto *data = new QMimeData;
        data->setData(zq::g_fmtEmbedded, c.object);
        // Unlike an object of another class, a damaged one must not fall back to this text: the
        // document stays as it was and the view signals the refusal once.
        data->setText(QStringLiteral("text beside it"));
        Paste(data);
        EXPECT_EQ(m_view->toPlainText(), QStringLiteral("kept")) << c.name;
        EXPECT_EQ(refused.count(), 1) << c.name;
    }
}

TEST_F(ClipboardTest, DroppedTextIsInsertedWhereItFallsAsTheTargetTakesIt)
{
    for (const int type : {DOCTYPE_RTF, DOCTYPE_AREA}) {
        Start(type, QStringLiteral("ab"));
        // A drop event does not take ownership of its data, so unlike the clipboard tests this one
        // can keep it on the stack.
        QMimeData data;
        data.setHtml(QStringLiteral("<b>bold</b>"));
        // A hidden view is no wider than its first character; unwrapped lines keep their row.
        m_view->m_nWordWrap = CRichEditView::WrapNone;
        m_view->WrapChanged();
        m_view->SetSel(1, 1);
        const QPoint at = m_view->cursorRect().center();
        // Confirms that the point really falls between "a" and "b"; otherwise a wrong result below
        // would say nothing about where drops are inserted.
        ASSERT_EQ(m_view->cursorForPosition(at).position(), 1) << type;
        // The drag enters before it drops, in the order a real drag delivers its events.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &drop);
        EXPECT_EQ(m_view->toPlainText(), QStringLiteral("aboldb")) << type;
        EXPECT_EQ(IsBold(1, 5), type == DOCTYPE_RTF) << type;
    }
}

TEST_F(ClipboardTest, PastedCharactersAnAreaFileCannotHoldAskBeforeTheSave)
{
    NewDocument(DOCTYPE_AREA);
    const QString path = Write(QStringLiteral("pasted.are"), "#AREA Docks~\n");
    ASSERT_TRUE(Open(path));
    auto *data = new QMimeData;
    data->setText(QStringLiteral(" Ωmega"));
    Paste(data);
    // The question is raised by the save, not by the paste, which takes the Ω without a word.
    // Answering No makes OnSaveDocument return false and leaves the file's bytes untouched.
    Boxes().QueueAnswer(IDNO);
    EXPECT_FALSE(m_doc.OnSaveDocument(path));
    ASSERT_EQ(Boxes().Messages().size(), 1u);
    EXPECT_TRUE(Boxes().Messages().back().text.contains(QStringLiteral("'Ω'")));
    EXPECT_EQ(Read(path), QByteArray("#AREA Docks~\n"));
}

TEST_F(ClipboardTest, EmbeddedItemExtentFollowsTheViewsWrapAndAnEmptyRangeIsAStrip)
{
    Start(DOCTYPE_RTF, QString());
    m_view->resize(400, 300);
    CEmbeddedItem empty(m_doc, 0, -1);
    // 5760 by 241 twips plus three pixels, in HIMETRIC.
    EXPECT_EQ(empty.OnGetExtent(), QSize(10160, 504));

    Start(DOCTYPE_RTF, QStringLiteral("a line of text"));
    CEmbeddedItem whole(m_doc, 0, -1);
    m_view->m_nWordWrap = CRichEditView::WrapNone;
    // The item was made before the wrap mode changed, so the extent has to be worked out from the
    // view at the time of the call and not kept from construction.
    EXPECT_EQ(whole.OnGetExtent().width(), 57797);  // 32767 twips
    m_view->m_nWordWrap = CRichEditView::WrapToWindow;
    const int clientTwips = (m_view->viewport()->width() - 15) * 15;
    // Adding 720, half of 1440, makes the integer division round to the nearest unit instead of
    // down.
    EXPECT_EQ(whole.OnGetExtent().width(), (clientTwips * 2540 + 720) / 1440);
    m_view->m_nWordWrap = CRichEditView::WrapToTargetDevice;
    m_view->m_rcMargin = QMargins(1440, 0, 1440, 0);
    EXPECT_EQ(whole.OnGetExtent().width(), 16510);  // 12240 - 2880 twips

    const QImage picture = whole.OnDraw();
    ASSERT_FALSE(picture.isNull());
    // The wrap mode is still the target device's, so the picture is 9360 / 15 = 624 pixels wide.
    EXPECT_EQ(picture.width(), (12240 - 2880) / 15);
    // The text is drawn: some pixel of the first line is not transparent.
    bool drawn = false;
    for (int x = 0; x < picture.width() && !drawn; ++x) {
        for (int y = 0; y < picture.height() && !drawn; ++y)
            drawn = qAlpha(picture.pixel(x, y)) != 0;
    }
    EXPECT_TRUE(drawn);
}

TEST_F(ClipboardTest, WholeDocumentItemCarriesTheDocumentInItsOwnStreamFormat)
{
    Start(DOCTYPE_AREA, QStringLiteral("#AREA Docks~"));
    m_doc.m_bRTF = false;
    CEmbeddedItem whole(m_doc, 0, -1);
    EXPECT_EQ(whole.Serialize(), QByteArray("#AREA Docks~"));
    // The item and the document type stay the same, so the format must follow this flag at the
    // time of the call: plain bytes before, rich text now.
    m_doc.m_bRTF = true;
    EXPECT_TRUE(whole.Serialize().startsWith("{\\rtf1"));
}

}  // namespace
