// The pseudo-file that reads and writes a foreign format through a converter library: the
// library runs on a conversion thread of its own and hands rich text back and forth with the
// document's thread through one 4096-byte buffer and two manual-reset events.
#pragma once

#include "doc/converter_protocol.h"
#include "doc/progress_file.h"
#include "platform/manual_reset_event.h"

#include <QByteArray>
#include <QLibrary>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class QTemporaryDir;

class CForeignConverter : public CProgressFile {
public:
    // Loads the converter file's library from the converter folders and initialises it; when
    // the library is missing, cannot be loaded or lacks an entry point, the calls that need
    // it fail. frame may be null.
    CForeignConverter(const QString &converterFile, CMessageTextTarget *frame);
    // Ends a conversion still running, then frees the library.
    ~CForeignConverter() override;

    // True when the library says the file at path is in its format; false without a library.
    bool AcceptsFile(const QString &path);

    // Proves that path can be read or created and starts the conversion; false with the cause
    // in error. An empty file is read as empty rich text without starting the library.
    bool Open(const QString &path, unsigned openFlags, CFileException *error) override;
    // The converter's rich text; throws a generic CFileException when the library failed.
    std::uint32_t Read(void *buffer, std::uint32_t count) override;
    // Hands rich text to the library in chunks of the buffer's size; throws a generic
    // CFileException when the library failed or stopped early.
    void Write(const void *buffer, std::uint32_t count) override;
    // After a write: ends the text, waits for the library and replaces the target with what it
    // wrote; throws CFileException when the library or the replacement failed, and the target
    // is then as it was.
    void Close() override;
    // Ends the conversion; a file being written is discarded and the target stays as it was.
    void Abort() override;
    // Seeking is not supported.
    std::int64_t Seek(std::int64_t offset, SeekPosition from) override;
    std::int64_t GetLength() const override { return 1; }
    std::int64_t GetPosition() const override { return 0; }

    // The converter whose conversion runs; the callbacks reach it only through this.
    static CForeignConverter *g_pActiveConverter;

private:
    static void ConversionWorker();
    static std::int32_t ImportCallback(std::int32_t count, std::int32_t percent);
    static std::int32_t ExportCallback(std::int32_t reserved1, std::int32_t reserved2);

    void RunConversion();
    // Lets a conversion still running finish: it receives an empty chunk until it ends.
    void FinishConversion();
    [[noreturn]] void ThrowConversionFailure() const;

    // Written by the conversion thread, read by the document's thread.
    std::atomic<int> m_nReportedPercent = 0;
    std::atomic<bool> m_bFinished = true;
    std::atomic<bool> m_bError = false;
    // The document's thread gave up the conversion; the callbacks ask the library to stop.
    std::atomic<bool> m_bCancelled = false;
    int m_nAvail = 0;
    unsigned char *m_pBufPos = nullptr;
    zq::ManualResetEvent m_hConverterSignal;
    zq::ManualResetEvent m_hDocumentSignal;
    bool m_bImport = false;
    std::vector<unsigned char> m_transferBytes;
    ConverterBlock m_hTransfer{nullptr, 0};
    QByteArray m_hOemPath;  // the file name the library is given, zero-terminated

    QLibrary m_hLibrary;
    bool m_bLibraryLoaded = false;
    InitConverter32Function m_pInitConverter32 = nullptr;
    IsFormatCorrect32Function m_pIsFormatCorrect32 = nullptr;
    ForeignToRtf32Function m_pForeignToRtf32 = nullptr;
    RtfToForeign32Function m_pRtfToForeign32 = nullptr;

    std::thread m_thread;
    QString m_strTarget;                            // the file a write replaces on Close
    std::unique_ptr<QTemporaryDir> m_exportFolder;  // where the library writes meanwhile
};
