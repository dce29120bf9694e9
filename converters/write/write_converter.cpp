// The Windows Write converter library: the converter entry points over the Write file reader
// and writer.
#include "../converter_entry.h"
#include "write_file.h"
#include "write_rtf_reader.h"
#include "write_rtf_writer.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

constexpr int32_t kSucceeded = 0;
constexpr int32_t kCannotRead = 1;
constexpr int32_t kNotWriteFile = 2;
constexpr int32_t kStopped = 3;
constexpr int32_t kCannotWrite = 4;
constexpr std::size_t kHeaderSize = 128;

using converter::FileName;

// At most `limit` bytes from the start of the file; nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::string &name, std::size_t limit)
{
    std::ifstream file(name, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string bytes;
    char block[CONVERTER_BUFFER_SIZE];
    // Each pass appends what gcount reports, so a short last block is kept and the end of the file
    // then stops the loop. A limit of 128 takes at most the header; SIZE_MAX takes the whole file.
    while (bytes.size() < limit && file) {
        const std::size_t wanted = std::min(sizeof block, limit - bytes.size());
        file.read(block, static_cast<std::streamsize>(wanted));
        bytes.append(block, static_cast<std::size_t>(file.gcount()));
    }
    if (file.bad())
        return std::nullopt;
    return bytes;
}

}  // namespace

CONVERTER_EXPORT int32_t InitConverter32(void *, const char *)
{
    return 1;
}

CONVERTER_EXPORT int32_t IsFormatCorrect32(ConverterBlock *fileName, ConverterBlock *)
{
    const std::optional<std::string> header = ReadFile(FileName(fileName), kHeaderSize);
    // Only the header is tested, so a file accepted here can still make ForeignToRtf32 return
    // kNotWriteFile when its pages are unsound.
    return header && wri::HasWriteHeader(*header) ? 1 : 0;
}

CONVERTER_EXPORT int32_t ForeignToRtf32(ConverterBlock *fileName, void *, ConverterBlock *buffer,
                                        ConverterBlock *, ConverterBlock *,
                                        ConverterImportCallback callback)
{
    const std::optional<std::string> bytes = ReadFile(FileName(fileName), SIZE_MAX);
    if (!bytes)
        return kCannotRead;
    const std::optional<wri::Document> document = wri::ReadWriteFile(*bytes);
    if (!document)
        return kNotWriteFile;
    const std::string rtf = wri::DocumentToRtf(*document);
    return converter::SendRtf(rtf, buffer, callback) ? kSucceeded : kStopped;
}

CONVERTER_EXPORT int32_t RtfToForeign32(ConverterBlock *fileName, void *, ConverterBlock *buffer,
                                        ConverterBlock *, ConverterExportCallback callback)
{
    std::string rtf;
    for (;;) {
        // The callback's result is the number of RTF bytes now in buffer: 0 ends the document and
        // a negative count abandons it. The count is held against the block's size before any data
        // is copied.
        const int32_t count = callback(0, 0);
        if (count < 0 || static_cast<uint32_t>(count) > buffer->size)
            return kStopped;
        if (count == 0)
            break;
        rtf.append(reinterpret_cast<const char *>(buffer->data), static_cast<std::size_t>(count));
    }
    const std::optional<std::string> bytes = wri::WriteWriteFile(wri::RtfToDocument(rtf));
    if (!bytes)
        return kCannotWrite;
    // Opening empties an existing file, so it waits until the conversion has succeeded; a return
    // of kStopped leaves the old contents alone.
    std::ofstream file(FileName(fileName), std::ios::binary | std::ios::trunc);
    file.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    file.close();
    // The stream remembers a failure to open, write or close, so one test after close covers all
    // three.
    return file ? kSucceeded : kCannotWrite;
}
