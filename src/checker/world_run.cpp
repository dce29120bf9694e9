#include "world_run.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace zq {

std::vector<CheckedArea> Check_area_files(const std::vector<std::string> &paths,
                                          const BitvectorList &constants, unsigned threads,
                                          const FileReader &read)
{
    std::vector<CheckedArea> checked(paths.size());
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, paths.size()));

    // Each task takes the next file; a failure in one (out of memory) is rethrown here.
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < paths.size();) {
            try {
                CheckedArea &area = checked[i];
                area.path = paths[i];
                area.result = Check_file_bytes(read(paths[i]), paths[i], constants, &area.facts);
            } catch (...) {
                const std::lock_guard lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
                next = paths.size();
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread &thread : pool)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
    return checked;
}

}  // namespace zq
