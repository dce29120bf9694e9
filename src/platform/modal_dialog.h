// Modal dialogs through one replaceable service, so that tests act on a dialog in place of
// the user and no test waits on a window.
#pragma once

#include <deque>
#include <functional>
#include <memory>

class QDialog;

namespace zq {

class ModalDialogService {
public:
    virtual ~ModalDialogService() = default;
    // Runs `dialog` modally; returns QDialog::Accepted or QDialog::Rejected.
    virtual int Exec(QDialog &dialog) = 0;
};

// The service in use: QDialog::exec unless one was installed.
ModalDialogService &ModalDialogs();
// Installs `service` (null restores exec) and gives back the one it replaces.
std::unique_ptr<ModalDialogService>
InstallModalDialogService(std::unique_ptr<ModalDialogService> service);

// For tests: each dialog is handed to the next scripted step, whose result is the dialog's;
// with the script used up a dialog is rejected.
class ScriptedModalDialogService : public ModalDialogService {
public:
    using Step = std::function<int(QDialog &)>;
    void Queue(Step step) { m_steps.push_back(std::move(step)); }
    int Exec(QDialog &dialog) override;
    int DialogsRun() const { return m_dialogsRun; }
    bool ScriptUsedUp() const { return m_steps.empty(); }

private:
    std::deque<Step> m_steps;
    int m_dialogsRun = 0;
};

// Installs a scripted service for one scope and restores the previous one afterwards.
class ScopedModalDialogScript {
public:
    ScopedModalDialogScript();
    ~ScopedModalDialogScript();
    ScopedModalDialogScript(const ScopedModalDialogScript &) = delete;
    ScopedModalDialogScript &operator=(const ScopedModalDialogScript &) = delete;

    ScriptedModalDialogService &Script() { return *m_script; }

private:
    ScriptedModalDialogService *m_script;
    std::unique_ptr<ModalDialogService> m_previous;
};

}  // namespace zq
