#include "platform/network_environment.h"

#include <QNetworkInterface>
#include <QtGlobal>

namespace tarvex
{

namespace
{

// The one state shared here: setOverride() writes it and localInterfaces() reads it. An override
// that holds an empty list still counts as set and means a machine without interfaces.
std::optional<QList<LocalInterface>>& overrideList()
{
    static std::optional<QList<LocalInterface>> list;
    return list;
}

std::optional<quint32> ipv4Of(const QHostAddress& address)
{
    bool ok = false;
    const quint32 value = address.toIPv4Address(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

bool isLoopbackIPv4(const QHostAddress& address)
{
    const auto value = ipv4Of(address);
    return value && (*value >> 24) == 127;
}

QList<LocalInterface> systemInterfaces()
{
    QList<LocalInterface> result;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        if (!interface.flags().testFlag(QNetworkInterface::IsUp)) {
            continue;
        }
        const bool loopback = interface.flags().testFlag(QNetworkInterface::IsLoopBack);
        const auto entries = interface.addressEntries();
        for (const QNetworkAddressEntry& entry : entries) {
            // One entry per address, not per interface: an interface with an IPv4 and an IPv6
            // address comes out twice under the same name.
            result.append({ interface.name(), entry.ip(), entry.netmask(), entry.broadcast(), loopback });
        }
    }
    return result;
}

QHostAddress loopbackBroadcast(const LocalInterface& entry)
{
    // Dereferenced unchecked, so the entry must hold an IPv4 address; localInterfaces() calls this
    // only after isLoopbackIPv4() has passed.
    const quint32 address = *ipv4Of(entry.address);
    const auto mask = ipv4Of(entry.netmask);
    const quint32 netmask = mask && (*mask >> 24) == 0xff ? *mask : 0xff000000u;
    return QHostAddress(address | ~netmask);
}

} // namespace

bool NetworkEnvironment::isLoopbackOnly()
{
    return qEnvironmentVariable("TARVEX_NETWORK") == QLatin1String("loopback");
}

QList<LocalInterface> NetworkEnvironment::localInterfaces()
{
    // The override is confined below like the system's list, so a test's non-loopback entries also
    // drop out in loopback-only mode.
    QList<LocalInterface> all = overrideList() ? *overrideList() : systemInterfaces();
    if (!isLoopbackOnly()) {
        return all;
    }
    QList<LocalInterface> confined;
    for (LocalInterface entry : all) {
        if (!isLoopbackIPv4(entry.address)) {
            continue;
        }
        entry.isLoopback = true;
        entry.broadcast = loopbackBroadcast(entry);
        confined.append(entry);
    }
    // Callers get at least one usable address in this mode, even when no loopback interface is up
    // or listed.
    if (confined.isEmpty()) {
        confined.append({ QStringLiteral("lo"), QHostAddress(QHostAddress::LocalHost),
            QHostAddress(QStringLiteral("255.0.0.0")), QHostAddress(QStringLiteral("127.255.255.255")),
            true });
    }
    return confined;
}

QList<QHostAddress> NetworkEnvironment::localIPv4Addresses()
{
    QList<QHostAddress> result;
    const auto interfaces = localInterfaces();
    for (const LocalInterface& entry : interfaces) {
        if (entry.address.protocol() == QAbstractSocket::IPv4Protocol && !result.contains(entry.address)) {
            result.append(entry.address);
        }
    }
    return result;
}

QList<QHostAddress> NetworkEnvironment::broadcastAddresses()
{
    // Answered before the loop, which skips loopback entries and would leave the list empty here.
    if (isLoopbackOnly()) {
        return { QHostAddress(QStringLiteral("127.255.255.255")) };
    }
    QList<QHostAddress> result;
    const auto interfaces = localInterfaces();
    for (const LocalInterface& entry : interfaces) {
        // Entries without a broadcast address, such as IPv6 ones, are passed over; two interfaces
        // on one network give their shared broadcast address once.
        if (entry.isLoopback || entry.broadcast.isNull()
            || entry.broadcast.protocol() != QAbstractSocket::IPv4Protocol
            || result.contains(entry.broadcast)) {
            continue;
        }
        result.append(entry.broadcast);
    }
    return result;
}

bool NetworkEnvironment::isAllowedPeer(const QHostAddress& address)
{
    if (address.isNull()) {
        return false;
    }
    if (!isLoopbackOnly()) {
        return true;
    }
    // Dual-stack servers report IPv4 peers as ::ffff:a.b.c.d, which toIPv4Address unwraps.
    return isLoopbackIPv4(address) || address == QHostAddress(QHostAddress::LocalHostIPv6);
}

bool NetworkEnvironment::isAllowedUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    if (!isLoopbackOnly()) {
        return true;
    }
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    // No lookup happens: a host name other than "localhost" does not parse as an address, stays
    // null and is refused.
    const QHostAddress address(url.host());
    return !address.isNull() && isAllowedPeer(address);
}

QStringList NetworkEnvironment::subnetsToScan()
{
    if (isLoopbackOnly()) {
        return { QStringLiteral("127.0.0") };
    }
    QStringList result;
    const auto interfaces = localInterfaces();
    for (const LocalInterface& entry : interfaces) {
        const auto value = ipv4Of(entry.address);
        if (entry.isLoopback || !value || (*value >> 24) == 127) {
            continue;
        }
        const QString prefix = QStringLiteral("%1.%2.%3")
                                   .arg((*value >> 24) & 0xff)
                                   .arg((*value >> 16) & 0xff)
                                   .arg((*value >> 8) & 0xff);
        if (!result.contains(prefix)) {
            result.append(prefix);
        }
    }
    return result;
}

QList<QHostAddress> NetworkEnvironment::broadcastTargets(const QList<QHostAddress>& wanted)
{
    return isLoopbackOnly() ? broadcastAddresses() : wanted;
}

QStringList NetworkEnvironment::sweepSubnets(const QStringList& wanted)
{
    return isLoopbackOnly() ? subnetsToScan() : wanted;
}

QHostAddress NetworkEnvironment::bindAddress()
{
    return QHostAddress(isLoopbackOnly() ? QHostAddress::LocalHost : QHostAddress::AnyIPv4);
}

void NetworkEnvironment::setOverride(std::optional<QList<LocalInterface>> interfaces)
{
    overrideList() = std::move(interfaces);
}

} // namespace tarvex
