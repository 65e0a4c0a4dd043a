/*
 * Looks for range controllers by broadcasting a request and passing on the answers. LdDiscovery is
 * a thin layer over the shared ControllerDiscovery, which does the sending and receiving; this
 * code supplies the request, the expected answer key and the destinations. start and stop can
 * alternate, but close is final: it emits finished once, and start does nothing after it.
 */
#include "lane_display/ld_discovery.h"

#include "platform/debug_log.h"
#include "platform/json.h"

namespace tarvex::lane_display
{

namespace
{

QString subnetBroadcast(const QString& address)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4) {
        return {};
    }
    return parts.mid(0, 3).join(QLatin1Char('.')) + QStringLiteral(".255");
}

ControllerDiscoverySettings ldDiscoverySettings(const LdDiscoverySettings& settings)
{
    return ControllerDiscoverySettings { "LD Discovery", LdDiscovery::discoverDatagram(), "TX_LD_WELCOME",
        settings.wantedDestinations(), settings.port, settings.intervalMs };
}

} // namespace

QList<QHostAddress> LdDiscoverySettings::wantedDestinations() const
{
    QList<QHostAddress> wanted { QHostAddress(QStringLiteral("255.255.255.255")) };
    // Text that does not parse as an address is skipped, so a bad setting costs one destination
    // and not the whole search. Duplicates are kept.
    for (const QString& text : { subnetBroadcast(accessPointAddress), QStringLiteral("192.168.1.255"),
             QStringLiteral("192.168.0.255"), subnetBroadcast(rangeNetworkAddress) }) {
        const QHostAddress address(text);
        if (!address.isNull()) {
            wanted.append(address);
        }
    }
    return wanted;
}

std::optional<LdDiscoveredController> parseLdWelcome(
    const QByteArray& datagram, const QString& source, std::optional<QString>* advertisedIp)
{
    return parseControllerWelcome(datagram, "TX_LD_WELCOME", source, advertisedIp);
}

LdDiscovery::LdDiscovery(LdDiscoverySettings settings, QObject* parent)
    : QObject(parent)
    , m_discovery(ldDiscoverySettings(settings), this)
{
    // The socket sits under the tablet's discovery, as it did before the shared core.
    m_discovery.setParent(this);
    connect(&m_discovery, &ControllerDiscovery::controllerFound, this, &LdDiscovery::controllerFound);
}

LdDiscovery::~LdDiscovery() = default;

QByteArray LdDiscovery::discoverDatagram()
{
    return QByteArray::fromStdString(
        Json { { "TX_LD_DISCOVER", true }, { "name", "Lane Display" }, { "version", "1.0.1" } }.dump());
}

void LdDiscovery::start()
{
    if (!m_closed) {
        m_discovery.start();
    }
}

void LdDiscovery::sendDiscover()
{
    m_discovery.sendBurst();
}

void LdDiscovery::handleWelcome(const QByteArray& datagram, const QHostAddress& sender)
{
    m_discovery.handleWelcome(datagram, sender);
}

void LdDiscovery::stop()
{
    if (m_discovery.stop()) {
        debugLog("LD Discovery", QStringLiteral("Stopped"));
    }
}

// Stops the search first, so finished comes after the scanning has ended. Repeated calls do not
// emit it again.
void LdDiscovery::close()
{
    stop();
    if (!m_closed) {
        m_closed = true;
        Q_EMIT finished();
    }
}

} // namespace tarvex::lane_display

#include "moc_ld_discovery.cpp"
