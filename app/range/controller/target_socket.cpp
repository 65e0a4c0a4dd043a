/*
 * Runs one non-blocking TCP connection whose events come from a shared epoll set. connectToHost()
 * registers the descriptor, onReady() finishes the connect and afterwards sends pending bytes and
 * reads arrived ones, and updateInterest() keeps the watched events in step with the state and the
 * output buffer. Faults found inside a caller's own connect, write or flush are queued through
 * failLater(), while those found on readiness or in readArrived() go straight to fail(). Signal
 * handlers may abort or delete the socket, so code that runs after a signal checks what is left.
 */
#include "range/controller/target_socket.h"

#include "platform/readiness_set.h"

#include <QPointer>

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarvex::range
{

namespace
{

// One read's share of a pass: a target that floods is read on in the next pass, after the others.
constexpr qsizetype kReadPerPass = 1 << 20;
// The chunk lies on the stack; 64 full chunks make up one pass's 1 << 20 bytes.
constexpr std::size_t kReadChunk = 16 * 1024;

QString remoteClosedText()
{
    return QStringLiteral("The remote host closed the connection");
}

QAbstractSocket::SocketError socketErrorOf(int code)
{
    switch (code) {
    case ECONNREFUSED:
        return QAbstractSocket::ConnectionRefusedError;
    case ECONNRESET:
    case EPIPE:
        return QAbstractSocket::RemoteHostClosedError;
    case ETIMEDOUT:
        return QAbstractSocket::SocketTimeoutError;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN:
        return QAbstractSocket::NetworkError;
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM:
        return QAbstractSocket::SocketResourceError;
    default:
        return QAbstractSocket::UnknownSocketError;
    }
}

QString socketErrorText(int code)
{
    switch (code) {
    case ECONNREFUSED:
        return QStringLiteral("Connection refused");
    case ECONNRESET:
    case EPIPE:
        return remoteClosedText();
    default:
        return QString::fromLocal8Bit(std::strerror(code));
    }
}

} // namespace

TargetSocket::TargetSocket(std::shared_ptr<ReadinessSet> readiness, QObject* parent)
    : QObject(parent)
    , m_readiness(std::move(readiness))
{
}

// Only the descriptor is released here; unlike abort(), destruction emits no disconnected signal.
TargetSocket::~TargetSocket()
{
    closeDescriptor();
}

void TargetSocket::connectToHost(const QHostAddress& address, quint16 port)
{
    // A connection still open is dropped first, and its disconnected signal runs before the new
    // attempt begins.
    abort();
    m_error = QAbstractSocket::UnknownSocketError;
    m_errorString.clear();
    sockaddr_storage peer {};
    socklen_t peerLength = 0;
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&peer);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        // toIPv4Address() returns host byte order, so it needs swapping just as the port does.
        v4->sin_addr.s_addr = htonl(address.toIPv4Address());
        peerLength = sizeof(sockaddr_in);
    } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&peer);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&v6->sin6_addr, bytes.c, sizeof(bytes.c));
        v6->sin6_scope_id = address.scopeId().toUInt();
        peerLength = sizeof(sockaddr_in6);
    } else {
        // The state must leave Unconnected before failLater(), because fail() ignores an
        // unconnected socket and errorOccurred would not be emitted.
        m_state = QAbstractSocket::ConnectingState;
        failLater(QAbstractSocket::UnsupportedSocketOperationError, QStringLiteral("Unsupported address"));
        return;
    }
    m_fd = ::socket(peer.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    m_state = QAbstractSocket::ConnectingState;
    if (m_fd < 0) {
        const int code = errno;
        failLater(socketErrorOf(code), socketErrorText(code));
        return;
    }
    if (!m_readiness->watch(m_fd, EPOLLOUT, [this](std::uint32_t events) { onReady(events); })) {
        // errno is saved before close(), which may overwrite it.
        const int code = errno;
        ::close(m_fd);
        m_fd = -1;
        failLater(socketErrorOf(code), socketErrorText(code));
        return;
    }
    // EINPROGRESS is the normal answer of a non-blocking connect. After any other error the
    // descriptor stays open until the queued fail() closes it.
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&peer), peerLength) != 0 && errno != EINPROGRESS) {
        const int code = errno;
        failLater(socketErrorOf(code), socketErrorText(code));
    }
    // Connected at once or not: the answer comes from the loop, as the writable descriptor.
}

void TargetSocket::finishConnect()
{
    // Writability only says that the connect has ended; SO_ERROR tells whether it succeeded, with
    // 0 for success.
    int code = 0;
    socklen_t length = sizeof(code);
    if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &code, &length) != 0) {
        code = errno;
    }
    if (code != 0) {
        fail(socketErrorOf(code), socketErrorText(code));
        return;
    }
    m_state = QAbstractSocket::ConnectedState;
    // Interest moves from writing to reading before the signal, so a handler that writes at once
    // finds the socket fully set up.
    updateInterest();
    Q_EMIT connected();
}

void TargetSocket::onReady(std::uint32_t events)
{
    // A fault already on its way is the socket's answer; the descriptor's state says nothing more.
    if (m_fd < 0 || m_failing) {
        return;
    }
    if (m_state == QAbstractSocket::ConnectingState) {
        finishConnect();
        return;
    }
    if ((events & EPOLLOUT) != 0 && bytesToWrite() > 0) {
        if (!sendPending()) {
            fail(m_error, m_errorString);
            return;
        }
        updateInterest();
    }
    // Hang-up and error also lead to a read, so bytes sent before the end are collected and recv()
    // reports the cause.
    if ((events & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0) {
        readArrived();
    }
}

bool TargetSocket::readSocket(bool* gotBytes)
{
    *gotBytes = false;
    qsizetype taken = 0;
    char chunk[kReadChunk];
    // Reaching the limit ends the loop with the connection still open; the rest waits in the
    // kernel for a later pass.
    while (m_fd >= 0 && taken < kReadPerPass) {
        const ssize_t n = ::recv(m_fd, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (n > 0) {
            m_in.append(chunk, n);
            *gotBytes = true;
            taken += n;
            continue;
        }
        // Zero bytes is the peer's orderly close. It sets no errno, so the error is filled in by
        // hand.
        if (n == 0) {
            m_error = QAbstractSocket::RemoteHostClosedError;
            m_errorString = remoteClosedText();
            return false;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return true;
        }
        const int code = errno;
        m_error = socketErrorOf(code);
        m_errorString = socketErrorText(code);
        return false;
    }
    return m_fd >= 0;
}

qint64 TargetSocket::write(const QByteArray& bytes)
{
    if (m_state != QAbstractSocket::ConnectedState || m_failing) {
        return -1;
    }
    const bool wasIdle = bytesToWrite() == 0;
    m_out.append(bytes);
    // Behind bytes still waiting, the new ones wait too: the descriptor's readiness sends them.
    if (wasIdle) {
        flush();
    }
    // The full size means the bytes were accepted, not sent; a fault during the flush above is
    // reported later from the loop.
    return bytes.size();
}

bool TargetSocket::flush()
{
    if (m_state != QAbstractSocket::ConnectedState || m_failing || bytesToWrite() == 0) {
        return false;
    }
    const qint64 before = bytesToWrite();
    if (!sendPending()) {
        failLater(m_error, m_errorString);
        return false;
    }
    updateInterest();
    // Compaction in sendPending() does not disturb this comparison, since it shrinks the buffer
    // and the offset by the same amount.
    return bytesToWrite() < before;
}

bool TargetSocket::sendPending()
{
    while (m_outSent < m_out.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into EPIPE; without it SIGPIPE would
        // by default end the process.
        const ssize_t n = ::send(m_fd, m_out.constData() + m_outSent, static_cast<size_t>(m_out.size() - m_outSent),
            MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            m_outSent += n;
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        const int code = n < 0 ? errno : EPIPE;
        m_error = socketErrorOf(code);
        m_errorString = socketErrorText(code);
        return false;
    }
    if (m_outSent >= m_out.size()) {
        m_out.clear();
        m_outSent = 0;
    } else if (m_outSent > (1 << 20) && m_outSent * 2 > m_out.size()) {
        // What the kernel took is dropped from the front once it is most of the buffer.
        m_out.remove(0, m_outSent);
        // With 3 MiB buffered and 2 MiB sent, 1 MiB remains and the offset restarts at 0; a stale
        // offset would skip unsent bytes.
        m_outSent = 0;
    }
    return true;
}

void TargetSocket::updateInterest()
{
    if (m_fd < 0) {
        return;
    }
    std::uint32_t events = 0;
    if (m_state == QAbstractSocket::ConnectingState) {
        events = EPOLLOUT;
    } else if (m_state == QAbstractSocket::ConnectedState) {
        // An idle connection is nearly always writable, so EPOLLOUT is asked for only while bytes
        // wait; otherwise the loop would keep waking for nothing.
        events = EPOLLIN | (bytesToWrite() > 0 ? EPOLLOUT : 0u);
    }
    m_readiness->modify(m_fd, events);
}

QByteArray TargetSocket::readAll()
{
    // The buffer is emptied as it is handed over, so bytes that arrive later start a new one.
    return std::exchange(m_in, QByteArray());
}

bool TargetSocket::readArrived()
{
    if (m_state != QAbstractSocket::ConnectedState || m_fd < 0) {
        return false;
    }
    QPointer<TargetSocket> self(this);
    bool gotBytes = false;
    const bool open = readSocket(&gotBytes);
    if (gotBytes) {
        Q_EMIT readyRead();
        // The readyRead handler may have deleted this object, and then no member may be touched.
        if (!self) {
            return true;
        }
    }
    // The end is reported after readyRead, so the last bytes reach their handler before the error
    // does.
    if (!open) {
        fail(m_error, m_errorString);
    }
    return gotBytes;
}

void TargetSocket::abort()
{
    const bool wasConnected = m_state == QAbstractSocket::ConnectedState;
    closeDescriptor();
    m_in.clear();
    m_out.clear();
    m_outSent = 0;
    m_failing = false;
    m_state = QAbstractSocket::UnconnectedState;
    // Emitted last, with everything reset, so a handler can start a new connection from here.
    if (wasConnected) {
        Q_EMIT disconnected();
    }
}

// Unlike abort(), this keeps m_in and emits errorOccurred. The socket is already closed and
// unconnected when handlers run.
void TargetSocket::fail(QAbstractSocket::SocketError error, const QString& text)
{
    m_failing = false;
    if (m_state == QAbstractSocket::UnconnectedState) {
        return;
    }
    const bool wasConnected = m_state == QAbstractSocket::ConnectedState;
    closeDescriptor();
    m_out.clear();
    m_outSent = 0;
    m_state = QAbstractSocket::UnconnectedState;
    m_error = error;
    m_errorString = text;
    // What came before the end stays readable: the handlers take it before the link goes.
    QPointer<TargetSocket> self(this);
    Q_EMIT errorOccurred(error);
    // If the error handler deleted the socket or began a new connect, a disconnected signal would
    // be wrong for what now exists, so it is left out.
    if (self && wasConnected && m_state == QAbstractSocket::UnconnectedState && m_fd < 0) {
        Q_EMIT disconnected();
    }
}

void TargetSocket::failLater(QAbstractSocket::SocketError error, const QString& text)
{
    if (m_failing) {
        // The first fault wins; later ones, often its consequences, do not replace its error or
        // queue a second report.
        return;
    }
    m_failing = true;
    m_error = error;
    m_errorString = text;
    QMetaObject::invokeMethod(
        this,
        [this, error, text] {
            // abort() clears the flag, so a fault it has overtaken is dropped here. Qt discards
            // the queued call if the socket is destroyed first.
            if (m_failing) {
                fail(error, text);
            }
        },
        Qt::QueuedConnection);
}

void TargetSocket::closeDescriptor()
{
    if (m_fd >= 0) {
        // Removed from the set before closing, because the system may give the same descriptor
        // number to the next socket opened.
        m_readiness->remove(m_fd);
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace tarvex::range

#include "moc_target_socket.cpp"
