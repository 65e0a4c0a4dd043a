/*
 * Runs the range-wide session as a state machine over the timer and the lanes. Each operation sets
 * the state first, then drives the timer, and emits changed() once both are done; starting the
 * match and stopping also carry the change to the active lanes before that signal. The timer calls
 * back when a countdown ends, and that callback moves sighting to match and match to complete.
 */
#include "range/controller/session_service.h"

#include "platform/debug_log.h"
#include "range/controller/lane_manager.h"
#include "range/controller/relay_clock.h"
#include "range/controller/timer_service.h"
#include "range/ops/ops_log.h"

namespace tarvex::range
{

namespace
{

void sessionLog(const QString& text)
{
    debugLog("SessionService", text);
}

SessionState stateForPhase(training::MatchPhase phase)
{
    switch (phase) {
    case training::MatchPhase::preparation:
        return SessionState::preparation;
    case training::MatchPhase::sighting:
        return SessionState::sighting;
    case training::MatchPhase::match:
        return SessionState::match;
    case training::MatchPhase::complete:
        return SessionState::complete;
    }
    // Reached only by a value outside the four enumerators, which the language lets a phase hold.
    return SessionState::preparation;
}

} // namespace

SessionService::SessionService(LaneManager& lanes, TimerService& timer, OpsLog* opsLog, QObject* parent)
    : QObject(parent)
    , m_lanes(lanes)
    , m_timer(timer)
    , m_opsLog(opsLog)
{
    sessionLog(QStringLiteral("Initialized"));
    // Both callbacks capture this, and the timer is held by reference, so the destructor has to
    // clear them or the timer could call into a destroyed service.
    m_timer.setOnComplete([this] { onTimerComplete(); });
    m_timer.setOnPhaseChanged([this](training::MatchPhase phase) { onPhaseChanged(phase); });
}

SessionService::~SessionService()
{
    m_timer.setOnComplete({});
    m_timer.setOnPhaseChanged({});
    m_stateNotifier.dispose();
}

void SessionService::setState(SessionState state)
{
    // Stored before the notifier is set, so code that reads state() during the notification
    // already sees the new value.
    m_state = state;
    m_stateNotifier.set(state);
}

// Only logs: m_state follows the service's own operations, not this callback.
void SessionService::onPhaseChanged(training::MatchPhase phase)
{
    sessionLog(QStringLiteral("Phase changed to: ") + training::valueName(phase));
}

void SessionService::onTimerComplete()
{
    sessionLog(QStringLiteral("Timer complete for state: ") + training::valueName(m_state));
    // Preparation (only a restored USB session gets there) has nothing to move on to.
    if (m_state == SessionState::sighting) {
        startMatch();
    } else if (m_state == SessionState::match) {
        stop();
    }
}

// Leaves the lanes alone; only the range state and the clock are set.
void SessionService::resumeAt(std::chrono::milliseconds remaining, training::MatchPhase phase)
{
    setState(stateForPhase(phase));
    m_timer.startWith(remaining, phase);
    Q_EMIT changed();
}

void SessionService::startMatch()
{
    setState(SessionState::match);
    // Asked again at each match start, so a changed session type counts from the next match on.
    const std::optional<SessionType> type = m_sessionTypeSource ? m_sessionTypeSource() : std::nullopt;
    m_timer.setMatchDuration(
        type ? relayPhaseDuration(*type, training::MatchPhase::match) : TimerService::kDefaultMatchDuration);
    m_timer.startMatch();
    for (const LaneState& lane : m_lanes.getActiveLanes()) {
        m_lanes.changeLanePhase(static_cast<int>(lane.lane), training::MatchPhase::match);
    }
    Q_EMIT changed();
}

void SessionService::stop()
{
    setState(SessionState::complete);
    m_timer.stop();
    for (const LaneState& lane : m_lanes.getActiveLanes()) {
        m_lanes.stopLaneSession(static_cast<int>(lane.lane));
    }
    Q_EMIT changed();
    sessionLog(QStringLiteral("Session stopped"));
}

void SessionService::pause()
{
    // A second pause would log the pause again and forget the state it came from.
    if (m_state == SessionState::idle || m_state == SessionState::complete
        || m_state == SessionState::paused) {
        return;
    }
    // Kept for the log line, since setState overwrites m_state.
    const SessionState previous = m_state;
    setState(SessionState::paused);
    m_timer.pause();
    Q_EMIT changed();
    sessionLog(QStringLiteral("Paused from ") + training::valueName(previous));
    if (m_opsLog) {
        m_opsLog->logSessionPaused();
    }
}

void SessionService::resume()
{
    if (m_state != SessionState::paused) {
        return;
    }
    // The state to return to comes from the timer's phase, not from a stored copy: a pause during
    // sighting resumes to sighting as long as the timer still reports that phase.
    setState(stateForPhase(m_timer.state().phase));
    m_timer.resume();
    Q_EMIT changed();
    sessionLog(QStringLiteral("Resumed to ") + training::valueName(m_state));
    if (m_opsLog) {
        m_opsLog->logSessionResumed();
    }
}

// Has no state guard, unlike pause and resume, and does not touch the lanes.
void SessionService::reset()
{
    setState(SessionState::idle);
    m_timer.reset();
    Q_EMIT changed();
    sessionLog(QStringLiteral("Reset"));
}

} // namespace tarvex::range

#include "moc_session_service.cpp"
