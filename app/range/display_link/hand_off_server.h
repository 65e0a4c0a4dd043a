#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace tarvex::range
{

// A TCP server that never listens: it only carries connections accepted
// elsewhere (their request head already waiting in the socket) to the HTTP
// server bound to it.
class HandOffServer : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;

    bool hasPendingConnections() const override { return !m_handedOff.isEmpty(); }

    QTcpSocket* nextPendingConnection() override
    {
        while (!m_handedOff.isEmpty()) {
            if (QTcpSocket* socket = m_handedOff.takeFirst()) {
                return socket;
            }
        }
        return nullptr;
    }

    void handOff(QTcpSocket* socket)
    {
        socket->setParent(nullptr);
        m_handedOff.append(socket);
        Q_EMIT newConnection();
        // The HTTP server may listen to the private signal; it is reachable by name only.
        QMetaObject::invokeMethod(this, "pendingConnectionAvailable", Qt::DirectConnection);
        // The head arrived before the HTTP server listened to the socket.
        if (socket->bytesAvailable() > 0) {
            Q_EMIT socket->readyRead();
        }
    }

private:
    QList<QPointer<QTcpSocket>> m_handedOff;
};

} // namespace tarvex::range
