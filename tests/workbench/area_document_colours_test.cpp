// An area document in the editor is coloured from the checker's reading as soon as it holds
// text, also a new one that was never saved.

#include "../shell/app_test_support.h"

#include "doc/doc_types.h"
#include "doc/zqcheck_doc.h"
#include "frame/main_frame.h"
#include "platform/message_box.h"
#include "view/zqcheck_view.h"
#include "workbench/area_highlighter.h"
#include "workbench/area_navigator.h"
#include "workbench/area_reading.h"
#include "workbench/workbench.h"

#include <QImage>
#include <QTest>
#include <QTextBlock>

#include <cstdlib>

namespace {

// How many pixels of `image` have the hue of `colour`, which the smoothed edges of letters
// keep while they fade to the background.
int PixelsOf(const QImage &image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += pixel.hsvSaturation() > 60 && std::abs(pixel.hsvHue() - colour.hsvHue()) < 12
                ? 1
                : 0;
        }
    }
    return count;
}

class AreaDocumentColours : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        ASSERT_TRUE(m_app.InitInstance({}));
        m_app.GetMainFrame()->show();
        m_view = m_app.GetView();
        m_workbench = m_view->findChild<CWorkbench *>();
        ASSERT_NE(m_workbench, nullptr);
    }

    zq::ScopedMessageBoxScript m_boxes;
    CZQCheckApp m_app;
    CZQCheckView *m_view = nullptr;
    CWorkbench *m_workbench = nullptr;
};

TEST_F(AreaDocumentColours, ANewDocumentIsColouredAsItIsTyped)
{
    m_app.m_nTypeForNew = DOCTYPE_AREA;
    ASSERT_TRUE(m_app.GetDocument()->OnNewDocument());
    ASSERT_TRUE(m_app.GetDocument()->GetPathName().isEmpty());
    m_view->setFocus();
    QTest::keyClicks(m_view, QStringLiteral("#AREA The Docks~"));
    QTest::keyClick(m_view, Qt::Key_Return);
    QTest::keyClicks(m_view, QStringLiteral("#ROOMS"));
    CAreaReading &reading = m_workbench->Reading();
    ASSERT_TRUE(QTest::qWaitFor([&reading] { return !reading.IsStale(); }));

    QList<QTextLayout::FormatRange> formats;
    m_workbench->Highlighter().AddFormats(m_view->document()->findBlockByNumber(1), formats);
    ASSERT_EQ(formats.size(), 1);
    EXPECT_EQ(formats[0].start, 0);
    EXPECT_EQ(formats[0].length, 6);
    // And the view draws them.
    const QColor keyword =
        CAreaHighlighter::FormatOf(zq::TokenRole::SectionKeyword).foreground().color();
    const QColor text = CAreaHighlighter::FormatOf(zq::TokenRole::String).foreground().color();
    const QImage drawn = m_view->viewport()->grab().toImage();

    EXPECT_GT(PixelsOf(drawn, keyword), 0);
    EXPECT_GT(PixelsOf(drawn, text), 0);
}

TEST_F(AreaDocumentColours, TheOutlineAndTheColoursShareOneReading)
{
    m_app.m_nTypeForNew = DOCTYPE_AREA;
    ASSERT_TRUE(m_app.GetDocument()->OnNewDocument());
    QTest::keyClicks(m_view, QStringLiteral("#ROOMS"));
    CAreaReading &reading = m_workbench->Reading();
    EXPECT_EQ(&m_workbench->Navigator().Reading(), &reading);
    ASSERT_TRUE(QTest::qWaitFor([&reading] { return !reading.IsStale(); }));
    const CAreaText *shown = reading.Shown();
    // What a command asks for is the reading the colours were drawn from.
    EXPECT_EQ(&m_workbench->Navigator().Reading().Map(), &shown->map);
    EXPECT_EQ(reading.Shown(), shown);
}

}  // namespace
