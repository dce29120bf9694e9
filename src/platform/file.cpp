#include "file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QByteArray NativePath(const QString &fileName)
{
    return QFile::encodeName(fileName);
}

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kTemporaryLetters = 6;

// Removes the temporary files beside `target` that a save of this program left behind when it
// was killed: named as CreateTemporaryBeside names them, the user's own, and no longer locked
// by the save that made them.
void RemoveStaleTemporaries(const QString &target)
{
    const QFileInfo info(target);
    const QString prefix = QLatin1Char('.') + info.fileName() + QLatin1Char('.');
    const QDir folder(info.absolutePath());
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (name.size() != prefix.size() + kTemporaryLetters || !name.startsWith(prefix))
            continue;
        const QString letters = name.mid(prefix.size());
        if (!std::all_of(letters.begin(), letters.end(), [](QChar letter) {
                return letter.unicode() < 0x80 && std::strchr(kLetters, char(letter.unicode()));
            }))
            continue;
        const QByteArray path = NativePath(folder.filePath(name));
        const int descriptor =
            ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat status { };
        if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)
            && status.st_uid == ::geteuid() && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(descriptor);
    }
}

// A new file beside `target` with a unique name, created with mode 0666 so that the umask
// applies and locked while it is written; -1 with errno set on failure.
int CreateTemporaryBeside(const QString &target, QString *temporaryName)
{
    const QFileInfo info(target);
    const QString stem = info.absolutePath() + QLatin1String("/.") + info.fileName() + '.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = stem;
        for (int letter = 0; letter < kTemporaryLetters; ++letter)
            name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
        const int descriptor =
            ::open(NativePath(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            // The lock tells a later save that this file is no one's leftover; a new file
            // has no other holder.
            ::flock(descriptor, LOCK_EX | LOCK_NB);
            *temporaryName = name;
            return descriptor;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Gives the new file the target's owner and group, or its group alone, as far as the
// process may; 0, or the errno of a failure other than not being allowed.
int KeepOwner(int descriptor, const struct stat &target)
{
    if (::fchown(descriptor, target.st_uid, target.st_gid) == 0)
        return 0;
    if (errno != EPERM)
        return errno;
    if (::fchown(descriptor, uid_t(-1), target.st_gid) == 0 || errno == EPERM)
        return 0;
    return errno;
}

// Makes the rename that replaced a file in `folder` durable; 0 or the errno of the failure.
int SyncFolder(const QString &folder)
{
    const int descriptor =
        ::open(NativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    int failure = 0;
    // Some file systems cannot sync a folder; the rename has happened all the same.
    if (::fsync(descriptor) != 0 && errno != EINVAL && errno != ENOTSUP)
        failure = errno;
    if (::close(descriptor) != 0 && failure == 0)
        failure = errno;
    return failure;
}

// Opens `path` without waiting for the other end of a pipe, then makes later reads and
// writes wait as usual; -1 with errno set on failure.
int OpenWithoutWaiting(const QByteArray &path, int flags, mode_t mode)
{
    const int descriptor = ::open(path.constData(), flags | O_CLOEXEC | O_NONBLOCK, mode);
    if (descriptor < 0)
        return -1;
    const int status = ::fcntl(descriptor, F_GETFL);
    if (status == -1 || ::fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK) == -1) {
        const int failure = errno;
        ::close(descriptor);
        errno = failure;
        return -1;
    }
    return descriptor;
}

int AllocateSpace(int descriptor, off_t offset, off_t length)
{
    return ::posix_fallocate(descriptor, offset, length);
}

ssize_t WriteAt(int descriptor, const void *bytes, size_t count, off_t offset)
{
    return ::pwrite(descriptor, bytes, count, offset);
}

zq::InPlaceWriteCalls &InPlaceCalls()
{
    static zq::InPlaceWriteCalls calls{AllocateSpace, WriteAt};
    return calls;
}

// Writes all of `bytes` from the file's start; 0 or the errno of the failure, with the bytes
// that did reach the file in `written`.
int WriteAllAt(int descriptor, const QByteArray &bytes, qsizetype &written)
{
    written = 0;
    while (written < bytes.size()) {
        const ssize_t put = InPlaceCalls().writeAt(descriptor, bytes.constData() + written,
                                                   size_t(bytes.size() - written), off_t(written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return put < 0 ? errno : EIO;
        written += put;
    }
    return 0;
}

// The whole of a regular file open for reading; false with errno set when it cannot be read.
bool ReadWhole(int descriptor, off_t length, QByteArray &bytes)
{
    bytes.resize(qsizetype(length));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::pread(descriptor, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return true;
}

}  // namespace

zq::InPlaceWriteCalls zq::SetInPlaceWriteCalls(InPlaceWriteCalls calls)
{
    return std::exchange(InPlaceCalls(), calls);
}

CFile::~CFile()
{
    Abort();
}

bool CFile::Open(const QString &fileName, unsigned openFlags, CFileException *error)
{
    Abort();
    m_strFileName = fileName;
    const unsigned access = openFlags & 3u;
    const bool writing = access == modeWrite || access == modeReadWrite;
    const bool replacing = (openFlags & modeCreate) != 0 && (openFlags & modeNoTruncate) == 0;

    int descriptor = -1;
    if (replacing) {
        descriptor = OpenReplacing(fileName);
    } else {
        int flags = access == modeReadWrite ? O_RDWR : access == modeWrite ? O_WRONLY : O_RDONLY;
        if (writing && (openFlags & modeCreate) != 0)
            flags |= O_CREAT;
        descriptor = OpenWithoutWaiting(NativePath(fileName), flags, 0666);
        if (descriptor >= 0) {
            struct stat status { };
            if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
                const int failure = S_ISDIR(status.st_mode) ? EISDIR : errno;
                ::close(descriptor);
                descriptor = -1;
                errno = failure;
            }
        }
    }
    if (descriptor < 0) {
        if (error != nullptr)
            *error = CFileException::FromOsError(errno, fileName);
        return false;
    }
    m_descriptor = descriptor;
    return true;
}

int CFile::OpenReplacing(const QString &fileName)
{
    const QByteArray path = NativePath(fileName);
    struct stat existing { };
    const bool exists = ::stat(path.constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return -1;
    if (exists && S_ISDIR(existing.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    // A read-only file stays read-only, though its folder would allow a rename over it.
    if (exists && ::access(path.constData(), W_OK) != 0)
        return -1;
    const QString target = exists ? QFileInfo(fileName).canonicalFilePath() : fileName;
    // A rename would leave the other names of a hard link, or whatever a special file
    // stands for, with the old contents: such a target is written through itself.
    bool inPlace = exists && (existing.st_nlink > 1 || !S_ISREG(existing.st_mode));
    if (!inPlace) {
        RemoveStaleTemporaries(target);
        const int descriptor = CreateTemporaryBeside(target, &m_temporaryName);
        if (descriptor >= 0) {
            m_targetName = target;
            if (!exists)
                return descriptor;
            int failure = KeepOwner(descriptor, existing);
            if (failure == 0 && ::fchmod(descriptor, existing.st_mode & 0777) != 0)
                failure = errno;
            if (failure == 0)
                return descriptor;
            ::close(descriptor);
            ::unlink(NativePath(m_temporaryName).constData());
            m_temporaryName.clear();
            errno = failure;
            return -1;
        }
        // A folder the user may not write still lets a writable file in it be saved.
        inPlace = exists && (errno == EACCES || errno == EPERM);
        if (!inPlace)
            return -1;
    }
    // A pipe opened for reading too would never lack a reader, and a write could wait on it
    // for ever.
    if (!S_ISREG(existing.st_mode))
        return OpenWithoutWaiting(path, O_WRONLY, 0);
    // The old contents are read first, so that a write that fails part-way can put them back.
    int descriptor = OpenWithoutWaiting(path, O_RDWR, 0);
    m_bOriginalKept = descriptor >= 0;
    // A file one may write but not read is written without that copy.
    if (descriptor < 0 && errno == EACCES)
        descriptor = OpenWithoutWaiting(path, O_WRONLY, 0);
    if (descriptor < 0)
        return -1;
    struct stat status { };
    if (::fstat(descriptor, &status) != 0
        || (m_bOriginalKept && !ReadWhole(descriptor, status.st_size, m_original))) {
        const int failure = errno;
        ::close(descriptor);
        ForgetInPlace();
        errno = failure;
        return -1;
    }
    m_originalLength = status.st_size;
    m_bInPlace = true;
    return descriptor;
}

void CFile::ThrowLastError() const
{
    ThrowOsError(errno);
}

void CFile::ThrowOsError(int osError) const
{
    CFileException::ThrowOsError(osError, m_strFileName);
}

std::uint32_t CFile::Read(void *buffer, std::uint32_t count)
{
    if (m_bInPlace) {
        const auto got =
            std::uint32_t(qBound<qsizetype>(0, m_inPlaceBytes.size() - m_inPlacePosition, count));
        if (got > 0)
            std::memcpy(buffer, m_inPlaceBytes.constData() + m_inPlacePosition, got);
        m_inPlacePosition += got;
        return got;
    }
    char *bytes = static_cast<char *>(buffer);
    std::uint32_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(m_descriptor, bytes + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ThrowLastError();
        if (got == 0)
            break;
        done += std::uint32_t(got);
    }
    return done;
}

void CFile::Write(const void *buffer, std::uint32_t count)
{
    // Held until Close(), which knows the whole length before the first byte goes out.
    if (m_bInPlace) {
        const qsizetype end = m_inPlacePosition + qsizetype(count);
        if (end > m_inPlaceBytes.size())
            m_inPlaceBytes.resize(end, '\0');
        std::memcpy(m_inPlaceBytes.data() + m_inPlacePosition, buffer, count);
        m_inPlacePosition = end;
        return;
    }
    const char *bytes = static_cast<const char *>(buffer);
    std::uint32_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(m_descriptor, bytes + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            ThrowLastError();
        done += std::uint32_t(put);
    }
}

std::int64_t CFile::Seek(std::int64_t offset, SeekPosition from)
{
    if (m_bInPlace) {
        const std::int64_t base = from == begin ? 0
            : from == current                   ? m_inPlacePosition
                                                : m_inPlaceBytes.size();
        if (offset < -base)
            ThrowOsError(EINVAL);
        m_inPlacePosition = qsizetype(base + offset);
        return m_inPlacePosition;
    }
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(m_descriptor, off_t(offset), whence);
    if (position < 0)
        ThrowLastError();
    return position;
}

std::int64_t CFile::GetLength() const
{
    if (m_bInPlace)
        return m_inPlaceBytes.size();
    struct stat status { };
    if (::fstat(m_descriptor, &status) != 0)
        ThrowLastError();
    return status.st_size;
}

std::int64_t CFile::GetPosition() const
{
    if (m_bInPlace)
        return m_inPlacePosition;
    const off_t position = ::lseek(m_descriptor, 0, SEEK_CUR);
    if (position < 0)
        ThrowLastError();
    return position;
}

QByteArray CFile::ReadAll()
{
    QByteArray all;
    // Room for the whole file at once, and for the read that finds its end: growing block by
    // block copies a large file many times. A pipe has no length and grows as it comes.
    try {
        all.reserve(qsizetype(qMax<std::int64_t>(0, GetLength() - GetPosition())) + 1);
    } catch (const CFileException &) { }
    // Blocks of up to 64 KiB, as at 4 KiB the calls took half the time of reading a large
    // file, yet small enough that a file object shows its progress in many steps.
    const qsizetype block = std::clamp<qsizetype>(all.capacity() / 64, 4096, 64 * 1024);
    qsizetype size = 0;
    for (;;) {
        const qsizetype room = all.capacity() - size;
        all.resize(size + (room > 0 ? qMin(room, block) : block));
        const std::uint32_t got = Read(all.data() + size, std::uint32_t(all.size() - size));
        if (got == 0)
            break;
        size += got;
    }
    all.truncate(size);
    return all;
}

void CFile::Close()
{
    if (m_descriptor < 0)
        return;
    int failure = 0;
    bool damaged = false;
    if (m_bInPlace)
        failure = CommitInPlace(damaged);
    else if (!m_temporaryName.isEmpty() && ::fsync(m_descriptor) != 0)
        failure = errno;
    // The temporary file stays open, and locked, until it has replaced the target.
    if (!m_temporaryName.isEmpty()) {
        if (failure == 0)
            failure = CommitTemporary();
        else
            ::unlink(NativePath(m_temporaryName).constData());
        m_temporaryName.clear();
    }
    if (::close(m_descriptor) != 0 && failure == 0)
        failure = errno;
    m_descriptor = -1;
    ForgetInPlace();
    if (failure != 0) {
        CFileException error = CFileException::FromOsError(failure, m_strFileName);
        error.m_bDamaged = damaged;
        throw error;
    }
}

int CFile::CommitInPlace(bool &damaged)
{
    const off_t length = off_t(m_inPlaceBytes.size());
    // The room first: a disk that cannot hold the new contents refuses them before a byte of
    // the old ones changes. Where the file system cannot reserve, the write finds out.
    if (length > 0) {
        const int reserved = InPlaceCalls().allocate(m_descriptor, 0, length);
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
            // A reservation cut short may have made the file longer.
            damaged = ::ftruncate(m_descriptor, m_originalLength) != 0;
            return reserved;
        }
    }
    qsizetype written = 0;
    int failure = WriteAllAt(m_descriptor, m_inPlaceBytes, written);
    if (failure == 0 && ::ftruncate(m_descriptor, length) != 0)
        failure = errno;
    if (failure == 0 && ::fsync(m_descriptor) != 0)
        failure = errno;
    if (failure != 0)
        damaged = !RestoreInPlace(written > 0);
    return failure;
}

bool CFile::RestoreInPlace(bool rewrite)
{
    qsizetype written = 0;
    if (rewrite && (!m_bOriginalKept || WriteAllAt(m_descriptor, m_original, written) != 0))
        return false;
    return ::ftruncate(m_descriptor, m_originalLength) == 0 && ::fsync(m_descriptor) == 0;
}

void CFile::ForgetInPlace()
{
    m_bInPlace = false;
    m_bOriginalKept = false;
    m_inPlaceBytes = QByteArray();
    m_inPlacePosition = 0;
    m_original = QByteArray();
    m_originalLength = 0;
}

int CFile::CommitTemporary()
{
    const QByteArray temporary = NativePath(m_temporaryName);
    if (::rename(temporary.constData(), NativePath(m_targetName).constData()) != 0) {
        const int failure = errno;
        ::unlink(temporary.constData());
        return failure;
    }
    return SyncFolder(QFileInfo(m_targetName).absolutePath());
}

void CFile::Abort()
{
    // Nothing is reported: the file is being given up.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    ForgetInPlace();
    if (!m_temporaryName.isEmpty())
        ::unlink(NativePath(m_temporaryName).constData());
    m_temporaryName.clear();
}

CMemFile::CMemFile(QByteArray bytes, const QString &fileName)
    : m_bytes(std::move(bytes))
{
    SetFilePath(fileName);
}

std::uint32_t CMemFile::Read(void *buffer, std::uint32_t count)
{
    const auto got = std::uint32_t(qMin<qsizetype>(count, m_bytes.size() - m_position));
    std::memcpy(buffer, m_bytes.constData() + m_position, got);
    m_position += got;
    return got;
}

QByteArray CMemFile::ReadAll()
{
    const QByteArray rest = m_position == 0 ? m_bytes : m_bytes.mid(m_position);
    m_position = m_bytes.size();
    return rest;
}

std::int64_t CMemFile::Seek(std::int64_t offset, SeekPosition from)
{
    const std::int64_t base = from == begin ? 0 : from == current ? m_position : m_bytes.size();
    if (offset < -base || offset > m_bytes.size() - base)
        CFileException::ThrowOsError(EINVAL, GetFilePath());
    m_position = qsizetype(base + offset);
    return m_position;
}
