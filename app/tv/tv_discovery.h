#pragma once

#include "platform/controller_discovery.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace tarvex::tv
{

// One range controller's answer to a TV's discovery datagram.
using TvDiscoveredController = DiscoveredController;

struct TvDiscoverySettings {
    quint16 port = 11091;
    int intervalMs = 2000;
};

// The controller a TX_TV_WELCOME datagram from source names; none without that key; throws for
// anything else that is not a welcome.
std::optional<TvDiscoveredController> parseTvWelcomeDatagram(
    const QByteArray& datagram, const QString& source, std::optional<QString>* advertisedIp = nullptr);

// Finds range controllers for a TV: a TX_TV_DISCOVER burst at once and every 2 s, each answer
// reported (repeats included) under the address it came from.
class TvDiscovery : public QObject
{
    Q_OBJECT

public:
    explicit TvDiscovery(TvDiscoverySettings settings = {}, QObject* parent = nullptr);
    ~TvDiscovery() override;

    void startTvDiscovery();
    void broadcastTvDiscover();
    void parseTvWelcome(const QByteArray& datagram, const QHostAddress& sender);
    void stopTvDiscovery();

    bool scanning() const { return m_discovery.scanning(); }
    static QByteArray discoverDatagram();
    // The limited broadcast and the four subnets of a range network, in the order they are tried.
    static QList<QHostAddress> wantedDestinations();
    // Where a burst really goes (only the loopback broadcast address under loopback mode).
    QList<QHostAddress> sendTargets() const { return m_discovery.sendTargets(); }

Q_SIGNALS:
    void onControllerFound(const tarvex::tv::TvDiscoveredController& controller);

private:
    ControllerDiscovery m_discovery;
};

// The current list of controllers: one entry per address, in the order addresses first came,
// forgotten when silent for more than the expiry.
class DiscoveredControllerRegistry
{
public:
    explicit DiscoveredControllerRegistry(qint64 expiryMs = 8000);

    // True for a new address, or a known one whose session changed (a restarted controller).
    bool upsert(const TvDiscoveredController& controller, qint64 nowMs);
    // True when an entry went.
    bool prune(qint64 nowMs);
    QList<TvDiscoveredController> controllers() const;
    void clear();

private:
    struct Entry {
        TvDiscoveredController controller;
        qint64 heardMs = 0;
    };
    qint64 m_expiryMs;
    QList<Entry> m_entries;
};

} // namespace tarvex::tv
