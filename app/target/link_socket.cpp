/*
 * Runs the life of one TCP connection: open() connects within a deadline, listen() passes the
 * socket's signals to the owner's callbacks, and closeSilently() or abort() ends it. The current
 * socket is held in m_socket, and a coroutine that was waiting compares against it to learn
 * whether it has been replaced.
 */
#include "target/link_socket.h"

#include "platform/signal_wait.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

namespace tarvex::target
{

LinkSocket::LinkSocket(LinkSocketEvents events, QObject* parent)
    : QObject(parent)
    , m_events(std::move(events))
{
}

LinkSocket::~LinkSocket()
{
    abort();
}

void LinkSocket::abort()
{
    // A wait on the socket ends with the socket (a child of the link), sees the link gone and ends.
    m_aborted = true;
    // Comes before the socket's abort, which can emit signals at once; the owner would otherwise
    // be called while it is going away.
    cancelSubscription();
    if (m_socket) {
        m_socket->abort();
    }
}

QCoro::Task<QString> LinkSocket::open(QString host, quint16 port, int timeoutMs)
{
    // Both the link and the socket can be deleted during a wait, so each is watched by a QPointer
    // and tested before it is used again.
    QPointer<LinkSocket> self(this);
    auto* socket = new QTcpSocket(this);
    m_socket = socket;
    QPointer<QTcpSocket> guard(socket);
    QDeadlineTimer deadline(timeoutMs);
    socket->connectToHost(host, port);
    while (guard && guard->state() != QAbstractSocket::ConnectedState) {
        // A refused or failed attempt falls back to the unconnected state, and the error text then
        // tells why.
        if (guard->state() == QAbstractSocket::UnconnectedState) {
            co_return guard->errorString();
        }
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0) {
            guard->abort();
            co_return QStringLiteral("Connection timed out");
        }
        // Ends early when the socket changes state or goes (it goes with the link).
        SignalWait wait = SignalWait(remaining).on(guard.data(), &QAbstractSocket::stateChanged);
        co_await wait;
        if (!self || m_aborted) {
            co_return QStringLiteral("The link was destroyed");
        }
    }
    if (!guard) {
        co_return QStringLiteral("The connection was closed while it was being opened");
    }
    // Another socket, or none, has taken this one's place during the wait, so the connection is
    // not reported as the link's.
    if (m_socket != socket) {
        co_return QStringLiteral("The connection was closed while it was being opened");
    }
    co_return QString();
}

void LinkSocket::listen()
{
    // Dropping the earlier connections first keeps a second listen() from calling the owner twice
    // per signal.
    cancelSubscription();
    QTcpSocket* socket = m_socket.data();
    if (socket == nullptr) {
        return;
    }
    m_subscription.append(
        QObject::connect(socket, &QIODevice::readyRead, this, [this] { m_events.readable(); }));
    m_subscription.append(
        QObject::connect(socket, &QAbstractSocket::errorOccurred, this, [this] { m_events.error(); }));
    m_subscription.append(
        QObject::connect(socket, &QAbstractSocket::disconnected, this, [this] { m_events.done(); }));
}

void LinkSocket::cancelSubscription()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_subscription)) {
        QObject::disconnect(connection);
    }
    m_subscription.clear();
}

void LinkSocket::closeSilently(int closeTimeoutMs)
{
    cancelSubscription();
    QTcpSocket* socket = m_socket.data();
    // From here socket() returns null and a new open() can start, while the old socket finishes on
    // its own.
    m_socket.clear();
    if (socket == nullptr) {
        return;
    }
    if (socket->state() == QAbstractSocket::ConnectedState) {
        // Lets commands already written reach the target before the close.
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        // With nothing left to write the close can finish inside disconnectFromHost(), and no
        // timer is needed then.
        if (socket->state() == QAbstractSocket::UnconnectedState) {
            socket->deleteLater();
        } else {
            // The socket is the timer's context, so the callback is dropped if the socket was
            // deleted before the time ran out.
            QTimer::singleShot(closeTimeoutMs, socket, [socket] {
                socket->abort();
                socket->deleteLater();
            });
        }
        return;
    }
    socket->abort();
    socket->deleteLater();
}

} // namespace tarvex::target
