#include "app/zqcheck_app.h"

#include "app/app_file_commands.h"
#include "app/recovery_copies.h"
#include "app/termination_signals.h"
#include "dialogs/measurement_units.h"
#include "dialogs/options_sheet.h"
#include "dialogs/startup_dialog.h"
#include "doc/zqcheck_doc.h"
#include "frame/format_bar.h"
#include "frame/main_frame.h"
#include "frame/ruler_bar.h"
#include "platform/command_ids.h"
#include "platform/message_box.h"
#include "platform/strings.h"
#include "view/print_messages.h"
#include "view/zqcheck_view.h"
#include "workbench/room_map_link.h"
#include "workbench/workbench.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>

#include <clocale>
#include <cstdio>
#include <unistd.h>

namespace {

// The status-bar text for list files that were found but could not be read, e.g.
// "List file ZQBIT.LST passed over: Is a directory. The built-in names are used."
QString PassedOverListFilesMessage(const zq::BitvectorListSource &source)
{
    QStringList parts;
    for (const zq::PassedOverListFile &file : source.passedOver) {
        parts << QApplication::translate("CZQCheckApp", "List file %1 passed over: %2.")
                     .arg(QString::fromStdString(file.name), QString::fromLocal8Bit(file.reason));
    }
    parts << (source.file.empty()
                  ? QApplication::translate("CZQCheckApp", "The built-in names are used.")
                  : QApplication::translate("CZQCheckApp", "Names come from %1.")
                        .arg(QString::fromStdString(source.file)));
    return parts.join(QLatin1Char(' '));
}

}  // namespace

StartupShow DecideStartupShow(bool embedding, int systemShow, bool frameMaximized, bool showBanner)
{
    if (embedding)
        return {SW_SHOWNORMAL, showBanner};
    switch (systemShow) {
    case 0:
    case 2:
    case 6:
    case 7:
        return {systemShow, false};
    case 1:
    case 3:
    case 4:
    case 5:
    case 8:
    case 9:
    case 10:
        return {frameMaximized ? SW_SHOWMAXIMIZED : systemShow, showBanner};
    default:
        return {systemShow, showBanner};
    }
}

CZQCheckApp::CZQCheckApp()
    : m_processEnd([](int status) {
        std::fflush(nullptr);
        ::_exit(status);
    })
{
    // Typed and shown measurements follow the user's decimal separator.
    std::setlocale(LC_ALL, "");
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_bLargeButtons = screen->logicalDotsPerInchX() >= 120;
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_FILE_NEW, [this] { ::OnFileNew(*this); });
    OnCommand(ID_FILE_OPEN, [this] { ::OnFileOpen(*this); });
    OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4,
                   [this](int id) { OnOpenRecentFile(id - ID_FILE_MRU_FILE1); });
    OnUpdateCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, [this](CCmdUI &ui) {
        const QStringList &names = m_settings.m_recentFiles.Names();
        const int index = ui.m_nID - ID_FILE_MRU_FILE1;
        ui.Enable(index < names.size());
        if (index < names.size()) {
            QString name = QDir::toNativeSeparators(names.at(index));
            ui.SetText(QStringLiteral("&%1 %2").arg(index + 1).arg(name.replace(u'&', "&&")));
        } else {
            // An empty list shows one disabled item; the others are hidden.
            ui.SetText(index == 0 ? QApplication::translate("CZQCheckApp", "Recent File")
                                  : QString());
        }
    });
}

CZQCheckApp::~CZQCheckApp()
{
    m_terminationSignals.reset();
    // The view goes with its frame; the document must not reach it afterwards.
    if (m_document)
        m_document->SetView(nullptr);
    m_instanceServer.reset();
    m_mainFrame.reset();
    m_document.reset();
}

bool CZQCheckApp::InitInstance(const QStringList &arguments, int systemShow)
{
    m_startupCommand.ParseCommandLine(arguments);
    // Looked up now rather than at construction, so the environment of this start counts.
    m_instanceFolder = zq::DefaultInstanceFolder();
    if (!m_settingsLocation)
        m_settingsLocation = zq::DefaultSettingsLocation();
    // A running copy that holds the file has been brought forward: this start ends here. A
    // print request is carried out by this start, since the running copy would not print.
    if (m_startupCommand.m_nShellCommand == ShellCommand::FileOpen
        && FindRunningInstance(m_startupCommand.m_strFileName)) {
        m_bHandedToRunningCopy = true;
        return false;
    }
    LoadSettings();

    const StartupShow show =
        DecideStartupShow(m_startupCommand.m_bRunEmbedded, systemShow, m_settings.m_bFrameMaximized,
                          m_startupCommand.m_bShowSplash);
    m_nCmdShow = show.showCommand;
    // The banner goes on every way out of the start-up.
    std::unique_ptr<CStartupDialog> banner;
    if (show.showBanner) {
        banner = std::make_unique<CStartupDialog>();
        banner->Create();
        // Let the window system map it now; input waits for the main window.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    LoadUnitNames();
    // A print-to request's printer is used in place of the system's default; driver and port
    // mean nothing here. A name that is no printer is reported when the print is due.
    const QString &printTo = m_startupCommand.m_strPrinterName;
    if (m_startupCommand.m_nShellCommand != ShellCommand::FilePrintTo
        || !m_printServices.Printer().SelectPrinter(printTo))
        BroadcastPrinterChange(true);

    if (m_startupCommand.m_bRunEmbedded || m_startupCommand.m_bRunAutomated) {
        zq::AfxMessageBox(
            QApplication::translate("CZQCheckApp",
                                    "ZQCheck cannot run as an embedded object or be driven by "
                                    "another program on this system."),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }

    m_bAskNewType = false;
    ::OnFileNew(*this);
    m_bAskNewType = true;
    banner.reset();
    if (!m_mainFrame)
        return false;
    // A print from the command line shows no window.
    if (IsPrintCommand(m_startupCommand.m_nShellCommand))
        m_nCmdShow = SW_HIDE;
    ShowMainWindow();
    if (m_startupCommand.m_nShellCommand != ShellCommand::FileNew && !ProcessShellCommand())
        return false;
    // From here on a termination signal keeps what the user has not saved.
    m_terminationSignals =
        std::make_unique<CTerminationSignals>([this](int signal) { OnTerminationSignal(signal); });
    OfferRecoveryCopies();
    // Files dropped from the file manager are opened by the frame.
    m_mainFrame->setAcceptDrops(true);
    // The desktop learns of the area type and this program file while the user works.
    if (!m_registrationPlaces)
        m_registrationPlaces = zq::DefaultRegistrationPlaces();
    m_registration = std::make_unique<zq::RegistrationThread>(*m_registrationPlaces);

    // The editor shows no report of the list's own contents; a list passed over is noted.
    zq::CheckReport listReport;
    const zq::BitvectorListSource source = zq::Load_bitvector_list(m_constants, listReport);
    if (!source.passedOver.empty())
        m_mainFrame->SetMessageText(PassedOverListFilesMessage(source));
    return true;
}

int CZQCheckApp::ExitInstance()
{
    if (m_bSettingsLoaded)
        SaveSettings();
    return m_exitCode;
}

void CZQCheckApp::LoadSettings()
{
    const zq::OpenedSettings opened = zq::OpenSettings(*m_settingsLocation);
    if (!opened.keptAsidePath.isEmpty()) {
        qWarning().noquote() << QStringLiteral("The settings file %1 could not be read; it was "
                                               "kept as %2 and the defaults are used.")
                                    .arg(m_settingsLocation->path, opened.keptAsidePath);
    }
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    m_settings.LoadSettings(*opened.store, QLocale::system(), screens);
    m_bSettingsLoaded = true;
}

void CZQCheckApp::SaveSettings()
{
    QSettings store(m_settingsLocation->path, m_settingsLocation->format);
    m_settings.SaveSettings(store);
    QString error;
    if (!zq::SyncSettings(store, &error)) {
        zq::AfxMessageBox(
            QApplication::translate("CZQCheckApp", "ZQCheck could not save its settings to %1.")
                    .arg(m_settingsLocation->path)
                + u'\n' + error,
            MB_OK | MB_ICONEXCLAMATION);
    }
}

int CZQCheckApp::Run(const QStringList &arguments)
{
    if (!InitInstance(arguments)) {
        const int status = ExitInstance();
        // Handing the file to the copy that holds it is a start that did its job; a print
        // from the command line ends here by design, and its status says how it went.
        if (m_bHandedToRunningCopy)
            return 0;
        return IsPrintCommand(m_startupCommand.m_nShellCommand) ? status : kStartupFailed;
    }
    QApplication::exec();
    return ExitInstance();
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
    const bool print = IsPrintCommand(m_startupCommand.m_nShellCommand);
    if (!OpenDocumentFile(m_startupCommand.m_strFileName)) {
        if (print)
            m_exitCode = 1;
        return false;
    }
    if (!print)
        return true;
    // The program ends once the print is done.
    if (!PrintFromCommandLine())
        m_exitCode = 1;
    return false;
}

bool CZQCheckApp::PrintFromCommandLine()
{
    // Standard error first: a script that started the print learns why at once.
    const auto refuse = [](const QString &message) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        std::fflush(stderr);
        zq::AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return false;
    };
    CPrinterSelection &printer = m_printServices.Printer();
    if (m_startupCommand.m_nShellCommand == ShellCommand::FilePrintTo
        && printer.PrinterName() != m_startupCommand.m_strPrinterName)
        return refuse(UnknownPrinterMessage(m_startupCommand.m_strPrinterName));
    if (!printer.HasPrinter())
        return refuse(NoPrinterMessage(zq::Printers().PrinterNames()));
    CZQCheckView *view = GetView();
    if (view && view->OnFilePrint(ID_FILE_PRINT_DIRECT))
        return true;
    std::fprintf(stderr, "%s\n",
                 QApplication::translate("CZQCheckApp", "%1 was not printed.")
                     .arg(m_startupCommand.m_strFileName)
                     .toLocal8Bit()
                     .constData());
    return false;
}

bool CZQCheckApp::FindRunningInstance(const QString &fileName) const
{
    if (fileName.isEmpty())
        return false;
    return zq::AskRunningInstances(m_instanceFolder, fileName);
}

void CZQCheckApp::OnOpenRecentFile(int index)
{
    const QStringList &names = m_settings.m_recentFiles.Names();
    if (index < 0 || index >= names.size())
        return;
    const QString name = names.at(index);
    // A name whose file has gone leaves the list; a cancelled save prompt keeps it.
    if (!OpenDocumentFile(name) && !QFileInfo(name).isReadable())
        m_settings.m_recentFiles.Remove(index);
}

QString CZQCheckApp::RecoveryFolder() const
{
    const zq::SettingsLocation location =
        m_settingsLocation ? *m_settingsLocation : zq::DefaultSettingsLocation();
    const QString base = location.format == QSettings::IniFormat
        ? QFileInfo(location.path).absolutePath()
        : QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return base + QStringLiteral("/Recovery");
}

void CZQCheckApp::OnTerminationSignal(int signal)
{
    if (m_document && m_document->IsModified() && !KeepRecoveryCopy(*m_document, RecoveryFolder()))
        std::fprintf(stderr, "zqcheck: the changes to %s could not be kept in %s\n",
                     qPrintable(m_document->GetTitle()), qPrintable(RecoveryFolder()));
    // Its socket goes with it, so the next start asks no copy that is gone.
    m_instanceServer.reset();
    m_processEnd(128 + signal);
}

void CZQCheckApp::OfferRecoveryCopies()
{
    static const QString offer = QApplication::translate(
        "CZQCheckApp",
        "ZQCheck was told to end before the changes to %1 were saved, and kept a copy of the "
        "text. Open the copy now?");
    for (const RecoveryCopy &copy : RecoveryCopiesIn(RecoveryFolder())) {
        zq::ChoiceRequest request;
        request.text = offer.arg(copy.originalPath.isEmpty() ? copy.title : copy.originalPath);
        request.caption = zq::MessageBoxCaption();
        request.buttonLabels = QApplication::translate("CZQCheckApp", "&Open\n&Discard\nLater")
                                   .split(QLatin1Char('\n'));
        request.icon = MB_ICONQUESTION;
        request.cancelButton = 2;
        const int answer = zq::MessageBoxes().ShowChoice(request);
        if (answer == 1)
            RemoveRecoveryCopy(copy);
        if (answer != 0)
            continue;
        if (!m_document->SaveModified() || !m_document->OpenRecoveryCopy(copy.textPath, copy.type))
            return;
        m_document->SetPathName(copy.originalPath, false);
        if (copy.originalPath.isEmpty())
            m_document->SetTitle(copy.title);
        m_document->SetModifiedFlag(true);
        RemoveRecoveryCopy(copy);
        return;
    }
}

void CZQCheckApp::OnAppAbout()
{
    zq::AfxMessageBox(zq::LoadString(IDS_APP_TITLE), MB_OK | MB_ICONINFORMATION);
}

bool CZQCheckApp::CreateMainWindow()
{
    if (m_mainFrame)
        return true;
    m_document = std::make_unique<CZQCheckDoc>(*this);
    m_mainFrame = std::make_unique<CMainFrame>(m_settings, m_bLargeButtons);
    if (!m_mainFrame->IsCreated()) {
        m_mainFrame.reset();
        m_document.reset();
        zq::AfxMessageBox(
            QApplication::translate("CZQCheckApp", "ZQCheck could not create its main window."),
            MB_OK | MB_ICONSTOP);
        return false;
    }
    m_mainFrame->SetOpenDocumentFile(
        [this](const QString &path) { return OpenDocumentFile(path); });
    auto *view = new CZQCheckView(m_mainFrame.get());
    m_document->SetView(view);
    view->SetDocument(m_document.get());
    view->SetPrintServices(&m_printServices);
    m_mainFrame->FormatBar()->SetPrintServices(&m_printServices);
    m_mainFrame->Ruler()->SetPrintServices(&m_printServices);
    m_mainFrame->SetViewAndDocument(view, m_document.get());
    // The workbench goes with the view it serves.
    auto *workbench = new CWorkbench(*view, *m_mainFrame->FindingsPanel(),
                                     *m_mainFrame->statusBar(), m_settings, m_constants);
    workbench->SetOutlinePane(m_mainFrame->OutlinePane());
    QObject::connect(m_mainFrame.get(), &CMainFrame::DocTypeBarsRestored, workbench,
                     &CWorkbench::OnTypeShown);
    workbench->SetOpenFile([this](const QString &path) { return OpenDocumentFile(path); });
    new CRoomMapLink(*view, workbench->Findings(), workbench->Lines(), *m_mainFrame->MapBar(),
                     *m_mainFrame->RoomMap());
    m_mainFrame->SetApplication(this);
    CZQCheckDoc::SetOptionsSheet([this](int firstPage) {
        COptionsSheet sheet(m_settings, firstPage);
        return sheet.DoModal() == IDOK;
    });
    view->SetAutoWordSelect(m_settings.m_bAutoWordSelect);
    view->SetConstants(&m_constants);
    CMainFrame *frame = m_mainFrame.get();
    m_instanceServer = std::make_unique<zq::InstanceServer>(
        m_instanceFolder, [frame](const QString &path) { return frame->OnOpenMessage(path); },
        [frame] { frame->BringToFront(); });
    // A copy that cannot listen still works; it just cannot be found by the next start.
    if (!m_instanceServer->Listen())
        qWarning("Other starts of ZQCheck cannot find this one: no private socket folder.");
    QObject::connect(m_document.get(), &CRichEditDoc::PathNameChanged, m_mainFrame.get(),
                     [this](const QString &path, bool addToRecentFiles) {
                         if (addToRecentFiles && !path.isEmpty())
                             m_settings.m_recentFiles.Add(QFileInfo(path).absoluteFilePath());
                     });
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

void CZQCheckApp::BroadcastPrinterChange(bool updateSelection)
{
    if (updateSelection)
        m_printServices.Printer().UpdatePrinterSelection();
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
