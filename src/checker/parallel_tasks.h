#pragma once
// Numbered tasks on a few threads at once, for the work of a world of areas.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace zq {

// How many threads runTasks runs `count` tasks on when asked for `threads` (0: one per core).
inline unsigned workersFor(std::size_t count, unsigned threads)
{
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min<std::size_t>(threads, count));
}

// Runs task(i) once for every i below `count`, `threads` at a time (0: one per core), the
// calling thread among them, and returns when all are done. Each thread takes the next
// number, so tasks of unequal size share out. A task that takes a second argument is told
// which of the workersFor(count, threads) threads runs it, so that it may keep something of
// its own from one task to the next. A task that throws (out of memory) stops the tasks not
// yet begun, and its exception is rethrown here.
template<typename Task> void runTasks(std::size_t count, unsigned threads, const Task &task)
{
    threads = workersFor(count, threads);
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto work = [&](unsigned worker) {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
            try {
                if constexpr (std::is_invocable_v<const Task &, std::size_t, unsigned>)
                    task(i, worker);
                else
                    task(i);
            } catch (...) {
                const std::lock_guard lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
                next = count;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work, t);
    work(0);
    for (std::thread &thread : pool)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace zq
