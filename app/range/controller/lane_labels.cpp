/*
 * Turns a LaneState into the status and texts of a lane card. The functions keep no state and take
 * the current time as an argument, so equal input gives equal output.
 */
#include "range/controller/lane_labels.h"

namespace tarvex::range
{

namespace
{

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

QString twoDigits(qint64 value)
{
    // Pads to a minimum width without cutting: 5 gives "05", 123 gives "123".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

LaneStatus laneStatus(const LaneState& lane)
{
    // The order of the checks decides the result: a disconnected lane reads as empty even in
    // mid-session, and paused must be tested before live because both need an active session.
    if (!lane.connected) {
        return LaneStatus::empty;
    }
    if (lane.isSessionActive && lane.isPaused) {
        return LaneStatus::paused;
    }
    if (lane.isSessionActive) {
        return LaneStatus::live;
    }
    if (lane.phase == training::MatchPhase::complete) {
        return LaneStatus::completed;
    }
    return lane.isConfigured() ? LaneStatus::ready : LaneStatus::empty;
}

QString shotCountLabel(const LaneState& lane)
{
    const std::optional<int> limit = lane.shotLimit();
    const qint64 count = static_cast<qint64>(lane.matchShots.size());
    if (limit) {
        return QStringLiteral("%1/%2").arg(count).arg(*limit);
    }
    return QStringLiteral("%1 shots").arg(count);
}

qint64 displayTime(const LaneState& lane, qint64 nowUs)
{
    return lane.isTimedSession() ? lane.remainingTime(nowUs) : lane.elapsedTime(nowUs);
}

QString clockLabel(qint64 micros)
{
    // Integer division drops the part second. 3605000000 gives 3605 s, 60 min and 1 h, leaving 0
    // min and 5 s, so "01:00:05".
    const qint64 totalSeconds = micros / 1000000;
    const qint64 totalMinutes = totalSeconds / 60;
    const qint64 hours = totalMinutes / 60;
    const qint64 minutes = totalMinutes - 60 * hours;
    const qint64 seconds = totalSeconds - 60 * totalMinutes;
    if (hours == 0) {
        return twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
    }
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
}

QString clockLabel(const LaneState& lane, qint64 nowUs)
{
    return clockLabel(displayTime(lane, nowUs));
}

QString lastShotLabel(const LaneState& lane)
{
    if (lane.matchShots.empty()) {
        return QStringLiteral("-");
    }
    const training::Shot& last = lane.matchShots.back();
    if (lane.useDecimal) {
        return oneDecimal(last.decimalScore);
    }
    // The star for an inner ten appears just in this branch; with decimal scoring the tenths stand
    // alone.
    return QString::number(last.score) + (last.isInnerTen ? QStringLiteral("*") : QString())
        + QStringLiteral(" (") + oneDecimal(last.decimalScore) + QLatin1Char(')');
}

QString totalLabel(const LaneState& lane)
{
    if (lane.useDecimal) {
        return oneDecimal(lane.totalScore);
    }
    return QString::number(lane.totalScoreInt) + QStringLiteral(" (") + oneDecimal(lane.totalScore)
        + QLatin1Char(')');
}

QString shooterLabel(const LaneState& lane)
{
    // A shooter with an empty name falls back to the lane number too, so the card has a caption.
    if (lane.shooter && !lane.shooter->name.isEmpty()) {
        return lane.shooter->name;
    }
    return QStringLiteral("Lane %1").arg(lane.lane);
}

} // namespace tarvex::range
