/*
 * Keeps one TCP link to a target and turns the JSON it sends into shots, device details and status
 * signals. connect opens the socket, sends the first ECHO and starts the keep-alives; bytes read
 * afterwards go through the framing, which calls back into the reply chains here, and parsed shots
 * leave through the delivery object. Outside the destructor, an established link ends in teardown,
 * which raises the connection serial so that the follow-ups of the old link stop. A coroutine can
 * outlive the handler, so after a wait the code learns whether it still exists before touching
 * members.
 */
#include "target/connection_handler.h"

#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "platform/debug_log_switch.h"
#include "platform/error_text.h"
#include "platform/network_environment.h"
#include "platform/signal_wait.h"
#include "target/connection/secret_masking.h"
#include "target/connection_duration.h"
#include "target/device_detection.h"
#include "target/firmware_update_gate.h"
#include "target/message_framing.h"
#include "target/message_kinds.h"
#include "target/reply_parser.h"
#include "target/reply_text.h"
#include "target/scan_address_registry.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <chrono>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace tarvex::target
{

using training::EventType;
using training::Shot;
using training::TargetType;

namespace
{

constexpr const char* kConnectionHandlerTag = "ConnectionHandler";
// The commands are stored without a line end; sendCommand appends the newline.
const QString kEchoCommand = QStringLiteral(R"({"ECHO":1})");
const QString kGetNameCommand = QStringLiteral(R"({"GET_NAME":0})");

// The result is also compared, not just shown: connect stores it with the attempt clock and
// waitForAttemptSlot matches against it, so both must build it the same way.
QString hostPort(const QString& host, quint16 port)
{
    return host + QLatin1Char(':') + QString::number(port);
}

// Besides its part in the connect log, this decides in takeCourseMessage whether replies may go to
// the 25m handler at all.
bool isCourse25mEvent(EventType event)
{
    return event == EventType::standardPistol25m || event == EventType::sportsPistol25m
        || event == EventType::centreFire25m || event == EventType::rapidFire25m;
}

// Used only to choose an extra log line in connect. The check that can end a link is
// checkCompatibility, and it runs for whichever event is set.
bool needsConfirmedDevice(EventType event)
{
    return isCourse25mEvent(event) || training::is50mEvent(event);
}

// A key that must hold text or null; anything else is a malformed reply.
std::optional<QString> textOrNull(const Json& reply, const char* key)
{
    // A missing key and an explicit null both give nullopt. For the key NAME, a value of "A" gives
    // A, while the number 5 throws "NAME is not text: 5".
    const auto it = reply.find(key);
    if (it == reply.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        throw std::runtime_error(std::string(key) + " is not text: " + it->dump());
    }
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

// The parameters are moved into members first, so later initializers must read m_callbacks and
// m_services, not the emptied parameters. Members are initialized in the order the class declares
// them, so these two have to be declared before those that use them, and m_ownDetection before
// m_detection. A detection passed in stays owned by the caller; only the fallback belongs to the
// handler.
ConnectionHandler::ConnectionHandler(
    ConnectionCallbacks callbacks, ConnectionServices services, ConnectionTiming timing, QObject* parent)
    : QObject(parent)
    , m_callbacks(std::move(callbacks))
    , m_services(std::move(services))
    , m_timing(timing)
    , m_ownDetection(m_services.detection != nullptr ? nullptr : std::make_unique<DeviceDetection>())
    , m_detection(m_services.detection != nullptr ? m_services.detection : m_ownDetection.get())
    , m_shotParser([this](const TargetLogLine& line) { message(line); }, m_services.factoryResetPassword)
    , m_framing(
          ReceiveFramingSinks { [this](Json& reply, const QByteArray& text) { runFullChain(reply, text); },
              [this](Json& reply, QByteArrayView objectText) { runBufferChain(reply, objectText); },
              [this](QByteArrayView objectText) { return takeNonFiniteReport(objectText); },
              [this](const TargetLogLine& line) { message(line); } })
    , m_delivery(m_callbacks.onShot)
    , m_link(LinkSocketEvents {
          [this] { onSocketReadable(); }, [this] { onSocketError(); }, [this] { onSocketDone(); } })
{
    m_keepAliveTimer.setSingleShot(false);
    QObject::connect(&m_keepAliveTimer, &QTimer::timeout, this, [this] { onKeepAliveTick(); });
    // Single shot, so a burst of status changes ends in one publication; setStatus restarts it.
    m_statusTimer.setSingleShot(true);
    QObject::connect(&m_statusTimer, &QTimer::timeout, this, [this] { publishLinkStatus(); });
}

ConnectionHandler::~ConnectionHandler()
{
    // A coroutine waiting on the handler goes on from the event loop, sees it gone and ends.
    m_destroying = true;
    // Both timers call methods of this class, so they are stopped before the members go away.
    m_keepAliveTimer.stop();
    m_statusTimer.stop();
    m_link.abort();
}

// The interval is sent as the value and is also the timer period in startKeepAlive, so the two
// cannot drift apart. With keepAliveMs at 5000 the command is {"KEEP_ALIVE":5000}.
QString ConnectionTiming::keepAliveCommand() const
{
    Json keepAlive = Json::object();
    keepAlive["KEEP_ALIVE"] = keepAliveMs;
    return jsonText(keepAlive);
}

// ---- connect, disconnect, reconnect ----

QCoro::Task<ConnectResult> ConnectionHandler::connect(
    QString host, quint16 port, TargetType targetType, std::optional<EventType> eventType)
{
    // The flag is tested and set with no wait in between, so of two overlapping calls on the event
    // loop only the first goes on. The second changes nothing, not even the stored parameters, and
    // reconnect relies on its distinct outcome to wait for the first one.
    if (m_isConnecting) {
        debugLog(kConnectionHandlerTag,
            QStringLiteral("connect() already in flight — ignoring duplicate call to ")
                + hostPort(host, port));
        co_return ConnectResult { ConnectOutcome::alreadyConnecting, {} };
    }
    m_isConnecting = true;
    // A link that is up is ended as if by the user, so the owner gets onDisconnected before the
    // new attempt starts. Without a link only a leftover socket is closed, with no callback and
    // without touching m_userDisconnected; the attempts made by reconnect take this path.
    if (m_isConnected) {
        disconnectNow();
    } else {
        closeSocketSilently();
    }

    // Stored before the attempt, so that reconnect has parameters even when this attempt fails,
    // and so that replies are judged against the new event type.
    m_lastHost = host;
    m_lastPort = port;
    m_lastTargetType = targetType;
    m_lastEventType = eventType;

    debugLog(kConnectionHandlerTag, QStringLiteral("Attempting to connect to ") + hostPort(host, port));
    debugLog(kConnectionHandlerTag,
        QStringLiteral("Target type: ") + training::valueName(targetType) + QStringLiteral(", Event type: ")
            + (eventType ? training::valueName(*eventType) : QStringLiteral("NULL")));
    if (eventType && needsConfirmedDevice(*eventType)) {
        debugLog(kConnectionHandlerTag,
            QStringLiteral("⚠️ 25m/50m event selected - will require confirmed device compatibility"));
    }
    message(QStringLiteral("Initiating connection to target system at ") + hostPort(host, port)
        + QStringLiteral("..."));

    QPointer<ConnectionHandler> self(this);
    QString error;
    QTcpSocket* socket = nullptr;
    // A refused host never reaches the socket and leaves the attempt clock alone, so it does not
    // delay a later attempt.
    if (!isAllowedHost(host)) {
        error = QStringLiteral("Connections to ") + host + QStringLiteral(" are not allowed on this network");
    } else {
        // Written before the wait, so the spacing counts from the start of an attempt and not from
        // its end.
        m_lastAttemptAt = hostPort(host, port);
        m_lastAttemptClock.start();
        QCoro::Task<QString> opening = m_link.open(host, port, m_timing.connectTimeoutMs);
        error = co_await std::move(opening);
        // The QPointer has to be tested first: once the handler is gone, even reading m_destroying
        // would touch freed memory. The flag covers the time in which the destructor is still
        // running.
        if (!self || m_destroying) {
            co_return ConnectResult { ConnectOutcome::failed, QStringLiteral("The link was destroyed") };
        }
        socket = m_link.socket();
    }
    if (!error.isEmpty()) {
        message(QStringLiteral("Connection attempt failed: ") + error);
        co_return failConnect(host, port, error);
    }

    // Owner callbacks run inside this block through message, so an exception from one counts as a
    // failed connect and takes the half-prepared link down again.
    try {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Must be set before the first sendCommand, which refuses to write while the handler does
        // not count as connected.
        m_isConnected = true;
        m_linkUp = true;
        // Cleared only once a link is really up; from here on a close by the target may start
        // reconnect again.
        m_userDisconnected = false;
        debugLog(kConnectionHandlerTag, QStringLiteral("Successfully connected to ") + hostPort(host, port));
        setStatus(QStringLiteral("Connected successfully to target system"));
        message(QStringLiteral("Connected successfully to target system at ") + hostPort(host, port));
        if (m_services.scan != nullptr) {
            m_services.scan->addKnownAddress(host);
        }
        // The host is locked at once, since the target's own addresses are known only after its
        // ECHO reply.
        lockHandshakeIps({ host });
        m_link.listen();
        startKeepAlive();
        sendCommand(kEchoCommand);
        debugLog(kConnectionHandlerTag,
            QStringLiteral("Sending initial ECHO command to get target name and detect hardware"));
        // The task is not awaited: it runs up to its first pause and then goes on by itself, so
        // connect returns without waiting for the follow-ups. The serial passed by value ties it
        // to this link.
        sendFollowUps(m_connectionSerial);
    } catch (...) {
        co_return failConnect(host, port, errorText(std::current_exception()));
    }
    m_isConnecting = false;
    m_lastConnectError.clear();
    co_return ConnectResult { ConnectOutcome::connected, {} };
}

// Waits without blocking the event loop and tells whether the handler still exists. The destroyed
// signal ends the wait early, so a long pause does not hang on after the handler. Callers must
// return on false without touching a member.
QCoro::Task<bool> ConnectionHandler::pause(int ms)
{
    QPointer<ConnectionHandler> self(this);
    SignalWait wait = SignalWait(ms).on(this, &QObject::destroyed);
    co_await wait;
    co_return self && !m_destroying;
}

// The follow-ups end with their connection: the ones of a link the target closed at once would
// otherwise all land on the next link that stays up, one ECHO for every short-lived one.
QCoro::Task<> ConnectionHandler::sendFollowUps(quint64 connection)
{
    const int echoAt = m_timing.echoFollowUpMs;
    const int nameAt = m_timing.nameFallbackMs;
    // Being connected is not enough, because a newer link may be up by then; teardown raises the
    // serial, so a changed number means another link. The lambda reads members and may only run
    // after pause has returned true.
    const auto sameLink = [this, connection] { return m_isConnected && m_connectionSerial == connection; };
    QCoro::Task<bool> echoDue = pause(echoAt);
    if (!co_await std::move(echoDue) || !sameLink()) {
        co_return;
    }
    sendCommand(kEchoCommand);
    debugLog(kConnectionHandlerTag, QStringLiteral("Sending follow-up ECHO command"));
    // Both delays count from the connect, so only the difference is left to wait. With 500 and
    // 2000 ms the second pause takes 1500 ms; a name delay shorter than the ECHO delay gives 0
    // instead of a negative wait.
    QCoro::Task<bool> nameDue = pause(std::max(0, nameAt - echoAt));
    if (!co_await std::move(nameDue) || !sameLink()) {
        co_return;
    }
    if (!m_targetName) {
        sendCommand(kGetNameCommand);
        debugLog(kConnectionHandlerTag, QStringLiteral("Requesting target name using fallback method"));
    }
    // Records that neither an ECHO nor a name has come in. handleReceivedBytes uses this to ask
    // once more when the target does start to talk.
    m_handshakeUnanswered = !m_deviceInfo && !m_targetName;
}

QCoro::Task<bool> ConnectionHandler::waitForAttemptSlot(QString host, quint16 port)
{
    const QString at = hostPort(host, port);
    // Only repeated attempts at the same host and port are spaced; another address passes at once.
    // With a spacing of 2000 ms and 500 ms elapsed it waits 1500 ms. The loop then looks again,
    // because another connect may have restarted the clock during the wait.
    while (m_lastAttemptClock.isValid() && m_lastAttemptAt == at) {
        const qint64 left = m_timing.attemptSpacingMs - m_lastAttemptClock.elapsed();
        if (left <= 0) {
            break;
        }
        QCoro::Task<bool> waited = pause(static_cast<int>(left));
        if (!co_await std::move(waited)) {
            co_return false;
        }
    }
    co_return true;
}

ConnectResult ConnectionHandler::failConnect(const QString& host, quint16 port, const QString& error)
{
    debugLog(kConnectionHandlerTag,
        QStringLiteral("Connection failed to ") + hostPort(host, port) + QStringLiteral(": ") + error);
    // Also needed when the socket never opened, since the failure may come after addresses were
    // locked and the keep-alive timer was started.
    teardown(QStringLiteral("Disconnected"));
    message(QStringLiteral("Connection failed: ") + error);
    // Released only after teardown, so that no new connect can start while the old state is being
    // cleared. A reconnect polling this flag resumes later from the event loop and then finds the
    // error already stored.
    m_isConnecting = false;
    m_lastConnectError = error;
    return ConnectResult { ConnectOutcome::failed, error };
}

bool ConnectionHandler::isAllowedHost(const QString& host) const
{
    // A host name gives a null address here, as no lookup takes place. Literal addresses are
    // judged by the peer rule, while names pass if they are not empty; on a loopback-only network
    // the one accepted name is localhost.
    const QHostAddress address(host);
    if (!address.isNull()) {
        return NetworkEnvironment::isAllowedPeer(address);
    }
    if (NetworkEnvironment::isLoopbackOnly()) {
        return host == QLatin1String("localhost");
    }
    return !host.isEmpty();
}

QCoro::Task<> ConnectionHandler::disconnect()
{
    disconnectNow();
    co_return;
}

void ConnectionHandler::disconnectNow()
{
    // Set even when no link is up, because a reconnect may be waiting between two attempts; it
    // sees the flag after its wait and gives up.
    m_userDisconnected = true;
    // Without an established link there is no owner to inform: no message, no duration line and no
    // onDisconnected.
    if (!m_isConnected) {
        closeSocketSilently();
        return;
    }
    teardown(QStringLiteral("Disconnected"));
    message(QStringLiteral("Disconnected from target system"));
    durationLine(QStringLiteral("user disconnect"));
    if (m_callbacks.onDisconnected) {
        m_callbacks.onDisconnected();
    }
}

QCoro::Task<bool> ConnectionHandler::reconnect()
{
    // One loop at a time, and none after a wanted disconnect. onSocketDone may call this while a
    // loop is already running, and that call ends here.
    if (m_isReconnecting || m_userDisconnected) {
        co_return false;
    }
    if (!m_lastHost || !m_lastPort || !m_lastTargetType) {
        debugLog(
            kConnectionHandlerTag, QStringLiteral("Cannot reconnect: No previous connection parameters"));
        co_return false;
    }
    m_isReconnecting = true;
    m_reconnectAttempts = 0;
    QPointer<ConnectionHandler> self(this);
    while (m_reconnectAttempts < kReconnectAttempts) {
        QCoro::Task<bool> slot = waitForAttemptSlot(*m_lastHost, *m_lastPort);
        // False means the handler is gone, so m_isReconnecting is deliberately not written on this
        // path.
        if (!co_await std::move(slot)) {
            co_return false;
        }
        // Checked again after the wait, as the user may have disconnected in the meantime.
        if (m_userDisconnected) {
            m_isReconnecting = false;
            debugLog(kConnectionHandlerTag, QStringLiteral("Reconnect aborted: handler was disconnected"));
            co_return false;
        }
        if (m_isConnected) {
            // Another connect brought the link back; a further attempt would cut it.
            m_isReconnecting = false;
            co_return true;
        }
        const QString attempt = QStringLiteral("Reconnection attempt %1/%2")
                                    .arg(m_reconnectAttempts + 1)
                                    .arg(kReconnectAttempts);
        debugLog(kConnectionHandlerTag, attempt);
        message(attempt);

        QCoro::Task<ConnectResult> connecting
            = connect(*m_lastHost, *m_lastPort, *m_lastTargetType, m_lastEventType);
        ConnectResult result = co_await std::move(connecting);
        if (!self || m_destroying) {
            co_return false;
        }
        // If another caller's connect was in flight, this attempt adopts its result instead of
        // opening a second socket. The reconnected signal is then left out, since the link was not
        // brought up by this loop.
        const bool ownConnect = result.outcome != ConnectOutcome::alreadyConnecting;
        if (!ownConnect) {
            // Another connect owns the socket; its outcome is this attempt's outcome.
            debugLog(kConnectionHandlerTag,
                QStringLiteral("Reconnection attempt found a connect in flight; waiting for its result"));
            // connect has no handle to await here, so its flag is polled every 20 ms until the
            // other call clears it.
            while (m_isConnecting) {
                QCoro::Task<bool> paused = pause(20);
                if (!co_await std::move(paused)) {
                    co_return false;
                }
            }
            result = m_isConnected
                ? ConnectResult { ConnectOutcome::connected, {} }
                : ConnectResult { ConnectOutcome::failed,
                      m_lastConnectError.isEmpty() ? QStringLiteral("The other connect did not connect")
                                                   : m_lastConnectError };
        }
        if (result.isConnected()) {
            m_isReconnecting = false;
            if (ownConnect) {
                Q_EMIT reconnected();
            }
            co_return true;
        }
        const QString failure = QStringLiteral("Reconnection attempt failed: ") + result.error;
        debugLog(kConnectionHandlerTag, failure);
        message(failure);
        // Counts failed attempts only, after the message above has shown the attempt as count plus
        // one.
        ++m_reconnectAttempts;
        QCoro::Task<bool> waited = pause(m_timing.reconnectWaitMs);
        if (!co_await std::move(waited)) {
            co_return false;
        }
    }
    m_isReconnecting = false;
    message(QStringLiteral("Reconnection failed after 3 attempts"));
    co_return false;
}

// ---- socket and endings ----

void ConnectionHandler::closeSocketSilently()
{
    m_link.closeSilently(m_timing.connectTimeoutMs);
}

// Clears what belongs to one link and may run more than once: a repeat finds no locked addresses
// and no device info left. It does not call onDisconnected and leaves m_connectedAt set, because
// durationLine still needs the start time after it.
void ConnectionHandler::teardown(const QString& status)
{
    // Raised first, so that follow-ups of the old link stop even if a new link comes up before
    // they wake.
    ++m_connectionSerial;
    m_isConnected = false;
    m_handshakeUnanswered = false;
    m_linkUp = false;
    m_keepAliveTimer.stop();
    closeSocketSilently();
    m_framing.clear();
    // Cleared directly and not through setTargetName, so no targetNameChanged is sent when a link
    // ends.
    m_targetName.reset();
    // Each address was locked once by lockHandshakeIps, so it is released once here, including the
    // host locked in connect.
    for (const QString& address : std::as_const(m_lockedIps)) {
        if (m_services.scan != nullptr) {
            m_services.scan->unlockAddress(address);
        }
    }
    m_lockedIps.clear();
    setDeviceInfo(nullptr);
    m_detection->clear();
    setStatus(status);
}

void ConnectionHandler::onSocketReadable()
{
    QTcpSocket* socket = m_link.socket();
    if (socket == nullptr) {
        return;
    }
    const QByteArray bytes = socket->readAll();
    if (!bytes.isEmpty()) {
        handleReceivedBytes(bytes);
    }
}

void ConnectionHandler::onSocketError()
{
    QTcpSocket* socket = m_link.socket();
    if (socket == nullptr) {
        return;
    }
    // A close by the target is reported as an error too; its end is the done ending.
    if (socket->error() == QAbstractSocket::RemoteHostClosedError) {
        return;
    }
    const QString error = QStringLiteral("Socket error: ") + socket->errorString();
    // This runs from a socket event, and an exception must not travel through the Qt event loop;
    // it is logged and ends here. Unlike onSocketDone, this ending does not start a reconnect
    // itself.
    try {
        debugLog(kConnectionHandlerTag, error);
        message(QStringLiteral("Connection error: ") + error);
        teardown(QStringLiteral("Disconnected"));
        durationLine(QStringLiteral("connection error"));
        if (m_callbacks.onDisconnected) {
            m_callbacks.onDisconnected();
        }
        teardown(QStringLiteral("Connection closed"));
    } catch (...) {
        debugLog(kConnectionHandlerTag,
            QStringLiteral("Error while ending the link: ") + errorText(std::current_exception()));
    }
}

void ConnectionHandler::onSocketDone()
{
    try {
        debugLog(kConnectionHandlerTag, QStringLiteral("Socket connection closed"));
        teardown(QStringLiteral("Connection closed"));
        durationLine(QStringLiteral("socket closed"));
        if (m_callbacks.onDisconnected) {
            m_callbacks.onDisconnected();
        }
    } catch (...) {
        debugLog(kConnectionHandlerTag,
            QStringLiteral("Error while ending the link: ") + errorText(std::current_exception()));
    }
    // Only a close that the user did not ask for starts the attempts again. The task is bound to
    // this object and its result is ignored, as reconnect reports through messages and its signal.
    if (!m_userDisconnected) {
        QCoro::connect(reconnect(), this, [](bool) {});
    }
}

// Ends the link after a failure while handling received bytes, again without letting an owner
// callback's exception out. No reconnect is started from here.
void ConnectionHandler::endWithProcessingError(const QString& error)
{
    const QString text = QStringLiteral("Error processing data: ") + error;
    try {
        debugLog(kConnectionHandlerTag, text);
        message(QStringLiteral("Connection error: ") + text);
        teardown(QStringLiteral("Disconnected"));
        durationLine(QStringLiteral("connection error"));
        if (m_callbacks.onDisconnected) {
            m_callbacks.onDisconnected();
        }
    } catch (...) {
        debugLog(kConnectionHandlerTag,
            QStringLiteral("Error while ending the link: ") + errorText(std::current_exception()));
    }
}

void ConnectionHandler::markConnectedAt()
{
    // Only the first ECHO of a link sets the time; the later ECHO replies leave it, so the
    // duration counts from the first answer and not from the opened socket.
    if (m_connectedAt) {
        return;
    }
    m_connectedAt = QDateTime::currentDateTime();
    AppLogger::log(QStringLiteral("CONNECTED ") + m_targetName.value_or(QStringLiteral("target"))
            + QStringLiteral(" (") + m_lastHost.value_or(QStringLiteral("?")) + QLatin1Char(')'),
        QStringLiteral("CONNECTION"), LogLevel::info);
}

void ConnectionHandler::durationLine(const QString& reason)
{
    // A link that never answered an ECHO has no start time and gets no line. The reset below makes
    // a second ending silent too.
    if (!m_connectedAt) {
        return;
    }
    // Whole seconds, rounded down: 90999 ms gives 90.
    const qint64 seconds = m_connectedAt->msecsTo(QDateTime::currentDateTime()) / 1000;
    m_connectedAt.reset();
    AppLogger::log(QStringLiteral("DISCONNECTED after ") + connectionDurationText(seconds)
            + QStringLiteral(" — ") + reason,
        QStringLiteral("CONNECTION"), LogLevel::info);
}

void ConnectionHandler::lockHandshakeIps(const QStringList& addresses)
{
    for (const QString& address : addresses) {
        // Empty and unassigned addresses are skipped. One that is already held is skipped too, so
        // the host locked at connect is not locked twice when the ECHO names it again.
        if (address.isEmpty() || address == QLatin1String("0.0.0.0") || m_lockedIps.contains(address)) {
            continue;
        }
        m_lockedIps.insert(address);
        if (m_services.scan != nullptr) {
            m_services.scan->lockAddress(address);
        }
    }
}

// ---- sending ----

void ConnectionHandler::sendCommand(const QString& text)
{
    QTcpSocket* socket = m_link.socket();
    if (!m_isConnected || socket == nullptr) {
        message(QStringLiteral(">> ERROR: Cannot send command: Not connected"));
        return;
    }
    QByteArray bytes = text.toUtf8();
    bytes.append('\n');
    // A result below zero is a failure. Any other result means the socket took the bytes, not that
    // the target has received them.
    if (socket->write(bytes) < 0) {
        message(QStringLiteral(">> ERROR: Failed to send command: ") + socket->errorString());
        return;
    }
    // Router passwords never reach the log in clear.
    const QString shown = maskSecretValues(text);
    // Parsed from the masked text, so the indented form shows no more than the compact one.
    const Json parsed = parseJson(shown);
    if (!parsed.is_discarded()) {
        message(QStringLiteral(">> SENT JSON: ") + jsonText(parsed, 2));
    } else {
        message(QStringLiteral(">> SENT RAW: ") + shown);
    }
    logTraffic(QStringLiteral("SENT"), shown);
    message(QStringLiteral(">> SENT: ") + shown);
}

void ConnectionHandler::sendSettings(const Json& settings)
{
    QTcpSocket* socket = m_link.socket();
    if (!m_isConnected || socket == nullptr) {
        message(QStringLiteral("Cannot send settings: Not connected"));
        return;
    }
    const QString compact = jsonText(settings);
    QByteArray bytes = compact.toUtf8();
    bytes.append('\n');
    if (socket->write(bytes) < 0) {
        message(QStringLiteral("Failed to send settings: ") + socket->errorString());
        return;
    }
    const QString shown = maskSecretValues(compact);
    // The indented text is built from the unmasked settings, so it needs its own masking.
    message(QStringLiteral(">> SENT JSON: ") + maskSecretValues(jsonText(settings, 2)));
    logTraffic(QStringLiteral("SENT"), shown);
    message(QStringLiteral("Sent: ") + shown);
}

void ConnectionHandler::startKeepAlive()
{
    m_keepAliveTimer.stop();
    m_keepAliveTimer.start(m_timing.keepAliveMs);
}

void ConnectionHandler::onKeepAliveTick()
{
    if (!m_isConnected) {
        return;
    }
    // Pauses keep-alives during an update. The timer keeps running, so the first tick after the
    // gate is free sends again.
    if (m_services.firmwareUpdate != nullptr && m_services.firmwareUpdate->isBusy()) {
        return;
    }
    try {
        sendCommand(m_timing.keepAliveCommand());
    } catch (...) {
        debugLog(kConnectionHandlerTag,
            QStringLiteral("Keep-alive failed: ") + errorText(std::current_exception()));
    }
}

void ConnectionHandler::logTraffic(const QString& label, const QString& payload)
{
    message(TargetLogLine::traffic(label, QDateTime::currentMSecsSinceEpoch(), payload));
}

// ---- receiving ----

void ConnectionHandler::handleReceivedBytes(const QByteArray& bytes)
{
    // Invalid bytes drop the whole read before it reaches the framing; the link stays up.
    const std::optional<QByteArray> utf8 = ReceiveFraming::strictUtf8(bytes);
    if (!utf8) {
        debugLog(kConnectionHandlerTag,
            QStringLiteral("Dropped a received chunk that is not valid UTF-8 (%1 bytes)").arg(bytes.size()));
        return;
    }
    // An owner callback may delete the handler while the chunk is handled, hence the guard before
    // each later use of members.
    QPointer<ConnectionHandler> self(this);
    m_delivery.holdForRead();
    try {
        handleChunk(*utf8);
    } catch (...) {
        if (self) {
            endWithProcessingError(errorText(std::current_exception()));
        }
    }
    if (!self) {
        return;
    }
    // Reached after a failure as well, so that every hold is matched by a release while the
    // handler lives.
    m_delivery.releaseRead();
    if (self && m_handshakeUnanswered && m_isConnected && !m_deviceInfo && !m_targetName) {
        // Once per silence: a target that answers nothing of it is not asked again and again.
        m_handshakeUnanswered = false;
        debugLog(
            kConnectionHandlerTag, QStringLiteral("Target answered after a silence - sending ECHO again"));
        sendCommand(kEchoCommand);
    }
}

// Takes text directly instead of from the socket. A failure goes back to the caller instead of
// ending the link, but only after the delivery has been released, so that the hold does not stay
// open.
void ConnectionHandler::handleData(const QString& chunk)
{
    QPointer<ConnectionHandler> self(this);
    m_delivery.holdForRead();
    std::exception_ptr failure;
    try {
        handleChunk(chunk.toUtf8());
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        m_delivery.releaseRead();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void ConnectionHandler::handleChunk(const QByteArray& chunk)
{
    // A chunk that mentions KEEP_ALIVE anywhere is left out of the log, yet it still goes to the
    // framing below, so other replies in it are handled.
    if (std::string_view(chunk.constData(), std::size_t(chunk.size())).find("\"KEEP_ALIVE\"")
        == std::string_view::npos) {
        if (debugLogEnabled()) {
            debugLog(kConnectionHandlerTag, QStringLiteral("Received raw data: ") + QString::fromUtf8(chunk));
        }
        message(TargetLogLine::received(chunk));
        message(
            TargetLogLine::traffic(QStringLiteral("RECEIVED"), QDateTime::currentMSecsSinceEpoch(), chunk));
    }
    m_framing.take(chunk);
}

void ConnectionHandler::runFullChain(Json& reply, const QByteArray& repaired)
{
    // The keys are looked at once; a relay or training handler may not change the reply.
    const unsigned keys = replyKeys(reply);
    // The order of these tests is the rule: the first match that returns ends the chain. Update
    // replies come first so that no other handler sees them.
    if (hasOtaKeys(keys)) {
        debugPrint(QStringLiteral(">> OTA RESPONSE DETECTED"));
        handleOtaReply(reply);
        return;
    }
    if ((keys & kReplyType) != 0 && m_onRelayMessage) {
        // Read before the handler runs, and a type that is not text throws before anything is
        // passed on. A null type becomes an empty string.
        const QString type = textOrNull(reply, "type").value_or(QString());
        m_onRelayMessage(reply);
        if (isAcknowledgedRelayType(type)) {
            sendCommand(displayAckLine(reply, QDateTime::currentMSecsSinceEpoch()));
        }
        // A relay message of another type goes on through the chain, so it can still count as a
        // name or a shot.
        if (isFinalRelayType(type)) {
            return;
        }
    }
    if (takeCourseMessage(keys, repaired, ">> 25m PROTOCOL MESSAGE DETECTED")) {
        return;
    }
    if (m_onTrainingEvent && hasTrainingEventKeys(keys)) {
        m_onTrainingEvent(reply);
    }
    // No return here: a reply that carries a name can also be an ECHO or a shot and must reach
    // those tests.
    if ((keys & kReplyName) != 0) {
        takeTargetName(reply, ">> TARGET NAME DETECTED: ");
    }
    if (!m_incompatible && hasShotReportKeys(keys)) {
        // The reply is moved away, so nothing below may read it any more.
        takeShot(std::move(reply));
        return;
    }
    // Not blocked by m_incompatible, unlike the shot, version and status branches, because only an
    // ECHO can clear that flag.
    if (hasEchoKeys(keys)) {
        debugLog(
            kConnectionHandlerTag, QStringLiteral("ECHO response detected, calling _handleEchoResponse"));
        debugLog(kConnectionHandlerTag, QStringLiteral("ECHO data keys: ") + replyKeysText(reply));
        debugLog(kConnectionHandlerTag, QStringLiteral("MODEL field: ") + replyMemberText(reply, "MODEL"));
        markConnectedAt();
        handleEchoResponse(reply);
        return;
    }
    if (!m_incompatible && (keys & kReplyVersion) != 0) {
        handleVersionReply(reply);
        return;
    }
    if (!m_incompatible && (keys & kReplyStatus) != 0) {
        handleStatusReply(reply);
        return;
    }
    if (!m_incompatible && (keys & kReplyShot) != 0) {
        processLegacyShot(reply);
        return;
    }
    message(TargetLogLine::parsed(repaired));
}

bool ConnectionHandler::takeNonFiniteReport(QByteArrayView objectText)
{
    // Only a shot report is taken so: its check reports the corrupted coordinates and
    // records nothing. Any other reply with such a word stays not JSON.
    if (m_incompatible || (!objectText.contains("NaN") && !objectText.contains("Infinity"))) {
        return false;
    }
    Json reply = parseReplyWithBareNonFinite(objectText);
    const unsigned keys = replyKeys(reply);
    if (!reply.is_object() || hasOtaKeys(keys) || (keys & kReplyName) != 0 || hasEchoKeys(keys)) {
        return false;
    }
    if (hasShotReportKeys(keys)) {
        takeShot(std::move(reply));
        return true;
    }
    if ((keys & kReplyShot) != 0) {
        processLegacyShot(reply);
        return true;
    }
    return false;
}

bool ConnectionHandler::takeCourseMessage(unsigned keys, QByteArrayView text, const char* logLine)
{
    // All four conditions are needed. Without a 25m event or a handler the message goes on through
    // the ordinary chain instead.
    if (!m_lastEventType || !isCourse25mEvent(*m_lastEventType) || !m_on25mMessage || !has25mKeys(keys)) {
        return false;
    }
    debugPrint(QString::fromLatin1(logLine));
    m_on25mMessage(QString::fromUtf8(text));
    return true;
}

void ConnectionHandler::runBufferChain(Json& reply, QByteArrayView objectText)
{
    const unsigned keys = replyKeys(reply);
    if (hasOtaKeys(keys)) {
        debugPrint(QStringLiteral(">> OTA RESPONSE DETECTED (buffered)"));
        handleOtaReply(reply);
        return;
    }
    // A course report that shared its read with another would be lost here, and the course with it.
    if (takeCourseMessage(keys, objectText, ">> 25m PROTOCOL MESSAGE DETECTED (buffered)")) {
        return;
    }
    if ((keys & kReplyName) != 0) {
        takeTargetName(reply, ">> TARGET NAME DETECTED IN BUFFER: ");
    }
    // Tested before the shot report, the other way round from the full chain, so an object that
    // matches both tests counts as an ECHO here.
    if (hasEchoKeys(keys)) {
        debugPrint(QStringLiteral("[Buffer] ECHO response detected in buffered data"));
        debugPrint(QStringLiteral("[Buffer] ECHO data keys: ") + replyKeysText(reply));
        debugPrint(QStringLiteral("[Buffer] MODEL field: ") + replyMemberText(reply, "MODEL"));
        markConnectedAt();
        handleEchoResponse(reply);
        return;
    }
    if (!m_incompatible && hasShotReportKeys(keys)) {
        takeShot(std::move(reply));
        return;
    }
    if (!m_incompatible && (keys & kReplyShot) != 0) {
        processLegacyShot(reply);
        return;
    }
    message(TargetLogLine::bufferedObject(objectText.toByteArray()));
}

void ConnectionHandler::takeTargetName(const Json& reply, const char* debugPrefix)
{
    // An explicit null clears the known name and is shown as "null".
    const std::optional<QString> name = textOrNull(reply, "NAME");
    setTargetName(name);
    const QString shown = name.value_or(QStringLiteral("null"));
    debugPrint(QString::fromLatin1(debugPrefix) + shown);
    message(QStringLiteral(">> TARGET NAME: ") + shown);
    setStatus(QStringLiteral("Connected to ") + shown);
}

void ConnectionHandler::handleOtaReply(const Json& reply)
{
    if (m_services.firmwareUpdate != nullptr) {
        m_services.firmwareUpdate->handleResponse(reply);
    }
}

void ConnectionHandler::handleEchoResponse(const Json& reply)
{
    // A faulty ECHO is only logged and does not end the link. The compatibility check stands last
    // because it may disconnect and clear everything set above it.
    try {
        message(QStringLiteral("Echo response received: ") + replyMemberText(reply, "ECHO"));
        const DeviceInfoPtr info = m_detection->parseEcho(reply, m_lastHost);
        setDeviceInfo(info);
        QStringList addresses;
        for (const auto& address : { info->staIp, info->ethIp }) {
            if (address) {
                addresses.append(*address);
            }
        }
        lockHandshakeIps(addresses);
        if (!info->model) {
            debugLog(kConnectionHandlerTag, QStringLiteral("Legacy device detected (no MODEL field)"));
        } else {
            debugLog(kConnectionHandlerTag,
                QStringLiteral("ESP32-S3 detected: Model=") + targetModelDisplayName(info->targetModel())
                    + QStringLiteral(", Version=") + deviceVersionLabel(*info) + QStringLiteral(", Network=")
                    + networkModeLabel(info->networkMode()));
        }
        // An empty name does not replace one that an earlier NAME reply has given.
        if (info->name && !info->name->isEmpty()) {
            setTargetName(info->name);
        }
        if (m_lastEventType) {
            checkCompatibility(info, *m_lastEventType);
        }
    } catch (...) {
        debugLog(kConnectionHandlerTag,
            QStringLiteral("Error parsing ECHO device info: ") + errorText(std::current_exception()));
    }
}

void ConnectionHandler::checkCompatibility(const DeviceInfoPtr& info, EventType event)
{
    const TargetModel model = info->targetModel();
    const QString modelName = targetModelDisplayName(model);
    const QString eventName = training::valueName(event);
    if (targetSupportsEvent(model, event)) {
        debugLog(kConnectionHandlerTag,
            QStringLiteral("✅ Device compatible: ") + modelName + QStringLiteral(" supports ") + eventName);
        // A target of the wrong model met earlier on this link no longer stands between this
        // target's shots and the screen.
        m_incompatible = false;
        return;
    }
    QStringList supported;
    for (EventType each : supportedEventsOf(model)) {
        supported.append(training::valueName(each));
    }
    debugLog(kConnectionHandlerTag, QStringLiteral("⚠️ INCOMPATIBLE DEVICE DETECTED!"));
    debugLog(kConnectionHandlerTag,
        QStringLiteral("Model: ") + modelName + QStringLiteral(" does NOT support event: ") + eventName);
    debugLog(
        kConnectionHandlerTag, QStringLiteral("Supported events: ") + supported.join(QStringLiteral(", ")));
    // teardown does not reset this, so shots stay blocked until an ECHO from a supporting model
    // arrives.
    m_incompatible = true;
    message(QStringLiteral("⚠️ INCOMPATIBLE TARGET: ") + modelName + QStringLiteral(" does not support ")
        + eventName + QStringLiteral(". Disconnecting."));
    // Counts as a user disconnect, so no reconnect to the same unsuitable target follows. The
    // owner gets onDisconnected first and onIncompatible after it; the caller's own pointer keeps
    // the device info usable although teardown has cleared the member.
    disconnectNow();
    if (m_callbacks.onIncompatible) {
        m_callbacks.onIncompatible(*info, event);
    }
}

void ConnectionHandler::handleVersionReply(const Json& reply)
{
    const QString version = replyMemberText(reply, "VERSION");
    message(QStringLiteral("Target version: ") + version);
    m_versionKnown = true;
    setStatus(QStringLiteral("Connected to target version ") + version);
}

void ConnectionHandler::handleStatusReply(const Json& reply)
{
    message(QStringLiteral("Status update: ") + replyMemberText(reply, "STATUS"));
}

// ---- shots ----

ShotContext ConnectionHandler::shotContext() const
{
    // Built anew for each shot, so a device recognised in the meantime is taken into account.
    // Before the first ECHO the device info is null.
    return ShotContext { m_lastEventType, m_lastTargetType, m_deviceInfo };
}

void ConnectionHandler::processShot(const Json& reply)
{
    // The caller keeps its reply, so a copy is made for takeShot to move from.
    takeShot(Json(reply));
}

void ConnectionHandler::takeShot(Json&& reply)
{
    // The reply is moved on only after the parser has read it, and only when a shot came out;
    // otherwise nothing is delivered.
    if (auto shot = m_shotParser.parseCurrent(reply, shotContext())) {
        deliverShot(*shot, std::move(reply));
    }
}

void ConnectionHandler::processLegacyShot(const Json& reply)
{
    if (auto shot = m_shotParser.parseLegacy(reply, shotContext())) {
        // Legacy shots go out without their reply, which the delivery sees as nullopt.
        deliverShot(*shot, std::nullopt);
    }
}

void ConnectionHandler::deliverShot(const Shot& shot, std::optional<Json> reply)
{
    m_delivery.deliver(shot, std::move(reply));
}

// ---- owner hooks ----

void ConnectionHandler::set25mMessageHandler(std::function<void(const QString&)> handler)
{
    // An empty function switches the handler off, as takeCourseMessage checks it before use; the
    // relay and training handlers work the same way.
    m_on25mMessage = std::move(handler);
}

void ConnectionHandler::setTrainingEventHandler(std::function<void(const Json&)> handler)
{
    m_onTrainingEvent = std::move(handler);
}

void ConnectionHandler::setRelayMessageHandler(std::function<void(const Json&)> handler)
{
    m_onRelayMessage = std::move(handler);
}

void ConnectionHandler::setCalibrationSink(QObject* context, std::function<void(const Shot&)> sink)
{
    m_delivery.setCalibrationSink(context, std::move(sink));
}

// ---- observables ----

void ConnectionHandler::setTargetName(const std::optional<QString>& name)
{
    m_targetName = name;
    // Compared with the last name announced, not with the current one, which teardown clears
    // silently. If target A drops and comes back as A, no signal is sent; a change to B sends one.
    if (m_notifiedTargetName != name) {
        m_notifiedTargetName = name;
        Q_EMIT targetNameChanged(name.value_or(QString()));
    }
}

void ConnectionHandler::setDeviceInfo(DeviceInfoPtr info)
{
    // Compares the pointers, not the contents, so a newly parsed ECHO can send the signal even if
    // its details are the same.
    if (m_deviceInfo == info) {
        return;
    }
    m_deviceInfo = std::move(info);
    Q_EMIT deviceInfoChanged(m_deviceInfo);
}

void ConnectionHandler::setStatus(const QString& text)
{
    // The same text neither restarts the timer nor causes a signal. A new text restarts the delay,
    // so quick changes are published together once they settle.
    if (m_statusText == text) {
        return;
    }
    m_statusText = text;
    m_statusTimer.start(m_timing.statusDelayMs);
}

void ConnectionHandler::publishLinkStatus()
{
    // Takes the flags as they are when the timer fires, not when the text changed: a link lost and
    // regained within the delay is published as up.
    m_linkStatus = LinkStatus { m_linkUp, m_versionKnown };
    Q_EMIT linkStatusChanged(m_linkStatus);
}

void ConnectionHandler::message(const TargetLogLine& line) const
{
    if (m_callbacks.onMessage) {
        m_callbacks.onMessage(line);
    }
}

} // namespace tarvex::target

#include "moc_connection_handler.cpp"
