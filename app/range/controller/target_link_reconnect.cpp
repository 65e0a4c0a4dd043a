/*
 * Runs the periodic upkeep of the target connections. livenessTick writes a small command on each
 * open link, gives up a link whose write fails, and marks displays that have gone quiet as
 * disconnected. autoReconnectTick collects the lanes that have a target address but no connection
 * and dials them one after another through reconnectTarget, which repeats the connect, ECHO and
 * lock steps before it registers the socket. From the fifth attempt on, it first looks for the
 * lane's MAC at another address. The coroutines share m_links, m_admitting and
 * m_reconnectAttempts, and other work runs during each co_await, so state read before one must be
 * checked again after it.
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

// The periodic look at every link: a silent target counts as lost, and a lost lane is dialled again
// (also at the address a moved target now answers on).

void TargetLinks::livenessTick()
{
    const qint64 now = targetLinkMillis();
    // onSocketLost removes entries from m_links, so the loop walks a copy of the keys and looks
    // each one up again.
    for (const QString& key : m_links.keys()) {
        const auto it = m_links.constFind(key);
        if (it == m_links.constEnd()) {
            continue;
        }
        QString error;
        if (!writeTargetCommand((*it)->socket, Json { { "GET_NAME", 0 } }, &error)) {
            targetLinkLog(QStringLiteral("Liveness check failed for %1: %2").arg(key, error));
            onSocketLost(key);
        }
    }
    for (const LaneState& lane : m_lanes.getConfiguredLanes()) {
        // The contact time is compared in microseconds, so the millisecond clock and limit are
        // both multiplied by 1000. With a limit of 5000 ms, a contact exactly 5,000,000 µs old
        // still counts and one a microsecond older does not. The limit is widened to qint64 first,
        // as the product could overflow an int. A display with no recorded contact is left alone.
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
    // Counted after the losses above, so the figures already include them when livenessChecked is
    // emitted.
    countLiveFigures();
    Q_EMIT livenessChecked();
    // sendToLanes logs a line even when it reaches nobody, so it is skipped while there are no
    // links.
    if (!m_links.isEmpty()) {
        sendToLanes(Json { { "GET_STATUS", 1 } });
    }
}

// The device info stays on a lane when its link is lost (unregisterLaneSocket does not change it),
// so a disconnected lane still has a MAC to be searched by. The result is normalised, ready to
// compare with reportedTargetMac.
std::optional<QString> TargetLinks::laneMac(int lane) const
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr || !state->deviceInfo || !state->deviceInfo->mac) {
        return std::nullopt;
    }
    const Json mac = state->deviceInfo->mac->toStdString();
    return target::normalizeMac(&mac);
}

// Searches the list the scan already holds and starts no scan itself. The first device with the
// lane's MAC wins, unless it is already linked or being dialled. Another port on the old host does
// not count as a move.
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
            && !m_links.contains(candidate) && !m_admitting.contains(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

QCoro::Task<> TargetLinks::autoReconnectTick()
{
    QPointer<TargetLinks> self(this);
    // Collected up front, because the lanes can change while the loop below is suspended in a
    // dial.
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
        // Ticks are not serialised: an earlier tick (or a user's reconnect) may still be waiting on
        // this target. A second dial at once would be a second pending attempt on one address, and
        // the target answers on the connection that asked last, so neither would be admitted.
        if (m_links.contains(key) || m_admitting.contains(key)) {
            continue;
        }
        // Counted before the dial, so a failed attempt needs no bookkeeping. Four failures leave 4
        // in the map, and the next tick computes 5 and enters the branch below. A success or a
        // fresh loss removes the entry.
        const int attempts = m_reconnectAttempts.value(key, 0) + 1;
        targetLinkLog(
            QStringLiteral("Auto-reconnecting lane %1 (%2) - attempt %3").arg(lane).arg(key).arg(attempts));
        m_reconnectAttempts.insert(key, attempts);
        if (attempts >= 5) {
            if (const std::optional<QString> moved = findMovedTarget(lane, key)) {
                bool followed = false;
                try {
                    const std::optional<QString> mac = laneMac(lane);
                    // The scan's list may be out of date, so the MAC is passed along and
                    // reconnectTarget compares it with the target's own ECHO answer before it
                    // takes the lock.
                    followed = co_await reconnectTarget(*moved, lane, mac);
                    if (!self) {
                        co_return;
                    }
                    if (followed) {
                        targetLinkLog(QStringLiteral("MAC-follow: lane %1 target moved %2 → %3")
                                          .arg(lane)
                                          .arg(key, *moved));
                        m_opsLog.logTargetMoved(lane, key, *moved);
                        m_reconnectAttempts.remove(key);
                    }
                } catch (const std::exception& e) {
                    targetLinkLog(
                        QStringLiteral("MAC-follow reconnect failed for %1: %2").arg(*moved, errorText(e)));
                }
                // A target that did not prove the MAC leaves the lane on its own address.
                if (followed) {
                    continue;
                }
            } else if (attempts == 5 && m_scan && !scannedThisTick) {
                // Set even if a scan is already running, so later lanes of this tick do not ask
                // again. Only attempt 5 asks for a scan; attempts 6 and up just search the list.
                scannedThisTick = true;
                if (!m_scan->isScanning()) {
                    m_scan->startScan();
                }
            }
        }
        try {
            // Also reached when no moved target was found or the follow failed, so the old address
            // is still tried on each attempt.
            co_await reconnectTarget(key, lane);
            if (!self) {
                co_return;
            }
        } catch (const std::exception& e) {
            targetLinkLog(QStringLiteral("Auto-reconnect failed for %1: %2").arg(key, errorText(e)));
        }
    }
}

// Dials one target and returns true only once its socket is registered and its lane is connected.
// A given requiredMac means the lane is being moved to a new address. The parameters are taken by
// value because the coroutine outlives the call that started it. Connection failures are caught
// inside and come back as false.
QCoro::Task<bool> TargetLinks::reconnectTarget(QString targetKey, int lane,
    std::optional<QString> requiredMac, std::function<void(const QString&)> streamError)
{
    QPointer<TargetLinks> self(this);
    // A count and not a flag: with two overlapping dials of one key, the first to end lowers 2 to
    // 1 and the key stays protected until the second ends. The guard runs on every exit, including
    // exceptions, and touches the map only if this object still exists.
    ++m_admitting[targetKey];
    const auto admitted = qScopeGuard([self, targetKey] {
        if (self && --self->m_admitting[targetKey] <= 0) {
            self->m_admitting.remove(targetKey);
        }
    });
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
        // Another attempt may have registered the target during the connect. This connection is
        // closed before it sends ECHO, so it does not draw replies away from the live link.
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
        // A socket error is only reported here; the attempt goes on if the target answered ECHO.
        if (streamError && socket && socket->error() != QAbstractSocket::UnknownSocketError) {
            streamError(socket->errorString());
        }
        if (reply.empty() || !socket) {
            destroySocket(socket);
            co_return false;
        }
        // Checked before the lock is requested, so a different target at this address is never
        // locked.
        if (requiredMac) {
            const std::optional<QString> answered = reportedTargetMac(reply);
            if (!answered || *answered != *requiredMac) {
                targetLinkLog(QStringLiteral("MAC-follow: %1 answered ECHO with another MAC, not followed")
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
            targetLinkLog(QStringLiteral("Auto-reconnect CTRL_LOCK failed for %1").arg(targetKey));
            co_return false;
        }
        const TargetMotorSettings motor = readMotorSettings(reply);
        sendSyncTime(socket, targetKey);
        if (m_links.contains(targetKey)) {
            // An overlapping tick brought the target back first.
            destroySocket(socket);
            co_return false;
        }
        // sendToLane finds a link through the lane's targetIp, so a followed lane takes the new
        // key before the socket is registered under it.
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
        targetLinkLog(
            QStringLiteral("Auto-reconnected lane %1 (%2) with CTRL_LOCK").arg(lane).arg(targetKey));
        Q_EMIT changed();
        // Needs the link and lane entries made by registerLaneSocket, and runs after the lane is
        // marked connected. Shots that arrived during the handshake therefore reach a connected
        // lane, and before m_afterReconnect runs.
        deliverHandshake(targetKey, *handshake);
        if (m_afterReconnect) {
            m_afterReconnect(lane);
        }
        co_return true;
    } catch (const std::exception& e) {
        // destroySocket uses this object, which may have gone while the coroutine was suspended.
        if (self) {
            destroySocket(socket);
        }
        targetLinkLog(QStringLiteral("Auto-reconnect error for %1: %2").arg(targetKey, errorText(e)));
        co_return false;
    }
}

} // namespace tarvex::range
