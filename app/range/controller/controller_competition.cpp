/*
 * Keeps the controller's competition state in m_competition and passes changes on to the shot
 * intake, displays, USB backup and operations log. Setting an active context replaces the whole
 * state first and then tells the others, since the later steps read the stored copy. Lane and
 * assignment edits change that copy in place and emit nothing themselves. While a relay is active,
 * a repeating timer drives syncTick, which calls the installed sweep and save hooks. Clearing
 * stops the timer and releases held shots before the state is reset.
 */
#include "platform/debug_log.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_commands.h"
#include "range/controller/lane_manager.h"
#include "range/ops/ops_log.h"
#include "target/connection_health.h"

namespace tarvex::range
{

namespace
{

constexpr const char* kControllerCompetitionTag = "ControllerService";

void competitionLog(const QString& text)
{
    debugLog(kControllerCompetitionTag, text);
}

} // namespace

// The old relay's id must be compared before the new context is moved in. Held shots survive only
// when both contexts carry a relay with the same id, so reloading a relay keeps them, while a
// different or absent relay drops them.
void ControllerService::setCompetitionContext(CompetitionContext context)
{
    const bool sameRelay
        = m_competition.relay && context.relay && m_competition.relay->id == context.relay->id;
    if (!sameRelay) {
        m_intake->forgetHeldShots();
    }
    m_competition = std::move(context);
    // An event record wins over a relayEvent passed in beside it; without a record the passed type
    // stays.
    if (m_competition.event) {
        m_competition.relayEvent = m_competition.event->eventType;
    }
    // Lanes with an event record get their type from it, overwriting any laneEvents entry; lanes
    // without one keep the type they came with.
    for (auto it = m_competition.laneCompEvents.cbegin(); it != m_competition.laneCompEvents.cend(); ++it) {
        m_competition.laneEvents.insert(it.key(), it.value().eventType);
    }
    // An inactive context is stored and signalled, but nothing is broadcast and the timer is not
    // started.
    if (!m_competition.active) {
        Q_EMIT changed();
        return;
    }
    const QString code
        = m_competition.relayEvent ? training::eventShortName(*m_competition.relayEvent) : QString();
    const QString name = m_competition.competition ? m_competition.competition->name : QString();
    // The label needs both parts: a competition "Cup" with event short name "AR" gives "Cup_AR".
    // If either is absent, the earlier label stays.
    if (m_competition.competition && m_competition.relayEvent) {
        m_opsLog.setCompetitionLabel(name + QLatin1Char('_') + code);
    }
    Q_EMIT changed();
    competitionLog(QStringLiteral("Competition context set: %1, %2, Relay %3/%4, %5 assignments")
                       .arg(name, code)
                       .arg(m_competition.relay ? m_competition.relay->relayNumber : 0)
                       .arg(m_competition.relayCount)
                       .arg(m_competition.assignments.size()));
    broadcastCompetitionConfig();
    m_displays.refreshScoreboard();
    competitionLog(QStringLiteral("Broadcast competition context to %1 TVs").arg(m_displays.tvClientCount()));
    publishRelayHandOffs();
    if (m_usbBackup->isUsbBackupActive()) {
        m_usbBackup->relayWentLive(m_competition.competition, m_competition.event, m_competition.relay);
    }
    startSyncTimer();
}

// Shots are released while the old context is still in place; resetting m_competition first would
// let them go on without it. An idle controller can call this too, as stopping a stopped timer
// does nothing.
void ControllerService::clearCompetitionContext()
{
    stopSyncTimer();
    // No relay to reconcile: shots kept back for one go on as they are.
    m_intake->releaseAllLiveShots();
    m_intake->forgetHeldShots();
    m_competition = CompetitionContext();
    Q_EMIT changed();
    competitionLog(QStringLiteral("Competition context cleared"));
}

std::optional<competition::CompEvent> ControllerService::getLaneContext(int lane) const
{
    return m_competition.eventForLane(lane);
}

// Writes both maps so that the lane's event record and its event type stay in step; a second call
// for the same lane replaces both.
void ControllerService::setLaneContext(int lane, const competition::CompEvent& event)
{
    m_competition.laneCompEvents.insert(lane, event);
    m_competition.laneEvents.insert(lane, event.eventType);
}

// Returns a copy, because the pointer found points into the assignments list and would not outlast
// a change to it.
std::optional<Assignment> ControllerService::assignmentForLane(int lane) const
{
    const Assignment* assignment = m_competition.assignmentForLane(lane);
    return assignment != nullptr ? std::optional<Assignment>(*assignment) : std::nullopt;
}

// Moves the first assignment with this id and stops. Assignments without an id are skipped, an
// unknown id changes nothing, and an assignment already on newLane is left there.
void ControllerService::moveAssignmentToLane(qint64 assignmentId, int newLane)
{
    for (Assignment& assignment : m_competition.assignments) {
        if (assignment.id && *assignment.id == assignmentId) {
            assignment.laneNumber = newLane;
            return;
        }
    }
}

// Returning after the first match moves one assignment at most. The lane's event entries stay
// under their old lane number.
void ControllerService::moveLaneAssignment(int fromLane, int toLane)
{
    for (Assignment& assignment : m_competition.assignments) {
        if (assignment.laneNumber == fromLane) {
            assignment.laneNumber = toLane;
            return;
        }
    }
}

// Without an endReason the reason stored earlier is kept, so a status change alone does not erase
// it.
void ControllerService::setAssignmentStatus(
    qint64 assignmentId, competition::AssignmentStatus status, std::optional<QString> endReason)
{
    for (Assignment& assignment : m_competition.assignments) {
        if (assignment.id && *assignment.id == assignmentId) {
            assignment.status = status;
            if (endReason) {
                assignment.endReason = endReason;
            }
        }
    }
}

// Accepts only a newer record of the loaded relay; another relay's record is ignored.
void ControllerService::setRelayRecord(const competition::Relay& relay)
{
    if (m_competition.relay && m_competition.relay->id == relay.id) {
        // Must be worked out before the stored record is overwritten. It is true only on the step
        // into completed, so a second completed record does not log the end or save the snapshot
        // again.
        const bool ended = relay.status == competition::RelayStatus::completed
            && m_competition.relay->status != competition::RelayStatus::completed;
        m_competition.relay = relay;
        // The officer's end is the relay's end as much as the last lane finishing: for the drive, and
        // for the operations log, whose alerts belong to the relay that raised them.
        if (ended) {
            if (m_usbBackup->isUsbBackupActive()) {
                m_usbBackup->relayEnded(
                    m_competition.competition ? m_competition.competition->id : QString());
            }
            m_opsLog.logRelayCompleted(relay.relayNumber);
            m_opsLog.saveRelayOpsSnapshot(relay.relayNumber);
        }
    }
}

// The session type is the caller's, else the one already on the lane, else unlimited. The lane is
// configured before anything is sent, because sendSessionConfig is given only the lane number.
void ControllerService::assignShooterToLane(int lane, const players::Player& shooter,
    training::EventType event, std::optional<SessionType> sessionType)
{
    const LaneState* state = m_lanes.lanePointer(lane);
    const SessionType type = sessionType.value_or(
        state != nullptr && state->sessionType ? *state->sessionType : SessionType::unlimited);
    const std::optional<competition::CompEvent> context = getLaneContext(lane);
    // A lane without an event record falls back to issf, as does any rule set other than nr.
    const RuleSet ruleSet
        = context && context->ruleSet == competition::RuleSet::nr ? RuleSet::nr : RuleSet::issf;
    // Outside an active competition scoring is decimal; inside one the competition's own setting
    // decides.
    const bool decimal = m_competition.active && m_competition.competition
        ? m_competition.competition->useDecimalScoringForAR
        : true;
    m_lanes.configureLane(lane, shooter, event, type, ruleSet, decimal);
    if (m_competition.active && m_laneConfigResend) {
        m_laneConfigResend(lane, event, shooter.id);
    } else {
        m_commands->sendSessionConfig(lane);
    }
}

target::ConnectionHealth* ControllerService::health() const
{
    return m_health.data();
}

// Skips the config update when no TV client is connected.
void ControllerService::broadcastCompetitionConfig()
{
    if (m_displays.tvClientCount() > 0) {
        m_displays.sendConfigUpdate();
    }
}

// A call while the timer runs begins a full new interval, so the first tick after loading a relay
// is not cut short.
void ControllerService::startSyncTimer()
{
    m_syncTimer.stop();
    m_syncTimer.start();
    competitionLog(QStringLiteral("Sync timer started (%1s)").arg(m_syncTimer.interval() / 1000));
}

void ControllerService::stopSyncTimer()
{
    m_syncTimer.stop();
}

// A tick that arrives without an active relay does nothing, so the hooks can count on one being
// loaded. Either hook may be unset.
void ControllerService::syncTick()
{
    if (!m_competition.active || !m_competition.relay) {
        return;
    }
    if (m_blackBoxSweep) {
        m_blackBoxSweep();
    }
    if (m_saveRelayTimers) {
        m_saveRelayTimers();
    }
}

// Replaces the earlier hook; passing an empty function removes it, after which
// hasCompetitionAckHook returns false.
void ControllerService::setCompetitionAckHook(std::function<void(const QString&, const Json&)> hook)
{
    m_router.handlers().competitionAck = std::move(hook);
}

bool ControllerService::hasCompetitionAckHook() const
{
    return static_cast<bool>(m_router.handlers().competitionAck);
}

} // namespace tarvex::range
