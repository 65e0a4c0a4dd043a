/*
 * Opens a TargetSocket and a plain QTcpSocket as the two ends of one loopback connection, so a
 * test can drive either side.
 */
#pragma once

#include "platform/readiness_set.h"
#include "range/controller/target_socket.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace tarvex::range
{

// The controller's end of a target link and the target's, connected on the loopback.
struct TargetSocketPair {
    static constexpr int kGuardMs = 10000;

    QTcpServer server;
    std::shared_ptr<ReadinessSet> readiness = std::make_shared<ReadinessSet>();
    std::unique_ptr<TargetSocket> client;
    // Owned by the server, as sockets from nextPendingConnection() are; it must not be deleted
    // here or used after the server.
    QTcpSocket* target = nullptr;

    static const QHostAddress& loopback()
    {
        static const QHostAddress address(QStringLiteral("127.0.0.1"));
        return address;
    }

    bool open()
    {
        if (!server.listen(loopback(), 0)) {
            return false;
        }
        client = std::make_unique<TargetSocket>(readiness);
        client->connectToHost(loopback(), server.serverPort());
        // The server may have accepted during the first wait. Pending connections are therefore
        // asked for first, since waitForNewConnection() would wait for another one.
        if (!QTest::qWaitFor([&] { return client->state() == QAbstractSocket::ConnectedState; }, kGuardMs)
            || !(server.hasPendingConnections() || server.waitForNewConnection(kGuardMs))) {
            return false;
        }
        target = server.nextPendingConnection();
        return target != nullptr;
    }
};

} // namespace tarvex::range
