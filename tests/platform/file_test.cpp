#include "platform/file.h"
#include "test_application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(FileExceptionTest, CausesFromSystemErrorNumbers)
{
    const struct {
        int osError;
        int cause;
    } cases[] = {
        {0, CFileException::none},
        {ENOENT, CFileException::fileNotFound},
        {ENOTDIR, CFileException::badPath},
        {ENAMETOOLONG, CFileException::badPath},
        {EMFILE, CFileException::tooManyOpenFiles},
        {ENFILE, CFileException::tooManyOpenFiles},
        {EACCES, CFileException::accessDenied},
        {EPERM, CFileException::accessDenied},
        {EROFS, CFileException::accessDenied},
        {EISDIR, CFileException::badPath},
        {EBADF, CFileException::invalidFile},
        {EMLINK, CFileException::directoryFull},
        {ESPIPE, CFileException::badSeek},
        {EIO, CFileException::hardIO},
        {ETXTBSY, CFileException::sharingViolation},
        {EBUSY, CFileException::sharingViolation},
        {EWOULDBLOCK, CFileException::sharingViolation},
        {ENOLCK, CFileException::lockViolation},
        {ENOSPC, CFileException::diskFull},
        {EDQUOT, CFileException::diskFull},
        {EPROTO, CFileException::genericException},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(CFileException::OsErrorToCause(entry.osError), entry.cause)
            << "errno " << entry.osError;
    EXPECT_TRUE(CFileException::FromOsError(EROFS, "a").IsWriteProtected());
    EXPECT_FALSE(CFileException::FromOsError(EACCES, "a").IsWriteProtected());
}

class FileTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

TEST_F(FileTest, OpenFailuresCarryCauseErrorNumberAndName)
{
    WriteTestFile(PathOf("plain"), "x");
    const struct {
        QString path;
        unsigned flags;
        int cause;
        int osError;
    } cases[] = {
        {PathOf("missing.are"), CFile::modeRead, CFileException::fileNotFound, ENOENT},
        {PathOf("plain/inner.are"), CFile::modeRead, CFileException::badPath, ENOTDIR},
        {PathOf("no/such/dir.are"), CFile::modeCreate | CFile::modeWrite,
         CFileException::fileNotFound, ENOENT},
        {folder.path(), CFile::modeRead, CFileException::badPath, EISDIR},
        {folder.path(), CFile::modeCreate | CFile::modeReadWrite, CFileException::badPath,
         EISDIR},
    };
    for (const auto& entry : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(entry.path, entry.flags, &error)) << entry.path.toStdString();
        EXPECT_EQ(error.m_cause, entry.cause) << entry.path.toStdString();
        EXPECT_EQ(error.m_lOsError, entry.osError) << entry.path.toStdString();
        EXPECT_EQ(error.m_strFileName, entry.path);
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST_F(FileTest, ReadOnlyTargetIsAccessDenied)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const QString path = PathOf("locked.are");
    WriteTestFile(path, "#AREA x~\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(path, CFile::modeCreate | CFile::modeReadWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_EQ(ReadTestFile(path), QByteArray("#AREA x~\n"));
}

TEST_F(FileTest, ReadsSeeksAndMeasures)
{
    const QString path = PathOf("a.are");
    WriteTestFile(path, QByteArray("#AREA\0x~", 8));
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyWrite));
    EXPECT_EQ(file.GetLength(), 8);
    char head[5] = {};
    EXPECT_EQ(file.Read(head, 5), 5u);
    EXPECT_EQ(QByteArray(head, 5), QByteArray("#AREA"));
    EXPECT_EQ(file.ReadAll(), QByteArray("\0x~", 3));
    EXPECT_EQ(file.Read(head, 5), 0u) << "end of file reads nothing";
    EXPECT_EQ(file.Seek(-2, CFile::end), 6);
    EXPECT_EQ(file.ReadAll(), QByteArray("x~"));
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0);
}

TEST(MemFileTest, ReadsSeeksAndMeasuresItsBytes)
{
    CMemFile file(QByteArray("#AREA x~"), QStringLiteral("zone.are"));
    EXPECT_EQ(file.GetFilePath(), QStringLiteral("zone.are"));
    EXPECT_EQ(file.GetLength(), 8);
    char head[5] = {};
    EXPECT_EQ(file.Read(head, 5), 5u);
    EXPECT_EQ(QByteArray(head, 5), QByteArray("#AREA"));
    EXPECT_EQ(file.ReadAll(), QByteArray(" x~"));
    EXPECT_EQ(file.Seek(-2, CFile::end), 6);
    EXPECT_EQ(file.ReadAll(), QByteArray("x~"));
    EXPECT_EQ(file.Seek(1, CFile::begin), 1);
    EXPECT_EQ(file.Seek(1, CFile::current), 2);
    EXPECT_EQ(file.GetPosition(), 2);
    EXPECT_THROW(file.Seek(-3, CFile::current), CFileException);
    EXPECT_THROW(file.Seek(1, CFile::end), CFileException);
}

TEST_F(FileTest, WritingReplacesTheTargetOnlyOnClose)
{
    const QString path = PathOf("area.are");
    WriteTestFile(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeReadWrite));
        file.Write("new text", 8);
        EXPECT_EQ(ReadTestFile(path), QByteArray("old")) << "nothing changes before Close";
        file.Close();
    }
    EXPECT_EQ(ReadTestFile(path), QByteArray("new text"));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u) << "the replaced file keeps its permissions";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"area.are"}) << "no temporary file is left behind";
}

TEST_F(FileTest, AbortedOrAbandonedWriteKeepsTheOldFile)
{
    const QString path = PathOf("area.are");
    WriteTestFile(path, "old");
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
        file.Write("half", 4);
        file.Abort();
    }
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
        file.Write("half", 4);
    }
    EXPECT_EQ(ReadTestFile(path), QByteArray("old"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"area.are"});
}

TEST_F(FileTest, WriteThroughALinkReplacesTheLinkedFile)
{
    const QString target = PathOf("real.are");
    const QString link = PathOf("link.are");
    WriteTestFile(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    CFile file;
    ASSERT_TRUE(file.Open(link, CFile::modeCreate | CFile::modeWrite));
    file.Write("new", 3);
    file.Close();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadTestFile(target), QByteArray("new"));
}

TEST_F(FileTest, NewFileIsCreated)
{
    const QString path = PathOf("new.are");
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
    file.Write("#$\n", 3);
    file.Close();
    EXPECT_EQ(ReadTestFile(path), QByteArray("#$\n"));
}

}  // namespace
