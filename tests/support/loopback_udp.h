#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUdpSocket>

#include <utility>

namespace tarvex::test
{

// Whether the text is an address of 127.0.0.0/8.
inline bool isLoopbackHost(const QString& host)
{
    bool ok = false;
    const quint32 value = QHostAddress(host).toIPv4Address(&ok);
    return ok && (value >> 24) == 127;
}

// A discovery peer's two sockets: one listening on the loopback broadcast address (shared, so that
// several peers take one port), one sending from the peer's own loopback address. Both or none.
inline std::pair<QUdpSocket*, QUdpSocket*> bindLoopbackDiscovery(
    QObject* parent, quint16 port, const QString& from)
{
    if (!isLoopbackHost(from)) {
        return {};
    }
    auto* listener = new QUdpSocket(parent);
    if (!listener->bind(QHostAddress(QStringLiteral("127.255.255.255")), port,
            QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        delete listener;
        return {};
    }
    auto* sender = new QUdpSocket(parent);
    if (!sender->bind(QHostAddress(from), 0)) {
        delete listener;
        delete sender;
        return {};
    }
    return { listener, sender };
}

} // namespace tarvex::test
