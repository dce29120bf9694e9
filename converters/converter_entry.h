// What every converter library of ours shares: how its entry points are exported, how the
// file name reaches it, and how rich text is handed to the program a buffer at a time.
#pragma once

#include "doc/converter_protocol.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#define CONVERTER_EXPORT extern "C" __attribute__((visibility("default")))

namespace converter {

// The file name the program passed: text up to its first NUL, within the block.
inline std::string FileName(const ConverterBlock *block)
{
    if (block == nullptr || block->data == nullptr || block->size == 0)
        return {};
    const auto *text = reinterpret_cast<const char *>(block->data);
    return std::string(text, strnlen(text, block->size));
}

// Hands `rtf` to the program through `buffer` in chunks, with the share done so far; false
// when the program asked to stop.
inline bool SendRtf(const std::string &rtf, ConverterBlock *buffer,
                    ConverterImportCallback callback)
{
    const std::size_t chunk = std::min<std::size_t>(buffer->size, CONVERTER_BUFFER_SIZE);
    for (std::size_t done = 0; done < rtf.size();) {
        const std::size_t count = std::min(chunk, rtf.size() - done);
        std::memcpy(buffer->data, rtf.data() + done, count);
        done += count;
        const auto percent = static_cast<int32_t>(done * 100 / rtf.size());
        if (callback(static_cast<int32_t>(count), percent) != 0)
            return false;
    }
    return true;
}

}  // namespace converter
