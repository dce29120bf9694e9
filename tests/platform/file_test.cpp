/*
 * Exercises file reading and saving against a real temporary folder, and checks contents, modes,
 * owners, inodes and leftover entries with plain system calls. Saves go through a created file
 * whose writes reach the target when it is closed; depending on the target, that replaces the file
 * or rewrites it in place. Failures are compared as errno values, which also lets a save run in a
 * child process and report through its exit status. Tests that tighten folder permissions put them
 * back before any check that can return early.
 */
#include "../support/failing_disk.h"
#include "platform/file.h"
#include "test_application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Several errno values share one cause, so the mapping cannot be reversed. EPROTO stands for the
// numbers without a cause of their own and falls to genericException.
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
    for (const auto &entry : cases)
        EXPECT_EQ(CFileException::OsErrorToCause(entry.osError), entry.cause)
            << "errno " << entry.osError;
    // EROFS and EACCES both map to accessDenied; the write-protected query still tells them apart,
    // so the exception has to keep more than the cause.
    EXPECT_TRUE(CFileException::FromOsError(EROFS, "a").IsWriteProtected());
    EXPECT_FALSE(CFileException::FromOsError(EACCES, "a").IsWriteProtected());
}

// Serves as both user id and group id.
constexpr uid_t kNobody = 65534;
// Travels as a child's exit status, so it must fit in 0 to 255 and differ from the results a step
// is expected to return.
constexpr int kNoUnprivilegedUser = 200;

const char *Native(const QString &path)
{
    static QByteArray bytes;
    bytes = QFile::encodeName(path);
    return bytes.constData();
}

mode_t ModeOf(const QString &path)
{
    struct stat status { };
    // The mask drops the file type and keeps the permission, set-id and sticky bits. The failure
    // value has bits outside the mask, so it cannot equal a real mode.
    return ::stat(Native(path), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

ino_t InodeOf(const QString &path)
{
    struct stat status { };
    return ::stat(Native(path), &status) == 0 ? status.st_ino : 0;
}

// Writes `bytes` to `path` through a created file; 0, or the errno of the failure.
int SaveAs(const QString &path, const QByteArray &bytes)
{
    CFile file;
    CFileException error;
    // Open reports failure through its argument, while Write and Close throw, so both ways have to
    // be turned into an errno.
    if (!file.Open(path, CFile::modeCreate | CFile::modeReadWrite, &error))
        return error.m_lOsError;
    try {
        file.Write(bytes.constData(), std::uint32_t(bytes.size()));
        // Close belongs inside the try block: it is the step that changes the target, so an error
        // may first appear here. If Write throws, Close is skipped and the file object is
        // destroyed as an abandoned write.
        file.Close();
    } catch (const CFileException &failure) {
        return failure.m_lOsError;
    }
    return 0;
}

// What `step` returns when run with an ordinary user's rights: as the superuser, in a child
// process that gives them up, so that permissions bind; kNoUnprivilegedUser when it cannot.
int WithoutPrivileges(const std::function<int()> &step)
{
    // An ordinary user runs the step in this process. In the child, changes to captured variables
    // are lost to the parent; just the exit status and the effects on disk come back.
    if (::geteuid() != 0)
        return step();
    const pid_t child = ::fork();
    if (child < 0)
        return kNoUnprivilegedUser;
    if (child == 0) {
        // The group has to change first, since after setuid the process no longer has the right to
        // change it.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(kNoUnprivilegedUser);
        ::_exit(step());
    }
    int status = 0;
    // A child that was ended by a signal has no exit status and is reported like one that could
    // not give up its rights.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return kNoUnprivilegedUser;
    return WEXITSTATUS(status);
}

class FileTest : public ::testing::Test {
protected:
    QString PathOf(const QString &name) const { return folder.filePath(name); }
    QStringList Entries() const
    {
        // Hidden brings in names that start with a dot, as the temporary files do, and System
        // brings in pipes. Without them a leftover or the FIFO would go unnoticed.
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QTemporaryDir folder;
};

TEST_F(FileTest, OpenFailuresCarryCauseErrorNumberAndName)
{
    WriteTestFile(PathOf("plain"), "x");
    // The folder rows expect EISDIR even for modeRead, although the system's open accepts a
    // directory for reading, so CFile has to reject it itself. A missing parent folder gives
    // ENOENT and thus fileNotFound; a plain file used as a folder gives ENOTDIR and badPath.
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
        {folder.path(), CFile::modeCreate | CFile::modeReadWrite, CFileException::badPath, EISDIR},
    };
    for (const auto &entry : cases) {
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
    // The folder would allow a rename over the file; the file's own permission decides.
    const QString path = PathOf("locked.are");
    WriteTestFile(path, "#AREA x~\n");
    ASSERT_EQ(::chmod(Native(path), 0444), 0);
    // A temporary folder is private to its owner, so the unprivileged child needs this to reach
    // the file at all.
    ASSERT_EQ(::chmod(Native(folder.path()), 0777), 0);
    const int saved = WithoutPrivileges([&] { return SaveAs(path, "new"); });
    // Restored before the skip and the checks below, which may leave the test early.
    ASSERT_EQ(::chmod(Native(folder.path()), 0700), 0);
    if (saved == kNoUnprivilegedUser)
        GTEST_SKIP() << "cannot run without the superuser's rights";
    EXPECT_EQ(CFileException::OsErrorToCause(saved), CFileException::accessDenied);
    EXPECT_EQ(ReadTestFile(path), QByteArray("#AREA x~\n"));
    EXPECT_EQ(Entries(), QStringList{"locked.are"});
}

TEST_F(FileTest, ReadsSeeksAndMeasures)
{
    const QString path = PathOf("a.are");
    // The explicit length keeps the zero byte in the middle; built from the bare literal, the
    // array would end after #AREA and hold 5 bytes instead of 8.
    WriteTestFile(path, QByteArray("#AREA\0x~", 8));
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyWrite));
    EXPECT_EQ(file.GetLength(), 8);
    char head[5] = {};
    EXPECT_EQ(file.Read(head, 5), 5u);
    EXPECT_EQ(QByteArray(head, 5), QByteArray("#AREA"));
    // ReadAll starts at the current position: 5 of 8 bytes are consumed, so 3 remain.
    EXPECT_EQ(file.ReadAll(), QByteArray("\0x~", 3));
    EXPECT_EQ(file.Read(head, 5), 0u) << "end of file reads nothing";
    EXPECT_EQ(file.Seek(-2, CFile::end), 6);
    EXPECT_EQ(file.ReadAll(), QByteArray("x~"));
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0);
}

TEST(MemFileTest, ReadsSeeksAndMeasuresItsBytes)
{
    const QByteArray bytes("#AREA x~");
    CMemFile whole(bytes, QStringLiteral("zone.are"));
    // Comparing the pointers shows that reading the whole file from the start shares the array's
    // storage.
    EXPECT_EQ(whole.ReadAll().constData(), bytes.constData()) << "the bytes, not a copy";
    EXPECT_EQ(whole.ReadAll(), QByteArray());
    CMemFile file(bytes, QStringLiteral("zone.are"));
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
    // From position 2 this would land on -1, and the next line would land on 9 in a file of 8
    // bytes. Both are refused, so a position in memory stays between 0 and the length.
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
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    // A replacement is a new file with a mode of its own, so 0640 has to be carried over from the
    // old one.
    EXPECT_EQ(status.st_mode & 07777, 0640u) << "the replaced file keeps its permissions";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"area.are"})
        << "no temporary file is left behind";
}

// Covers both ways to give up a write: an explicit Abort, and destroying the object without Close.
// Each has to leave the old bytes and remove its temporary file.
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
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"area.are"});
}

// Renaming over the link itself would turn link.are into a regular file and leave real.are with
// its old text, so the link has to be resolved before the target is replaced.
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

TEST_F(FileTest, PipeNeitherHangsNorIsReplaced)
{
    const QString path = PathOf("pipe.are");
    ASSERT_EQ(::mkfifo(Native(path), 0644), 0);
    CFile reader;
    // A blocking open of a FIFO waits for the other end, so returning at all shows that Open does
    // not block.
    ASSERT_TRUE(reader.Open(path, CFile::modeRead));
    EXPECT_EQ(reader.ReadAll(), QByteArray()) << "no program writes to it";
    // The reading end must be gone before the save; while it is open, the pipe has a reader and
    // ENXIO would not occur.
    reader.Abort();
    EXPECT_EQ(SaveAs(path, "new"), ENXIO) << "no program reads from it";
    struct stat status { };
    ASSERT_EQ(::stat(Native(path), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(Entries(), QStringList{"pipe.are"});
}

TEST_F(FileTest, NewFileTakesTheUmask)
{
    // The umask belongs to the whole process. It has to cover the save and be restored before the
    // first assertion that can return, which is why the result of Open is held in a variable.
    const mode_t kept = ::umask(027);
    const QString path = PathOf("new.are");
    CFile file;
    const bool opened = file.Open(path, CFile::modeCreate | CFile::modeWrite);
    if (opened) {
        file.Write("#$\n", 3);
        file.Close();
    }
    ::umask(kept);
    ASSERT_TRUE(opened);
    EXPECT_EQ(ReadTestFile(path), QByteArray("#$\n"));
    // The usual 0666 for new files without the bits of 027 gives 0640.
    EXPECT_EQ(ModeOf(path), 0640u);
}

TEST_F(FileTest, ReplacedFileKeepsItsModeButNoSetIdOrStickyBits)
{
    const QString path = PathOf("tool.are");
    WriteTestFile(path, "old");
    ASSERT_EQ(::chmod(Native(path), 07754), 0);
    // A chmod can succeed and still drop some of these bits, so the mode is read back before
    // anything is concluded from it.
    if (ModeOf(path) != 07754u)
        GTEST_SKIP() << "this file system does not keep set-id bits";
    ASSERT_EQ(SaveAs(path, "new"), 0);
    EXPECT_EQ(ReadTestFile(path), QByteArray("new"));
    // Of 07754 the permission part 0754 survives, while the leading 7, set-user-id, set-group-id
    // and sticky, is dropped.
    EXPECT_EQ(ModeOf(path), 0754u);
}

TEST_F(FileTest, ReplacedFileKeepsItsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to someone else";
    const QString path = PathOf("theirs.are");
    WriteTestFile(path, "old");
    ASSERT_EQ(::chown(Native(path), kNobody, kNobody), 0);
    // The save runs as the superuser, so a replacement file would belong to the superuser unless
    // the old owner and group were put on it.
    ASSERT_EQ(SaveAs(path, "new"), 0);
    struct stat status { };
    ASSERT_EQ(::stat(Native(path), &status), 0);
    EXPECT_EQ(status.st_uid, kNobody);
    EXPECT_EQ(status.st_gid, kNobody);
    EXPECT_EQ(ReadTestFile(path), QByteArray("new"));
}

// A rename would give one name a new file and leave the other with the old text, so a file with
// several names is rewritten under its own inode. The old text is longer on purpose: without
// truncation the result would read "new text, longer than the new".
TEST_F(FileTest, HardLinkedFileIsWrittenInPlace)
{
    const QString path = PathOf("zone.are");
    const QString other = PathOf("other-name.are");
    WriteTestFile(path, "old text, longer than the new");
    ASSERT_EQ(::link(Native(path), Native(other)), 0);
    const ino_t inode = InodeOf(path);
    ASSERT_EQ(SaveAs(path, "new"), 0);
    EXPECT_EQ(ReadTestFile(path), QByteArray("new"));
    EXPECT_EQ(ReadTestFile(other), QByteArray("new")) << "both names keep one file";
    EXPECT_EQ(InodeOf(path), inode);
    EXPECT_EQ(Entries(), (QStringList{"other-name.are", "zone.are"}));
}

TEST_F(FileTest, WritableFileInAFolderThatIsNotIsWrittenInPlace)
{
    const QString path = PathOf("zone.are");
    WriteTestFile(path, "old text, longer than the new");
    ASSERT_EQ(::chmod(Native(path), 0666), 0);
    // Without write permission on the folder no temporary file can be created and nothing renamed,
    // so the file's own 0666 is the one way left to save.
    ASSERT_EQ(::chmod(Native(folder.path()), 0555), 0);
    const ino_t inode = InodeOf(path);
    const int saved = WithoutPrivileges([&] { return SaveAs(path, "new"); });
    // A control for the save above: the same folder refuses a new name, which proves that its
    // permissions really bind.
    const int created = WithoutPrivileges([&] { return SaveAs(PathOf("new.are"), "new"); });
    ASSERT_EQ(::chmod(Native(folder.path()), 0700), 0);
    if (saved == kNoUnprivilegedUser)
        GTEST_SKIP() << "cannot run without the superuser's rights";
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(ReadTestFile(path), QByteArray("new"));
    EXPECT_EQ(InodeOf(path), inode);
    EXPECT_EQ(created, EACCES) << "a new file needs the folder";
    EXPECT_EQ(Entries(), QStringList{"zone.are"});
}

// A save in place that runs out of room reserves it first or puts the old contents back;
// only when even that fails is the file reported damaged. Both kinds of in-place target.
TEST_F(FileTest, InPlaceSaveThatRunsOutOfRoomKeepsOrReportsTheOldFile)
{
    constexpr int kDamaged = 100;
    const QByteArray before = "old text, forty-one bytes long, to keep.\n";
    // The new text has 9 times 8, or 72 bytes, against 41 old ones, so the file has to grow. The
    // budget of 10 used below is smaller than either.
    const QByteArray after = QByteArray("new text ").repeated(8);
    struct Case {
        const char *name;
        qsizetype budget;
        FailingDisk::Refill refill;
        int allocateError;
        int outcome;  // errno of the failure, or kDamaged
    } cases[] = {
        {"no room to reserve", -1, FailingDisk::Refill::never, ENOSPC, ENOSPC},
        {"write fails, restore works", 10, FailingDisk::Refill::afterFirstFailure, 0, ENOSPC},
        {"no reservation, restore fails", 10, FailingDisk::Refill::never, EOPNOTSUPP, kDamaged},
        {"room enough", -1, FailingDisk::Refill::never, 0, 0},
    };
    // 0, the errno of a failure, or kDamaged when the exception says the file is damaged.
    const auto save = [&](const QString &path) {
        CFile file;
        // The -1 matches no expected outcome, directly or as 255 from a child, so a failed Open
        // cannot pass for a failed save.
        if (!file.Open(path, CFile::modeCreate | CFile::modeReadWrite))
            return -1;
        try {
            file.Write(after.constData(), std::uint32_t(after.size()));
            file.Close();
        } catch (const CFileException &failure) {
            // Damage is asked for first, because the exception also carries an errno that would
            // hide it.
            return failure.m_bDamaged ? kDamaged : failure.m_lOsError;
        }
        return 0;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf("zone.are");
        const QString other = PathOf("other-name.are");
        WriteTestFile(path, before);
        ASSERT_EQ(::link(Native(path), Native(other)), 0);
        {
            // The failing disk lives just for the save and is destroyed before the file is read
            // back.
            FailingDisk disk(c.budget, c.refill, c.allocateError);
            EXPECT_EQ(save(path), c.outcome) << "second hard link";
        }
        const QByteArray linked = ReadTestFile(path);
        // After damage the contents are not fixed, so they go unchecked; that both names still
        // show the same bytes is checked in each case.
        if (c.outcome != kDamaged) {
            EXPECT_EQ(linked, c.outcome == 0 ? after : before);
        }
        EXPECT_EQ(ReadTestFile(other), linked) << "both names keep one file";
        // With the second name gone, the folder's permissions are the sole reason left for the
        // next save to work in place.
        ASSERT_TRUE(QFile::remove(other));

        WriteTestFile(path, before);
        ASSERT_EQ(::chmod(Native(path), 0666), 0);
        ASSERT_EQ(::chmod(Native(folder.path()), 0555), 0);
        int outcome = 0;
        {
            FailingDisk disk(c.budget, c.refill, c.allocateError);
            outcome = WithoutPrivileges([&] { return save(path); });
        }
        ASSERT_EQ(::chmod(Native(folder.path()), 0700), 0);
        if (outcome != kNoUnprivilegedUser) {
            EXPECT_EQ(outcome, c.outcome) << "folder one may not write";
            if (c.outcome != kDamaged) {
                EXPECT_EQ(ReadTestFile(path), c.outcome == 0 ? after : before);
            }
        }
        EXPECT_EQ(Entries(), QStringList{"zone.are"});
        ASSERT_TRUE(QFile::remove(path));
    }
}

// A save killed part-way leaves its hidden temporary file; the next save of that file
// removes such leftovers of its own, and nothing else.
TEST_F(FileTest, SaveRemovesTemporaryFilesThatEarlierSavesLeftBehind)
{
    const QString path = PathOf("zone.are");
    WriteTestFile(path, "old");
    // Each name misses the pattern in one way: another file's name, five characters at the end,
    // seven, or a hyphen among six. The last one fits and is spared because of its lock alone.
    const QStringList kept = {".other.are.Ab12Cd", ".zone.are.Ab12C", ".zone.are.Ab12Cd7",
                              ".zone.are.Ab-2Cd", ".zone.are.InUse1"};
    for (const QString &name : kept + QStringList{".zone.are.Stale1", ".zone.are.Stale2"})
        WriteTestFile(PathOf(name), QByteArray(4096, 'x'));
    // One a save still writes: it holds the lock.
    const int writing = ::open(Native(PathOf(".zone.are.InUse1")), O_RDONLY);
    ASSERT_GE(writing, 0);
    // The lock belongs to this open of the file, so the save, which opens it anew, runs into it
    // even within the same process. It has to be held until the save is done.
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);
    ASSERT_EQ(SaveAs(path, "new"), 0);
    ::close(writing);
    QStringList left = Entries();
    left.sort();
    QStringList expected = kept + QStringList{"zone.are"};
    // Both lists go through the same sort, since the folder listing may order upper and lower case
    // differently.
    expected.sort();
    EXPECT_EQ(left, expected);

    // Another user's file of that name is theirs to remove.
    if (::geteuid() == 0) {
        // The ending has six letters and nobody holds a lock, so the owner is the one thing that
        // protects this file.
        WriteTestFile(PathOf(".zone.are.Theirs"), "x");
        ASSERT_EQ(::chown(Native(PathOf(".zone.are.Theirs")), kNobody, kNobody), 0);
        ASSERT_EQ(SaveAs(path, "newer"), 0);
        EXPECT_TRUE(QFile::exists(PathOf(".zone.are.Theirs")));
    }
}

// An in-place target has no replacement file to throw away, so the new bytes must stay apart from
// it until Close. The open object already shows them: length 3 and "new", while the disk keeps its
// 8 old bytes.
TEST_F(FileTest, AbandonedInPlaceWriteLeavesTheFileUntouched)
{
    const QString path = PathOf("zone.are");
    WriteTestFile(path, "old text");
    ASSERT_EQ(::link(Native(path), Native(PathOf("other-name.are"))), 0);
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeReadWrite));
        file.Write("new", 3);
        EXPECT_EQ(file.GetLength(), 3);
        file.SeekToBegin();
        char back[3] = {};
        EXPECT_EQ(file.Read(back, 3), 3u);
        EXPECT_EQ(QByteArray(back, 3), QByteArray("new"));
    }
    EXPECT_EQ(ReadTestFile(path), QByteArray("old text"));
}

}  // namespace
