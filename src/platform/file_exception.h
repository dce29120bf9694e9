// Exceptions that carry load and save failures to the document, which turns them into one
// message.
#pragma once

#include <QString>

class CException {
public:
    virtual ~CException() = default;
};

class CFileException : public CException {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    CFileException() = default;
    CFileException(int cause, int osError, const QString &fileName)
        : m_cause(cause)
        , m_lOsError(osError)
        , m_strFileName(fileName)
    { }

    // The cause for a system error number (errno); 0 gives none, unknown numbers generic.
    static int OsErrorToCause(int osError);
    // An exception for errno value `osError` on `fileName`.
    static CFileException FromOsError(int osError, const QString &fileName);
    [[noreturn]] static void ThrowOsError(int osError, const QString &fileName);

    // The medium refuses writing (a read-only file system).
    bool IsWriteProtected() const;

    int m_cause = none;
    int m_lOsError = 0;  // errno
    QString m_strFileName;
    // A write in place failed part-way and the old contents could not be put back.
    bool m_bDamaged = false;
};

class CArchiveException : public CException {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(int cause = none, const QString &fileName = QString())
        : m_cause(cause)
        , m_strFileName(fileName)
    { }

    int m_cause = none;
    QString m_strFileName;
};
