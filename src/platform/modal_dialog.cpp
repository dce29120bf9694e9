/*
 * Sends modal dialogs through one process-wide service: QDialog::exec by default, a queue of test
 * steps while a script is installed.
 */
#include "modal_dialog.h"

#include <QDialog>

namespace zq {
namespace {

class ExecDialogs : public ModalDialogService {
public:
    int Exec(QDialog &dialog) override { return dialog.exec(); }
};

std::unique_ptr<ModalDialogService> &Installed()
{
    static std::unique_ptr<ModalDialogService> service;
    return service;
}

}  // namespace

ModalDialogService &ModalDialogs()
{
    static ExecDialogs exec;
    return Installed() ? *Installed() : exec;
}

std::unique_ptr<ModalDialogService>
InstallModalDialogService(std::unique_ptr<ModalDialogService> service)
{
    // The parameter comes out of the swap holding the earlier service, or null when exec was in
    // use.
    std::swap(Installed(), service);
    return service;
}

int ScriptedModalDialogService::Exec(QDialog &dialog)
{
    ++m_dialogsRun;
    if (m_steps.empty())
        return QDialog::Rejected;
    // The step leaves the queue before it runs, so a dialog it opens in turn gets the step after
    // it.
    const Step step = std::move(m_steps.front());
    m_steps.pop_front();
    return step(dialog);
}

ScopedModalDialogScript::ScopedModalDialogScript()
{
    auto script = std::make_unique<ScriptedModalDialogService>();
    m_script = script.get();
    m_previous = InstallModalDialogService(std::move(script));
}

ScopedModalDialogScript::~ScopedModalDialogScript()
{
    InstallModalDialogService(std::move(m_previous));
}

}  // namespace zq
