/*
 * Sends each help request to one replaceable service. A request enters at the free WinHelp, which
 * turns the index command into the finder command, and Help() picks the installed service or, when
 * the slot is null, the static one that opens the window. A recorder puts itself in that slot and
 * restores the earlier service at its end, so nested recorders must end in reverse order.
 */
#include "dialogs/help_service.h"

#include "dialogs/help_topics.h"
#include "dialogs/help_window.h"

#include <utility>

namespace zq {
namespace {

class WindowHelp : public HelpService {
public:
    void WinHelp(unsigned data, unsigned command) override
    {
        const QUrl topic = command == HELP_FINDER ? HelpContentsUrl() : HelpTopicUrl(int(data));
        // A number without a topic still opens the help where the user can look further.
        CHelpWindow::Instance().ShowPage(topic.isEmpty() ? HelpContentsUrl() : topic);
    }
};

std::unique_ptr<HelpService> &Installed()
{
    static std::unique_ptr<HelpService> service;
    return service;
}

}  // namespace

HelpService &Help()
{
    static WindowHelp window;
    return Installed() ? *Installed() : window;
}

std::unique_ptr<HelpService> InstallHelpService(std::unique_ptr<HelpService> service)
{
    return std::exchange(Installed(), std::move(service));
}

void WinHelp(unsigned data, unsigned command)
{
    Help().WinHelp(data, command == HELP_INDEX ? HELP_FINDER : command);
}

class ScopedHelpRecorder::Recorder : public HelpService {
public:
    void WinHelp(unsigned data, unsigned command) override { requests.push_back({data, command}); }
    std::vector<Request> requests;
};

ScopedHelpRecorder::ScopedHelpRecorder()
{
    auto recorder = std::make_unique<Recorder>();
    // Taken before the move, because the slot owns the recorder afterwards.
    m_recorder = recorder.get();
    m_previous = InstallHelpService(std::move(recorder));
}

ScopedHelpRecorder::~ScopedHelpRecorder()
{
    // The returned recorder is dropped here, so references from Requests() end with it.
    InstallHelpService(std::move(m_previous));
}

const std::vector<ScopedHelpRecorder::Request> &ScopedHelpRecorder::Requests() const
{
    return m_recorder->requests;
}

}  // namespace zq
