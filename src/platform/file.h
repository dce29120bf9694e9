// A file object over the system's file calls, so failures carry the system's error number,
// and the archive that hands an open file to a document's Serialize.
#pragma once

#include "file_exception.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <sys/types.h>

namespace zq {

// The calls that put a file written in place on the disk, each as the system call of its
// name; tests replace them to make a write fail part-way.
struct InPlaceWriteCalls {
    int (*allocate)(int descriptor, off_t offset, off_t length);  // posix_fallocate
    ssize_t (*writeAt)(int descriptor, const void *bytes, size_t count, off_t offset);  // pwrite
};
// Puts `calls` in use for every file; returns the ones used before.
InPlaceWriteCalls SetInPlaceWriteCalls(InPlaceWriteCalls calls);

}  // namespace zq

// An open file. A file opened with modeCreate writes to a temporary file beside the target;
// Close() replaces the target with it only when everything was written, Abort() or
// destruction without Close() leaves the target as it was. The replacement keeps the
// target's permission bits (never setuid, setgid or sticky) and, where the process may, its
// owner and group. Where no temporary file can be made (a folder the user cannot write) or a
// rename would split a hard link or replace a special file, the target itself is written
// instead. A regular file written so keeps its old contents until Close(), which first
// reserves the room the new ones need, then writes them; a failure part-way puts the old
// contents back, and only when that fails too is the exception marked m_bDamaged. No open
// waits for the other end of a pipe.
class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile &) = delete;
    CFile &operator=(const CFile &) = delete;

    // False on failure, with the cause in `error` when given; never throws.
    virtual bool Open(const QString &fileName, unsigned openFlags, CFileException *error = nullptr);
    // Bytes read, 0 at the end; throws CFileException on failure.
    virtual std::uint32_t Read(void *buffer, std::uint32_t count);
    // Writes all `count` bytes; throws CFileException on failure.
    virtual void Write(const void *buffer, std::uint32_t count);
    // New position; throws CFileException on failure.
    virtual std::int64_t Seek(std::int64_t offset, SeekPosition from);
    void SeekToBegin() { Seek(0, begin); }
    virtual std::int64_t GetLength() const;
    virtual std::int64_t GetPosition() const;
    // Commits a file being written and closes; throws CFileException when that fails.
    virtual void Close();
    // Closes without reporting anything; a file being written is discarded.
    virtual void Abort();

    bool IsOpen() const { return m_descriptor >= 0; }
    const QString &GetFilePath() const { return m_strFileName; }
    // Everything from the current position to the end; throws CFileException on failure.
    virtual QByteArray ReadAll();

protected:
    void SetFilePath(const QString &fileName) { m_strFileName = fileName; }

private:
    [[noreturn]] void ThrowLastError() const;
    [[noreturn]] void ThrowOsError(int osError) const;
    // The descriptor a modeCreate write goes to; -1 with errno set on failure.
    int OpenReplacing(const QString &fileName);
    // Replaces the target with the temporary file; 0 or the errno of the failure.
    int CommitTemporary();
    // Writes the held contents over the target in place; 0 or the errno of the failure,
    // `damaged` set when the old contents could not be put back.
    int CommitInPlace(bool &damaged);
    // Gives the target its old length back and, with `rewrite`, its old contents; false when
    // that failed too.
    bool RestoreInPlace(bool rewrite);
    void ForgetInPlace();

    int m_descriptor = -1;
    QString m_strFileName;
    QString m_temporaryName;  // set while a created file is written beside its target
    QString m_targetName;     // the file the temporary one replaces, links resolved
    bool m_bInPlace = false;  // a created file is written over its target, a regular file
    // While m_bInPlace: what the target will hold, the position in it, and the target's old
    // contents and length (m_bOriginalKept false when they could not be read).
    QByteArray m_inPlaceBytes;
    qsizetype m_inPlacePosition = 0;
    QByteArray m_original;
    off_t m_originalLength = 0;
    bool m_bOriginalKept = false;
};

// A read-only file over bytes in memory, positioned at their start.
class CMemFile : public CFile {
public:
    CMemFile(QByteArray bytes, const QString &fileName);

    std::uint32_t Read(void *buffer, std::uint32_t count) override;
    // From the start, the bytes themselves, shared rather than copied.
    QByteArray ReadAll() override;
    std::int64_t Seek(std::int64_t offset, SeekPosition from) override;
    std::int64_t GetLength() const override { return m_bytes.size(); }
    std::int64_t GetPosition() const override { return m_position; }

private:
    QByteArray m_bytes;
    qsizetype m_position = 0;
};

// Which way a document's Serialize goes, and the file it goes through.
class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(CFile *file, Mode mode)
        : m_file(file)
        , m_mode(mode)
    { }

    bool IsLoading() const { return m_mode == load; }
    CFile *GetFile() const { return m_file; }

private:
    CFile *m_file;
    Mode m_mode;
};
