/*
 * Carries SIGTERM and SIGINT from the signal handler to the event loop through a pipe. The handler
 * writes the signal's number as one byte, the notifier on the read end wakes the loop, and drain
 * emits one signal per byte. The descriptors are globals because a handler is given no object, and
 * a set g_readFd also marks that a watcher is active.
 */
#include "host/termination_signal_watcher.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tarvex::host
{

namespace
{

int g_readFd = -1;
int g_writeFd = -1;

void onTerminationSignal(int signalNumber)
{
    // write may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Nothing else is safe in a signal handler; a full pipe already holds a request.
    [[maybe_unused]] const ssize_t written = ::write(g_writeFd, &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignalWatcher::TerminationSignalWatcher(QObject* parent)
    : QObject(parent)
{
    if (g_readFd != -1) {
        qWarning("[TerminationSignalWatcher] another watcher is active");
        return;
    }
    int fds[2] = { -1, -1 };
    // Non-blocking at both ends: the handler must not hang on a full pipe, and drain's loop ends
    // when the pipe is empty.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("[TerminationSignalWatcher] cannot create the signal pipe: %s", strerror(errno));
        return;
    }
    g_readFd = fds[0];
    g_writeFd = fds[1];
    m_notifier = new QSocketNotifier(g_readFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignalWatcher::drain);

    struct sigaction action {
    };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &m_previousTerm);
    ::sigaction(SIGINT, &action, &m_previousInt);
    m_active = true;
}

TerminationSignalWatcher::~TerminationSignalWatcher()
{
    // A second watcher, turned away in the constructor, must not close the active one's pipe.
    if (!m_active) {
        return;
    }
    ::sigaction(SIGTERM, &m_previousTerm, nullptr);
    ::sigaction(SIGINT, &m_previousInt, nullptr);
    delete m_notifier;
    ::close(g_readFd);
    ::close(g_writeFd);
    g_readFd = -1;
    g_writeFd = -1;
}

void TerminationSignalWatcher::drain()
{
    unsigned char byte = 0;
    while (::read(g_readFd, &byte, 1) == 1) {
        emit terminationRequested(byte);
    }
}

} // namespace tarvex::host

#include "moc_termination_signal_watcher.cpp"
