/*
 * Lets running copies of the program find out which of them holds a file, over local sockets in a
 * per-user folder. The asking side, AskRunningInstances, goes through the sockets in the folder
 * and sends each one question line; the listening side, InstanceServer, passes the decoded path to
 * m_holdsFile and writes back 1 or 0. After a yes the asker sends a second line on the same
 * connection, and the server then calls m_bringForward. A copy can be asked only once Listen has
 * succeeded.
 */
#include "instance_channel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zq {
namespace {

const QByteArray kQuestion("ZQCheckOpenMessage ");
const QByteArray kActivate("ZQCheckActivate\n");
// Bounds one line in bytes; a longer one is read as a piece without its line end, which fails the
// question check and drops the connection.
constexpr int kMaximumLine = 64 * 1024;

uint CurrentUser()
{
#ifdef Q_OS_UNIX
    return uint(::getuid());
#else
    return 0;
#endif
}

// Owned by this user, and nobody else may read, write or enter it.
bool IsPrivateToUser(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status { };
    // lstat looks at the entry itself, so a symbolic link is judged as a link and not by its
    // target.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    // Any group or other bit fails the test: mode 0700 passes, 0750 does not.
    return status.st_uid == ::getuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
#else
    Q_UNUSED(path);
    return true;
#endif
}

bool IsSocketFile(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISSOCK(status.st_mode);
#else
    Q_UNUSED(path);
    return true;
#endif
}

// The connecting process runs as this user; anything else is dropped unanswered.
bool PeerIsThisUser(QLocalSocket &socket)
{
#if defined(Q_OS_LINUX)
    struct ucred credentials { };
    socklen_t length = sizeof credentials;
    // The kernel supplies these credentials, so they do not depend on anything the peer sends.
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length)
        != 0) {
        return false;
    }
    return credentials.uid == ::getuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

// True when something answers a connection on `path` within a short while.
bool SomeoneListens(const QString &path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool listening = probe.waitForConnected(100);
    probe.abort();
    return listening;
}

// One question to one copy, with the event loop running so that a copy in this process
// answers too. Returns 1 or 0 as answered, -1 for no answer in time, -2 for a socket
// nobody listens on any more.
int AskOne(const QString &socketPath, const QByteArray &question, int timeoutMs)
{
    QLocalSocket socket;
    QEventLoop loop;
    // Stays -1 when the timer ends the loop or an error other than a refused connection does.
    int answer = -1;
    QByteArray received;
    QObject::connect(&socket, &QLocalSocket::connected, &loop, [&] { socket.write(question); });
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        received += socket.readAll();
        // The answer may arrive in pieces, so nothing is decided before the line end is in.
        if (received.contains('\n')) {
            answer = received.startsWith("1\n") ? 1 : 0;
            loop.quit();
        }
    });
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop,
                     [&](QLocalSocket::LocalSocketError error) {
                         if (error == QLocalSocket::ConnectionRefusedError)
                             answer = -2;
                         loop.quit();
                     });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    socket.connectToServer(socketPath);
    // Connecting can finish or fail inside connectToServer, and a quit sent before exec has no
    // effect. Entering the loop after such a failure would wait out the whole timeout for nothing.
    if (socket.state() != QLocalSocket::UnconnectedState && answer == -1)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (answer == 1) {
        socket.write(kActivate);
        // The event loop no longer runs here, so the write is pushed out explicitly before the
        // socket goes out of scope.
        socket.waitForBytesWritten(timeoutMs);
        socket.disconnectFromServer();
    } else {
        socket.abort();
    }
    return answer;
}

}  // namespace

QString DefaultInstanceFolder()
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return runtime + QStringLiteral("/ZQCheckClass-%1").arg(CurrentUser());
}

bool PrepareInstanceFolder(const QString &folder)
{
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            return false;
        // mkpath leaves the mode to the process's umask, which may let others in; the check below
        // would then refuse the new folder. A folder that already existed is only checked, not
        // changed.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return QFileInfo(folder).isDir() && IsPrivateToUser(folder);
}

QString ComparablePath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist. With /work as the current
    // folder, a missing "a/../b.txt" becomes "/work/b.txt".
    return canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical;
}

bool SamePath(const QString &left, const QString &right)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    const Qt::CaseSensitivity files = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity files = Qt::CaseSensitive;
#endif
    // An empty name matches nothing, not even another empty name.
    return !left.isEmpty() && left.compare(right, files) == 0;
}

InstanceServer::InstanceServer(QString folder, std::function<bool(const QString &)> holdsFile,
                               std::function<void()> bringForward, QObject *parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_holdsFile(std::move(holdsFile))
    , m_bringForward(std::move(bringForward))
{ }

InstanceServer::~InstanceServer() = default;

bool InstanceServer::Listen()
{
    if (!PrepareInstanceFolder(m_folder))
        return false;
    const QString base =
        QStringLiteral("%1/copy-%2").arg(m_folder).arg(QCoreApplication::applicationPid());
    // For process 4711 the names tried are copy-4711, then copy-4711-1 up to copy-4711-15.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = attempt == 0 ? base : QStringLiteral("%1-%2").arg(base).arg(attempt);
        // exists() follows links and reports false for a dangling one, so links are tested
        // separately.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
            // Only a socket of this user's that nobody answers on is taken over.
            if (!IsSocketFile(path) || !IsPrivateToUser(path) || SomeoneListens(path))
                continue;
            QFile::remove(path);
        }
        auto *server = new QLocalServer(this);
        // Has to be set before listen(), which applies it when it creates the socket.
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (server->listen(path)) {
            m_server = server;
            connect(server, &QLocalServer::newConnection, this, &InstanceServer::OnNewConnection);
            return true;
        }
        delete server;
    }
    return false;
}

QString InstanceServer::SocketPath() const
{
    return m_server ? m_server->fullServerName() : QString();
}

void InstanceServer::OnNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The yes is remembered per connection, so an activation line without a preceding yes on
        // the same socket brings nothing forward.
        socket->setProperty("answeredYes", false);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        // Data that came in before readyRead was connected may raise no further signal, so it is
        // handled now.
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void InstanceServer::OnReadyRead(QLocalSocket *socket)
{
    // An unfinished line stays buffered until a later readyRead completes it.
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kMaximumLine);
        if (line == kActivate) {
            // Only the copy that said yes on this connection is brought forward.
            if (socket->property("answeredYes").toBool() && m_bringForward)
                m_bringForward();
            socket->disconnectFromServer();
            return;
        }
        if (!line.startsWith(kQuestion) || !line.endsWith('\n')) {
            socket->abort();
            return;
        }
        // "ZQCheckOpenMessage %2Fa%20b" with its line end yields "/a b". The percent-encoding
        // keeps a line break within a file name from ending the question early.
        const QByteArray encoded = line.mid(kQuestion.size()).chopped(1);
        const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
        const bool yes = m_holdsFile && m_holdsFile(path);
        ++m_questionsAnswered;
        socket->setProperty("answeredYes", yes);
        socket->write(yes ? "1\n" : "0\n");
    }
    // What is left here is an unfinished line; past the limit the connection is dropped instead of
    // buffering more.
    if (socket->bytesAvailable() > kMaximumLine)
        socket->abort();
}

bool AskRunningInstances(const QString &folder, const QString &path, int timeoutMs)
{
    const QString asked = ComparablePath(path);
    if (asked.isEmpty() || !QFileInfo(folder).isDir() || !IsPrivateToUser(folder))
        return false;
    const QByteArray question = kQuestion + asked.toUtf8().toPercentEncoding() + '\n';
    // QDir::System is what makes the listing include sockets. The list is taken up front, so
    // removing entries in the loop does not disturb it.
    const QStringList names =
        QDir(folder).entryList(QDir::System | QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        const QString socketPath = folder + u'/' + name;
        if (!IsSocketFile(socketPath) || !IsPrivateToUser(socketPath))
            continue;
        const int answer = AskOne(socketPath, question, timeoutMs);
        if (answer == 1)
            return true;
        // Only a refused connection leads to removal; a copy that merely timed out (-1) may be
        // busy and keeps its socket.
        if (answer == -2)
            QFile::remove(socketPath);  // left by a copy that crashed
    }
    return false;
}

}  // namespace zq
