/*
 * Keeps the table of live target connections and moves data between sockets and lanes.
 * registerLaneSocket enters a socket in m_links and m_laneByTarget under one host-and-port key and
 * subscribes to its signals. Arriving bytes wait for the read round, then pass through
 * readPending, onTargetData and the link's frame reader to handFramed, which gives each parsed
 * object to m_objectHandler. A closed or failed socket goes through onSocketLost, which reads what
 * is left and marks the lane disconnected, leaving its address for the reconnect. The control lock
 * is given back by releaseTarget, closeAllTargetSockets and unlockAllForExit.
 */
#include "range/controller/target_links.h"

#include "range/controller/target_link_log.h"
#include "range/controller/target_socket_io.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/network_environment.h"
#include "platform/readiness_set.h"
#include "platform/signal_wait.h"
#include "range/controller/controller_seams.h"
#include "range/controller/lane_manager.h"
#include "range/controller/lost_lane_hosts.h"
#include "range/controller/stress_counting.h"
#include "range/controller/target_message_router.h"
#include "range/ops/ops_log.h"
#include "target/connection_health.h"
#include "target/device_info.h"
#include "target/mac_address.h"
#include "target/network_scan.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QRegularExpression>
#include <QScopeGuard>

#include <QCoroTimer>

#include <stdexcept>

namespace tarvex::range
{

// Only sets the timers up; nothing ticks until startTimers. The read round gets two callbacks: one
// reads a single target, the other runs m_afterChunk for the round as a whole.
TargetLinks::TargetLinks(LaneManager& lanes, OpsLog& opsLog, target::ConnectionHealth* health,
    target::NetworkScan* scan, StressTestService& stressTest, TargetLinkTiming timing, QObject* parent)
    : QObject(parent)
    , m_lanes(lanes)
    , m_opsLog(opsLog)
    , m_health(health)
    , m_scan(scan)
    , m_stressTest(stressTest)
    , m_timing(timing)
    , m_readiness(std::make_shared<ReadinessSet>())
    , m_readRound(
          std::chrono::milliseconds(timing.readRoundMs), [this](const QString& key) { readPending(key); },
          [this] {
              if (m_afterChunk) {
                  m_afterChunk();
              }
          })
{
    m_autoReconnectTimer.setInterval(m_timing.autoReconnectIntervalMs);
    m_livenessTimer.setInterval(m_timing.livenessIntervalMs);
    // The returned task is not awaited, so a new tick can start while an earlier one is still
    // suspended in a dial.
    connect(&m_autoReconnectTimer, &QTimer::timeout, this, [this] { autoReconnectTick(); });
    connect(&m_livenessTimer, &QTimer::timeout, this, [this] { livenessTick(); });
}

TargetLinks::~TargetLinks()
{
    stopTimers();
    for (const std::shared_ptr<Link>& link : std::as_const(m_links)) {
        // Cancelled before the abort, because aborting a connected socket emits disconnected, and
        // onSocketLost would then change m_links during this loop.
        cancelSubscription(*link);
        if (link->socket) {
            link->socket->abort();
        }
    }
}

void TargetLinks::startTimers()
{
    m_autoReconnectTimer.start();
    targetLinkLog(QStringLiteral("Auto-reconnect timer started (2s interval)"));
    m_livenessTimer.start();
}

void TargetLinks::stopTimers()
{
    m_autoReconnectTimer.stop();
    m_livenessTimer.stop();
}

// The name comes before the address: "Range 2 Lane 12" gives 12 through the LANE pattern, and
// "Target 5" gives 5 through the first digits. Only a missing name or one without digits falls
// through to the address. Digits too large for an int, or an address without four dotted parts,
// give 0. The upper limit is not checked here; registerTargetSocket compares the result with
// LaneManager::kMaxLane.
int TargetLinks::parseLaneNumber(const target::DiscoveredDevice& device)
{
    try {
        if (device.name) {
            static const QRegularExpression kLanePattern(
                QStringLiteral("LANE\\s*(\\d+)"), QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch lane = kLanePattern.match(*device.name);
            if (lane.hasMatch()) {
                bool ok = false;
                const int value = lane.captured(1).toInt(&ok);
                return ok ? value : 0;
            }
            static const QRegularExpression kDigits(QStringLiteral("(\\d+)"));
            const QRegularExpressionMatch digits = kDigits.match(*device.name);
            if (digits.hasMatch()) {
                bool ok = false;
                const int value = digits.captured(1).toInt(&ok);
                return ok ? value : 0;
            }
        }
        const QStringList parts = device.ip.split(QLatin1Char('.'));
        if (parts.size() != 4) {
            return 0;
        }
        bool ok = false;
        int n = parts[3].toInt(&ok);
        if (!ok) {
            n = 0;
        }
        if (parts[0] == QLatin1String("10") && parts[1] == QLatin1String("109")
            && parts[2] == QLatin1String("109")) {
            // Last octet 107 gives lane 7, 45 stays 45 and 100 gives 0.
            return n < 100 ? n : n - 100;
        }
        if (parts[0] == QLatin1String("192") && parts[1] == QLatin1String("168")) {
            // Only 100 to 250 is shifted: 112 gives 12 and 250 gives 150, while 99 and 251 stay as
            // they are.
            return n >= 100 && n <= 250 ? n - 100 : n;
        }
        return n;
    } catch (...) {
        return 0;
    }
}

// The MAC comes first because it stays the same when the target moves to another address. Without
// one the target's address is used, and an unknown lane gives an empty string.
QString TargetLinks::targetIdForLane(int lane) const
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr) {
        return {};
    }
    if (state->deviceInfo && state->deviceInfo->mac && !state->deviceInfo->mac->isEmpty()) {
        return *state->deviceInfo->mac;
    }
    return state->targetIp.value_or(QString());
}

// The argument is the full key used by registerLaneSocket, port included. A lost target still has
// its entry, since unregisterLaneSocket keeps it; releaseTarget and closeAllTargetSockets remove
// it.
std::optional<int> TargetLinks::laneForIp(const QString& targetKey) const
{
    const auto it = m_laneByTarget.constFind(targetKey);
    if (it == m_laneByTarget.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

QSet<QString> TargetLinks::protectedHosts() const
{
    QSet<QString> hosts;
    for (auto it = m_links.constBegin(); it != m_links.constEnd(); ++it) {
        // Entered both as the full key and as the bare host, so a lookup in either form matches.
        hosts.insert(it.key());
        hosts.insert(targetKeyHost(it.key()));
    }
    // Targets still being dialled are included, because a second connection would draw their
    // handshake replies away.
    for (auto it = m_admitting.constBegin(); it != m_admitting.constEnd(); ++it) {
        hosts.insert(it.key());
        hosts.insert(targetKeyHost(it.key()));
    }
    hosts.unite(lostLaneTargetHosts(m_lanes));
    hosts.unite(connectedLaneLinkAddresses(m_lanes));
    return hosts;
}

// Null both when there is no link and when the link's socket has already been deleted.
TargetSocket* TargetLinks::socketFor(const QString& targetKey) const
{
    const auto it = m_links.constFind(targetKey);
    return it == m_links.constEnd() ? nullptr : (*it)->socket.data();
}

void TargetLinks::destroySocket(TargetSocket* socket)
{
    if (socket == nullptr) {
        return;
    }
    // The order matters: with the signals cut first, the abort cannot come back as a lost socket.
    // Deletion is deferred because this also runs inside handlers of the socket's own signals. The
    // abort discards unsent bytes, so a caller that needs them delivered must flush or wait
    // beforehand.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

// Disconnects just the handlers recorded on this link; the socket itself stays open.
void TargetLinks::cancelSubscription(Link& link)
{
    for (const QMetaObject::Connection& connection : std::as_const(link.connections)) {
        QObject::disconnect(connection);
    }
    link.connections.clear();
}

// Takes over a connected, non-null socket for the lane and replaces any link under the same key.
// Call deliverHandshake right after it, without a co_await in between, so the handshake's
// leftovers enter the new reader before newer bytes.
void TargetLinks::registerLaneSocket(const QString& targetKey, TargetSocket* socket, int lane)
{
    // Bytes waiting on an old link are read while that link and its reader are still in place.
    m_readRound.readNowFor(targetKey);
    if (const auto old = m_links.constFind(targetKey); old != m_links.constEnd()) {
        cancelSubscription(**old);
        // The same socket may be registered again, and must then survive.
        if ((*old)->socket && (*old)->socket != socket) {
            destroySocket((*old)->socket);
        }
    }
    // A fresh link brings its own frame reader, so half an object from the old connection is never
    // joined to bytes of the new one.
    auto link = std::make_shared<Link>();
    link->socket = socket;
    link->lastSeenMs = targetLinkMillis();
    socket->setParent(this);
    m_links.insert(targetKey, link);
    m_laneByTarget.insert(targetKey, lane);
    const QString key = targetKey;
    // Read in a round with every other target heard from in this pass of the loop: one commit for
    // all their shots instead of one per target. Until the round the bytes wait in the socket, so
    // nothing of them reaches a lane, a screen or the loop's other work before their commit.
    link->connections.append(connect(socket, &TargetSocket::readyRead, this, [this, key] {
        m_readRound.heard(key);
        // Someone is waiting for a reply from this target, so its bytes are read now and not at
        // the next round.
        if (m_awaitedReplies.contains(key)) {
            m_readRound.readNowFor(key);
        }
    }));
    link->connections.append(connect(socket, &TargetSocket::disconnected, this, [this, key] {
        targetLinkLog(QStringLiteral("Socket closed for %1").arg(key));
        onSocketLost(key);
    }));
    // One failure can raise both errorOccurred and disconnected. The first handler to run cancels
    // the link's subscriptions, so the loss is recorded once. The error text is read before
    // onSocketLost gives the socket up.
    link->connections.append(connect(socket, &TargetSocket::errorOccurred, this, [this, key, socket] {
        targetLinkLog(QStringLiteral("Socket error for %1: %2").arg(key, socket->errorString()));
        onSocketLost(key);
    }));
    targetLinkLog(QStringLiteral("Registered socket for lane %1 (%2)").arg(lane).arg(key));
    // Bytes that came after the handshake's last read belong to the line reader.
    if (socket->bytesAvailable() > 0) {
        // No further readyRead is certain for bytes already buffered, so a read is scheduled. It
        // is queued so that the caller's deliverHandshake runs first; reading here would put these
        // bytes ahead of older ones.
        QMetaObject::invokeMethod(
            this,
            [this, key] {
                // Looked up again, as the link may have been dropped or its bytes read by the time
                // the queued call runs.
                const auto it = m_links.constFind(key);
                if (it != m_links.constEnd() && (*it)->socket && (*it)->socket->bytesAvailable() > 0) {
                    onTargetData(key, (*it)->socket->readAll());
                }
            },
            Qt::QueuedConnection);
    }
}

void TargetLinks::onSocketLost(const QString& targetKey)
{
    // What it sent before it went is read as it would have been.
    m_readRound.readNowFor(targetKey);
    // Looked up only after the read above, whose handlers may change the links. The socket pointer
    // is copied because unregisterLaneSocket removes the link that holds it.
    const auto it = m_links.constFind(targetKey);
    QPointer<TargetSocket> socket = it != m_links.constEnd() ? (*it)->socket : QPointer<TargetSocket>();
    unregisterLaneSocket(targetKey);
    if (socket) {
        destroySocket(socket);
    }
}

// Records the loss on the lane and in the logs, then drops the link. It does not close the socket;
// onSocketLost does that afterwards.
void TargetLinks::unregisterLaneSocket(const QString& targetKey)
{
    m_readRound.readNowFor(targetKey);
    if (const auto laneIt = m_laneByTarget.constFind(targetKey); laneIt != m_laneByTarget.constEnd()) {
        const int lane = *laneIt;
        const LaneState* state = m_lanes.lanePointer(lane);
        // Signal strength and session state are taken before the update below writes 0 over the
        // strength, so the logs get the last measured value.
        std::optional<int> lastRssi;
        if (state != nullptr && state->rssi.has_value()) {
            lastRssi = static_cast<int>(state->rssi.value());
        }
        const bool sessionActive = state != nullptr && state->isSessionActive;
        // targetIp is left untouched: autoReconnectTick picks its lanes by a missing connection
        // together with a remaining address.
        m_lanes.updateLane(lane, [](const LaneState& current) {
            LaneChanges c;
            c.connected = false;
            c.targetIdentified = false;
            c.rssi = 0;
            c.statusMessage = QStringLiteral("Disconnected - reconnecting...");
            return current.with(c);
        });
        if (m_health) {
            const auto ids = m_competitionIds ? m_competitionIds()
                                              : std::pair<std::optional<QString>, std::optional<QString>>();
            m_health->logDisconnect(lane, ids.first, lastRssi, ids.second, sessionActive);
        }
        m_opsLog.logTargetDisconnected(lane, targetKeyHost(targetKey), lastRssi);
        if (m_stressTest.isRunning()) {
            countStressDisconnect(m_stressTest, m_opsLog, lane);
        }
        targetLinkLog(QStringLiteral("Lane %1 DISCONNECTED (%2) - will auto-reconnect").arg(lane).arg(targetKey));
    }
    if (const auto it = m_links.constFind(targetKey); it != m_links.constEnd()) {
        cancelSubscription(**it);
    }
    m_links.remove(targetKey);
    // Attempts are counted afresh from this loss, so the search for a moved target again begins at
    // the fifth.
    m_reconnectAttempts.remove(targetKey);
    Q_EMIT changed();
}

void TargetLinks::onTargetData(const QString& targetKey, const QByteArray& bytes)
{
    const auto laneIt = m_laneByTarget.constFind(targetKey);
    const auto linkIt = m_links.constFind(targetKey);
    if (laneIt == m_laneByTarget.constEnd() || linkIt == m_links.constEnd()) {
        return;
    }
    // A copy of the shared pointer keeps the link and its reader alive even if a handler drops the
    // link while the objects are handed on.
    const std::shared_ptr<Link> link = *linkIt;
    link->lastSeenMs = targetLinkMillis();
    handFramed(targetKey, *laneIt, link->reader.appendBytes(bytes));
}

// Passes on what the handshake read but did not use: first the complete shots, then the unfinished
// text. Without a registered link it returns with the handshake untouched.
void TargetLinks::deliverHandshake(const QString& targetKey, Handshake& handshake)
{
    const auto laneIt = m_laneByTarget.constFind(targetKey);
    const auto linkIt = m_links.constFind(targetKey);
    if (laneIt == m_laneByTarget.constEnd() || linkIt == m_links.constEnd()) {
        return;
    }
    const int lane = *laneIt;
    const std::shared_ptr<Link> link = *linkIt;
    const QString pending = handshake.collector.takePending();
    if (handshake.shots.empty() && pending.isEmpty()) {
        return;
    }
    if (!handshake.shots.empty()) {
        targetLinkLog(QStringLiteral("%1 shot(s) of %2 arrived while it was admitted: handed on")
                    .arg(handshake.shots.size())
                    .arg(targetKey));
    }
    TargetFrameReader::Result early;
    for (Json& shot : handshake.shots) {
        // Shots are turned back into text because handFramed parses text; they then take the same
        // path as objects read later.
        early.objects.push_back(FramedObject { QString::fromStdString(shot.dump()), false });
    }
    handshake.shots.clear();
    // The tail goes into the link's own reader. If the handshake ended in the middle of an object,
    // the next bytes from the socket complete it there.
    TargetFrameReader::Result rest = link->reader.appendText(pending);
    early.dropped = rest.dropped;
    for (FramedObject& object : rest.objects) {
        early.objects.push_back(std::move(object));
    }
    handFramed(targetKey, lane, std::move(early));
}

void TargetLinks::handFramed(const QString& targetKey, int lane, TargetFrameReader::Result framed)
{
    if (framed.dropped > 0) {
        targetLinkLog(QStringLiteral("Receive buffer of %1 over %2 characters: dropped %3 characters")
                    .arg(targetKey)
                    .arg(TargetFrameReader::kBufferLimit)
                    .arg(framed.dropped));
    }
    for (const FramedObject& object : framed.objects) {
        // The try covers one object, so a bad one is logged and the rest of the batch is still
        // handled. Exceptions thrown by m_objectHandler are caught here too.
        try {
            const Json value = parseJson(object.text);
            // Valid JSON that is not an object, such as a number or an array, is refused as well.
            if (value.is_discarded() || !value.is_object()) {
                throw std::invalid_argument("not a JSON object");
            }
            if (m_objectHandler) {
                m_objectHandler(targetKey, lane, value, object.relayMark);
            }
        } catch (const std::exception& e) {
            targetLinkLog(QStringLiteral("JSON parse error: ") + errorText(e));
            targetLinkLog(QStringLiteral("Problematic JSON: ") + object.text);
        }
    }
    // During a read round this call is left to the round's own callback, so it is not repeated for
    // each target. Data handed on outside a round, as by deliverHandshake, triggers it here.
    if (m_afterChunk && !m_readRound.inRound()) {
        m_afterChunk();
    }
}

void TargetLinks::readPending(const QString& targetKey)
{
    // The key was noted when bytes arrived; by the time of the round the link may be gone or
    // already read.
    const auto it = m_links.constFind(targetKey);
    if (it != m_links.constEnd() && (*it)->socket && (*it)->socket->bytesAvailable() > 0) {
        onTargetData(targetKey, (*it)->socket->readAll());
    }
}

void TargetLinks::readArrivedNow(const QString& targetKey)
{
    const auto it = m_links.constFind(targetKey);
    if (it == m_links.constEnd() || !(*it)->socket) {
        return;
    }
    // Takes in what the kernel holds and tells the read round, which then reads it at once.
    (*it)->socket->readArrived();
    m_readRound.readNowFor(targetKey);
}

// While the count is above zero, readyRead for this target is read at once. Waits may overlap, so
// each call needs its own endAwaitedReply.
void TargetLinks::beginAwaitedReply(const QString& targetKey)
{
    ++m_awaitedReplies[targetKey];
}

void TargetLinks::endAwaitedReply(const QString& targetKey)
{
    // Uses find so that an end without a beginning creates no entry. With two waits open, the
    // first end leaves 1 and immediate reading continues.
    const auto it = m_awaitedReplies.find(targetKey);
    if (it != m_awaitedReplies.end() && --*it <= 0) {
        m_awaitedReplies.erase(it);
    }
}

void TargetLinks::readArrivedFromLane(int lane)
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state != nullptr && state->targetIp) {
        readArrivedNow(*state->targetIp);
    }
}

// Finds the link through the lane's current targetIp. True means the command was written to the
// socket, not that the target answered. After a failed write the link stays; removing it is left
// to the socket's signals or livenessTick.
bool TargetLinks::sendToLane(int lane, const Json& command)
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr || !state->targetIp) {
        return false;
    }
    const auto it = m_links.constFind(*state->targetIp);
    if (it == m_links.constEnd() || !(*it)->socket) {
        return false;
    }
    QString error;
    if (!writeTargetCommand((*it)->socket, command, &error)) {
        targetLinkLog(QStringLiteral("Failed to send to lane %1: %2").arg(lane).arg(error));
        return false;
    }
    targetLinkLog(QStringLiteral("Sent to lane %1: %2").arg(lane).arg(targetCommandText(command)));
    return true;
}

// Writes the bytes exactly as given, so the caller supplies any line ending. It logs nothing and
// tells a missing connection from a failed write; error is filled only for the latter.
TargetLinks::LineWrite TargetLinks::writeLineToLane(int lane, const QByteArray& line, QString* error)
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr || !state->targetIp) {
        return LineWrite::noConnection;
    }
    const auto it = m_links.constFind(*state->targetIp);
    if (it == m_links.constEnd() || !(*it)->socket
        || (*it)->socket->state() != QAbstractSocket::ConnectedState) {
        return LineWrite::noConnection;
    }
    // A count of zero or more means the socket accepted the bytes, which may still be waiting to
    // go out.
    if ((*it)->socket->write(line) < 0) {
        if (error != nullptr) {
            *error = (*it)->socket->errorString();
        }
        return LineWrite::failed;
    }
    return LineWrite::written;
}

bool TargetLinks::sendToIp(const QString& targetKey, const Json& command)
{
    const auto it = m_links.constFind(targetKey);
    if (it == m_links.constEnd() || !(*it)->socket) {
        return false;
    }
    QString error;
    if (!writeTargetCommand((*it)->socket, command, &error)) {
        targetLinkLog(QStringLiteral("Failed to send to %1: %2").arg(targetKey, error));
        return false;
    }
    targetLinkLog(QStringLiteral("Sent to %1: %2").arg(targetKey, targetCommandText(command)));
    return true;
}

// Returns how many links accepted the command. One failed write is logged and does not stop the
// others.
int TargetLinks::sendToLanes(const Json& command)
{
    int sent = 0;
    for (auto it = m_links.constBegin(); it != m_links.constEnd(); ++it) {
        QString error;
        if (writeTargetCommand((*it)->socket, command, &error)) {
            ++sent;
        } else {
            targetLinkLog(QStringLiteral("Failed to send to %1: %2").arg(it.key(), error));
        }
    }
    targetLinkLog(QStringLiteral("Sent command to %1 lanes").arg(sent));
    return sent;
}

QCoro::Task<> TargetLinks::releaseTarget(QString targetKey)
{
    QPointer<TargetLinks> self(this);
    const auto it = m_links.constFind(targetKey);
    QPointer<TargetSocket> socket;
    if (it != m_links.constEnd()) {
        // Cancelled first, so that closing the link on purpose is not logged as a disconnect.
        cancelSubscription(**it);
        socket = (*it)->socket;
    }
    if (socket && writeTargetCommand(socket, Json { { "CTRL_UNLOCK", 1 } })) {
        // Gives the unlock time to leave, since destroySocket discards unsent bytes. The link
        // stays in m_links during the wait, and this object or the socket may be gone afterwards,
        // so both are checked.
        co_await SignalWait(m_timing.releaseWaitMs).on(socket.data(), &QObject::destroyed);
        if (!self) {
            co_return;
        }
    }
    if (socket) {
        destroySocket(socket);
    }
    m_links.remove(targetKey);
    // Read before the entry is removed, as the lane is still needed to mark it disconnected.
    const std::optional<int> lane = laneForIp(targetKey);
    m_laneByTarget.remove(targetKey);
    if (lane) {
        m_lanes.setLaneConnected(*lane, false);
    }
    Q_EMIT changed();
    targetLinkLog(QStringLiteral("Closed socket for %1").arg(targetKey));
}

void TargetLinks::closeAllTargetSockets()
{
    // Bytes already received are handled while their links and lanes can still be looked up.
    m_readRound.flush();
    const auto links = m_links;
    // The unlocks go out in a pass of their own, so each target has been sent one before the first
    // socket is closed.
    for (const std::shared_ptr<Link>& link : links) {
        writeTargetCommand(link->socket, Json { { "CTRL_UNLOCK", 1 } });
    }
    for (const std::shared_ptr<Link>& link : links) {
        cancelSubscription(*link);
        if (link->socket) {
            // Pushes the unlock out to the system before destroySocket aborts the connection.
            link->socket->flush();
            destroySocket(link->socket);
        }
    }
    m_links.clear();
    m_laneByTarget.clear();
    Q_EMIT changed();
    targetLinkLog(QStringLiteral("All sockets closed"));
}

// Sends the unlocks and waits until they have left or exitFlushMs has passed. Sockets and links
// stay in place, so closing them is a separate step.
QCoro::Task<> TargetLinks::unlockAllForExit()
{
    QPointer<TargetLinks> self(this);
    QList<QPointer<TargetSocket>> sockets;
    for (const std::shared_ptr<Link>& link : std::as_const(m_links)) {
        if (link->socket && writeTargetCommand(link->socket, Json { { "CTRL_UNLOCK", 1 } })) {
            link->socket->flush();
            sockets.append(link->socket);
        }
    }
    QDeadlineTimer deadline(m_timing.exitFlushMs);
    while (true) {
        // A socket is no longer waited for once it is deleted, drained or not connected.
        sockets.removeIf([](const QPointer<TargetSocket>& socket) {
            return !socket || socket->bytesToWrite() == 0
                || socket->state() != QAbstractSocket::ConnectedState;
        });
        const qint64 remaining = deadline.remainingTime();
        if (sockets.isEmpty() || remaining <= 0) {
            co_return;
        }
        // A short poll: the flushes of every socket are waited for together.
        co_await QCoro::sleepFor(std::chrono::milliseconds(std::min<qint64>(remaining, 5)));
        if (!self) {
            co_return;
        }
    }
}

// Recounts the figures from the lanes on each call, so no running totals can drift. A lane's shots
// are its match and sighting shots together.
void TargetLinks::countLiveFigures()
{
    int configured = 0;
    int connected = 0;
    int displays = 0;
    int active = 0;
    int shots = 0;
    for (const LaneState& lane : m_lanes.getConfiguredLanes()) {
        ++configured;
        connected += lane.connected ? 1 : 0;
        displays += lane.displayConnected ? 1 : 0;
        active += lane.isSessionActive ? 1 : 0;
        shots += static_cast<int>(lane.matchShots.size() + lane.sightingShots.size());
    }
    // setLiveCounts takes the TV figures along with the lane figures, so those the log already
    // holds are read and passed back unchanged. The configured count is passed twice, the second
    // time just before the connected displays.
    const OpsSummary figures = m_opsLog.logFigures();
    m_opsLog.setLiveCounts(
        configured, connected, configured, displays, figures.tvTotal, figures.tvConnected, active, shots);
}

} // namespace tarvex::range

#include "moc_target_links.cpp"
