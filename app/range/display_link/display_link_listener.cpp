/*
 * Accepts the display link's connections itself, a bounded number per turn of the event loop, in
 * place of Qt's own accept loop. A read notifier on the listening descriptor calls takeTurn, which
 * accepts bare descriptors and passes them to incomingConnection; there the judge sees the peer's
 * address before a socket object exists, and the taker receives what is admitted. Pausing only
 * disables the notifier, so the port stays open.
 */
#include "range/display_link/display_link_listener.h"

#include <QSocketNotifier>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace tarvex::range
{

QString peerAddressText(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

// A limit below one is raised to one: with zero, takeTurn would accept nothing while the notifier
// kept firing for the waiting connection.
DisplayLinkListener::DisplayLinkListener(int perTurn, Judge judge, Take take, QObject* parent)
    : QTcpServer(parent)
    , m_perTurn(std::max(1, perTurn))
    , m_judge(std::move(judge))
    , m_take(std::move(take))
{
}

DisplayLinkListener::~DisplayLinkListener()
{
    closeListener();
}

bool DisplayLinkListener::listenOn(const QHostAddress& address, quint16 port, int queueLength)
{
    // Qt reads the backlog size inside listen(), so it has to be set first.
    setListenBacklogSize(queueLength);
    if (!listen(address, port)) {
        return false;
    }
    // Qt's own notice takes connections until the queue is empty, however fast it refills; this
    // listener's takes a turn's worth and lets the loop go on.
    pauseAccepting();
    m_notifier = new QSocketNotifier(socketDescriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DisplayLinkListener::takeTurn);
    return true;
}

void DisplayLinkListener::closeListener()
{
    // The notifier goes before the descriptor it watches.
    delete m_notifier;
    m_notifier = nullptr;
    if (isListening()) {
        close();
    }
}

void DisplayLinkListener::pauseTaking()
{
    if (m_notifier != nullptr) {
        m_notifier->setEnabled(false);
    }
}

void DisplayLinkListener::resumeTaking()
{
    if (m_notifier != nullptr) {
        m_notifier->setEnabled(true);
    }
}

void DisplayLinkListener::takeTurn()
{
    int taken = 0;
    // Checked again before each accept, so a pause made by the judge or the taker ends the turn at
    // once. With a limit of 64 and 100 waiting, 64 are taken now and the notifier fires again for
    // the other 36.
    while (taken < m_perTurn && m_notifier != nullptr && m_notifier->isEnabled()) {
        const int descriptor
            = ::accept4(static_cast<int>(socketDescriptor()), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0) {
            if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                const QString error = QString::fromLocal8Bit(std::strerror(errno));
                // A connection left in the queue keeps the descriptor readable, so an enabled
                // notifier would fire and fail without end. Pausing comes before the signal so
                // that a slot calling resumeTaking has the last word.
                pauseTaking();
                Q_EMIT takingFailed(error);
            }
            break;
        }
        ++taken;
        incomingConnection(descriptor);
    }
    m_mostInOneTurn = std::max(m_mostInOneTurn, taken);
}

void DisplayLinkListener::incomingConnection(qintptr descriptor)
{
    sockaddr_storage peer {};
    socklen_t length = sizeof peer;
    const int fd = static_cast<int>(descriptor);
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
        // Gone before it was taken.
        ::close(fd);
        return;
    }
    const QHostAddress address(reinterpret_cast<const sockaddr*>(&peer));
    const QString text = address.isNull() ? QStringLiteral("unknown") : peerAddressText(address);
    if (m_judge && !m_judge(text)) {
        ++m_refused;
        ::close(fd);
        return;
    }
    // It has no parent, so the taker must delete it.
    auto* socket = new QTcpSocket();
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(fd);
        return;
    }
    ++m_wrapped;
    if (m_take) {
        m_take(socket, text);
    } else {
        delete socket;
    }
}

} // namespace tarvex::range

#include "moc_display_link_listener.cpp"
