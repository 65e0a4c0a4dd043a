#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace tarvex
{

// One address of one local network interface.
struct LocalInterface {
    QString name;
    QHostAddress address;
    QHostAddress netmask;
    QHostAddress broadcast;
    bool isLoopback = false;
};

// The one place that says which addresses the application may talk to,
// broadcast to or scan. With TARVEX_NETWORK=loopback everything is confined
// to 127.0.0.0/8, so nothing run on a test machine reaches a real network.
// Reads only; it never sends a packet.
class NetworkEnvironment
{
public:
    static bool isLoopbackOnly();

    // Addresses of the interfaces that are up; loopback-only gives only 127.0.0.0/8 entries.
    static QList<LocalInterface> localInterfaces();
    static QList<QHostAddress> localIPv4Addresses();
    // Loopback-only gives exactly 127.255.255.255.
    static QList<QHostAddress> broadcastAddresses();
    static bool isAllowedPeer(const QHostAddress& address);
    // Whether an outgoing HTTP client may contact the URL's host: loopback-only
    // allows only loopback addresses and "localhost" (no name is looked up).
    static bool isAllowedUrl(const QUrl& url);
    // "a.b.c" prefixes of the local /24 networks, without duplicates.
    static QStringList subnetsToScan();

    // Where a broadcast meant for the wanted addresses may go; loopback-only
    // gives broadcastAddresses() instead.
    static QList<QHostAddress> broadcastTargets(const QList<QHostAddress>& wanted);
    // The "a.b.c" subnets a sweep meant for the wanted ones may cover;
    // loopback-only gives subnetsToScan() instead.
    static QStringList sweepSubnets(const QStringList& wanted);
    // What a socket that talks to peers binds to: 127.0.0.1 when loopback-only, else any IPv4 address.
    static QHostAddress bindAddress();

    // Replaces the system's interface list (tests); std::nullopt goes back to the system.
    static void setOverride(std::optional<QList<LocalInterface>> interfaces);
};

} // namespace tarvex
