#pragma once
// The application object: start-up, shutdown and the state that lives as long as the program.

#include "app/app_print_services.h"
#include "app/shell_registration.h"
#include "app/startup_command_line.h"
#include "checker/bitvector_list.h"
#include "checker/check_report.h"
#include "doc/doc_collaborators.h"
#include "platform/command_routing.h"
#include "platform/instance_channel.h"
#include "settings/settings_file.h"
#include "settings/zqcheck_settings.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class CMainFrame;
class CTerminationSignals;
class CZQCheckDoc;
class CZQCheckView;

// How the main window is first shown, in the system's show-command numbers.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;

// The show command the main window gets, and whether the banner may show, for a start with
// the given flags and the show command the system passed.
struct StartupShow {
    int showCommand = SW_SHOWNORMAL;
    bool showBanner = true;
};
StartupShow DecideStartupShow(bool embedding, int systemShow, bool frameMaximized, bool showBanner);

class CZQCheckApp : public CCmdTarget, public CDocumentHost {
public:
    CZQCheckApp();
    ~CZQCheckApp() override;
    CZQCheckApp(const CZQCheckApp &) = delete;
    CZQCheckApp &operator=(const CZQCheckApp &) = delete;

    // Brings the program up from `arguments` (without the program's name). Returns false when
    // the program must end at once instead of running the event loop.
    bool InitInstance(const QStringList &arguments, int systemShow = SW_SHOWNORMAL);
    // Takes the program down; returns the exit code: not 0 when a print from the command line
    // failed.
    int ExitInstance();
    // Brings the program up, runs the event loop and takes the program down. Returns the exit
    // code; a start-up that fails gives kStartupFailed, one that found the file open in a
    // running copy 0.
    int Run(const QStringList &arguments);
    static constexpr int kStartupFailed = 1;

    // About (57664).
    void OnAppAbout();
    // A File menu's recent file (57616 to 57619): opens it; a name that can no longer be
    // read leaves the list.
    void OnOpenRecentFile(int index);

    // Re-reads the system's default printer when `updateSelection`; then tells every printer
    // watcher, in registration order, that the printer may have changed.
    void BroadcastPrinterChange(bool updateSelection);
    void AddPrinterWatcher(CPrinterWatcher *watcher);
    void RemovePrinterWatcher(CPrinterWatcher *watcher);

    // True when a running copy holds `fileName` and has been asked to come to the front.
    bool FindRunningInstance(const QString &fileName) const;
    // The channel on which this copy is asked; null until the main window exists.
    const zq::InstanceServer *InstanceServer() const { return m_instanceServer.get(); }

    // The settings read at start and written at exit.
    CZQCheckSettings &Settings() { return m_settings; }
    // Where they are kept; set before InitInstance to use another place than the user's
    // own, which is looked up when InitInstance runs.
    void SetSettingsLocation(const zq::SettingsLocation &location)
    {
        m_settingsLocation = location;
    }
    // Where an ordinary start registers the program with the desktop; set before InitInstance
    // to use other places than this program file and the user's own folders.
    void SetRegistrationPlaces(const zq::RegistrationPlaces &places)
    {
        m_registrationPlaces = places;
    }
    // What the document is handed: the type records and the open flags.
    CTypeOptions &GetTypeOptions(int code) override { return m_settings.GetTypeOptions(code); }
    int TypeForNew() const override { return m_nTypeForNew; }
    bool OpenAsText() const override { return m_startupCommand.m_bTextOnly; }
    bool OpenAsOem() const override { return m_bOpenAsOem; }
    bool AutoWordSelect() const override { return m_settings.m_bAutoWordSelect; }
    QByteArray &GetTypeDockState(int code, bool main)
    {
        return m_settings.GetTypeDockState(code, main);
    }

    // The one document, frame and view; null until the first document exists.
    CZQCheckDoc *GetDocument() const { return m_document.get(); }
    CMainFrame *GetMainFrame() const { return m_mainFrame.get(); }
    CZQCheckView *GetView() const;

    // Creates the frame, view and document on first use, then starts a new document of type
    // m_nTypeForNew (`path` empty) or opens `path`. Returns false when that failed or the
    // user cancelled saving the current document.
    bool OpenDocumentFile(const QString &path);

    // Where copies of modified documents go when the program is told to end: beside the
    // settings file, or in the user's data folder when the settings are in the registry.
    QString RecoveryFolder() const;
    // SIGTERM or SIGHUP: saves nothing, but keeps a copy of a modified document, stops
    // listening for other starts (its socket goes) and ends the program with 128 + signal.
    void OnTerminationSignal(int signal);
    // How the program ends after a termination signal; tests replace the immediate exit.
    void SetProcessEnd(std::function<void(int status)> end) { m_processEnd = std::move(end); }

    // The named-constant list every check run reads; built once at start-up.
    const zq::BitvectorList &Constants() const { return m_constants; }

    CStartupCommandLine m_startupCommand;

    bool m_bAskNewType = false;
    bool m_bSystemV4 = true;
    bool m_bLargeButtons = false;
    bool m_bOpenAsOem = false;
    int m_nOpenFilter = 1;
    int m_nTypeForNew = 2;

private:
    bool CreateMainWindow();
    void LoadSettings();
    void SaveSettings();
    bool ProcessShellCommand();
    bool PrintFromCommandLine();
    void ShowMainWindow();
    // Offers the copies an earlier run kept, one after another, until one is opened.
    void OfferRecoveryCopies();

    int m_nCmdShow = SW_SHOWNORMAL;
    int m_exitCode = 0;
    CAppPrintServices m_printServices{*this};

    std::optional<zq::SettingsLocation> m_settingsLocation;
    CZQCheckSettings m_settings;
    bool m_bSettingsLoaded = false;
    bool m_bHandedToRunningCopy = false;
    QList<CPrinterWatcher *> m_printerWatchers;
    zq::BitvectorList m_constants;

    std::unique_ptr<CZQCheckDoc> m_document;
    std::unique_ptr<CMainFrame> m_mainFrame;
    QString m_instanceFolder;  // this user's copies listen here; set by InitInstance
    std::unique_ptr<zq::InstanceServer> m_instanceServer;  // goes before the frame
    std::optional<zq::RegistrationPlaces> m_registrationPlaces;
    // Waited for when the program ends, never before.
    std::unique_ptr<zq::RegistrationThread> m_registration;
    std::unique_ptr<CTerminationSignals> m_terminationSignals;
    std::function<void(int)> m_processEnd;
};
