#pragma once
// How zqcheck-cli reads an area: a regular file or standard input, whole, up to a size limit.

#include "checker/file_bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zq::cli {

// The most bytes an area may have unless --max-size says otherwise: 1 GiB.
constexpr std::uint64_t kDefaultSizeLimit = std::uint64_t{1} << 30;

// What a check reports when the file shrank while it was read.
constexpr const char *kChangedWhileRead = "the file changed while it was read";

// Reads the regular file at `path` whole into memory, at most `limit` bytes. The file is
// opened without waiting and the open file is what is looked at, so a FIFO or device put in
// its place is refused ("Not a regular file") and nothing blocks. A failure gives its reason:
// the system's, the size limit's, or kChangedWhileRead when the file shrank under the read.
// The bytes are read into `room`, whose memory is reused when it is large enough.
FileBytes Read_area_file(const std::string &path, std::uint64_t limit, std::string room = {});

// Reads standard input to its end, at most `limit` bytes; a read that fails or goes past the
// limit gives its reason and no bytes.
FileBytes Read_standard_input(std::uint64_t limit);

// A regular file mapped into memory for as long as the object lives, opened and refused as
// Read_area_file does; the check reads it without a copy. Mapping is what costs least: a
// 10 MB area maps in a tenth of a millisecond where reading it takes several. A file that
// another program shrinks while it is mapped does not end the program: the bytes past its
// new end read as zeros and changed() says so. One file is mapped at a time.
class MappedArea {
public:
    MappedArea() = default;
    MappedArea(const MappedArea &) = delete;
    MappedArea &operator=(const MappedArea &) = delete;
    ~MappedArea();

    // Opens and maps the file at `path`, or reads it where it cannot be mapped (a file whose
    // size reads as 0, as those of /proc do); called once. Returns no bytes, and a failure's
    // reason when the file cannot be read.
    FileBytes open(const std::string &path, std::uint64_t limit);

    std::string_view bytes() const
    {
        return m_address ? std::string_view(m_address, m_size) : m_read;
    }

    // Whether the file shrank since it was mapped, so that what was read of it is not the
    // file's.
    bool changed() const;

private:
    char *m_address = nullptr;
    std::size_t m_size = 0;
    std::string m_read;  // the bytes of a file that was read instead
};

}  // namespace zq::cli
