#pragma once

#include "range/controller/controller_enums.h"
#include "range/controller/observable_value.h"
#include "training/session_enums.h"

#include <QObject>
#include <QPointer>

#include <chrono>

#include <functional>
#include <optional>

namespace tarvex::range
{

class LaneManager;
class OpsLog;
class TimerService;

enum class SessionState { idle, preparation, sighting, match, paused, complete };

// The range-wide session state, driven by the timer service's countdown: when
// sighting time runs out the range moves to match, when match time runs out
// every active lane stops.
class SessionService : public QObject
{
    Q_OBJECT

public:
    SessionService(
        LaneManager& lanes, TimerService& timer, OpsLog* opsLog = nullptr, QObject* parent = nullptr);
    ~SessionService() override;

    SessionState state() const { return m_state; }
    ObservableValue<SessionState>& stateNotifier() { return m_stateNotifier; }
    TimerService& timer() { return m_timer; }

    // The session type whose match time the match phase takes; 4500 s when it gives none.
    void setSessionTypeSource(std::function<std::optional<SessionType>()> source)
    {
        m_sessionTypeSource = std::move(source);
    }

    // A restored session (the USB resume): the timer runs on with the phase's remaining time.
    void resumeAt(std::chrono::milliseconds remaining, training::MatchPhase phase);
    void startMatch();
    void stop();
    void pause();
    void resume();
    void reset();

    void onPhaseChanged(training::MatchPhase phase);
    void onTimerComplete();

Q_SIGNALS:
    void changed();

private:
    void setState(SessionState state);

    LaneManager& m_lanes;
    TimerService& m_timer;
    QPointer<OpsLog> m_opsLog;
    std::function<std::optional<SessionType>()> m_sessionTypeSource;
    SessionState m_state = SessionState::idle;
    ObservableValue<SessionState> m_stateNotifier { SessionState::idle };
};

} // namespace tarvex::range

template <> struct tarvex::training::StoredNames<tarvex::range::SessionState> {
    static constexpr std::string_view prefix { "SessionState" };
    static constexpr std::array<std::string_view, 6> names { "idle", "preparation", "sighting", "match",
        "paused", "complete" };
    static constexpr tarvex::range::SessionState fallback = tarvex::range::SessionState::idle;
};
