#include "range/controller/comp_session.h"

#include "competition/competition_repository.h"
#include "platform/bool_text.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/signal_wait.h"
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

constexpr const char* kCompSessionTag = "CompSession";

void compLog(const QString& text)
{
    debugLog(kCompSessionTag, text);
}

void compSyncLog(const QString& text)
{
    debugLog("Sync", text);
}

bool replyFlag(const std::optional<Json>& reply, const char* key)
{
    if (!reply || !reply->is_object()) {
        return false;
    }
    const auto it = reply->find(key);
    return it != reply->end() && it->is_boolean() && it->get<bool>();
}

QString compReplyText(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return {};
    }
    return it->is_string() ? QString::fromStdString(it->get<std::string>())
                           : QString::fromStdString(it->dump());
}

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

RuleSet laneRuleSet(competition::RuleSet ruleSet)
{
    return ruleSet == competition::RuleSet::nr ? RuleSet::nr : RuleSet::issf;
}

bool isDoneStatus(AssignmentStatus status)
{
    return status == AssignmentStatus::dns || status == AssignmentStatus::dnf
        || status == AssignmentStatus::completed;
}

QString countsText(const QMap<int, int>& counts)
{
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        parts.append(QStringLiteral("%1: %2").arg(it.key()).arg(it.value()));
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString numbersText(const QList<int>& numbers)
{
    QStringList parts;
    for (int n : numbers) {
        parts.append(QString::number(n));
    }
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Phase durations in seconds, for a late shooter's back-dated start.
qint64 phaseDurationSeconds(SessionType type, training::MatchPhase phase)
{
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

void CompAckWaiter::complete(const Json& reply)
{
    if (m_completed) {
        return;
    }
    m_completed = true;
    m_reply = reply;
    Q_EMIT completed();
}

CompSession::CompSession(ControllerService& controller, competition::CompetitionRepository* repository,
    storage::DatabaseHelper* database, CompSessionTiming timing, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_lanes(controller.lanes())
    , m_repository(repository)
    , m_database(database)
    , m_timing(timing)
{
    m_periodicSync.setInterval(m_timing.periodicSyncMs);
    connect(&m_periodicSync, &QTimer::timeout, this, [this] { periodicReconcileTick(); });
    QPointer<CompSession> self(this);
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
    m_controllerChanged
        = connect(&m_controller, &ControllerService::changed, this, [this] { reconcileReconnectedLanes(); });
}

CompSession::~CompSession()
{
    m_periodicSync.stop();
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

bool CompSession::hasPendingWait(const QString& key) const
{
    const auto it = m_ackWaiters.constFind(key);
    return it != m_ackWaiters.constEnd() && *it && !(*it)->isCompleted();
}

QCoro::Task<std::optional<Json>> CompSession::waitForTargetAck(
    QString targetKey, Json command, QString commandName, std::optional<int> timeoutMs)
{
    QPointer<CompSession> self(this);
    const QString key = targetKey + QLatin1Char('/') + commandName;
    if (hasPendingWait(key)) {
        m_ackWaiters.value(key)->complete(Json::object());
        compLog(QStringLiteral("Evicted stale ACK waiter for ") + key);
    }
    QPointer<CompAckWaiter> waiter = new CompAckWaiter(this);
    m_ackWaiters.insert(key, waiter);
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
    if (!waiter->isCompleted()) {
        co_await SignalWait(timeoutMs.value_or(m_timing.ackTimeoutMs))
            .on(waiter.data(), &CompAckWaiter::completed);
    }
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

void CompSession::handleTargetAck(const QString& targetKey, const Json& message)
{
    if (!message.is_object()) {
        return;
    }
    if (message.contains("CS") && !message.contains("ACK")) {
        if (message["CS"].is_object()) {
            handleCompShot(targetKey, message["CS"]);
        }
        return;
    }
    const QString ack = compReplyText(message, "ACK");
    compLog(QStringLiteral("ACK from %1: %2").arg(targetKey, ack));
    const QString key = targetKey + QLatin1Char('/') + ack;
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
    if (kSentCommands.contains(ack)) {
        return;
    }
    const QString prefix = targetKey + QLatin1Char('/');
    const QStringList keys = m_ackWaiters.keys();
    for (const QString& pending : keys) {
        if (pending.startsWith(prefix) && hasPendingWait(pending)) {
            m_ackWaiters.value(pending)->complete(message);
            return;
        }
    }
}

void CompSession::handleCompShot(const QString& targetKey, const Json& record)
{
    const std::optional<int> laneNumber = m_controller.links().laneForIp(targetKey);
    if (!laneNumber) {
        compLog(QStringLiteral("CS from unknown IP %1 — skipping").arg(targetKey));
        return;
    }
    const int lane = *laneNumber;
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr || !state->eventType) {
        compLog(QStringLiteral("CS for unconfigured lane %1 — skipping").arg(lane));
        return;
    }
    const bool sighter = target::isBlackBoxSighter(record);
    const Json object = target::blackBoxShotObject(record);
    training::Shot shot;
    try {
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
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr) {
        return 0;
    }
    const int onLane = static_cast<int>(sighters ? state->sightingShots.size() : state->matchShotCount);
    return std::max(0, onLane - m_controller.shotIntake().uncommittedShots(lane, sighters));
}

std::optional<QString> CompSession::connectedTargetKey(int lane) const
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr || !state->targetIp || state->targetIp->isEmpty() || !state->connected) {
        return std::nullopt;
    }
    return *state->targetIp;
}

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
    const int bib = player.bibNumber.value_or(assignment.bibNumber.value_or(0));
    return target::buildSetCompCommand(bib, event.eventType,
        training::toStoredName(competition.level).toUpper(), event.matchType, relay.relayNumber,
        competition.id, competition.name, player.name, player.state.value_or(QString()),
        player.district.value_or(QString()));
}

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
    m_lanes.configureLane(lane, LaneManager::shooterFromPlayer(player, QString()), event.eventType,
        sessionTypeForMatch(event.matchType), laneRuleSet(event.ruleSet), competition.useDecimalScoringForAR);
}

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
    for (const Assignment& assignment : std::as_const(assignments)) {
        const auto own = playerEvents.constFind(assignment.playerId);
        if (own != playerEvents.constEnd()) {
            context.laneCompEvents.insert(assignment.laneNumber, *own);
        }
    }
    m_controller.setCompetitionContext(context);

    auto result = std::make_shared<RelayLoadResult>();
    std::vector<QCoro::Task<>> lanes;
    for (const Assignment& assignment : std::as_const(assignments)) {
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
        lanes.push_back(configureTarget(
            assignment, playerEvents.value(assignment.playerId, event), competition, result, *player, relay));
    }
    for (QCoro::Task<>& one : lanes) {
        co_await one;
    }
    if (!self) {
        co_return *result;
    }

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
        if (!reply) {
            result->failures.insert(lane, QStringLiteral("No ACK from target"));
            co_return;
        }
        if (!replyFlag(reply, "OK")) {
            const QString error = compReplyText(*reply, "ERROR");
            result->failures.insert(lane, error.isEmpty() ? QStringLiteral("SET_COMP rejected") : error);
            co_return;
        }
        if (replyFlag(reply, "RESUMED")) {
            compLog(QStringLiteral("Lane %1 RESUMED: match=%2, sight=%3")
                        .arg(lane)
                        .arg(compReplyText(*reply, "MATCH"), compReplyText(*reply, "SIGHT")));
            m_resumedSighters.insert(lane, target::compInt(reply->value("SIGHT", Json()), 0));
        } else {
            m_resumedSighters.remove(lane);
        }
        configureLaneFor(lane, player, event, competition);
        m_controller.laneCommands().sendSessionConfig(lane);
        if (const std::optional<int> paper = paperTimeFor(event.eventType)) {
            const Json paperTime { { "PAPER_TIME", *paper } };
            const QString paperName = QStringLiteral("PAPER_TIME");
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
        const auto event = eventById.constFind(registration.compEventId);
        if (event != eventById.constEnd()) {
            registered[registration.playerId].append(*event);
        }
    }
    for (const Assignment& assignment : std::as_const(assignments)) {
        if (resolved.contains(assignment.playerId)) {
            continue;
        }
        const QList<CompEvent> own = registered.value(assignment.playerId);
        if (own.isEmpty()) {
            continue;
        }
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
        co_await waitForTargetAck(targetKey, command, name);
        if (!self) {
            co_return;
        }
        m_lanePhases.insert(lane, phase);
        const training::MatchPhase lanePhase
            = phase == QStringLiteral("MATCH") ? training::MatchPhase::match : training::MatchPhase::sighting;
        m_lanes.updateLane(lane, [lanePhase](const LaneState& state) {
            LaneChanges changes;
            changes.phase = lanePhase;
            return state.with(changes);
        });
        compLog(QStringLiteral("Lane %1 → %2").arg(lane).arg(phase));
    } catch (const std::exception& e) {
        compLog(QStringLiteral("Phase change failed lane %1: %2").arg(lane).arg(errorText(e)));
    }
}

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
        const bool chosen
            = lane ? assignment.laneNumber == *lane : assignment.status == AssignmentStatus::shooting;
        if (!chosen) {
            continue;
        }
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
    if (assignment.playerId != playerId) {
        compLog(QStringLiteral(
            "resendLaneConfig: lane %1 manual shooter is not the relay assignment — skipping firmware resend")
                    .arg(lane));
        co_return false;
    }
    const Competition competition = *context.competition;
    const CompEvent active = *context.event;
    const Relay relay = *context.relay;
    const std::optional<CompPlayer> player = co_await m_repository->getCompPlayer(playerId);
    if (!self || !player) {
        co_return false;
    }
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
    m_controller.setLaneContext(lane, event);
    if (const std::optional<QString> key = connectedTargetKey(lane)) {
        const Json setComp = buildSetCompForAssignment(assignment, event, competition, *player, relay);
        const QString name = QStringLiteral("SET_COMP");
        const std::optional<Json> reply = co_await waitForTargetAck(*key, setComp, name);
        if (!self) {
            co_return false;
        }
        if (replyFlag(reply, "OK")) {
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

QCoro::Task<bool> CompSession::addShooterToLiveRelay(
    training::EventType eventType, int lane, QString playerId)
{
    QPointer<CompSession> self(this);
    try {
        const CompetitionContext& context = m_controller.competitionContext();
        const LaneState* state = m_lanes.lanePointer(lane);
        const std::optional<QString> key = connectedTargetKey(lane);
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
        if (!replyFlag(reply, "OK")) {
            co_await m_repository->deleteAssignment(*id);
            compLog(QStringLiteral("addShooter: SET_COMP rejected on lane %1").arg(lane));
            co_return false;
        }
        m_controller.assignLaneContext(assignment, event.eventType);
        m_controller.setLaneContext(lane, event);
        configureLaneFor(lane, *player, event, competition);
        const SessionType type = sessionTypeForMatch(event.matchType);
        RelayClock& clock = m_controller.relayClock();
        const training::MatchPhase phase = clock.phase() == training::MatchPhase::match
            ? training::MatchPhase::match
            : training::MatchPhase::sighting;
        const qint64 nowUs = QDateTime::currentMSecsSinceEpoch() * 1000;
        const qint64 remainingUs = clock.relayClockRemaining().count() * 1000;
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
    finals.id = competition->id + QStringLiteral("_final_") + training::toStoredName(final.weapon);
    finals.competitionId = competition->id;
    finals.eventType = final.weapon;
    finals.matchType = training::MatchMode::finals;
    finals.ruleSet = competition::RuleSet::issf;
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
        if (player == players.constEnd()) {
            continue;
        }
        Assignment assignment;
        assignment.relayId = relay.id;
        assignment.playerId = finalist.playerId;
        assignment.laneNumber = finalist.lane;
        assignment.status = AssignmentStatus::shooting;
        assignment.bibNumber = player->bibNumber;
        assignment.eventType = final.weapon;
        assignments.append(assignment);
        playerEvents.insert(finalist.playerId, finals);
        if (connectedTargetKey(finalist.lane)) {
            configureLaneFor(finalist.lane, *player, finals, *competition);
        }
    }
    if (assignments.isEmpty()) {
        co_return {};
    }
    co_return co_await loadRelayIntoLanes(assignments, finals, *competition, playerEvents, relay, 1);
}

QCoro::Task<QSet<int>> CompSession::storedShotNumbers(qint64 assignmentId)
{
    QPointer<CompSession> self(this);
    QSet<int> numbers;
    if (!m_database) {
        co_return numbers;
    }
    try {
        storage::Database* db = co_await m_database->database();
        if (!self || db == nullptr) {
            co_return numbers;
        }
        const QList<Json> rows
            = db->rawQuery(QStringLiteral("SELECT shotNumber FROM comp_shots WHERE assignmentId = ?"),
                QList<Json> { assignmentId });
        for (const Json& row : rows) {
            numbers.insert(target::compInt(row.value("shotNumber", Json()), 0));
        }
    } catch (const std::exception&) {
        numbers.clear();
    }
    co_return numbers;
}

int CompSession::unbrokenRun(const QSet<int>& numbers, bool sighters)
{
    int run = 0;
    while (numbers.contains(sighters ? -(run + 1) : run + 1)) {
        ++run;
    }
    return run;
}

QCoro::Task<int> CompSession::reconcileLane(int lane)
{
    QPointer<CompSession> self(this);
    const std::optional<QString> key = connectedTargetKey(lane);
    const std::optional<Assignment> assignment = m_controller.assignmentForLane(lane);
    const LaneState* state = m_lanes.lanePointer(lane);
    // A final's assignments are not stored: its lanes have no voided rows to count.
    const bool finalLane = state != nullptr && state->sessionType == SessionType::finals;
    if (!key || !assignment || (!assignment->id && !finalLane) || !m_controller.competitionContext().relay) {
        co_return 0;
    }
    // Shots held in the zero-score review are known: the target is not asked for them again.
    int match = committedShotCount(lane, false) + m_controller.zeroReview().heldShotCount(lane, false);
    int sight = committedShotCount(lane, true) + m_controller.zeroReview().heldShotCount(lane, true);
    if (assignment->id) {
        // What is held, not how many: the counts sent are the unbroken runs of numbers held from the
        // first shot on (voided ones included), so the target sends everything from the first gap, and
        // a count that matches while a number is missing or doubled does not pass for synced.
        QSet<int> numbers = co_await storedShotNumbers(*assignment->id);
        if (!self) {
            co_return 0;
        }
        numbers.unite(m_controller.shotIntake().heldShotNumbers(*assignment->id));
        match = unbrokenRun(numbers, false) + m_controller.zeroReview().heldShotCount(lane, false);
        sight = unbrokenRun(numbers, true) + m_controller.zeroReview().heldShotCount(lane, true);
    }
    const int takenBefore = assignment->id ? m_controller.shotIntake().takenShotCount(*assignment->id) : 0;
    if (finalLane && m_resumedSighters.contains(lane)) {
        sight = std::max(sight, m_resumedSighters.value(lane));
    }
    const target::ReconcileWaits waits { m_timing.ackTimeoutMs, m_timing.compShotsTimeoutMs };
    const target::ReconcileResult result
        = co_await target::reconcileTarget(match, sight, senderFor(*key), waits);
    if (!self) {
        co_return 0;
    }
    if (!result.synced && result.espMatch >= 0 && result.sent != 0) {
        compLog(QStringLiteral("Reconciled lane %1: app=%2/%3, fw=%4/%5, missing=%6 — recovered %7")
                    .arg(lane)
                    .arg(match)
                    .arg(sight)
                    .arg(result.espMatch)
                    .arg(result.espSight)
                    .arg(numbersText(result.missing))
                    .arg(result.sent));
        // The target sends from the first gap on: only the shots the lane did not hold are recovered.
        const int recovered = assignment->id
            ? m_controller.shotIntake().takenShotCount(*assignment->id) - takenBefore
            : result.sent;
        if (recovered > 0) {
            m_controller.opsLog().logBlackBoxSync(lane, recovered);
        }
        co_return std::max(0, recovered);
    }
    co_return 0;
}

QCoro::Task<QMap<int, int>> CompSession::reconcileAllLanes()
{
    QPointer<CompSession> self(this);
    QMap<int, int> recovered;
    const QList<Assignment> assignments = m_controller.competitionContext().assignments;
    for (const Assignment& assignment : assignments) {
        if (isDoneStatus(assignment.status)) {
            continue;
        }
        const int count = co_await reconcileLane(assignment.laneNumber);
        if (!self) {
            co_return recovered;
        }
        if (count > 0) {
            recovered.insert(assignment.laneNumber, count);
        }
    }
    if (!recovered.isEmpty()) {
        compLog(QStringLiteral("Reconciliation complete: ") + countsText(recovered));
    }
    co_return recovered;
}

QCoro::Task<> CompSession::blackBoxSweep()
{
    QPointer<CompSession> self(this);
    try {
        const QMap<int, int> recovered = co_await reconcileAllLanes();
        if (!self) {
            co_return;
        }
        int total = 0;
        for (auto it = recovered.cbegin(); it != recovered.cend(); ++it) {
            compSyncLog(QStringLiteral("Recovered %1 shots on lane %2").arg(it.value()).arg(it.key()));
            total += it.value();
        }
        if (total == 0) {
            compSyncLog(QStringLiteral("All lanes in sync"));
        } else {
            compSyncLog(QStringLiteral("Total recovered: %1 shots").arg(total));
            m_controller.refreshScoreboard();
        }
    } catch (const std::exception& e) {
        compSyncLog(QStringLiteral("Error (ignored): ") + errorText(e));
    }
}

void CompSession::startPeriodicSync()
{
    m_periodicSync.stop();
    m_periodicSync.start();
    compLog(QStringLiteral("Periodic sync started (%1s interval)").arg(m_timing.periodicSyncMs / 1000));
}

void CompSession::stopPeriodicSync()
{
    m_periodicSync.stop();
}

QCoro::Task<QMap<int, int>> CompSession::reconcileConnectedLanes(QString errorPrefix)
{
    QPointer<CompSession> self(this);
    QMap<int, int> counts;
    const QList<Assignment> assignments = m_controller.competitionContext().assignments;
    for (const Assignment& assignment : assignments) {
        const int lane = assignment.laneNumber;
        if (!connectedTargetKey(lane)) {
            continue;
        }
        try {
            const int count = co_await reconcileLane(lane);
            if (!self) {
                co_return counts;
            }
            counts.insert(lane, count);
        } catch (const std::exception& e) {
            compLog(QStringLiteral("%1 error on lane %2: %3").arg(errorPrefix).arg(lane).arg(errorText(e)));
            counts.insert(lane, -1);
        }
    }
    co_return counts;
}

QCoro::Task<> CompSession::periodicReconcileTick()
{
    QPointer<CompSession> self(this);
    const QString prefix = QStringLiteral("Periodic sync");
    const QMap<int, int> counts = co_await reconcileConnectedLanes(prefix);
    if (!self) {
        co_return;
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > 0) {
            compLog(
                QStringLiteral("Periodic sync: recovered %1 shots on lane %2").arg(it.value()).arg(it.key()));
        }
    }
}

QCoro::Task<QMap<int, int>> CompSession::manualSyncLanes()
{
    const QString prefix = QStringLiteral("Manual sync");
    co_return co_await reconcileConnectedLanes(prefix);
}

QCoro::Task<QMap<int, int>> CompSession::manualSyncAllLanes()
{
    QPointer<CompSession> self(this);
    if (!m_controller.competitionContext().active) {
        co_return {};
    }
    try {
        const QMap<int, int> recovered = co_await reconcileAllLanes();
        if (!self) {
            co_return {};
        }
        int sum = 0;
        for (int count : recovered) {
            sum += count;
        }
        if (sum > 0) {
            m_controller.refreshScoreboard();
        }
        co_return recovered;
    } catch (const std::exception& e) {
        compSyncLog(QStringLiteral("Manual sync error: ") + errorText(e));
        co_return {};
    }
}

void CompSession::reconcileReconnectedLanes()
{
    const QSet<int> lanes = m_controller.takePendingReconcileLanes();
    for (int lane : lanes) {
        reconcileAfterReconnect(lane);
    }
}

QCoro::Task<> CompSession::reconcileAfterReconnect(int lane)
{
    QPointer<CompSession> self(this);
    try {
        const int recovered = co_await reconcileLane(lane);
        if (!self) {
            co_return;
        }
        if (recovered == 0) {
            compLog(QStringLiteral("Reconnect reconciliation: lane %1 in sync").arg(lane));
        } else {
            if (target::ConnectionHealth* health = m_controller.health()) {
                health->logShotsRecovered(lane, recovered);
            }
            compLog(QStringLiteral("Reconnect reconciliation: recovered %1 shots for lane %2")
                        .arg(recovered)
                        .arg(lane));
        }
    } catch (const std::exception& e) {
        compLog(
            QStringLiteral("Reconnect reconciliation failed for lane %1: %2").arg(lane).arg(errorText(e)));
    }
}

std::pair<AssignmentStatus, std::optional<QString>> CompSession::endStatusFor(
    const QString& text, const QString& reason)
{
    const QString given = text.trimmed().toLower();
    if (given == QStringLiteral("dns")) {
        return { AssignmentStatus::dns, reason.isEmpty() ? QStringLiteral("dns") : reason };
    }
    static const QSet<QString> kDnf { QStringLiteral("dnf"), QStringLiteral("withdrawn"),
        QStringLiteral("equipment"), QStringLiteral("medical"), QStringLiteral("disqualified") };
    if (kDnf.contains(given)) {
        return { AssignmentStatus::dnf, reason.isEmpty() ? given : reason };
    }
    return { AssignmentStatus::completed, std::nullopt };
}

QCoro::Task<> CompSession::applyRelayEndStatuses(
    QHash<int, QString> statusByLane, QHash<int, QString> reasonByLane, QString relayEndReason)
{
    QPointer<CompSession> self(this);
    QSet<int> notCompleted;
    const QList<Assignment> assignments = m_controller.competitionContext().assignments;
    for (const Assignment& assignment : assignments) {
        const int lane = assignment.laneNumber;
        const QString text = statusByLane.value(lane, QStringLiteral("completed"));
        if (text.trimmed().toLower() != QStringLiteral("completed")) {
            notCompleted.insert(lane);
        }
        if (!assignment.id) {
            continue;
        }
        const auto [status, reason] = endStatusFor(text, reasonByLane.value(lane));
        m_controller.setAssignmentStatus(*assignment.id, status, reason);
        if (m_repository) {
            co_await m_repository->updateAssignmentStatus(*assignment.id, status, reason);
            if (!self) {
                co_return;
            }
        }
    }
    const QString endReason
        = relayEndReason == QStringLiteral("Normal Completion") ? QString() : relayEndReason;
    co_await runFinalReconciliation(endReason, notCompleted);
}

QCoro::Task<> CompSession::runFinalReconciliation(QString relayEndReason, QSet<int> notCompletedLanes)
{
    QPointer<CompSession> self(this);
    compLog(QStringLiteral("Running final shot reconciliation..."));
    const QMap<int, int> recovered = co_await reconcileAllLanes();
    if (!self) {
        co_return;
    }
    if (!recovered.isEmpty()) {
        compLog(QStringLiteral("Final reconciliation recovered: ") + countsText(recovered));
    }
    const QList<Assignment> assignments = m_controller.competitionContext().assignments;
    if (m_repository) {
        for (const Assignment& assignment : assignments) {
            if (assignment.id && assignment.status != AssignmentStatus::dns) {
                co_await m_repository->recalculateAssignmentScores(*assignment.id);
                if (!self) {
                    co_return;
                }
            }
        }
        compLog(QStringLiteral("Assignment scores recalculated from DB"));
    }
    std::vector<QCoro::Task<>> finals;
    for (const Assignment& assignment : assignments) {
        if (assignment.status == AssignmentStatus::dns || assignment.status == AssignmentStatus::dnf) {
            continue;
        }
        if (!connectedTargetKey(assignment.laneNumber)) {
            if (assignment.id && !notCompletedLanes.contains(assignment.laneNumber) && m_repository) {
                co_await m_repository->completeAssignment(*assignment.id);
                if (!self) {
                    co_return;
                }
            }
            continue;
        }
        finals.push_back(finalizeLaneOnTarget(assignment, notCompletedLanes));
    }
    for (QCoro::Task<>& lane : finals) {
        co_await lane;
    }
    if (!self) {
        co_return;
    }
    if (const std::optional<Relay> relay = m_controller.competitionContext().relay) {
        Relay done = *relay;
        done.status = competition::RelayStatus::completed;
        done.completedAt = QDateTime::currentDateTime();
        done.endReason = relayEndReason.isEmpty() ? std::nullopt : std::optional<QString>(relayEndReason);
        m_controller.setRelayRecord(done);
        // A relay the officer ended is finished in the live results as one that ran out.
        m_controller.pushRelayResults();
        if (m_repository) {
            co_await m_repository->updateRelay(done);
            if (!self) {
                co_return;
            }
        }
    }
    stopPeriodicSync();
    m_lanePhases.clear();
    Q_EMIT changed();
}

QCoro::Task<> CompSession::finalizeLaneOnTarget(Assignment assignment, QSet<int> notCompletedLanes)
{
    QPointer<CompSession> self(this);
    const int lane = assignment.laneNumber;
    try {
        const std::optional<QString> key = connectedTargetKey(lane);
        if (!key) {
            co_return;
        }
        // The end counts leave voided shots out: the target archives what stands.
        const int match = committedShotCount(lane, false);
        const int sight = committedShotCount(lane, true);
        const Json check { { "COMP_CHECK", 1 }, { "MATCH", match }, { "SIGHT", sight } };
        const QString checkName = QStringLiteral("COMP_CHECK");
        const std::optional<Json> checked = co_await waitForTargetAck(*key, check, checkName);
        if (!self) {
            co_return;
        }
        if (checked && checked->is_object() && checked->contains("SYNCED") && !replyFlag(checked, "SYNCED")) {
            compLog(QStringLiteral("Lane %1 MISMATCH: app=%2/%3, fw=%4/%5")
                        .arg(lane)
                        .arg(match)
                        .arg(sight)
                        .arg(target::compInt(checked->value("ESP_MATCH", Json()), match))
                        .arg(target::compInt(checked->value("ESP_SIGHT", Json()), sight)));
        }
        const Json end { { "COMP_END", 1 } };
        const QString endName = QStringLiteral("COMP_END");
        const std::optional<Json> ended = co_await waitForTargetAck(*key, end, endName);
        if (!self) {
            co_return;
        }
        if (replyFlag(ended, "OK")) {
            compLog(QStringLiteral("Lane %1 archived: match=%2, sight=%3")
                        .arg(lane)
                        .arg(compReplyText(*ended, "MATCH"), compReplyText(*ended, "SIGHT")));
        } else {
            compLog(QStringLiteral("Lane %1 COMP_END not acknowledged — not archived").arg(lane));
        }
        if (assignment.id && !notCompletedLanes.contains(lane) && m_repository) {
            co_await m_repository->completeAssignment(*assignment.id);
        }
    } catch (const std::exception& e) {
        compLog(QStringLiteral("COMP_END failed lane %1: %2").arg(lane).arg(errorText(e)));
    }
}

} // namespace tarvex::range

#include "moc_comp_session.cpp"
