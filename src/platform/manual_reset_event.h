// A manual-reset event: once set it stays set until reset, and releases every waiter.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

class QEventLoop;

namespace zq {

class ManualResetEvent {
public:
    explicit ManualResetEvent(bool initiallySet = false)
        : m_set(initiallySet)
    { }
    ManualResetEvent(const ManualResetEvent &) = delete;
    ManualResetEvent &operator=(const ManualResetEvent &) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // Returns once the event is set. A thread with a Qt event loop keeps delivering the events
    // and blocking calls other threads send it while it waits; any other thread just blocks.
    void Wait();
    // How many threads are in Wait, blocked until the event is set.
    int WaitingThreads() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_set;
    int m_waitingThreads = 0;
    std::vector<QEventLoop *> m_waitingLoops;
};

}  // namespace zq
