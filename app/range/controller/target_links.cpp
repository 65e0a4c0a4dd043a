#include "range/controller/target_links.h"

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

namespace
{

constexpr const char* kTargetLinksTag = "ControllerService";

void linkLog(const QString& text)
{
    debugLog(kTargetLinksTag, text);
}

QString commandText(const Json& command)
{
    return QString::fromStdString(command.dump());
}

qint64 epochMillis()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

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
    connect(&m_autoReconnectTimer, &QTimer::timeout, this, [this] { autoReconnectTick(); });
    connect(&m_livenessTimer, &QTimer::timeout, this, [this] { livenessTick(); });
}

TargetLinks::~TargetLinks()
{
    stopTimers();
    for (const std::shared_ptr<Link>& link : std::as_const(m_links)) {
        cancelSubscription(*link);
        if (link->socket) {
            link->socket->abort();
        }
    }
}

void TargetLinks::startTimers()
{
    m_autoReconnectTimer.start();
    linkLog(QStringLiteral("Auto-reconnect timer started (2s interval)"));
    m_livenessTimer.start();
}

void TargetLinks::stopTimers()
{
    m_autoReconnectTimer.stop();
    m_livenessTimer.stop();
}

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
            return n < 100 ? n : n - 100;
        }
        if (parts[0] == QLatin1String("192") && parts[1] == QLatin1String("168")) {
            return n >= 100 && n <= 250 ? n - 100 : n;
        }
        return n;
    } catch (...) {
        return 0;
    }
}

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
        hosts.insert(it.key());
        hosts.insert(targetKeyHost(it.key()));
    }
    for (auto it = m_admitting.constBegin(); it != m_admitting.constEnd(); ++it) {
        hosts.insert(it.key());
        hosts.insert(targetKeyHost(it.key()));
    }
    hosts.unite(lostLaneTargetHosts(m_lanes));
    return hosts;
}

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
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void TargetLinks::cancelSubscription(Link& link)
{
    for (const QMetaObject::Connection& connection : std::as_const(link.connections)) {
        QObject::disconnect(connection);
    }
    link.connections.clear();
}

QCoro::Task<Json> TargetLinks::echoWindow(
    QPointer<TargetSocket> socket, QString parseErrorPrefix, std::shared_ptr<Handshake> handshake)
{
    Json reply = Json::object();
    QString ignored;
    writeTargetCommand(socket.data(), Json { { "ECHO", 1 } }, &ignored);
    co_await readTargetUntil(socket, QDeadlineTimer(m_timing.echoWindowMs), [&](const QByteArray& bytes) {
        QString error;
        for (Json& object : handshake->collector.append(bytes, &error)) {
            if (TargetMessageRouter::isShotObject(object)) {
                handshake->shots.push_back(std::move(object));
                continue;
            }
            for (auto it = object.begin(); it != object.end(); ++it) {
                reply[it.key()] = it.value();
            }
        }
        if (!error.isEmpty()) {
            linkLog(parseErrorPrefix + error);
        }
        return false;
    });
    co_return reply;
}

QCoro::Task<std::optional<Json>> TargetLinks::sendAndAwaitAck(
    QPointer<TargetSocket> socket, Json command, QString ackName, std::shared_ptr<Handshake> handshake)
{
    std::optional<Json> reply;
    const std::string wanted = ackName.toStdString();
    if (!writeTargetCommand(socket.data(), command)) {
        co_return std::nullopt;
    }
    co_await readTargetUntil(socket, QDeadlineTimer(m_timing.ackTimeoutMs), [&](const QByteArray& bytes) {
        // The whole chunk is read: a shot behind the reply in the same read is kept too.
        for (Json& object : handshake->collector.append(bytes)) {
            if (TargetMessageRouter::isShotObject(object)) {
                handshake->shots.push_back(std::move(object));
                continue;
            }
            const auto ack = object.find("ACK");
            if (ack == object.end() || !ack->is_string()) {
                continue;
            }
            if (!reply && ack->get_ref<const std::string&>() == wanted) {
                reply = std::move(object);
            } else if (ack->get_ref<const std::string&>() == "CTRL_LOCK") {
                handshake->lateLock = std::move(object);
            }
        }
        return reply.has_value();
    });
    co_return reply;
}

QCoro::Task<TargetLinks::LockOutcome> TargetLinks::acquireCtrlLock(
    QPointer<TargetSocket> socket, std::shared_ptr<Handshake> handshake)
{
    QPointer<TargetLinks> self(this);
    const auto granted = [](const std::optional<Json>& reply) {
        return reply && reply->contains("OK") && (*reply)["OK"].is_boolean() && (*reply)["OK"].get<bool>();
    };
    const auto lockedByOwner = [](const std::optional<Json>& reply) {
        if (!reply || !reply->is_object()) {
            return false;
        }
        const auto locked = reply->find("CTRL_LOCKED");
        return locked != reply->end() && locked->is_boolean() && locked->get<bool>();
    };
    // Commands and names as locals: GCC cannot keep array temporaries across a co_await.
    const Json lockCommand { { "CTRL_LOCK", 1 } };
    const Json statusCommand { { "CTRL_STATUS", 1 } };
    const Json unlockCommand { { "CTRL_UNLOCK", 1 } };
    const QString lockName = QStringLiteral("CTRL_LOCK");
    const QString statusName = QStringLiteral("CTRL_STATUS");
    const QString unlockName = QStringLiteral("CTRL_UNLOCK");
    const std::optional<Json> lock = co_await sendAndAwaitAck(socket, lockCommand, lockName, handshake);
    if (!self) {
        co_return LockOutcome::refused;
    }
    if (granted(lock)) {
        co_return LockOutcome::granted;
    }
    const std::optional<Json> status = co_await sendAndAwaitAck(socket, statusCommand, statusName, handshake);
    if (!self) {
        co_return LockOutcome::refused;
    }
    // The grant came after its window, during the status's: the target is ours, and its status
    // then says locked, by us, which must not be read as another controller's lock.
    if (!lock && granted(handshake->lateLock)) {
        co_return LockOutcome::granted;
    }
    if (status && isStaleLockReply(*status)) {
        linkLog(QStringLiteral("CTRL_LOCK rejected but owner is gone (grace) — reclaiming stale lock"));
        co_await sendAndAwaitAck(socket, unlockCommand, unlockName, handshake);
        if (!self) {
            co_return LockOutcome::refused;
        }
        const std::optional<Json> again = co_await sendAndAwaitAck(socket, lockCommand, lockName, handshake);
        if (!self) {
            co_return LockOutcome::refused;
        }
        co_return granted(again) ? LockOutcome::granted : LockOutcome::refused;
    }
    // Only a target that says another controller holds it is waited for; one that never answers
    // the lock cannot be run at all.
    if (!lock && !lockedByOwner(status)) {
        co_return LockOutcome::unanswered;
    }
    co_return LockOutcome::refused;
}

void TargetLinks::sendSyncTime(TargetSocket* socket, const QString& label)
{
    const qint64 t = epochMillis();
    writeTargetCommand(socket, Json { { "SYNC_TIME", t } });
    linkLog(QStringLiteral("SYNC_TIME sent to %1: %2").arg(label).arg(t));
}

QCoro::Task<bool> TargetLinks::registerTargetSocket(
    target::DiscoveredDevice device, std::optional<int> laneOverride, UserMessage onUserMessage)
{
    QPointer<TargetLinks> self(this);
    const QString key = target::hostPortLabel(device.ip, device.port);
    const QString label
        = device.name && !device.name->isEmpty() ? *device.name : target::laneLabelForIp(device.ip);
    // From the dial on the target is this controller's: a scan's probe would open a second
    // connection, and a target answers on the connection that asked last, so the admission's
    // ECHO or lock reply would go to the probe and the lane would fail to connect.
    ++m_admitting[key];
    const auto admitted = qScopeGuard([self, key] {
        if (self && --self->m_admitting[key] <= 0) {
            self->m_admitting.remove(key);
        }
    });
    QPointer<TargetSocket> socket = new TargetSocket(m_readiness, this);
    try {
        const QString error = co_await openTargetSocket(
            socket, device.ip, static_cast<quint16>(device.port), m_timing.connectTimeoutMs);
        if (!self) {
            co_return false;
        }
        if (!error.isEmpty()) {
            throw std::runtime_error(error.toStdString());
        }
        const int lane = laneOverride.value_or(parseLaneNumber(device));
        if (lane < 0 || lane > LaneManager::kMaxLane) {
            linkLog(QStringLiteral("Invalid lane number (%1) for %2").arg(lane).arg(label));
            destroySocket(socket);
            co_return false;
        }
        if (m_links.contains(key)) {
            linkLog(QStringLiteral("Device %1 already connected, updating lane").arg(key));
            destroySocket(socket);
            m_lanes.setLaneConnected(lane, true);
            co_return true;
        }
        linkLog(QStringLiteral("Connecting %1 as Lane %2").arg(label).arg(lane));
        const QString echoErrorPrefix = QStringLiteral("ECHO parse error: ");
        auto handshake = std::make_shared<Handshake>();
        const Json reply = co_await echoWindow(socket, echoErrorPrefix, handshake);
        if (!self) {
            co_return false;
        }
        linkLog(QStringLiteral("ECHO response for %1: %2").arg(label, commandText(reply)));
        if (reply.empty() || !socket) {
            destroySocket(socket);
            co_return false;
        }
        if (const auto model = reply.find("MODEL"); model != reply.end()) {
            if (!model->is_number_integer() && !model->is_number_unsigned()) {
                throw std::invalid_argument("MODEL is not an integer");
            }
            const qint64 number = model->get<qint64>();
            if (m_selectedRange && !isModelCompatible(number, *m_selectedRange)) {
                const QString range = rangeLabel(*m_selectedRange);
                linkLog(QStringLiteral("Connection rejected - Model %1 incompatible with %2")
                            .arg(number)
                            .arg(range));
                destroySocket(socket);
                if (onUserMessage) {
                    onUserMessage(
                        QStringLiteral("Incompatible Target Model\n\n%1 is not compatible with %2.\n\n"
                                       "Please select the correct range type or use a compatible target.")
                            .arg(targetModelLabel(number), range));
                }
                co_return false;
            }
        }
        const LockOutcome lock = co_await acquireCtrlLock(socket, handshake);
        if (!self) {
            co_return false;
        }
        if (lock == LockOutcome::unanswered && socket) {
            destroySocket(socket);
            linkLog(QStringLiteral("CTRL_LOCK unanswered by %1").arg(label));
            if (onUserMessage) {
                onUserMessage(QStringLiteral(
                    "no reply to the range lock: this target cannot be run by the controller"));
            }
            co_return false;
        }
        if (lock != LockOutcome::granted || !socket) {
            destroySocket(socket);
            linkLog(QStringLiteral("CTRL_LOCK rejected for %1").arg(label));
            if (onUserMessage) {
                onUserMessage(
                    QStringLiteral("Target still locked by the previous session.\n\n"
                                   "Wait up to 2 minutes for it to release, or power-cycle the target."));
            }
            co_return false;
        }
        linkLog(QStringLiteral("CTRL_LOCK acquired for %1").arg(label));
        sendSyncTime(socket, label);
        const TargetMotorSettings motor = readMotorSettings(reply);
        linkLog(QStringLiteral("Motor config for %1: ").arg(label) + motorSettingsText(motor));
        auto info
            = std::make_shared<const target::DeviceInfo>(target::DeviceInfo::fromEcho(reply, device.ip));
        const bool existed = m_lanes.hasLane(lane);
        if (!existed) {
            m_lanes.addOrUpdateLane(lane, key);
        }
        m_lanes.updateLane(lane, [&](const LaneState& state) {
            LaneChanges c;
            if (existed) {
                c.targetIp = key;
            }
            c.connected = true;
            c.targetIdentified = true;
            c.deviceInfo = info;
            c.motorSettings = motor;
            return state.with(c);
        });
        registerLaneSocket(key, socket, lane);
        m_opsLog.logTargetConnected(lane, device.ip);
        linkLog(QStringLiteral("Connected to %1 (%2) as Lane %3").arg(label, device.ip).arg(lane));
        deliverHandshake(key, *handshake);
        co_return true;
    } catch (const std::exception& e) {
        if (self) {
            destroySocket(socket);
        }
        linkLog(QStringLiteral("Failed to connect to %1: %2").arg(device.ip, errorText(e)));
        co_return false;
    }
}

void TargetLinks::registerLaneSocket(const QString& targetKey, TargetSocket* socket, int lane)
{
    m_readRound.readNowFor(targetKey);
    if (const auto old = m_links.constFind(targetKey); old != m_links.constEnd()) {
        cancelSubscription(**old);
        if ((*old)->socket && (*old)->socket != socket) {
            destroySocket((*old)->socket);
        }
    }
    auto link = std::make_shared<Link>();
    link->socket = socket;
    link->lastSeenMs = epochMillis();
    socket->setParent(this);
    m_links.insert(targetKey, link);
    m_laneByTarget.insert(targetKey, lane);
    const QString key = targetKey;
    // Read in a round with every other target heard from in this pass of the loop: one commit for
    // all their shots instead of one per target. Until the round the bytes wait in the socket, so
    // nothing of them reaches a lane, a screen or the loop's other work before their commit.
    link->connections.append(connect(socket, &TargetSocket::readyRead, this, [this, key] {
        m_readRound.heard(key);
        if (m_awaitedReplies.contains(key)) {
            m_readRound.readNowFor(key);
        }
    }));
    link->connections.append(connect(socket, &TargetSocket::disconnected, this, [this, key] {
        linkLog(QStringLiteral("Socket closed for %1").arg(key));
        onSocketLost(key);
    }));
    link->connections.append(connect(socket, &TargetSocket::errorOccurred, this, [this, key, socket] {
        linkLog(QStringLiteral("Socket error for %1: %2").arg(key, socket->errorString()));
        onSocketLost(key);
    }));
    linkLog(QStringLiteral("Registered socket for lane %1 (%2)").arg(lane).arg(key));
    // Bytes that came after the handshake's last read belong to the line reader.
    if (socket->bytesAvailable() > 0) {
        QMetaObject::invokeMethod(
            this,
            [this, key] {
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
    const auto it = m_links.constFind(targetKey);
    QPointer<TargetSocket> socket = it != m_links.constEnd() ? (*it)->socket : QPointer<TargetSocket>();
    unregisterLaneSocket(targetKey);
    if (socket) {
        destroySocket(socket);
    }
}

void TargetLinks::unregisterLaneSocket(const QString& targetKey)
{
    m_readRound.readNowFor(targetKey);
    if (const auto laneIt = m_laneByTarget.constFind(targetKey); laneIt != m_laneByTarget.constEnd()) {
        const int lane = *laneIt;
        const LaneState* state = m_lanes.lanePointer(lane);
        std::optional<int> lastRssi;
        if (state != nullptr && state->rssi.has_value()) {
            lastRssi = static_cast<int>(state->rssi.value());
        }
        const bool sessionActive = state != nullptr && state->isSessionActive;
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
        linkLog(QStringLiteral("Lane %1 DISCONNECTED (%2) - will auto-reconnect").arg(lane).arg(targetKey));
    }
    if (const auto it = m_links.constFind(targetKey); it != m_links.constEnd()) {
        cancelSubscription(**it);
    }
    m_links.remove(targetKey);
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
    const std::shared_ptr<Link> link = *linkIt;
    link->lastSeenMs = epochMillis();
    handFramed(targetKey, *laneIt, link->reader.appendBytes(bytes));
}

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
        linkLog(QStringLiteral("%1 shot(s) of %2 arrived while it was admitted: handed on")
                    .arg(handshake.shots.size())
                    .arg(targetKey));
    }
    TargetFrameReader::Result early;
    for (Json& shot : handshake.shots) {
        early.objects.push_back(FramedObject { QString::fromStdString(shot.dump()), false });
    }
    handshake.shots.clear();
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
        linkLog(QStringLiteral("Receive buffer of %1 over %2 characters: dropped %3 characters")
                    .arg(targetKey)
                    .arg(TargetFrameReader::kBufferLimit)
                    .arg(framed.dropped));
    }
    for (const FramedObject& object : framed.objects) {
        try {
            const Json value = parseJson(object.text);
            if (value.is_discarded() || !value.is_object()) {
                throw std::invalid_argument("not a JSON object");
            }
            if (m_objectHandler) {
                m_objectHandler(targetKey, lane, value, object.relayMark);
            }
        } catch (const std::exception& e) {
            linkLog(QStringLiteral("JSON parse error: ") + errorText(e));
            linkLog(QStringLiteral("Problematic JSON: ") + object.text);
        }
    }
    if (m_afterChunk && !m_readRound.inRound()) {
        m_afterChunk();
    }
}

void TargetLinks::readPending(const QString& targetKey)
{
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

void TargetLinks::beginAwaitedReply(const QString& targetKey)
{
    ++m_awaitedReplies[targetKey];
}

void TargetLinks::endAwaitedReply(const QString& targetKey)
{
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
        linkLog(QStringLiteral("Failed to send to lane %1: %2").arg(lane).arg(error));
        return false;
    }
    linkLog(QStringLiteral("Sent to lane %1: %2").arg(lane).arg(commandText(command)));
    return true;
}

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
        linkLog(QStringLiteral("Failed to send to %1: %2").arg(targetKey, error));
        return false;
    }
    linkLog(QStringLiteral("Sent to %1: %2").arg(targetKey, commandText(command)));
    return true;
}

int TargetLinks::sendToLanes(const Json& command)
{
    int sent = 0;
    for (auto it = m_links.constBegin(); it != m_links.constEnd(); ++it) {
        QString error;
        if (writeTargetCommand((*it)->socket, command, &error)) {
            ++sent;
        } else {
            linkLog(QStringLiteral("Failed to send to %1: %2").arg(it.key(), error));
        }
    }
    linkLog(QStringLiteral("Sent command to %1 lanes").arg(sent));
    return sent;
}

QCoro::Task<> TargetLinks::releaseTarget(QString targetKey)
{
    QPointer<TargetLinks> self(this);
    const auto it = m_links.constFind(targetKey);
    QPointer<TargetSocket> socket;
    if (it != m_links.constEnd()) {
        cancelSubscription(**it);
        socket = (*it)->socket;
    }
    if (socket && writeTargetCommand(socket, Json { { "CTRL_UNLOCK", 1 } })) {
        co_await SignalWait(m_timing.releaseWaitMs).on(socket.data(), &QObject::destroyed);
        if (!self) {
            co_return;
        }
    }
    if (socket) {
        destroySocket(socket);
    }
    m_links.remove(targetKey);
    const std::optional<int> lane = laneForIp(targetKey);
    m_laneByTarget.remove(targetKey);
    if (lane) {
        m_lanes.setLaneConnected(*lane, false);
    }
    Q_EMIT changed();
    linkLog(QStringLiteral("Closed socket for %1").arg(targetKey));
}

void TargetLinks::closeAllTargetSockets()
{
    m_readRound.flush();
    const auto links = m_links;
    for (const std::shared_ptr<Link>& link : links) {
        writeTargetCommand(link->socket, Json { { "CTRL_UNLOCK", 1 } });
    }
    for (const std::shared_ptr<Link>& link : links) {
        cancelSubscription(*link);
        if (link->socket) {
            link->socket->flush();
            destroySocket(link->socket);
        }
    }
    m_links.clear();
    m_laneByTarget.clear();
    Q_EMIT changed();
    linkLog(QStringLiteral("All sockets closed"));
}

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
    const OpsSummary figures = m_opsLog.logFigures();
    m_opsLog.setLiveCounts(
        configured, connected, configured, displays, figures.tvTotal, figures.tvConnected, active, shots);
}

void TargetLinks::livenessTick()
{
    const qint64 now = epochMillis();
    for (const QString& key : m_links.keys()) {
        const auto it = m_links.constFind(key);
        if (it == m_links.constEnd()) {
            continue;
        }
        QString error;
        if (!writeTargetCommand((*it)->socket, Json { { "GET_NAME", 0 } }, &error)) {
            linkLog(QStringLiteral("Liveness check failed for %1: %2").arg(key, error));
            onSocketLost(key);
        }
    }
    for (const LaneState& lane : m_lanes.getConfiguredLanes()) {
        if (lane.displayConnected && lane.lastDisplayContact
            && (now * 1000 - *lane.lastDisplayContact) > qint64(m_timing.displayHeartbeatLimitMs) * 1000) {
            m_lanes.updateLane(static_cast<int>(lane.lane), [](const LaneState& current) {
                LaneChanges c;
                c.displayConnected = false;
                return current.with(c);
            });
            m_opsLog.logDisplayLost(static_cast<int>(lane.lane));
        }
    }
    countLiveFigures();
    Q_EMIT livenessChecked();
    if (!m_links.isEmpty()) {
        sendToLanes(Json { { "GET_STATUS", 1 } });
    }
}

std::optional<QString> TargetLinks::laneMac(int lane) const
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr || !state->deviceInfo || !state->deviceInfo->mac) {
        return std::nullopt;
    }
    const Json mac = state->deviceInfo->mac->toStdString();
    return target::normalizeMac(&mac);
}

std::optional<QString> TargetLinks::findMovedTarget(int lane, const QString& key) const
{
    const std::optional<QString> mac = laneMac(lane);
    if (!mac || !m_scan) {
        return std::nullopt;
    }
    for (const target::DiscoveredDevice& device : m_scan->devices()) {
        const std::optional<QString> found = reportedTargetMac(device.raw);
        const QString candidate = device.key();
        if (found && *found == *mac && candidate != key && device.ip != targetKeyHost(key)
            && !m_links.contains(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

QCoro::Task<> TargetLinks::autoReconnectTick()
{
    QPointer<TargetLinks> self(this);
    QList<std::pair<int, QString>> waiting;
    for (const LaneState& lane : m_lanes.allLanes()) {
        if (!lane.connected && lane.targetIp && !lane.targetIp->isEmpty()) {
            waiting.append({ static_cast<int>(lane.lane), *lane.targetIp });
        }
    }
    // One scan serves every lane of the tick: a moved target is looked for in its list. Lanes lost
    // together reach their fifth attempt in the same tick, and a scan that found every known target
    // ends before the next lane is dialled; each lane starting its own would sweep the subnets (some
    // hundreds of dials, tens of milliseconds of the loop) once per lane.
    bool scannedThisTick = false;
    for (const auto& [lane, key] : waiting) {
        if (m_links.contains(key)) {
            continue;
        }
        const int attempts = m_reconnectAttempts.value(key, 0) + 1;
        linkLog(
            QStringLiteral("Auto-reconnecting lane %1 (%2) - attempt %3").arg(lane).arg(key).arg(attempts));
        m_reconnectAttempts.insert(key, attempts);
        if (attempts >= 5) {
            if (const std::optional<QString> moved = findMovedTarget(lane, key)) {
                bool followed = false;
                try {
                    const std::optional<QString> mac = laneMac(lane);
                    followed = co_await reconnectTarget(*moved, lane, mac);
                    if (!self) {
                        co_return;
                    }
                    if (followed) {
                        linkLog(QStringLiteral("MAC-follow: lane %1 target moved %2 → %3")
                                    .arg(lane)
                                    .arg(key, *moved));
                        m_opsLog.logTargetMoved(lane, key, *moved);
                        m_reconnectAttempts.remove(key);
                    }
                } catch (const std::exception& e) {
                    linkLog(
                        QStringLiteral("MAC-follow reconnect failed for %1: %2").arg(*moved, errorText(e)));
                }
                // A target that did not prove the MAC leaves the lane on its own address.
                if (followed) {
                    continue;
                }
            } else if (attempts == 5 && m_scan && !scannedThisTick) {
                scannedThisTick = true;
                if (!m_scan->isScanning()) {
                    m_scan->startScan();
                }
            }
        }
        try {
            co_await reconnectTarget(key, lane);
            if (!self) {
                co_return;
            }
        } catch (const std::exception& e) {
            linkLog(QStringLiteral("Auto-reconnect failed for %1: %2").arg(key, errorText(e)));
        }
    }
}

QCoro::Task<bool> TargetLinks::reconnectTarget(
    QString targetKey, int lane, std::optional<QString> requiredMac)
{
    QPointer<TargetLinks> self(this);
    QPointer<TargetSocket> socket = new TargetSocket(m_readiness, this);
    try {
        const QString error = co_await openTargetSocket(
            socket, targetKeyHost(targetKey), targetKeyPort(targetKey), m_timing.reconnectConnectTimeoutMs);
        if (!self) {
            co_return false;
        }
        if (!error.isEmpty()) {
            throw std::runtime_error(error.toStdString());
        }
        if (m_links.contains(targetKey)) {
            destroySocket(socket);
            co_return false;
        }
        const QString reconnectErrorPrefix = QStringLiteral("Reconnect parse error: ");
        auto handshake = std::make_shared<Handshake>();
        const Json reply = co_await echoWindow(socket, reconnectErrorPrefix, handshake);
        if (!self) {
            co_return false;
        }
        if (reply.empty() || !socket) {
            destroySocket(socket);
            co_return false;
        }
        if (requiredMac) {
            const std::optional<QString> answered = reportedTargetMac(reply);
            if (!answered || *answered != *requiredMac) {
                linkLog(QStringLiteral("MAC-follow: %1 answered ECHO with another MAC, not followed")
                            .arg(targetKey));
                destroySocket(socket);
                co_return false;
            }
        }
        const bool locked = co_await acquireCtrlLock(socket, handshake) == LockOutcome::granted;
        if (!self) {
            co_return false;
        }
        if (!locked || !socket) {
            destroySocket(socket);
            linkLog(QStringLiteral("Auto-reconnect CTRL_LOCK failed for %1").arg(targetKey));
            co_return false;
        }
        const TargetMotorSettings motor = readMotorSettings(reply);
        sendSyncTime(socket, targetKey);
        if (m_links.contains(targetKey)) {
            // An overlapping tick brought the target back first.
            destroySocket(socket);
            co_return false;
        }
        if (requiredMac) {
            m_lanes.updateLane(lane, [&](const LaneState& state) {
                LaneChanges c;
                c.targetIp = targetKey;
                return state.with(c);
            });
            m_reconnectAttempts.insert(targetKey, 0);
        }
        registerLaneSocket(targetKey, socket, lane);
        m_lanes.setLaneConnected(lane, true);
        auto info = std::make_shared<const target::DeviceInfo>(
            target::DeviceInfo::fromEcho(reply, targetKeyHost(targetKey)));
        m_lanes.updateLane(lane, [&](const LaneState& state) {
            LaneChanges c;
            c.deviceInfo = info;
            c.motorSettings = motor;
            return state.with(c);
        });
        m_reconnectAttempts.remove(targetKey);
        if (m_health) {
            m_health->logReconnect(lane);
        }
        m_opsLog.logTargetReconnected(lane, targetKey);
        if (m_stressTest.isRunning()) {
            m_stressTest.countReconnect(lane);
        }
        linkLog(QStringLiteral("Auto-reconnected lane %1 (%2) with CTRL_LOCK").arg(lane).arg(targetKey));
        Q_EMIT changed();
        deliverHandshake(targetKey, *handshake);
        if (m_afterReconnect) {
            m_afterReconnect(lane);
        }
        co_return true;
    } catch (const std::exception& e) {
        if (self) {
            destroySocket(socket);
        }
        linkLog(QStringLiteral("Auto-reconnect error for %1: %2").arg(targetKey, errorText(e)));
        co_return false;
    }
}

} // namespace tarvex::range

#include "moc_target_links.cpp"
