#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class QUdpSocket;

namespace tarvex::tv
{

// One range controller's answer to a TV's discovery datagram.
struct TvDiscoveredController {
    QString controllerName = QStringLiteral("Range Controller");
    QString ip;
    int wsPort = 11090;
    QString sessionId;
    QString hostName;
    QString activity;
    int laneCount = 0;

    bool operator==(const TvDiscoveredController&) const = default;
};

struct TvDiscoverySettings {
    quint16 port = 11091;
    int intervalMs = 2000;
};

// The controller a TX_TV_WELCOME datagram from `source` names; none for a datagram without that
// key. Throws std::invalid_argument for bytes that are not UTF-8 JSON, a value that is not an
// object, or a wrong-typed field. `advertisedIp` gets the "ip" the controller names, if any.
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

    bool scanning() const { return m_socket != nullptr; }
    static QByteArray discoverDatagram();
    // The limited broadcast and the four subnets of a range network, in the order they are tried.
    static QList<QHostAddress> wantedDestinations();
    // Where a burst really goes (only the loopback broadcast address under loopback mode).
    static QList<QHostAddress> sendTargets();

Q_SIGNALS:
    void onControllerFound(const tarvex::tv::TvDiscoveredController& controller);

private:
    void readDatagrams();

    TvDiscoverySettings m_settings;
    QUdpSocket* m_socket = nullptr;
    QTimer m_burst;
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

Q_DECLARE_METATYPE(tarvex::tv::TvDiscoveredController)
