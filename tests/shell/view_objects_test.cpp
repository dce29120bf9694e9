// Objects of other programs in a rich-text document: kept through open and save, one
// character to select, copy, delete and move, drawn as their picture or a placeholder, and
// a double click that says they cannot be activated here.
#include "doc_fixture.h"

#include "../support/rtf_object_groups.h"

#include "platform/clipboard_formats.h"

#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>

namespace {

class ObjectsInText : public DocumentTest {
protected:
    void SetUp() override
    {
        m_original = ReadTestFile(QStringLiteral(ZQ_TEST_DATA_DIR "/rtf/objects.rtf"));
        m_groups = ObjectGroups(m_original);
        ASSERT_EQ(m_groups.size(), 6);
        m_path = Write(QStringLiteral("objects.rtf"), m_original);
        ASSERT_TRUE(Open(m_path));
        // A hidden view is as narrow as its first character; unwrapped lines keep their rows.
        m_view->resize(700, 400);
        m_view->m_nWordWrap = CRichEditView::WrapNone;
        m_view->WrapChanged();
    }

    // Position of the index'th object character.
    int ObjectPosition(int index) const
    {
        const QString text = m_view->document()->toRawText();
        qsizetype position = -1;
        for (int found = 0; found <= index; ++found)
            position = text.indexOf(QChar::ObjectReplacementCharacter, position + 1);
        return int(position);
    }

    QList<QByteArray> SavedGroups()
    {
        const QString saved = m_folder.filePath(QStringLiteral("saved.rtf"));
        EXPECT_TRUE(m_doc.OnSaveDocument(saved));
        return ObjectGroups(Read(saved));
    }

    QPoint CentreOf(int position) const
    {
        QTextCursor before(m_view->document());
        before.setPosition(position);
        QTextCursor after(m_view->document());
        after.setPosition(position + 1);
        const QRect start = m_view->cursorRect(before);
        return {(start.left() + m_view->cursorRect(after).left()) / 2, start.center().y()};
    }

    void DoubleClick(const QPoint &at)
    {
        QMouseEvent click(QEvent::MouseButtonDblClick, at, m_view->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &click);
    }

    QByteArray m_original;
    QList<QByteArray> m_groups;
    QString m_path;
};

TEST_F(ObjectsInText, AFileWithObjectsOpensAndSavesWithEveryObjectGroupUnchanged)
{
    EXPECT_EQ(m_doc.m_nType, DOCTYPE_RTF);
    EXPECT_EQ(SavedGroups(), m_groups);
}

TEST_F(ObjectsInText, AnObjectIsSelectedCopiedDeletedAndMovedAsOneCharacter)
{
    const int first = ObjectPosition(0);
    const int length = m_view->document()->characterCount();
    m_view->SetSel(first, first + 1);
    EXPECT_EQ(m_view->GetSelectionType(), SEL_OBJECT);

    // Alone in the selection it hands out its own data, not ours around it.
    m_view->copy();
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    EXPECT_FALSE(copied->hasFormat(zq::g_fmtEmbedded));
    EXPECT_EQ(ObjectGroups(copied->data(zq::kRtfMime)), QList<QByteArray>{m_groups.front()});

    m_view->cut();
    EXPECT_EQ(m_view->document()->characterCount(), length - 1);
    QTextCursor end = m_view->textCursor();
    end.movePosition(QTextCursor::End);
    m_view->setTextCursor(end);
    m_view->paste();
    EXPECT_EQ(m_view->document()->characterCount(), length);
    EXPECT_EQ(m_view->document()->toRawText().back(), QChar::ObjectReplacementCharacter);

    QList<QByteArray> moved = m_groups;
    moved.append(moved.takeFirst());
    EXPECT_EQ(SavedGroups(), moved);

    // With text around it, the selection goes as our object too, holding the same group.
    m_view->SetSel(0, ObjectPosition(0) + 1);
    EXPECT_EQ(m_view->GetSelectionType(), SEL_TEXT | SEL_MULTICHAR | SEL_OBJECT);
    m_view->copy();
    const QMimeData *around = QApplication::clipboard()->mimeData();
    EXPECT_TRUE(around->hasFormat(zq::g_fmtEmbedded));
    // Programs that read only text or HTML get the words, no stand-in for the object.
    EXPECT_EQ(around->text(), QStringLiteral("The harbour map:  and the tide table "));
    EXPECT_FALSE(around->html().contains(QChar::ObjectReplacementCharacter));
    EXPECT_TRUE(around->html().contains(QStringLiteral("harbour map:")));
    m_view->SetSel(0, 0);
    m_view->paste();
    EXPECT_EQ(ObjectGroups(m_view->GetTextBytes(SF_RTF)).front(), m_groups[1]);
}

TEST_F(ObjectsInText, DoubleClickingAnObjectSaysActivationIsNotAvailable)
{
    const int object = ObjectPosition(1);
    const size_t before = m_frame.m_messages.size();  // the load's progress
    DoubleClick(CentreOf(object));
    ASSERT_EQ(m_frame.m_messages.size(), before + 1);
    EXPECT_EQ(m_frame.m_messages.back(),
              QStringLiteral("Equation.3 objects cannot be opened or edited on this system."));
    EXPECT_EQ(m_view->textCursor().selectionStart(), object);
    EXPECT_EQ(m_view->textCursor().selectionEnd(), object + 1);

    // One that names no class says so in general words.
    DoubleClick(CentreOf(ObjectPosition(5)));
    ASSERT_EQ(m_frame.m_messages.size(), before + 2);
    EXPECT_EQ(m_frame.m_messages.back(),
              QStringLiteral("Objects of other programs cannot be "
                             "opened or edited on this system."));

    // On a word it selects the word, and says nothing.
    DoubleClick(CentreOf(5));
    EXPECT_EQ(m_frame.m_messages.size(), before + 2);
    EXPECT_EQ(m_view->textCursor().selectedText(), QStringLiteral("harbour"));
}

TEST_F(ObjectsInText, ObjectsAreDrawnAsTheirPictureOrAFramedPlaceholder)
{
    // Opened a second time, the new text's layout draws them as well.
    ASSERT_TRUE(Open(m_path));
    const QImage shown = m_view->viewport()->grab().toImage();
    int red = 0;
    int grey = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            red += pixel == QColor(220, 30, 30);
            grey += pixel == QColor(Qt::darkGray);
        }
    }
    EXPECT_GE(red, 16 * 16);  // the picture, 16 by 16 pixels
    EXPECT_GT(grey, 4 * 48);  // the placeholders' frames
}

}  // namespace
