/*
 * Checks the converter object that reads and writes foreign files through a loaded library as if
 * they were ordinary files. A test writes a file whose first line tells the test library how to
 * behave, runs a conversion, and compares the bytes delivered with the log the library kept. The
 * library works on a thread of its own and passes text in chunks, so the tests also cover failing,
 * stopping early and waiting. The log and the failure setting live inside the library and outlast
 * a single converter object, so Reset must come before any run whose log is compared.
 */
#include "../platform/test_application.h"
#include "doc/converter_library.h"
#include "doc/foreign_converter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

#include <dlfcn.h>

namespace {

// By the naming rule checked in the last test, this stands for the file testconv.so.
const QString kTestConverter = QStringLiteral("TESTCONV.WPC");

class StatusLine : public CMessageTextTarget {
public:
    void SetMessageText(const QString &text) override { m_messages << text; }
    QStringList m_messages;
};

// Drives the converter library the tests build, found in the test program's own
// "converters" folder, and reads back what the library saw.
class ForeignConverter : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    // The test's own reference keeps the library and its log loaded while converter objects
    // load and free it.
    ForeignConverter()
        : m_libraryPath(zq::FindConverterLibrary(kTestConverter))
        , m_library(dlopen(QFile::encodeName(m_libraryPath).constData(), RTLD_NOW))
    {
        // ASSERT cannot be used in a constructor, so a failed load is only recorded here. Resolve
        // then returns null, which Reset and Log both check for.
        EXPECT_NE(m_library, nullptr) << m_libraryPath.toStdString();
        Reset(-1);
    }
    ~ForeignConverter() override
    {
        // Drops only the fixture's own reference. The converters are locals of the tests, so they
        // are gone by now.
        if (m_library != nullptr)
            dlclose(m_library);
    }

    // Null when the library did not load or has no such symbol. Nothing checks that Function fits
    // the symbol; the caller must name the right signature.
    template<typename Function> Function Resolve(const char *name)
    {
        return m_library != nullptr ? reinterpret_cast<Function>(dlsym(m_library, name)) : nullptr;
    }

    // Empties the log and sets when an export fails: -1 never, 0 at once, 1 after the first chunk.
    // The hook is a plain function pointer, so a lambda passed here cannot capture anything.
    void Reset(int failExportAfterChunks, void (*hook)() = nullptr)
    {
        const auto reset = Resolve<void (*)(int, void (*)())>("TestConverterReset");
        ASSERT_NE(reset, nullptr);
        reset(failExportAfterChunks, hook);
    }

    QByteArray Log()
    {
        // The text is copied, so later conversions do not change a log already fetched.
        const auto log = Resolve<const char *(*)()>("TestConverterLog");
        return log != nullptr ? QByteArray(log()) : QByteArray("<no log>");
    }

    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(name);
        WriteTestFile(path, bytes);
        return path;
    }

    // A file the test converter reads in chunks of `chunk` bytes, failing after `failAfter`.
    QString Foreign(const QByteArray &text, int chunk, int failAfter,
                    const QString &name = QStringLiteral("input.tc"))
    {
        // Foreign(Text(10), 4, -1) writes "TESTCONV 4 -1", a line feed and ten letters. For
        // failAfter, -1 means no failure, 0 a failure before the first chunk, and -2 makes the
        // library throw.
        return Write(name,
                     "TESTCONV " + QByteArray::number(chunk) + ' ' + QByteArray::number(failAfter)
                         + '\n' + text);
    }

    // Everything the converter delivers for path; throws what Read throws.
    QByteArray Import(const QString &path, StatusLine *status = nullptr)
    {
        CForeignConverter converter(kTestConverter, status);
        CFileException error;
        EXPECT_TRUE(converter.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error));
        // When this throws, Close is skipped and the converter's destructor has to end the
        // conversion.
        const QByteArray text = converter.ReadAll();
        converter.Close();
        return text;
    }

    // The letter depends on the position, so a chunk that is lost, repeated or out of order
    // changes the text.
    static QByteArray Text(int size)
    {
        QByteArray text;
        for (int i = 0; i < size; ++i)
            text += static_cast<char>('a' + i % 26);
        return text;
    }

    // Must stay declared before m_library, whose initializer uses it.
    QString m_libraryPath;
    void *m_library;
    QTemporaryDir m_folder;
};

TEST_F(ForeignConverter, ImportDeliversEveryByteWhateverTheChunks)
{
    struct Case {
        int size;
        int chunk;
        const char *chunks;
    };
    // Each entry is a chunk's size and the share delivered after it, rounded down: 4096 of 4097
    // bytes is 99 percent, and 3000 of 9000 is 33.
    const Case cases[] = {
        {10, 4096, " 10@100"},
        {4096, 4096, " 4096@100"},
        {4097, 4096, " 4096@99 1@100"},
        {9000, 3000, " 3000@33 3000@66 3000@100"},
        {5, 1, " 1@20 1@40 1@60 1@80 1@100"},
    };
    for (const Case &c : cases) {
        // The log grows with every conversion, so it is emptied for each row to be compared whole.
        Reset(-1);
        const QByteArray text = Text(c.size);
        EXPECT_EQ(Import(Foreign(text, c.chunk, -1)), text) << c.size << ' ' << c.chunk;
        EXPECT_EQ(Log(), "init ZQCHECK\nimport" + QByteArray(c.chunks) + '\n') << c.size;
    }
}

TEST_F(ForeignConverter, ImportShowsTheLibrarysProgressOnceEach)
{
    StatusLine status;
    // Four chunks of 3000 out of 12000 give steps of 25 percent. The last message puts the idle
    // text back.
    Import(Foreign(Text(12000), 3000, -1), &status);
    EXPECT_EQ(status.m_messages,
              QStringList({"25% complete", "50% complete", "75% complete",
                           "100% complete  Formatting ... please wait", "For Help, press F1"}));
}

TEST_F(ForeignConverter, AnEmptyFileReadsEmptyWithoutStartingTheLibrary)
{
    EXPECT_EQ(Import(Write(QStringLiteral("empty.tc"), QByteArray())), QByteArray());
    // The log has the "init" line but no "import" line: the library was loaded, yet no conversion
    // was started.
    EXPECT_EQ(Log(), "init ZQCHECK\n");
}

TEST_F(ForeignConverter, AFailedImportRaisesAGenericFileError)
{
    struct Case {
        const char *what;
        int chunk;
        int failAfter;
    };
    // The text has 10000 bytes, so a failure after 2500 falls in the middle. A chunk of 5000 is
    // refused, while the test above shows that 4096 still fits.
    const Case cases[] = {
        {"fails before the first chunk", 100, 0},
        {"fails mid-way", 100, 2500},
        {"throws", 100, -2},
        {"hands more than the buffer holds", 5000, -1},
    };
    for (const Case &c : cases) {
        const QString path = Foreign(Text(10000), c.chunk, c.failAfter);
        try {
            Import(path);
            // Reached only when Import returns normally, so a failure that is swallowed fails the
            // test.
            ADD_FAILURE() << c.what;
        } catch (const CFileException &error) {
            EXPECT_EQ(error.m_cause, CFileException::genericException) << c.what;
            EXPECT_EQ(error.m_strFileName, path) << c.what;
        }
    }
    // Nothing is left running: the next conversion starts.
    EXPECT_EQ(Import(Foreign("after", 100, -1)), "after");
}

TEST_F(ForeignConverter, AnAbandonedImportStopsTheLibrary)
{
    {
        // The block ends without Close, so the destructor alone must stop the import. Log is read
        // after the block for that reason.
        CForeignConverter converter(kTestConverter, nullptr);
        ASSERT_TRUE(converter.Open(Foreign(Text(10000), 1000, -1), CFile::modeRead, nullptr));
        char first[10];
        // Ten bytes of the first 1000 are taken, so the library still has most of the text to
        // deliver when it is dropped.
        EXPECT_EQ(converter.Read(first, sizeof first), sizeof first);
    }
    EXPECT_TRUE(Log().endsWith(" stopped\n")) << Log().constData();
    EXPECT_EQ(Import(Foreign("next", 100, -1)), "next");
}

TEST_F(ForeignConverter, ExportHandsTheBufferSizedChunksInOrder)
{
    const QString path = m_folder.filePath(QStringLiteral("out.tc"));
    const QByteArray text = Text(10000);
    {
        // Declared before the converter, which holds a pointer to it, so that it is destroyed
        // after it.
        StatusLine status;
        CForeignConverter converter(kTestConverter, &status);
        ASSERT_TRUE(converter.Open(path, CFile::modeCreate | CFile::modeReadWrite, nullptr));
        converter.Write(text.constData(), 10000);
        converter.Write("tail", 4);
        converter.Close();
        EXPECT_EQ(status.m_messages.value(0), QStringLiteral("Saving File.  Please Wait."));
    }
    // The first write of 10000 bytes is split into 4096, 4096 and 1808. The second is not joined
    // to the rest of the first but goes out as its own chunk of 4, and a chunk of 0 ends the
    // export.
    EXPECT_EQ(Log(), "init ZQCHECK\nexport 4096 4096 1808 4 0\n");
    EXPECT_EQ(ReadTestFile(path), "TESTCONV\n" + text + "tail");
}

TEST_F(ForeignConverter, AFailedExportLeavesTheTargetAsItWas)
{
    struct Case {
        int failAfterChunks;
        int bytes;
    };
    // Fails at once, after the first of three chunks, and after taking the whole text.
    const Case cases[] = {{0, 100}, {1, 10000}, {1, 100}};
    for (const Case &c : cases) {
        // Sets the failure for this row; the constructor's reset had turned failures off.
        Reset(c.failAfterChunks);
        const QString path = Write(QStringLiteral("kept.tc"), "what the user wrote");
        CForeignConverter converter(kTestConverter, nullptr);
        // Opened with modeCreate over an existing file, which must still hold its old content
        // after the failure.
        ASSERT_TRUE(converter.Open(path, CFile::modeCreate | CFile::modeReadWrite, nullptr));
        const QByteArray text = Text(c.bytes);
        try {
            // Write and Close share one try block because the failure may surface in either: a
            // text of 100 bytes is a single chunk, and the library fails only after taking it.
            converter.Write(text.constData(), static_cast<std::uint32_t>(text.size()));
            converter.Close();
            ADD_FAILURE() << c.failAfterChunks << ' ' << c.bytes;
        } catch (const CFileException &error) {
            EXPECT_EQ(error.m_cause, CFileException::genericException);
            // Gives up the export before the target is read; the converter object itself is still
            // alive at that point.
            converter.Abort();
        }
        EXPECT_EQ(ReadTestFile(path), "what the user wrote") << c.failAfterChunks;
    }
}

TEST_F(ForeignConverter, MessagesSentToTheWaitingThreadAreDeliveredDuringAConversion)
{
    // The library's thread blocks until the document's thread has run this call, so a wait
    // that stopped delivering would never end.
    static QObject *receiver = nullptr;
    // Static, like receiver, because the hook cannot capture. Both are set again below, since
    // statics keep their values if the test is repeated.
    static std::atomic<bool> ran = false;
    QObject target;
    receiver = &target;
    ran = false;
    Reset(-1, [] {
        // Called on the library's thread, and returns only once the thread that owns target has
        // run the inner function. Made from that owning thread, a blocking call would deadlock.
        QMetaObject::invokeMethod(
            receiver, [] { ran = true; }, Qt::BlockingQueuedConnection);
    });
    EXPECT_EQ(Import(Foreign("text", 100, -1)), "text");
    EXPECT_TRUE(ran);
}

TEST_F(ForeignConverter, TheLibraryGetsExactlyTheChosenFileName)
{
    // No character is replaced by a look-alike: the library opens the file the user chose.
    const QString name = QString::fromUtf8("naïve €—名前.tc");
    EXPECT_EQ(Import(Foreign("named", 100, -1, name)), "named");
    CForeignConverter converter(kTestConverter, nullptr);
    EXPECT_TRUE(converter.AcceptsFile(m_folder.filePath(name)));
    // "TESTCON" is one letter short of the mark that the test converter's files begin with.
    EXPECT_FALSE(converter.AcceptsFile(Write(QStringLiteral("other.tc"), "TESTCON")));
}

TEST_F(ForeignConverter, OpenFailsWhenTheFileCannotBeOpenedOrAConversionRuns)
{
    CForeignConverter converter(kTestConverter, nullptr);
    CFileException error;
    EXPECT_FALSE(
        converter.Open(m_folder.filePath(QStringLiteral("missing.tc")), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);

    // Nothing has been read yet, so this import is still under way when the second converter tries
    // to open.
    ASSERT_TRUE(converter.Open(Foreign(Text(10), 4, -1), CFile::modeRead, nullptr));
    CForeignConverter second(kTestConverter, nullptr);
    // Only one conversion runs at a time, even across objects. The other file name matters:
    // Foreign's default would overwrite the input of the import in progress.
    EXPECT_FALSE(second.Open(Foreign("x", 1, -1, QStringLiteral("b.tc")), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    // A file being converted cannot be positioned. The refused call must not disturb the import,
    // which still delivers all its text on the next line.
    EXPECT_THROW(converter.Seek(0, CFile::begin), CFileException);
    EXPECT_EQ(converter.ReadAll(), Text(10));
}

TEST_F(ForeignConverter, ALibraryWithoutTheEntryPointsOffersNothing)
{
    const QString path = Foreign("text", 100, -1);
    CForeignConverter converter(QStringLiteral("NOENTRY.WPC"), nullptr);
    EXPECT_FALSE(converter.AcceptsFile(path));
    CFileException error;
    // The file itself is readable, so the cause is the generic one and not fileNotFound.
    EXPECT_FALSE(converter.Open(path, CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::genericException);
    const zq::ConverterAbilities none = zq::ProbeConverterLibrary(QStringLiteral("NOENTRY.WPC"));
    EXPECT_FALSE(none.canRead);
    EXPECT_FALSE(none.canWrite);
    // The same probe on the working library shows that the two false results come from the missing
    // entry points.
    const zq::ConverterAbilities test = zq::ProbeConverterLibrary(kTestConverter);
    EXPECT_TRUE(test.canRead);
    EXPECT_TRUE(test.canWrite);
}

TEST_F(ForeignConverter, ALibraryInTheCurrentFolderIsNeverLoaded)
{
    const QString planted =
        m_folder.filePath(zq::ConverterLibraryName(QStringLiteral("PLANT.WPC")));
    // A copy of the working library under the name that would be looked for, so only the place it
    // lies in can keep it from being used.
    ASSERT_TRUE(QFile::copy(m_libraryPath, planted));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
    const QString document = Foreign("text", 100, -1);
    EXPECT_EQ(zq::FindConverterLibrary(QStringLiteral("PLANT.WPC")), QString());
    EXPECT_FALSE(zq::ProbeConverterLibrary(QStringLiteral("PLANT.WPC")).canRead);
    EXPECT_FALSE(CForeignConverter(QStringLiteral("PLANT.WPC"), nullptr).AcceptsFile(document));
    // Not even when a folder to search is given relative to the current one.
    zq::SetConverterFolders({QStringLiteral(".")});
    // The folder "." now leads to the copy, and the lookup must still come back empty.
    EXPECT_EQ(zq::FindConverterLibrary(QStringLiteral("PLANT.WPC")), QString());
    // The folder list and the current folder both outlive the fixture, so they are reset for later
    // tests.
    zq::SetConverterFolders({});
    QDir::setCurrent(previous);
    EXPECT_EQ(zq::ConverterLibraryName(QStringLiteral("MSWRD632.WPC")),
              QStringLiteral("mswrd632.so"));
}

}  // namespace
