#pragma once
// Registration of the program with the desktop at every ordinary start: the area file type,
// the program as the handler of area files with its open and print commands, and the icons.
// Nothing is ever reported: whatever cannot be read or written is passed over.

#include <QString>
#include <QStringList>

#include <memory>

class QThread;

namespace zq {

// What the registration names and where it writes; looked up on the thread that starts it.
struct RegistrationPlaces {
    QString programPath;  // the program file the commands start
    // The user's data folder (freedesktop); nothing is registered when it is missing.
    QString dataFolder;
    // Further data folders searched for an area type that is known already (freedesktop).
    QStringList systemDataFolders;
};

// This process's program file and the user's folders, from the environment as it is now.
RegistrationPlaces DefaultRegistrationPlaces();

// The whole registration, on the calling thread.
void RegisterShellTypes(const RegistrationPlaces &places);

// RegisterShellTypes on a thread of its own at idle priority, started at construction. Nothing
// waits for it but the destructor, so the program never ends half-way through a file.
class RegistrationThread {
public:
    explicit RegistrationThread(const RegistrationPlaces &places);
    ~RegistrationThread();
    RegistrationThread(const RegistrationThread &) = delete;
    RegistrationThread &operator=(const RegistrationThread &) = delete;

private:
    std::unique_ptr<QThread> m_thread;
};

}  // namespace zq
