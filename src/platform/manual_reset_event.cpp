#include "manual_reset_event.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <algorithm>

namespace zq {

void ManualResetEvent::Set()
{
    std::lock_guard lock(m_mutex);
    m_set = true;
    // A queued quit reaches a loop even when it is set before the loop starts running.
    for (QEventLoop *loop : m_waitingLoops)
        QMetaObject::invokeMethod(loop, &QEventLoop::quit, Qt::QueuedConnection);
    m_condition.notify_all();
}

void ManualResetEvent::Reset()
{
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool ManualResetEvent::IsSet() const
{
    std::lock_guard lock(m_mutex);
    return m_set;
}

void ManualResetEvent::Wait()
{
    std::unique_lock lock(m_mutex);
    if (m_set)
        return;
    ++m_waitingThreads;
    const bool hasEventLoop = QCoreApplication::instance() != nullptr
        && QThread::currentThread()->eventDispatcher() != nullptr;
    if (!hasEventLoop) {
        m_condition.wait(lock, [this] { return m_set; });
        --m_waitingThreads;
        return;
    }
    QEventLoop loop;
    while (!m_set) {
        m_waitingLoops.push_back(&loop);
        lock.unlock();
        // Input waits until the wait is over; what other threads send is delivered now.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        lock.lock();
        m_waitingLoops.erase(std::find(m_waitingLoops.begin(), m_waitingLoops.end(), &loop));
    }
    --m_waitingThreads;
}

int ManualResetEvent::WaitingThreads() const
{
    std::lock_guard lock(m_mutex);
    return m_waitingThreads;
}

}  // namespace zq
