/*
 * Keeps one WebSocket link from a TV to its server alive and turns the JSON it receives into Qt
 * signals. tvWsConnectTo starts the link, the first message received marks it connected, and a
 * role assignment marks it confirmed. An error, a close or too long a silence leads through
 * tvWsScheduleReconnect and retryNow back to tvWsConnect with a fresh socket. m_stopped halts that
 * cycle until the next tvWsConnectTo, m_disposed for good. The socket handlers compare their
 * socket with m_socket, so a late event of a replaced socket changes nothing.
 */
#include "tv/tv_ws_client.h"

#include "display_protocol/lane_link_messages.h"
#include "display_protocol/link_message_bounds.h"
#include "display_protocol/message_types.h"
#include "display_protocol/tv_json_fields.h"
#include "display_protocol/tv_link_messages.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/network_environment.h"

#include <QDateTime>
#include <QHostAddress>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tarvex::tv
{

namespace
{

void tvWsLog(const QString& text)
{
    debugLog("TV WS", text);
}

// The roles hello offers, in the protocol's order (not the enumeration's).
constexpr std::array<const char*, 8> kTvCapabilities { "leaderboard", "top8", "multiLane", "singleLane",
    "laneGroup", "custom", "operations", "finals" };

// Used for log lines about outgoing messages; a message that is not an object gives an empty type.
QString typeOf(const Json& message)
{
    return message.is_object() ? jsonString(message, "type") : QString();
}

} // namespace

// Only sets the timers up; they start with a connection attempt or a scheduled retry. The retry
// timer fires once, because a further retry is due only after another failure, while ping and
// watchdog repeat.
TvWsClient::TvWsClient(QString tvId, QString name, int tvNumber, TvWsClientSettings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_tvId(std::move(tvId))
    , m_name(std::move(name))
    , m_tvNumber(tvNumber)
{
    m_reconnect.setSingleShot(true);
    connect(&m_reconnect, &QTimer::timeout, this, &TvWsClient::retryNow);
    m_ping.setInterval(m_settings.pingIntervalMs);
    connect(&m_ping, &QTimer::timeout, this, [this] { tvWsSend(display_protocol::linkPingToJson()); });
    m_watchdog.setInterval(m_settings.watchdogIntervalMs);
    connect(&m_watchdog, &QTimer::timeout, this, &TvWsClient::checkLink);
}

TvWsClient::~TvWsClient()
{
    // Set before the teardown, so that nothing reached from here on reports a change or starts a
    // new attempt. Unlike tvWsDispose, destruction emits neither changed nor feedsClosed.
    m_disposed = true;
    m_reconnect.stop();
    m_ping.stop();
    m_watchdog.stop();
    dropSocket();
}

qint64 TvWsClient::nowMs() const
{
    // A clock given in the settings replaces the system time; both must count in milliseconds, as
    // checkLink compares the difference with deadAfterMs.
    return m_settings.clock ? m_settings.clock() : QDateTime::currentMSecsSinceEpoch();
}

void TvWsClient::notify()
{
    if (!m_disposed) {
        Q_EMIT changed();
    }
}

// Built from the current state for each attempt, so after a reconnect the TV asks again for the
// role and filter last requested or assigned.
Json TvWsClient::helloMessage() const
{
    display_protocol::TvHello hello;
    hello.tvId = m_tvId;
    hello.name = m_name;
    hello.tvNumber = m_tvNumber;
    for (const char* role : kTvCapabilities) {
        hello.capabilities.append(QString::fromLatin1(role));
    }
    hello.preferredRole = display_protocol::tvDisplayRoleName(m_role);
    hello.lastRole = hello.preferredRole;
    hello.filter = m_filter;
    return display_protocol::tvHelloToJson(hello);
}

void TvWsClient::tvWsConnectTo(const QString& serverIp)
{
    m_serverIp = serverIp;
    // A new target starts with the shortest retry delay. Clearing m_stopped is what lets
    // tvWsConnect run again after tvWsDisconnect; after disposal it still returns at once.
    m_attempt = 0;
    m_stopped = false;
    tvWsConnect();
}

void TvWsClient::dropSocket()
{
    // Held frames belong to the socket being dropped. Left in place, they would go out on the next
    // one ahead of its hello.
    m_held.clear();
    if (m_socket.isNull()) {
        return;
    }
    QWebSocket* socket = m_socket.data();
    // The pointer is cleared and the handlers are detached before abort(), which can emit
    // disconnected during the call; that would otherwise count as a loss and schedule a retry.
    // deleteLater() allows a drop from inside one of the socket's own signals, for example when a
    // listener of changed reconnects.
    m_socket.clear();
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void TvWsClient::tvWsConnect()
{
    if (m_disposed || m_stopped) {
        return;
    }
    dropSocket();
    const QString address = QStringLiteral("ws://%1:%2").arg(m_serverIp).arg(m_settings.port);
    // A refused address is handled like a failed attempt: no socket is made, but the retry is
    // scheduled, so a later attempt goes through if the check allows the address by then.
    if (!NetworkEnvironment::isAllowedPeer(QHostAddress(m_serverIp))) {
        tvWsLog(
            QStringLiteral("Connect failed: %1 is not an address this machine may reach").arg(m_serverIp));
        m_connected = m_confirmed = false;
        tvWsScheduleReconnect();
        return;
    }
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Both limits are needed because a message may arrive as one frame or split over several.
    socket->setMaxAllowedIncomingMessageSize(quint64(display_protocol::kTvMessageMaxBytes));
    socket->setMaxAllowedIncomingFrameSize(quint64(display_protocol::kTvMessageMaxBytes));
    m_socket = socket;
    m_socketLost = false;
    tvWsLog(QStringLiteral("Connecting to ") + address);
    // Each handler captures the socket it was made for, which is how it can later tell whether
    // that socket is still the current one.
    connect(socket, &QWebSocket::connected, this, [this, socket] { onSocketOpen(socket); });
    connect(socket, &QWebSocket::textMessageReceived, this,
        [this, socket](const QString& text) { onSocketText(socket, text); });
    // error names both a getter and a signal in QWebSocket, so the overload has to be chosen by
    // its parameter.
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
        [this, socket] { onSocketLost(socket, QStringLiteral("Error: ") + socket->errorString()); });
    connect(socket, &QWebSocket::disconnected, this,
        [this, socket] { onSocketLost(socket, QStringLiteral("Disconnected")); });
    m_ping.start();
    // The silence is counted from the start of the attempt, so a socket that never opens is given
    // up too. With the stamp of the previous link left in place, the watchdog could drop the new
    // socket at its first check.
    m_lastMessageAt = nowMs();
    m_watchdog.start();
    // Held like every frame sent while the socket opens, and sent first once it is open.
    m_held.append(jsonText(helloMessage()));
    // open() comes last, once the handlers are attached and the hello is queued. The hello is
    // appended directly because before open() the socket is unconnected, and tvWsSend would
    // discard it.
    socket->open(QUrl(address));
}

void TvWsClient::onSocketOpen(QWebSocket* socket)
{
    if (socket != m_socket) {
        return;
    }
    // The queue is emptied before sending, so no frame can go out twice. The order is kept, with
    // the hello in front.
    const QStringList held = std::exchange(m_held, {});
    for (const QString& frame : held) {
        socket->sendTextMessage(frame);
    }
}

void TvWsClient::onSocketText(QWebSocket* socket, const QString& text)
{
    if (socket != m_socket || m_disposed) {
        return;
    }
    // Any text counts as a sign of life, even one that tvWsHandleMessage then fails to read.
    m_lastMessageAt = nowMs();
    // An open socket alone is not yet a connection: the retry count falls back to 0 only when the
    // server has said something. A server that accepts and then stays silent therefore keeps
    // meeting growing delays.
    if (!m_connected) {
        m_connected = true;
        m_attempt = 0;
        tvWsLog(QStringLiteral("Connection confirmed (first message received)"));
        notify();
    }
    tvWsHandleMessage(text);
}

void TvWsClient::onSocketLost(QWebSocket* socket, const QString& line)
{
    if (socket != m_socket || m_disposed) {
        return;
    }
    // Logged ahead of the check below, so both the error and the close appear in the log although
    // only the first one acts.
    tvWsLog(line);
    // Qt reports a refused or dropped socket twice, as an error and as a close; the loss counts once.
    if (std::exchange(m_socketLost, true)) {
        return;
    }
    // The flags change before notify(), so a listener that reads them sees the link as down.
    m_connected = m_confirmed = false;
    notify();
    tvWsScheduleReconnect();
}

void TvWsClient::tvWsSend(const Json& message)
{
    const QString type = typeOf(message);
    const QAbstractSocket::SocketState state
        = m_socket.isNull() ? QAbstractSocket::UnconnectedState : m_socket->state();
    // Without a usable socket the message is discarded with a log line, not kept for the next
    // connection. While the socket is still connecting it is held for onSocketOpen, and once
    // connected it is sent right away.
    if (state == QAbstractSocket::UnconnectedState || state == QAbstractSocket::ClosingState) {
        tvWsLog(QStringLiteral("Cannot send %1 — no connection").arg(type));
        return;
    }
    const QString text = jsonText(message);
    if (state != QAbstractSocket::ConnectedState) {
        m_held.append(text);
        return;
    }
    // sendTextMessage returns bytes, so the comparison needs the UTF-8 length: "é" is one
    // character in the QString but two bytes sent.
    if (m_socket->sendTextMessage(text) < text.toUtf8().size()) {
        tvWsLog(QStringLiteral("Send failed (%1): %2").arg(type, m_socket->errorString()));
    }
}

void TvWsClient::requestTvRole(display_protocol::TvDisplayRole role, std::optional<Json> filter)
{
    // Stored before the send, so if there is no connection and the request is discarded, the next
    // hello still carries the role and filter.
    m_role = role;
    m_filter = std::move(filter);
    display_protocol::TvRequestRole request;
    request.role = display_protocol::tvDisplayRoleName(role);
    request.filter = m_filter;
    tvWsSend(display_protocol::tvRequestRoleToJson(request));
    notify();
}

void TvWsClient::requestTvCustomRole(const display_protocol::TvPlaylist& playlist)
{
    // The playlist travels in this request only. m_role remembers the custom role for later
    // hellos, and m_filter keeps its previous value.
    m_role = display_protocol::TvDisplayRole::custom;
    display_protocol::TvRequestRole request;
    request.role = QStringLiteral("custom");
    request.playlist = display_protocol::tvPlaylistToJson(playlist);
    tvWsSend(display_protocol::tvRequestRoleToJson(request));
    notify();
}

void TvWsClient::requestTvPlaylists()
{
    tvWsSend(display_protocol::tvRequestPlaylistsToJson());
}

void TvWsClient::shareTvPlaylist(const display_protocol::TvPlaylist& playlist, const QString& name)
{
    tvWsSend(display_protocol::tvSharePlaylistToJson(name, playlist));
}

void TvWsClient::tvWsScheduleReconnect()
{
    if (m_disposed || m_stopped) {
        return;
    }
    // One retry is pending at most: a second failure restarts the wait instead of adding another
    // timer shot.
    m_reconnect.stop();
    // 2, 4, 8 s, then the cap; the shift is bounded so that it never overflows.
    const qint64 delay = std::min<qint64>(
        qint64(m_settings.reconnectBaseMs) << std::min(m_attempt, 20), m_settings.reconnectCapMs);
    // Raised after the delay is computed, so the first retry waits the base delay and retryNow
    // logs it as attempt 1.
    ++m_attempt;
    m_reconnect.start(static_cast<int>(delay));
}

void TvWsClient::retryNow()
{
    // A link confirmed while the timer was running makes the retry needless; without this check
    // tvWsConnect would drop the working socket.
    if (m_connected || m_serverIp.isEmpty() || m_stopped || m_disposed) {
        return;
    }
    tvWsLog(QStringLiteral("Reconnecting (attempt %1)...").arg(m_attempt));
    tvWsConnect();
}

void TvWsClient::checkLink()
{
    // With no socket there is nothing to give up: a retry is already scheduled or the address was
    // refused.
    if (m_disposed || m_stopped || m_socket.isNull() || !m_lastMessageAt) {
        return;
    }
    // The limit itself is still accepted: with deadAfterMs at 35000, a silence of 35000 ms passes
    // and 35001 ms drops the link. The drop happens at the first watchdog tick past the limit, so
    // up to one interval later.
    if (nowMs() - *m_lastMessageAt > m_settings.deadAfterMs) {
        tvWsLog(QStringLiteral("No data for 35s — connection presumed dead, forcing reconnect"));
        // dropSocket detaches the handlers, so onSocketLost will not run for this socket; the
        // flags, the notice and the retry have to be handled here.
        dropSocket();
        m_connected = m_confirmed = false;
        notify();
        tvWsScheduleReconnect();
    }
}

void TvWsClient::tvWsDisconnect()
{
    // Blocks further attempts until tvWsConnectTo. Role, filter and number are kept, so a later
    // connection introduces itself with them.
    m_stopped = true;
    m_reconnect.stop();
    m_ping.stop();
    m_watchdog.stop();
    if (!m_socket.isNull()) {
        QWebSocket* socket = m_socket.data();
        m_socket.clear();
        m_held.clear();
        // Detached before close(), so that a wanted end is not taken for a loss. close() ends the
        // link with the WebSocket closing message, where dropSocket's abort() cuts it off.
        socket->disconnect(this);
        socket->close();
        socket->deleteLater();
    }
    m_connected = m_confirmed = false;
    notify();
}

void TvWsClient::tvWsDispose()
{
    if (m_disposed) {
        return;
    }
    // Set before tvWsDisconnect, whose notify() then stays silent. The check above makes a second
    // call do nothing, so feedsClosed is emitted once.
    m_disposed = true;
    tvWsDisconnect();
    Q_EMIT feedsClosed();
}

void TvWsClient::handleRoleAssigned(const Json& message)
{
    // Everything is read before anything changes, so a bad message leaves the state as it was.
    display_protocol::TvRoleAssigned assigned = display_protocol::tvRoleAssignedFromJson(message);
    // An assignment without a role or number keeps the current one. Filter, message and assigner
    // are replaced in any case, so leaving them out clears the old values.
    if (assigned.role) {
        m_role = display_protocol::tvDisplayRoleOrLeaderboard(*assigned.role);
    }
    if (assigned.tvNumber) {
        m_tvNumber = *assigned.tvNumber;
    }
    m_filter = std::move(assigned.filter);
    m_message = std::move(assigned.message);
    m_assignedBy = std::move(assigned.assignedBy);
    m_confirmed = true;
    tvWsLog(QStringLiteral("Role assigned: %1 #%2 by %3 (handshake complete)")
                .arg(display_protocol::tvDisplayRoleName(m_role))
                .arg(m_tvNumber)
                .arg(m_assignedBy.value_or(QString())));
    // Emitted when all fields are set, so a receiver that reads the client back finds the new
    // role.
    Q_EMIT onRoleAssigned(TvRoleAssignment { m_role, m_filter, m_assignedBy });
    notify();
}

// Returns a JSON object or throws; the caller needs no further check before looking up members.
Json TvWsClient::parseMessage(const QString& text)
{
    const std::string utf8 = text.toStdString();
    Json message;
    try {
        message = parseJsonWithinBoundsOrThrow(utf8.data(), utf8.data() + utf8.size(),
            JsonBounds { .maxMembers = display_protocol::kLinkObjectMaxMembers },
            JsonRefusalWords { .notJson = QStringLiteral("not JSON") });
    } catch (const std::runtime_error& e) {
        // Turns a refusal by the parser into the same exception type as a non-object below, so
        // both reach the caller's handler as one kind of failure.
        throw std::invalid_argument(e.what());
    }
    if (!message.is_object()) {
        throw std::invalid_argument("not a JSON object");
    }
    return message;
}

// Dispatches by the "type" member. A missing or unknown type matches no branch and is ignored
// without a log line. A reader that throws ends in the outer catch, so a bad message costs one log
// line and the link stays up.
void TvWsClient::tvWsHandleMessage(const QString& text)
{
    try {
        const Json message = parseMessage(text);
        const std::optional<QString> typeText = display_protocol::fields::text(message, "type");
        const QString type = typeText.value_or(QString());
        if (type == QLatin1String(display_protocol::kRoleAssigned)) {
            handleRoleAssigned(message);
        } else if (type == QLatin1String(display_protocol::kNumberAssigned)) {
            // The assignment happens after the reader has returned, so a malformed message leaves
            // the old number in place.
            m_tvNumber = display_protocol::tvNumberAssignedFromJson(message);
            tvWsLog(QStringLiteral("Number assigned: %1").arg(m_tvNumber));
            Q_EMIT onNumberAssigned(m_tvNumber);
            notify();
        } else if (type == QLatin1String(display_protocol::kNumberRejected)) {
            const display_protocol::TvNumberRejected rejected
                = display_protocol::tvNumberRejectedFromJson(message);
            tvWsLog(
                QStringLiteral("Number %1 rejected: %2").arg(rejected.requestedNumber).arg(rejected.reason));
            // A rejection passes on the number that was asked for; m_tvNumber is left alone.
            Q_EMIT onNumberRejected(TvNumberRejection { rejected.requestedNumber });
            notify();
        } else if (type == QLatin1String(display_protocol::kLeaderboardData)) {
            Q_EMIT onLeaderboard(display_protocol::tvLeaderboardDataFromJson(message));
        } else if (type == QLatin1String(display_protocol::kGridData)) {
            Q_EMIT onGrid(display_protocol::tvGridDataFromJson(message));
        } else if (type == QLatin1String(display_protocol::kLaneFocusData)) {
            Q_EMIT onLaneFocus(display_protocol::tvLaneFocusDataFromJson(message));
        } else if (type == QLatin1String(display_protocol::kConfigUpdate)) {
            Q_EMIT onConfigUpdate(display_protocol::tvConfigUpdateFromJson(message));
        } else if (type == QLatin1String(display_protocol::kTimerUpdate)) {
            Q_EMIT onTimerUpdate(display_protocol::tvTimerUpdateFromJson(message));
        } else if (type == QLatin1String(display_protocol::kRelayEvent)) {
            // Relay events and, below, operations updates are passed on as raw JSON, so the
            // receiver does the reading.
            Q_EMIT onRelayEvent(message);
        } else if (type == QLatin1String(display_protocol::kOpsUpdate)) {
            Q_EMIT onOpsUpdate(message);
        } else if (type == QLatin1String(display_protocol::kFinalsData)) {
            Q_EMIT onFinals(display_protocol::tvFinalsStateFromJson(message));
        } else if (type == QLatin1String(display_protocol::kPushPlaylist)) {
            try {
                const std::optional<display_protocol::TvPlaylist> pushed
                    = display_protocol::tvPushPlaylistFromJson(message);
                // A push that carries no playlist is dropped silently, unlike one that fails to
                // read, which is logged below.
                if (!pushed) {
                    return;
                }
                tvWsLog(QStringLiteral("Playlist pushed: ") + pushed->name.value_or(QString()));
                Q_EMIT onPlaylistPushed(*pushed);
            } catch (const std::exception& e) {
                tvWsLog(QStringLiteral("Push playlist error: ") + errorText(e));
            }
        } else if (type == QLatin1String(display_protocol::kPlaylistSaved)) {
            const display_protocol::TvPlaylistSaved saved
                = display_protocol::tvPlaylistSavedFromJson(message);
            Q_EMIT onPlaylistSaved(saved.id, saved.name);
        } else if (type == QLatin1String(display_protocol::kPlaylistLibrary)) {
            QList<display_protocol::TvPlaylist> playlists;
            // Read completely before the signal, so receivers get the full library or nothing. The
            // inner catch gives the failure its own log text instead of the general parse error.
            try {
                playlists = display_protocol::tvPlaylistLibraryFromJson(message);
            } catch (const std::exception& e) {
                tvWsLog(QStringLiteral("Playlist library error: ") + errorText(e));
                return;
            }
            tvWsLog(QStringLiteral("Received %1 playlists from library").arg(playlists.size()));
            Q_EMIT onPlaylistLibrary(playlists);
        } else if (type == QLatin1String(display_protocol::kSessionReset)) {
            Q_EMIT onSessionReset();
        }
    } catch (const std::exception& e) {
        tvWsLog(QStringLiteral("Parse error: ") + errorText(e));
    }
}

} // namespace tarvex::tv

#include "moc_tv_ws_client.cpp"
