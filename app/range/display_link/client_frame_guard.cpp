/*
 * Reads along on each watched TCP socket by peeking, so the WebSocket library still gets every
 * byte, and closes the connection once ClientFrameCheck reports an unmasked frame. watch() comes
 * first, on the raw socket; adopt() later ties the WebSocket to it by peer address and port. Until
 * then an unmasked frame can only be remembered.
 */
#include "range/display_link/client_frame_guard.h"

#include "platform/debug_log.h"

#include <QTcpSocket>
#include <QWebSocket>

namespace tarvex::range
{

ClientFrameGuard::ClientFrameGuard(QObject* parent)
    : QObject(parent)
{
}

ClientFrameGuard::Watch* ClientFrameGuard::watchOf(const QTcpSocket* socket)
{
    const auto found = m_watches.find(socket);
    return found == m_watches.end() || !found->socket ? nullptr : &found.value();
}

void ClientFrameGuard::watch(QTcpSocket* socket, qsizetype headLength)
{
    Watch added;
    added.socket = socket;
    const qint64 held = socket->bytesAvailable();
    // Frames may already sit behind the handshake; those first headLength bytes are not frames and
    // must not reach the check.
    if (held > headLength) {
        added.check.feed(QByteArrayView(socket->peek(held)).sliced(headLength));
    }
    added.unread = held;
    m_watches.insert(socket, std::move(added));
    const QPair<QString, quint16> peer { socket->peerAddress().toString(), socket->peerPort() };
    m_byPeer.insert(peer, socket);
    // The pointer is only compared once the socket is gone.
    connect(socket, &QObject::destroyed, this, [this, socket, peer] {
        m_watches.remove(socket);
        // A newer socket may have taken the same peer address and port, and its entry must stay.
        if (m_byPeer.value(peer) == socket) {
            m_byPeer.remove(peer);
        }
    });
    // Connected before the WebSocket library's reader, so it sees each arrival first.
    const QPointer<QTcpSocket> guarded(socket);
    connect(socket, &QTcpSocket::readyRead, this, [this, guarded] {
        if (guarded) {
            onArrival(guarded.data());
        }
    });
}

void ClientFrameGuard::adopt(QWebSocket* webSocket)
{
    const QPair<QString, quint16> peer { webSocket->peerAddress().toString(), webSocket->peerPort() };
    const QTcpSocket* socket = m_byPeer.take(peer);
    Watch* watch = socket != nullptr ? watchOf(socket) : nullptr;
    // Ignores a peer that was not watched and a socket that already has its WebSocket.
    if (watch == nullptr || watch->webSocket) {
        return;
    }
    watch->webSocket = webSocket;
    // The handshake has been read by now.
    watch->unread = watch->socket->bytesAvailable();
    // Queued behind the library's own queued reader: what it left unread after each arrival.
    const QPointer<QTcpSocket> guarded = watch->socket;
    connect(
        guarded.data(), &QTcpSocket::readyRead, this,
        [this, guarded] {
            if (Watch* found = guarded ? watchOf(guarded.data()) : nullptr) {
                found->unread = guarded->bytesAvailable();
            }
        },
        Qt::QueuedConnection);
    // The frame may have come before there was a WebSocket to close, so the refusal is made up for
    // here.
    if (watch->check.sawUnmaskedFrame()) {
        refuse(*watch);
    }
}

void ClientFrameGuard::onArrival(QTcpSocket* socket)
{
    Watch* watch = watchOf(socket);
    if (watch == nullptr || watch->check.sawUnmaskedFrame()) {
        return;
    }
    const qint64 held = socket->bytesAvailable();
    // Only the new tail is fed: with 10 bytes unread and 16 held, the last 6. Feeding bytes twice
    // would put the check out of step with the frames.
    if (held > watch->unread) {
        const QByteArray bytes = socket->peek(held);
        watch->check.feed(QByteArrayView(bytes).sliced(watch->unread));
    }
    watch->unread = held;
    if (watch->check.sawUnmaskedFrame() && watch->webSocket) {
        refuse(*watch);
    }
}

void ClientFrameGuard::refuse(Watch& watch)
{
    debugPrint(QStringLiteral("[WS Server] Closing a client that sent an unmasked frame"));
    if (watch.webSocket) {
        watch.webSocket->close(QWebSocketProtocol::CloseCodeProtocolError, QStringLiteral("unmasked frame"));
    }
}

} // namespace tarvex::range

#include "moc_client_frame_guard.cpp"
