/*
 * Runs a competition relay on the connected targets: it loads shooters onto lanes, switches
 * phases, adds late shooters and takes recovered shots back in. Commands go out through
 * waitForTargetAck, which parks a waiter under target key and command name; handleTargetAck,
 * hooked into the controller, finds that waiter and completes it. Reconciling shots and closing
 * the relay are handed to two helper objects, which send through the same wait. The work is done
 * in coroutines, and the session can be destroyed while one is suspended, so code resuming from a
 * co_await tests its QPointer before it touches a member.
 */
#include "range/controller/comp_session.h"

#include "range/controller/comp_relay_close.h"
#include "range/controller/comp_replies.h"
#include "range/controller/comp_shot_reconciler.h"

#include "competition/competition_repository.h"
#include "platform/bool_text.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_commands.h"
#include "range/controller/lane_manager.h"
#include "range/controller/relay_timer_store.h"
#include "range/ops/ops_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "target/connection_health.h"
#include "target/range_shot_parser.h"
#include "target/set_comp_command.h"
#include "training/event_rules.h"
#include "training/stored_names.h"

#include <QDateTime>
#include <QScopeGuard>

#include <vector>

namespace tarvex::range
{

using competition::Assignment;
using competition::AssignmentStatus;
using competition::Competition;
using competition::CompEvent;
using competition::CompPlayer;
using competition::Relay;

namespace
{

// Seconds to send as PAPER_TIME. Events without a value give nullopt, and both callers then leave
// the command out altogether.
std::optional<int> paperTimeFor(training::EventType event)
{
    switch (event) {
    case training::EventType::airPistol10m:
        return 300;
    case training::EventType::airRifle10m:
        return 150;
    default:
        return std::nullopt;
    }
}

// The competition and the lanes have separate enums of the same name. Whatever is not nr becomes
// issf on the lane.
RuleSet laneRuleSet(competition::RuleSet ruleSet)
{
    return ruleSet == competition::RuleSet::nr ? RuleSet::nr : RuleSet::issf;
}

// Phase durations in seconds, for a late shooter's back-dated start.
qint64 phaseDurationSeconds(SessionType type, training::MatchPhase phase)
{
    // A phase other than match gets the sighting figure, so a match60 lane has 4500 seconds in the
    // match phase and 900 in the rest. An unlimited session has no sighting time and a whole day
    // of match time.
    const bool match = phase == training::MatchPhase::match;
    switch (type) {
    case SessionType::unlimited:
        return match ? 86400 : 0;
    case SessionType::match40:
        return match ? 3000 : 900;
    case SessionType::match60:
        return match ? 4500 : 900;
    case SessionType::finals:
        return match ? 2700 : 300;
    }
    return 0;
}

} // namespace

// The first reply wins and later ones are dropped. The flag and the reply are set before the
// signal goes out, so whoever resumes on it already finds isCompleted true and the reply in place.
void CompAckWaiter::complete(const Json& reply)
{
    if (m_completed) {
        return;
    }
    m_completed = true;
    m_reply = reply;
    Q_EMIT completed();
}

// Builds the wait on the waiter's completed signal. A negative time means no limit; zero or more
// is the limit in milliseconds.
SignalWait ackWait(CompAckWaiter* waiter, qint64 ms)
{
    return (ms < 0 ? SignalWait::withoutLimit() : SignalWait(ms))
        .on(waiter, &CompAckWaiter::completed)
        .beforeTheNextPoll();
}

// Builds the two helpers and hangs the session's handlers on the controller. The destructor takes
// the same hooks off again, so a hook added here needs its counterpart there.
CompSession::CompSession(ControllerService& controller, competition::CompetitionRepository* repository,
    storage::DatabaseHelper* database, CompSessionTiming timing, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_lanes(controller.lanes())
    , m_repository(repository)
    , m_database(database)
    , m_timing(timing)
{
    // The controller's hooks and the relay close's sender hold this guarded pointer and test it at
    // call time, because they can be called from outside the session's own code.
    QPointer<CompSession> self(this);
    m_reconciler = std::make_unique<CompShotReconciler>(
        m_controller, database, m_timing, [this](const QString& targetKey) { return senderFor(targetKey); },
        [this](int lane) -> std::optional<int> {
            // Gives the sighter count the target reported when it resumed. A lane whose target
            // started afresh has no entry and gives nullopt, which differs from a resumed target
            // that reported 0.
            const auto it = m_resumedSighters.constFind(lane);
            return it == m_resumedSighters.constEnd() ? std::nullopt : std::optional<int>(*it);
        });
    // Built after the reconciler because it takes a reference to it. Its sender names no timeout,
    // so its commands wait for the session's default ACK time.
    m_relayClose = std::make_unique<CompRelayClose>(
        m_controller, repository, *m_reconciler,
        [self](QString targetKey, Json command, QString name) -> QCoro::Task<std::optional<Json>> {
            if (!self) {
                co_return std::nullopt;
            }
            co_return co_await self->waitForTargetAck(targetKey, command, name);
        },
        [this] {
            // The lane phases belong to the relay being closed; they are dropped before changed
            // goes out, so listeners do not see the old ones.
            m_lanePhases.clear();
            Q_EMIT changed();
        });
    m_controller.setCompetitionAckHook([self](const QString& key, const Json& object) {
        if (self) {
            self->handleTargetAck(key, object);
        }
    });
    m_controller.setBlackBoxSweep([self] {
        if (self) {
            self->blackBoxSweep();
        }
    });
    m_controller.setLaneConfigResend([self](int lane, training::EventType event, const QString& playerId) {
        if (self) {
            self->resendLaneConfig(lane, event, playerId);
        }
    });
    // The connection is kept so that the destructor can cut it before the members that
    // reconcileReconnectedLanes needs are gone.
    m_controllerChanged
        = connect(&m_controller, &ControllerService::changed, this, [this] { reconcileReconnectedLanes(); });
}

// Shuts the ways in first, namely the periodic sync, the controller's signal and its three hooks,
// and then releases the waits still open. The empty object carries no "OK", so a caller that still
// reads it takes it as a refusal.
CompSession::~CompSession()
{
    m_reconciler->stopPeriodicSync();
    QObject::disconnect(m_controllerChanged);
    m_controller.setCompetitionAckHook({});
    m_controller.setLaneConfigResend({});
    m_controller.setBlackBoxSweep({});
    for (const QPointer<CompAckWaiter>& waiter : std::as_const(m_ackWaiters)) {
        if (waiter) {
            waiter->complete(Json::object());
        }
    }
}

// An entry alone is not enough: its waiter may have been deleted, which leaves a null QPointer, or
// may be completed and not yet removed.
bool CompSession::hasPendingWait(const QString& key) const
{
    const auto it = m_ackWaiters.constFind(key);
    return it != m_ackWaiters.constEnd() && *it && !(*it)->isCompleted();
}

// Sends one command and gives the reply, or nullopt when the send fails, the time runs out or the
// session is gone. The arguments are taken by value because the coroutine frame must own them
// across the suspension; a reference could outlive what the caller passed.
QCoro::Task<std::optional<Json>> CompSession::waitForTargetAck(
    QString targetKey, Json command, QString commandName, std::optional<int> timeoutMs)
{
    QPointer<CompSession> self(this);
    const QString key = targetKey + QLatin1Char('/') + commandName;
    // There is one wait for each target and command name. A second send of the same command ends
    // the earlier wait with an empty object, so the earlier caller sees a reply without "OK"
    // instead of waiting for an answer that now belongs to the newer send.
    if (hasPendingWait(key)) {
        m_ackWaiters.value(key)->complete(Json::object());
        compLog(QStringLiteral("Evicted stale ACK waiter for ") + key);
    }
    // The waiter is registered before the command is sent, so an ACK that is read during the send
    // already finds it. Its parent is the session, which deletes it if the coroutine never gets
    // to.
    QPointer<CompAckWaiter> waiter = new CompAckWaiter(this);
    m_ackWaiters.insert(key, waiter);
    QPointer<TargetLinks> links = &m_controller.links();
    // Paired with endAwaitedReply in the guard below. The guard holds its own pointer to the
    // links, because it can run after the session has been destroyed.
    links->beginAwaitedReply(targetKey);
    // However the wait ends, the session gone included.
    const auto awaited = qScopeGuard([links, targetKey] {
        if (links) {
            links->endAwaitedReply(targetKey);
        }
    });
    // Removes the map entry only while it is still this wait's own. If a newer send of the same
    // command has taken the key, its waiter stays registered and just the old object is deleted.
    const auto forget = [this, key, waiter] {
        if (m_ackWaiters.value(key) == waiter) {
            m_ackWaiters.remove(key);
        }
        if (waiter) {
            waiter->deleteLater();
        }
    };
    if (!m_controller.links().sendToIp(targetKey, command)) {
        forget();
        co_return std::nullopt;
    }
    // The ACK may have come in during the send. Its signal has then already gone out, and waiting
    // for it now would last the full timeout.
    if (!waiter->isCompleted()) {
        co_await ackWait(waiter.data(), timeoutMs.value_or(m_timing.ackTimeoutMs));
    }
    // The wait's end is a timer, and on a starved loop it can come before the read of an ACK the
    // target sent in time: what has arrived is read before the ACK counts as missing.
    if (self && waiter && !waiter->isCompleted()) {
        // Reading here can run handleTargetAck and complete the waiter, which is why completion is
        // tested once more below.
        m_controller.links().readArrivedNow(targetKey);
    }
    // Tested before forget, which reaches into the session's map and so needs a living session.
    if (!self || !waiter) {
        co_return std::nullopt;
    }
    forget();
    if (waiter->isCompleted()) {
        co_return waiter->reply();
    }
    compLog(QStringLiteral("ACK timeout for %1 from %2").arg(commandName, targetKey));
    co_return std::nullopt;
}

// Takes the JSON messages the controller passes on from the targets. Shot records go to
// handleCompShot; the rest is treated as an acknowledgement, whose side effects on the lane come
// first and whose waiting coroutine is released last.
void CompSession::handleTargetAck(const QString& targetKey, const Json& message)
{
    if (!message.is_object()) {
        return;
    }
    // A "CS" without an "ACK" is a shot record and ends here whatever its content, so it cannot
    // release a command's wait by accident.
    if (message.contains("CS") && !message.contains("ACK")) {
        if (message["CS"].is_object()) {
            handleCompShot(targetKey, message["CS"]);
        }
        return;
    }
    const QString ack = compReplyText(message, "ACK");
    compLog(QStringLiteral("ACK from %1: %2").arg(targetKey, ack));
    if (ack == QStringLiteral("COMP_PHASE")) {
        // The lane takes the new phase as the acknowledgement is read, before the target's next line.
        if (const auto sent = m_phaseSent.constFind(targetKey); sent != m_phaseSent.cend()) {
            turnLaneTo(sent->first, sent->second);
        }
    }
    if (ack == QStringLiteral("COMP_CHECK")) {
        // Counted as it arrives: a live shot read after this answer was fired after it.
        if (const std::optional<int> lane = m_controller.links().laneForIp(targetKey)) {
            m_controller.shotIntake().targetCounted(*lane, message);
        }
    }
    const QString key = targetKey + QLatin1Char('/') + ack;
    // The usual case: the acknowledgement names the command that is waiting.
    if (hasPendingWait(key)) {
        m_ackWaiters.value(key)->complete(message);
        return;
    }
    // A name the controller never sends may still release the one command it answers; an
    // acknowledgement of a command that is sent never completes another command's wait.
    static const QSet<QString> kSentCommands { QStringLiteral("SET_COMP"), QStringLiteral("COMP_PHASE"),
        QStringLiteral("COMP_END"), QStringLiteral("COMP_CHECK"), QStringLiteral("COMP_CLEAR"),
        QStringLiteral("COMP_RESTORE_START"), QStringLiteral("COMP_RESTORE_END"),
        QStringLiteral("COMP_SHOTS"), QStringLiteral("PAPER_TIME") };
    // This catches, for example, a SET_COMP answer that arrives after its wait has timed out. Were
    // it let through, it could be taken as the reply to a PAPER_TIME then pending on the same
    // target.
    if (kSentCommands.contains(ack)) {
        return;
    }
    // The slash belongs to the prefix so that a target key cannot match a longer key that begins
    // with the same characters.
    const QString prefix = targetKey + QLatin1Char('/');
    // Works on a copy of the keys, because completing a waiter can resume a coroutine that changes
    // the map. The first open wait of this target gets the message and the search ends there.
    const QStringList keys = m_ackWaiters.keys();
    for (const QString& pending : keys) {
        if (pending.startsWith(prefix) && hasPendingWait(pending)) {
            m_ackWaiters.value(pending)->complete(message);
            return;
        }
    }
}

// Turns a shot record from the target's own store into a lane shot. A record is skipped, with a
// log line, when its lane is unknown or has no event, when it cannot be parsed, or while the same
// shot is held for review.
void CompSession::handleCompShot(const QString& targetKey, const Json& record)
{
    const std::optional<int> laneNumber = m_controller.links().laneForIp(targetKey);
    if (!laneNumber) {
        compLog(QStringLiteral("CS from unknown IP %1 — skipping").arg(targetKey));
        return;
    }
    const int lane = *laneNumber;
    const LaneState* state = m_lanes.lanePointer(lane);
    // The event type is needed to read the shot, so a lane without one cannot take the record.
    if (state == nullptr || !state->eventType) {
        compLog(QStringLiteral("CS for unconfigured lane %1 — skipping").arg(lane));
        return;
    }
    const bool sighter = target::isBlackBoxSighter(record);
    Json object = target::blackBoxShotObject(record);
    // The record's N is the target's own number of the shot over the competition.
    object[kTargetNumberKey] = object.value("shot", Json());
    object.erase("shot");
    object[kFromRecordKey] = true;
    m_controller.shotIntake().numberRecord(lane, object, sighter);
    training::Shot shot;
    try {
        // Sighters and match shots are counted apart. With 5 sighters and 12 match shots on the
        // lane, a match record is parsed with index 12 and a sighter with index 5.
        const int index = static_cast<int>(sighter ? state->sightingShots.size() : state->matchShots.size());
        shot = target::shotFromJsonWithEventType(object, *state->eventType, index);
    } catch (const std::exception& e) {
        compLog(QStringLiteral("CS on lane %1 unreadable — skipping: %2").arg(lane).arg(errorText(e)));
        return;
    }
    if (m_controller.zeroReview().isHeld(lane, shot, sighter)) {
        // The officer's decision records it, or not; the archive must not go round the review.
        compLog(QStringLiteral("CS on lane %1 waits in the zero-score review — skipping").arg(lane));
        return;
    }
    // The live road's own commit and hand-offs: a recovered shot is stored, backed up, published
    // and shown exactly as a shot that came in live.
    m_controller.shotIntake().addShotToLane(lane, shot, object, sighter);
    compLog(QStringLiteral("Recovered shot on lane %1: x=%2, y=%3, score=%4, sighter=%5")
                .arg(lane)
                .arg(shot.x)
                .arg(shot.y)
                .arg(shot.decimalScore)
                .arg(boolText(sighter)));
}

int CompSession::committedShotCount(int lane, bool sighters) const
{
    return m_reconciler->committedShotCount(lane, sighters);
}

std::optional<QString> CompSession::connectedTargetKey(int lane) const
{
    return m_reconciler->connectedTargetKey(lane);
}

// Binds a target key into a sender the reconciler can call with its own timeout for each command.
// Once the session is gone the sender gives nullopt, the same answer as a timeout, so its caller
// needs no extra case.
target::CompSendAndWait CompSession::senderFor(const QString& targetKey)
{
    QPointer<CompSession> self(this);
    return [self, targetKey](Json command, QString name, int timeoutMs) -> QCoro::Task<std::optional<Json>> {
        if (!self) {
            co_return std::nullopt;
        }
        co_return co_await self->waitForTargetAck(targetKey, command, name, timeoutMs);
    };
}

Json CompSession::buildSetCompForAssignment(const Assignment& assignment, const CompEvent& event,
    const Competition& competition, const CompPlayer& player, const Relay& relay)
{
    // The player's bib number goes first, then the one stored with the assignment, then 0 when
    // neither is set.
    const int bib = player.bibNumber.value_or(assignment.bibNumber.value_or(0));
    return target::buildSetCompCommand(bib, event.eventType,
        training::toStoredName(competition.level).toUpper(), event.matchType, relay.relayNumber,
        competition.id, competition.name, player.name, player.state.value_or(QString()),
        player.district.value_or(QString()));
}

// Picks the session type for the one clock the relay shares. Lanes can shoot events of different
// length, so the event with the most expected shots decides: if the relay's event is match40 and
// one lane's own event is a match60 expecting more shots, the clock is armed as match60.
SessionType CompSession::relaySessionTypeOf(const CompetitionContext& context, training::MatchMode eventMode)
{
    training::MatchMode longest = eventMode;
    for (const CompEvent& own : std::as_const(context.laneCompEvents)) {
        if (target::setCompExpectedShots(own.matchType) > target::setCompExpectedShots(longest)) {
            longest = own.matchType;
        }
    }
    return sessionTypeForMatch(longest);
}

// The three finals modes share one session type, and modes not named here fall back to match60.
// The lane's own clock and the relay clock both get their type from this mapping, so a new mode
// has to be placed here.
SessionType CompSession::sessionTypeForMatch(training::MatchMode mode)
{
    if (mode == training::MatchMode::match40) {
        return SessionType::match40;
    }
    if (mode == training::MatchMode::finals || mode == training::MatchMode::txFinalsComp
        || mode == training::MatchMode::shadowFinals) {
        return SessionType::finals;
    }
    return SessionType::match60;
}

void CompSession::configureLaneFor(
    int lane, const CompPlayer& player, const CompEvent& event, const Competition& competition)
{
    configureLaneOn(m_lanes, lane, player, event, competition);
}

// Takes the lane manager as an argument, so the same configuration can be applied to one other
// than the session's own.
void CompSession::configureLaneOn(LaneManager& lanes, int lane, const CompPlayer& player,
    const CompEvent& event, const Competition& competition)
{
    lanes.configureLane(lane, LaneManager::shooterFromPlayer(player, QString()), event.eventType,
        sessionTypeForMatch(event.matchType), laneRuleSet(event.ruleSet), competition.useDecimalScoringForAR);
}

// Publishes the relay as the controller's context, configures its targets side by side and then
// either starts the relay or undoes the load. One live lane is enough to start; the lanes that
// failed are reported with their reason in the result.
QCoro::Task<RelayLoadResult> CompSession::loadRelayIntoLanes(QList<Assignment> assignments, CompEvent event,
    Competition competition, QHash<QString, CompEvent> playerEvents, Relay relay, int relayCount)
{
    QPointer<CompSession> self(this);
    QHash<QString, CompPlayer> players;
    if (m_repository) {
        players = co_await m_repository->getCompPlayerMap(competition.id);
        if (!self) {
            co_return {};
        }
    }
    CompetitionContext context;
    context.active = true;
    context.competition = competition;
    context.event = event;
    context.relay = relay;
    context.assignments = assignments;
    context.relayCount = relayCount;
    for (auto it = players.cbegin(); it != players.cend(); ++it) {
        context.playerNames.insert(it.key(), it->name);
    }
    // Only players with an event of their own get a lane entry. The others shoot the relay's
    // event, which is also the fallback when the lane is configured below.
    for (const Assignment& assignment : std::as_const(assignments)) {
        const auto own = playerEvents.constFind(assignment.playerId);
        if (own != playerEvents.constEnd()) {
            context.laneCompEvents.insert(assignment.laneNumber, *own);
        }
    }
    // Set before the targets are configured, because configureTarget reports assignment statuses
    // to the controller and the clock's session type is later worked out from this context.
    m_controller.setCompetitionContext(context);

    // Shared with the lane coroutines, which each write their outcome into it. Each holds a
    // reference, so the result stays valid however long one of them runs.
    auto result = std::make_shared<RelayLoadResult>();
    std::vector<QCoro::Task<>> lanes;
    for (const Assignment& assignment : std::as_const(assignments)) {
        // A shooter marked dns is left out without a failure entry.
        if (assignment.status == AssignmentStatus::dns) {
            continue;
        }
        const int lane = assignment.laneNumber;
        if (!connectedTargetKey(lane)) {
            result->failures.insert(lane, QStringLiteral("Not connected"));
            continue;
        }
        const auto player = players.constFind(assignment.playerId);
        if (player == players.constEnd()) {
            result->failures.insert(lane, QStringLiteral("Player not found"));
            continue;
        }
        // A QCoro task starts running when it is called, so the commands to the lanes go out
        // together. The loop below just collects them, and a silent target delays the load by its
        // own timeouts, not by one set for each lane.
        lanes.push_back(configureTarget(
            assignment, playerEvents.value(assignment.playerId, event), competition, result, *player, relay));
    }
    for (QCoro::Task<>& one : lanes) {
        co_await one;
    }
    if (!self) {
        co_return *result;
    }

    // The relay record becomes active and its clock is armed after the lanes have finished, so
    // targets that are slow to answer do not use up the relay's time.
    if (!result->liveLanes.isEmpty()) {
        Relay started = relay;
        started.status = competition::RelayStatus::active;
        started.startedAt = QDateTime::currentDateTime();
        m_controller.setRelayRecord(started);
        if (m_repository) {
            co_await m_repository->updateRelay(started);
            if (!self) {
                co_return *result;
            }
        }
        m_controller.relayClock().armRelayClock(
            relaySessionTypeOf(m_controller.competitionContext(), event.matchType));
        startPeriodicSync();
    } else if (!assignments.isEmpty()) {
        compLog(QStringLiteral("No lane went live — rolling back relay load"));
        m_controller.clearCompetitionContext();
        QList<int> laneNumbers;
        for (const Assignment& assignment : std::as_const(assignments)) {
            laneNumbers.append(assignment.laneNumber);
            m_lanePhases.remove(assignment.laneNumber);
        }
        m_lanes.rollbackShooterConfig(laneNumbers);
    }
    Q_EMIT changed();
    co_return *result;
}

// Brings one target from connected to shooting sighters. The order matters: SET_COMP must be
// accepted before anything else is sent or stored, and the lane is added to liveLanes as the last
// step, so loadRelayIntoLanes does not count a lane that stopped halfway.
QCoro::Task<> CompSession::configureTarget(Assignment assignment, CompEvent event, Competition competition,
    std::shared_ptr<RelayLoadResult> result, CompPlayer player, Relay relay)
{
    QPointer<CompSession> self(this);
    const int lane = assignment.laneNumber;
    const std::optional<QString> key = connectedTargetKey(lane);
    if (!key) {
        co_return;
    }
    try {
        const Json setComp = buildSetCompForAssignment(assignment, event, competition, player, relay);
        const QString setCompName = QStringLiteral("SET_COMP");
        const std::optional<Json> reply = co_await waitForTargetAck(*key, setComp, setCompName);
        if (!self) {
            co_return;
        }
        // No reply and a refusal are kept apart in the failure text. A refusal shows the target's
        // own ERROR text where it gives one.
        if (!reply) {
            result->failures.insert(lane, QStringLiteral("No ACK from target"));
            co_return;
        }
        if (!compReplyFlag(reply, "OK")) {
            const QString error = compReplyText(*reply, "ERROR");
            result->failures.insert(lane, error.isEmpty() ? QStringLiteral("SET_COMP rejected") : error);
            co_return;
        }
        // A target that was interrupted can answer that it resumed and already holds shots. Its
        // sighter count is kept for the reconciler; in the other case an old count is removed and
        // the shot intake is told that the target starts from nothing.
        if (compReplyFlag(reply, "RESUMED")) {
            compLog(QStringLiteral("Lane %1 RESUMED: match=%2, sight=%3")
                        .arg(lane)
                        .arg(compReplyText(*reply, "MATCH"), compReplyText(*reply, "SIGHT")));
            m_resumedSighters.insert(lane, target::compInt(reply->value("SIGHT", Json()), 0));
        } else {
            m_resumedSighters.remove(lane);
            m_controller.shotIntake().targetStartsEmpty(lane);
        }
        // The lane takes the shooter after the target has accepted, so a refused SET_COMP leaves
        // the lane's configuration as it was.
        configureLaneFor(lane, player, event, competition);
        m_controller.laneCommands().sendSessionConfig(lane);
        if (const std::optional<int> paper = paperTimeFor(event.eventType)) {
            const Json paperTime { { "PAPER_TIME", *paper } };
            const QString paperName = QStringLiteral("PAPER_TIME");
            // The reply is not looked at: a missing PAPER_TIME acknowledgement delays the lane by
            // the timeout but does not fail it. The COMP_PHASE below is handled the same way.
            co_await waitForTargetAck(*key, paperTime, paperName);
            if (!self) {
                co_return;
            }
            compLog(QStringLiteral("Lane %1 PAPER_TIME=%2").arg(lane).arg(*paper));
        }
        const Json phase { { "COMP_PHASE", "SIGHTER" } };
        const QString phaseName = QStringLiteral("COMP_PHASE");
        co_await waitForTargetAck(*key, phase, phaseName);
        if (!self) {
            co_return;
        }
        m_lanePhases.insert(lane, QStringLiteral("SIGHTER"));
        // Assignments built for a final have no row id, so for them there is no stored status to
        // update.
        if (assignment.id) {
            m_controller.setAssignmentStatus(*assignment.id, AssignmentStatus::shooting);
            if (m_repository) {
                co_await m_repository->updateAssignmentStatus(*assignment.id, AssignmentStatus::shooting);
                if (!self) {
                    co_return;
                }
            }
        }
        result->liveLanes.append(lane);
        compLog(QStringLiteral("Lane %1 configured: %2 (BIB %3)")
                    .arg(lane)
                    .arg(player.name)
                    .arg(player.bibNumber.value_or(assignment.bibNumber.value_or(0))));
    } catch (const std::exception& e) {
        result->failures.insert(lane, errorText(e));
        compLog(QStringLiteral("Lane %1 failed: %2").arg(lane).arg(errorText(e)));
    }
}

// Finds for each player the event to shoot when a relay mixes weapons. A player without a usable
// registration is missing from the result, and callers then use the relay's event.
QCoro::Task<QHash<QString, CompEvent>> CompSession::resolveMixedWeapon(
    QList<Assignment> assignments, QString competitionId, training::EventType groupEventType)
{
    QPointer<CompSession> self(this);
    QHash<QString, CompEvent> resolved;
    if (!m_repository) {
        co_return resolved;
    }
    const QList<CompEvent> events = co_await m_repository->getCompEvents(competitionId);
    if (!self) {
        co_return resolved;
    }
    const QList<competition::CompRegistration> registrations
        = co_await m_repository->getRegistrations(competitionId);
    if (!self) {
        co_return resolved;
    }
    QHash<QString, CompEvent> eventById;
    for (const CompEvent& event : events) {
        eventById.insert(event.id, event);
    }
    QHash<QString, QList<CompEvent>> registered;
    for (const competition::CompRegistration& registration : registrations) {
        // A registration for an event that is not in this competition's list is passed over.
        const auto event = eventById.constFind(registration.compEventId);
        if (event != eventById.constEnd()) {
            registered[registration.playerId].append(*event);
        }
    }
    for (const Assignment& assignment : std::as_const(assignments)) {
        // A player who appears twice keeps the event found for the first assignment.
        if (resolved.contains(assignment.playerId)) {
            continue;
        }
        const QList<CompEvent> own = registered.value(assignment.playerId);
        if (own.isEmpty()) {
            continue;
        }
        // The event type on the assignment goes before that of the relay group. If neither matches
        // a registration, the player's first registered event is taken: in an air rifle group, a
        // player registered for air pistol alone resolves to air pistol, and the difference is
        // logged.
        const training::EventType wanted = assignment.eventType.value_or(groupEventType);
        CompEvent chosen = own.first();
        for (const CompEvent& event : own) {
            if (event.eventType == wanted) {
                chosen = event;
                break;
            }
        }
        if (chosen.eventType != groupEventType) {
            compLog(QStringLiteral("Lane %1: mixed-weapon shooter resolved to %2 (relay group is %3)")
                        .arg(assignment.laneNumber)
                        .arg(training::eventShortName(chosen.eventType),
                            training::eventShortName(groupEventType)));
        }
        resolved.insert(assignment.playerId, chosen);
    }
    co_return resolved;
}

QCoro::Task<> CompSession::phaseOnLane(QString phase, int lane, QString targetKey)
{
    QPointer<CompSession> self(this);
    try {
        const Json command { { "COMP_PHASE", phase } };
        const QString name = QStringLiteral("COMP_PHASE");
        // Noted before the send, so that handleTargetAck can turn the lane at the moment the ACK
        // is read.
        m_phaseSent.insert(targetKey, { lane, phase });
        co_await waitForTargetAck(targetKey, command, name);
        if (!self) {
            co_return;
        }
        // Unless a later phase was sent meanwhile: this one is over.
        if (m_phaseSent.value(targetKey) == std::pair<int, QString>(lane, phase)) {
            turnLaneTo(lane, phase);
        }
        compLog(QStringLiteral("Lane %1 → %2").arg(lane).arg(phase));
    } catch (const std::exception& e) {
        compLog(QStringLiteral("Phase change failed lane %1: %2").arg(lane).arg(errorText(e)));
    }
}

// Can run twice for one phase change, from the ACK and again from phaseOnLane. The second call
// finds the lane already in that phase and takes the plain update at the end, so the phase clock
// is not started again.
void CompSession::turnLaneTo(int lane, const QString& phase)
{
    m_lanePhases.insert(lane, phase);
    const training::MatchPhase lanePhase
        = phase == QStringLiteral("MATCH") ? training::MatchPhase::match : training::MatchPhase::sighting;
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state != nullptr && state->isSessionActive && state->phase != lanePhase) {
        // The lane's clock counts the new phase from its start, as the relay clock does.
        m_lanes.changeLanePhase(lane, lanePhase);
        return;
    }
    // A lane without an active session has no running clock to restart, so just its phase field is
    // replaced.
    m_lanes.updateLane(lane, [lanePhase](const LaneState& state) {
        LaneChanges changes;
        changes.phase = lanePhase;
        return state.with(changes);
    });
}

// Sends a phase to one lane, or to the whole relay when no lane is given, and returns after the
// chosen targets have answered or timed out. Case does not matter in the name, but anything other
// than SIGHTER or MATCH is logged and dropped.
QCoro::Task<> CompSession::setTargetPhase(QString phase, std::optional<int> lane)
{
    QPointer<CompSession> self(this);
    const QString wanted = phase.toUpper();
    if (wanted != QStringLiteral("SIGHTER") && wanted != QStringLiteral("MATCH")) {
        compLog(QStringLiteral("Invalid phase: ") + phase);
        co_return;
    }
    std::vector<QCoro::Task<>> changes;
    for (const Assignment& assignment : m_controller.competitionContext().assignments) {
        // A named lane is taken whatever its assignment status; without one, just the lanes that
        // are shooting.
        const bool chosen
            = lane ? assignment.laneNumber == *lane : assignment.status == AssignmentStatus::shooting;
        if (!chosen) {
            continue;
        }
        // A lane whose target is not connected is passed over and keeps its phase.
        if (const std::optional<QString> key = connectedTargetKey(assignment.laneNumber)) {
            changes.push_back(phaseOnLane(wanted, assignment.laneNumber, *key));
        }
    }
    for (QCoro::Task<>& change : changes) {
        co_await change;
    }
    if (!self) {
        co_return;
    }
    // Kept at once: a restart takes the lanes back in the phase their targets are in.
    co_await m_controller.relayTimers().saveRelayTimers();
    if (!self) {
        co_return;
    }
    Q_EMIT changed();
}

// Sends SET_COMP again after a lane's event was changed by hand. It gives true only when the
// target answered with OK; a missing context, another shooter, no connection or a refusal all give
// false.
QCoro::Task<bool> CompSession::resendLaneConfig(int lane, training::EventType eventType, QString playerId)
{
    QPointer<CompSession> self(this);
    const CompetitionContext& context = m_controller.competitionContext();
    const std::optional<Assignment> found = m_controller.assignmentForLane(lane);
    if (!context.active || !context.competition || !context.event || !context.relay || !found
        || !m_repository) {
        co_return false;
    }
    Assignment assignment = *found;
    // The target's competition setup belongs to the assigned shooter, so another person put on the
    // lane by hand must not be sent under that assignment.
    if (assignment.playerId != playerId) {
        compLog(QStringLiteral(
            "resendLaneConfig: lane %1 manual shooter is not the relay assignment — skipping firmware resend")
                    .arg(lane));
        co_return false;
    }
    // Copied out of the context before the first co_await, since the controller's context can
    // change or be cleared while this coroutine is suspended.
    const Competition competition = *context.competition;
    const CompEvent active = *context.event;
    const Relay relay = *context.relay;
    const std::optional<CompPlayer> player = co_await m_repository->getCompPlayer(playerId);
    if (!self || !player) {
        co_return false;
    }
    // The old type is remembered before it is overwritten: resolveMixedWeapon has to look for the
    // new one, while the row is written only if the two differ.
    const std::optional<training::EventType> storedType = assignment.eventType;
    assignment.eventType = eventType;
    const QList<Assignment> one { assignment };
    const QHash<QString, CompEvent> resolved = co_await resolveMixedWeapon(one, competition.id, eventType);
    if (!self) {
        co_return false;
    }
    const CompEvent event = resolved.value(playerId, active);
    if (assignment.id && storedType != eventType) {
        co_await m_repository->updateAssignmentEventType(*assignment.id, eventType);
        if (!self) {
            co_return false;
        }
    }
    // The controller learns the lane's event before the target is asked, so this holds even when
    // the function ends in false.
    m_controller.setLaneContext(lane, event);
    if (const std::optional<QString> key = connectedTargetKey(lane)) {
        const Json setComp = buildSetCompForAssignment(assignment, event, competition, *player, relay);
        const QString name = QStringLiteral("SET_COMP");
        const std::optional<Json> reply = co_await waitForTargetAck(*key, setComp, name);
        if (!self) {
            co_return false;
        }
        if (compReplyFlag(reply, "OK")) {
            m_controller.laneCommands().sendSessionConfig(lane);
            compLog(QStringLiteral("Lane %1 re-configured: %2 → %3")
                        .arg(lane)
                        .arg(player->name, training::eventShortName(event.eventType)));
            co_return true;
        }
        compLog(QStringLiteral("resendLaneConfig: SET_COMP failed lane %1").arg(lane));
    }
    co_return false;
}

// Puts a late shooter on a free lane while the relay runs. The assignment row is written first,
// then the target is asked, and the lane, its clock and the controller's context follow once it
// has agreed.
QCoro::Task<bool> CompSession::addShooterToLiveRelay(
    training::EventType eventType, int lane, QString playerId)
{
    QPointer<CompSession> self(this);
    try {
        const CompetitionContext& context = m_controller.competitionContext();
        const LaneState* state = m_lanes.lanePointer(lane);
        const std::optional<QString> key = connectedTargetKey(lane);
        // Needs a complete live context, a connected target and a known lane with no session
        // running; otherwise nothing is stored or sent.
        if (!context.active || !context.competition || !context.relay || !context.event || !key
            || state == nullptr || state->isSessionActive || !m_repository) {
            co_return false;
        }
        const Competition competition = *context.competition;
        const Relay relay = *context.relay;
        const CompEvent active = *context.event;
        const std::optional<CompPlayer> player = co_await m_repository->getCompPlayer(playerId);
        if (!self || !player) {
            co_return false;
        }
        Assignment assignment;
        assignment.relayId = relay.id;
        assignment.playerId = playerId;
        assignment.laneNumber = lane;
        assignment.status = AssignmentStatus::assigned;
        assignment.bibNumber = player->bibNumber;
        assignment.eventType = eventType;
        // Inserted before SET_COMP because the later status updates need the row's id.
        const std::optional<qint64> id = co_await m_repository->insertAssignmentRow(assignment);
        if (!self || !id) {
            co_return false;
        }
        assignment.id = id;
        const QList<Assignment> one { assignment };
        const QHash<QString, CompEvent> resolved
            = co_await resolveMixedWeapon(one, competition.id, eventType);
        if (!self) {
            co_return false;
        }
        const CompEvent event = resolved.value(playerId, active);
        const Json setComp = buildSetCompForAssignment(assignment, event, competition, *player, relay);
        const QString setCompName = QStringLiteral("SET_COMP");
        const std::optional<Json> reply = co_await waitForTargetAck(*key, setComp, setCompName);
        if (!self) {
            co_return false;
        }
        // Covers a timeout as well as a refusal. The row just inserted is removed, so the shooter
        // does not stay listed on a lane that was not set up.
        if (!compReplyFlag(reply, "OK")) {
            co_await m_repository->deleteAssignment(*id);
            compLog(QStringLiteral("addShooter: SET_COMP rejected on lane %1").arg(lane));
            co_return false;
        }
        m_controller.assignLaneContext(assignment, event.eventType);
        m_controller.setLaneContext(lane, event);
        configureLaneFor(lane, *player, event, competition);
        const SessionType type = sessionTypeForMatch(event.matchType);
        RelayClock& clock = m_controller.relayClock();
        // Whatever the relay clock shows other than the match phase puts the lane into sighting.
        const training::MatchPhase phase = clock.phase() == training::MatchPhase::match
            ? training::MatchPhase::match
            : training::MatchPhase::sighting;
        const qint64 nowUs = QDateTime::currentMSecsSinceEpoch() * 1000;
        const qint64 remainingUs = clock.relayClockRemaining().count() * 1000;
        // The start is moved back by the time the relay has already used, so the lane ends with
        // the others. For a match60 lane with 3000 seconds left on the relay's match clock, 4500
        // minus 3000 gives a start 1500 seconds ago. A match40 lane with 3600 seconds left would
        // give minus 600, which is raised to 0, so it starts now.
        const qint64 behindUs
            = std::max<qint64>(0, phaseDurationSeconds(type, phase) * 1000000 - remainingUs);
        m_lanes.startLaneSession(lane, phase, nowUs - behindUs);
        m_controller.laneCommands().sendSessionConfig(lane);
        if (const std::optional<int> paper = paperTimeFor(event.eventType)) {
            const Json paperTime { { "PAPER_TIME", *paper } };
            const QString paperName = QStringLiteral("PAPER_TIME");
            co_await waitForTargetAck(*key, paperTime, paperName);
            if (!self) {
                co_return false;
            }
        }
        const QString phaseText
            = phase == training::MatchPhase::match ? QStringLiteral("MATCH") : QStringLiteral("SIGHTER");
        const Json phaseCommand { { "COMP_PHASE", phaseText } };
        const QString phaseName = QStringLiteral("COMP_PHASE");
        co_await waitForTargetAck(*key, phaseCommand, phaseName);
        if (!self) {
            co_return false;
        }
        // Recorded without looking at the reply, as configureTarget does, so the lane's phase
        // matches the clock started above.
        m_lanePhases.insert(lane, phaseText);
        m_controller.setAssignmentStatus(*id, AssignmentStatus::shooting);
        co_await m_repository->updateAssignmentStatus(*id, AssignmentStatus::shooting);
        if (!self) {
            co_return false;
        }
        Q_EMIT changed();
        compLog(QStringLiteral("Added %1 to live relay lane %2 (%3, %4)")
                    .arg(player->name)
                    .arg(lane)
                    .arg(training::eventShortName(event.eventType), phaseText));
        co_return true;
    } catch (const std::exception& e) {
        compLog(QStringLiteral("addShooterToLiveRelay failed: ") + errorText(e));
        co_return false;
    }
}

// Builds an event and a single relay for a final and loads them like any other relay. Neither is
// read from the repository, and the assignments carry no row id. An empty result means that
// nothing was loaded.
QCoro::Task<RelayLoadResult> CompSession::loadFinalIntoLanes(FinalLoad final)
{
    QPointer<CompSession> self(this);
    if (!m_repository) {
        co_return {};
    }
    const std::optional<Competition> competition = co_await m_repository->getCompetition(final.competitionId);
    if (!self || !competition) {
        co_return {};
    }
    const QList<CompEvent> events = co_await m_repository->getCompEvents(competition->id);
    if (!self) {
        co_return {};
    }
    CompEvent finals;
    // Made from the competition's id and the weapon, so the same final gets the same ids each time
    // it is loaded; the relay adds "_R1" to it.
    finals.id = competition->id + QStringLiteral("_final_") + training::toStoredName(final.weapon);
    finals.competitionId = competition->id;
    finals.eventType = final.weapon;
    finals.matchType = training::MatchMode::finals;
    finals.ruleSet = competition::RuleSet::issf;
    // Gender and category come from the first event with the same weapon. If there is none, they
    // keep the defaults of CompEvent.
    for (const CompEvent& event : events) {
        if (event.eventType == final.weapon) {
            finals.gender = event.gender;
            finals.participantCategory = event.participantCategory;
            break;
        }
    }
    Relay relay;
    relay.id = finals.id + QStringLiteral("_R1");
    relay.relayNumber = 1;
    relay.targetCount = static_cast<int>(final.finalists.size());
    relay.status = competition::RelayStatus::pending;
    const QHash<QString, CompPlayer> players = co_await m_repository->getCompPlayerMap(competition->id);
    if (!self) {
        co_return {};
    }
    QList<Assignment> assignments;
    QHash<QString, CompEvent> playerEvents;
    for (const FinalLoad::Finalist& finalist : std::as_const(final.finalists)) {
        const auto player = players.constFind(finalist.playerId);
        // A finalist unknown to the competition is dropped here and does not appear among the
        // failures.
        if (player == players.constEnd()) {
            continue;
        }
        Assignment assignment;
        assignment.relayId = relay.id;
        assignment.playerId = finalist.playerId;
        assignment.laneNumber = finalist.lane;
        // Set to shooting at once, because configureTarget skips its status step for an assignment
        // without an id, and setTargetPhase without a lane picks the shooting ones.
        assignment.status = AssignmentStatus::shooting;
        assignment.bibNumber = player->bibNumber;
        assignment.eventType = final.weapon;
        assignments.append(assignment);
        playerEvents.insert(finalist.playerId, finals);
        // Connected lanes show their finalist before the targets have answered. Unconnected ones
        // are left to loadRelayIntoLanes, which reports them as failures.
        if (connectedTargetKey(finalist.lane)) {
            configureLaneFor(finalist.lane, *player, finals, *competition);
        }
    }
    // Stops before the controller's context is replaced, so a final without known players leaves
    // it untouched.
    if (assignments.isEmpty()) {
        co_return {};
    }
    co_return co_await loadRelayIntoLanes(assignments, finals, *competition, playerEvents, relay, 1);
}

bool CompSession::isPeriodicSyncRunning() const
{
    return m_reconciler->isPeriodicSyncRunning();
}

QCoro::Task<int> CompSession::reconcileLane(int lane)
{
    // Not a coroutine itself: it hands on the reconciler's task, and so do the sync methods below.
    // The work therefore runs in the reconciler's frame, and the checks for a vanished session
    // have to be made there.
    return m_reconciler->reconcileLane(lane);
}

QCoro::Task<QMap<int, int>> CompSession::reconcileAllLanes()
{
    return m_reconciler->reconcileAllLanes();
}

QCoro::Task<QMap<int, int>> CompSession::manualSyncLanes()
{
    return m_reconciler->manualSyncLanes();
}

QCoro::Task<LaneSyncResult> CompSession::manualSyncAllLanes()
{
    return m_reconciler->manualSyncAllLanes();
}

QCoro::Task<> CompSession::reconcileAfterReconnect(int lane)
{
    return m_reconciler->reconcileAfterReconnect(lane);
}

void CompSession::reconcileReconnectedLanes()
{
    // Runs on each changed signal of the controller, which this session's own calls can also
    // cause, so it has to bear being called often.
    m_reconciler->reconcileReconnectedLanes();
}

QCoro::Task<> CompSession::blackBoxSweep()
{
    return m_reconciler->blackBoxSweep();
}

void CompSession::startPeriodicSync()
{
    m_reconciler->startPeriodicSync();
}

void CompSession::stopPeriodicSync()
{
    m_reconciler->stopPeriodicSync();
}

QCoro::Task<> CompSession::periodicReconcileTick()
{
    return m_reconciler->periodicReconcileTick();
}

std::pair<AssignmentStatus, std::optional<QString>> CompSession::endStatusFor(
    const QString& text, const QString& reason)
{
    return CompRelayClose::endStatusFor(text, reason);
}

QCoro::Task<> CompSession::applyRelayEndStatuses(
    QHash<int, QString> statusByLane, QHash<int, QString> reasonByLane, QString relayEndReason)
{
    // The arguments are moved into the relay close's task, which then owns them while it runs;
    // this function returns before that work need be finished.
    return m_relayClose->applyRelayEndStatuses(
        std::move(statusByLane), std::move(reasonByLane), std::move(relayEndReason));
}

QCoro::Task<> CompSession::runFinalReconciliation(QString relayEndReason, QSet<int> notCompletedLanes)
{
    return m_relayClose->runFinalReconciliation(std::move(relayEndReason), std::move(notCompletedLanes));
}

QCoro::Task<> CompSession::finalizeLaneOnTarget(Assignment assignment, QSet<int> notCompletedLanes)
{
    return m_relayClose->finalizeLaneOnTarget(std::move(assignment), std::move(notCompletedLanes));
}

} // namespace tarvex::range

#include "moc_comp_session.cpp"
