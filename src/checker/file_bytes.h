#pragma once
// Reading a whole file into memory, as every check run and the list loader do.

#include <cstdio>
#include <string>

namespace zq {

// The bytes of a file, or why they could not be read.
struct FileBytes {
    std::string bytes;
    std::string failure;   // the reason, e.g. "Is a directory"; empty when the file was read whole
    bool missing = false;  // the file does not exist

    bool read() const { return failure.empty(); }
};

// Reads the regular file at `path` whole, in binary. Anything that is not a readable regular
// file (a directory, a FIFO, a device) is refused before it is opened, so nothing blocks;
// an open or a read that fails gives its reason and no bytes.
FileBytes Read_file_bytes(const std::string &path);

// Reads `stream` to its end; a read that fails gives its reason and no bytes.
FileBytes Read_stream_bytes(std::FILE *stream);

}  // namespace zq
