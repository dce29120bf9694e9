#pragma once
// Help requests through one replaceable service, so tests read which topic was asked for
// and no test opens a window. The program's service shows the help window.

#include <memory>
#include <vector>

// Help commands: a topic by its context number, the contents page, a control's topic.
inline constexpr unsigned HELP_CONTEXT = 0x0001;
inline constexpr unsigned HELP_INDEX = 0x0003;
inline constexpr unsigned HELP_CONTEXTMENU = 0x000A;
inline constexpr unsigned HELP_FINDER = 0x000B;
inline constexpr unsigned HELP_WM_HELP = 0x000C;

namespace zq {

class HelpService {
public:
    virtual ~HelpService() = default;
    // Shows help: `command` HELP_FINDER (contents; `data` unused) or HELP_CONTEXT and the two
    // control requests (the topic of context number `data`).
    virtual void WinHelp(unsigned data, unsigned command) = 0;
};

// The service in use: the help window unless one was installed.
HelpService &Help();
// Installs `service` (null restores the help window) and gives back the one it replaces.
std::unique_ptr<HelpService> InstallHelpService(std::unique_ptr<HelpService> service);

// The application's help request: the index is shown as the contents page.
void WinHelp(unsigned data, unsigned command);

// For tests: records every request; one scope long.
class ScopedHelpRecorder {
public:
    struct Request {
        unsigned data;
        unsigned command;
    };
    ScopedHelpRecorder();
    ~ScopedHelpRecorder();
    ScopedHelpRecorder(const ScopedHelpRecorder &) = delete;
    ScopedHelpRecorder &operator=(const ScopedHelpRecorder &) = delete;

    const std::vector<Request> &Requests() const;

private:
    class Recorder;
    Recorder *m_recorder;
    std::unique_ptr<HelpService> m_previous;
};

}  // namespace zq
