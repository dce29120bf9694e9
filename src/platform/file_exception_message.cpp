/*
 * Picks a message number in two steps: the exception's dynamic type selects a table, then its
 * cause selects the entry. File causes may also depend on the direction, loading or saving;
 * archive causes do not. Whatever has no entry falls back to the caller's number.
 */
#include "file_exception_message.h"

#include "file_exception.h"
#include "strings.h"

namespace zq {
namespace {

int MessageForFileCause(const CFileException &error, bool saving, int messageId)
{
    switch (error.m_cause) {
    case CFileException::fileNotFound:
    case CFileException::badPath:
        return IDP_FAILED_INVALID_PATH;
    case CFileException::tooManyOpenFiles:
        return IDS_TOO_MANY_FILES;
    case CFileException::accessDenied:
        // Tested before the direction, so EROFS gives this message even while loading.
        if (error.IsWriteProtected())
            return IDS_WRITE_PROTECTED;
        return saving ? IDP_FAILED_ACCESS_WRITE : IDP_FAILED_ACCESS_READ;
    case CFileException::directoryFull:
        return IDS_DIRECTORY_FULL;
    case CFileException::sharingViolation:
        return IDS_SHARING_VIOLATION;
    case CFileException::diskFull:
        return IDP_FAILED_DISK_FULL;
    case CFileException::genericException:
    case CFileException::invalidFile:
    case CFileException::badSeek:
    case CFileException::hardIO:
    case CFileException::lockViolation:
        return saving ? IDP_FAILED_IO_ERROR_WRITE : IDP_FAILED_IO_ERROR_READ;
    // Reached by none, removeCurrentDir and endOfFile; the archive table, in contrast, treats its
    // own endOfFile as a bad format.
    default:
        return messageId;
    }
}

int MessageForArchiveCause(const CArchiveException &error, int messageId)
{
    switch (error.m_cause) {
    case CArchiveException::endOfFile:
    case CArchiveException::badIndex:
    case CArchiveException::badClass:
    case CArchiveException::badSchema:
        return IDP_FAILED_INVALID_FORMAT;
    default:
        return messageId;
    }
}

}  // namespace

int SaveLoadMessageId(const CException *exception, bool saving, int messageId)
{
    // dynamic_cast of a null pointer gives null, so a null exception passes both tests and reaches
    // the last return.
    if (const auto *fileError = dynamic_cast<const CFileException *>(exception))
        return MessageForFileCause(*fileError, saving, messageId);
    if (const auto *archiveError = dynamic_cast<const CArchiveException *>(exception))
        return MessageForArchiveCause(*archiveError, messageId);
    return messageId;
}

}  // namespace zq
