#include "file_bytes.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace zq {
namespace {

FileBytes failedWith(int error)
{
    FileBytes result;
    result.failure = std::strerror(error);
    result.missing = error == ENOENT;
    return result;
}

// Reads in chunks into a buffer of the expected size, which keeps the peak near the file's.
FileBytes readAll(std::FILE *stream, std::size_t expectedSize)
{
    FileBytes result;
    result.bytes.reserve(expectedSize);
    char chunk[1 << 16];
    std::size_t count;
    errno = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, stream)) > 0)
        result.bytes.append(chunk, count);
    if (std::ferror(stream))
        return failedWith(errno ? errno : EIO);
    return result;
}

}  // namespace

FileBytes Read_stream_bytes(std::FILE *stream)
{
    return readAll(stream, 0);
}

FileBytes Read_file_bytes(const std::string &path)
{
    namespace fs = std::filesystem;
    std::error_code unknown;
    const fs::file_status status = fs::status(path, unknown);
    // Opening a FIFO would wait for a writer, and a device may never end.
    if (fs::is_directory(status))
        return failedWith(EISDIR);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        FileBytes result;
        result.failure = "Not a regular file";
        return result;
    }

    errno = 0;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return failedWith(errno ? errno : ENOENT);
    const auto size = fs::file_size(path, unknown);
    FileBytes result = readAll(file, unknown ? 0 : static_cast<std::size_t>(size));
    std::fclose(file);
    return result;
}

}  // namespace zq
