/*
 * Carries out the dashboard's lane commands as coroutines, on one lane or on a group. A group
 * command picks its lanes with targetLanes and a state test, then runAll starts the single-lane
 * operation on each and waits for the whole batch. In practice mode, stop, pause and resume also
 * send a command straight to the target, and start and stop keep the training record. Ids of
 * stopped records gather in m_stoppedSessions for the personal-record check at the finish. The
 * object can be destroyed during a wait, so flows that use members afterwards first test a
 * QPointer to themselves.
 */
#include "range/dashboard/lane_session_commands.h"

#include "platform/debug_log.h"
#include "players/player_labels.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_commands.h"
#include "range/controller/lane_manager.h"
#include "range/controller/target_links.h"
#include "shell/shared_formatters.h"
#include "training/event_rules.h"
#include "training/session_repository.h"

#include <QDateTime>

#include <algorithm>
#include <vector>

namespace tarvex::range
{

namespace
{

const QColor kSessionNoticeGreen(0x3F, 0xB9, 0x50);

QString ackText(bool acked)
{
    return acked ? QStringLiteral("true") : QStringLiteral("false");
}

void commandLine(const QString& text)
{
    debugPrint(QStringLiteral("[Dashboard] ") + text);
}

// Gives the port's lambdas a task that is already finished, so a caller can await the answer in
// the same way whether or not a controller was there to ask.
QCoro::Task<bool> answeredAtOnce(bool value)
{
    co_return value;
}

// Copies the lane's shot container into the QList that a save request takes, keeping the order.
QList<training::Shot> shotsOf(const ShotList& list)
{
    QList<training::Shot> shots;
    shots.reserve(static_cast<qsizetype>(list.size()));
    for (const training::Shot& shot : list) {
        shots.append(shot);
    }
    return shots;
}

} // namespace

// The lambdas hold a QPointer and not the reference, so the port may outlive the controller. Once
// the controller is gone, the acknowledged commands answer false, sendToLane returns false and an
// assignment does nothing.
LaneCommandPort controllerLaneCommands(ControllerService& controller)
{
    QPointer<ControllerService> service(&controller);
    LaneCommandPort port;
    port.startLaneWithAck = [service](int lane, training::MatchPhase phase) {
        return service ? service->laneCommands().startLaneWithAck(lane, phase) : answeredAtOnce(false);
    };
    port.stopLaneWithAck = [service](int lane) {
        return service ? service->laneCommands().stopLaneWithAck(lane) : answeredAtOnce(false);
    };
    port.pauseLaneWithAck = [service](int lane) {
        return service ? service->laneCommands().pauseLaneWithAck(lane) : answeredAtOnce(false);
    };
    port.resumeLaneWithAck = [service](int lane) {
        return service ? service->laneCommands().resumeLaneWithAck(lane) : answeredAtOnce(false);
    };
    // Skipping sighting has no command of its own here: it is a phase change to match,
    // acknowledged like the others.
    port.skipSightingOnLane = [service](int lane) {
        return service ? service->laneCommands().sendPhaseChangeWithAck(lane, training::MatchPhase::match)
                       : answeredAtOnce(false);
    };
    port.sendToLane = [service](int lane, const Json& command) {
        return service && service->links().sendToLane(lane, command);
    };
    port.assignShooterToLane
        = [service](int lane, const players::Player& shooter, training::EventType event, SessionType type) {
              if (service) {
                  service->assignShooterToLane(lane, shooter, event, type);
              }
          };
    return port;
}

training::MatchPhase startPhaseFor(SessionType type)
{
    return type == SessionType::unlimited ? training::MatchPhase::match : training::MatchPhase::sighting;
}

// A lane without a session type and an unlimited session both count as practice. The return after
// the switch covers a value outside the enumerators.
training::MatchMode matchModeFor(std::optional<SessionType> type)
{
    if (!type) {
        return training::MatchMode::practice;
    }
    switch (*type) {
    case SessionType::match40:
        return training::MatchMode::match40;
    case SessionType::match60:
        return training::MatchMode::match60;
    case SessionType::finals:
        return training::MatchMode::finals;
    case SessionType::unlimited:
        return training::MatchMode::practice;
    }
    return training::MatchMode::practice;
}

QString sessionTypeLongLabel(SessionType type)
{
    switch (type) {
    case SessionType::unlimited:
        return QStringLiteral("Unlimited");
    case SessionType::match40:
        return QStringLiteral("40-Shot");
    case SessionType::match60:
        return QStringLiteral("60-Shot");
    case SessionType::finals:
        return QStringLiteral("Finals");
    }
    return {};
}

QString practiceRangeName(std::optional<shell::RangeType> range, QDate today)
{
    QString prefix;
    if (range) {
        switch (*range) {
        case shell::RangeType::range10m:
            prefix = QStringLiteral("10m Range");
            break;
        case shell::RangeType::range25m:
            prefix = QStringLiteral("25m Range");
            break;
        case shell::RangeType::range50m:
            prefix = QStringLiteral("50m Range");
            break;
        }
    }
    // The middle part begins with a space, so without a range the text would start with one;
    // trimmed() removes it.
    return (prefix + QStringLiteral(" Practice ") + today.toString(QStringLiteral("yyyy-MM-dd"))).trimmed();
}

// The session repository may be null, and the QPointer member also turns null if it is destroyed
// later, so each use tests it. The lane manager is held by reference and must outlive this object.
LaneSessionCommands::LaneSessionCommands(
    LaneManager& lanes, LaneCommandPort port, training::SessionRepository* sessions, QObject* parent)
    : QObject(parent)
    , m_lanes(lanes)
    , m_port(std::move(port))
    , m_sessions(sessions)
{
}

// Either function may be empty; the group commands test each before calling it.
void LaneSessionCommands::setRelayClock(std::function<void()> pause, std::function<void()> resume)
{
    m_pauseRelayClock = std::move(pause);
    m_resumeRelayClock = std::move(resume);
}

// Returns copies sorted by lane number, so the group commands work on a snapshot. An empty
// selection means no filter. With lanes 2 and 5 selected and 5 disconnected, only lane 2 is
// returned.
QList<LaneState> LaneSessionCommands::targetLanes(const QSet<int>& selected) const
{
    QList<LaneState> lanes;
    for (const LaneState& lane : m_lanes.allLanes()) {
        if (!lane.connected || !lane.targetIp) {
            continue;
        }
        if (!selected.isEmpty() && !selected.contains(static_cast<int>(lane.lane))) {
            continue;
        }
        lanes.append(lane);
    }
    std::sort(
        lanes.begin(), lanes.end(), [](const LaneState& a, const LaneState& b) { return a.lane < b.lane; });
    return lanes;
}

// A lane is ready once it is connected, has a shooter, an event and a session type, and no session
// is active. startSessionOnLane relies on this test before it dereferences those optionals.
bool LaneSessionCommands::canStartLane(const LaneState& lane)
{
    return lane.connected && lane.shooter && lane.eventType && lane.sessionType && !lane.isSessionActive;
}

// Dropped silently when no notice action is set or the dashboard is no longer shown, which matters
// because the call can come after a long wait.
void LaneSessionCommands::notice(const QString& text, const QColor& colour, int durationMs)
{
    if (m_notice && shown()) {
        m_notice(text, colour, durationMs);
    }
}

// Sends without waiting and ignores the result; with an empty slot nothing is sent.
void LaneSessionCommands::sendDirect(int lane, const Json& command)
{
    if (m_port.sendToLane) {
        m_port.sendToLane(lane, command);
    }
}

// Reads the lane afresh and tests it again, so a lane that startReadyLanes picked but that is no
// longer ready is left alone. In practice mode the training record is opened first and the
// acknowledged start follows. A missing acknowledgement is logged but undoes nothing.
QCoro::Task<> LaneSessionCommands::startSessionOnLane(int lane)
{
    QPointer<LaneSessionCommands> self(this);
    const std::optional<LaneState> state = m_lanes.getLane(lane);
    if (!state || !canStartLane(*state)) {
        co_return;
    }
    const training::MatchPhase phase = startPhaseFor(*state->sessionType);
    if (!competition() && m_sessions) {
        co_await m_sessions->startLaneSession(
            *state->eventType, lane, matchModeFor(state->sessionType), state->shooter->id);
        // The wait for the repository may have outlived this object or the dashboard; in that case
        // no start command goes out.
        if (!self || !shown()) {
            co_return;
        }
    }
    commandLine(QStringLiteral("Starting session on lane %1, waiting for ACK...").arg(lane));
    const bool acked = co_await m_port.startLaneWithAck(lane, phase);
    commandLine(
        QStringLiteral("Started session on lane %1 (phase: %2, ACKed: %3)")
            .arg(lane)
            .arg(phase == training::MatchPhase::match ? QStringLiteral("MATCH") : QStringLiteral("SIGHTER"))
            .arg(ackText(acked)));
}

// In practice mode the target gets its direct STOP before the acknowledged command, so it does not
// wait for the display's answer. The training record is completed only after that answer, whether
// it was true or false.
QCoro::Task<> LaneSessionCommands::stopSessionOnLane(int lane)
{
    QPointer<LaneSessionCommands> self(this);
    // The copy and the mode are taken before the wait, so the saved totals and the branch below do
    // not depend on what the lane or the mode becomes meanwhile.
    const std::optional<LaneState> taken = m_lanes.getLane(lane);
    const bool practice = !competition();
    if (practice) {
        sendDirect(lane, Json { { "STOP", 1 } });
    }
    commandLine(QStringLiteral("Stopping session on lane %1, waiting for ACK...").arg(lane));
    const bool acked = co_await m_port.stopLaneWithAck(lane);
    commandLine(QStringLiteral("Stopped session on lane %1 (ACKed: %2)").arg(lane).arg(ackText(acked)));
    if (!self || !practice || !taken) {
        co_return;
    }
    // A record opened at the start is closed with the lane's totals. Without one, a lane with a
    // shooter is saved as a whole from its shots.
    if (m_sessions && m_sessions->hasActiveSession(lane)) {
        // The id is read while the record is still the lane's active one, then kept so that
        // practiceRangeFinish can exclude this session from the earlier results.
        if (const std::optional<QString> id = m_sessions->laneSessionId(lane)) {
            m_stoppedSessions.append(*id);
        }
        co_await m_sessions->finishLaneSession(
            lane, static_cast<int>(taken->totalScoreInt), taken->totalScore);
    } else if (taken->shooter) {
        co_await saveLaneSession(*taken);
    }
}

// Takes the lane by value because the coroutine goes on using it after the wait, when a caller's
// object might be gone. Lanes with no shots at all are logged and skipped; sighting shots alone
// are enough to save.
QCoro::Task<> LaneSessionCommands::saveLaneSession(LaneState state)
{
    QPointer<LaneSessionCommands> self(this);
    if (state.matchShots.empty() && state.sightingShots.empty()) {
        commandLine(QStringLiteral("No shots to save for lane %1").arg(state.lane));
        co_return;
    }
    if (!m_sessions || !state.shooter) {
        co_return;
    }
    training::SessionSaveRequest request;
    request.playerId = state.shooter->id;
    // A lane without an event is stored as 10 m air pistol.
    request.eventType = state.eventType.value_or(training::EventType::airPistol10m);
    request.matchMode = matchModeFor(state.sessionType);
    request.matchShots = shotsOf(state.matchShots);
    request.sightingShots = shotsOf(state.sightingShots);
    // The start is kept in microseconds and Qt takes milliseconds: 5,000,000 becomes 5,000, five
    // seconds after the epoch. Without a start time, the current time stands in.
    request.startTime = state.sessionStartedAt
        ? QDateTime::fromMSecsSinceEpoch(*state.sessionStartedAt / 1000)
        : QDateTime::currentDateTime();
    request.endTime = QDateTime::currentDateTime();
    request.decimalTotal = state.totalScore;
    const std::optional<QString> saved = co_await m_sessions->saveSession(std::move(request));
    // An empty result means there is no id to remember, so no notice claims that the session was
    // saved.
    if (!self || !saved) {
        co_return;
    }
    m_stoppedSessions.append(*saved);
    notice(QStringLiteral("Session saved: %1 - %2 (%3 shots)")
               .arg(state.shooter->name,
                   shell::formatScoreLabel(
                       static_cast<int>(state.totalScoreInt), state.useDecimal, state.totalScore))
               .arg(state.matchShots.size()),
        kSessionNoticeGreen, 3000);
}

// Does nothing unless a session is active. After the wait only locals are used, so this needs no
// guard against the object's destruction.
QCoro::Task<> LaneSessionCommands::pauseSessionOnLane(int lane)
{
    const std::optional<LaneState> state = m_lanes.getLane(lane);
    if (!state || !state->isSessionActive) {
        co_return;
    }
    if (!competition()) {
        sendDirect(lane, Json { { "STOP", 1 } });
    }
    commandLine(QStringLiteral("Pausing session on lane %1, waiting for ACK...").arg(lane));
    const bool acked = co_await m_port.pauseLaneWithAck(lane);
    commandLine(QStringLiteral("Paused session on lane %1 (ACKed: %2)").arg(lane).arg(ackText(acked)));
}

// Depends on the paused flag alone. In practice mode the target is told to start before the
// acknowledged resume is sent.
QCoro::Task<> LaneSessionCommands::resumeSessionOnLane(int lane)
{
    const std::optional<LaneState> state = m_lanes.getLane(lane);
    if (!state || !state->isPaused) {
        co_return;
    }
    if (!competition()) {
        sendDirect(lane, Json { { "START", 1 } });
    }
    commandLine(QStringLiteral("Resuming session on lane %1, waiting for ACK...").arg(lane));
    const bool acked = co_await m_port.resumeLaneWithAck(lane);
    commandLine(QStringLiteral("Resumed session on lane %1 (ACKed: %2)").arg(lane).arg(ackText(acked)));
}

// Applies only during sighting, so a repeated call on a lane already in match does nothing.
QCoro::Task<> LaneSessionCommands::skipSightingPhaseOnLane(int lane)
{
    const std::optional<LaneState> state = m_lanes.getLane(lane);
    if (!state || state->phase != training::MatchPhase::sighting) {
        co_return;
    }
    commandLine(QStringLiteral("Skipping sighting on lane %1, waiting for ACK...").arg(lane));
    const bool acked = co_await m_port.skipSightingOnLane(lane);
    commandLine(QStringLiteral("Skipped sighting on lane %1 (ACKed: %2)").arg(lane).arg(ackText(acked)));
}

// Runs one single-lane operation on each given lane and returns when the last has ended. The
// operation is a member pointer, so the group commands share this code.
QCoro::Task<> LaneSessionCommands::runAll(
    QList<int> lanes, QCoro::Task<> (LaneSessionCommands::*operation)(int))
{
    // Tasks start at once: every lane's wait overlaps the others'.
    std::vector<QCoro::Task<>> running;
    running.reserve(static_cast<std::size_t>(lanes.size()));
    for (int lane : lanes) {
        running.push_back((this->*operation)(lane));
    }
    // Awaiting in list order costs no extra time: with answers after 3, 1 and 2 seconds the loop
    // ends after about 3, not 6. It touches only the local vector, not members that may be gone by
    // then.
    for (QCoro::Task<>& task : running) {
        co_await task;
    }
}

namespace
{

// Keeps the input order, so lanes sorted by targetLanes are also started in that order.
QList<int> laneNumbersWhere(const QList<LaneState>& lanes, const std::function<bool(const LaneState&)>& keep)
{
    QList<int> numbers;
    for (const LaneState& lane : lanes) {
        if (keep(lane)) {
            numbers.append(static_cast<int>(lane.lane));
        }
    }
    return numbers;
}

} // namespace

QCoro::Task<> LaneSessionCommands::startReadyLanes(QSet<int> selected)
{
    const QList<int> lanes = laneNumbersWhere(targetLanes(selected), &LaneSessionCommands::canStartLane);
    if (!lanes.isEmpty()) {
        co_await runAll(lanes, &LaneSessionCommands::startSessionOnLane);
    }
}

// Paused lanes are stopped too. In practice mode the order is fixed: stop every lane, await the
// optional step, then run the finish, which needs the records the stops completed.
QCoro::Task<> LaneSessionCommands::stopTargetLanes(QSet<int> selected)
{
    QPointer<LaneSessionCommands> self(this);
    const QList<int> lanes = laneNumbersWhere(
        targetLanes(selected), [](const LaneState& lane) { return lane.isSessionActive || lane.isPaused; });
    if (lanes.isEmpty()) {
        co_return;
    }
    const bool practice = !competition();
    // Emptied before the batch, since each stop appends its id; otherwise sessions from an earlier
    // stop would also be left out of the record check.
    m_stoppedSessions.clear();
    co_await runAll(lanes, &LaneSessionCommands::stopSessionOnLane);
    if (self && practice && m_beforeFinish) {
        // Copied: the step may outlive a change of the slot.
        const std::function<QCoro::Task<>()> step = m_beforeFinish;
        co_await step();
    }
    // Tested again because the awaited step may have outlived this object.
    if (self && practice) {
        co_await practiceRangeFinish();
    }
}

// Takes only running lanes, so one already paused gets no second command. In competition the relay
// clock may stop as well, once the lanes have answered.
QCoro::Task<> LaneSessionCommands::pauseTargetLanes(QSet<int> selected)
{
    QPointer<LaneSessionCommands> self(this);
    const QList<int> lanes = laneNumbersWhere(
        targetLanes(selected), [](const LaneState& lane) { return lane.isSessionActive && !lane.isPaused; });
    if (lanes.isEmpty()) {
        co_return;
    }
    const bool practice = !competition();
    if (practice) {
        for (int lane : lanes) {
            sendDirect(lane, Json { { "STOP", 1 } });
        }
    }
    co_await runAll(lanes, &LaneSessionCommands::pauseSessionOnLane);
    if (!self || practice) {
        co_return;
    }
    // Looks at all active lanes, not just the selected ones. If lanes 1 and 2 are paused while
    // lane 3 still runs, the relay clock goes on; it pauses when no active lane is left running.
    const QList<LaneState> active = m_lanes.getActiveLanes();
    const bool anyRunning
        = std::any_of(active.begin(), active.end(), [](const LaneState& lane) { return !lane.isPaused; });
    if (!anyRunning && m_pauseRelayClock) {
        m_pauseRelayClock();
    }
}

// In competition one resumed lane is enough to restart the relay clock, unlike pausing, which
// needs every active lane to be paused. The clock restarts after the whole batch has answered.
QCoro::Task<> LaneSessionCommands::resumeTargetLanes(QSet<int> selected)
{
    QPointer<LaneSessionCommands> self(this);
    const QList<int> lanes
        = laneNumbersWhere(targetLanes(selected), [](const LaneState& lane) { return lane.isPaused; });
    if (lanes.isEmpty()) {
        co_return;
    }
    const bool practice = !competition();
    if (practice) {
        for (int lane : lanes) {
            sendDirect(lane, Json { { "START", 1 } });
        }
    }
    co_await runAll(lanes, &LaneSessionCommands::resumeSessionOnLane);
    if (self && !practice && m_resumeRelayClock) {
        m_resumeRelayClock();
    }
}

// Lanes that are not in an active sighting phase are left out, so a mixed group can be passed.
QCoro::Task<> LaneSessionCommands::skipSightingTargetLanes(QSet<int> selected)
{
    const QList<int> lanes = laneNumbersWhere(targetLanes(selected), [](const LaneState& lane) {
        return lane.isSessionActive && lane.phase == training::MatchPhase::sighting;
    });
    if (!lanes.isEmpty()) {
        co_await runAll(lanes, &LaneSessionCommands::skipSightingPhaseOnLane);
    }
}

QList<LaneState> LaneSessionCommands::finishedPracticeLanes() const
{
    QList<LaneState> finished;
    for (const LaneState& lane : m_lanes.getConfiguredLanes()) {
        if (!lane.matchShots.empty()) {
            finished.append(lane);
        }
    }
    // Equal totals keep the order in which the lane manager listed them: 401.2, 405.0, 401.2
    // becomes 405.0, then the two 401.2 lanes as before.
    std::stable_sort(finished.begin(), finished.end(),
        [](const LaneState& a, const LaneState& b) { return a.totalScore > b.totalScore; });
    return finished;
}

// Checks the finished lanes one after another for a personal record, then hands lanes and records
// to the finish action. With no match shots on any configured lane the action is not called at
// all. The lanes are copied before the first wait, so the result shows one moment.
QCoro::Task<> LaneSessionCommands::practiceRangeFinish()
{
    if (!shown()) {
        co_return;
    }
    const QList<LaneState> finished = finishedPracticeLanes();
    if (finished.isEmpty()) {
        co_return;
    }
    QPointer<LaneSessionCommands> self(this);
    QList<PersonalRecordEntry> records;
    for (const LaneState& lane : finished) {
        // The progress service is tested on every pass because it can disappear during the
        // previous lane's wait. Its absence only shortens the record list; the finish still runs.
        if (!lane.isConfigured() || !m_progress) {
            continue;
        }
        // A failed check is logged and costs that lane its record entry, not the whole finish.
        try {
            const PersonalRecordResult result
                = co_await m_progress->checkPersonalRecord(matchModeFor(lane.sessionType), lane.shooter->id,
                    training::targetTypeForEvent(*lane.eventType), lane.totalScore, m_stoppedSessions);
            if (result.isPR) {
                records.append({ lane.shooter->name,
                    players::eventShortCode(*lane.eventType) + QLatin1Char(' ')
                        + sessionTypeLabel(*lane.sessionType),
                    result.current, result.previous });
            }
        } catch (const std::exception& error) {
            commandLine(QStringLiteral("PR check failed for lane %1: %2")
                            .arg(lane.lane)
                            .arg(QString::fromUtf8(error.what())));
        }
        // Placed after the handler so that it covers both a normal answer and an exception; the
        // next pass reads members again.
        if (!self) {
            co_return;
        }
    }
    if (m_finish && shown()) {
        m_finish(finished, records);
    }
}

} // namespace tarvex::range

#include "moc_lane_session_commands.cpp"
