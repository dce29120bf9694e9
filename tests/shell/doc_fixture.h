// A document with a real area view inside a frame that records what the document tells it,
// with scripted message boxes and file dialogs and a folder for the files.
#pragma once

#include "../platform/test_application.h"

#include "doc/doc_collaborators.h"
#include "doc/doc_types.h"
#include "doc/progress_file.h"
#include "doc/zqcheck_doc.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "settings/zqcheck_settings.h"
#include "view/zqcheck_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <utility>
#include <vector>

class RecordingFrame : public QWidget, public CMessageTextTarget, public CDocTypeBarsTarget {
public:
    void SetMessageText(const QString &text) override { m_messages.push_back(text); }
    void OnDocTypeBars(int wParam, int lParam) override { m_bars.emplace_back(wParam, lParam); }

    std::vector<QString> m_messages;
    std::vector<std::pair<int, int>> m_bars;
};

// What a program hands its document, as plain values a test sets.
class TestDocumentHost : public CDocumentHost {
public:
    CTypeOptions &GetTypeOptions(int code) override { return m_settings.GetTypeOptions(code); }
    int TypeForNew() const override { return m_nTypeForNew; }
    bool OpenAsText() const override { return m_bTextOnly; }
    bool OpenAsOem() const override { return m_bOpenAsOem; }
    bool AutoWordSelect() const override { return m_settings.m_bAutoWordSelect; }

    CZQCheckSettings m_settings;
    int m_nTypeForNew = DOCTYPE_AREA;
    bool m_bTextOnly = false;
    bool m_bOpenAsOem = false;
};

// The document and view are built without an application object.
class DocumentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    DocumentTest()
        : m_view(new CZQCheckView(&m_frame))
    {
        m_doc.SetView(m_view);
        m_view->SetDocument(&m_doc);
    }

    // A new, untitled document of `type`.
    void NewDocument(int type)
    {
        m_host.m_nTypeForNew = type;
        ASSERT_TRUE(m_doc.OnNewDocument());
        m_doc.SetTitle(QStringLiteral("Untitled"));
    }

    bool Open(const QString &path)
    {
        if (!m_doc.OnOpenDocument(path))
            return false;
        m_doc.SetPathName(path);
        return true;
    }

    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(name);
        WriteTestFile(path, bytes);
        return path;
    }

    static QByteArray Read(const QString &path) { return ReadTestFile(path); }

    void MakeFirstWordBold()
    {
        m_view->SetSel(0, 4);
        m_view->OnCharBold();
        m_view->SetSel(0, 0);
    }

    zq::ScriptedMessageBoxService &Boxes() { return m_boxes.Script(); }
    zq::ScriptedFileDialogService &Dialogs() { return m_dialogs.Script(); }

    TestDocumentHost m_host;
    CZQCheckDoc m_doc{m_host};
    RecordingFrame m_frame;
    CZQCheckView *m_view;
    zq::ScopedMessageBoxScript m_boxes;
    zq::ScopedFileDialogScript m_dialogs;
    QTemporaryDir m_folder;
};
