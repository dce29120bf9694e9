#include "doc_fixture.h"

#include "platform/command_ids.h"
#include "platform/plain_text_loader.h"
#include "platform/strings.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QThread>

#include <algorithm>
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

    // Lets the event loop run until the load ends and what waited for it has run; the count
    // only stops a load that never does. False when it did not end.
    bool RunUntilLoaded()
    {
        for (int pass = 0; pass < 100000 && m_view->IsLoading(); ++pass) {
            EXPECT_FALSE(Text().isModified()) << "the load is no edit";
            EXPECT_FALSE(Text().isUndoAvailable()) << "the load is no edit";
            EXPECT_TRUE(m_view->isReadOnly()) << "nothing can be typed into half a text";
            QApplication::processEvents();
        }
        // What waited for the text runs one action a pass.
        for (int pass = 0; pass < 10; ++pass)
            QApplication::processEvents();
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

TEST_F(BackgroundLoad, SaveAndCheckCommandsWaitForTheWholeText)
{
    struct Case {
        const char *name;
        CCmdTarget *target;
        int command;
    };
    const Case cases[] = {
        {"save", &m_doc, ID_FILE_SAVE},
        {"check", m_view, ID_INSERT_DATE_TIME},
    };
    for (const Case &entry : cases) {
        const QString path = OpenLargeArea(m_large);
        WriteTestFile(path, "changed on disk");
        Boxes().QueueAnswer(0);  // overwrite another program's change
        m_frame.m_messages.clear();
        EXPECT_TRUE(entry.target->OnCmdMsg(entry.command, CommandMessage::Command, nullptr));
        // The window goes on answering; the status bar says what it waits for.
        EXPECT_TRUE(m_view->IsLoading()) << entry.name;
        EXPECT_EQ(Read(path), "changed on disk") << entry.name;
        ASSERT_FALSE(m_frame.m_messages.empty()) << entry.name;
        EXPECT_TRUE(m_frame.m_messages.back().startsWith(QStringLiteral("Loading the file: ")))
            << entry.name;
        ASSERT_TRUE(RunUntilLoaded()) << entry.name;
        m_view->CompleteCheck();
        EXPECT_TRUE(Boxes().ScriptUsedUp()) << entry.name;
        EXPECT_EQ(Read(path), m_large) << entry.name;
        EXPECT_FALSE(m_doc.IsModified()) << entry.name;
        EXPECT_GT(m_frame.m_messages.size(), 2u) << entry.name << ": progress as it loads";
        EXPECT_TRUE(std::find(m_frame.m_messages.begin(), m_frame.m_messages.end(),
                              zq::LoadString(IDS_IDLE_MESSAGE))
                    != m_frame.m_messages.end())
            << entry.name << ": the progress goes once the command runs";
    }
}

TEST_F(BackgroundLoad, AChangeOnDiskDuringALoadIsWeighedAfterTheSaveThatWaited)
{
    // Long enough that the watcher's settle time ends while the load still runs.
    const QByteArray large = MixedArea(8 * CPlainTextLoader::kAtOnceBytes);
    const QString path = OpenLargeArea(large);
    WriteTestFile(path, "changed on disk");
    Boxes().QueueAnswer(0);  // overwrite another program's change
    EXPECT_TRUE(m_doc.OnCmdMsg(ID_FILE_SAVE, CommandMessage::Command, nullptr));
    QThread::msleep(50);
    QApplication::processEvents();  // the watcher hears of the change
    QThread::msleep(500);
    QApplication::processEvents();  // and its settle time is over
    ASSERT_TRUE(m_view->IsLoading());
    EXPECT_TRUE(Boxes().Messages().empty()) << "no question cuts into the load";
    ASSERT_TRUE(RunUntilLoaded());
    QApplication::processEvents();
    // The save asked about the change and wrote the text; the reload offer then saw the
    // document's own file and asked nothing.
    EXPECT_TRUE(Boxes().ScriptUsedUp());
    EXPECT_TRUE(Boxes().Messages().empty());
    EXPECT_TRUE(Read(path) == large);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(BackgroundLoad, CallersThatNeedTheTextNowCompleteTheLoad)
{
    const struct {
        const char *name;
        std::function<void()> run;
    } cases[] = {
        {"save", [this] { EXPECT_TRUE(m_doc.DoFileSave()); }},
        {"find", [this] { EXPECT_TRUE(m_view->FindText(QStringLiteral("FINDME"), true, true)); }},
    };
    for (const auto &entry : cases) {
        const QString path = OpenLargeArea(m_large);
        entry.run();
        EXPECT_FALSE(m_view->IsLoading()) << entry.name;
        EXPECT_EQ(Read(path), m_large) << entry.name;
    }
}

TEST_F(BackgroundLoad, RepeatOnALargeTextSearchesInSlicesWithProgressThenSaysSo)
{
    OpenLargeArea(m_large);
    m_view->SetSearchSlice(4096);
    m_frame.m_messages.clear();
    EXPECT_FALSE(m_view->FindText(QStringLiteral("NOT THERE"), false, false))
        << "the search to repeat";
    ASSERT_TRUE(m_view->OnCmdMsg(ID_EDIT_REPEAT, CommandMessage::Command, nullptr));
    ASSERT_TRUE(m_view->IsBusy()) << "a text of many slices is searched between events";
    ASSERT_FALSE(m_frame.m_messages.empty());
    EXPECT_TRUE(m_frame.m_messages.back().startsWith(QStringLiteral("Searching: 0% ")));
    EXPECT_TRUE(Boxes().Messages().empty()) << "the end is not reported before it is reached";
    for (int pass = 0; pass < 100000 && m_view->IsBusy(); ++pass)
        QApplication::processEvents();
    ASSERT_FALSE(m_view->IsBusy());
    EXPECT_GT(std::count_if(m_frame.m_messages.begin(), m_frame.m_messages.end(),
                            [](const QString &message) {
                                return message.startsWith(QStringLiteral("Searching: "));
                            }),
              2)
        << "progress as it searches";
    EXPECT_EQ(m_frame.m_messages.back(), zq::LoadString(IDS_IDLE_MESSAGE));
    ASSERT_EQ(Boxes().Messages().size(), 1u);
    EXPECT_EQ(Boxes().Messages().front().text, zq::LoadString(IDS_FINISHED_SEARCH));
    EXPECT_EQ(m_view->textCursor().position(), 0) << "nothing selected";
}

TEST_F(BackgroundLoad, MovesActOnTheLoadedPartAndOtherKeysWaitInTurn)
{
    const auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                              const QString &text = QString()) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(m_view, &event);
    };
    const int secondLine = int(m_large.indexOf('\n')) + 1;
    struct Case {
        const char *name;
        std::function<void()> run;
        int caretAtOnce;      // where the caret is before the load ends; -1: anywhere
        QByteArray expected;  // the text once loaded
        int caretOnceLoaded;  // -1: at the end of the text
    };
    const Case cases[] = {
        {"line down", [&] { press(Qt::Key_Down); }, secondLine, m_large, secondLine},
        {"page down", [&] { press(Qt::Key_PageDown); }, -1, m_large, -2},
        {"scroll bar",
         [this] { m_view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum); },
         0, m_large, 0},
        {"ctrl+end", [&] { press(Qt::Key_End, Qt::ControlModifier); }, 0, m_large, -1},
        {"typing, a move, typing",
         [&] {
             press(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
             press(Qt::Key_Right);
             press(Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
         },
         0, "b#c" + m_large.mid(1), 3},
    };
    for (const Case &entry : cases) {
        OpenLargeArea(m_large);
        m_view->resize(400, 300);
        entry.run();
        EXPECT_TRUE(m_view->IsLoading()) << entry.name;
        if (entry.caretAtOnce >= 0) {
            EXPECT_EQ(m_view->textCursor().position(), entry.caretAtOnce) << entry.name;
        } else {
            EXPECT_GT(m_view->textCursor().position(), secondLine) << entry.name;
        }
        const int pageDown = m_view->textCursor().position();
        ASSERT_TRUE(RunUntilLoaded()) << entry.name;
        EXPECT_EQ(m_view->GetTextBytes(SF_TEXT), entry.expected) << entry.name;
        const int caret = m_view->textCursor().position();
        if (entry.caretOnceLoaded == -1) {
            EXPECT_EQ(caret, Text().characterCount() - 1) << entry.name;
        } else if (entry.caretOnceLoaded == -2) {
            EXPECT_EQ(caret, pageDown) << entry.name << ": the caret stays where the key put it";
        } else {
            EXPECT_EQ(caret, entry.caretOnceLoaded) << entry.name;
        }
    }
    // The scroll bar moved through the part loaded, and no further.
    OpenLargeArea(m_large);
    m_view->resize(400, 300);
    QScrollBar &bar = *m_view->verticalScrollBar();
    bar.triggerAction(QAbstractSlider::SliderToMaximum);
    const int loadedEnd = bar.value();
    EXPECT_GT(loadedEnd, 0);
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_GT(bar.maximum(), loadedEnd);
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
        // A key that waits for the whole text goes with the load.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
        QApplication::sendEvent(m_view, &key);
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
