/*
 * Carries a signal from its handler to the event loop through a socket pair: the handler writes
 * one byte, which wakes the notifier, and OnReadable hands it to the callback. The pair is global
 * because a handler gets no object.
 */
#include "app/termination_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};
int g_pipe[2] = {-1, -1};  // written by the handler, read on the event loop

void OnSignal(int signal)
{
    // The write may change errno under the code that the signal interrupted.
    const int saved = errno;
    const char number = char(signal);
    // A full pipe already holds a signal still to be read: nothing more is needed.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
    errno = saved;
}

}  // namespace

CTerminationSignals::CTerminationSignals(std::function<void(int)> received, QObject *parent)
    : QObject(parent)
    , m_received(std::move(received))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CTerminationSignals::OnReadable);
    struct sigaction action { };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // System calls the signal interrupts are resumed where possible.
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

CTerminationSignals::~CTerminationSignals()
{
    if (g_pipe[0] < 0)
        return;
    // The default actions come back first, so that no later signal writes to a closed descriptor.
    for (const int signal : kSignals)
        ::signal(signal, SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void CTerminationSignals::OnReadable()
{
    char number = 0;
    // One byte each time; the notifier fires again while more are waiting.
    if (::read(g_pipe[0], &number, 1) == 1)
        m_received(number);
}
