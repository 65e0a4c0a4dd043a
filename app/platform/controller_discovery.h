#pragma once

#include "platform/link_defaults.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class QUdpSocket;

namespace tarvex
{

// One range controller as its answer to a screen's discovery datagram names it.
struct DiscoveredController {
    QString controllerName = QStringLiteral("Range Controller");
    QString ip;
    int wsPort = kDisplayLinkPort;
    QString sessionId;
    QString hostName;
    QString activity;
    int laneCount = 0;

    // "ws://<ip>:<wsPort>"
    QString address() const;
    // One controller is its address, port and name: the session, host, activity and lane count it
    // reports change while it runs.
    bool operator==(const DiscoveredController& other) const
    {
        return ip == other.ip && wsPort == other.wsPort && controllerName == other.controllerName;
    }
};
inline size_t qHash(const DiscoveredController& controller, size_t seed = 0)
{
    return qHashMulti(seed, controller.ip, controller.wsPort, controller.controllerName);
}

// The members one object of a welcome may hold: a welcome carries eight keys, and any host of the
// network may answer a discovery, with a datagram of up to 64 KB of distinct keys.
inline constexpr qint64 kControllerWelcomeMaxMembers = 64;

// The controller a welcome datagram (one holding welcomeKey) from source names; none for a datagram
// without the key. Throws (a std::exception) for bytes that are not UTF-8 JSON, an object past the
// members bound (refused before it is built), a value that is not an object, a wrong-typed field or a
// port out of range. advertisedIp gets the "ip" it names, if any.
std::optional<DiscoveredController> parseControllerWelcome(const QByteArray& datagram, const char* welcomeKey,
    const QString& source, std::optional<QString>* advertisedIp = nullptr);

// What a screen's discovery sends, where, and how it logs.
struct ControllerDiscoverySettings {
    const char* logTag = "Discovery";
    QByteArray datagram;
    const char* welcomeKey = "";
    // The destinations of a real network; NetworkEnvironment decides where datagrams really go.
    QList<QHostAddress> wanted;
    quint16 port = 11091;
    int intervalMs = 2000;
};

// The asking end of controller discovery: one UDP socket, a burst at once and every interval, and
// every welcome from an allowed peer reported under the address it came from (repeats included).
class ControllerDiscovery : public QObject
{
    Q_OBJECT

public:
    explicit ControllerDiscovery(ControllerDiscoverySettings settings, QObject* parent = nullptr);
    ~ControllerDiscovery() override;

    // Opens the socket once; starting again while it is open does nothing.
    void start();
    void sendBurst();
    void handleWelcome(const QByteArray& datagram, const QHostAddress& sender);
    // Closes the socket; false when none was open.
    bool stop();

    bool scanning() const { return m_socket != nullptr; }
    // Where a burst really goes (only loopback's broadcast address under loopback mode).
    QList<QHostAddress> sendTargets() const;

Q_SIGNALS:
    void controllerFound(const tarvex::DiscoveredController& controller);

private:
    void readDatagrams();
    void log(const QString& text) const;

    ControllerDiscoverySettings m_settings;
    QUdpSocket* m_socket = nullptr;
    QTimer m_burst;
};

} // namespace tarvex

Q_DECLARE_METATYPE(tarvex::DiscoveredController)
