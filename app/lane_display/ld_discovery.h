#pragma once

#include "platform/controller_discovery.h"
#include "platform/link_defaults.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace tarvex::lane_display
{

// One controller's answer to the tablet's discovery request.
using LdDiscoveredController = DiscoveredController;

// Where and how often discovery asks. The destinations are those of a real
// network; NetworkEnvironment decides where the datagrams really go (under
// loopback only its loopback broadcast address).
struct LdDiscoverySettings {
    quint16 port = 11091;
    int intervalMs = 2000;
    // The target's own access point and the range network, as the target link has them.
    QString accessPointAddress = QString::fromLatin1(kTargetAccessPointAddress);
    QString rangeNetworkAddress = QStringLiteral("10.109.109.1");

    // 255.255.255.255, the access point's subnet, 192.168.1.255, 192.168.0.255, the range network's.
    QList<QHostAddress> wantedDestinations() const;
};

// A TX_LD_WELCOME datagram from source. None for a datagram without the key; a datagram that is
// not UTF-8 JSON, or a reply with wrong-typed fields, throws. Sets differs when the advertised
// "ip" names another address.
std::optional<LdDiscoveredController> parseLdWelcome(
    const QByteArray& datagram, const QString& source, std::optional<QString>* advertisedIp = nullptr);

// Finds range controllers on the network: a TX_LD_DISCOVER broadcast every 2 s, answered by
// TX_LD_WELCOME. The datagram's source address wins over the address a controller advertises.
// Every answer is published; the listener keeps one entry per controller.
class LdDiscovery : public QObject
{
    Q_OBJECT

public:
    explicit LdDiscovery(LdDiscoverySettings settings = {}, QObject* parent = nullptr);
    ~LdDiscovery() override;

    void start();
    void sendDiscover();
    void handleWelcome(const QByteArray& datagram, const QHostAddress& sender);
    void stop();
    // Stops and ends the output.
    void close();

    bool scanning() const { return m_discovery.scanning(); }
    bool closed() const { return m_closed; }
    static QByteArray discoverDatagram();

Q_SIGNALS:
    void controllerFound(const tarvex::lane_display::LdDiscoveredController& controller);
    void finished();

private:
    ControllerDiscovery m_discovery;
    bool m_closed = false;
};

} // namespace tarvex::lane_display
