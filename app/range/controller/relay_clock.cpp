/*
 * Keeps one countdown for the whole relay, worked out from the clock time and not by counting
 * ticks, so a late tick loses nothing. Elapsed time is m_elapsedBefore plus the time since
 * m_runningSince, which is unset while the clock is armed, paused or stopped. Starting, pausing,
 * resuming and changing phase rewrite these two values and publish the result. The ticker
 * republishes it, sends it to the TVs and checks for expiry, while a second timer sends a single
 * lane's time when the relay clock is not the one to show.
 */
#include "range/controller/relay_clock.h"

#include "platform/debug_log.h"
#include "range/controller/controller_seams.h"
#include "range/controller/lane_manager.h"
#include "training/match_mode_titles.h"

#include <QDateTime>

namespace tarvex::range
{

namespace
{

void relayClockLog(const QString& text)
{
    debugLog("ControllerService", text);
}

QString relayPhaseName(training::MatchPhase phase)
{
    return training::valueName(phase);
}

} // namespace

// Any phase other than sighting gets the match time. The cast drops fractions of a millisecond.
Millis relayPhaseDuration(SessionType type, training::MatchPhase phase)
{
    const SessionTypeRules& rules = sessionTypeRules(type);
    const Micros time = phase == training::MatchPhase::sighting ? rules.sightingTime : rules.matchTime;
    return std::chrono::duration_cast<Millis>(time);
}

training::MatchMode longestMatchMode(
    const QList<training::MatchMode>& laneModes, training::MatchMode eventMode)
{
    training::MatchMode kept = eventMode;
    for (training::MatchMode mode : laneModes) {
        // Strictly greater, so a tie keeps the earlier candidate, starting with the event's own
        // mode. An event mode of 40 shots with lane modes of 40 and 60 gives the 60-shot one.
        if (training::plannedShotCount(mode) > training::plannedShotCount(kept)) {
            kept = mode;
        }
    }
    return kept;
}

SessionType relaySessionTypeFor(training::MatchMode mode)
{
    if (mode == training::MatchMode::match40) {
        return SessionType::match40;
    }
    // A mode that is neither match40 nor a final is treated as match60 and so runs on its times.
    return training::isFinalsMode(mode) ? SessionType::finals : SessionType::match60;
}

std::optional<Json> firstActiveLaneTimer(const LaneManager& lanes, qint64 nowUs)
{
    for (int number : lanes.laneNumbers()) {
        const LaneState* lane = lanes.lanePointer(number);
        if (lane != nullptr && lane->isSessionActive) {
            // Lane times are in microseconds and go out in seconds: 90,000,000 is sent as 90.
            return Json { { "elapsed", lane->elapsedTime(nowUs) / 1000000 },
                { "duration", lane->phaseDuration / 1000000 }, { "isPaused", lane->isPaused },
                { "phase", training::valueName(lane->phase).toUpper() } };
        }
    }
    return std::nullopt;
}

RelayClock::RelayClock(LaneManager& lanes, DisplayFanOut& displays, const CompetitionContext& competition,
    RelayClockTiming timing, Clock nowMs, QObject* parent)
    : QObject(parent)
    , m_lanes(lanes)
    , m_displays(displays)
    , m_competition(competition)
    , m_timing(timing)
    , m_now(std::move(nowMs))
{
    m_ticker.setInterval(m_timing.tickMs);
    m_laneTimerBroadcast.setInterval(m_timing.laneTimerBroadcastMs);
    connect(&m_ticker, &QTimer::timeout, this, &RelayClock::relayClockTick);
    connect(&m_laneTimerBroadcast, &QTimer::timeout, this, &RelayClock::broadcastLaneTimer);
}

RelayClock::~RelayClock()
{
    // The timers stop before the observable values are disposed, so no tick can publish into a
    // disposed one.
    m_ticker.stop();
    m_laneTimerBroadcast.stop();
    m_clockState.dispose();
    m_sightingExpired.dispose();
    m_expiredLanes.dispose();
}

qint64 RelayClock::now() const
{
    return m_now ? m_now() : QDateTime::currentMSecsSinceEpoch();
}

void RelayClock::armRelayClock(SessionType type)
{
    m_ticker.stop();
    m_phase = training::MatchPhase::sighting;
    m_runningSince.reset();
    m_duration = relayPhaseDuration(type, m_phase).count();
    m_sessionType = type;
    m_paused = false;
    m_elapsedBefore = 0;
    m_armed = true;
    m_sightingExpiredFired = false;
    m_matchExpiredFired = false;
    // Set directly because publishRelayClock writes false for the second field, which marks the
    // clock as armed. The full sighting time shows but does not run down, as m_runningSince is
    // unset.
    m_clockState.set(RelayClockState { false, true, m_phase, Millis(m_duration), false, false });
    relayClockLog(
        QStringLiteral("Relay timer ARMED (%1m %2)").arg(m_duration / 60000).arg(relayPhaseName(m_phase)));
}

void RelayClock::onFirstLaneStarted(training::MatchPhase phase)
{
    // startRelayClock clears m_armed, so lanes that start later do not restart the clock. The
    // phase comes from the lane that started, not from the one armed.
    if (!m_competition.active || !m_armed || m_ticker.isActive() || !m_sessionType) {
        return;
    }
    relayClockLog(QStringLiteral("First lane started — relay clock GO (%1)").arg(relayPhaseName(phase)));
    startRelayClock(*m_sessionType, phase);
}

void RelayClock::startRelayClock(SessionType type, training::MatchPhase phase)
{
    m_ticker.stop();
    m_armed = false;
    m_phase = phase;
    m_runningSince = now();
    m_duration = relayPhaseDuration(type, phase).count();
    m_sessionType = type;
    m_paused = false;
    m_elapsedBefore = 0;
    publishRelayClock();
    m_ticker.start();
    m_laneTimerBroadcast.start();
}

void RelayClock::restoreRelayClock(SessionType type, training::MatchPhase phase, Millis elapsed, bool paused)
{
    startRelayClock(type, phase);
    // Has to follow startRelayClock, which sets the elapsed time back to 0.
    m_elapsedBefore = elapsed.count();
    if (paused) {
        // Without a running start the elapsed time stays at the saved value: a clock restored
        // paused at 120,000 ms still shows that when it is resumed later.
        m_runningSince.reset();
        m_paused = true;
    }
    // A phase whose time ran out while the controller was down expires at the next tick.
    publishRelayClock();
    relayClockLog(QStringLiteral("Relay clock restored (%1, %2s elapsed, paused=%3)")
                      .arg(relayPhaseName(phase))
                      .arg(elapsed.count() / 1000)
                      .arg(paused ? QStringLiteral("true") : QStringLiteral("false")));
}

void RelayClock::relayClockTick()
{
    publishRelayClock();
    if (m_displays.tvClientCount() > 0) {
        const Json timer { { "elapsed", relayClockElapsed().count() / 1000 },
            { "duration", m_duration / 1000 }, { "isPaused", m_paused },
            { "phase", training::valueName(m_phase).toUpper() } };
        m_displays.sendTimerUpdateToTvs(timer);
    }
    // Outside a competition relay the clock still counts and is shown, but no expiry is reported.
    if (m_competition.active && m_competition.relay) {
        checkRelayClockExpiry();
    }
}

void RelayClock::checkRelayClockExpiry()
{
    if (relayClockRemaining().count() > 0) {
        return;
    }
    // Ticks go on after the time is up and the remaining time stays at 0, so these flags keep each
    // phase from being reported at every tick.
    if (m_phase == training::MatchPhase::sighting && !m_sightingExpiredFired) {
        m_sightingExpiredFired = true;
        m_sightingExpired.set(true);
        Q_EMIT phaseExpired(m_phase);
    } else if (m_phase == training::MatchPhase::match && !m_matchExpiredFired) {
        m_matchExpiredFired = true;
        QMap<int, training::MatchPhase> lanes;
        for (const Assignment& assignment : m_competition.assignments) {
            const LaneState* lane = m_lanes.lanePointer(assignment.laneNumber);
            if (lane != nullptr && lane->isSessionActive) {
                lanes.insert(assignment.laneNumber, training::MatchPhase::match);
            }
        }
        // Set before the signal, so a handler of phaseExpired already finds the lanes. Only
        // assigned lanes with an active session are listed; the map may be empty.
        m_expiredLanes.set(lanes);
        Q_EMIT phaseExpired(m_phase);
    }
}

void RelayClock::pauseRelayClock()
{
    if (!m_runningSince || m_paused) {
        return;
    }
    // Folds the current run into the stored time: 30,000 ms from before plus a run of 20,000 ms
    // gives 50,000.
    m_elapsedBefore += now() - *m_runningSince;
    m_runningSince.reset();
    m_paused = true;
    publishRelayClock();
}

void RelayClock::resumeRelayClock()
{
    if (!m_paused) {
        return;
    }
    // Only the start of the run is renewed. m_elapsedBefore keeps its value, so the time spent
    // paused is not counted.
    m_runningSince = now();
    m_paused = false;
    publishRelayClock();
}

void RelayClock::extendRelayClock()
{
    // Adds five minutes to the duration and leaves the elapsed time alone: a phase of 900,000 ms
    // that has just run out has 300,000 ms left. Clearing the flags lets the phase expire again at
    // its new end.
    m_duration += 300000;
    m_sightingExpiredFired = false;
    m_matchExpiredFired = false;
    publishRelayClock();
}

void RelayClock::switchRelayClockToMatch()
{
    if (!m_sessionType) {
        return;
    }
    // The match starts from zero and unpaused, whatever was left of the sighting time. No timer is
    // started here, so the ticks come from an earlier startRelayClock.
    m_phase = training::MatchPhase::match;
    m_runningSince = now();
    m_duration = relayPhaseDuration(*m_sessionType, m_phase).count();
    m_elapsedBefore = 0;
    m_paused = false;
    m_matchExpiredFired = false;
    publishRelayClock();
}

void RelayClock::stopRelayClock()
{
    m_ticker.stop();
    stopLaneTimerBroadcast();
    m_runningSince.reset();
    m_paused = false;
    m_armed = false;
    m_elapsedBefore = 0;
    m_sightingExpiredFired = false;
    m_matchExpiredFired = false;
    m_clockState.set(RelayClockState {});
}

void RelayClock::stopLaneTimerBroadcast()
{
    m_laneTimerBroadcast.stop();
}

void RelayClock::publishRelayClock()
{
    const Millis remaining = relayClockRemaining();
    const bool running = isRunning();
    m_clockState.set(
        RelayClockState { running, false, m_phase, remaining, m_paused, running && remaining.count() == 0 });
}

Millis RelayClock::relayClockElapsed() const
{
    if (!m_runningSince) {
        return Millis(m_elapsedBefore);
    }
    return Millis(now() - *m_runningSince + m_elapsedBefore);
}

Millis RelayClock::relayClockRemaining() const
{
    // Clamped at zero: 61,200 ms into a phase of 60,000 ms gives 0, not -1,200. publishRelayClock
    // relies on this when it compares with exactly 0.
    return Millis(std::max<qint64>(0, m_duration - relayClockElapsed().count()));
}

void RelayClock::broadcastLaneTimer()
{
    // While a competition's relay clock runs, relayClockTick already sends the time, and a lane's
    // own timer would compete with it on the same displays.
    if (m_displays.tvClientCount() == 0 || (m_competition.active && isRunning())) {
        return;
    }
    if (const std::optional<Json> timer = firstActiveLaneTimer(m_lanes, nowMicros())) {
        m_displays.sendTimerUpdateToTvs(*timer);
    }
}

} // namespace tarvex::range

#include "moc_relay_clock.cpp"
