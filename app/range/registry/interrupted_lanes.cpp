/*
 * Rebuilds the lanes of a relay and of a final that were under way when the controller stopped,
 * from stored records alone, and hands them to the lane displays. showInterruptedLanes drives the
 * work: it collects a relay preview from RelayResume and a final's preview from
 * previewInterruptedFinal, then shows what it got. The final's preview joins the engine snapshot,
 * which says which lane has which counting shots, with the entry and shot rows, which add names,
 * firing times and target numbers. The repositories may go away during a wait, so they are checked
 * again before their next use.
 */
#include "range/registry/interrupted_lanes.h"

#include "competition/competition_repository.h"
#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_session_service.h"
#include "competition/finals/finals_snapshot.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/relay_resume.h"
#include "range/controller/stored_lane_preview.h"
#include "range/registry/range_registry.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "training/stored_names.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>

#include <cmath>

namespace tarvex::range
{

namespace
{

void interruptedLog(const QString& text)
{
    debugPrint(QStringLiteral("[ControllerService] ") + text);
}

// The finalist as the final put it on its lane: the competition's player when there is one, else the
// final's own entry.
void configureFinalist(StoredLanePreview& preview, const finals::FinalsEntry& entry,
    training::EventType weapon, const QHash<QString, competition::CompPlayer>& players)
{
    const int lane = entry.lane;
    // Added first, so that both ways of configuring below find the lane in the preview's lane
    // manager.
    preview.lanes().addOrUpdateLane(lane);
    const CompetitionContext& context = preview.context();
    // previewInterruptedFinal fills the context and the player map only when it found the
    // competition's record. A final without one therefore takes the lower path, as does an entry
    // whose player is not in the map.
    if (context.competition && context.event && entry.playerId && players.contains(*entry.playerId)) {
        CompSession::configureLaneOn(
            preview.lanes(), lane, players.value(*entry.playerId), *context.event, *context.competition);
        return;
    }
    // The id keeps its default when the entry is tied to no stored player; the name and club are
    // taken from the entry in either case.
    players::Player shooter;
    if (entry.playerId) {
        shooter.id = *entry.playerId;
    }
    shooter.name = entry.name;
    shooter.club = entry.club;
    preview.lanes().configureLane(lane, shooter, weapon, SessionType::finals, RuleSet::issf, true);
}

} // namespace

// Matches counting shots to stored rows by shot number alone, so rows must belong to the one
// finalist. The two lists of the result grow together: element i of targetNumbers belongs to
// element i of shots.
FinalLaneShots finalLaneShots(
    const QList<finals::FinalsLaneShot>& shots, const QList<finals::FinalsShot>& rows)
{
    // The stored row of each counting shot, by its place in the final.
    QHash<int, const finals::FinalsShot*> countedRow;
    for (const finals::FinalsShot& row : rows) {
        // Flagged and shoot-off rows are left out because they could displace the row of a
        // counting shot with the same number. Where two accepted rows share a number, the later
        // one wins. The pointers stay good for this call only, as they point into rows.
        if (!row.flagged && !row.isShootOff && row.shotNo > 0) {
            countedRow.insert(row.shotNo, &row);
        }
    }
    FinalLaneShots onLane;
    // place counts the fillers, while the size of onLane.shots counts fired shots only. With 10.4,
    // a filler and 9.8, the last shot is looked up as row 3 but becomes index 1 on the lane.
    for (qsizetype place = 0; place < shots.size(); ++place) {
        const finals::FinalsLaneShot& counted = shots.at(place);
        // A DNF filler counts in the final but was never fired on the lane.
        if (counted.d) {
            continue;
        }
        const finals::FinalsShot* row = countedRow.value(static_cast<int>(place) + 1, nullptr);
        training::Shot shot;
        shot.x = counted.x;
        shot.y = counted.y;
        shot.decimalScore = counted.s;
        // The whole score is cut down, not rounded: 10.9 gives 10 and 9.8 gives 9.
        shot.score = static_cast<int>(std::floor(counted.s));
        shot.type = training::ShotType::match;
        shot.index = static_cast<int>(onLane.shots.size());
        // The shot's own time as stored; without a row its place in the final stands for it, so that
        // no two are alike.
        shot.timestamp = QDateTime::fromMSecsSinceEpoch(
            row != nullptr && row->firedAt > 0 ? row->firedAt : onLane.shots.size() + 1);
        // Appended only now, because the index and the substitute time above read the list's size
        // before this shot joins it: a first shot without a row gets index 0 and 1 ms.
        onLane.shots.append(shot);
        onLane.targetNumbers.append(row != nullptr ? row->targetN : std::nullopt);
    }
    return onLane;
}

// Gives null when no final was interrupted, its snapshot is absent or unreadable, it is still in
// set-up, or a repository went away during a wait. competitions may be null; the finalists then
// come from their entries alone.
QCoro::Task<std::shared_ptr<StoredLanePreview>> previewInterruptedFinal(
    finals::FinalsRepository& finals, competition::CompetitionRepository* competitions)
{
    // The caller's references may be dead after any suspension. From here on both repositories are
    // reached through these pointers, which turn null when the object is destroyed.
    QPointer<finals::FinalsRepository> repository(&finals);
    QPointer<competition::CompetitionRepository> records(competitions);
    const std::optional<finals::Final> final = co_await repository->findInterruptedFinal();
    if (!repository || !final || !final->snapshot) {
        co_return std::shared_ptr<StoredLanePreview>();
    }
    finals::FinalsSessionSnapshot stored;
    // Caught here so that the log names the final; the caller's own catch would not know its id.
    try {
        stored = finals::readSessionSnapshot(*final->snapshot);
    } catch (const std::exception& e) {
        // The finals list says so when it is reopened.
        interruptedLog(QStringLiteral("Interrupted final %1 not shown: ").arg(final->id) + errorText(e));
        co_return std::shared_ptr<StoredLanePreview>();
    }
    const finals::FinalsEngineState& state = stored.engine;
    if (state.stage == finals::FinalsStage::setup) {
        co_return std::shared_ptr<StoredLanePreview>();
    }
    const QList<finals::FinalsEntry> entries = co_await repository->getFinalsEntries(final->id);
    if (!repository) {
        co_return std::shared_ptr<StoredLanePreview>();
    }
    const QList<finals::FinalsShot> rows = co_await repository->getFinalsShots(final->id);
    if (!repository) {
        co_return std::shared_ptr<StoredLanePreview>();
    }
    auto preview = std::make_shared<StoredLanePreview>();
    preview->setSource(final->id);
    const training::EventType weapon = training::fromStoredName<training::EventType>(final->weapon);
    QHash<QString, competition::CompPlayer> players;
    if (records && !final->competitionId.isEmpty()) {
        // As the range loads a competition's final: its one relay, in competition mode.
        const std::optional<competition::Competition> competition
            = co_await records->getCompetition(final->competitionId);
        if (!records || !repository) {
            co_return std::shared_ptr<StoredLanePreview>();
        }
        // When the record is gone the context stays empty and the final is still shown from its
        // entries.
        if (competition) {
            players = co_await records->getCompPlayerMap(competition->id);
            if (!records || !repository) {
                co_return std::shared_ptr<StoredLanePreview>();
            }
            CompetitionContext& context = preview->context();
            competition::CompEvent event;
            // The ids are composed, not read: competition c1 with a weapon stored as w gives the
            // event c1_final_w and the relay c1_final_w_R1, which the assignments below refer to.
            event.id = competition->id + QStringLiteral("_final_") + training::toStoredName(weapon);
            event.competitionId = competition->id;
            event.eventType = weapon;
            event.matchType = training::MatchMode::finals;
            event.ruleSet = competition::RuleSet::issf;
            competition::Relay relay;
            relay.id = event.id + QStringLiteral("_R1");
            relay.relayNumber = 1;
            for (const finals::FinalsEntry& entry : entries) {
                // An entry without a known competition player gets no assignment here, but it
                // still gets its lane further down.
                if (entry.playerId && players.contains(*entry.playerId)) {
                    Assignment assignment;
                    assignment.relayId = relay.id;
                    assignment.playerId = *entry.playerId;
                    assignment.laneNumber = entry.lane;
                    assignment.bibNumber = players.value(*entry.playerId).bibNumber;
                    context.assignments.append(assignment);
                }
            }
            context.active = true;
            context.competition = competition;
            context.event = event;
            context.relayEvent = weapon;
            context.relay = relay;
            context.relayCount = 1;
        }
    }
    // Past the presentation its finalists shoot the match: the final's lanes show it between windows.
    const training::MatchPhase phase
        = state.stage == finals::FinalsStage::presentation && !state.sightingClosed
        ? training::MatchPhase::sighting
        : training::MatchPhase::match;
    // Grouped by entry because finalLaneShots tells rows apart by shot number only and would mix
    // up the finalists.
    QHash<QString, QList<finals::FinalsShot>> rowsOfEntry;
    for (const finals::FinalsShot& row : rows) {
        rowsOfEntry[row.entryId].append(row);
    }
    for (const finals::FinalsLaneState& lane : state.entries) {
        // The lane number joins the engine's state to the stored entry. A lane without an entry
        // has no shooter to show and is left out.
        const auto entry = std::find_if(entries.cbegin(), entries.cend(),
            [&lane](const finals::FinalsEntry& one) { return one.lane == lane.lane; });
        if (entry == entries.cend()) {
            continue;
        }
        configureFinalist(*preview, *entry, weapon, players);
        // An entry without stored rows gives an empty list here; its shots still come from the
        // snapshot, with substitute times.
        const QList<training::Shot> shots = finalLaneShots(lane.shots, rowsOfEntry.value(entry->id)).shots;
        if (lane.eliminated) {
            preview->finishLane(lane.lane, shots, {});
        } else {
            preview->waitOnLane(lane.lane, phase, 0, shots, {});
        }
    }
    co_return preview;
}

QCoro::Task<> showInterruptedLanes(shell::ServiceLocator& locator)
{
    const std::shared_ptr<ControllerService> controller = shell::registeredOrNull<ControllerService>(locator);
    if (!controller) {
        co_return;
    }
    QPointer<ControllerService> running(controller.get());
    const auto competitions = shell::registeredOrNull<competition::CompetitionRepository>(locator);
    QList<std::shared_ptr<StoredLanePreview>> previews;
    try {
        // The relay's recovery is built only for a relay that waits for it.
        if (competitions && !controller->competitionContext().active
            && (co_await competitions->getActiveRelay()).has_value()) {
            if (const auto resume = shell::registeredOrNull<RelayResume>(locator)) {
                // A null preview is not added, so the loop at the end can dereference each one.
                if (auto relay = co_await resume->previewStoredRelay()) {
                    previews.append(std::move(relay));
                }
            }
        }
        if (const auto finalsRecords = shell::registeredOrNull<finals::FinalsRepository>(locator)) {
            auto final = co_await previewInterruptedFinal(*finalsRecords, competitions.get());
            // Checked after the wait, since a final loaded in the session is live again and its
            // stored picture must not cover its lanes. With no final to show, the session service
            // is not asked for.
            const auto finalsSession
                = final ? shell::registeredOrNull<finals::FinalsSessionService>(locator) : nullptr;
            if (final && !(finalsSession && finalsSession->isLoaded())) {
                previews.append(std::move(final));
            }
        }
    } catch (const std::exception& e) {
        // A failure does not discard what was collected before it: if reading the final throws, a
        // relay already in the list is still shown.
        interruptedLog(QStringLiteral("Interrupted lanes not shown: ") + errorText(e));
    }
    if (!running) {
        co_return;
    }
    for (const std::shared_ptr<StoredLanePreview>& preview : std::as_const(previews)) {
        running->displays().showStoredLanes(preview, preview->lanes().laneNumbers());
    }
}

} // namespace tarvex::range
