/*
 * Sorts system error numbers into the coarser causes of CFileException and builds or throws
 * exceptions from them. The original number travels along with the cause, so a distinction lost in
 * the sorting can still be read back.
 */
#include "file_exception.h"

#include <cerrno>

int CFileException::OsErrorToCause(int osError)
{
    switch (osError) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EISDIR:  // the path names a folder, not a file
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
        return accessDenied;
    case EBADF:
    case EINVAL:
        return invalidFile;
    case EMLINK:
        return directoryFull;
    case ESPIPE:
    case EOVERFLOW:
        return badSeek;
    case EIO:
    case ENXIO:
    case ENODEV:
        return hardIO;
    case ETXTBSY:
    case EBUSY:
    // Shares its value with EAGAIN on Linux, so a second case for that name would not compile
    // there.
    case EWOULDBLOCK:  // another program holds a lock on the file
        return sharingViolation;
    case ENOLCK:
    case EDEADLK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return genericException;
    }
}

CFileException CFileException::FromOsError(int osError, const QString &fileName)
{
    return CFileException(OsErrorToCause(osError), osError, fileName);
}

void CFileException::ThrowOsError(int osError, const QString &fileName)
{
    throw FromOsError(osError, fileName);
}

bool CFileException::IsWriteProtected() const
{
    // The cause cannot tell this: EROFS, EACCES and EPERM all become accessDenied.
    return m_lOsError == EROFS;
}
