/*
 * Loads constant lists on demand and shares each one until its file's modification time or size
 * changes.
 */
#include "constants_cache.h"

#include "checker/check_report.h"

#include <filesystem>
#include <system_error>

namespace zq {

std::shared_ptr<const BitvectorList> ConstantsCache::list(const std::string &path,
                                                          std::string &error)
{
    namespace fs = std::filesystem;
    std::error_code failure;
    // Time and size are taken before the file is read, so a write during loading leaves the older
    // values in the cache and the next call can notice the difference.
    const auto modified = fs::last_write_time(path, failure);
    const std::int64_t stamp = failure ? -1 : modified.time_since_epoch().count();
    const std::uintmax_t size = failure ? 0 : fs::file_size(path, failure);

    const std::lock_guard lock(m_lock);
    Entry &cached = m_lists[path];
    if (cached.list && cached.modified == stamp && cached.size == (failure ? 0 : size))
        return cached.list;
    auto list = std::make_shared<BitvectorList>();
    CheckReport loaderMessages;  // as in a check run, never shown
    if (const std::optional<std::string> reason =
            Load_bitvector_file(*list, path, loaderMessages)) {
        error = path + ": " + *reason;
        // A failure is not remembered, so the next call tries the file again.
        m_lists.erase(path);
        return nullptr;
    }
    cached = {stamp, failure ? 0 : size, std::move(list)};
    return cached.list;
}

}  // namespace zq
