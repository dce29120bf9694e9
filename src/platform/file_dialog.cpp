/*
 * Shows a file dialog for a request and hands back the chosen name with a 1-based filter number.
 * Callers reach it through FileDialogs(), which picks the service held in one shared slot or,
 * while that slot is empty, a Qt widget dialog. Tests fill the slot with a scripted service that
 * pops queued answers in order. ScopedFileDialogScript swaps it in and back, so nested scopes must
 * end in reverse order.
 */
#include "file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace zq {
namespace {

class WidgetFileDialogs : public FileDialogService {
public:
    FileDialogResult Run(const FileDialogRequest &request) override
    {
        QFileDialog dialog(QApplication::activeWindow(), request.title);
        dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(request.open && (request.flags & OFN_FILEMUSTEXIST) != 0
                               ? QFileDialog::ExistingFile
                               : QFileDialog::AnyFile);
        // The flag asks for the prompt while Qt's option switches it off, hence the inverted test.
        dialog.setOption(QFileDialog::DontConfirmOverwrite,
                         (request.flags & OFN_OVERWRITEPROMPT) == 0);
        QStringList names;
        for (const FileFilter &filter : request.filters)
            names << filter.text;
        dialog.setNameFilters(names);
        // Filter numbers start at 1, list positions at 0; a number outside the list leaves Qt's
        // own choice selected.
        const int index = request.filterIndex - 1;
        if (index >= 0 && index < names.size())
            dialog.selectNameFilter(names.at(index));
        if (!request.defaultExtension.isEmpty()) {
            // Drops the leading dot: ".are" becomes "are".
            dialog.setDefaultSuffix(request.defaultExtension.mid(1));
            // A name typed without extension takes the extension of the type chosen last.
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                             [&dialog, &request](const QString &text) {
                                 for (const FileFilter &filter : request.filters) {
                                     // Only a single pattern gives a suffix: "*.txt" yields "txt",
                                     // while "*.txt;*.log" keeps the suffix set before.
                                     if (filter.text == text && filter.pattern.startsWith("*.")
                                         && !filter.pattern.contains(';'))
                                         dialog.setDefaultSuffix(filter.pattern.mid(2));
                                 }
                             });
        }
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);

        FileDialogResult result;
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return result;
        result.accepted = true;
        result.fileName = dialog.selectedFiles().constFirst();
        // Several filters may share a text; the first one in force wins.
        result.filterIndex = int(names.indexOf(dialog.selectedNameFilter())) + 1;
        // indexOf gives -1 for a text not in the list, so 0 here means no match and the requested
        // number stands.
        if (result.filterIndex == 0)
            result.filterIndex = request.filterIndex;
        return result;
    }
};

std::unique_ptr<FileDialogService> &InstalledService()
{
    static std::unique_ptr<FileDialogService> service;
    return service;
}

}  // namespace

FileDialogService &FileDialogs()
{
    static WidgetFileDialogs widgets;
    FileDialogService *installed = InstalledService().get();
    return installed != nullptr ? *installed : widgets;
}

std::unique_ptr<FileDialogService>
InstallFileDialogService(std::unique_ptr<FileDialogService> service)
{
    // Moving out empties the slot first, so the assignment destroys nothing and the caller owns
    // the old service.
    std::unique_ptr<FileDialogService> previous = std::move(InstalledService());
    InstalledService() = std::move(service);
    return previous;
}

void ScriptedFileDialogService::QueueAccept(const QString &fileName, int filterIndex)
{
    m_results.push_back({true, fileName, filterIndex});
}

void ScriptedFileDialogService::QueueCancel()
{
    m_results.push_back({});
}

FileDialogResult ScriptedFileDialogService::Run(const FileDialogRequest &request)
{
    m_requests.push_back(request);
    if (m_results.empty())
        return {};
    FileDialogResult result = m_results.front();
    m_results.pop_front();
    return result;
}

ScopedFileDialogScript::ScopedFileDialogScript()
{
    auto script = std::make_unique<ScriptedFileDialogService>();
    // The slot owns the script; this plain pointer is valid only while the script stays installed.
    m_script = script.get();
    m_previous = InstallFileDialogService(std::move(script));
}

ScopedFileDialogScript::~ScopedFileDialogScript()
{
    // The returned script is dropped here and destroyed with its recorded requests.
    InstallFileDialogService(std::move(m_previous));
}

}  // namespace zq
