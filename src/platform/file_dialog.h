// The file dialog through a replaceable service, so that tests script the chosen name.
#pragma once

#include <QString>

#include <deque>
#include <memory>
#include <vector>

inline constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
inline constexpr unsigned OFN_HIDEREADONLY = 0x4;
inline constexpr unsigned OFN_PATHMUSTEXIST = 0x800;
inline constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;

namespace zq {

struct FileFilter {
    QString text;     // "Text Documents (*.txt)"
    QString pattern;  // "*.txt"
};

struct FileDialogRequest {
    bool open = true;  // false: a save dialog
    QString title;
    QString fileName;  // initial name, may hold a folder
    std::vector<FileFilter> filters;
    int filterIndex = 1;       // 1-based
    QString defaultExtension;  // ".are": added to a typed name without extension
    unsigned flags = 0;        // OFN_ values
};

struct FileDialogResult {
    bool accepted = false;
    QString fileName;
    int filterIndex = 1;  // 1-based, the filter in force when the user pressed OK
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual FileDialogResult Run(const FileDialogRequest &request) = 0;
};

// The service in use: the widget dialog unless one was installed.
FileDialogService &FileDialogs();
// Installs `service` (null restores the widget dialog) and gives back the one it replaces.
std::unique_ptr<FileDialogService>
InstallFileDialogService(std::unique_ptr<FileDialogService> service);

// For tests: records every request and answers from a script; with the script used up the
// dialog is cancelled.
class ScriptedFileDialogService : public FileDialogService {
public:
    void QueueAccept(const QString &fileName, int filterIndex);
    void QueueCancel();

    FileDialogResult Run(const FileDialogRequest &request) override;

    const std::vector<FileDialogRequest> &Requests() const { return m_requests; }

private:
    std::deque<FileDialogResult> m_results;
    std::vector<FileDialogRequest> m_requests;
};

// Installs a scripted service for one scope and restores the previous one afterwards.
class ScopedFileDialogScript {
public:
    ScopedFileDialogScript();
    ~ScopedFileDialogScript();
    ScopedFileDialogScript(const ScopedFileDialogScript &) = delete;
    ScopedFileDialogScript &operator=(const ScopedFileDialogScript &) = delete;

    ScriptedFileDialogService &Script() { return *m_script; }

private:
    ScriptedFileDialogService *m_script;
    std::unique_ptr<FileDialogService> m_previous;
};

}  // namespace zq
