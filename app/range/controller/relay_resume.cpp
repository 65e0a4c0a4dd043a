/*
 * Brings a competition relay back from the store after the controller stopped, and replays a
 * lane's shots to a replacement target. The relay's records are first read into a context, which
 * either goes live in the controller or fills a separate preview. For a live resume the order
 * matters: live shots are held, lanes are configured and refilled from stored shots, the clocks
 * follow, and then the targets are reconciled and the held shots released. The work runs in
 * coroutines, so guarded pointers are checked after waits, and data needed across a wait is copied
 * out of the context, which may be replaced meanwhile.
 */
#include "range/controller/relay_resume.h"

#include "competition/competition_repository.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/relay_count_rule.h"
#include "range/controller/stored_lane_preview.h"
#include "training/stored_names.h"

#include <QCoroTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace tarvex::range
{

namespace
{

using competition::AssignmentStatus;
using competition::CompEvent;
using competition::CompShot;

// A missing key and a value that is not a string both read as none, so a numeric id counts as
// absent. An empty string comes back as it is; callers that need content test for that themselves.
std::optional<QString> textField(const Json& row, const char* key)
{
    const auto it = row.find(key);
    if (it == row.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

// Rules out just the lanes that are out of the relay. A completed assignment passes, so a finished
// lane still gets its shots back and shows its result.
bool stillShooting(const Assignment& assignment)
{
    return assignment.status != AssignmentStatus::dns && assignment.status != AssignmentStatus::dnf;
}

// A group filter restricts unless it is empty or "both".
bool filterPasses(const std::optional<QString>& filter, const QString& value)
{
    return !filter || filter->isEmpty() || filter->compare(QLatin1String("both"), Qt::CaseInsensitive) == 0
        || filter->compare(value, Qt::CaseInsensitive) == 0;
}

// Tries each filter with a control character that is no gender or rule set name: an open filter
// lets it through, a restricting one does not. True therefore means that at least one of the two
// filters narrows the choice of event.
bool groupFilters(const competition::RelayGroup& group)
{
    return !filterPasses(group.filterGender, QStringLiteral("\x01"))
        || !filterPasses(group.filterRuleSet, QStringLiteral("\x01"));
}

// The relay's event: of the group's type, and of its gender and rule set when the group filters them.
std::optional<CompEvent> relayEventFor(const QList<CompEvent>& events, const std::optional<QString>& typeName,
    const std::optional<competition::RelayGroup>& group)
{
    // With no type to go by, the first event is taken and the group's filters are not consulted.
    if (!typeName || typeName->isEmpty()) {
        return events.isEmpty() ? std::nullopt : std::optional<CompEvent>(events.first());
    }
    // Kept as the fallback while the search goes on for an event the group's filters accept. With
    // two events of the type, men's then women's, and a group filtered to women, the second is
    // returned; if neither passes both filters, or the group filters nothing, the first is.
    std::optional<CompEvent> firstOfType;
    for (const CompEvent& event : events) {
        if (training::valueName(event.eventType) != *typeName) {
            continue;
        }
        if (!firstOfType) {
            firstOfType = event;
        }
        if (group && groupFilters(*group)
            && filterPasses(group->filterGender, training::valueName(event.gender))
            && filterPasses(group->filterRuleSet, training::valueName(event.ruleSet))) {
            return event;
        }
    }
    return firstOfType;
}

// Turns a stored row into the shot a lane holds. Voiding is not carried over, so callers pass rows
// that have already been through firingOrder.
training::Shot laneShotOf(const CompShot& stored)
{
    training::Shot shot;
    shot.x = stored.x;
    shot.y = stored.y;
    shot.score = static_cast<int>(stored.score);
    shot.decimalScore = stored.decimalScore;
    shot.isInnerTen = stored.isInnerTen;
    shot.timestamp = stored.timestamp;
    shot.type = stored.isSighter ? training::ShotType::sighting : training::ShotType::match;
    // Stored numbers start at 1 for match shots and at -1 for sighters, while lane indexes start
    // at 0 in both series: match shot 1 becomes 0, sighter -1 becomes 0 and sighter -3 becomes 2.
    shot.index = stored.isSighter ? -stored.shotNumber - 1 : stored.shotNumber - 1;
    return shot;
}

// The shots that stand, as they were fired: sighters -1, -2, ..., then match shots 1, 2, ...
// (stored order puts the last sighter first).
QList<CompShot> firingOrder(const QList<CompShot>& shots)
{
    QList<CompShot> out;
    for (const CompShot& shot : shots) {
        if (!shot.isVoided) {
            out.append(shot);
        }
    }
    // Rows stored as -3, -2, -1, 1, 2 come out as -1, -2, -3, 1, 2. The sort is stable, so rows
    // sharing a number keep their stored order.
    std::stable_sort(out.begin(), out.end(), [](const CompShot& a, const CompShot& b) {
        if (a.isSighter != b.isSighter) {
            return a.isSighter;
        }
        return a.isSighter ? a.shotNumber > b.shotNumber : a.shotNumber < b.shotNumber;
    });
    return out;
}

// A pause that never ends early, as the coarse timers may by a few percent.
QCoro::Task<> pauseAtLeast(int ms)
{
    // The timer lives in the coroutine's frame and so survives the suspension. Starting it before
    // the wait loses nothing, since its timeout comes from the event loop, which does not run
    // until the coroutine suspends.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(ms);
    co_await qCoro(timer).waitForTimeout();
}

void resumeLog(const QString& text)
{
    debugLog("CompSession", text);
}

} // namespace

// The repository may be null, in which case the methods that need it give up before doing
// anything. The controller and the session are used throughout and must outlive this object.
RelayResume::RelayResume(ControllerService& controller, CompSession& session,
    competition::CompetitionRepository* repository, RelayResumeTiming timing, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_session(session)
    , m_repository(repository)
    , m_timing(timing)
{
}

// Follows the active-relay record to its competition, event, group, relay, assignments and
// players, and gathers them in a new context. The controller is left untouched, which lets the
// preview share this path with the real restore. A missing competition, event or relay ends it
// with none.
QCoro::Task<std::optional<CompetitionContext>> RelayResume::readActiveRelay()
{
    if (!m_repository) {
        co_return std::nullopt;
    }
    // Either object may be destroyed during a wait. The repository gets its own guarded local,
    // because the member cannot be read once this object is gone.
    QPointer<RelayResume> self(this);
    QPointer<competition::CompetitionRepository> repository = m_repository;
    const std::optional<Json> active = co_await repository->getActiveRelay();
    if (!self || !repository || !active) {
        co_return std::nullopt;
    }
    const QString competitionId = textField(*active, "competitionId").value_or(QString());
    const QString relayId = textField(*active, "relayId").value_or(QString());
    const std::optional<QString> eventType = textField(*active, "eventType");
    const std::optional<QString> relayGroupId = textField(*active, "relayGroupId");
    // Nothing can be looked up without these two ids. The event type may be absent, as
    // relayEventFor then falls back to the first event.
    if (competitionId.isEmpty() || relayId.isEmpty()) {
        co_return std::nullopt;
    }
    const std::optional<competition::Competition> competition
        = co_await repository->getCompetition(competitionId);
    if (!self || !repository || !competition) {
        co_return std::nullopt;
    }
    const QList<CompEvent> events = co_await repository->getCompEvents(competitionId);
    if (!self || !repository) {
        co_return std::nullopt;
    }
    std::optional<competition::RelayGroup> group;
    if (relayGroupId) {
        group = co_await repository->getRelayGroup(*relayGroupId);
        if (!self || !repository) {
            co_return std::nullopt;
        }
    }
    const std::optional<CompEvent> event = relayEventFor(events, eventType, group);
    if (!event) {
        co_return std::nullopt;
    }
    // The relay is searched for among its group's relays, so without a group id the list stays
    // empty and the read ends with none. The list's size also gives the context its relay count.
    QList<competition::Relay> relays;
    if (relayGroupId) {
        relays = co_await repository->getRelaysForGroup(*relayGroupId);
        if (!self || !repository) {
            co_return std::nullopt;
        }
    }
    const auto relay = std::find_if(
        relays.cbegin(), relays.cend(), [&](const competition::Relay& r) { return r.id == relayId; });
    if (relay == relays.cend()) {
        co_return std::nullopt;
    }
    // Lanes marked dns or dnf are dropped here, so they are absent from the restored context. A
    // relay in which all lanes are out yields an empty list, not a failure.
    QList<Assignment> assignments;
    for (const Assignment& assignment : co_await repository->getAssignmentsForRelay(relayId)) {
        if (stillShooting(assignment)) {
            assignments.append(assignment);
        }
    }
    if (!self) {
        co_return std::nullopt;
    }
    CompetitionContext context;
    // Working out the players' own events may throw without failing the restore: the lanes then
    // fall back to the relay's event.
    try {
        const QHash<QString, CompEvent> playerEvents
            = co_await m_session.resolveMixedWeapon(assignments, competitionId, event->eventType);
        if (!self) {
            co_return std::nullopt;
        }
        for (const Assignment& assignment : std::as_const(assignments)) {
            const auto it = playerEvents.constFind(assignment.playerId);
            if (it != playerEvents.cend()) {
                // The full event and its type are stored side by side under the lane number, so
                // both maps cover the same lanes. A player without an entry leaves the lane out of
                // both.
                context.laneCompEvents.insert(assignment.laneNumber, *it);
                context.laneEvents.insert(assignment.laneNumber, it->eventType);
            }
        }
    } catch (const std::exception& e) {
        debugLog("ControllerService", QStringLiteral("Lane event map on restore failed: ") + errorText(e));
        // Both maps are emptied so that no half-filled pair remains, with some lanes on their own
        // event and others not.
        context.laneCompEvents.clear();
        context.laneEvents.clear();
    }
    const QHash<QString, competition::CompPlayer> players
        = co_await repository->getCompPlayerMap(competitionId);
    if (!self || !repository) {
        co_return std::nullopt;
    }
    // Takes the names of all the competition's players, not just those assigned to this relay.
    for (auto it = players.cbegin(); it != players.cend(); ++it) {
        context.playerNames.insert(it.key(), it->name);
    }
    context.active = true;
    context.competition = competition;
    context.relay = *relay;
    context.assignments = assignments;
    context.event = event;
    context.relayEvent = event->eventType;
    context.relayCount = static_cast<int>(relays.size());
    co_return context;
}

// Makes the stored relay the controller's current one, without yet configuring lanes or loading
// shots. When it returns false, the controller's context has not been replaced. restoreLaneShots
// depends on the context set here.
QCoro::Task<bool> RelayResume::restoreCompetitionFromDb()
{
    QPointer<RelayResume> self(this);
    std::optional<CompetitionContext> context = co_await readActiveRelay();
    if (!self || !context) {
        co_return false;
    }
    // Until each lane is reconciled with its target, the target's live shots wait.
    for (const Assignment& assignment : std::as_const(context->assignments)) {
        // The hold comes before the context is set, with no wait in between, so a shot cannot
        // reach a lane that belongs to the relay but does not have its stored shots yet.
        m_controller.shotIntake().holdLiveShots(assignment.laneNumber);
    }
    // The values for the log are taken now because the context is moved away just below.
    const QString name = context->competition->name;
    const int relayNumber = context->relay->relayNumber;
    const auto count = context->assignments.size();
    m_controller.setCompetitionContext(std::move(*context));
    debugLog("ControllerService",
        QStringLiteral("Competition restored from DB: %1, Relay %2, %3 active assignments")
            .arg(name)
            .arg(relayNumber)
            .arg(count));
    co_return true;
}

// Shows the stored relay on lanes of its own, leaving the controller's context and lanes alone and
// writing nothing to the repository. The result is a null pointer when there is no active relay to
// show or an object vanished during a wait.
QCoro::Task<std::shared_ptr<StoredLanePreview>> RelayResume::previewStoredRelay()
{
    QPointer<RelayResume> self(this);
    std::optional<CompetitionContext> context = co_await readActiveRelay();
    if (!self || !context || !m_repository) {
        co_return std::shared_ptr<StoredLanePreview>();
    }
    QPointer<competition::CompetitionRepository> repository = m_repository;
    // The context carries only the players' names; configuring a lane takes the whole player
    // record.
    const QHash<QString, competition::CompPlayer> players
        = co_await repository->getCompPlayerMap(context->competition->id);
    if (!self || !repository) {
        co_return std::shared_ptr<StoredLanePreview>();
    }
    const QList<RelayTimerRow> timers = co_await m_controller.relayTimers().rowsForRelay(context->relay->id);
    if (!self || !repository) {
        co_return std::shared_ptr<StoredLanePreview>();
    }
    auto preview = std::make_shared<StoredLanePreview>();
    preview->setSource(context->relay->id);
    LaneManager& lanes = preview->lanes();
    for (const Assignment& assignment : std::as_const(context->assignments)) {
        const int lane = assignment.laneNumber;
        const std::optional<CompEvent> event = context->eventForLane(lane);
        // A lane needs a stored assignment, a known player and an event. One that lacks any of
        // them is left out of the preview and the rest go on.
        if (!assignment.id || !players.contains(assignment.playerId) || !event) {
            continue;
        }
        lanes.addOrUpdateLane(lane);
        CompSession::configureLaneOn(lanes, lane, players.value(assignment.playerId), *event,
            context->competition.value_or(competition::Competition {}));
        const QList<CompShot> stored = co_await repository->getShotsForAssignment(*assignment.id);
        if (!self || !repository) {
            co_return std::shared_ptr<StoredLanePreview>();
        }
        // What the lane counts: its sighters and its match shots up to the match's count.
        const LaneState* configured = lanes.lanePointer(lane);
        // The limit comes from the lane's configuration, so it can be read only after
        // configureLaneOn. A lane without a limit takes all its match shots.
        const std::optional<int> limit = configured != nullptr ? configured->shotLimit() : std::nullopt;
        QList<training::Shot> match;
        QList<training::Shot> sighters;
        // Firing order makes the cut fall on the latest shots: with a limit of 60 and 62 standing
        // match shots, numbers 61 and 62 are left out. Sighters have no such cut.
        for (const CompShot& shot : firingOrder(stored)) {
            if (shot.isSighter) {
                sighters.append(laneShotOf(shot));
            } else if (!limit || match.size() < *limit) {
                match.append(laneShotOf(shot));
            }
        }
        // A lane also counts as finished when its match shots are all stored but its assignment
        // was not yet marked completed. It needs no phase or elapsed time, so the timer rows are
        // not consulted.
        if (assignment.status == AssignmentStatus::completed || (limit && match.size() >= *limit)) {
            preview->finishLane(lane, match, sighters);
            continue;
        }
        // This is the guess for a lane without a timer row: a standing match shot means match,
        // otherwise sighting, with no time spent. A row found below overrides both values.
        training::MatchPhase phase
            = match.isEmpty() ? training::MatchPhase::sighting : training::MatchPhase::match;
        qint64 elapsedMs = 0;
        for (const RelayTimerRow& row : timers) {
            if (row.laneNumber == lane) {
                phase = row.phase;
                elapsedMs = row.phaseElapsedMs;
            }
        }
        // Timer rows are in milliseconds and the preview takes microseconds: 90000 ms is passed as
        // 90000000.
        preview->waitOnLane(lane, phase, elapsedMs * 1000, match, sighters);
    }
    // Moved last, because the loop above reads the assignments and events from the context up to
    // its end.
    preview->context() = std::move(*context);
    co_return preview;
}

// Hands a lane its standing shots in firing order, each with its sighter flag. Voided rows,
// including those just set aside as past the limit, are dropped by firingOrder.
void RelayResume::restoreShotsOnLane(int lane, const QList<CompShot>& shots)
{
    QList<std::pair<training::Shot, bool>> restored;
    for (const CompShot& shot : firingOrder(shots)) {
        restored.append({ laneShotOf(shot), shot.isSighter });
    }
    m_controller.shotIntake().restoreStoredShots(lane, restored);
}

// Rebuilds the lanes one after another from the store, then the lane timers, the relay clock and,
// if all lanes are done, the relay's completion. The context must already be set. Targets play no
// part here; resumeTargetsAfterRestart compares them with the lanes filled by this step.
QCoro::Task<> RelayResume::restoreLaneShots()
{
    const CompetitionContext& context = m_controller.competitionContext();
    if (!context.active || !context.relay || !m_repository) {
        co_return;
    }
    QPointer<RelayResume> self(this);
    QHash<QString, competition::CompPlayer> players;
    if (context.competition) {
        players = co_await m_repository->getCompPlayerMap(context.competition->id);
        if (!self) {
            co_return;
        }
    }
    // A copy: the context may be replaced while a lane's shots load.
    const QList<Assignment> assignments = m_controller.competitionContext().assignments;
    LaneManager& lanes = m_controller.lanes();
    for (const Assignment& assignment : assignments) {
        if (!assignment.id || !stillShooting(assignment) || !players.contains(assignment.playerId)) {
            continue;
        }
        // Read afresh for each lane, as the waits of the previous lane may have let the context
        // change. The lane's own event comes first, then the relay's.
        const CompetitionContext& now = m_controller.competitionContext();
        const int lane = assignment.laneNumber;
        const std::optional<CompEvent> event = now.laneCompEvents.contains(lane)
            ? std::optional<CompEvent>(now.laneCompEvents.value(lane))
            : now.event;
        if (!event) {
            continue;
        }
        if (!lanes.hasLane(lane)) {
            lanes.addOrUpdateLane(lane);
        }
        const competition::Competition competition = now.competition.value_or(competition::Competition {});
        // Comes before the shots are loaded because the shot limit applied to them is that of the
        // configured lane.
        m_session.configureLaneFor(lane, players.value(assignment.playerId), *event, competition);
        QList<CompShot> shots = co_await m_repository->getShotsForAssignment(*assignment.id);
        if (!self) {
            co_return;
        }
        // Counted rows past the lane's match shots (a drive's copy, an older store) are kept aside as
        // any road keeps them: the relay's totals are those of its first shots.
        const LaneState* configured = lanes.lanePointer(lane);
        const std::optional<int> limit = configured != nullptr ? configured->shotLimit() : std::nullopt;
        // With a limit of 60 and standing match rows 1 to 62, the ids of 61 and 62 are collected.
        // Voided rows are not in firing order's result and use up no place. A row without an id is
        // counted but cannot be collected, since the store sets rows aside by id.
        if (limit) {
            QList<qint64> past;
            int counted = 0;
            for (const CompShot& shot : firingOrder(shots)) {
                if (!shot.isSighter && ++counted > *limit && shot.id) {
                    past.append(*shot.id);
                }
            }
            if (!past.isEmpty()) {
                co_await m_repository->keepShotsAside(
                    *assignment.id, past, QString::fromLatin1(kBeyondMatchShotsReason));
                if (!self) {
                    co_return;
                }
                // The loaded rows are marked like the stored ones, so there is no need to read
                // them again: the lane restore below skips them and the uncounted tally includes
                // them.
                for (CompShot& shot : shots) {
                    if (shot.id && past.contains(*shot.id)) {
                        shot.isVoided = true;
                        shot.voidReason = QString::fromLatin1(kBeyondMatchShotsReason);
                    }
                }
            }
        }
        // Voided rows count too: a lane whose only match shot was voided had still reached its
        // match phase.
        const bool anyMatch
            = std::any_of(shots.cbegin(), shots.cend(), [](const CompShot& shot) { return !shot.isSighter; });
        RelayClock& clock = m_controller.relayClock();
        // If the relay clock already runs or is paused, the lane's session is dated back by the
        // time that clock has spent: after 120 s it starts 120000000 microseconds ago. Otherwise
        // no start is given.
        std::optional<qint64> startUs;
        if (clock.isRunning()) {
            startUs = nowMicros()
                - std::chrono::duration_cast<std::chrono::microseconds>(clock.relayClockElapsed()).count();
        }
        lanes.startLaneSession(
            lane, anyMatch ? training::MatchPhase::match : training::MatchPhase::sighting, startUs);
        // Every stored row, voided ones too, is a shot the lane holds under its number.
        m_controller.shotIntake().knowStoredShots(*assignment.id, shots);
        if (shots.isEmpty()) {
            continue;
        }
        restoreShotsOnLane(lane, shots);
        // Counts rows set aside for either relay reason, earlier ones as well as those marked just
        // now. A row voided for another reason is not among them.
        const auto keptAside = std::count_if(shots.cbegin(), shots.cend(),
            [](const CompShot& shot) { return isKeptAsideReason(shot.voidReason); });
        if (keptAside > 0) {
            lanes.updateLane(lane, [keptAside](const LaneState& state) {
                LaneChanges changes;
                changes.uncountedShots = static_cast<qint64>(keptAside);
                return state.with(changes);
            });
        }
        // Looked up again because the lane's state has changed since it was configured; the limit
        // is now tested against the restored shots.
        const LaneState* restored = lanes.lanePointer(lane);
        const bool full = restored != nullptr && restored->shotLimitReached();
        // The store already has this completion, so only the lane's session needs ending and no
        // status is written.
        if (assignment.status == AssignmentStatus::completed) {
            lanes.completeLaneSession(lane);
        } else if (full) {
            // Its last shot was stored before the stop, its completion not: it completes now.
            lanes.completeLaneSession(lane);
            // The controller's own copy is updated before the wait, so code that runs during the
            // write already sees the lane as completed.
            m_controller.setAssignmentStatus(*assignment.id, AssignmentStatus::completed, std::nullopt);
            co_await m_repository->completeAssignment(*assignment.id);
            if (!self) {
                co_return;
            }
        }
        debugLog(
            "ControllerService", QStringLiteral("Restored %1 shots for lane %2").arg(shots.size()).arg(lane));
    }
    // Comes after the loop, when the lanes have their sessions. The same rows then set the relay
    // clock, which has no stored row of its own here.
    const QList<RelayTimerRow> timers = co_await m_controller.relayTimers().restoreRelayTimers();
    if (!self) {
        co_return;
    }
    restoreRelayClock(timers);
    // A relay whose lanes had all finished before the stop completes now. Only lanes finished by what
    // is stored count here: the targets are not heard yet (a drive's resume connects them after this),
    // and a lane the range cannot hear must not end a relay that is still shooting.
    const CompetitionContext& restored = m_controller.competitionContext();
    // An empty list passes this test, so a relay whose lanes were all dns or dnf, and were dropped
    // when it was read, completes here too.
    const bool allFinished = std::all_of(
        restored.assignments.cbegin(), restored.assignments.cend(), [&lanes](const Assignment& assignment) {
            const LaneState* lane = lanes.lanePointer(assignment.laneNumber);
            return assignment.status == AssignmentStatus::dns || assignment.status == AssignmentStatus::dnf
                || assignment.status == AssignmentStatus::completed
                || (lane != nullptr && lane->shotLimitReached());
        });
    if (restored.active && allFinished) {
        m_controller.completeRelay();
    }
}

// Derives the range-wide clock from the lanes' timer rows. Without an event there is no session
// type, hence no duration to run, and the clock is left alone.
void RelayResume::restoreRelayClock(const QList<RelayTimerRow>& timers)
{
    const CompetitionContext& context = m_controller.competitionContext();
    if (!context.event) {
        return;
    }
    const SessionType type = CompSession::relaySessionTypeOf(context, context.event->matchType);
    if (timers.isEmpty()) {
        // No lane had started when the controller stopped: the clock waits for the first one again.
        if (context.active && context.relay) {
            m_controller.relayClock().armRelayClock(type);
        }
        return;
    }
    // The relay clock started with the first lane: the furthest phase, and the longest time spent in it.
    const bool inMatch = std::any_of(timers.cbegin(), timers.cend(),
        [](const RelayTimerRow& row) { return row.phase == training::MatchPhase::match; });
    const training::MatchPhase phase = inMatch ? training::MatchPhase::match : training::MatchPhase::sighting;
    // With lane 1 in sighting at 900000 ms and lanes 2 and 3 in match at 30000 and 42000 ms, the
    // clock resumes in match at 42000 ms. Lane 1's longer time belongs to another phase and is
    // ignored.
    qint64 elapsedMs = 0;
    // Starts true and is narrowed row by row, so one running lane in the chosen phase is enough to
    // keep the relay clock running.
    bool paused = true;
    for (const RelayTimerRow& row : timers) {
        if (row.phase == phase) {
            elapsedMs = std::max(elapsedMs, row.phaseElapsedMs);
            paused = paused && row.isPaused;
        }
    }
    m_controller.relayClock().restoreRelayClock(type, phase, Millis(elapsedMs), paused);
}

// Runs the whole live resume in its required order. False means that no relay was restored or that
// this object was destroyed on the way; a target that fails to resume does not make it false.
QCoro::Task<bool> RelayResume::resumeRelay()
{
    QPointer<RelayResume> self(this);
    const bool restored = co_await restoreCompetitionFromDb();
    if (!self || !restored) {
        co_return false;
    }
    // The drive backup goes on as it ran before the stop, with the relay live on it again.
    const CompetitionContext& context = m_controller.competitionContext();
    if (context.competition) {
        const bool backedUp = co_await m_controller.usbBackup().resumeCompetitionBackup(*context.competition);
        if (!self) {
            co_return false;
        }
        // The context is read again after the wait, since the relay may no longer be active by the
        // time the backup is running.
        const CompetitionContext& now = m_controller.competitionContext();
        if (backedUp && now.active) {
            m_controller.usbBackup().relayWentLive(now.competition, now.event, now.relay);
        }
    }
    // The lanes must hold their stored shots before the next step reconciles them with the
    // targets, or there would be nothing on the lane to compare with.
    co_await restoreLaneShots();
    if (!self) {
        co_return false;
    }
    co_await resumeTargetsAfterRestart();
    if (!self) {
        co_return false;
    }
    // A final sweep: the target step returns early when the context lacks a part it needs, and its
    // lanes would otherwise keep their live shots waiting.
    m_controller.shotIntake().releaseAllLiveShots();
    // Tablets and TVs that joined while the relay came back were sent what the lanes held then.
    QList<int> lanes;
    for (const Assignment& assignment : m_controller.competitionContext().assignments) {
        lanes.append(assignment.laneNumber);
    }
    m_controller.displays().resendLaneStates(lanes);
    Q_EMIT changed();
    co_return true;
}

// Tells each connected target its competition again and reconciles its lane, one lane at a time.
// Live shots are released lane by lane, so a lane that is done need not wait for the others.
QCoro::Task<> RelayResume::resumeTargetsAfterRestart()
{
    const CompetitionContext& context = m_controller.competitionContext();
    if (!context.competition || !context.event || !context.relay || !m_repository) {
        co_return;
    }
    QPointer<RelayResume> self(this);
    const competition::Competition competition = *context.competition;
    const CompEvent relayEvent = *context.event;
    const competition::Relay relay = *context.relay;
    const QList<Assignment> assignments = context.assignments;
    const QHash<QString, competition::CompPlayer> players
        = co_await m_repository->getCompPlayerMap(competition.id);
    if (!self) {
        co_return;
    }
    QHash<QString, CompEvent> playerEvents;
    // If this throws, the map stays empty and the lookup below gives each lane the relay's event.
    try {
        playerEvents
            = co_await m_session.resolveMixedWeapon(assignments, competition.id, relayEvent.eventType);
    } catch (const std::exception& e) {
        resumeLog(QStringLiteral("Resume event map failed: ") + errorText(e));
    }
    if (!self) {
        co_return;
    }
    for (const Assignment& assignment : assignments) {
        const int lane = assignment.laneNumber;
        const std::optional<QString> key = m_session.connectedTargetKey(lane);
        if (!key || !players.contains(assignment.playerId)) {
            continue;
        }
        // Failures are caught per lane, so one target that does not respond properly leaves the
        // remaining lanes to be resumed.
        try {
            const CompEvent event = playerEvents.value(assignment.playerId, relayEvent);
            const Json command = CompSession::buildSetCompForAssignment(
                assignment, event, competition, players.value(assignment.playerId), relay);
            const QString name = QStringLiteral("SET_COMP");
            co_await m_session.waitForTargetAck(*key, command, name);
            if (!self) {
                co_return;
            }
            co_await m_session.reconcileLane(lane);
            if (!self) {
                co_return;
            }
            resumeLog(QStringLiteral("Lane %1 resumed").arg(lane));
        } catch (const std::exception& e) {
            resumeLog(QStringLiteral("Resume failed lane %1: %2").arg(lane).arg(errorText(e)));
        }
        // Reached after a failure as well as after success: a lane that could not be reconciled
        // must still take its new shots.
        m_controller.shotIntake().releaseLiveShots(lane);
    }
    // Lanes without a target to reconcile take their shots as they come.
    for (const Assignment& assignment : assignments) {
        m_controller.shotIntake().releaseLiveShots(assignment.laneNumber);
    }
}

// Builds the message for one shot. The stored number goes out unchanged, so the second sighter is
// sent as -2 with SI at 1, and the time is in milliseconds since the epoch.
Json RelayResume::restoreRecord(const CompShot& shot)
{
    // The stored y runs upwards; the target's own coordinates run the other way.
    return Json { { "CR",
        Json { { "N", shot.shotNumber }, { "X", shot.x }, { "Y", -shot.y }, { "S", shot.decimalScore },
            { "TS", shot.timestamp.toMSecsSinceEpoch() }, { "SI", shot.isSighter ? 1 : 0 } } } };
}

// Replays a lane's shots to a target that does not have them: the competition is set, the transfer
// announced, the records sent and the end confirmed. It returns true only if the target accepts
// that last step. Shots passed in replace those in the store and are sent in the caller's order,
// without the filtering and sorting stored rows get.
QCoro::Task<bool> RelayResume::restoreShotsToNewTarget(int lane, std::optional<QList<CompShot>> given)
{
    QPointer<RelayResume> self(this);
    try {
        const CompetitionContext& context = m_controller.competitionContext();
        const std::optional<QString> key = m_session.connectedTargetKey(lane);
        const Assignment* found = context.assignmentForLane(lane);
        // The assignment's id is needed only to read shots from the store, so an assignment
        // without one is accepted when the caller supplies the shots.
        if (!key || found == nullptr || (!given && !found->id) || !context.active || !context.competition
            || !context.event || !context.relay || !m_repository) {
            co_return false;
        }
        // The pointer leads into the context, which may be replaced during the waits below, so the
        // assignment is copied along with the other parts.
        const Assignment assignment = *found;
        const competition::Competition competition = *context.competition;
        const CompEvent relayEvent = *context.event;
        const competition::Relay relay = *context.relay;
        const std::optional<competition::CompPlayer> player
            = co_await m_repository->getCompPlayer(assignment.playerId);
        if (!self || !player) {
            co_return false;
        }
        const QList<Assignment> onlyThis { assignment };
        const QHash<QString, CompEvent> playerEvents
            = co_await m_session.resolveMixedWeapon(onlyThis, competition.id, relayEvent.eventType);
        if (!self) {
            co_return false;
        }
        const CompEvent event = playerEvents.value(assignment.playerId, relayEvent);
        const QString setCompName = QStringLiteral("SET_COMP");
        const std::optional<Json> accepted = co_await m_session.waitForTargetAck(*key,
            CompSession::buildSetCompForAssignment(assignment, event, competition, *player, relay),
            setCompName);
        if (!self) {
            co_return false;
        }
        // No answer and an answer without OK both count as a refusal. Stopping here means no shots
        // are sent to a target that has not taken the competition.
        if (!accepted || accepted->value("OK", false) != true) {
            resumeLog(QStringLiteral("SET_COMP failed on new target"));
            co_return false;
        }
        const QList<CompShot> shots
            = given ? *given : firingOrder(co_await m_repository->getShotsForAssignment(*assignment.id));
        if (!self) {
            co_return false;
        }
        // The target is told the counts in advance: 5 sighters and 20 match shots are announced as
        // SIGHT 5, MATCH 20 and TOTAL 25.
        const int sighters = static_cast<int>(
            std::count_if(shots.cbegin(), shots.cend(), [](const CompShot& shot) { return shot.isSighter; }));
        const int total = static_cast<int>(shots.size());
        const Json start { { "COMP_RESTORE_START", 1 }, { "MATCH", total - sighters }, { "SIGHT", sighters },
            { "TOTAL", total } };
        const QString startName = QStringLiteral("COMP_RESTORE_START");
        const std::optional<Json> ready = co_await m_session.waitForTargetAck(*key, start, startName);
        if (!self) {
            co_return false;
        }
        if (!ready || ready->value("READY", false) != true) {
            resumeLog(QStringLiteral("COMP_RESTORE_START failed"));
            co_return false;
        }
        for (const CompShot& shot : std::as_const(shots)) {
            // Records are sent without waiting for an answer to each; the pause spaces them out,
            // and the reply to the end message is the check on the whole transfer.
            m_controller.links().sendToIp(*key, restoreRecord(shot));
            co_await pauseAtLeast(m_timing.restoreRecordGapMs);
            if (!self) {
                co_return false;
            }
        }
        const Json end { { "COMP_RESTORE_END", 1 } };
        const QString endName = QStringLiteral("COMP_RESTORE_END");
        const std::optional<Json> done
            = co_await m_session.waitForTargetAck(*key, end, endName, m_timing.restoreEndTimeoutMs);
        if (!self) {
            co_return false;
        }
        if (done && done->value("OK", false) == true) {
            resumeLog(QStringLiteral("Restored %1 shots to new target on lane %2").arg(total).arg(lane));
            co_return true;
        }
        // The count is written out as JSON text, so it can be logged whatever type the target
        // sent. It serves the log alone; the result rests on OK.
        const QString received = done && done->contains("RECEIVED")
            ? QString::fromStdString((*done)["RECEIVED"].dump())
            : QStringLiteral("unknown");
        resumeLog(
            QStringLiteral("COMP_RESTORE_END issue: received=%1, expected=%2").arg(received).arg(total));
        co_return false;
    } catch (const std::exception& e) {
        // Errors from the store, the event lookup or the target exchange all end here as false, so
        // the caller has one failure result to handle.
        resumeLog(QStringLiteral("Hardware swap restore failed: ") + errorText(e));
        co_return false;
    }
}

} // namespace tarvex::range

#include "moc_relay_resume.cpp"
