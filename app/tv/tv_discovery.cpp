#include "tv/tv_discovery.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/json.h"
#include "platform/network_environment.h"
#include "platform/whole_number.h"

#include <QNetworkDatagram>
#include <QStringDecoder>
#include <QUdpSocket>

#include <stdexcept>

namespace tarvex::tv
{

namespace
{

void tvDiscoveryLog(const QString& text)
{
    debugLog("TV Discovery", text);
}

QString welcomeTextField(const Json& reply, const char* key, const QString& fallback)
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

int welcomeNumberField(const Json& reply, const char* key, int fallback)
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

QString tvSourceText(const QHostAddress& address)
{
    bool ok = false;
    const quint32 value = address.toIPv4Address(&ok);
    return ok ? QHostAddress(value).toString() : address.toString();
}

} // namespace

std::optional<TvDiscoveredController> parseTvWelcomeDatagram(
    const QByteArray& datagram, const QString& source, std::optional<QString>* advertisedIp)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(datagram);
    if (decoder.hasError()) {
        throw std::invalid_argument("malformed UTF-8");
    }
    const Json reply = parseJson(text);
    if (reply.is_discarded()) {
        throw std::invalid_argument("not JSON");
    }
    if (!reply.is_object()) {
        throw std::invalid_argument("not a JSON object");
    }
    if (!reply.contains("TX_TV_WELCOME")) {
        return std::nullopt;
    }
    TvDiscoveredController controller;
    controller.controllerName = welcomeTextField(reply, "controllerName", controller.controllerName);
    controller.ip = source;
    controller.wsPort = welcomeNumberField(reply, "wsPort", controller.wsPort);
    controller.sessionId = welcomeTextField(reply, "sessionId", QString());
    controller.hostName = welcomeTextField(reply, "hostName", QString());
    controller.activity = welcomeTextField(reply, "activity", QString());
    controller.laneCount = welcomeNumberField(reply, "laneCount", 0);
    const auto ip = reply.find("ip");
    if (advertisedIp != nullptr) {
        *advertisedIp = ip != reply.end() && ip->is_string()
            ? std::optional<QString>(QString::fromStdString(ip->get<std::string>()))
            : std::nullopt;
    }
    return controller;
}

TvDiscovery::TvDiscovery(TvDiscoverySettings settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{
    m_burst.setInterval(m_settings.intervalMs);
    connect(&m_burst, &QTimer::timeout, this, &TvDiscovery::broadcastTvDiscover);
}

TvDiscovery::~TvDiscovery()
{
    m_burst.stop();
}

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

QList<QHostAddress> TvDiscovery::sendTargets()
{
    return NetworkEnvironment::broadcastTargets(wantedDestinations());
}

void TvDiscovery::startTvDiscovery()
{
    if (m_socket != nullptr) {
        return;
    }
    auto* socket = new QUdpSocket(this);
    if (!socket->bind(NetworkEnvironment::bindAddress(), 0)) {
        tvDiscoveryLog(QStringLiteral("Error: ") + socket->errorString());
        delete socket;
        return;
    }
    m_socket = socket;
    connect(socket, &QUdpSocket::readyRead, this, &TvDiscovery::readDatagrams);
    broadcastTvDiscover();
    m_burst.start();
    tvDiscoveryLog(QStringLiteral("Started scanning for Controllers"));
}

void TvDiscovery::broadcastTvDiscover()
{
    if (m_socket == nullptr) {
        return;
    }
    const QByteArray datagram = discoverDatagram();
    const QList<QHostAddress> targets = sendTargets();
    for (qsizetype i = 0; i < targets.size(); ++i) {
        // Only the first (the limited broadcast, or loopback's own) is worth a line when it fails.
        if (m_socket->writeDatagram(datagram, targets.at(i), m_settings.port) < 0 && i == 0) {
            tvDiscoveryLog(QStringLiteral("Broadcast error: ") + m_socket->errorString());
        }
    }
}

void TvDiscovery::readDatagrams()
{
    while (m_socket != nullptr && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (datagram.isValid()) {
            parseTvWelcome(datagram.data(), datagram.senderAddress());
        }
    }
}

void TvDiscovery::parseTvWelcome(const QByteArray& datagram, const QHostAddress& sender)
{
    if (!NetworkEnvironment::isAllowedPeer(sender)) {
        return;
    }
    const QString source = tvSourceText(sender);
    try {
        std::optional<QString> advertised;
        const std::optional<TvDiscoveredController> controller
            = parseTvWelcomeDatagram(datagram, source, &advertised);
        if (!controller) {
            return;
        }
        if (advertised && *advertised != source) {
            tvDiscoveryLog(QStringLiteral("Advertised IP %1 differs from response source %2 — using source")
                               .arg(*advertised, source));
        }
        tvDiscoveryLog(QStringLiteral("Found Controller: %1 at %2").arg(controller->controllerName, source));
        Q_EMIT onControllerFound(*controller);
    } catch (const std::exception& e) {
        tvDiscoveryLog(QStringLiteral("Parse error: ") + errorText(e));
    }
}

void TvDiscovery::stopTvDiscovery()
{
    m_burst.stop();
    if (m_socket != nullptr) {
        QUdpSocket* socket = std::exchange(m_socket, nullptr);
        socket->disconnect(this);
        socket->close();
        socket->deleteLater();
    }
    tvDiscoveryLog(QStringLiteral("Stopped"));
}

DiscoveredControllerRegistry::DiscoveredControllerRegistry(qint64 expiryMs)
    : m_expiryMs(expiryMs)
{
}

bool DiscoveredControllerRegistry::upsert(const TvDiscoveredController& controller, qint64 nowMs)
{
    for (Entry& entry : m_entries) {
        if (entry.controller.ip == controller.ip) {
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
