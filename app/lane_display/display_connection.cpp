/*
 * Runs one TCP link to a target: it dials, proves the peer is a live controller, passes its
 * messages to hooks and dials again when the link drops. Incoming bytes go through a scanner that
 * yields whole messages, which are routed as relay lines or bare JSON objects. An echo request
 * goes out on connect and then on a timer; its reply names the target and starts a ping, and the
 * pong makes the link verified. Socket handlers, timers and coroutines share m_state, m_socket and
 * m_target, so code that resumes after a wait or a hook checks that the object still exists and is
 * not disposed.
 */
#include "lane_display/display_connection.h"

#include "lane_display/solo_reconnect.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/signal_wait.h"
#include "target/device_detection.h"
#include "target/network_scan.h"
#include "target/solo_connection.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTcpSocket>

#include <algorithm>
#include <stdexcept>

namespace tarvex::lane_display
{

namespace
{

constexpr const char* kDisplayConnectionTag = "DisplayConnection";

void linkLog(const QString& text)
{
    debugLog(kDisplayConnectionTag, text);
}

// The relay envelope sent as a bare object: wrong-typed members make the line unreadable.
target::RelayMessage relayFromPlainJson(const Json& map, target::RelayMessageType type)
{
    target::RelayMessage message;
    message.type = type;
    if (const Json* lane = jsonMember(map, "lane")) {
        if (!lane->is_number_integer()) {
            throw std::invalid_argument("lane is not an integer");
        }
        // Out-of-range lanes are pulled into the int range instead of being rejected: -3 becomes 0
        // and 3000000000 becomes 2147483647.
        message.lane = static_cast<int>(std::clamp<qint64>(lane->get<qint64>(), 0, 2147483647));
    }
    if (const Json* data = jsonMember(map, "data")) {
        if (!data->is_object()) {
            // The throw ends in processMessage(), which logs it, so one badly typed member drops
            // the whole message and no relay hook runs.
            throw std::invalid_argument("data is not an object");
        }
        message.data = *data;
    }
    if (const Json* timestamp = jsonMember(map, "timestamp")) {
        if (!timestamp->is_number_integer()) {
            throw std::invalid_argument("timestamp is not an integer");
        }
        message.timestamp = timestamp->get<qint64>();
    }
    return message;
}

// A value of another JSON type is not converted: a VERSION sent as the number 2 gives the
// fallback, not "2".
QString textOf(const Json& value, const QString& fallback)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : fallback;
}

} // namespace

// The pattern is not anchored, so the digits after the first LANE followed by a digit count
// wherever they stand: "LANE012" gives 12. A name without a match, or with a number too large for
// int, gives 0.
int laneFromTargetName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("LANE(\\d+)"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch()) {
        return 0;
    }
    bool ok = false;
    const int lane = match.captured(1).toInt(&ok);
    return ok ? lane : 0;
}

// Timers are only configured and wired here; they start once a link is up, a ping is sent or a
// retry is scheduled. The scanner's callback leads straight into processMessage(), so messages are
// handled inside the feed() call.
DisplayConnection::DisplayConnection(target::NetworkScan* scan, target::DeviceDetection* detection,
    DisplayLinkTiming timing, Clock nowMs, QObject* parent)
    : QObject(parent)
    , m_scan(scan)
    , m_detection(detection)
    , m_timing(timing)
    , m_now(std::move(nowMs))
    , m_scanner([this](const QString& message) { processMessage(message); }, timing.maxPendingBytes)
{
    m_echoTimer.setInterval(m_timing.echoIntervalMs);
    m_silenceTimer.setInterval(m_timing.silenceCheckMs);
    m_pongTimer.setSingleShot(true);
    m_pongTimer.setInterval(m_timing.pongTimeoutMs);
    m_reconnectTimer.setSingleShot(true);
    QObject::connect(&m_echoTimer, &QTimer::timeout, this, [this] {
        if (isUp()) {
            sendCommand(parseJson(echoRequest()));
        }
    });
    QObject::connect(&m_silenceTimer, &QTimer::timeout, this, [this] { checkSilence(); });
    QObject::connect(&m_pongTimer, &QTimer::timeout, this, [this] {
        linkLog(QStringLiteral("PONG timeout - Controller not verified"));
        // A missing pong does not drop the link. The state falls back to connected, which still
        // counts as up, and the next echo reply starts another verification.
        setState(DisplayConnectionState::connected);
    });
    QObject::connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        m_reconnectDelayMs = 0;
        // The state may have changed while the timer ran, so a cleared target or a link that is
        // already up cancels this attempt.
        if (m_disposed || !m_target || isUp()) {
            return;
        }
        linkLog(QStringLiteral("Attempting reconnect..."));
        // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
        // its handle. Host and port are taken by value, so later changes to m_target do not reach
        // the running attempt.
        connect(m_target->host, m_target->port);
    });
}

DisplayConnection::~DisplayConnection()
{
    dispose();
}

QByteArray DisplayConnection::echoRequest()
{
    return QByteArrayLiteral("{\"ECHO\":1}");
}

// Being up means the socket is usable for sending, whatever the verification stage. The connecting
// state is not included.
bool DisplayConnection::isUp() const
{
    return m_state == DisplayConnectionState::connected || m_state == DisplayConnectionState::verifying
        || m_state == DisplayConnectionState::verified;
}

// Gives the full delay chosen when the retry was scheduled, not the time left on the timer.
std::optional<int> DisplayConnection::scheduledReconnectMs() const
{
    if (!m_reconnectTimer.isActive()) {
        return std::nullopt;
    }
    return m_reconnectDelayMs;
}

qint64 DisplayConnection::now() const
{
    return m_now ? m_now() : QDateTime::currentMSecsSinceEpoch();
}

// ---- connect ----

QCoro::Task<bool> DisplayConnection::connect(QString host, int port)
{
    // The object can be deleted while the coroutine is suspended or inside a hook. After such a
    // point self must be tested before any member is touched.
    QPointer<DisplayConnection> self(this);
    if (m_state == DisplayConnectionState::connecting || isUp()) {
        linkLog(QStringLiteral("Already connected or connecting"));
        // A second call never opens another socket. It returns true on a live link but false while
        // the first attempt is still dialling.
        co_return isUp();
    }
    if (SoloReconnect* recovery = this->recovery()) {
        recovery->onConnectAttempt();
    }
    setState(DisplayConnectionState::connecting);
    m_lastError.reset();

    QString failure;
    // A refused host gets no socket and no handshake lock, yet it takes the same failure path
    // below as a failed dial.
    if (!target::SoloConnection::mayDial(host)) {
        failure = QStringLiteral("Not connecting to %1: only loopback addresses are allowed on this network")
                      .arg(host);
    } else {
        if (m_scan) {
            m_scan->lockHandshake(host);
            // The flag records that this object holds the lock. It is kept past the connect itself
            // and given back on the echo reply, or earlier on failure, end of stream or disposal.
            m_handshakeLocked = true;
        }
        linkLog(QStringLiteral("Connecting to %1:%2...").arg(host).arg(port));
        auto* socket = new QTcpSocket(this);
        failure = co_await openSocket(socket, host, port);
        // The socket is a child of this object and was deleted with it, so there is nothing left
        // to clean up.
        if (!self) {
            co_return false;
        }
        // dispose() cannot reach this socket, because m_socket is not set until the dial succeeds;
        // it has to be closed here.
        if (m_disposed) {
            socket->abort();
            socket->deleteLater();
            co_return false;
        }
        if (failure.isEmpty()) {
            linkLog(QStringLiteral("Socket connected"));
            m_socket = socket;
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                // Comparing with m_socket makes a late signal from a socket that has been replaced
                // or released do nothing.
                if (socket == m_socket) {
                    receiveChunk(socket->readAll());
                }
            });
            QObject::connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
                if (socket == m_socket) {
                    onSocketError();
                }
            });
            QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                if (socket == m_socket) {
                    onEndOfStream();
                }
            });
            m_target = DisplayConnectionInfo { host, port, {}, 0, {} };
            // Text left over from the previous link must not be joined to the first bytes of this
            // one.
            m_scanner.reset();
            // The state has to change before the echo request below, since sendCommand() sends
            // nothing unless the link is up.
            setState(DisplayConnectionState::connected);
            m_reconnectAttempts = 0;
            if (SoloReconnect* recovery = this->recovery()) {
                recovery->onConnected();
            }
            sendCommand(parseJson(echoRequest()));
            startLinkTimers();
            // Bytes that came with the connect are read now.
            if (m_socket != nullptr && m_socket->bytesAvailable() > 0) {
                // The readyRead handler was attached after the socket opened, so without this read
                // early bytes would wait until more data arrived.
                receiveChunk(m_socket->readAll());
            }
            // Handling those bytes runs hooks that may have closed the link again, so the state is
            // read afresh.
            co_return isUp();
        }
        socket->abort();
        socket->deleteLater();
    }

    releaseHandshakeLock();
    m_lastError = failure;
    linkLog(QStringLiteral("Connection failed: ") + failure);
    if (m_disposed) {
        co_return false;
    }
    setState(DisplayConnectionState::error);
    if (m_hooks.onError) {
        m_hooks.onError(QStringLiteral("Connection failed: ") + failure);
    }
    if (!self) {
        co_return false;
    }
    // scheduleReconnect() does nothing without a target, so a first dial that fails must store one
    // to be retried.
    if (!m_target) {
        m_target = DisplayConnectionInfo { host, port, {}, 0, {} };
    }
    scheduleReconnect();
    co_return false;
}

// Waits until the socket is connected and returns an empty string, or returns the reason for the
// failure. The caller keeps ownership of the socket and closes it on failure.
QCoro::Task<QString> DisplayConnection::openSocket(QTcpSocket* socket, QString host, int port)
{
    QPointer<DisplayConnection> self(this);
    QPointer<QTcpSocket> guard(socket);
    // One deadline covers all the state changes together. With a timeout of 5000 ms, a host lookup
    // that takes 1200 ms leaves 3800 ms for the rest.
    QDeadlineTimer deadline(m_timing.connectTimeoutMs);
    socket->connectToHost(host, static_cast<quint16>(port));
    while (guard && guard->state() != QAbstractSocket::ConnectedState) {
        if (guard->state() == QAbstractSocket::UnconnectedState) {
            co_return guard->errorString();
        }
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0) {
            co_return QStringLiteral("Connection timed out");
        }
        // A state change may be only an intermediate step such as the end of the host lookup, so
        // the loop checks the state and the remaining time again after each wait.
        SignalWait wait = SignalWait(remaining).on(guard.data(), &QAbstractSocket::stateChanged);
        co_await wait;
        if (!self || m_disposed) {
            co_return QStringLiteral("The link was disposed");
        }
    }
    if (!guard) {
        co_return QStringLiteral("The connection was closed while it was being opened");
    }
    co_return QString();
}

// ---- state, timers, end of stream ----

void DisplayConnection::setState(DisplayConnectionState state)
{
    // Hooks see real changes only: setting the same state again is silent, and nothing is reported
    // after disposal.
    if (m_disposed || state == m_state) {
        return;
    }
    m_state = state;
    linkLog(QStringLiteral("State: ") + training::toStoredName(state));
    if (m_hooks.onState) {
        m_hooks.onState(state);
    }
}

void DisplayConnection::startLinkTimers()
{
    m_echoTimer.stop();
    m_silenceTimer.stop();
    // The silence clock restarts with the link. A time kept from an earlier link could make the
    // first check cut the new one.
    m_lastDataAt = now();
    m_echoTimer.start();
    m_silenceTimer.start();
}

void DisplayConnection::stopLinkTimers()
{
    m_echoTimer.stop();
    m_silenceTimer.stop();
    m_pongTimer.stop();
}

void DisplayConnection::checkSilence()
{
    if (m_disposed || m_socket == nullptr || !isUp()) {
        return;
    }
    // Silence must exceed the limit, and it is noticed only on a timer tick. With a limit of 15 s
    // and checks at 5 s steps after the last data, the check at 15 s passes and the one at 20 s
    // drops the link.
    if (now() - m_lastDataAt <= m_timing.silenceLimitMs) {
        return;
    }
    linkLog(QStringLiteral("No data from target for %1s — connection presumed dead, forcing reconnect")
                .arg(m_timing.silenceLimitMs / 1000));
    onEndOfStream();
}

void DisplayConnection::releaseHandshakeLock()
{
    // Only the lock this link took: another link's handshake stays protected.
    if (m_handshakeLocked && m_scan) {
        m_scan->unlockHandshake();
    }
    // Clearing the flag makes a second call do nothing, so the several teardown paths can each
    // call this.
    m_handshakeLocked = false;
}

void DisplayConnection::resetReconnect()
{
    m_reconnectTimer.stop();
    m_reconnectDelayMs = 0;
    m_reconnectAttempts = 0;
}

void DisplayConnection::releaseSocket()
{
    if (m_socket == nullptr) {
        return;
    }
    // m_socket is cleared and the handlers are detached before abort(), which can emit
    // disconnected at once and would otherwise re-enter onEndOfStream(). deleteLater() is needed
    // because this may run inside one of the socket's own signals.
    QTcpSocket* socket = std::exchange(m_socket, nullptr);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

// Handles a link lost without a request, whether the socket closed or went silent. Unlike
// disconnect(), it keeps m_target, and that is what allows the retry.
void DisplayConnection::onEndOfStream()
{
    linkLog(QStringLiteral("Socket disconnected"));
    releaseHandshakeLock();
    if (m_detection) {
        m_detection->clear();
    }
    stopLinkTimers();
    releaseSocket();
    setState(DisplayConnectionState::disconnected);
    if (m_target) {
        scheduleReconnect();
    }
}

void DisplayConnection::setRecovery(SoloReconnect* recovery)
{
    m_recovery = recovery;
}

SoloReconnect* DisplayConnection::recovery() const
{
    return qobject_cast<SoloReconnect*>(m_recovery.data());
}

void DisplayConnection::scheduleReconnect()
{
    if (m_disposed || !m_target) {
        return;
    }
    m_reconnectTimer.stop();
    // An attached recovery object takes over retrying completely; the delays below are used only
    // without one.
    if (SoloReconnect* recovery = this->recovery()) {
        recovery->startRecovery();
        return;
    }
    // The delay doubles with each attempt up to the last value. With a first delay of 1000 ms and
    // a last of 30000 ms it runs 1000, 2000, 4000, 8000, 16000, then 30000. The attempt count is
    // unbounded, so capping the shift at 16 keeps the product within 64 bits.
    const int shift = std::min(m_reconnectAttempts, 16);
    const qint64 delay = std::clamp<qint64>(
        qint64(m_timing.reconnectFirstMs) << shift, m_timing.reconnectFirstMs, m_timing.reconnectLastMs);
    ++m_reconnectAttempts;
    m_reconnectDelayMs = static_cast<int>(delay);
    linkLog(QStringLiteral("Scheduling reconnect in %1s (attempt %2)...")
                .arg(QString::number(static_cast<double>(delay) / 1000.0))
                .arg(m_reconnectAttempts));
    m_reconnectTimer.start(m_reconnectDelayMs);
    Q_EMIT reconnectScheduled(m_reconnectDelayMs);
}

// Only records and reports the error. Teardown and the retry are left to onEndOfStream().
void DisplayConnection::onSocketError()
{
    const QString error = m_socket != nullptr ? m_socket->errorString() : QStringLiteral("unknown");
    linkLog(QStringLiteral("Socket error: ") + error);
    m_lastError = error;
    if (m_hooks.onError) {
        m_hooks.onError(QStringLiteral("Socket error: ") + error);
    }
}

QCoro::Task<> DisplayConnection::disconnect()
{
    linkLog(
        QStringLiteral("Disconnecting (mode: ") + training::toStoredName(m_mode) + QStringLiteral(")..."));
    // Recovery hears of the user's choice before any teardown starts.
    if (SoloReconnect* recovery = this->recovery()) {
        recovery->onUserDisconnect();
    }
    if (m_mode == ConnectionMode::networked) {
        QPointer<DisplayConnection> self(this);
        co_await disconnectNetworked();
        if (!self) {
            co_return;
        }
        setState(DisplayConnectionState::disconnected);
        co_return;
    }
    releaseHandshakeLock();
    stopLinkTimers();
    m_reconnectTimer.stop();
    releaseSocket();
    // Forgetting the target marks the disconnect as intended: scheduleReconnect() and the retry
    // timer's handler both stop when there is none.
    m_target.reset();
    m_scanner.reset();
    setState(DisplayConnectionState::disconnected);
    co_return;
}

void DisplayConnection::dispose()
{
    if (m_disposed) {
        return;
    }
    // Set first, so that the teardown below causes no state hook and no retry. The repeated call
    // from the destructor then returns early.
    m_disposed = true;
    releaseHandshakeLock();
    stopLinkTimers();
    m_reconnectTimer.stop();
    releaseSocket();
    releaseClient();
}

// ---- receive path ----

void DisplayConnection::receiveChunk(QByteArrayView chunk)
{
    if (m_disposed) {
        return;
    }
    // Any bytes count as a sign of life, even part of a message or text that later fails to parse.
    m_lastDataAt = now();
    m_scanner.feed(chunk);
}

void DisplayConnection::processMessage(const QString& text)
{
    if (m_disposed) {
        return;
    }
    const bool quiet = text.contains(QLatin1String("ACK")) || text.contains(QLatin1String("status"));
    if (!quiet) {
        linkLog(QStringLiteral("Processing: ")
            + (text.size() > 100 ? text.left(100) + QStringLiteral("...") : text));
    }
    // The first character picks the format: '>' for a relay line, '{' for bare JSON; other text
    // goes no further. Hooks run inside this block too, so an exception from a hook is caught and
    // logged as a parse error.
    try {
        if (text.startsWith(QLatin1Char('>'))) {
            if (const auto message = target::parseRelayMessage(text)) {
                handleRelay(*message);
            }
        } else if (text.startsWith(QLatin1Char('{'))) {
            const Json map = parseJsonOrThrow(text.toStdString());
            if (!map.is_object()) {
                throw std::invalid_argument("not a JSON object");
            }
            routeJson(map);
        }
    } catch (const std::exception& e) {
        if (!text.contains(QLatin1String("ACK"))) {
            linkLog(QStringLiteral("JSON parse error: ") + errorText(e));
        }
    } catch (...) {
        if (!text.contains(QLatin1String("ACK"))) {
            linkLog(QStringLiteral("JSON parse error: unknown error"));
        }
    }
}

void DisplayConnection::routeJson(const Json& map)
{
    // The interceptor sees each JSON object before the other handlers and can consume it by
    // returning true, even an echo reply.
    if (m_hooks.jsonInterceptor && m_hooks.jsonInterceptor(map)) {
        return;
    }
    if (map.contains("NAME") && map.contains("VERSION")) {
        processEchoReply(map);
        return;
    }
    if (!map.contains("type")) {
        // Objects without a type count as shots if they have SHOT or both coordinates, so
        // {"x":1,"y":2} reaches the hook while {"x":1} is logged as unhandled.
        if (map.contains("SHOT") || (map.contains("x") && map.contains("y"))) {
            if (m_hooks.onTargetShot) {
                m_hooks.onTargetShot(map);
            }
        } else if (!map.contains("ACK") && !map.contains("status")) {
            linkLog(QStringLiteral("Unhandled JSON: ") + jsonText(map));
        }
        return;
    }
    const QString type = textOf(map["type"], QString());
    linkLog(
        QStringLiteral("Relay JSON type: \"") + type + QStringLiteral("\", full message: ") + jsonText(map));
    const target::RelayMessageType parsed = target::relayTypeFromWireName(type);
    linkLog(QStringLiteral("Parsed type: ") + target::relayWireName(parsed));
    handleRelay(relayFromPlainJson(map, parsed));
}

void DisplayConnection::handleRelay(const target::RelayMessage& message)
{
    linkLog(QStringLiteral("Relay message: ") + target::relayWireName(message.type));
    // The pong belongs to the link's own verification and is not passed to the relay hook. Relay
    // lines and typed JSON objects both arrive here.
    if (message.type == target::RelayMessageType::displayPong) {
        onPong();
        return;
    }
    if (m_hooks.onRelay) {
        m_hooks.onRelay(message);
    }
}

void DisplayConnection::processEchoReply(const Json& reply)
{
    linkLog(QStringLiteral("ECHO received"));
    releaseHandshakeLock();
    if (m_detection) {
        try {
            m_detection->parseEcho(
                reply, m_target ? std::optional<QString>(m_target->host) : std::optional<QString>());
        } catch (const std::exception& e) {
            // A failed capability parse is only logged; the name, the lane and the verification
            // below do not depend on it.
            linkLog(QStringLiteral("capability parse failed: ") + errorText(e));
        }
    }
    const QString name = textOf(reply["NAME"], QStringLiteral("LANE000"));
    const QString version = textOf(reply["VERSION"], QString());
    // MAC and MODEL are optional, and operator[] on a const JSON object requires the key to exist,
    // hence the contains() checks. routeJson() has already checked NAME and VERSION.
    linkLog(QStringLiteral("Target: ") + name + QStringLiteral(", MAC: ")
        + (reply.contains("MAC") ? textOf(reply["MAC"], QStringLiteral("N/A")) : QStringLiteral("N/A"))
        + QStringLiteral(", model: ")
        + (reply.contains("MODEL") ? textOf(reply["MODEL"], jsonText(reply["MODEL"]))
                                   : QStringLiteral("null")));
    const int lane = laneFromTargetName(name);
    if (m_target) {
        DisplayConnectionInfo info = *m_target;
        info.name = name;
        info.lane = lane;
        info.version = version;
        m_target = info;
    }
    QPointer<DisplayConnection> self(this);
    if (m_hooks.onEcho) {
        m_hooks.onEcho(reply);
    }
    // Echo replies keep coming while the link is up, so a verified link is not pinged again. The
    // hook above may have deleted or disposed this object, so both are checked first.
    if (self && !m_disposed && m_state != DisplayConnectionState::verified) {
        verifyController();
    }
}

// ---- controller verification and sending ----

void DisplayConnection::verifyController()
{
    if (!m_target) {
        linkLog(QStringLiteral("Cannot verify: no connection info"));
        return;
    }
    setState(DisplayConnectionState::verifying);
    target::RelayMessage ping;
    ping.type = target::RelayMessageType::displayPing;
    ping.lane = m_target->lane;
    ping.timestamp = now();
    sendRelay(ping);
    // The wait starts even if the ping could not be written, so verification still ends through
    // the timeout.
    m_pongTimer.start();
}

void DisplayConnection::onPong()
{
    // The timer must stop here, or its timeout would later put a verified link back to connected.
    m_pongTimer.stop();
    setState(DisplayConnectionState::verified);
    linkLog(QStringLiteral("Controller verified via PONG"));
}

bool DisplayConnection::writeLine(const QByteArray& line)
{
    if (m_socket == nullptr) {
        return false;
    }
    // True means that the socket accepted the whole line into its buffer, not that the target has
    // received it.
    return m_socket->write(line) == line.size();
}

// Returns nothing to the caller: a link that is down is ignored silently and a write error is only
// logged.
void DisplayConnection::sendCommand(const Json& command)
{
    if (!isUp() || m_socket == nullptr) {
        return;
    }
    const QString text = jsonText(command);
    linkLog(QStringLiteral("Sending command: ") + text);
    if (!writeLine(text.toUtf8() + '\n')) {
        linkLog(QStringLiteral("Send error: ") + m_socket->errorString());
    }
}

bool DisplayConnection::sendRelay(const target::RelayMessage& message)
{
    if (!isUp() || m_socket == nullptr) {
        linkLog(QStringLiteral("Cannot send: not connected"));
        return false;
    }
    target::RelayMessage stamped = message;
    // Zero stands for a timestamp not yet set. The current time goes into a copy, so the caller's
    // message stays unchanged.
    if (stamped.timestamp == 0) {
        stamped.timestamp = now();
    }
    const QByteArray line = stamped.toLine();
    linkLog(QStringLiteral("Sending relay: ") + QString::fromUtf8(line).trimmed());
    if (!writeLine(line)) {
        // The text is copied before the hook runs, because the hook may release the socket.
        const QString error = m_socket->errorString();
        linkLog(QStringLiteral("Send error: ") + error);
        if (m_hooks.onError) {
            m_hooks.onError(QStringLiteral("Send failed: ") + error);
        }
        return false;
    }
    return true;
}

// Failure is reported through the return value and the log only; unlike sendRelay(), it does not
// call the error hook.
bool DisplayConnection::sendJson(const Json& object)
{
    if (!isUp() || m_socket == nullptr) {
        return false;
    }
    if (!writeLine(jsonText(object).toUtf8() + '\n')) {
        linkLog(QStringLiteral("sendJson error: ") + m_socket->errorString());
        return false;
    }
    return true;
}

} // namespace tarvex::lane_display

#include "moc_display_connection.cpp"
