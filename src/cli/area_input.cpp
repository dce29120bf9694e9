#include "area_input.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zq::cli {
namespace {

FileBytes failedWith(std::string reason, bool missing = false)
{
    FileBytes result;
    result.failure = std::move(reason);
    result.missing = missing;
    return result;
}

FileBytes failedWithError(int error)
{
    return failedWith(std::strerror(error), error == ENOENT);
}

FileBytes tooLarge(std::uint64_t limit)
{
    return failedWith("larger than the limit of " + std::to_string(limit)
                      + " bytes (see --max-size)");
}

// read() that tries again when a signal interrupts it.
ssize_t readSome(int file, char *into, std::size_t size)
{
    for (;;) {
        const ssize_t count = ::read(file, into, size);
        if (count >= 0 || errno != EINTR)
            return count;
    }
}

// Reads `file` to its end: first the `expected` bytes into room made for them in `room`,
// then whatever follows; more than `limit` bytes is refused.
FileBytes readToEnd(int file, std::size_t expected, std::uint64_t limit, std::string room = {})
{
    FileBytes result;
    std::string &bytes = result.bytes;
    bytes = std::move(room);
    // Shrinking keeps the memory and writes nothing; the read overwrites the bytes kept.
    bytes.resize(expected);
    std::size_t size = 0;
    while (size < expected) {
        const ssize_t count = readSome(file, bytes.data() + size, expected - size);
        if (count < 0)
            return failedWithError(errno);
        if (count == 0) {
            bytes.resize(size);
            return result;
        }
        size += static_cast<std::size_t>(count);
    }
    char chunk[1 << 16];
    for (;;) {
        const ssize_t count = readSome(file, chunk, sizeof chunk);
        if (count < 0)
            return failedWithError(errno);
        if (count == 0)
            return result;
        if (bytes.size() + static_cast<std::size_t>(count) > limit)
            return tooLarge(limit);
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

// A file opened for reading, closed when it goes.
struct OpenArea {
    int file = -1;
    std::size_t size = 0;
    FileBytes failure;  // read() when the file may be read

    OpenArea(const OpenArea &) = delete;
    OpenArea &operator=(const OpenArea &) = delete;
    ~OpenArea()
    {
        if (file >= 0)
            ::close(file);
    }

    // Opens the regular file at `path` of at most `limit` bytes, or says why not.
    OpenArea(const std::string &path, std::uint64_t limit)
    {
        // Not blocking: a FIFO opened for reading would otherwise wait for a writer.
        file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (file < 0) {
            failure = failedWithError(errno);
            return;
        }
        struct stat status { };
        if (::fstat(file, &status) != 0)
            failure = failedWithError(errno);
        else if (S_ISDIR(status.st_mode))
            failure = failedWithError(EISDIR);
        else if (!S_ISREG(status.st_mode))
            failure = failedWith("Not a regular file");
        else if (static_cast<std::uint64_t>(status.st_size) > limit)
            failure = tooLarge(limit);
        else
            size = static_cast<std::size_t>(status.st_size);
    }
};

// The one mapped area, for the bus-error handler; a fault inside it is the file shrinking.
std::atomic<char *> g_mappedStart{nullptr};
std::atomic<std::size_t> g_mappedSize{0};
std::atomic<bool> g_mappedShrank{false};
std::size_t g_pageSize = 0;
struct sigaction g_previousAction { };

// Past a file's end its mapping faults. The pages from the faulting one to the mapping's
// end become zeros, and the check goes on to its end to be thrown away; a fault anywhere
// else is handled as it would have been without this handler.
void onBusError(int signal, siginfo_t *info, void *)
{
    char *const start = g_mappedStart.load();
    const auto address = static_cast<char *>(info->si_addr);
    const std::size_t size = g_mappedSize.load();
    if (start && info->si_code > 0 && address >= start && address < start + size) {
        char *const page =
            start + static_cast<std::size_t>(address - start) / g_pageSize * g_pageSize;
        // mmap is a plain system call here; it takes no lock a check could hold.
        const std::size_t rest = static_cast<std::size_t>(start + size - page);
        if (::mmap(page, rest, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0)
            != MAP_FAILED) {
            g_mappedShrank = true;
            return;
        }
    }
    ::sigaction(SIGBUS, &g_previousAction, nullptr);
    if (info->si_code <= 0)
        ::raise(signal);  // sent, not a fault: it is not raised again by returning
}

void handleBusErrors()
{
    static const bool installed = [] {
        g_pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action { };
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGBUS, &action, &g_previousAction) == 0;
    }();
    (void)installed;
}

// Reads an open area whole; a file that holds less than its size said has shrunk.
FileBytes readArea(const OpenArea &area, std::uint64_t limit, std::string room)
{
    FileBytes result = readToEnd(area.file, area.size, limit, std::move(room));
    if (result.read() && result.bytes.size() < area.size)
        return failedWith(kChangedWhileRead);
    return result;
}

}  // namespace

FileBytes Read_area_file(const std::string &path, std::uint64_t limit, std::string room)
{
    const OpenArea area(path, limit);
    return area.failure.read() ? readArea(area, limit, std::move(room)) : area.failure;
}

MappedArea::~MappedArea()
{
    if (!m_address)
        return;
    char *mine = m_address;
    g_mappedStart.compare_exchange_strong(mine, nullptr);
    ::munmap(m_address, m_size);
}

FileBytes MappedArea::open(const std::string &path, std::uint64_t limit)
{
    const OpenArea area(path, limit);
    if (!area.failure.read())
        return area.failure;
    handleBusErrors();
    // The pages are filled at once: the check reads every byte, from the first to the last.
    void *address = area.size == 0
        ? MAP_FAILED
        : ::mmap(nullptr, area.size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, area.file, 0);
    if (address == MAP_FAILED) {
        FileBytes read = readArea(area, limit, {});
        m_read = std::move(read.bytes);
        return read;
    }
    m_address = static_cast<char *>(address);
    m_size = area.size;
    g_mappedShrank = false;
    g_mappedSize = m_size;
    g_mappedStart = m_address;
    return {};
}

bool MappedArea::changed() const
{
    return m_address && g_mappedShrank.load();
}

FileBytes Read_standard_input(std::uint64_t limit)
{
    struct stat status { };
    std::size_t expected = 0;
    if (::fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode)) {
        const std::uint64_t size = static_cast<std::uint64_t>(status.st_size);
        if (size > limit)
            return tooLarge(limit);
        // From the current offset, as the shell hands the file over.
        const off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
        expected = static_cast<std::size_t>(at >= 0 && at < status.st_size ? size - at : 0);
    }
    return readToEnd(STDIN_FILENO, expected, limit);
}

}  // namespace zq::cli
