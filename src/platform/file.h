// A file object over the system's file calls, so failures carry the system's error number,
// and the archive that hands an open file to a document's Serialize.
#pragma once

#include "file_exception.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// An open file. A file opened with modeCreate writes to a temporary file beside the target;
// Close() replaces the target with it only when everything was written, Abort() or
// destruction without Close() leaves the target as it was. The replacement keeps the
// target's permission bits (never setuid, setgid or sticky) and, where the process may, its
// owner and group. Where no temporary file can be made (a folder the user cannot write) or a
// rename would split a hard link or replace a special file, the target itself is written
// instead: Close() cuts a regular file to what was written, and a failure part-way leaves it
// part-written. No open waits for the other end of a pipe.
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
    QByteArray ReadAll();

protected:
    void SetFilePath(const QString &fileName) { m_strFileName = fileName; }

private:
    void ThrowLastError() const;
    // The descriptor a modeCreate write goes to; -1 with errno set on failure.
    int OpenReplacing(const QString &fileName, bool readWrite);
    // Replaces the target with the temporary file; 0 or the errno of the failure.
    int CommitTemporary();

    int m_descriptor = -1;
    QString m_strFileName;
    QString m_temporaryName;  // set while a created file is written beside its target
    QString m_targetName;     // the file the temporary one replaces, links resolved
    bool m_bInPlace = false;  // a created file is written over its target, a regular file
};

// A read-only file over bytes in memory, positioned at their start.
class CMemFile : public CFile {
public:
    CMemFile(QByteArray bytes, const QString &fileName);

    std::uint32_t Read(void *buffer, std::uint32_t count) override;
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
    bool IsStoring() const { return m_mode == store; }
    CFile *GetFile() const { return m_file; }

private:
    CFile *m_file;
    Mode m_mode;
};
