#include "doc_fixture.h"

#include "platform/command_ids.h"
#include "platform/strings.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <functional>

namespace {

// An area of `lines` lines ending in turns in a line feed, a carriage return and line feed,
// or a carriage return alone, with a byte above 0x7F on each.
QByteArray MixedLines(int lines)
{
    const QByteArray ends[] = {"\n", "\r\n", "\r"};
    QByteArray bytes;
    for (int line = 0; line < lines; ++line)
        bytes += "#" + QByteArray::number(line) + " caf\xE9 " + QByteArray(line % 40, 'x')
            + ends[line % 3];
    return bytes;
}

class BackgroundSave : public DocumentTest {
protected:
    // Opens the area whole, as edited text whose save the slices of a few lines each take
    // between events.
    QString OpenWhole()
    {
        const QString path = Write(QStringLiteral("large.are"), m_bytes);
        EXPECT_TRUE(Open(path));
        m_view->CompleteLoad();
        m_view->SetSavingSlice(kSlice);
        return path;
    }

    void Press(Qt::Key key, const QString &text = QString())
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(m_view, &event);
    }

    // Lets the event loop run until the save has taken and written the text and what waited
    // has run; the count only stops a save that never ends. False when it did not end.
    bool RunUntilSaved()
    {
        for (int pass = 0; pass < 100000 && m_view->IsBusy(); ++pass) {
            EXPECT_TRUE(m_view->isReadOnly()) << "nothing is typed into the text being saved";
            QApplication::processEvents();
        }
        for (int pass = 0; pass < 10; ++pass)
            QApplication::processEvents();
        return !m_view->IsBusy();
    }

    int SavingMessages() const
    {
        return int(std::count_if(m_frame.m_messages.begin(), m_frame.m_messages.end(),
                                 [](const QString &message) {
                                     return message.startsWith(QStringLiteral("Saving the file: "));
                                 }));
    }

    static constexpr int kSlice = 200;
    const QByteArray m_bytes = MixedLines(2000);
};

TEST_F(BackgroundSave, TheSavedBytesAreTheTextAtTheSaveAndWhatIsTypedMeanwhileFollows)
{
    const int secondLine = int(m_bytes.indexOf('\n')) + 1;
    struct Case {
        const char *name;
        std::function<void()> during;  // while the save takes the text
        QByteArray saved;              // the file once saved
        QByteArray text;               // the text after what waited
        int caretAtOnce;               // where the caret is while the save runs
        bool modified;
    };
    const QByteArray typed = "a" + m_bytes;
    const Case cases[] = {
        {"nothing", [] {}, typed, typed, 0, false},
        {"a key", [this] { Press(Qt::Key_B, QStringLiteral("b")); }, typed, "b" + typed, 0, true},
        {"a move, then a key",
         [this] {
             Press(Qt::Key_Down);
             Press(Qt::Key_C, QStringLiteral("c"));
         },
         typed, "a" + m_bytes.left(secondLine) + "c" + m_bytes.mid(secondLine), secondLine + 1,
         true},
        {"a key, then moves that wait their turn",
         [this] {
             Press(Qt::Key_D, QStringLiteral("d"));
             Press(Qt::Key_Down);
             Press(Qt::Key_Home);
             Press(Qt::Key_E, QStringLiteral("e"));
         },
         typed, "da" + m_bytes.left(secondLine) + "e" + m_bytes.mid(secondLine), 0, true},
        // The program's own change, not one typed: the copy starts again, so what is written
        // is the text the document then calls saved.
        {"a change by code where the copy has been",
         [this] {
             QTextCursor copied(m_view->document());
             copied.setPosition(1);
             copied.insertText(QStringLiteral("z"));
         },
         "az" + m_bytes, "az" + m_bytes, 0, false},
    };
    const struct {
        const char *name;
        CCmdTarget *target;
        int command;
    } commands[] = {
        {"save", &m_doc, ID_FILE_SAVE},
        {"check", m_view, ID_INSERT_DATE_TIME},
    };
    for (const auto &command : commands) {
        for (const Case &entry : cases) {
            const std::string name = std::string(command.name) + ", " + entry.name;
            const QString path = OpenWhole();
            Press(Qt::Key_A, QStringLiteral("a"));
            m_view->SetSel(0, 0);
            m_frame.m_messages.clear();
            EXPECT_TRUE(
                command.target->OnCmdMsg(command.command, CommandMessage::Command, nullptr));
            EXPECT_TRUE(m_view->IsBusy()) << name;
            QApplication::processEvents();
            ASSERT_TRUE(m_view->IsBusy()) << name << ": a slice an event";
            entry.during();
            EXPECT_EQ(m_view->textCursor().position(), entry.caretAtOnce) << name;
            EXPECT_TRUE(Read(path) == m_bytes) << name << ": nothing is written yet";
            ASSERT_TRUE(RunUntilSaved()) << name;
            m_view->CompleteCheck();
            EXPECT_TRUE(Read(path) == entry.saved) << name;
            EXPECT_TRUE(m_view->GetTextBytes(SF_TEXT) == entry.text) << name;
            EXPECT_EQ(m_doc.IsModified(), entry.modified) << name;
            EXPECT_FALSE(m_view->isReadOnly()) << name;
            EXPECT_GT(SavingMessages(), 2) << name << ": progress as it takes the text";
            EXPECT_NE(std::find(m_frame.m_messages.begin(), m_frame.m_messages.end(),
                                zq::LoadString(IDS_IDLE_MESSAGE)),
                      m_frame.m_messages.end())
                << name;
            EXPECT_TRUE(Boxes().ScriptUsedUp()) << name;
        }
    }
}

TEST_F(BackgroundSave, TheQuestionAboutAnUnsavableCharacterIsAboutTheBytesTaken)
{
    for (const int answer : {IDNO, IDYES}) {
        const QString path = OpenWhole();
        // On the 1500th line, past many slices.
        QTextCursor cursor(m_view->document()->findBlockByNumber(1499));
        cursor.insertText(QStringLiteral("\u0100"));
        Boxes().QueueAnswer(answer);
        EXPECT_TRUE(m_doc.OnCmdMsg(ID_FILE_SAVE, CommandMessage::Command, nullptr));
        ASSERT_TRUE(m_view->IsBusy());
        ASSERT_TRUE(RunUntilSaved());
        ASSERT_FALSE(Boxes().Messages().empty()) << answer;
        const QString question = Boxes().Messages().back().text;
        EXPECT_TRUE(question.contains(QStringLiteral("'\u0100' at line 1500")))
            << answer << ": " << qPrintable(question);
        const qsizetype lineStart = m_bytes.indexOf("#1499 ");
        const QByteArray withMark = m_bytes.left(lineStart) + "?" + m_bytes.mid(lineStart);
        EXPECT_TRUE(Read(path) == (answer == IDYES ? withMark : m_bytes)) << answer;
        EXPECT_EQ(m_doc.IsModified(), answer == IDNO) << answer;
    }
}

TEST_F(BackgroundSave, SaveAsAndSaveCopyAsTakeTheTextBeforeTheirDialog)
{
    const struct {
        const char *name;
        int command;
        const char *file;
        int filter;    // the type chosen in the dialog: 1 area text, 2 rich text
        bool renamed;  // the document takes the new name
    } cases[] = {
        {"save copy as area text", ID_FILE_SAVE_COPY_AS, "copy.are", 1, false},
        {"save as area text", ID_FILE_SAVE_AS, "renamed.are", 1, true},
        // Bytes taken in the area's set are of no use to rich text, which is written anew.
        {"save as rich text", ID_FILE_SAVE_AS, "rich.rtf", 2, true},
    };
    for (const auto &entry : cases) {
        const QString path = OpenWhole();
        Press(Qt::Key_A, QStringLiteral("a"));
        const QString target = m_folder.filePath(QString::fromLatin1(entry.file));
        Dialogs().QueueAccept(target, entry.filter);
        const size_t dialogs = Dialogs().Requests().size();
        EXPECT_TRUE(m_doc.OnCmdMsg(entry.command, CommandMessage::Command, nullptr));
        EXPECT_EQ(Dialogs().Requests().size(), dialogs) << entry.name << ": the dialog comes after";
        Press(Qt::Key_B, QStringLiteral("b"));
        ASSERT_TRUE(RunUntilSaved()) << entry.name;
        EXPECT_TRUE(Read(path) == m_bytes) << entry.name;
        if (entry.filter == 2)
            EXPECT_TRUE(Read(target).startsWith("{\\rtf")) << entry.name;
        else
            EXPECT_TRUE(Read(target) == "a" + m_bytes) << entry.name;
        EXPECT_EQ(m_doc.GetPathName(), entry.renamed ? target : path) << entry.name;
        EXPECT_TRUE(m_view->toPlainText().startsWith(QStringLiteral("ab#0 caf"))) << entry.name;
    }
}

TEST_F(BackgroundSave, WhatIsTypedDuringTheCopyFollowsASaveThatDropsTheFormatting)
{
    const QString path = OpenWhole();
    MakeFirstWordBold();
    Boxes().QueueAnswer(0);  // saved as area text, the formatting dropped
    EXPECT_TRUE(m_doc.OnCmdMsg(ID_FILE_SAVE, CommandMessage::Command, nullptr));
    QApplication::processEvents();
    ASSERT_TRUE(m_view->IsBusy());
    Press(Qt::Key_B, QStringLiteral("b"));
    ASSERT_TRUE(RunUntilSaved());
    ASSERT_EQ(Boxes().Choices().size(), 1u);
    EXPECT_TRUE(Read(path) == m_bytes);
    // The text shown anew without its formatting still gets the key.
    EXPECT_TRUE(m_view->GetTextBytes(SF_TEXT) == "b" + m_bytes);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(BackgroundSave, ClosingOrOpeningAnotherFileDropsTheSave)
{
    const QByteArray small = "#AREA Docks~\r\n#$\n";
    struct Case {
        const char *name;
        std::function<void()> run;
        QByteArray text;
    };
    const Case cases[] = {
        {"close", [this] { m_doc.OnCloseDocument(); }, ""},
        {"open another",
         [this, small] { EXPECT_TRUE(Open(Write(QStringLiteral("small.are"), small))); }, small},
    };
    for (const Case &entry : cases) {
        const QString path = OpenWhole();
        Press(Qt::Key_A, QStringLiteral("a"));
        EXPECT_TRUE(m_doc.OnCmdMsg(ID_FILE_SAVE, CommandMessage::Command, nullptr));
        QApplication::processEvents();
        Press(Qt::Key_B, QStringLiteral("b"));
        entry.run();
        EXPECT_FALSE(m_view->IsBusy()) << entry.name;
        for (int pass = 0; pass < 100; ++pass)
            QApplication::processEvents();
        EXPECT_TRUE(Read(path) == m_bytes) << entry.name;
        EXPECT_TRUE(m_view->GetTextBytes(SF_TEXT) == entry.text) << entry.name;
        EXPECT_FALSE(m_view->isReadOnly()) << entry.name;
        ASSERT_FALSE(m_frame.m_messages.empty());
        EXPECT_EQ(m_frame.m_messages.back(), zq::LoadString(IDS_IDLE_MESSAGE)) << entry.name;
    }
}

}  // namespace
