/*
 * Makes new versions of a lane's record and answers questions about its clock, shot limit and
 * current series. with() copies the record and lays the present changes over it; the other methods
 * compute from the stored fields and change nothing. The clock methods build on each other:
 * elapsedTime feeds remainingTime, which feeds isTimeUp. They take the current time as an
 * argument, so a caller can judge several lanes against one clock reading.
 */
#include "range/controller/lane_state.h"

#include "platform/bool_text.h"
#include "training/event_rules.h"

#include <QDateTime>

#include <algorithm>

namespace tarvex::range
{

namespace
{

template <typename T> void take(T& field, const std::optional<T>& change)
{
    if (change) {
        field = *change;
    }
}

template <typename T> void takeOptional(std::optional<T>& field, const std::optional<T>& change)
{
    if (change) {
        field = *change;
    }
}

template <typename T>
void takePointer(std::shared_ptr<const T>& field, const std::optional<std::shared_ptr<const T>>& change)
{
    // A present but null pointer counts as no change, so a shooter or device info cannot be
    // removed this way.
    if (change && *change) {
        field = *change;
    }
}

} // namespace

qint64 nowMicros()
{
    // Whole milliseconds scaled up, so values move in steps of 1000. It is the wall clock, so a
    // change of the system time shifts running timers.
    return QDateTime::currentMSecsSinceEpoch() * 1000;
}

LaneState LaneState::forLane(qint64 lane)
{
    LaneState state;
    state.lane = lane;
    return state;
}

LaneState LaneState::with(const LaneChanges& c) const
{
    LaneState next = *this;
    // LaneChanges has no port field; each record made here carries the default port.
    next.targetPort = kDefaultTargetPort;
    takeOptional(next.targetIp, c.targetIp);
    takePointer(next.deviceInfo, c.deviceInfo);
    takePointer(next.shooter, c.shooter);
    takeOptional(next.eventType, c.eventType);
    takeOptional(next.sessionType, c.sessionType);
    take(next.matchShots, c.matchShots);
    take(next.sightingShots, c.sightingShots);
    take(next.series, c.series);
    take(next.currentSeriesIndex, c.currentSeriesIndex);
    take(next.connected, c.connected);
    take(next.targetIdentified, c.targetIdentified);
    take(next.isSessionActive, c.isSessionActive);
    take(next.isPaused, c.isPaused);
    take(next.phase, c.phase);
    // Totals and shot count are taken as given, not worked out from matchShots, so a caller that
    // changes the shots must pass matching figures in the same change.
    take(next.totalScore, c.totalScore);
    take(next.totalScoreInt, c.totalScoreInt);
    take(next.matchShotCount, c.matchShotCount);
    take(next.uncountedShots, c.uncountedShots);
    takeOptional(next.sessionStartedAt, c.sessionStartedAt);
    takeOptional(next.sessionEndedAt, c.sessionEndedAt);
    takeOptional(next.statusMessage, c.statusMessage);
    take(next.useDecimal, c.useDecimal);
    takeOptional(next.timerStartedAt, c.timerStartedAt);
    take(next.phaseDuration, c.phaseDuration);
    take(next.accumulatedElapsed, c.accumulatedElapsed);
    take(next.sensorFailureCounts, c.sensorFailureCounts);
    takeOptional(next.sensorWarning, c.sensorWarning);
    take(next.motorSettings, c.motorSettings);
    takeOptional(next.rssi, c.rssi);
    take(next.displayConnected, c.displayConnected);
    takeOptional(next.lastDisplayContact, c.lastDisplayContact);
    return next;
}

QString LaneState::toString() const
{
    // The last two values go in through one arg call, so a "%" sequence in a shooter's name is not
    // taken for a placeholder.
    return QStringLiteral("LaneState(lane: %1, connected: %2, shooter: %3)")
        .arg(lane)
        .arg(boolText(connected), shooter ? shooter->name : QStringLiteral("null"));
}

std::optional<int> LaneState::shotLimit() const
{
    if (!sessionType) {
        return std::nullopt;
    }
    return sessionTypeRules(*sessionType).shotLimit;
}

bool LaneState::shotLimitReached() const
{
    const std::optional<int> limit = shotLimit();
    // Compares the stored matchShotCount, not the length of matchShots. Without a limit the answer
    // is false.
    return limit && matchShotCount >= *limit;
}

bool LaneState::isTimedSession() const
{
    return sessionType && *sessionType != SessionType::unlimited;
}

qint64 LaneState::elapsedTime(qint64 nowUs) const
{
    // Without a start time the answer is 0, even if accumulatedElapsed holds something.
    if (!timerStartedAt) {
        return 0;
    }
    // While paused only the accumulated time counts, so pausing must first add the running stretch
    // to it, and resuming must set a new timerStartedAt, or the pause itself would be counted.
    // With 300 s accumulated and a restart 20 s ago, the result is 320 s.
    if (isPaused) {
        return accumulatedElapsed;
    }
    return (nowUs - *timerStartedAt) + accumulatedElapsed;
}

LaneTimerEntry laneTimerEntry(const LaneState& state, qint64 nowUs)
{
    return LaneTimerEntry { state.elapsedTime(nowUs), static_cast<int>(state.lane) };
}

qint64 LaneState::remainingTime(qint64 nowUs) const
{
    // Zero here means the phase has no set duration, not that its time has run out; isTimeUp
    // therefore tests phaseDuration separately.
    if (phaseDuration == 0) {
        return 0;
    }
    return std::max<qint64>(0, phaseDuration - elapsedTime(nowUs));
}

bool LaneState::isTimeUp(qint64 nowUs) const
{
    return isTimedSession() && isSessionActive && phaseDuration != 0 && remainingTime(nowUs) == 0
        && elapsedTime(nowUs) > 0;
}

int LaneState::seriesSize() const
{
    return eventType ? training::shotsPerSeriesForEvent(*eventType) : 10;
}

int LaneState::currentSeriesNumber() const
{
    // Also keeps size() - 1 from wrapping round, as the size is unsigned.
    if (matchShots.empty()) {
        return 1;
    }
    // A full series stays current until the next shot: with ten shots a series, shot 10 gives 9 /
    // 10 + 1 = 1 and shot 11 gives 10 / 10 + 1 = 2.
    return static_cast<int>((matchShots.size() - 1) / static_cast<std::size_t>(seriesSize())) + 1;
}

std::vector<training::Shot> LaneState::currentSeriesShots() const
{
    if (matchShots.empty()) {
        return {};
    }
    // Skips the series before the current one: 23 shots in tens are in series 3, so the copy
    // starts at 20 and holds three shots.
    const std::size_t from = std::min(matchShots.size(),
        static_cast<std::size_t>(currentSeriesNumber() - 1) * static_cast<std::size_t>(seriesSize()));
    return std::vector<training::Shot>(matchShots.begin() + from, matchShots.end());
}

} // namespace tarvex::range
