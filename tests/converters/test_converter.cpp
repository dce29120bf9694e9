// A converter the protocol tests drive. Reading: the file's first line is
// "TESTCONV <chunk> <fail after>": the rest of the file is handed over as rich text in chunks of
// <chunk> bytes, and after <fail after> bytes (-1 never, -2 throws instead) the conversion
// fails. Writing: the text is written after a "TESTCONV" line, unless the test asked for a
// failure after a number of chunks. Every call is logged for the test to read.
#include "doc/converter_protocol.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#define EXPORTED extern "C" __attribute__((visibility("default")))

namespace {

std::string g_log;
int g_failExportAfterChunks = -1;
void (*g_conversionHook)() = nullptr;

std::string Name(const ConverterBlock *block)
{
    return reinterpret_cast<const char *>(block->data);
}

}  // namespace

EXPORTED const char *TestConverterLog()
{
    return g_log.c_str();
}

EXPORTED void TestConverterReset(int failExportAfterChunks, void (*conversionHook)())
{
    g_log.clear();
    g_failExportAfterChunks = failExportAfterChunks;
    g_conversionHook = conversionHook;
}

EXPORTED int32_t InitConverter32(void *, const char *applicationName)
{
    g_log += std::string("init ") + applicationName + "\n";
    return 0;
}

EXPORTED int32_t IsFormatCorrect32(ConverterBlock *fileName, ConverterBlock *description)
{
    std::ifstream file(Name(fileName), std::ios::binary);
    char start[8] = {};
    file.read(start, sizeof start);
    std::snprintf(reinterpret_cast<char *>(description->data), description->size, "test");
    return std::memcmp(start, "TESTCONV", sizeof start) == 0 ? 1 : 0;
}

EXPORTED int32_t ForeignToRtf32(ConverterBlock *fileName, void *, ConverterBlock *buffer,
                                ConverterBlock *, ConverterBlock *,
                                ConverterImportCallback callback)
{
    std::ifstream file(Name(fileName), std::ios::binary);
    std::string magic;
    long chunk = 0;
    long failAfter = -1;
    file >> magic >> chunk >> failAfter;
    file.get();
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    g_log += "import";
    if (g_conversionHook != nullptr)
        g_conversionHook();
    for (size_t done = 0; done < text.size();) {
        if (failAfter == -2)
            throw std::runtime_error("converter broke down");
        if (failAfter >= 0 && done >= static_cast<size_t>(failAfter)) {
            g_log += " failed\n";
            return 3;
        }
        const size_t count = std::min(text.size() - done, static_cast<size_t>(chunk));
        std::memcpy(buffer->data, text.data() + done, std::min<size_t>(count, buffer->size));
        done += count;
        const int32_t percent = static_cast<int32_t>(done * 100 / text.size());
        g_log += " " + std::to_string(count) + "@" + std::to_string(percent);
        if (callback(static_cast<int32_t>(count), percent) != 0) {
            g_log += " stopped\n";
            return 4;
        }
    }
    g_log += "\n";
    return 0;
}

EXPORTED int32_t RtfToForeign32(ConverterBlock *fileName, void *, ConverterBlock *buffer,
                                ConverterBlock *, ConverterExportCallback callback)
{
    std::string text;
    g_log += "export";
    for (int chunks = 0;; ++chunks) {
        if (chunks == g_failExportAfterChunks) {
            g_log += " failed\n";
            return 5;
        }
        const int32_t count = callback(0, 0);
        g_log += " " + std::to_string(count);
        if (count <= 0)
            break;
        text.append(reinterpret_cast<const char *>(buffer->data), static_cast<size_t>(count));
    }
    g_log += "\n";
    std::ofstream file(Name(fileName), std::ios::binary);
    file << "TESTCONV\n" << text;
    return file.good() ? 0 : 6;
}
