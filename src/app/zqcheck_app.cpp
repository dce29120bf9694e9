#include "app/zqcheck_app.h"

#include "dialogs/measurement_units.h"
#include "doc/file_commands.h"
#include "doc/zqcheck_doc.h"
#include "frame/main_frame.h"
#include "platform/command_ids.h"
#include "platform/message_box.h"
#include "platform/strings.h"
#include "view/zqcheck_view.h"

#include <QApplication>

#include <clocale>

namespace {

CZQCheckApp *g_application = nullptr;

}  // namespace

CZQCheckApp *ZQCheckApp()
{
    return g_application;
}

StartupShow DecideStartupShow(bool embedding, int systemShow, bool frameMaximized,
                              bool showBanner)
{
    if (embedding)
        return {SW_SHOWNORMAL, showBanner};
    switch (systemShow) {
    case 0: case 2: case 6: case 7:
        return {systemShow, false};
    case 1: case 3: case 4: case 5: case 8: case 9: case 10:
        return {frameMaximized ? SW_SHOWMAXIMIZED : systemShow, showBanner};
    default:
        return {systemShow, showBanner};
    }
}

CZQCheckApp::CZQCheckApp()
{
    // Typed and shown measurements follow the user's decimal separator.
    std::setlocale(LC_ALL, "");
    g_application = this;
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_FILE_NEW, [this] { ::OnFileNew(*this); });
    OnCommand(ID_FILE_OPEN, [this] { ::OnFileOpen(*this); });
}

CZQCheckApp::~CZQCheckApp()
{
    // The view goes with its frame; the document must not reach it afterwards.
    if (m_document)
        m_document->SetView(nullptr);
    m_mainFrame.reset();
    m_document.reset();
    if (g_application == this)
        g_application = nullptr;
}

bool CZQCheckApp::InitInstance(const QStringList &arguments, int systemShow)
{
    m_startupCommand.ParseCommandLine(arguments);
    // Asking a running copy for the file (FindRunningInstance) and LoadSettings come here.

    const StartupShow show = DecideStartupShow(m_startupCommand.m_bRunEmbedded, systemShow,
                                               m_bFrameMaximized,
                                               m_startupCommand.m_bShowSplash);
    m_nCmdShow = show.showCommand;
    // The start-up banner (when show.showBanner) comes here.
    LoadUnitNames();
    // The print-to printer (MakeDevNames) comes here.

    if (m_startupCommand.m_bRunEmbedded || m_startupCommand.m_bRunAutomated) {
        zq::AfxMessageBox(QApplication::translate(
                              "CZQCheckApp",
                              "ZQCheck cannot run as an embedded object or be driven by "
                              "another program on this system."),
                          MB_OK | MB_ICONEXCLAMATION);
        return false;
    }

    m_bAskNewType = false;
    ::OnFileNew(*this);
    m_bAskNewType = true;
    if (!m_mainFrame)
        return false;
    ShowMainWindow();
    if (m_startupCommand.m_nShellCommand != ShellCommand::FileNew && !ProcessShellCommand())
        return false;
    // The registration of the file type with the desktop starts here, on its own thread.

    zq::Load_bitvector_list(m_constants, m_constantsReport);
    return true;
}

int CZQCheckApp::ExitInstance()
{
    // SaveSettings comes here.
    return 0;
}

void CZQCheckApp::ShowMainWindow()
{
    if (m_nCmdShow == SW_SHOWMAXIMIZED)
        m_mainFrame->showMaximized();
    else if (m_nCmdShow == SW_SHOWMINIMIZED || m_nCmdShow == 6 || m_nCmdShow == 7)
        m_mainFrame->showMinimized();
    else if (m_nCmdShow != SW_HIDE)
        m_mainFrame->show();
}

bool CZQCheckApp::ProcessShellCommand()
{
    if (!OpenDocumentFile(m_startupCommand.m_strFileName))
        return false;
    if (m_startupCommand.m_nShellCommand == ShellCommand::FilePrint
        || m_startupCommand.m_nShellCommand == ShellCommand::FilePrintTo) {
        zq::AfxMessageBox(QApplication::translate(
                              "CZQCheckApp",
                              "ZQCheck cannot print yet. The document has been opened."),
                          MB_OK | MB_ICONINFORMATION);
    }
    return true;
}

void CZQCheckApp::OnAppAbout()
{
    zq::AfxMessageBox(zq::LoadString(IDS_APP_TITLE), MB_OK | MB_ICONINFORMATION);
}

bool CZQCheckApp::CreateMainWindow()
{
    if (m_mainFrame)
        return true;
    m_document = std::make_unique<CZQCheckDoc>();
    m_mainFrame = std::make_unique<CMainFrame>();
    auto *view = new CZQCheckView(m_mainFrame.get());
    m_document->SetView(view);
    view->SetDocument(m_document.get());
    m_mainFrame->SetViewAndDocument(view, m_document.get());
    m_mainFrame->SetApplication(this);
    return true;
}

CZQCheckView *CZQCheckApp::GetView() const
{
    return m_mainFrame ? m_mainFrame->GetActiveView() : nullptr;
}

bool CZQCheckApp::OpenDocumentFile(const QString &path)
{
    const bool firstDocument = !m_mainFrame;
    if (!CreateMainWindow())
        return false;
    if (!firstDocument && !m_document->SaveModified())
        return false;
    if (path.isEmpty()) {
        if (!m_document->OnNewDocument())
            return false;
        m_document->SetPathName(QString(), false);
        m_document->SetTitle(zq::LoadString(IDS_UNTITLED));
        return true;
    }
    if (!m_document->OnOpenDocument(path))
        return false;
    m_document->SetPathName(path);
    return true;
}

void CZQCheckApp::BroadcastPrinterChange(bool)
{
    // Choosing the system's default printer comes with printing; the watchers hear of it now.
    for (CPrinterWatcher *watcher : m_printerWatchers)
        watcher->OnPrinterChanged();
}

void CZQCheckApp::AddPrinterWatcher(CPrinterWatcher *watcher)
{
    m_printerWatchers.append(watcher);
}

void CZQCheckApp::RemovePrinterWatcher(CPrinterWatcher *watcher)
{
    m_printerWatchers.removeAll(watcher);
}

CTypeOptions &CZQCheckApp::GetTypeOptions(int code)
{
    switch (code) {
    case 1: return m_typeOptions[3];
    case 2: return m_typeOptions[1];
    case 3: return m_typeOptions[4];
    case 4: return m_typeOptions[2];
    case 5: case 6: return m_typeOptions[0];
    case 9: return m_typeOptions[5];
    default: return m_typeOptions[6];
    }
}

QByteArray &CZQCheckApp::GetTypeDockState(int code, bool main)
{
    CTypeOptions &options = GetTypeOptions(code);
    return main ? options.m_dockMain : options.m_dockAux;
}
