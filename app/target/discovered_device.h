#pragma once

#include "platform/json.h"
#include "target/network_mode.h"
#include "target/target_model.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <optional>

namespace tarvex::target
{

// One target the network scan found, from an announce datagram or an ECHO probe.
struct DiscoveredDevice {
    QString ip;
    int port = 10901;
    std::optional<QString> name;
    std::optional<TargetModel> model;
    NetworkMode mode = NetworkMode::direct;
    std::optional<qint64> versionCode;
    std::optional<QString> staIp;
    std::optional<QString> ethIp;
    QDateTime lastSeen;
    Json raw = Json::object();

    // From an ECHO reply; none when NAME, STA_IP or ETH_IP hold something other than text.
    static std::optional<DiscoveredDevice> fromEcho(const QString& address, const Json& reply);

    // The name, else the lane label of the address.
    QString displayName() const;
    // The first number in the display name, else the last part of the address, else 999.
    int laneNumber() const;
    // The map key: hostPortLabel(ip, port).
    QString key() const;
    QString toString() const;

    // Everything a screen shows; lastSeen and raw do not count.
    bool sameDataAs(const DiscoveredDevice& other) const;
    bool operator==(const DiscoveredDevice& other) const { return sameDataAs(other); }
};

// The address alone for the target port, else "address:port".
QString hostPortLabel(const QString& address, int port);
// "Direct AP", "Lane012" and the like, else the address itself.
QString laneLabelForIp(const QString& address);
// The second address of the device: its Wi-Fi station address, else its
// Ethernet address (each known only while that link is up), the first that
// differs from its own address; none when neither does.
std::optional<QString> targetAltLabel(const DiscoveredDevice& device);
// Every dotted IPv4 address replaced by "*.*.*.*".
QString maskIpAddresses(const QString& text);

} // namespace tarvex::target

Q_DECLARE_METATYPE(tarvex::target::DiscoveredDevice)
