#include "lane_display/ld_discovery.h"

#include "lane_display/service_log.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/json.h"
#include "platform/network_environment.h"

#include <QNetworkDatagram>
#include <QStringDecoder>
#include <QUdpSocket>

#include <stdexcept>

namespace tarvex::lane_display
{

namespace
{

void discoveryLog(const QString& text)
{
    debugPrint(QStringLiteral("[LD Discovery] ") + text);
}

QString subnetBroadcast(const QString& address)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4) {
        return {};
    }
    return parts.mid(0, 3).join(QLatin1Char('.')) + QStringLiteral(".255");
}

QString welcomeText(const Json& reply, const char* key, const QString& fallback)
{
    const auto found = reply.find(key);
    if (found == reply.end() || found->is_null()) {
        return fallback;
    }
    if (!found->is_string()) {
        throw std::invalid_argument(std::string(key) + " is not text");
    }
    return QString::fromStdString(found->get<std::string>());
}

int welcomeNumber(const Json& reply, const char* key, int fallback)
{
    const auto found = reply.find(key);
    if (found == reply.end() || found->is_null()) {
        return fallback;
    }
    if (!found->is_number()) {
        throw std::invalid_argument(std::string(key) + " is not a number");
    }
    return wholeNumber<int>(found->get<double>());
}

QString ipv4Of(const QHostAddress& address)
{
    bool ok = false;
    const quint32 value = address.toIPv4Address(&ok);
    return ok ? QHostAddress(value).toString() : address.toString();
}

} // namespace

QString LdDiscoveredController::address() const
{
    return QStringLiteral("ws://%1:%2").arg(ip).arg(wsPort);
}

QList<QHostAddress> LdDiscoverySettings::wantedDestinations() const
{
    QList<QHostAddress> wanted { QHostAddress(QStringLiteral("255.255.255.255")) };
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
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(datagram);
    if (decoder.hasError()) {
        throw std::invalid_argument("malformed UTF-8");
    }
    const Json reply = parseJsonOrThrow(text.toStdString());
    if (!reply.is_object()) {
        throw std::invalid_argument("not a JSON object");
    }
    if (!reply.contains("TX_LD_WELCOME")) {
        return std::nullopt;
    }
    LdDiscoveredController controller;
    controller.controllerName = welcomeText(reply, "controllerName", controller.controllerName);
    controller.ip = source;
    controller.wsPort = welcomeNumber(reply, "wsPort", controller.wsPort);
    if (controller.wsPort < 1 || controller.wsPort > 65535) {
        throw std::invalid_argument("wsPort is not a port");
    }
    controller.sessionId = welcomeText(reply, "sessionId", QString());
    controller.hostName = welcomeText(reply, "hostName", QString());
    controller.activity = welcomeText(reply, "activity", QString());
    controller.laneCount = welcomeNumber(reply, "laneCount", 0);
    if (advertisedIp != nullptr) {
        const auto ip = reply.find("ip");
        *advertisedIp = ip != reply.end() && ip->is_string()
            ? std::optional<QString>(QString::fromStdString(ip->get<std::string>()))
            : std::nullopt;
    }
    return controller;
}

LdDiscovery::LdDiscovery(LdDiscoverySettings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
{
    m_resend.setInterval(m_settings.intervalMs);
    connect(&m_resend, &QTimer::timeout, this, &LdDiscovery::sendDiscover);
}

LdDiscovery::~LdDiscovery()
{
    m_resend.stop();
}

QByteArray LdDiscovery::discoverDatagram()
{
    return QByteArray::fromStdString(
        Json { { "TX_LD_DISCOVER", true }, { "name", "Lane Display" }, { "version", "1.0.1" } }.dump());
}

void LdDiscovery::start()
{
    if (m_socket != nullptr || m_closed) {
        return;
    }
    auto* socket = new QUdpSocket(this);
    const QHostAddress bindTo = NetworkEnvironment::isLoopbackOnly() ? NetworkEnvironment::bindAddress()
                                                                     : QHostAddress(QHostAddress::AnyIPv4);
    if (!socket->bind(bindTo, 0)) {
        discoveryLog(QStringLiteral("Error: ") + socket->errorString());
        delete socket;
        return;
    }
    m_socket = socket;
    connect(socket, &QUdpSocket::readyRead, this, &LdDiscovery::onDatagrams);
    sendDiscover();
    m_resend.start();
    discoveryLog(QStringLiteral("Started scanning for Controllers"));
}

void LdDiscovery::sendDiscover()
{
    if (m_socket == nullptr) {
        return;
    }
    const QByteArray datagram = discoverDatagram();
    const QList<QHostAddress> destinations
        = NetworkEnvironment::broadcastTargets(m_settings.wantedDestinations());
    for (qsizetype i = 0; i < destinations.size(); ++i) {
        if (m_socket->writeDatagram(datagram, destinations.at(i), m_settings.port) < 0 && i == 0) {
            discoveryLog(QStringLiteral("Broadcast error: ") + m_socket->errorString());
        }
    }
}

void LdDiscovery::onDatagrams()
{
    while (m_socket != nullptr && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (!datagram.isValid()) {
            continue;
        }
        handleWelcome(datagram.data(), datagram.senderAddress());
    }
}

void LdDiscovery::handleWelcome(const QByteArray& datagram, const QHostAddress& sender)
{
    if (!NetworkEnvironment::isAllowedPeer(sender)) {
        return;
    }
    const QString source = ipv4Of(sender);
    try {
        std::optional<QString> advertised;
        const std::optional<LdDiscoveredController> controller
            = parseLdWelcome(datagram, source, &advertised);
        if (!controller) {
            return;
        }
        if (advertised && *advertised != source) {
            discoveryLog(QStringLiteral("Advertised IP %1 differs from response source %2 — using source")
                             .arg(*advertised, source));
        }
        discoveryLog(QStringLiteral("Found Controller: %1 at %2").arg(controller->controllerName, source));
        Q_EMIT controllerFound(*controller);
    } catch (const std::exception& e) {
        discoveryLog(QStringLiteral("Parse error: ") + errorText(e));
    }
}

void LdDiscovery::stop()
{
    m_resend.stop();
    if (m_socket != nullptr) {
        QUdpSocket* socket = std::exchange(m_socket, nullptr);
        socket->disconnect(this);
        socket->close();
        socket->deleteLater();
        discoveryLog(QStringLiteral("Stopped"));
    }
}

void LdDiscovery::close()
{
    stop();
    if (!m_closed) {
        m_closed = true;
        Q_EMIT finished();
    }
}

} // namespace tarvex::lane_display
