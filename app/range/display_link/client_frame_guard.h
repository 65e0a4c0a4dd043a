#pragma once

#include "range/display_link/client_frame_check.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class QTcpSocket;
class QWebSocket;

namespace tarvex::range
{

// Watches the bytes each client sends after its opening handshake and closes the WebSocket with 1002
// (protocol error) at the first unmasked frame, before the WebSocket library reads that frame.
// It reads nothing itself: each arrival is peeked before the library's own reader runs, and what the
// library left unread is noted after it ran, so every byte is looked at once.
class ClientFrameGuard : public QObject
{
    Q_OBJECT

public:
    explicit ClientFrameGuard(QObject* parent = nullptr);

    // Before the socket goes to the WebSocket server: its opening handshake is headLength bytes long.
    void watch(QTcpSocket* socket, qsizetype headLength);
    // Once the WebSocket server made the WebSocket over a watched socket.
    void adopt(QWebSocket* webSocket);

private:
    struct Watch {
        QPointer<QTcpSocket> socket;
        ClientFrameCheck check;
        // Bytes the socket held, unread, when last looked at.
        qint64 unread = 0;
        QPointer<QWebSocket> webSocket;
    };

    // The live socket's watch, if any.
    Watch* watchOf(const QTcpSocket* socket);
    void onArrival(QTcpSocket* socket);
    void refuse(Watch& watch);

    // Found by socket at each arrival, and by peer when its WebSocket is made: each in one step
    // however many clients are watched.
    QHash<const QTcpSocket*, Watch> m_watches;
    QHash<QPair<QString, quint16>, const QTcpSocket*> m_byPeer;
};

} // namespace tarvex::range
