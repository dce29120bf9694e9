#pragma once
// The channel between running copies of the program: each copy listens on a socket of its
// own in a folder only its user can reach, and a starting copy asks each whether it holds a
// file. A question is "ZQCheckOpenMessage" with the file's full path; the answer is 1 or 0.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

namespace zq {

// The folder of this user's copies: "ZQCheckClass-<user id>" in the user's runtime folder.
QString DefaultInstanceFolder();

// True when `folder` may carry questions: it exists, belongs to this user and no one else
// may write to it. Creates it (mode 0700) when it is missing.
bool PrepareInstanceFolder(const QString &folder);

// A file's name in the form every copy compares: the canonical path of an existing file,
// else the cleaned absolute path.
QString ComparablePath(const QString &path);
// Whether two such names name the same file: case matters where the file system's does.
bool SamePath(const QString &left, const QString &right);

class InstanceServer : public QObject {
    Q_OBJECT
public:
    // `holdsFile` answers a question (it must open and change nothing); `bringForward` is
    // called when the asking copy, told yes, wants the window brought to the front.
    InstanceServer(QString folder, std::function<bool(const QString &path)> holdsFile,
                   std::function<void()> bringForward, QObject *parent = nullptr);
    ~InstanceServer() override;

    // Starts listening on a name of this copy's own; a socket left there by a copy that
    // crashed is removed, one that belongs to someone else is left alone and another name is
    // taken. False when no name could be had (the copy then simply cannot be asked).
    bool Listen();
    // The socket's path; empty when not listening.
    QString SocketPath() const;
    // Questions answered so far.
    int QuestionsAnswered() const { return m_questionsAnswered; }

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket *socket);

    QString m_folder;
    std::function<bool(const QString &)> m_holdsFile;
    std::function<void()> m_bringForward;
    QLocalServer *m_server = nullptr;
    int m_questionsAnswered = 0;
};

// Asks every copy listening in `folder`, one after another, whether it holds `path` (made
// comparable here); each copy gets at most `timeoutMs` to answer and one that does not is
// passed over. Sockets of crashed copies are removed; sockets that are not this user's, or
// that others may reach, are never contacted. True when a copy answered yes; it has then
// been asked to come to the front.
bool AskRunningInstances(const QString &folder, const QString &path, int timeoutMs = 500);

}  // namespace zq
