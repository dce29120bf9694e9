#include "file.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray NativePath(const QString& fileName)
{
    return QFile::encodeName(fileName);
}

// A file created beside `target` with a unique name; -1 with errno set on failure.
int CreateTemporaryBeside(const QString& target, QString* temporaryName)
{
    const QFileInfo info(target);
    QByteArray pattern =
        NativePath(info.absolutePath() + QLatin1String("/.") + info.fileName() + ".XXXXXX");
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor >= 0)
        *temporaryName = QFile::decodeName(pattern);
    return descriptor;
}

// The permissions a newly created file gets: all read and write bits the umask allows.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

CFile::~CFile()
{
    Abort();
}

bool CFile::Open(const QString& fileName, unsigned openFlags, CFileException* error)
{
    Abort();
    m_strFileName = fileName;
    const unsigned access = openFlags & 3u;
    const bool writing = access == modeWrite || access == modeReadWrite;
    const bool replacing = (openFlags & modeCreate) != 0 && (openFlags & modeNoTruncate) == 0;

    int descriptor = -1;
    if (replacing) {
        // A write to the target only replaces it at Close(), so a failure keeps the old file.
        const QFileInfo target(fileName);
        struct stat existing {};
        const bool exists = ::stat(NativePath(fileName).constData(), &existing) == 0;
        if (exists && S_ISDIR(existing.st_mode))
            errno = EISDIR;
        else if (!exists || ::access(NativePath(fileName).constData(), W_OK) == 0)
            descriptor = CreateTemporaryBeside(target.exists() ? target.canonicalFilePath()
                                                               : fileName,
                                               &m_temporaryName);
        if (descriptor >= 0) {
            m_targetName = target.exists() ? target.canonicalFilePath() : fileName;
            ::fchmod(descriptor, exists ? existing.st_mode & 07777 : NewFileMode());
        }
    } else {
        int flags = access == modeReadWrite ? O_RDWR : access == modeWrite ? O_WRONLY : O_RDONLY;
        if (writing && (openFlags & modeCreate) != 0)
            flags |= O_CREAT;
        descriptor = ::open(NativePath(fileName).constData(), flags | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            struct stat status {};
            if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
                ::close(descriptor);
                descriptor = -1;
                errno = EISDIR;
            }
        }
    }
    if (descriptor < 0) {
        if (error != nullptr)
            *error = CFileException::FromOsError(errno, fileName);
        m_temporaryName.clear();
        return false;
    }
    m_descriptor = descriptor;
    return true;
}

void CFile::ThrowLastError() const
{
    CFileException::ThrowOsError(errno, m_strFileName);
}

std::uint32_t CFile::Read(void* buffer, std::uint32_t count)
{
    char* bytes = static_cast<char*>(buffer);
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

void CFile::Write(const void* buffer, std::uint32_t count)
{
    const char* bytes = static_cast<const char*>(buffer);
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
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(m_descriptor, off_t(offset), whence);
    if (position < 0)
        ThrowLastError();
    return position;
}

std::int64_t CFile::GetLength() const
{
    struct stat status {};
    if (::fstat(m_descriptor, &status) != 0)
        ThrowLastError();
    return status.st_size;
}

std::int64_t CFile::GetPosition() const
{
    const off_t position = ::lseek(m_descriptor, 0, SEEK_CUR);
    if (position < 0)
        ThrowLastError();
    return position;
}

QByteArray CFile::ReadAll()
{
    QByteArray all;
    char block[4096];
    while (const std::uint32_t got = Read(block, sizeof block))
        all.append(block, got);
    return all;
}

void CFile::Close()
{
    if (m_descriptor < 0)
        return;
    int failure = 0;
    if (!m_temporaryName.isEmpty() && ::fsync(m_descriptor) != 0)
        failure = errno;
    if (::close(m_descriptor) != 0 && failure == 0)
        failure = errno;
    m_descriptor = -1;
    if (!m_temporaryName.isEmpty()) {
        const QByteArray temporary = NativePath(m_temporaryName);
        m_temporaryName.clear();
        if (failure == 0 && ::rename(temporary.constData(), NativePath(m_targetName)) != 0)
            failure = errno;
        if (failure != 0)
            ::unlink(temporary.constData());
    }
    if (failure != 0)
        CFileException::ThrowOsError(failure, m_strFileName);
}

void CFile::Abort()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    if (!m_temporaryName.isEmpty())
        ::unlink(NativePath(m_temporaryName).constData());
    m_temporaryName.clear();
}

CMemFile::CMemFile(QByteArray bytes, const QString& fileName) : m_bytes(std::move(bytes))
{
    SetFilePath(fileName);
}

std::uint32_t CMemFile::Read(void* buffer, std::uint32_t count)
{
    const auto got = std::uint32_t(qMin<qsizetype>(count, m_bytes.size() - m_position));
    std::memcpy(buffer, m_bytes.constData() + m_position, got);
    m_position += got;
    return got;
}

std::int64_t CMemFile::Seek(std::int64_t offset, SeekPosition from)
{
    const std::int64_t base = from == begin ? 0 : from == current ? m_position : m_bytes.size();
    if (offset < -base || offset > m_bytes.size() - base)
        CFileException::ThrowOsError(EINVAL, GetFilePath());
    m_position = qsizetype(base + offset);
    return m_position;
}
