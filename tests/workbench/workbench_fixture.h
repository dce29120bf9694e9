// A started application with a known area open and checked once, for the workbench's tests:
// the area has nine errors and five warnings, and the world of the area alone seven more
// warnings.
#pragma once

#include "../shell/app_test_support.h"

#include "frame/main_frame.h"
#include "platform/command_ids.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "view/zqcheck_view.h"
#include "workbench/checker_lines.h"
#include "workbench/finding_list.h"
#include "workbench/findings_panel.h"
#include "workbench/workbench.h"
#include "workbench/workbench_commands.h"

#include <QTableView>
#include <QTextBlock>

class WorkbenchTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        ASSERT_TRUE(m_app.InitInstance({}));
        m_view = m_app.GetView();
        m_frame = m_app.GetMainFrame();
        m_panel = m_frame->FindingsPanel();
        m_workbench = m_view->findChild<CWorkbench *>();
        ASSERT_NE(m_workbench, nullptr);
        const QString fixture = QStringLiteral(ZQ_TEST_DATA_DIR "/workbench/findings.are");
        m_path = WriteFile(QStringLiteral("findings.are"), ReadTestFile(fixture));
        ASSERT_TRUE(m_app.OpenDocumentFile(m_path));
    }

    void Execute(int id) { EXPECT_TRUE(m_frame->Router().Execute(id)); }
    // The check command, waited for until its findings are all in the bar.
    void RunCheck()
    {
        Execute(ID_INSERT_DATE_TIME);
        m_workbench->CompleteCheck();
    }

    // The checker's line the caret stands on.
    int CaretLine() const { return m_workbench->Lines().LineOfBlock(m_view->textCursor().block()); }

    QStringList Column(int column) const
    {
        QStringList cells;
        for (int row = 0; row < m_panel->Table()->model()->rowCount(); ++row)
            cells << m_panel->CellText(row, CFindingsPanel::Column(column));
        return cells;
    }

    zq::ScopedMessageBoxScript m_boxes;
    zq::ScopedFileDialogScript m_files;
    CZQCheckApp m_app;
    CZQCheckView *m_view = nullptr;
    CMainFrame *m_frame = nullptr;
    CFindingsPanel *m_panel = nullptr;
    CWorkbench *m_workbench = nullptr;
    QString m_path;
};
