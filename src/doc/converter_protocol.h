/* The calls between the program and a converter library, in C so that a converter can be
   written in any language. A converter library exports the four entry points by name; each
   may be missing. Everything is called on the program's conversion thread, one conversion at
   a time. */
#ifndef ZQ_CONVERTER_PROTOCOL_H
#define ZQ_CONVERTER_PROTOCOL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A block of memory the program owns: `size` bytes at `data`. The converter may read and write
   the bytes while the call it was given the block to runs, and never frees it. */
typedef struct ConverterBlock {
    unsigned char *data;
    uint32_t size;
} ConverterBlock;

/* The size of the shared buffer that rich text passes through. */
#define CONVERTER_BUFFER_SIZE 4096

/* Import: `count` bytes of rich text are in the shared buffer, `percent` of the file is done.
   Returns 0 to go on; any other value asks the converter to stop and fail. */
typedef int32_t (*ConverterImportCallback)(int32_t count, int32_t percent);
/* Export: the converter wants more rich text. Returns the bytes placed in the shared buffer,
   0 at the end of the text, or a negative value when the converter must stop and fail. The
   two values are the converter's own and are not read. */
typedef int32_t (*ConverterExportCallback)(int32_t reserved1, int32_t reserved2);

/* Called once after loading with the main window (may be null) and the program's name in
   capitals; the result is not read. */
typedef int32_t (*InitConverter32Function)(void *mainWindow, const char *applicationName);
/* 1 when the file named in `fileName` (zero-terminated, the file system's own bytes) is in the
   converter's format; `description` is 256 zeroed bytes the converter may fill. */
typedef int32_t (*IsFormatCorrect32Function)(ConverterBlock *fileName, ConverterBlock *description);
/* Reads the file and hands its rich text to `callback` in chunks of at most the shared
   buffer's size. `storage` is always null; `className` and `subset` hold empty strings.
   0 on success. */
typedef int32_t (*ForeignToRtf32Function)(ConverterBlock *fileName, void *storage,
                                          ConverterBlock *buffer, ConverterBlock *className,
                                          ConverterBlock *subset, ConverterImportCallback callback);
/* Asks `callback` for the rich text until it gives 0 and writes the file. 0 on success. */
typedef int32_t (*RtfToForeign32Function)(ConverterBlock *fileName, void *storage,
                                          ConverterBlock *buffer, ConverterBlock *className,
                                          ConverterExportCallback callback);

#ifdef __cplusplus
}
#endif

#endif
