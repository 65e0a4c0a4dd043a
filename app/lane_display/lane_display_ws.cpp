/*
 * Keeps one WebSocket link to the controller and applies its numbered messages in order without
 * gaps. Frames queue in m_inbox, are handled one at a time and reach the owner through onMessage;
 * applied rows gather in m_applied until storeApplied() writes them to the cache.
 * m_lastReceivedSeq is the position everything turns on: the hello and resume requests send it,
 * and a snapshot, role or reassignment can reset it. A lost link goes through forceReconnect() to
 * a growing delay and back to connect(). m_generation marks which connection a frame belongs to,
 * and coroutines check that the object still exists after each wait.
 */
#include "lane_display/lane_display_ws.h"

#include "display_protocol/lane_link_fields.h"
#include "display_protocol/lane_link_messages.h"
#include "display_protocol/lane_snapshot_message.h"
#include "display_protocol/link_message_bounds.h"
#include "display_protocol/message_types.h"
#include "lane_display/lane_display_cache.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/network_environment.h"
#include "platform/signal_wait.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvex::lane_display
{

namespace
{

namespace lane_link_fields = display_protocol::lane_link_fields;

void wsLog(const QString& text)
{
    debugLog("LaneDisplayWS", text);
}

void wsDiag(const QString& text)
{
    debugPrint(QStringLiteral("[SYNC-DIAG] ") + text);
}

// Messages of these types must carry the next sequence number and are cached. The snapshot is
// absent because it sets the number instead of following it. A numbered type listed neither here
// nor below ends in handleUnknown(), which counts it but does not hand it on.
bool isSequencedType(const QString& type)
{
    static const QStringList types { QLatin1String(display_protocol::kLaneConfig),
        QLatin1String(display_protocol::kLaneShot), QLatin1String(display_protocol::kLanePhase),
        QLatin1String(display_protocol::kLaneTimer), QLatin1String(display_protocol::kLaneShotVoid),
        QLatin1String(display_protocol::kLaneShotOverride),
        QLatin1String(display_protocol::kLaneSessionStop) };
    return types.contains(type);
}

// These go straight to the owner: they neither move the sequence number nor enter the cache, so a
// resume does not depend on them.
bool isPassThroughType(const QString& type)
{
    static const QStringList types { QLatin1String(display_protocol::kTestShot),
        QLatin1String(display_protocol::kLanePosition), QLatin1String(display_protocol::kLaneFinalsTimer),
        QLatin1String(display_protocol::kLaneFinalsStandings),
        QLatin1String(display_protocol::kLaneShotRejected), QLatin1String(display_protocol::kLaneReviewHold),
        QLatin1String(display_protocol::kLaneReviewResolved),
        QLatin1String(display_protocol::kLaneBiometrics), QLatin1String(display_protocol::kSessionReset) };
    return types.contains(type);
}

// Only a ws:// address of a host the network environment allows is dialled.
QString refusalOf(const QUrl& url)
{
    if (!url.isValid() || url.scheme() != QLatin1String("ws") || url.host().isEmpty()) {
        return QStringLiteral("not a controller address: ") + url.toString();
    }
    const QHostAddress host(url.host());
    // A null address means the host is a name, not a literal IP. A name has no address to test
    // here, so on a loopback-only network just "localhost" passes, and elsewhere any name does.
    if (host.isNull()) {
        if (NetworkEnvironment::isLoopbackOnly() && url.host() != QLatin1String("localhost")) {
            return QStringLiteral("Not connecting to %1: only loopback addresses are allowed on this network")
                .arg(url.host());
        }
        return {};
    }
    if (!NetworkEnvironment::isAllowedPeer(host)) {
        return QStringLiteral("Not connecting to %1: only loopback addresses are allowed on this network")
            .arg(url.host());
    }
    return {};
}

} // namespace

LaneDisplayWS::LaneDisplayWS(LaneDisplayCache& cache, QString url, int lane, QString tabletId,
    LaneDisplayWsTiming timing, Clock nowMs, QObject* parent)
    : QObject(parent)
    , m_cache(cache)
    , m_url(std::move(url))
    , m_lane(lane)
    , m_tabletId(std::move(tabletId))
    , m_timing(timing)
    , m_now(std::move(nowMs))
{
    m_reconnectTimer.setSingleShot(true);
    m_pingTimer.setInterval(m_timing.pingIntervalMs);
    m_deadTimer.setInterval(m_timing.deadCheckMs);
    QObject::connect(
        &m_pingTimer, &QTimer::timeout, this, [this] { send(display_protocol::linkPingToJson()); });
    QObject::connect(&m_deadTimer, &QTimer::timeout, this, [this] { checkDead(); });
    // A zero delay lets text frames that are already waiting in the event loop gather first, so
    // one drain handles them together and their rows reach the cache in one batch.
    m_drainTimer.setSingleShot(true);
    m_drainTimer.setInterval(0);
    QObject::connect(&m_drainTimer, &QTimer::timeout, this, [this] {
        // An earlier drain may be suspended in a wait. A second one beside it would handle
        // messages out of order.
        if (!m_draining) {
            drainInbox();
        }
    });
    QObject::connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        if (m_disposed) {
            return;
        }
        ++m_reconnectAttempts;
        // connect() returns at once in the reconnecting state, so the state has to move to offline
        // before the call.
        if (m_state == LaneDisplayConnState::reconnecting) {
            m_state = LaneDisplayConnState::offline;
        }
        connect();
    });
}

// Pending rows are written first, which means the cache must still be alive when this client is
// destroyed.
LaneDisplayWS::~LaneDisplayWS()
{
    storeApplied();
    m_disposed = true;
    stopLinkTimers();
    m_reconnectTimer.stop();
    releaseChannel();
}

qint64 LaneDisplayWS::now() const
{
    return m_now ? m_now() : QDateTime::currentMSecsSinceEpoch();
}

void LaneDisplayWS::tell()
{
    if (!m_disposed) {
        Q_EMIT changed();
    }
}

void LaneDisplayWS::setConnState(LaneDisplayConnState state)
{
    m_state = state;
    tell();
}

// ---- connect ----

QCoro::Task<> LaneDisplayWS::connect()
{
    QPointer<LaneDisplayWS> self(this);
    // Only idle and offline may start a connection. The other states already have one or have a
    // timer that will make one.
    if (m_disposed || m_state == LaneDisplayConnState::connecting || m_state == LaneDisplayConnState::live
        || m_state == LaneDisplayConnState::reconnecting) {
        co_return;
    }
    m_lastError.reset();
    m_lastResumeFromSeq = -1;
    m_lastResumeAt.reset();
    // Frames still queued from the previous connection now carry an old number, and drainInbox()
    // skips them.
    ++m_generation;
    setConnState(LaneDisplayConnState::connecting);
    releaseChannel();

    QString failure;
    bool streamEnded = false;
    try {
        const QString refusal = refusalOf(QUrl(m_url));
        if (!refusal.isEmpty()) {
            throw std::runtime_error(refusal.toStdString());
        }
        // Rows not yet written would be missing from the maximum read next, and the client would
        // resume too early.
        storeApplied();
        // The resume point: what this client applied in its session, else what the cache holds.
        const qint64 cached = m_cache.maxSeq(m_lane);
        // After a role, the position in memory counts and the cache can only raise it: 40 in
        // memory and 38 cached gives 40. A cache of another session is ignored, as its numbers
        // mean nothing here. Before the first role the cache alone decides.
        if (m_hadRole) {
            const std::optional<QString> cachedSession = m_cache.cachedSession(m_lane);
            if (!cachedSession || *cachedSession == m_sessionId) {
                m_lastReceivedSeq = std::max(m_lastReceivedSeq, cached);
            }
        } else {
            m_lastReceivedSeq = cached;
        }
        auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
        // Past this the channel itself gives up; frames above the bound below it are dropped one by one.
        socket->setMaxAllowedIncomingMessageSize(quint64(std::max<qsizetype>(m_timing.maxFrameBytes, 1)) * 8);
        // Published before the wait, so that close() can find and end a socket that is still
        // opening. The check after the wait then sees that m_channel has changed.
        m_channel = socket;
        const QString opened = co_await openChannel(socket);
        if (!self) {
            co_return;
        }
        if (m_disposed) {
            releaseChannel();
            co_return;
        }
        if (m_channel != socket) {
            // A close or a newer connect took over meanwhile.
            co_return;
        }
        if (!opened.isEmpty()) {
            m_lastError = opened;
            streamEnded = true;
        } else {
            const quint64 generation = m_generation;
            // Text frames wait for the drain timer, while binary frames below go through
            // receiveFrame(), which drains at once if no drain is running.
            QObject::connect(
                socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& text) {
                    if (socket == m_channel && !m_disposed) {
                        m_lastDataAt = now();
                        m_inbox.push_back(Frame { m_generation, text });
                        if (!m_draining) {
                            m_drainTimer.start();
                        }
                    }
                });
            QObject::connect(
                socket, &QWebSocket::binaryMessageReceived, this, [this, socket](const QByteArray& bytes) {
                    if (socket == m_channel) {
                        receiveFrame(QString::fromUtf8(bytes));
                    }
                });
            QObject::connect(
                socket, &QWebSocket::disconnected, this, [this, socket] { onChannelEnded(socket); });
            QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                [this, socket] { onChannelEnded(socket); });
            wsLog(QStringLiteral("hello lane=%1 resume_from_seq=%2").arg(m_lane).arg(m_lastReceivedSeq));
            send(display_protocol::laneHelloToJson(
                { m_lane, m_tabletId, QStringLiteral("1.0.1+3"), m_lastReceivedSeq }));
            // A failing send can end the channel inside the call above, since the handlers are
            // already connected. The timers then must not start for a socket that is gone.
            // Stamping the time here lets the dead check also catch a controller that accepts the
            // connection but never answers. The state stays connecting until a role arrives.
            if (generation == m_generation && m_channel == socket) {
                m_lastDataAt = now();
                m_pingTimer.start();
                m_deadTimer.start();
            }
            co_return;
        }
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    // A socket that failed to open goes through the reconnecting state; an exception, such as a
    // refused address or a cache error, ends in offline. Both schedule another try.
    if (streamEnded) {
        wsLog(QStringLiteral("connection failed: ") + m_lastError.value_or(QString()));
        forceReconnect();
        co_return;
    }
    releaseChannel();
    m_lastError = failure;
    wsLog(QStringLiteral("connect failed: ") + failure);
    setConnState(LaneDisplayConnState::offline);
    scheduleReconnect();
}

QCoro::Task<QString> LaneDisplayWS::openChannel(QWebSocket* socket)
{
    // Two things can vanish during a wait, the client and the socket, so each has its own guard.
    // The result is empty text on success and the reason otherwise.
    QPointer<LaneDisplayWS> self(this);
    QPointer<QWebSocket> guard(socket);
    // One deadline covers the whole loop, so repeated wake-ups do not extend the time allowed.
    QDeadlineTimer deadline(m_timing.openTimeoutMs);
    socket->open(QUrl(m_url));
    while (guard && guard->state() != QAbstractSocket::ConnectedState) {
        // Right after open() the socket may still be unconnected with no error recorded, which
        // shows as UnknownSocketError. That is not yet a failure, so the loop goes on to wait.
        if (guard->state() == QAbstractSocket::UnconnectedState
            && guard->error() != QAbstractSocket::UnknownSocketError) {
            co_return guard->errorString();
        }
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0) {
            co_return QStringLiteral("Connection timed out");
        }
        SignalWait wait = SignalWait(remaining)
                              .on(guard.data(), &QWebSocket::connected)
                              .on(guard.data(), &QWebSocket::disconnected)
                              .on(guard.data(), qOverload<QAbstractSocket::SocketError>(&QWebSocket::error));
        co_await wait;
        if (!self || m_disposed) {
            co_return QStringLiteral("The client was disposed");
        }
        if (guard && guard->state() == QAbstractSocket::UnconnectedState) {
            co_return guard->errorString().isEmpty() ? QStringLiteral("The connection was closed")
                                                     : guard->errorString();
        }
    }
    if (!guard) {
        co_return QStringLiteral("The connection was closed while it was being opened");
    }
    co_return QString();
}

// The member is cleared and the handlers are disconnected before abort(), which can emit signals;
// otherwise ending the old socket would start another reconnect. Deletion is deferred because this
// may run inside one of the socket's own signals.
void LaneDisplayWS::releaseChannel()
{
    if (m_channel == nullptr) {
        return;
    }
    QWebSocket* socket = std::exchange(m_channel, nullptr);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

// ---- sending ----

void LaneDisplayWS::send(const Json& message)
{
    // Without an open channel a message is dropped, not queued.
    if (m_channel == nullptr) {
        return;
    }
    if (m_channel->state() != QAbstractSocket::ConnectedState) {
        wsLog(QStringLiteral("send failed: the channel is not open"));
        return;
    }
    const QString text = QString::fromStdString(message.dump());
    if (m_channel->sendTextMessage(text) <= 0) {
        wsLog(QStringLiteral("send failed: ") + m_channel->errorString());
    }
}

void LaneDisplayWS::sendResumeRequest(qint64 fromSeq)
{
    const qint64 at = now();
    // After a gap each further frame would ask for the same thing: at position 10, frames 13, 14
    // and 15 all want a resume from 10, and only the first request goes out within the repeat
    // time. Any progress sets m_lastResumeFromSeq to -1, which lifts the hold.
    if (fromSeq == m_lastResumeFromSeq && m_lastResumeAt && at - *m_lastResumeAt < m_timing.resumeRepeatMs) {
        return;
    }
    m_lastResumeFromSeq = fromSeq;
    m_lastResumeAt = at;
    send(display_protocol::laneResumeRequestToJson({ fromSeq }));
}

void LaneDisplayWS::sendTestAck(int lane)
{
    send(display_protocol::laneTestAckToJson({ lane, 0 }));
}

void LaneDisplayWS::sendSyncRequestSelf()
{
    send(display_protocol::laneSyncRequestSelfToJson({ m_lane }));
}

// ---- liveness and reconnection ----

void LaneDisplayWS::stopLinkTimers()
{
    m_pingTimer.stop();
    m_deadTimer.stop();
}

void LaneDisplayWS::checkDead()
{
    if (m_disposed || m_channel == nullptr || !m_lastDataAt) {
        return;
    }
    // Every arriving text or binary frame renews the stamp, even one that later fails to parse.
    // Silence of exactly the limit is still tolerated.
    if (now() - *m_lastDataAt <= m_timing.deadLimitMs) {
        return;
    }
    wsLog(QStringLiteral("no data for %1s — connection presumed dead, forcing reconnect")
              .arg(m_timing.deadLimitMs / 1000));
    forceReconnect();
}

void LaneDisplayWS::onChannelEnded(QWebSocket* socket)
{
    // One failure can raise both the error and the disconnected signal. The first releases the
    // channel, so the second no longer matches and no second reconnect is scheduled.
    if (socket != m_channel || m_disposed) {
        return;
    }
    forceReconnect();
}

// The channel stays in m_channel and its handlers stay connected, so the disconnected signal leads
// to a normal reconnect. That is the difference from close().
void LaneDisplayWS::dropSocket()
{
    if (m_channel != nullptr) {
        m_channel->close();
    }
}

void LaneDisplayWS::forgetLaneForReset()
{
    // Pending rows go to the table first so that the clearing below removes them too. Left in
    // m_applied, they would be written later and bring the old session back.
    storeApplied();
    m_lastReceivedSeq = 0;
    m_lastResumeFromSeq = -1;
    try {
        m_cache.clearLane(m_lane);
    } catch (const std::exception& e) {
        wsLog(QStringLiteral("clearing lane %1 after a session reset failed: %2")
                  .arg(m_lane)
                  .arg(errorText(e)));
    }
}

void LaneDisplayWS::forceReconnect()
{
    releaseChannel();
    stopLinkTimers();
    m_state = LaneDisplayConnState::reconnecting;
    tell();
    scheduleReconnect();
}

void LaneDisplayWS::scheduleReconnect()
{
    if (m_disposed) {
        return;
    }
    m_reconnectTimer.stop();
    // Each attempt doubles the delay up to the last one: with 1000 and 30000 ms, attempts 0, 1 and
    // 2 give 1000, 2000 and 4000, and attempt 5 gives 30000 instead of 32000. The shift is capped
    // at 30 so that the 64-bit product cannot overflow.
    const int shift = std::clamp(m_reconnectAttempts, 0, 30);
    const qint64 delay = std::clamp<qint64>(qint64(m_timing.reconnectFirstMs) << shift,
        m_timing.reconnectFirstMs, std::max(m_timing.reconnectFirstMs, m_timing.reconnectLastMs));
    m_reconnectTimer.start(static_cast<int>(delay));
    Q_EMIT reconnectScheduled(static_cast<int>(delay));
}

QCoro::Task<> LaneDisplayWS::close()
{
    QPointer<LaneDisplayWS> self(this);
    m_reconnectTimer.stop();
    stopLinkTimers();
    // The new number and the emptied inbox keep a drain that is suspended right now from going on
    // with frames of the closed connection.
    ++m_generation;
    m_inbox.clear();
    m_drainTimer.stop();
    storeApplied();
    if (m_channel != nullptr) {
        QPointer<QWebSocket> socket(std::exchange(m_channel, nullptr));
        socket->disconnect(this);
        if (socket->state() != QAbstractSocket::UnconnectedState) {
            socket->close();
            // The state is read again because close() may finish at once, and then there would be
            // no signal left to wait for.
            if (socket && socket->state() != QAbstractSocket::UnconnectedState) {
                SignalWait wait
                    = SignalWait(m_timing.closeWaitMs).on(socket.data(), &QWebSocket::disconnected);
                co_await wait;
                if (!self) {
                    if (socket) {
                        socket->abort();
                        socket->deleteLater();
                    }
                    co_return;
                }
            }
        }
        if (socket) {
            socket->abort();
            socket->deleteLater();
        }
    }
    m_state = LaneDisplayConnState::idle;
    tell();
}

void LaneDisplayWS::dispose()
{
    if (m_disposed) {
        return;
    }
    // The flag is never cleared, so disposal is final. Set before close(), it silences tell() and
    // blocks new connections, while close() itself ignores it and still stores pending rows and
    // shuts the socket.
    m_disposed = true;
    onMessage = nullptr;
    onLaneReassigned = nullptr;
    onKicked = nullptr;
    close();
}

// ---- inbound ----

void LaneDisplayWS::receiveFrame(const QString& text)
{
    if (m_disposed) {
        return;
    }
    m_lastDataAt = now();
    m_inbox.push_back(Frame { m_generation, text });
    // If a drain is already running, its loop will reach the new frame by itself.
    if (!m_draining) {
        drainInbox();
    }
}

QCoro::Task<> LaneDisplayWS::drainInbox()
{
    QPointer<LaneDisplayWS> self(this);
    // The flag stays set across the waits, which is what keeps messages strictly one after
    // another. handleRaw() catches the exceptions of a bad message, so such a message does not
    // leave the flag set.
    m_draining = true;
    while (!m_inbox.empty()) {
        Frame frame = std::move(m_inbox.front());
        m_inbox.pop_front();
        if (frame.generation != m_generation) {
            continue;
        }
        const QString text = std::move(frame.text);
        co_await handleRaw(text);
        if (!self) {
            co_return;
        }
        if (m_disposed) {
            break;
        }
    }
    m_draining = false;
    // Rows applied during the loop and not yet stored are written here as one batch.
    storeApplied();
}

QCoro::Task<> LaneDisplayWS::handleRaw(QString text)
{
    QPointer<LaneDisplayWS> self(this);
    Json message;
    try {
        // A UTF-16 unit needs at most three bytes in UTF-8, so a text of up to a third of the
        // bound fits without being converted. With a bound of 300, 100 units pass directly and 101
        // are measured.
        const qsizetype bytes
            = text.size() <= m_timing.maxFrameBytes / 3 ? text.size() : text.toUtf8().size();
        if (bytes > m_timing.maxFrameBytes) {
            throw std::length_error(QStringLiteral("frame of %1 bytes is over the %2-byte bound")
                                        .arg(bytes)
                                        .arg(m_timing.maxFrameBytes)
                                        .toStdString());
        }
        const std::string utf8 = text.toStdString();
        message = parseJsonWithinBoundsOrThrow(utf8.data(), utf8.data() + utf8.size(),
            JsonBounds { .maxMembers = display_protocol::kLinkObjectMaxMembers },
            JsonRefusalWords { .notJson = QStringLiteral("not JSON") });
        if (!message.is_object()) {
            throw std::invalid_argument("not a JSON object");
        }
    } catch (const std::exception& e) {
        wsDiag(QStringLiteral("_handleRaw json decode failed: ") + errorText(e));
        co_return;
    }
    QString type;
    std::string failure;
    try {
        type = lane_link_fields::text(message, "type").value_or(QString());
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // A message whose type cannot be read is not dispatched, and one whose handler throws is
    // logged and dropped. Either way the next frame is still handled.
    if (failure.empty()) {
        try {
            co_await handleMessage(type, message);
            co_return;
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    if (!self) {
        co_return;
    }
    wsDiag(QStringLiteral("!! _handleRaw THREW for type=%1: %2\nmsg=%3\n")
               .arg(type, QString::fromStdString(failure), jsonText(message)));
}

void LaneDisplayWS::hand(const Json& message)
{
    if (onMessage) {
        onMessage(message);
    }
}

// The references point into the frame of handleRaw(), which stays suspended until this finishes,
// so they remain valid across the waits.
QCoro::Task<> LaneDisplayWS::handleMessage(const QString& type, const Json& message)
{
    QPointer<LaneDisplayWS> self(this);
    if (type == QLatin1String(display_protocol::kRoleAssigned)) {
        handleRoleAssigned(message);
    } else if (type == QLatin1String(display_protocol::kLaneSnapshot)) {
        co_await acceptSnapshot(message);
    } else if (isSequencedType(type)) {
        handleSequenced(type, message);
    } else if (type == QLatin1String(display_protocol::kSyncCheck)) {
        handleSyncCheck(message);
    } else if (type == QLatin1String(display_protocol::kReassignLane)) {
        handleReassign(message);
    } else if (type == QLatin1String(display_protocol::kKick)) {
        const QString reason = display_protocol::laneKickFromJson(message).reason;
        if (onKicked) {
            onKicked(reason);
        }
        // The owner may destroy the client in its callback. If it has not, close() leaves the
        // state idle with no reconnect scheduled.
        if (!self) {
            co_return;
        }
        co_await close();
    } else if (type == QLatin1String(display_protocol::kPong)) {
        // The arrival stamp is all a pong gives.
    } else if (isPassThroughType(type)) {
        hand(message);
    } else if (type == QLatin1String(display_protocol::kError)) {
        m_lastError = display_protocol::linkRefusalFromJson(message).code;
        tell();
    } else {
        handleUnknown(type, message);
    }
}

void LaneDisplayWS::storeApplied()
{
    if (!m_applied.isEmpty()) {
        // The list is emptied before the write begins, so nothing is stored twice. The task is not
        // awaited, but a QCoro task runs at once up to its first wait: unless the database is
        // locked, the rows are in the table on return, and callers that read or clear the cache
        // next rely on that.
        m_cache.appendAll(std::exchange(m_applied, {}));
    }
}

void LaneDisplayWS::handleSequenced(const QString& type, const Json& message)
{
    const qint64 seq = lane_link_fields::whole(message, "seq", 0);
    // Only the direct successor is applied. At position 10, 11 is taken, while 13 and also a
    // repeated 9 are dropped and answered with a resume request from 10.
    if (seq != m_lastReceivedSeq + 1) {
        wsDiag(QStringLiteral("gap detected: type=%1 incomingSeq=%2 lastReceived=%3 → resume_request")
                   .arg(type)
                   .arg(seq)
                   .arg(m_lastReceivedSeq));
        sendResumeRequest(m_lastReceivedSeq);
        return;
    }
    // The position moves before the owner is called, so a callback that resets it through
    // forgetLaneForReset() is not overwritten afterwards.
    m_lastReceivedSeq = seq;
    m_serverSeq = std::max(m_serverSeq, seq);
    m_lastResumeFromSeq = -1;
    m_applied.append(LaneDisplayCacheRow { m_lane, type, message, seq, m_sessionId });
    hand(message);
    tell();
}

void LaneDisplayWS::handleRoleAssigned(const Json& message)
{
    // Must run before m_sessionId changes and before the cache is compared, so that the comparison
    // sees the newest rows.
    storeApplied();
    const display_protocol::LaneRoleAssigned assigned = display_protocol::laneRoleAssignedFromJson(message);
    const qint64 current = assigned.currentSeq;
    const QString session = assigned.sessionId;
    m_serverSeq = current;
    const std::optional<QString> cached = m_cache.cachedSession(m_lane);
    if (cached && *cached != session) {
        m_cache.clearLane(m_lane);
        m_lastReceivedSeq = 0;
    }
    // A controller behind this client has started its numbering again: at 5 against our 12, the
    // cached rows no longer fit, and the position returns to 0.
    if (m_serverSeq < m_lastReceivedSeq) {
        m_cache.clearLane(m_lane);
        m_lastReceivedSeq = 0;
    }
    m_sessionId = session;
    m_state = LaneDisplayConnState::live;
    // The delay is reset only by a role, not by an open socket, so a controller that accepts and
    // then drops the link keeps being tried at growing intervals.
    m_reconnectAttempts = 0;
    m_hadRole = true;
    hand(message);
    tell();
}

QCoro::Task<> LaneDisplayWS::acceptSnapshot(Json message)
{
    QPointer<LaneDisplayWS> self(this);
    storeApplied();
    const display_protocol::LaneSnapshotStamp stamp = display_protocol::laneSnapshotStampFromJson(message);
    const qint64 seq = stamp.seq;
    const std::optional<QString>& named = stamp.sessionId;
    const int lane = m_lane;
    if (named && !named->isEmpty()) {
        m_sessionId = *named;
    }
    // A snapshot replaces the lane's history, so earlier rows go before it is stored as the new
    // first row. Pending rows were written above so that they are cleared as well.
    m_cache.clearLane(lane);
    const QString snapshotType = QLatin1String(display_protocol::kLaneSnapshot);
    const QString session = m_sessionId;
    co_await m_cache.append(lane, snapshotType, message, seq, session);
    if (!self) {
        co_return;
    }
    // Set without a gap check, even backwards, because the snapshot holds the full state at its
    // own number. The next message expected is seq + 1.
    m_lastReceivedSeq = seq;
    m_serverSeq = std::max(m_serverSeq, seq);
    m_lastResumeFromSeq = -1;
    hand(message);
    tell();
}

void LaneDisplayWS::handleSyncCheck(const Json& message)
{
    const qint64 current = display_protocol::laneSyncCheckFromJson(message).currentSeq;
    wsDiag(QStringLiteral("sync_check received: serverSeq=%1 lastReceived=%2 lane=%3")
               .arg(current)
               .arg(m_lastReceivedSeq)
               .arg(m_lane));
    m_serverSeq = current;
    // At position 10, a current seq of 10 is acknowledged and 12 asks for a resume from 10. A
    // lower one, such as 8, gets no answer; only m_serverSeq records it.
    if (current == m_lastReceivedSeq) {
        send(display_protocol::laneSyncAckToJson({ m_lane, m_lastReceivedSeq }));
    } else if (m_lastReceivedSeq < current) {
        sendResumeRequest(m_lastReceivedSeq);
    }
    tell();
}

void LaneDisplayWS::handleReassign(const Json& message)
{
    storeApplied();
    const int newLane = display_protocol::laneReassignFromJson(message, m_lane).newLane;
    const int oldLane = m_lane;
    m_lane = newLane;
    // Both lanes are cleared: the old one is no longer ours, and rows left under the new one would
    // not match the position 0 set next. The callback runs after this, so the owner finds the new
    // lane already in force.
    m_cache.clearLane(oldLane);
    m_cache.clearLane(newLane);
    m_lastReceivedSeq = 0;
    if (onLaneReassigned) {
        onLaneReassigned(newLane);
    }
    tell();
}

void LaneDisplayWS::handleUnknown(const QString& type, const Json& message)
{
    qint64 seq = 0;
    try {
        seq = lane_link_fields::whole(message, "seq", -1);
    } catch (const std::exception&) {
        return;
    }
    // An unknown message counts only when it is the direct successor; one without a number or out
    // of order is ignored and triggers no resume.
    if (seq < 0 || seq != m_lastReceivedSeq + 1) {
        return;
    }
    wsDiag(QStringLiteral("unknown type \"%1\" at seq=%2 — advancing _lastReceivedSeq to keep sync moving")
               .arg(type)
               .arg(seq));
    // Without this step the link would stall: at position 10, an unknown 11 left uncounted would
    // make 12 a gap, and the resume would bring the same 11 again. No row is stored, so only the
    // position in memory moves.
    m_lastReceivedSeq = seq;
    m_serverSeq = std::max(m_serverSeq, seq);
    m_lastResumeFromSeq = -1;
    tell();
}

} // namespace tarvex::lane_display

#include "moc_lane_display_ws.cpp"
