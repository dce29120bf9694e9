#include "mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zq::cli {

MappedFile::~MappedFile()
{
    if (m_address)
        munmap(m_address, m_size);
}

bool MappedFile::map(const std::string &path)
{
    if (m_address)
        return false;
    // Not blocking: a FIFO opened for reading would otherwise wait for a writer.
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat status { };
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) {
        close(file);
        return false;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    // The pages are filled at once: the check reads every byte, from the first to the last.
    void *address = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file, 0);
    close(file);
    if (address == MAP_FAILED)
        return false;
    m_address = address;
    m_size = size;
    return true;
}

std::string_view MappedFile::bytes() const
{
    return {static_cast<const char *>(m_address), m_size};
}

}  // namespace zq::cli
