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

// A target joins a lane through these steps: the ECHO window, the control lock, the time sync and the
// registration of its socket.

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
            targetLinkLog(parseErrorPrefix + error);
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
        targetLinkLog(QStringLiteral("CTRL_LOCK rejected but owner is gone (grace) — reclaiming stale lock"));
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
    const qint64 t = targetLinkMillis();
    writeTargetCommand(socket, Json { { "SYNC_TIME", t } });
    targetLinkLog(QStringLiteral("SYNC_TIME sent to %1: %2").arg(label).arg(t));
}

bool TargetLinks::heldOnItsOtherLink(const target::DeviceInfo& info, const QString& key) const
{
    const QString host = targetKeyHost(key);
    for (const std::optional<QString>& address : { info.staIp, info.ethIp }) {
        if (!address || address->isEmpty() || *address == QLatin1String("0.0.0.0") || *address == host) {
            continue;
        }
        for (const QString& other : m_links.keys() + m_heardAdmissions.values()) {
            if (other != key && targetKeyHost(other) == *address) {
                return true;
            }
        }
    }
    return false;
}

QCoro::Task<bool> TargetLinks::registerTargetSocket(
    target::DiscoveredDevice device, std::optional<int> laneOverride, UserMessage onUserMessage)
{
    QPointer<TargetLinks> self(this);
    const QString key = target::hostPortLabel(device.ip, device.port);
    const QString label
        = device.name && !device.name->isEmpty() ? *device.name : target::laneLabelForIp(device.ip);
    // A target on both links answers discovery on either. The other link of a connected lane's
    // target is that target in use: a second connection to it would take its replies from the lane's
    // own link, so every road that dials what a scan found (a finals screen's tick, a crash
    // recovery, the dashboard's reconnect of missing lanes) is refused here.
    if (!m_links.contains(key) && withoutConnectedLanesOtherLinks({ device }, m_lanes).isEmpty()) {
        targetLinkLog(
            QStringLiteral("%1 is a connected lane's target on its other link, not dialled").arg(key));
        co_return false;
    }
    // From the dial on the target is this controller's: a scan's probe would open a second
    // connection, and a target answers on the connection that asked last, so the admission's
    // ECHO or lock reply would go to the probe and the lane would fail to connect.
    ++m_admitting[key];
    const auto admitted = qScopeGuard([self, key] {
        if (self && --self->m_admitting[key] <= 0) {
            self->m_admitting.remove(key);
            self->m_heardAdmissions.remove(key);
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
            targetLinkLog(QStringLiteral("Invalid lane number (%1) for %2").arg(lane).arg(label));
            destroySocket(socket);
            co_return false;
        }
        if (m_links.contains(key)) {
            targetLinkLog(QStringLiteral("Device %1 already connected, updating lane").arg(key));
            destroySocket(socket);
            m_lanes.setLaneConnected(lane, true);
            co_return true;
        }
        targetLinkLog(QStringLiteral("Connecting %1 as Lane %2").arg(label).arg(lane));
        const QString echoErrorPrefix = QStringLiteral("ECHO parse error: ");
        auto handshake = std::make_shared<Handshake>();
        const Json reply = co_await echoWindow(socket, echoErrorPrefix, handshake);
        if (!self) {
            co_return false;
        }
        targetLinkLog(QStringLiteral("ECHO response for %1: %2").arg(label, targetCommandText(reply)));
        if (reply.empty() || !socket) {
            destroySocket(socket);
            co_return false;
        }
        auto info
            = std::make_shared<const target::DeviceInfo>(target::DeviceInfo::fromEcho(reply, device.ip));
        // A scan hears a target on both links, and two roads may dial both at once: the link heard
        // first keeps the target, and this one is closed before it asks for the lock.
        if (heldOnItsOtherLink(*info, key)) {
            targetLinkLog(QStringLiteral("%1 is a target held on its other link, closed").arg(key));
            destroySocket(socket);
            co_return false;
        }
        m_heardAdmissions.insert(key);
        if (const auto model = reply.find("MODEL"); model != reply.end()) {
            if (!model->is_number_integer() && !model->is_number_unsigned()) {
                throw std::invalid_argument("MODEL is not an integer");
            }
            const qint64 number = model->get<qint64>();
            if (m_selectedRange && !isModelCompatible(number, *m_selectedRange)) {
                const QString range = rangeLabel(*m_selectedRange);
                targetLinkLog(QStringLiteral("Connection rejected - Model %1 incompatible with %2")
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
            targetLinkLog(QStringLiteral("CTRL_LOCK unanswered by %1").arg(label));
            if (onUserMessage) {
                onUserMessage(QStringLiteral(
                    "no reply to the range lock: this target cannot be run by the controller"));
            }
            co_return false;
        }
        if (lock != LockOutcome::granted || !socket) {
            destroySocket(socket);
            targetLinkLog(QStringLiteral("CTRL_LOCK rejected for %1").arg(label));
            if (onUserMessage) {
                onUserMessage(
                    QStringLiteral("Target still locked by the previous session.\n\n"
                                   "Wait up to 2 minutes for it to release, or power-cycle the target."));
            }
            co_return false;
        }
        targetLinkLog(QStringLiteral("CTRL_LOCK acquired for %1").arg(label));
        sendSyncTime(socket, label);
        const TargetMotorSettings motor = readMotorSettings(reply);
        targetLinkLog(QStringLiteral("Motor config for %1: ").arg(label) + motorSettingsText(motor));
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
        targetLinkLog(QStringLiteral("Connected to %1 (%2) as Lane %3").arg(label, device.ip).arg(lane));
        deliverHandshake(key, *handshake);
        co_return true;
    } catch (const std::exception& e) {
        if (self) {
            destroySocket(socket);
        }
        targetLinkLog(QStringLiteral("Failed to connect to %1: %2").arg(device.ip, errorText(e)));
        co_return false;
    }
}

} // namespace tarvex::range
