/*
 * Carries messages from the controller to the lanes and handles a lane's report of a rejected
 * shot. Plain messages go through an installed sender if there is one, else straight onto the
 * lane's link. Messages that need an answer go through a coroutine that yields true only when the
 * installed sender reports an acknowledgement. A sensor reject updates the logs and the lane's
 * failure counts, then sends the lane a notice by the plain path.
 */
#include "range/controller/controller_service.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/controller/lane_manager.h"
#include "range/controller/stress_counting.h"
#include "range/ops/ops_log.h"

#include <QDateTime>
#include <QPointer>

namespace tarvex::range
{

namespace
{

void laneRelayLog(const QString& text)
{
    debugLog("ControllerService", text);
}

} // namespace

// An installed clock takes precedence over the system time; both must count milliseconds since the
// epoch to be interchangeable.
qint64 ControllerService::nowMs() const
{
    return m_clockMs ? m_clockMs() : QDateTime::currentMSecsSinceEpoch();
}

// True means that the line was written to the lane's link, not that the lane has acknowledged it.
bool ControllerService::sendRelayLine(const target::RelayMessage& message)
{
    const auto relayServiceLog = [](const QString& text) { debugLog("RelayService", text); };
    QString error;
    switch (m_links->writeLineToLane(message.lane, message.toLine(), &error)) {
    case TargetLinks::LineWrite::noConnection:
        relayServiceLog(QStringLiteral("No connection for lane %1").arg(message.lane));
        return false;
    case TargetLinks::LineWrite::failed:
        relayServiceLog(QStringLiteral("Error sending to lane %1: %2").arg(message.lane).arg(error));
        return false;
    case TargetLinks::LineWrite::written:
        break;
    }
    relayServiceLog(
        QStringLiteral("Sent to lane %1: %2").arg(message.lane).arg(target::relayWireName(message.type)));
    return true;
}

void ControllerService::sendRelayMessage(const target::RelayMessage& message)
{
    // The installed sender replaces the direct write, so a message is not sent by both. The result
    // of the direct write is dropped here; a failure shows only in the log.
    if (m_relaySenders.send) {
        m_relaySenders.send(message);
        return;
    }
    sendRelayLine(message);
}

// The message is taken by value so that it lives in the coroutine's own frame while the send is
// awaited.
QCoro::Task<bool> ControllerService::sendAwaitingAck(target::RelayMessage message)
{
    laneRelayLog(QStringLiteral("Sending %1 to lane %2...")
                     .arg(target::relayWireName(message.type))
                     .arg(message.lane));
    // Without an acknowledging sender the line still goes out once, but the answer is false
    // because no acknowledgement can be observed.
    if (!m_relaySenders.sendAwaitAck) {
        sendRelayLine(message);
        co_return false;
    }
    try {
        co_return co_await m_relaySenders.sendAwaitAck(message);
    } catch (const std::exception&) {
        // An error counts as not acknowledged.
        co_return false;
    }
}

QCoro::Task<bool> ControllerService::sendTimerPauseToLane(qint64 elapsedUs, int lane)
{
    target::RelayMessage message;
    message.type = target::RelayMessageType::timerPause;
    message.lane = lane;
    // Microseconds become whole seconds by integer division: 90500000 is sent as 90.
    message.data = Json { { "elapsed", elapsedUs / 1000000 } };
    return sendAwaitingAck(std::move(message));
}

QCoro::Task<bool> ControllerService::sendTimerResumeToLane(int lane)
{
    target::RelayMessage message;
    message.type = target::RelayMessageType::timerResume;
    message.lane = lane;
    return sendAwaitingAck(std::move(message));
}

// An absent lane, absent device info and an empty device name all lead to the numbered label.
QString ControllerService::targetLabel(int lane) const
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state != nullptr && state->deviceInfo && state->deviceInfo->name
        && !state->deviceInfo->name->isEmpty()) {
        return *state->deviceInfo->name;
    }
    return QStringLiteral("Lane %1").arg(lane);
}

// Reporting and the notice to the lane happen even when the lane has no state; only the failure
// counts and the warning need one.
void ControllerService::handleSensorReject(int lane, const Json& reject)
{
    const SensorReject read = readSensorReject(reject);
    const QString& missing = read.missing;
    const qint64 sensors = read.sensors;
    const qint64 shotNum = read.shotNum;
    const QString label = targetLabel(lane);
    QString message = QStringLiteral(
        "%1: Shot #%2 rejected — Sensor %3 not responding (%4/4 sensors). Check sensor cable.")
                          .arg(label)
                          .arg(shotNum)
                          .arg(missing)
                          .arg(sensors);
    laneRelayLog(QStringLiteral("REJECT: ") + message);
    m_opsLog.reportSensorFailures(lane, missing);
    countStressSensorReject(m_stressTest, m_opsLog, lane, missing);
    if (const LaneState* state = m_lanes.lanePointer(lane)) {
        // Works on a copy, since a lane's state is replaced through updateLane and not edited in
        // place.
        QHash<QString, qint64> counts = state->sensorFailureCounts;
        // One reject can name several sensors: "A, B" raises the counts of "A" and "B" by one
        // each. Trimming keeps " B" and "B" from being counted apart, and a sensor not seen before
        // starts from zero.
        for (const QString& part : missing.split(QLatin1Char(','))) {
            ++counts[part.trimmed()];
        }
        qint64 largest = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            largest = std::max(largest, it.value());
        }
        // The third failure of the same sensor makes its count 3, and the cable hint gives way to
        // the hardware warning.
        if (largest > 2) {
            message = QStringLiteral("%1: Sensor %2 has failed %3 times. Hardware check required!")
                          .arg(label, missing)
                          .arg(largest);
        }
        m_lanes.updateLane(lane, [&counts, &message](const LaneState& current) {
            LaneChanges c;
            c.sensorFailureCounts = counts;
            c.sensorWarning = message;
            return current.with(c);
        });
    }
    target::RelayMessage rejected;
    rejected.type = target::RelayMessageType::shotRejected;
    rejected.lane = lane;
    // The lane gets a fixed text for the shooter, while the detailed one stays in the log and in
    // the lane's sensorWarning.
    rejected.data = Json { { "missingSensor", missing }, { "sensorCount", sensors }, { "shotNum", shotNum },
        { "message", "Shot not scored — sensor issue. Wait for range officer." } };
    sendRelayMessage(rejected);
    Q_EMIT changed();
}

} // namespace tarvex::range
