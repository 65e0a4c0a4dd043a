/*
 * Sends a discovery datagram from one UDP socket, at once and then on a repeating timer, and turns
 * each accepted answer into a signal. Starting binds the socket, connects reading and sends the
 * first burst. Arriving datagrams pass the peer check and then the parser, which throws on
 * malformed input; the handler catches that, so a bad answer costs a log line and scanning goes
 * on. The socket pointer doubles as the scanning flag: it is set after a successful bind and
 * cleared by stopping, and a burst without it does nothing.
 */
#include "platform/controller_discovery.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/json.h"
#include "platform/network_environment.h"
#include "platform/whole_number.h"

#include <QNetworkDatagram>
#include <QStringDecoder>
#include <QUdpSocket>

#include <stdexcept>

namespace tarvex
{

namespace
{

// A missing key and an explicit null both give the fallback; a value of another type throws, which
// refuses the whole welcome.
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
    // Read as a double, so 8080 and 8080.0 in the JSON reach the conversion as the same value.
    return wholeNumber<int>(found->get<double>());
}

// An IPv4-mapped IPv6 sender becomes plain dotted IPv4, so it can compare equal to the IP a
// welcome advertises; a true IPv6 address keeps its own form.
QString ipv4Text(const QHostAddress& address)
{
    bool ok = false;
    const quint32 value = address.toIPv4Address(&ok);
    return ok ? QHostAddress(value).toString() : address.toString();
}

} // namespace

QString DiscoveredController::address() const
{
    return QStringLiteral("ws://%1:%2").arg(ip).arg(wsPort);
}

std::optional<DiscoveredController> parseControllerWelcome(const QByteArray& datagram, const char* welcomeKey,
    const QString& source, std::optional<QString>* advertisedIp)
{
    // Stateless makes a sequence cut off at the datagram's end an error instead of holding it for
    // a next chunk.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(datagram);
    if (decoder.hasError()) {
        throw std::invalid_argument("malformed UTF-8");
    }
    const std::string utf8 = text.toStdString();
    Json reply;
    try {
        reply = parseJsonWithinBoundsOrThrow(utf8.data(), utf8.data() + utf8.size(),
            JsonBounds { .maxMembers = kControllerWelcomeMaxMembers },
            JsonRefusalWords { .notJson = QStringLiteral("not JSON") });
    } catch (const std::runtime_error& e) {
        // Rethrown as the type the other checks here use.
        throw std::invalid_argument(e.what());
    }
    if (!reply.is_object()) {
        throw std::invalid_argument("not a JSON object");
    }
    // Checked before the fields are read, so some other JSON object is passed over quietly even
    // when its fields have the wrong types.
    if (!reply.contains(welcomeKey)) {
        return std::nullopt;
    }
    DiscoveredController controller;
    controller.controllerName = welcomeText(reply, "controllerName", controller.controllerName);
    // The address the datagram came from is used, not the one it claims in "ip".
    controller.ip = source;
    controller.wsPort = welcomeNumber(reply, "wsPort", controller.wsPort);
    // A missing wsPort has kept the default by now; 0 or 65536 throws.
    if (controller.wsPort < 1 || controller.wsPort > 65535) {
        throw std::invalid_argument("wsPort is not a port");
    }
    controller.sessionId = welcomeText(reply, "sessionId", QString());
    controller.hostName = welcomeText(reply, "hostName", QString());
    controller.activity = welcomeText(reply, "activity", QString());
    controller.laneCount = welcomeNumber(reply, "laneCount", 0);
    // Only filled for an accepted welcome; on a throw or a missing key the caller's value stays as
    // it was. An "ip" that is not text counts as none rather than as an error.
    if (advertisedIp != nullptr) {
        const auto ip = reply.find("ip");
        *advertisedIp = ip != reply.end() && ip->is_string()
            ? std::optional<QString>(QString::fromStdString(ip->get<std::string>()))
            : std::nullopt;
    }
    return controller;
}

ControllerDiscovery::ControllerDiscovery(ControllerDiscoverySettings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
{
    m_burst.setInterval(m_settings.intervalMs);
    connect(&m_burst, &QTimer::timeout, this, &ControllerDiscovery::sendBurst);
}

// A socket still open is a child of this object and is deleted with it.
ControllerDiscovery::~ControllerDiscovery()
{
    m_burst.stop();
}

void ControllerDiscovery::log(const QString& text) const
{
    debugLog(m_settings.logTag, text);
}

QList<QHostAddress> ControllerDiscovery::sendTargets() const
{
    return NetworkEnvironment::broadcastTargets(m_settings.wanted);
}

void ControllerDiscovery::start()
{
    if (m_socket != nullptr) {
        return;
    }
    auto* socket = new QUdpSocket(this);
    // Port 0 lets the system pick a free port, and answers come back to it. The member is set only
    // after this succeeds, so a failed start can be tried again.
    if (!socket->bind(NetworkEnvironment::bindAddress(), 0)) {
        log(QStringLiteral("Error: ") + socket->errorString());
        delete socket;
        return;
    }
    m_socket = socket;
    connect(socket, &QUdpSocket::readyRead, this, &ControllerDiscovery::readDatagrams);
    // The timer first fires after a full interval, so the first burst is sent by hand.
    sendBurst();
    m_burst.start();
    log(QStringLiteral("Started scanning for Controllers"));
}

void ControllerDiscovery::sendBurst()
{
    if (m_socket == nullptr) {
        return;
    }
    const QList<QHostAddress> targets = sendTargets();
    for (qsizetype i = 0; i < targets.size(); ++i) {
        // Only the first (the limited broadcast, or loopback's own) is worth a line when it fails.
        if (m_socket->writeDatagram(m_settings.datagram, targets.at(i), m_settings.port) < 0 && i == 0) {
            log(QStringLiteral("Broadcast error: ") + m_socket->errorString());
        }
    }
}

void ControllerDiscovery::readDatagrams()
{
    // The pointer is tested on each pass because a slot of controllerFound may call stop(), which
    // clears it in the middle of the loop.
    while (m_socket != nullptr && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (datagram.isValid()) {
            handleWelcome(datagram.data(), datagram.senderAddress());
        }
    }
}

void ControllerDiscovery::handleWelcome(const QByteArray& datagram, const QHostAddress& sender)
{
    // Refused before parsing, so such a peer costs neither a parse nor a log line.
    if (!NetworkEnvironment::isAllowedPeer(sender)) {
        return;
    }
    const QString source = ipv4Text(sender);
    try {
        std::optional<QString> advertised;
        const std::optional<DiscoveredController> controller
            = parseControllerWelcome(datagram, m_settings.welcomeKey, source, &advertised);
        if (!controller) {
            return;
        }
        if (advertised && *advertised != source) {
            log(QStringLiteral("Advertised IP %1 differs from response source %2 — using source")
                    .arg(*advertised, source));
        }
        log(QStringLiteral("Found Controller: %1 at %2").arg(controller->controllerName, source));
        Q_EMIT controllerFound(*controller);
    } catch (const std::exception& e) {
        log(QStringLiteral("Parse error: ") + errorText(e));
    }
}

bool ControllerDiscovery::stop()
{
    m_burst.stop();
    if (m_socket == nullptr) {
        return false;
    }
    // The member is cleared first, so scanning() is already false while the socket closes.
    // Deletion is deferred because stop() may be running inside this socket's own readyRead
    // signal.
    QUdpSocket* socket = std::exchange(m_socket, nullptr);
    socket->disconnect(this);
    socket->close();
    socket->deleteLater();
    return true;
}

} // namespace tarvex

#include "moc_controller_discovery.cpp"
