// SIGTERM and SIGHUP as calls on the event loop.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// While it exists, SIGTERM and SIGHUP no longer end the program at once: the handler only
// writes the signal's number to a pipe, and `received` is called with it from the event loop,
// where anything may be done. One object at a time; its end restores the default actions.
class CTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit CTerminationSignals(std::function<void(int signal)> received,
                                 QObject *parent = nullptr);
    ~CTerminationSignals() override;
    CTerminationSignals(const CTerminationSignals &) = delete;
    CTerminationSignals &operator=(const CTerminationSignals &) = delete;

private:
    void OnReadable();

    std::function<void(int)> m_received;
    QSocketNotifier *m_notifier = nullptr;
};
