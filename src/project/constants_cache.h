#pragma once
// The named-constant lists that project files name, each read once and read again when its
// file changes, for programs that check many times (the editor, the language server).

#include "checker/bitvector_list.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace zq {

class ConstantsCache {
public:
    // The list read from the file at `path`; null after setting `error` to "PATH: reason"
    // when it is not a readable file. A list handed out stays valid while it is held, also
    // after the file changes. Safe to call from several threads.
    std::shared_ptr<const BitvectorList> list(const std::string &path, std::string &error);

private:
    struct Entry {
        std::int64_t modified = 0;
        std::uintmax_t size = 0;
        std::shared_ptr<const BitvectorList> list;
    };
    std::mutex m_lock;
    std::map<std::string, Entry> m_lists;
};

}  // namespace zq
