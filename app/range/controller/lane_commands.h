#pragma once

#include "range/controller/competition_context.h"
#include "range/controller/controller_enums.h"
#include "target/relay_message.h"
#include "training/event_type.h"
#include "training/session_enums.h"
#include "training/shot.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <functional>

namespace tarvex::range
{

class DisplayFanOut;
class LaneManager;
class ReliableRelay;

// What the range-wide clocks do when lanes start, pause and resume. The relay
// clock and the session service fill them; an empty hook does nothing.
struct LaneCommandHooks {
    // A lane's session started in this phase (the armed relay clock starts on the first).
    std::function<void(training::MatchPhase phase)> laneStarted;
    // After the pause-all answers and before the lanes pause: the session service pauses.
    std::function<void()> allLanesPaused;
    // After the resume-all answers and before the lanes resume: the session service resumes.
    std::function<void()> allLanesResumed;
    // In competition mode, after the lanes: the relay clock pauses when running, resumes when paused.
    std::function<void()> pauseRelayClock;
    std::function<void()> resumeRelayClock;
    // The controller reset: the session service goes back to idle.
    std::function<void()> sessionReset;
    // One lane's session started on its target, or stopped there.
    std::function<void(int lane, training::MatchPhase phase)> laneSessionStarted;
    std::function<void(int lane)> laneSessionStopped;
};

// The range officer's lane commands as the lane display behind each target
// must follow them: each waits for the display's acknowledgement as long as
// the relay allows, logs whether it came and then makes the local change
// either way. Also the lane's session configuration and the setters that
// resend it.
class LaneCommands : public QObject
{
    Q_OBJECT

public:
    LaneCommands(LaneManager& lanes, ReliableRelay& relay, DisplayFanOut& displays,
        const CompetitionContext& competition, QObject* parent = nullptr);

    void setHooks(LaneCommandHooks hooks) { m_hooks = std::move(hooks); }
    const LaneCommandHooks& hooks() const { return m_hooks; }

    // A relay line to the lane's display through the relay's plain send.
    bool sendRelayMessage(int lane, const target::RelayMessage& message);
    bool sendSessionStart(int lane, training::MatchPhase phase);
    // False when the lane is not fully configured; toDisplays also sends lane_config to its tablets.
    bool sendSessionConfig(int lane, bool toDisplays = true);

    QCoro::Task<bool> startLaneWithAck(int lane, training::MatchPhase phase);
    QCoro::Task<bool> stopLaneWithAck(int lane);
    QCoro::Task<bool> pauseLaneWithAck(int lane);
    QCoro::Task<bool> resumeLaneWithAck(int lane);
    // PHASE_CHANGE to the lane's display; the lane's phase changes either way.
    QCoro::Task<bool> sendPhaseChangeWithAck(int lane, training::MatchPhase phase);
    // True when every lane acknowledged.
    QCoro::Task<bool> pauseAllLanes();
    QCoro::Task<bool> resumeAllLanes();

    void setLaneSessionType(int lane, SessionType type);
    void setLaneEvent(int lane, training::EventType event);
    bool relayShotOverride(int lane, int index, const training::Shot& newShot);

Q_SIGNALS:
    void scoreboardRefreshRequested();

private:
    // The wait, its log lines ("<doing> locally" / "<doing> anyway", "Lane <n> <done>") and then the local
    // change.
    QCoro::Task<bool> runWithAck(int lane, target::RelayMessage message, QString doing, QString done,
        std::function<void()> localChange);
    QCoro::Task<bool> awaitAllAcks(std::vector<QCoro::Task<bool>> sends);

    LaneManager& m_lanes;
    ReliableRelay& m_relay;
    DisplayFanOut& m_displays;
    const CompetitionContext& m_competition;
    LaneCommandHooks m_hooks;
};

// PHASE_CHANGE {phase}.
target::RelayMessage buildPhaseChangeMessage(int lane, const QString& phase);
// SESSION_START {phase}; SESSION_STOP {reason, totalScore, totalShots}.
target::RelayMessage buildSessionStartMessage(int lane, const QString& phase);
target::RelayMessage buildSessionStopMessage(
    int lane, const QString& reason, qint64 totalShots, double totalScore);
// POSITION_UPDATE {rank, totalShooters}: where the lane's shooter stands in the relay.
target::RelayMessage buildPositionUpdateMessage(int lane, int rank, int totalShooters);

} // namespace tarvex::range
