#pragma once

#include "platform/json.h"
#include "range/controller/competition_context.h"
#include "range/controller/controller_enums.h"
#include "range/controller/observable_value.h"
#include "training/match_mode.h"
#include "training/session_enums.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace tarvex::range
{

class DisplayFanOut;
class LaneManager;

using Millis = std::chrono::milliseconds;

struct RelayClockState {
    bool isRunning = false;
    bool armed = false;
    training::MatchPhase phase = training::MatchPhase::sighting;
    Millis remaining { 0 };
    bool isPaused = false;
    bool isExpired = false;

    bool operator==(const RelayClockState&) const = default;
};

struct RelayClockTiming {
    int tickMs = 1000;
    int laneTimerBroadcastMs = 1000;
};

// Sighting and match time of a session type: unlimited 0 / 86400 s, 40-shot 900 / 3000 s,
// 60-shot 900 / 4500 s, finals 300 / 2700 s.
Millis relayPhaseDuration(SessionType type, training::MatchPhase phase);
// Starting from the event's mode, the lanes' modes in order; only a strictly larger planned shot
// count replaces.
training::MatchMode longestMatchMode(
    const QList<training::MatchMode>& laneModes, training::MatchMode eventMode);
// match40 → match40; finals, txFinalsComp and shadowFinals → finals; every other mode → match60.
SessionType relaySessionTypeFor(training::MatchMode mode);
// The TVs' timer of the first lane with an active session: elapsed and duration in whole seconds,
// isPaused and the phase in capitals; none when no lane is active.
std::optional<Json> firstActiveLaneTimer(const LaneManager& lanes, qint64 nowUs);

// The one clock of a competition relay: sighting then match time for the whole
// range, apart from the lanes' own clocks. It computes from the clock source at
// every tick, so a late tick loses nothing, and it keeps ticking at zero until
// it is extended or stopped; each phase's expiry is signalled once.
class RelayClock : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>;

    // Without a clock the wall clock in milliseconds is used.
    RelayClock(LaneManager& lanes, DisplayFanOut& displays, const CompetitionContext& competition,
        RelayClockTiming timing = {}, Clock nowMs = {}, QObject* parent = nullptr);
    ~RelayClock() override;

    void armRelayClock(SessionType type);
    // A lane's session was started on its target: the armed clock of a competition starts.
    void onFirstLaneStarted(training::MatchPhase phase);
    void startRelayClock(SessionType type, training::MatchPhase phase);
    void relayClockTick();
    void checkRelayClockExpiry();
    void pauseRelayClock();
    void resumeRelayClock();
    void extendRelayClock();
    // The match time of the stored session type from now; nothing without one.
    void switchRelayClockToMatch();
    void startRelayMatchPhase() { switchRelayClockToMatch(); }
    void stopRelayClock();
    // After a restart: running (or paused) in the phase with the time already spent in it.
    void restoreRelayClock(SessionType type, training::MatchPhase phase, Millis elapsed, bool paused);
    void stopLaneTimerBroadcast();
    void publishRelayClock();

    Millis relayClockElapsed() const;
    Millis relayClockRemaining() const;

    bool isTicking() const { return m_ticker.isActive(); }
    bool isArmed() const { return m_armed; }
    bool isPaused() const { return m_paused; }
    bool isRunning() const { return m_runningSince.has_value() || m_paused; }
    training::MatchPhase phase() const { return m_phase; }
    std::optional<SessionType> sessionType() const { return m_sessionType; }

    ObservableValue<RelayClockState>& clockState() { return m_clockState; }
    ObservableValue<bool>& sightingExpired() { return m_sightingExpired; }
    ObservableValue<QMap<int, training::MatchPhase>>& expiredLanes() { return m_expiredLanes; }

Q_SIGNALS:
    // The sighting or the match time ran out (once per phase until extended).
    void phaseExpired(tarvex::training::MatchPhase phase);

private:
    qint64 now() const;
    void broadcastLaneTimer();

    LaneManager& m_lanes;
    DisplayFanOut& m_displays;
    const CompetitionContext& m_competition;
    RelayClockTiming m_timing;
    Clock m_now;

    QTimer m_ticker;
    QTimer m_laneTimerBroadcast;
    training::MatchPhase m_phase = training::MatchPhase::sighting;
    std::optional<qint64> m_runningSince;
    qint64 m_elapsedBefore = 0;
    qint64 m_duration = 0;
    bool m_paused = false;
    std::optional<SessionType> m_sessionType;
    bool m_armed = false;
    bool m_sightingExpiredFired = false;
    bool m_matchExpiredFired = false;
    ObservableValue<RelayClockState> m_clockState;
    ObservableValue<bool> m_sightingExpired { false };
    ObservableValue<QMap<int, training::MatchPhase>> m_expiredLanes;
};

} // namespace tarvex::range
