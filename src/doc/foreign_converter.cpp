/*
 * Makes a converter library look like a sequential file: Read delivers the rich text the library
 * produces from a foreign file, and Write feeds it rich text to turn into one. Open starts the
 * library on a worker thread, and the two sides take turns with a single transfer buffer. The
 * document signal hands the turn to the library, the converter signal hands it back.
 * FinishConversion brings the worker to its end before Close, Abort or the destructor goes on. An
 * export is written to a temporary folder, and Close copies it to the target.
 */
#include "doc/foreign_converter.h"

#include "doc/converter_library.h"
#include "platform/strings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Either bit makes Open an export; with neither it is an import.
constexpr unsigned kWriteModes = CFile::modeWrite | CFile::modeReadWrite;
constexpr int kDescriptionSize = 256;
// What a callback answers when the library must stop: the document gave up the conversion
// or the library broke the protocol.
constexpr std::int32_t kStop = -1;
// Answers to a callback that finds no active converter or no transfer buffer.
constexpr std::int32_t kNoImportBuffer = -9;
constexpr std::int32_t kNoExportBuffer = -8;

// A zero-terminated copy of bytes as a block the library may read.
struct TextBlock {
    explicit TextBlock(const QByteArray &bytes = QByteArray())
        : storage(bytes.begin(), bytes.end())
    {
        storage.push_back(0);
        // Taken after the zero is appended, since appending may move the storage. The size counts
        // that zero, so "a.wri" gives 6. The pointer leads into this object's own storage, so a
        // copied TextBlock would still point at the first one's bytes.
        block = {storage.data(), static_cast<std::uint32_t>(storage.size())};
    }
    std::vector<unsigned char> storage;
    ConverterBlock block;
};

// The main window the library may parent its own windows to: the frame's native window when
// it has one.
void *MainWindowHandle(CMessageTextTarget *frame)
{
    // A null frame passes through the cast as null. The created check matters because winId would
    // otherwise force a native window into being.
    const auto *widget = dynamic_cast<QWidget *>(frame);
    if (widget == nullptr || !widget->testAttribute(Qt::WA_WState_Created))
        return nullptr;
    return reinterpret_cast<void *>(widget->winId());
}

template<typename Function> Function Resolve(QLibrary &library, const char *name)
{
    // A name the library does not export resolves to null, which the callers test before use.
    return reinterpret_cast<Function>(library.resolve(name));
}

}  // namespace

// The callbacks receive no context argument, so this pointer is their only way to the object.
CForeignConverter *CForeignConverter::g_pActiveConverter = nullptr;

// A library that is not found or does not load raises no error here; it shows later, when
// AcceptsFile answers false or Open fails.
CForeignConverter::CForeignConverter(const QString &converterFile, CMessageTextTarget *frame)
    : CProgressFile(frame)
{
    const QString path = zq::FindConverterLibrary(converterFile);
    if (path.isEmpty())
        return;
    m_hLibrary.setFileName(path);
    if (!m_hLibrary.load())
        return;
    m_bLibraryLoaded = true;
    m_pInitConverter32 = Resolve<InitConverter32Function>(m_hLibrary, "InitConverter32");
    m_pIsFormatCorrect32 = Resolve<IsFormatCorrect32Function>(m_hLibrary, "IsFormatCorrect32");
    m_pForeignToRtf32 = Resolve<ForeignToRtf32Function>(m_hLibrary, "ForeignToRtf32");
    m_pRtfToForeign32 = Resolve<RtfToForeign32Function>(m_hLibrary, "RtfToForeign32");
    if (m_pInitConverter32 != nullptr) {
        const QByteArray application = zq::LoadString(IDS_APP_TITLE).toUpper().toLatin1();
        try {
            m_pInitConverter32(MainWindowHandle(frame), application.constData());
        } catch (...) {
            // Its result is not read, and neither is its failure.
        }
    }
}

CForeignConverter::~CForeignConverter()
{
    // The worker runs code inside the library, so it must have ended before the library is
    // unloaded.
    FinishConversion();
    if (m_bLibraryLoaded)
        m_hLibrary.unload();
}

// Runs on the caller's thread and uses neither the worker nor the transfer buffer, so it does not
// touch the active converter.
bool CForeignConverter::AcceptsFile(const QString &path)
{
    if (m_pIsFormatCorrect32 == nullptr)
        return false;
    TextBlock name(QFile::encodeName(path));
    std::vector<unsigned char> description(kDescriptionSize, 0);
    ConverterBlock descriptionBlock{description.data(), kDescriptionSize};
    try {
        // Only the answer 1 counts as acceptance; other codes and exceptions mean no.
        return m_pIsFormatCorrect32(&name.block, &descriptionBlock) == 1;
    } catch (...) {
        return false;
    }
}

bool CForeignConverter::Open(const QString &path, unsigned openFlags, CFileException *error)
{
    const auto fail = [&](int cause) {
        if (error != nullptr)
            *error = CFileException(cause, 0, path);
        return false;
    };
    // The callbacks find their converter through one pointer, so conversions cannot overlap.
    if (g_pActiveConverter != nullptr || m_thread.joinable())
        return fail(CFileException::sharingViolation);
    m_bImport = (openFlags & kWriteModes) == 0;
    // A library may offer one direction only, so just the function needed for this direction is
    // required.
    if ((m_bImport ? m_pForeignToRtf32 == nullptr : m_pRtfToForeign32 == nullptr))
        return fail(CFileException::genericException);

    // Proves the file can be read, or created without touching what is there now.
    CFile probe;
    if (!probe.Open(path, openFlags, error))
        return false;
    std::int64_t length = 0;
    try {
        // The length matters only for an import, where zero means there is nothing to convert.
        length = m_bImport ? probe.GetLength() : 0;
    } catch (const CFileException &lengthError) {
        probe.Abort();
        if (error != nullptr)
            *error = lengthError;
        return false;
    }
    // The probe is closed before the library opens the file by name.
    probe.Abort();
    // Exceptions thrown later in the conversion take their path from here.
    SetFilePath(path);

    // The library is given the file system's own name: the very file the user chose.
    QString libraryPath = path;
    if (m_bImport) {
        // Open succeeds without starting the worker, and the active pointer stays unset.
        if (length == 0)
            return true;
    } else {
        // The library writes beside, and the target is replaced only when it succeeded.
        m_exportFolder = std::make_unique<QTemporaryDir>();
        if (!m_exportFolder->isValid())
            return fail(CFileException::accessDenied);
        // A target that is not empty tells Close that there is an export to deliver.
        m_strTarget = path;
        libraryPath = m_exportFolder->filePath(QFileInfo(path).fileName());
    }
    m_hOemPath = QFile::encodeName(libraryPath);

    // Everything the worker and its callbacks read has to be in place before the thread starts,
    // this pointer first of all, because ConversionWorker goes through it at once.
    g_pActiveConverter = this;
    m_bFinished = false;
    m_bError = false;
    m_bCancelled = false;
    m_nAvail = 0;
    m_transferBytes.assign(CONVERTER_BUFFER_SIZE, 0);
    m_hTransfer = {m_transferBytes.data(), CONVERTER_BUFFER_SIZE};
    m_thread = std::thread(&CForeignConverter::ConversionWorker);
    return true;
}

void CForeignConverter::ConversionWorker()
{
    g_pActiveConverter->RunConversion();
}

// The whole life of the worker thread: one library call, during which the callbacks exchange the
// chunks, then the handover of the result. The name blocks are locals here, so they last as long
// as that call.
void CForeignConverter::RunConversion()
{
    m_nShownPercent = -1;
    m_nReportedPercent = 0;
    TextBlock name(m_hOemPath);
    TextBlock className;
    TextBlock subset;
    std::int32_t result = kStop;
    try {
        if (m_bImport) {
            result = m_pForeignToRtf32(&name.block, nullptr, &m_hTransfer, &className.block,
                                       &subset.block, &ImportCallback);
        } else {
            result = m_pRtfToForeign32(&name.block, nullptr, &m_hTransfer, &className.block,
                                       &ExportCallback);
        }
    } catch (...) {
        // An exception leaving a thread's function would end the program, so it is turned into a
        // failed result.
        result = kStop;
    }
    if (m_bImport) {
        // The buffer is given up only once the document has taken the last chunk.
        m_hDocumentSignal.Wait();
        m_hDocumentSignal.Reset();
    }
    m_pBufPos = nullptr;
    // With the block emptied, a late callback gets the no-buffer answer.
    m_hTransfer = {nullptr, 0};
    if (result != 0)
        m_bError = true;
    m_nReportedPercent = 100;
    // Both flags are stored before the signal, because the document side looks at them as soon as
    // it wakes.
    m_bFinished = true;
    m_hConverterSignal.Set();
}

// Called by the library on the worker thread with count bytes waiting in the transfer buffer. It
// waits until the document wants data, announces the chunk, and returns only when the chunk is
// used up, since the library may then overwrite the buffer.
std::int32_t CForeignConverter::ImportCallback(std::int32_t count, std::int32_t percent)
{
    CForeignConverter *converter = g_pActiveConverter;
    if (converter == nullptr || converter->m_hTransfer.data == nullptr)
        return kNoImportBuffer;
    converter->m_nReportedPercent = std::clamp(percent, 0, 100);
    // A call without bytes only reports progress, so it must not wait for the document.
    if (count == 0)
        return 0;
    // A count beyond the buffer would make Read copy memory outside it.
    if (count < 0 || count > CONVERTER_BUFFER_SIZE) {
        converter->m_bError = true;
        return kStop;
    }
    converter->m_hDocumentSignal.Wait();
    // Left set when the document gave up, so the end of the conversion passes at once.
    if (converter->m_bCancelled)
        return kStop;
    converter->m_hDocumentSignal.Reset();
    // The count is stored before the signal that lets Read use it.
    converter->m_nAvail = count;
    converter->m_hConverterSignal.Set();
    // The signal is left set: the next chunk's first wait passes at once.
    converter->m_hDocumentSignal.Wait();
    return converter->m_bCancelled ? kStop : 0;
}

// Called when the library is ready for more text. The returned number is the size of the chunk now
// in the buffer, and 0 tells the library that the text has ended.
std::int32_t CForeignConverter::ExportCallback(std::int32_t, std::int32_t)
{
    CForeignConverter *converter = g_pActiveConverter;
    if (converter == nullptr || converter->m_hTransfer.data == nullptr)
        return kNoExportBuffer;
    converter->m_hConverterSignal.Set();
    converter->m_hDocumentSignal.Wait();
    // Cleared here so that the next call waits for a new chunk instead of passing on the old one
    // again.
    converter->m_hDocumentSignal.Reset();
    return converter->m_nAvail;
}

std::uint32_t CForeignConverter::Read(void *buffer, std::uint32_t count)
{
    // The worker finishes an import only after the document has asked for more, so no undelivered
    // bytes remain at this point. A failed conversion throws again on each further call.
    if (m_bFinished) {
        if (m_bError)
            ThrowConversionFailure();
        return 0;
    }
    auto *out = static_cast<unsigned char *>(buffer);
    std::uint32_t delivered = 0;
    while (delivered < count) {
        // The chunk is used up: this hands the buffer back and sleeps until the next chunk or the
        // end of the conversion.
        if (m_nAvail == 0) {
            m_pBufPos = nullptr;
            m_hDocumentSignal.Set();
            m_hConverterSignal.Wait();
            m_hConverterSignal.Reset();
            if (m_bError)
                ThrowConversionFailure();
            // The text ended inside this request, so the caller gets fewer bytes than it asked
            // for.
            if (m_bFinished)
                return delivered;
            m_pBufPos = m_hTransfer.data;
        }
        // A request may span chunks and a chunk may span requests. Asking for 8 bytes with chunks
        // of 5 and 6 copies 5, fetches the next chunk, copies 3 and leaves 3 for the next call.
        const std::uint32_t take =
            std::min(count - delivered, static_cast<std::uint32_t>(m_nAvail));
        std::memcpy(out + delivered, m_pBufPos, take);
        delivered += take;
        m_pBufPos += take;
        m_nAvail -= static_cast<int>(take);
        ShowPercent(m_nReportedPercent);
    }
    return count;
}

void CForeignConverter::Write(const void *buffer, std::uint32_t count)
{
    // Without a running worker no one would set the converter signal, and the wait below would not
    // end.
    if (m_bImport || !m_thread.joinable())
        ThrowConversionFailure();
    const auto *in = static_cast<const unsigned char *>(buffer);
    // A count of 0 sends nothing, which matters because an empty chunk would tell the library that
    // the text is over.
    while (count > 0) {
        m_hConverterSignal.Wait();
        m_hConverterSignal.Reset();
        // A library that ended before it took the whole text wrote an incomplete file.
        if (m_bError || m_bFinished)
            ThrowConversionFailure();
        // Text longer than the buffer goes out in several turns: 10 bytes more than its size make
        // one full chunk and one of 10.
        const std::uint32_t chunk = std::min<std::uint32_t>(count, CONVERTER_BUFFER_SIZE);
        m_nAvail = static_cast<int>(chunk);
        std::memcpy(m_hTransfer.data, in, chunk);
        in += chunk;
        count -= chunk;
        // Write does not wait for the last chunk to be converted. The bytes are already copied, so
        // the caller may reuse its buffer, but a failure on that chunk shows only in the next
        // Write or in Close.
        m_hDocumentSignal.Set();
    }
    ShowSavingText();
}

// May be called repeatedly: once the thread is joined, a further call finds nothing to wait for.
void CForeignConverter::FinishConversion()
{
    if (m_thread.joinable()) {
        if (m_bImport) {
            // Set before the signal, so that a callback woken by it sees the cancellation and
            // tells the library to stop.
            m_bCancelled = true;
            while (!m_bFinished) {
                m_nAvail = 0;
                m_hDocumentSignal.Set();
                m_hConverterSignal.Wait();
                m_hConverterSignal.Reset();
            }
        } else {
            // The library asks for more until it is handed an empty chunk, the end of the text.
            while (!m_bFinished) {
                m_hConverterSignal.Wait();
                m_hConverterSignal.Reset();
                // The signal means either that the library wants more or that it has ended; after
                // the end no one would take another chunk.
                if (m_bFinished)
                    break;
                m_nAvail = 0;
                m_hDocumentSignal.Set();
            }
        }
        // Joined before the active pointer is cleared, because the worker and its callbacks still
        // use it.
        m_thread.join();
    }
    // A converter that never started a conversion must not clear the pointer of another that is
    // running.
    if (g_pActiveConverter == this)
        g_pActiveConverter = nullptr;
}

void CForeignConverter::Close()
{
    FinishConversion();
    // Imports have no target, and neither does an export that was already closed or aborted.
    if (m_strTarget.isEmpty())
        return;
    // Target and folder are moved into locals, so a throw below cannot leave them for a second
    // Close, and the temporary folder is deleted on each way out.
    const QString target = std::exchange(m_strTarget, QString());
    const std::unique_ptr<QTemporaryDir> folder = std::move(m_exportFolder);
    if (m_bError)
        ThrowConversionFailure();
    CFile written;
    CFileException error;
    if (!written.Open(QFile::decodeName(m_hOemPath), CFile::modeRead, &error))
        ThrowConversionFailure();
    // The result is read in full before the target is opened with modeCreate, so output that
    // cannot be read leaves the existing file alone.
    const QByteArray bytes = written.ReadAll();
    written.Abort();
    CFile replaced;
    if (!replaced.Open(target, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive,
                       &error))
        throw error;
    replaced.Write(bytes.constData(), static_cast<std::uint32_t>(bytes.size()));
    replaced.Close();
}

void CForeignConverter::Abort()
{
    FinishConversion();
    // With the target cleared, a later Close has nothing to copy and the unfinished export is
    // dropped.
    m_strTarget.clear();
    m_exportFolder.reset();
}

// The text exists only as chunks passing through the buffer, so no position can be returned to.
std::int64_t CForeignConverter::Seek(std::int64_t, SeekPosition)
{
    throw CFileException(CFileException::badSeek, 0, GetFilePath());
}

void CForeignConverter::ThrowConversionFailure() const
{
    throw CFileException(CFileException::genericException, 0, GetFilePath());
}
