#pragma once

#include <QObject>
#include <csignal>

class QSocketNotifier;

namespace tarvex::host
{

// Turns SIGTERM and SIGINT (logout, shutdown, Ctrl+C in a terminal) into a
// signal on the event loop, so that they quit through the handshake instead
// of killing the process. One instance at a time; the previous handlers come
// back when it goes away.
class TerminationSignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignalWatcher(QObject* parent = nullptr);
    ~TerminationSignalWatcher() override;

    bool isActive() const { return m_active; }

signals:
    void terminationRequested(int signalNumber);

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
    bool m_active = false;
    struct sigaction m_previousTerm {
    };
    struct sigaction m_previousInt {
    };
};

} // namespace tarvex::host
