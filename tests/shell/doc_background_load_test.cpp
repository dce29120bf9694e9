#include "doc_fixture.h"

#include "platform/command_ids.h"
#include "platform/plain_text_loader.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextDocument>

#include <functional>

namespace {

// An area of at least `size` bytes whose lines end in a line feed, a carriage return and
// line feed or a carriage return alone, in turns of different lengths, so that pieces of a
// load end on each kind; one byte above 0x7F on every line.
QByteArray MixedArea(qsizetype size)
{
    const QByteArray ends[] = {"\n", "\r\n", "\r", "\r\n", "\r\n", "\n"};
    QByteArray bytes;
    for (int line = 0; bytes.size() < size; ++line) {
        bytes += "#" + QByteArray::number(line) + " caf\xE9 " + QByteArray(line % 50, 'x');
        bytes += ends[line % 6];
    }
    return bytes + "last line FINDME";
}

// The characters the document holds with the whole of `bytes` in it.
int CompleteCharacterCount(const QByteArray &bytes)
{
    return int(bytes.size() - bytes.count("\r\n") + 1);
}

class BackgroundLoad : public DocumentTest {
protected:
    QTextDocument &Text() { return *m_view->document(); }

    // Lets the event loop run until the load ends; the count only stops a load that never
    // does. False when it did not end.
    bool RunUntilLoaded()
    {
        for (int pass = 0; pass < 100000 && m_view->IsLoading(); ++pass) {
            EXPECT_FALSE(Text().isModified()) << "the load is no edit";
            EXPECT_FALSE(Text().isUndoAvailable()) << "the load is no edit";
            EXPECT_TRUE(m_view->isReadOnly()) << "nothing can be typed into half a text";
            QApplication::processEvents();
        }
        return !m_view->IsLoading();
    }

    // Opens a large mixed area and checks that only a first part of it is in place.
    QString OpenLargeArea(const QByteArray &bytes)
    {
        const QString path = Write(QStringLiteral("large.are"), bytes);
        EXPECT_TRUE(Open(path));
        EXPECT_TRUE(m_view->IsLoading());
        EXPECT_LT(Text().characterCount(), CompleteCharacterCount(bytes));
        EXPECT_TRUE(Text().toPlainText().startsWith(QStringLiteral("#0 caf\u00E9 \n#1 caf")));
        return path;
    }

    const QByteArray m_large = MixedArea(3 * CPlainTextLoader::kAtOnceBytes);
};

TEST_F(BackgroundLoad, SmallFileIsCompleteWhenOpenReturns)
{
    const QByteArray bytes = MixedArea(CPlainTextLoader::kAtOnceBytes - 100);
    ASSERT_TRUE(Open(Write(QStringLiteral("small.are"), bytes)));
    EXPECT_FALSE(m_view->IsLoading());
    EXPECT_FALSE(m_view->isReadOnly());
    EXPECT_EQ(Text().characterCount(), CompleteCharacterCount(bytes));
    EXPECT_EQ(m_view->GetTextBytes(SF_TEXT), bytes);
}

TEST_F(BackgroundLoad, LargeFileEndsWholeUnmodifiedWithNothingToUndo)
{
    OpenLargeArea(m_large);
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(Text().characterCount(), CompleteCharacterCount(m_large));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_FALSE(Text().isUndoAvailable());
    EXPECT_FALSE(m_view->isReadOnly());
    EXPECT_EQ(m_view->GetTextBytes(SF_TEXT), m_large);

    // Typing is the one step to undo, and undoing it gives the file back.
    m_view->SetSel(0, 0);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(m_view, &key);
    EXPECT_EQ(m_view->GetTextBytes(SF_TEXT), "a" + m_large);
    Text().undo();
    EXPECT_FALSE(Text().isUndoAvailable());
    EXPECT_EQ(m_view->GetTextBytes(SF_TEXT), m_large);
}

TEST_F(BackgroundLoad, SavingOrCheckingDuringALoadWritesTheWholeText)
{
    struct Case {
        const char *name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"save", [this] { EXPECT_TRUE(m_doc.DoFileSave()); }},
        {"check",
         [this] {
             EXPECT_TRUE(m_view->OnCmdMsg(ID_INSERT_DATE_TIME, CommandMessage::Command, nullptr));
         }},
    };
    for (const Case &entry : cases) {
        const QString path = OpenLargeArea(m_large);
        WriteTestFile(path, "changed on disk");
        Boxes().QueueAnswer(0);  // overwrite another program's change
        entry.run();
        EXPECT_TRUE(Boxes().ScriptUsedUp()) << entry.name;
        EXPECT_FALSE(m_view->IsLoading()) << entry.name;
        EXPECT_EQ(Read(path), m_large) << entry.name;
        EXPECT_FALSE(m_doc.IsModified()) << entry.name;
    }
}

TEST_F(BackgroundLoad, KeysTheScrollBarAndFindCompleteTheLoad)
{
    struct Case {
        const char *name;
        std::function<void()> run;
        QByteArray expected;
    };
    const Case cases[] = {
        {"typing",
         [this] {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
             QApplication::sendEvent(m_view, &key);
         },
         "b" + m_large},
        {"scroll bar",
         [this] { m_view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum); },
         m_large},
        {"find", [this] { EXPECT_TRUE(m_view->FindText(QStringLiteral("FINDME"), true, true)); },
         m_large},
    };
    for (const Case &entry : cases) {
        OpenLargeArea(m_large);
        entry.run();
        EXPECT_FALSE(m_view->IsLoading()) << entry.name;
        EXPECT_EQ(m_view->GetTextBytes(SF_TEXT), entry.expected) << entry.name;
    }
}

TEST_F(BackgroundLoad, ClosingOrOpeningAnotherFileCancelsTheLoad)
{
    const QByteArray small = "#AREA Docks~\r\n#$\n";
    struct Case {
        const char *name;
        std::function<void()> run;
        QByteArray expected;
    };
    const Case cases[] = {
        {"close", [this] { m_doc.OnCloseDocument(); }, ""},
        {"open another",
         [this, small] { EXPECT_TRUE(Open(Write(QStringLiteral("small.are"), small))); }, small},
        {"new", [this] { NewDocument(DOCTYPE_AREA); }, ""},
    };
    for (const Case &entry : cases) {
        OpenLargeArea(m_large);
        QApplication::processEvents();
        entry.run();
        EXPECT_FALSE(m_view->IsLoading()) << entry.name;
        // Nothing of the cancelled load comes in later.
        for (int pass = 0; pass < 100; ++pass)
            QApplication::processEvents();
        EXPECT_EQ(m_view->GetTextBytes(SF_TEXT), entry.expected) << entry.name;
        EXPECT_FALSE(m_view->isReadOnly()) << entry.name;
        EXPECT_FALSE(m_doc.IsModified()) << entry.name;
        EXPECT_FALSE(Text().isUndoAvailable()) << entry.name;
    }
}

TEST_F(BackgroundLoad, AFailedOpenLetsTheRunningLoadFinish)
{
    OpenLargeArea(m_large);
    EXPECT_FALSE(Open(m_folder.filePath(QStringLiteral("missing.are"))));
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(m_view->GetTextBytes(SF_TEXT), m_large);
}

}  // namespace
