#pragma once
// A regular file's bytes mapped into memory, so that a check reads them without a copy.

#include <cstddef>
#include <string>
#include <string_view>

namespace zq::cli {

// Maps a whole regular file read-only for as long as the object lives. Only a non-empty
// regular file is mapped; for anything else map() fails and the caller reads the file.
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;
    ~MappedFile();

    // Maps the file at `path`; false, with nothing mapped, when it is no non-empty regular
    // file or cannot be opened or mapped. Never waits on a FIFO or a device.
    bool map(const std::string &path);

    std::string_view bytes() const;

private:
    void *m_address = nullptr;
    std::size_t m_size = 0;
};

}  // namespace zq::cli
