// Registration with the desktop into scratch folders, read back with the desktop's own tools:
// xdg-mime, gio, desktop-file-validate.

#include "app/freedesktop/desktop_entry.h"
#include "app/shell_registration.h"

#include "../platform/test_application.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Kept as a plain string since it is compared with tool output and also handed over through
// QLatin1String.
const char *const kAreaType = "text/x-zq-area";
// Relative to the data folder, as is kPackage; DataPath puts "data/" in front of both.
const QString kEntry = QStringLiteral("applications/zqcheck.desktop");
const QString kPackage = QStringLiteral("mime/packages/zqcheck.xml");

struct ToolResult {
    int exitCode = -1;
    std::string output;  // standard output and error, trimmed
};

// GoogleTest builds a new fixture object for each test, so each one starts with its own empty
// data, config and system folders and leaves nothing for the next.
class ShellRegistrationTest : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.isValid());
        for (const char *folder : {"data", "config", "system"})
            ASSERT_TRUE(QDir(m_scratch.path()).mkdir(QLatin1String(folder)));
    }

    QString Path(const QString &name) const { return m_scratch.filePath(name); }
    QString DataPath(const QString &name) const { return Path(QStringLiteral("data/") + name); }

    // The first folder is the user's data folder, the list after it holds the system ones. Run
    // gives the tools the same two as XDG_DATA_HOME and XDG_DATA_DIRS, so they look exactly where
    // the registration wrote; the two must be changed together.
    zq::RegistrationPlaces Places(const QString &program) const
    {
        return {program, Path(QStringLiteral("data")), {Path(QStringLiteral("system"))}};
    }

    // A program that writes the arguments it was started with beside itself, in `folder`.
    QString MakeProgram(const QString &folder) const
    {
        EXPECT_TRUE(QDir(m_scratch.path()).mkpath(folder));
        const QString program = Path(folder + QStringLiteral("/zqcheck"));
        // The script writes one argument per line to a .tmp file and renames it once it is
        // complete. ArgumentsGiven waits for the final name to appear, so it cannot read a
        // half-written list.
        WriteTestFile(program,
                      "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\"\n"
                      "mv \"$0.tmp\" \"$0.arguments\"\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return program;
    }

    // What `program` was started with; waits for it, since gio does not.
    static QByteArray ArgumentsGiven(const QString &program)
    {
        const QString arguments = program + QStringLiteral(".arguments");
        // The wait ends when the file appears or after 30 seconds, so a program that is never
        // started cannot hang the test.
        const QDeadlineTimer deadline(30000);
        while (!QFile::exists(arguments) && !deadline.hasExpired())
            QThread::msleep(20);
        return ReadTestFile(arguments);
    }

    QString AreaFile(const QString &name) const
    {
        const QString path = Path(name);
        // QFile::copy refuses to overwrite, so a name can be used only once within a test.
        EXPECT_TRUE(
            QFile::copy(QStringLiteral(ZQ_SOURCE_DIR "/examples/midgaard-docks.are"), path));
        return path;
    }

    // Runs a desktop tool that sees only the scratch folders and no desktop session, so
    // xdg-mime takes its generic way unless `desktop` names one.
    ToolResult Run(const QString &tool, const QStringList &arguments,
                   const QString &desktop = {}) const
    {
        const QString program = QStandardPaths::findExecutable(tool);
        // Only an EXPECT is possible here, as ASSERT needs a function that returns void; the same
        // holds for the other helpers that return a value.
        EXPECT_FALSE(program.isEmpty()) << tool.toStdString() << " is not installed";
        // Starting from the real environment keeps PATH and the like, which xdg-mime, itself a
        // shell script, needs to find its helpers.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name :
             {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
              "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG",
              "DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
            environment.remove(QLatin1String(name));
        if (!desktop.isEmpty())
            environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
        // These three replace the machine's own folders, so types and defaults installed there
        // cannot change a result.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), Path(QStringLiteral("system")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
        QProcess process;
        process.setProcessEnvironment(environment);
        // Lets tests name files in the scratch folder without a path, as in FileType("x.are").
        process.setWorkingDirectory(m_scratch.path());
        // One stream for both channels means a warning shows up in the output whichever channel
        // the tool chose.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << tool.toStdString();
        return {process.exitCode(), process.readAll().trimmed().toStdString()};
    }

    // The exit code is dropped: if the query fails, its error text comes back in place of a type
    // and the comparison shows it.
    std::string FileType(const QString &file, const QString &desktop = {}) const
    {
        return Run(QStringLiteral("xdg-mime"),
                   {QStringLiteral("query"), QStringLiteral("filetype"), file}, desktop)
            .output;
    }

    // The validator can print warnings and still exit with 0, so the output has to be empty as
    // well.
    void ExpectValidEntry() const
    {
        const ToolResult validation =
            Run(QStringLiteral("desktop-file-validate"), {DataPath(kEntry)});
        EXPECT_EQ(validation.exitCode, 0);
        EXPECT_EQ(validation.output, "");
    }

    QTemporaryDir m_scratch;
};

TEST_F(ShellRegistrationTest, AreaFilesOpenWithTheRegisteredProgram)
{
    // A folder name with the kinds of character the Exec rules quote or escape; not "%",
    // which gio looks for in the program's name before it reads "%%" as one.
    const QString program = MakeProgram(QStringLiteral("tools $HOME \"v2\" back\\slash"));
    zq::RegisterShellTypes(Places(program));
    const QString area = AreaFile(QStringLiteral("x.are"));

    // Here the type is asked for by bare name, while the launch below passes the full path.
    EXPECT_EQ(FileType(QStringLiteral("x.are")), kAreaType);
    const QStringList query = {"query", "default", QLatin1String(kAreaType)};
    EXPECT_EQ(Run(QStringLiteral("xdg-mime"), query).output, "zqcheck.desktop");
    ExpectValidEntry();
    // gio undoes the quoting of the Exec line itself. The script is found only if the space,
    // dollar sign, quotes and backslash in its folder name all survive that.
    const ToolResult launch = Run(QStringLiteral("gio"), {"launch", DataPath(kEntry), area});
    EXPECT_EQ(launch.exitCode, 0) << launch.output;
    // One line means exactly one argument: a second one would add a line, and none at all would
    // leave only the newline.
    EXPECT_EQ(ArgumentsGiven(program), QFile::encodeName(area) + '\n');

    // Resource in the program, then the place it is installed to. The icon of a type carries the
    // type's name with "-" for "/", so text/x-zq-area becomes text-x-zq-area.svg.
    const char *const icons[][2] = {
        {":/icons/zqcheck.svg", "icons/hicolor/scalable/apps/zqcheck.svg"},
        {":/icons/document-area.svg", "icons/hicolor/scalable/mimetypes/text-x-zq-area.svg"},
        {":/icons/document-default.svg", "icons/hicolor/scalable/mimetypes/zqcheck-document.svg"},
    };
    for (const auto &icon : icons) {
        QFile image{QString::fromLatin1(icon[0])};
        ASSERT_TRUE(image.open(QIODevice::ReadOnly));
        EXPECT_EQ(ReadTestFile(DataPath(QLatin1String(icon[1]))), image.readAll()) << icon[1];
    }
}

TEST_F(ShellRegistrationTest, AreaFilesAreToldFromAnotherProgramsFilesNamedAre)
{
    // The other program's package is in place before the registration runs, so both claim *.are
    // when the types are asked for.
    ASSERT_TRUE(QDir().mkpath(DataPath(QStringLiteral("mime/packages"))));
    WriteTestFile(DataPath(QStringLiteral("mime/packages/other.xml")).toStdString(),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                  "  <mime-type type=\"application/x-other-archive\">\n"
                  "    <comment>Archive</comment>\n"
                  "    <glob pattern=\"*.are\"/>\n"
                  "  </mime-type>\n"
                  "</mime-info>\n");
    zq::RegisterShellTypes(Places(MakeProgram(QStringLiteral("bin"))));
    AreaFile(QStringLiteral("zone.are"));
    // The octal escapes end before the "a" of "archive", as "a" is no octal digit. The name ends
    // in .are but the content is no area, so only the content can tell the two files apart.
    WriteTestFile(Path(QStringLiteral("backup.are")).toStdString(), "PK\3\4archive");

    // The generic way reads globs before ordinary magic; GNOME's reads magic on a tie.
    for (const QString &desktop : {QString(), QStringLiteral("GNOME")}) {
        EXPECT_EQ(FileType(QStringLiteral("zone.are"), desktop), kAreaType)
            << desktop.toStdString();
        EXPECT_EQ(FileType(QStringLiteral("backup.are"), desktop), "application/x-other-archive")
            << desktop.toStdString();
    }
}

TEST_F(ShellRegistrationTest, ALaterStartKeepsTheUsersEditsAndNamesTheMovedProgram)
{
    zq::RegisterShellTypes(Places(MakeProgram(QStringLiteral("old place"))));
    const QByteArray entry = ReadTestFile(DataPath(kEntry));
    // replace() works in place, so the edit is made on a copy of the constant entry.
    WriteTestFile(DataPath(kEntry), QByteArray(entry).replace("Name=ZQCheck\n", "Name=My Areas\n"));
    const QByteArray package =
        ReadTestFile(DataPath(kPackage)).replace("ZQ Area File", "My area type");
    WriteTestFile(DataPath(kPackage), package);

    // The second program lies in its own folder and writes its arguments beside itself, so
    // ArgumentsGiven(moved) cannot pick up a start of the old one.
    const QString moved = MakeProgram(QStringLiteral("new place"));
    zq::RegisterShellTypes(Places(moved));

    const QByteArray registered = ReadTestFile(DataPath(kEntry));
    EXPECT_TRUE(registered.contains("Name=My Areas\n"));
    EXPECT_FALSE(registered.contains("old place"));
    // The new path must stand in the entry three times in its quoted Exec form. Together with the
    // check above, this shows that each mention was replaced and none was added twice.
    EXPECT_EQ(registered.count(zq::DesktopExecProgram(moved).toUtf8()), 3);
    // Byte for byte the edited text: the second registration must not write the package again.
    EXPECT_EQ(ReadTestFile(DataPath(kPackage)), package);
    ExpectValidEntry();
    const QString area = AreaFile(QStringLiteral("x.are"));
    const ToolResult launch = Run(QStringLiteral("gio"), {"launch", DataPath(kEntry), area});
    EXPECT_EQ(launch.exitCode, 0) << launch.output;
    EXPECT_EQ(ArgumentsGiven(moved), QFile::encodeName(area) + '\n');
}

TEST_F(ShellRegistrationTest, TheAreaTypeIsCreatedOnlyWhereNoneExists)
{
    // Our package installed for every user, or a database another program built with the type.
    for (const char *known :
         {"system/mime/packages/zqcheck.xml", "system/mime/text/x-zq-area.xml"}) {
        // Clears what the round before left. Otherwise the package file of the first round would
        // still be there in the second and hide whether the type's own file is enough.
        QDir(Path(QStringLiteral("system"))).removeRecursively();
        QDir(Path(QStringLiteral("data"))).removeRecursively();
        // The registration does nothing without a data folder, so it has to be made again; the
        // system folder comes back with the next line.
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("data"))));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(QLatin1String(known))).path()));
        // The content names no type at all, so it is the presence of the file that has to be
        // enough.
        WriteTestFile(Path(QLatin1String(known)).toStdString(), "<mime-info/>\n");

        zq::RegisterShellTypes(Places(MakeProgram(QStringLiteral("bin"))));
        EXPECT_FALSE(QFile::exists(DataPath(kPackage))) << known;
        // Only the type is left out; the program's own entry is still written.
        EXPECT_TRUE(QFile::exists(DataPath(kEntry))) << known;
    }
}

// Root writes through any permission bits; then the registration runs as a user who cannot.
void RegisterWithoutPrivileges(const zq::RegistrationPlaces &places)
{
    if (geteuid() != 0) {
        zq::RegisterShellTypes(places);
        return;
    }
    // Giving up root cannot be undone within a process, so a child does it and the test itself
    // stays root.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The group goes first, because setgid would be refused once the user is no longer root.
        // Exit code 2 tells a failed switch from a finished registration.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        zq::RegisterShellTypes(places);
        // _exit ends the child on the spot. Returning would let it run the rest of the test a
        // second time and delete the scratch folder under the parent.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the registration crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ShellRegistrationTest, NothingIsRegisteredWithoutAWritableDataFolderOrANameableProgram)
{
    const QString program = MakeProgram(QStringLiteral("bin"));
    const QString data = Path(QStringLiteral("data"));
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
        | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // QTemporaryDir makes its folder for the owner alone. The unprivileged child could not even
    // pass through it, and the test would succeed for the wrong reason.
    ASSERT_TRUE(QFile::setPermissions(m_scratch.path(), open));

    ASSERT_TRUE(QFile::setPermissions(data, open & ~QFile::WriteOwner));
    RegisterWithoutPrivileges(Places(program));
    // Writable again, so that in the next case only the line break in the path can stand in the
    // way.
    ASSERT_TRUE(QFile::setPermissions(data, open));
    EXPECT_TRUE(QDir(data).isEmpty()) << "read-only data folder";

    zq::RegisterShellTypes(Places(program + QStringLiteral("\nsecond line")));
    EXPECT_TRUE(QDir(data).isEmpty()) << "a program path no desktop entry can hold";

    ASSERT_TRUE(QDir(data).removeRecursively());
    // The registration must not create the data folder either.
    zq::RegisterShellTypes(Places(program));
    EXPECT_FALSE(QFileInfo::exists(data)) << "missing data folder";
}

}  // namespace
