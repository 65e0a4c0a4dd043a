/*
 * Turns lane commands into relay messages and applies the matching change to the LaneManager when
 * the wait for the acknowledgement ends, with or without one. Commands for one lane share
 * runWithAck and hand it their local change as a function. Pausing or resuming all lanes sends to
 * the lanes first, collects the answers together and only then runs the hooks and changes the
 * lanes. The session type and event setters go the other way: they change the lane, then resend
 * its configuration. The object may be destroyed during a wait, so members are used afterwards
 * only once a QPointer has shown it still exists.
 */
#include "range/controller/lane_commands.h"

#include "platform/bool_text.h"
#include "platform/debug_log.h"
#include "range/controller/controller_seams.h"
#include "range/controller/lane_manager.h"
#include "range/controller/lane_session_config.h"
#include "range/controller/reliable_relay.h"

#include <vector>

namespace tarvex::range
{

namespace
{

void commandLog(const QString& text)
{
    debugLog("ControllerService", text);
}

// A copy of what the pause needs from a lane, taken before the wait so that no reference into the
// lane states is held across it.
struct PausingLane {
    int lane = 0;
    qint64 elapsedSeconds = 0;
};

// The pause carries the elapsed whole seconds; the resume message below carries no data at all.
target::RelayMessage timerPauseMessage(int lane, qint64 elapsedSeconds)
{
    target::RelayMessage message;
    message.type = target::RelayMessageType::timerPause;
    message.lane = lane;
    message.data = Json { { "elapsed", elapsedSeconds } };
    return message;
}

target::RelayMessage timerResumeMessage(int lane)
{
    target::RelayMessage message;
    message.type = target::RelayMessageType::timerResume;
    message.lane = lane;
    return message;
}

// The commands that use this are plain functions returning another coroutine's task, so they
// cannot co_return a refusal themselves. This gives them a finished task to return.
QCoro::Task<bool> falseAtOnce()
{
    co_return false;
}

} // namespace

target::RelayMessage buildSessionStartMessage(int lane, const QString& phase)
{
    target::RelayMessage message;
    message.type = target::RelayMessageType::sessionStart;
    message.lane = lane;
    message.data = Json { { "phase", phase } };
    return message;
}

// The data is the same as for SESSION_START; only the message type tells the two apart.
target::RelayMessage buildPhaseChangeMessage(int lane, const QString& phase)
{
    target::RelayMessage message;
    message.type = target::RelayMessageType::phaseChange;
    message.lane = lane;
    message.data = Json { { "phase", phase } };
    return message;
}

// The shot count comes before the score. The two number types convert into each other silently, so
// swapped arguments would still compile.
target::RelayMessage buildSessionStopMessage(
    int lane, const QString& reason, qint64 totalShots, double totalScore)
{
    target::RelayMessage message;
    message.type = target::RelayMessageType::sessionStop;
    message.lane = lane;
    message.data = Json { { "reason", reason }, { "totalScore", totalScore }, { "totalShots", totalShots } };
    return message;
}

target::RelayMessage buildPositionUpdateMessage(int lane, int rank, int totalShooters)
{
    target::RelayMessage message;
    message.type = target::RelayMessageType::positionUpdate;
    message.lane = lane;
    message.data = Json { { "rank", rank }, { "totalShooters", totalShooters } };
    return message;
}

LaneCommands::LaneCommands(LaneManager& lanes, ReliableRelay& relay, DisplayFanOut& displays,
    const CompetitionContext& competition, QObject* parent)
    : QObject(parent)
    , m_lanes(lanes)
    , m_relay(relay)
    , m_displays(displays)
    , m_competition(competition)
{
}

bool LaneCommands::sendRelayMessage(int lane, const target::RelayMessage& message)
{
    return m_relay.reliableSend(lane, message);
}

// Sends the message and leaves the lane's own state alone, which suits a display that rejoins a
// session already running. startLaneWithAck is the one that also starts the lane.
bool LaneCommands::sendSessionStart(int lane, training::MatchPhase phase)
{
    commandLog(QStringLiteral("Sending SESSION_START to lane %1, phase: %2").arg(lane).arg(phaseText(phase)));
    const bool sent = sendRelayMessage(lane, buildSessionStartMessage(lane, phaseText(phase)));
    commandLog(QStringLiteral("SESSION_START sent result: ") + boolText(sent));
    return sent;
}

// False can mean an unknown lane, an incomplete configuration or a failed relay send. The result
// says nothing about the tablets, which are sent their copy before the relay send is tried.
bool LaneCommands::sendSessionConfig(int lane, bool toDisplays)
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr) {
        return false;
    }
    const std::optional<target::SessionConfigMessage> config = laneSessionConfig(*state, m_competition);
    if (!config) {
        return false;
    }
    if (toDisplays) {
        m_displays.sendLaneConfig(lane);
    }
    return sendRelayMessage(lane, config->toRelayMessage(lane));
}

// The parameters are taken by value because they must live in the coroutine across the wait;
// references to a caller's temporaries would be gone by then.
QCoro::Task<bool> LaneCommands::runWithAck(
    int lane, target::RelayMessage message, QString doing, QString done, std::function<void()> localChange)
{
    // Both the members and localChange, which captures a raw this, may only be used after the wait
    // if this pointer is still set.
    QPointer<LaneCommands> self(this);
    commandLog(QStringLiteral("Sending %1 to lane %2, waiting for ACK...")
                   .arg(target::relayWireName(message.type))
                   .arg(lane));
    const bool acked = co_await m_relay.reliableSendAwaitAck(lane, message);
    if (!self) {
        co_return acked;
    }
    commandLog(acked ? QStringLiteral("ACK received from lane %1, %2 locally").arg(lane).arg(doing)
                     : QStringLiteral("No ACK from lane %1, %2 anyway").arg(lane).arg(doing));
    localChange();
    commandLog(QStringLiteral("Lane %1 %2 (ACKed: %3)").arg(lane).arg(done, boolText(acked)));
    // The result tells only whether the display acknowledged. After false the local change has
    // been made all the same, so a caller should not take it as "nothing happened".
    co_return acked;
}

QCoro::Task<bool> LaneCommands::startLaneWithAck(int lane, training::MatchPhase phase)
{
    return runWithAck(lane, buildSessionStartMessage(lane, phaseText(phase)), QStringLiteral("starting"),
        QStringLiteral("session started"), [this, lane, phase] {
            m_lanes.startLaneSession(lane, phase);
            // The lane is started before the hooks run, so they find it in its new state. Each
            // hook is tested because calling an empty std::function throws.
            if (m_hooks.laneStarted) {
                m_hooks.laneStarted(phase);
            }
            if (m_hooks.laneSessionStarted) {
                m_hooks.laneSessionStarted(lane, phase);
            }
        });
}

QCoro::Task<bool> LaneCommands::stopLaneWithAck(int lane)
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr) {
        return falseAtOnce();
    }
    // Copied before the wait, so the tablets and the display behind the target get the same
    // closing figures. Shots that arrive during the wait are not in them.
    const qint64 shots = state->matchShotCount;
    const double total = state->totalScore;
    // The tablets are told at once, while the lane itself stops only after the acknowledgement
    // wait.
    m_displays.sendLaneSessionStop(
        lane, Json { { "reason", "STOPPED" }, { "totalScore", total }, { "totalShots", shots } });
    return runWithAck(lane, buildSessionStopMessage(lane, QStringLiteral("STOPPED"), shots, total),
        QStringLiteral("stopping"), QStringLiteral("stopped"), [this, lane] {
            m_lanes.stopLaneSession(lane);
            if (m_hooks.laneSessionStopped) {
                m_hooks.laneSessionStopped(lane);
            }
            // Emitted last, so a scoreboard that redraws on it reads the lane as already stopped.
            Q_EMIT scoreboardRefreshRequested();
        });
}

QCoro::Task<bool> LaneCommands::pauseLaneWithAck(int lane)
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr || !state->isSessionActive) {
        return falseAtOnce();
    }
    // The elapsed time is read when the command is given, not when the answer arrives: 30400000
    // microseconds go out as 30.
    return runWithAck(lane, timerPauseMessage(lane, state->elapsedTime(nowMicros()) / 1000000),
        QStringLiteral("pausing"), QStringLiteral("paused"), [this, lane] {
            m_lanes.pauseLaneTimer(lane);
            Q_EMIT scoreboardRefreshRequested();
        });
}

QCoro::Task<bool> LaneCommands::resumeLaneWithAck(int lane)
{
    const LaneState* state = m_lanes.lanePointer(lane);
    // A lane that is not paused is refused here, so nothing is sent to its display.
    if (state == nullptr || !state->isPaused) {
        return falseAtOnce();
    }
    return runWithAck(
        lane, timerResumeMessage(lane), QStringLiteral("resuming"), QStringLiteral("resumed"), [this, lane] {
            m_lanes.resumeLaneTimer(lane);
            Q_EMIT scoreboardRefreshRequested();
        });
}

// The lane only has to exist; unlike a pause, a phase change does not need an active session.
QCoro::Task<bool> LaneCommands::sendPhaseChangeWithAck(int lane, training::MatchPhase phase)
{
    if (m_lanes.lanePointer(lane) == nullptr) {
        return falseAtOnce();
    }
    return runWithAck(lane, buildPhaseChangeMessage(lane, phaseText(phase)), QStringLiteral("changing phase"),
        QStringLiteral("phase changed"), [this, lane, phase] { m_lanes.changeLanePhase(lane, phase); });
}

// Awaiting in list order costs no more than the slowest answer: three lanes answering after 1, 3
// and 2 seconds are collected after 3 seconds, not 6. An empty list gives true. No member is used
// here, so the wait can end normally even if the object has gone; the callers check for that.
QCoro::Task<bool> LaneCommands::awaitAllAcks(std::vector<QCoro::Task<bool>> sends)
{
    // The sends are already under way; this only collects their answers.
    bool allAcked = true;
    for (QCoro::Task<bool>& send : sends) {
        bool acked = false;
        // An exception counts as a missing acknowledgement for that lane alone. Without the catch
        // it would end the loop and the caller would never reach its local changes.
        try {
            acked = co_await send;
        } catch (const std::exception&) {
            acked = false;
        }
        allAcked = allAcked && acked;
    }
    co_return allAcked;
}

QCoro::Task<bool> LaneCommands::pauseAllLanes()
{
    QPointer<LaneCommands> self(this);
    std::vector<PausingLane> entries;
    // One clock reading for the whole range, so the lanes' elapsed times are taken at the same
    // instant.
    const qint64 now = nowMicros();
    for (const LaneState& state : m_lanes.getActiveLanes()) {
        entries.push_back(PausingLane { static_cast<int>(state.lane), state.elapsedTime(now) / 1000000 });
    }
    // The sends are all started before the first wait, so a slow display does not delay the
    // message to the next lane.
    std::vector<QCoro::Task<bool>> sends;
    for (const PausingLane& entry : entries) {
        commandLog(QStringLiteral("Sending TIMER_PAUSE to lane %1...").arg(entry.lane));
        sends.push_back(
            m_relay.reliableSendAwaitAck(entry.lane, timerPauseMessage(entry.lane, entry.elapsedSeconds)));
    }
    const bool allAcked = co_await awaitAllAcks(std::move(sends));
    if (!self) {
        co_return allAcked;
    }
    // Runs even if no lane was active, in which case allAcked is true.
    if (m_hooks.allLanesPaused) {
        m_hooks.allLanesPaused();
    }
    // Works from the list made before the wait, so the lanes paused here are those that were sent
    // the pause, acknowledged or not.
    for (const PausingLane& entry : entries) {
        m_lanes.pauseLaneTimer(entry.lane);
    }
    // The context is read after the wait, so what counts is whether competition mode is active
    // now, not when the command was given.
    if (m_competition.active && m_hooks.pauseRelayClock) {
        m_hooks.pauseRelayClock();
    }
    Q_EMIT scoreboardRefreshRequested();
    commandLog(QStringLiteral("Session paused (all ACKed: %1)").arg(boolText(allAcked)));
    co_return allAcked;
}

QCoro::Task<bool> LaneCommands::resumeAllLanes()
{
    QPointer<LaneCommands> self(this);
    std::vector<int> paused;
    // Only lanes both active and paused are resumed. Lane numbers are kept instead of states, for
    // use after the wait.
    for (const LaneState& state : m_lanes.getActiveLanes()) {
        if (state.isPaused) {
            paused.push_back(static_cast<int>(state.lane));
        }
    }
    std::vector<QCoro::Task<bool>> sends;
    for (int lane : paused) {
        commandLog(QStringLiteral("Sending TIMER_RESUME to lane %1...").arg(lane));
        sends.push_back(m_relay.reliableSendAwaitAck(lane, timerResumeMessage(lane)));
    }
    const bool allAcked = co_await awaitAllAcks(std::move(sends));
    if (!self) {
        co_return allAcked;
    }
    // Follows the same order as the pause: session service, lanes, relay clock. The hooks run even
    // when no lane was paused.
    if (m_hooks.allLanesResumed) {
        m_hooks.allLanesResumed();
    }
    for (int lane : paused) {
        m_lanes.resumeLaneTimer(lane);
    }
    if (m_competition.active && m_hooks.resumeRelayClock) {
        m_hooks.resumeRelayClock();
    }
    Q_EMIT scoreboardRefreshRequested();
    commandLog(QStringLiteral("Session resumed (all ACKed: %1)").arg(boolText(allAcked)));
    co_return allAcked;
}

// The lane must change first, because sendSessionConfig builds the message from the lane's state
// and would otherwise send the old type. If the configuration is still incomplete nothing is sent,
// but the new type stays set.
void LaneCommands::setLaneSessionType(int lane, SessionType type)
{
    m_lanes.setLaneSessionType(lane, type);
    sendSessionConfig(lane, true);
    commandLog(
        QStringLiteral("Updated session type to %1 for lane %2").arg(sessionTypeLabel(type)).arg(lane));
}

void LaneCommands::setLaneEvent(int lane, training::EventType event)
{
    // Set before the send for the same reason as the session type: the configuration is read back
    // from the lane.
    m_lanes.setLaneEvent(lane, event);
    sendSessionConfig(lane, true);
    commandLog(
        QStringLiteral("Updated event type to %1 for lane %2").arg(training::eventFullName(event)).arg(lane));
}

// Tells the display only; the lane's own shot list is not changed here. The keys are in
// snake_case, unlike those of the other messages built in these commands, and must keep that
// spelling.
bool LaneCommands::relayShotOverride(int lane, int index, const training::Shot& newShot)
{
    target::RelayMessage message;
    message.type = target::RelayMessageType::shotOverride;
    message.lane = lane;
    message.data = Json { { "shot_index", index }, { "new_shot", newShot.toMap() } };
    return sendRelayMessage(lane, message);
}

} // namespace tarvex::range

#include "moc_lane_commands.cpp"
