/*
 * Adapts the shared ControllerDiscovery to a TV, giving it the datagram to send, the welcome key
 * to look for and the destinations, and keeps a list of the controllers heard. Welcomes from the
 * network or from parseTvWelcome go through m_discovery and come out as onControllerFound. The
 * registry is not connected to that signal here: its owner passes each find to upsert and calls
 * prune regularly, with both times from the same clock.
 */
#include "tv/tv_discovery.h"

#include "platform/debug_log.h"
#include "platform/json.h"

namespace tarvex::tv
{

std::optional<TvDiscoveredController> parseTvWelcomeDatagram(
    const QByteArray& datagram, const QString& source, std::optional<QString>* advertisedIp)
{
    return parseControllerWelcome(datagram, "TX_TV_WELCOME", source, advertisedIp);
}

TvDiscovery::TvDiscovery(TvDiscoverySettings settings, QObject* parent)
    : QObject(parent)
    , m_discovery(ControllerDiscoverySettings { "TV Discovery", discoverDatagram(), "TX_TV_WELCOME",
          wantedDestinations(), settings.port, settings.intervalMs })
{
    // Also a child, so it follows this object to another thread. As a member it is destroyed
    // before the QObject base, which takes it off the child list and avoids a second delete.
    m_discovery.setParent(this);
    connect(&m_discovery, &ControllerDiscovery::controllerFound, this, &TvDiscovery::onControllerFound);
}

TvDiscovery::~TvDiscovery() = default;

QByteArray TvDiscovery::discoverDatagram()
{
    return QByteArray::fromStdString(
        Json { { "TX_TV_DISCOVER", true }, { "name", "TV Display" }, { "version", "1.0.1" } }.dump());
}

QList<QHostAddress> TvDiscovery::wantedDestinations()
{
    QList<QHostAddress> wanted;
    for (const char* address :
        { "255.255.255.255", "192.168.109.255", "192.168.1.255", "192.168.0.255", "10.109.109.255" }) {
        wanted.append(QHostAddress(QString::fromLatin1(address)));
    }
    return wanted;
}

void TvDiscovery::startTvDiscovery()
{
    m_discovery.start();
}

void TvDiscovery::broadcastTvDiscover()
{
    m_discovery.sendBurst();
}

void TvDiscovery::parseTvWelcome(const QByteArray& datagram, const QHostAddress& sender)
{
    m_discovery.handleWelcome(datagram, sender);
}

void TvDiscovery::stopTvDiscovery()
{
    m_discovery.stop();
    debugLog("TV Discovery", QStringLiteral("Stopped"));
}

DiscoveredControllerRegistry::DiscoveredControllerRegistry(qint64 expiryMs)
    : m_expiryMs(expiryMs)
{
}

bool DiscoveredControllerRegistry::upsert(const TvDiscoveredController& controller, qint64 nowMs)
{
    for (Entry& entry : m_entries) {
        if (entry.controller.ip == controller.ip) {
            // Compared before the entry is overwritten. The replacement happens in place, so a
            // restarted controller keeps its position in the list.
            const bool restarted = entry.controller.sessionId != controller.sessionId;
            entry = Entry { controller, nowMs };
            return restarted;
        }
    }
    m_entries.append(Entry { controller, nowMs });
    return true;
}

bool DiscoveredControllerRegistry::prune(qint64 nowMs)
{
    // An entry goes only past the limit: with 8000 ms, one heard 8000 ms ago stays and one heard
    // 8001 ms ago is removed.
    return m_entries.removeIf([&](const Entry& entry) { return nowMs - entry.heardMs > m_expiryMs; }) > 0;
}

QList<TvDiscoveredController> DiscoveredControllerRegistry::controllers() const
{
    QList<TvDiscoveredController> list;
    for (const Entry& entry : m_entries) {
        list.append(entry.controller);
    }
    return list;
}

void DiscoveredControllerRegistry::clear()
{
    m_entries.clear();
}

} // namespace tarvex::tv

#include "moc_tv_discovery.cpp"
