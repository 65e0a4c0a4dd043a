/*
 * Joins a running final to the range: its lanes, targets, displays, TVs, cloud copy and operations
 * log. The finals session and its TV fan-out know nothing of these; they call hooks built here,
 * which look up the needed service at the moment of the call and mostly do nothing when it is
 * absent. Control also runs the other way, as wireControllerFinals hands the controller slots that
 * report shots to the session. Services are registered lazily, so the session and its fan-out come
 * into being together on first use. The locator is held by address throughout and has to outlive
 * all that is built here.
 */
#include "range/registry/finals_wiring.h"
#include "range/registry/interrupted_lanes.h"

#include "competition/competition_repository.h"
#include "competition/finals/announcer.h"
#include "competition/finals/finals_output_hooks.h"
#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_session_service.h"
#include "competition/finals/finals_tv_fanout.h"
#include "competition/publishing/competition_cloud_sync.h"
#include "competition/publishing/finals_cloud_sync.h"
#include "display_protocol/lane_finals_messages.h"
#include "platform/debug_log.h"
#include "platform/kept_with.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/controller_shot_intake.h"
#include "range/controller/lane_commands.h"
#include "range/controller/lane_manager.h"
#include "range/controller/relay_resume.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/lane_biometric_status.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/scoreboard.h"
#include "range/display_link/tv_sessions.h"
#include "range/ops/ops_log.h"
#include "range/registry/range_registry.h"
#include "shell/app_settings_repository.h"
#include "shell/process_state.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "target/relay_message.h"
#include "training/stored_names.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <cmath>
#include <memory>

namespace tarvex::range
{

namespace
{

void finalsWiringLine(const QString& text)
{
    debugPrint(QStringLiteral("[ServiceLocator] ") + text);
}

// Stamps the event with the wall clock, not with a clock registered for the final. A lane of
// std::nullopt marks an event that concerns the final as a whole.
void addFinalsOpsEvent(OpsLog& ops, OpsEventType type, OpsEventSeverity severity, std::optional<int> lane,
    const QString& message)
{
    OpsEvent event;
    event.timestamp = QDateTime::currentDateTime();
    event.type = type;
    event.severity = severity;
    event.lane = lane;
    event.message = message;
    ops.addOpsEvent(std::move(event));
}

// Delivers to the displays connected at this moment. With no running link, or no client on the
// lane, the message is dropped and not kept for a display that joins later.
void toLaneDisplayClients(int lane, const Json& message)
{
    ControllerDisplayLink* link = runningDisplayLink();
    if (link == nullptr || link->registry() == nullptr) {
        return;
    }
    for (const LaneDisplayClientPtr& client : link->registry()->clientsForLane(lane)) {
        if (client && client->send) {
            client->send(message);
        }
    }
}

target::RelayMessage finalsRelay(int lane, target::RelayMessageType type, Json data)
{
    target::RelayMessage message;
    message.type = type;
    message.lane = lane;
    message.data = std::move(data);
    return message;
}

// The order matters: shots the target kept must reach the lane before the held live ones are let
// through, or newer shots would come first. Both services are held by QPointer because either may
// be destroyed while the reconcile is waiting. A missing session skips only the catch-up; the hold
// on the lane is still released.
QCoro::Task<> catchUpResumedFinalLane(
    QPointer<CompSession> session, QPointer<ControllerService> controller, int lane)
{
    if (session) {
        co_await session->reconcileAfterReconnect(lane);
    }
    if (controller) {
        controller->shotIntake().releaseLiveShots(lane);
        // What the target kept (its sighters, shots fired while the controller was down) is on the lane
        // now: its displays see the lane as it stands.
        controller->displays().resendLaneStates({ lane });
    }
}

// The lanes armed since the last lane start or release: the first arming also moves the lane to match.
struct FinalsArming {
    // Shared by the arm, start and release hooks through one shared_ptr, so clearing it in one is
    // seen by the others.
    QSet<int> armedOnce;
};

// Builds the session's road to the range. The returned hooks capture the locator's address and the
// shared arming state but no service, so a controller or competition session that is registered
// later, or goes away, is handled at the next call.
finals::FinalsSessionHooks rangeHooks(shell::ServiceLocator& locator, std::shared_ptr<FinalsArming> arming)
{
    shell::ServiceLocator* where = &locator;
    const auto controller = [where]() -> std::shared_ptr<ControllerService> {
        return shell::registeredOrNull<ControllerService>(*where);
    };
    const auto targetPhase = [where](const QString& phase, int lane) {
        if (const std::shared_ptr<CompSession> session = shell::registeredOrNull<CompSession>(*where)) {
            session->setTargetPhase(phase, lane);
        }
    };
    finals::FinalsSessionHooks hooks;
    hooks.onArmLanes = [controller, targetPhase, arming](const QList<int>& lanes) {
        auto service = controller();
        for (int lane : lanes) {
            // The target is switched to match for each window, while the lane's own phase and the
            // message to it change on the first arming only. Arming lane 3 for five windows sends
            // the target phase five times and the phase change once. Without a controller the lane
            // is not marked, so a later arming still does the full change.
            targetPhase(QStringLiteral("MATCH"), lane);
            if (service && !arming->armedOnce.contains(lane)) {
                arming->armedOnce.insert(lane);
                service->lanes().changeLanePhase(lane, training::MatchPhase::match);
                service->laneCommands().sendRelayMessage(
                    lane, buildPhaseChangeMessage(lane, QStringLiteral("MATCH")));
            }
        }
    };
    // Only the target goes back to sighters between windows. The lane stays in its match phase and
    // in armedOnce, so its display does not flip back and forth.
    hooks.onDisarmLanes = [targetPhase](const QList<int>& lanes) {
        for (int lane : lanes) {
            targetPhase(QStringLiteral("SIGHTER"), lane);
        }
    };
    hooks.onStartLanes = [controller, arming](const QList<int>& lanes) {
        // Cleared before the controller is checked, so the next arming counts as the first even
        // when no lane could be started.
        arming->armedOnce.clear();
        auto service = controller();
        if (!service) {
            return;
        }
        for (int lane : lanes) {
            service->lanes().startLaneSession(lane, training::MatchPhase::sighting);
            service->laneCommands().sendSessionStart(lane, training::MatchPhase::sighting);
        }
    };
    hooks.onRestoreLaneShots = [controller](int lane, const QList<finals::FinalsLaneShot>& shots,
                                   const QList<finals::FinalsShot>& rows) {
        auto service = controller();
        if (!service) {
            return;
        }
        // Collects shots the target may report again although the lane must not show them, so the
        // shot intake can recognise them as the final's own.
        QList<LedgerShot> notOnLane;
        for (const finals::FinalsShot& row : rows) {
            // Counted match shots are skipped here, as the lane shows them. An unflagged shot 7
            // outside a shoot-off is passed over; the same shot flagged, or fired in a shoot-off,
            // is collected, and so is a row with a shot number of 0. A row that lacks x or y is
            // left out, since the record needs both.
            if (!row.flagged && !row.isShootOff && row.shotNo > 0) {
                continue;
            }
            if (row.x && row.y) {
                // Flagged after a STOP or shot in a shoot-off: the lane does not show it, but its target
                // keeps it, and it is the final's already.
                notOnLane.append(LedgerShot { .targetN = row.targetN,
                    .shotNumber = 0,
                    .x = *row.x,
                    .y = *row.y,
                    .decimalScore = row.decimalScore,
                    .sighter = false });
            }
        }
        // Has to come before the early return below: a lane that keeps its own match still needs
        // to know which other shots belong to the final.
        service->shotIntake().knowFinalShots(lane, notOnLane);
        // A lane that still holds its match (a finalist out before the session was rebuilt) keeps it.
        if (const LaneState* state = service->lanes().lanePointer(lane);
            state != nullptr && !state->matchShots.empty()) {
            return;
        }
        const FinalLaneShots onLane = finalLaneShots(shots, rows);
        QList<std::pair<training::Shot, bool>> restored;
        for (const training::Shot& shot : onLane.shots) {
            restored.append({ shot, false });
        }
        service->shotIntake().restoreStoredShots(lane, restored, onLane.targetNumbers);
    };
    // Shots a finalist fired while the controller was down reach the final on the live road; the
    // lane's new live shots wait until then, as a resumed relay's do.
    hooks.onLanesResumed = [where, controller](const QList<int>& lanes) {
        // Both the controller and the competition session are required before a lane is held,
        // because the session does the catching up that ends the hold.
        auto service = controller();
        if (!service) {
            return;
        }
        const std::shared_ptr<CompSession> session = shell::registeredOrNull<CompSession>(*where);
        if (!session) {
            return;
        }
        // The lanes' displays and the TVs get the resumed final's lanes at once, not when a display
        // happens to connect again; the lanes of its finalists already out stop waiting too.
        QList<int> shown = lanes;
        const auto finals = shell::registeredOrNull<finals::FinalsSessionService>(*where);
        if (ControllerDisplayLink* link = runningDisplayLink();
            link != nullptr && finals && finals->final()) {
            // Adds stored lanes of this final that are not in the list yet. Resumed lanes 3 and 4
            // with stored lanes 2 and 3 give 3, 4, 2. The extra lanes are only shown again; they
            // are neither held nor caught up.
            for (const int lane : link->storedLanesOf(finals->final()->id)) {
                if (!shown.contains(lane)) {
                    shown.append(lane);
                }
            }
        }
        service->displays().resendLaneStates(shown);
        for (int lane : lanes) {
            // The hold is set before the coroutine starts, since a QCoro task runs at once up to
            // its first wait and may even finish there, releasing the lane. The task is not
            // awaited, so each lane catches up on its own and a slow target does not delay the
            // rest.
            service->shotIntake().holdLiveShots(lane);
            catchUpResumedFinalLane(session.get(), service.get(), lane);
        }
    };
    hooks.onRelease = [arming] {
        arming->armedOnce.clear();
        if (ControllerDisplayLink* link = runningDisplayLink()) {
            link->setFinalsShooting(false);
        }
    };
    // The finalist's old target ends its competition; the new lane takes the shooter, the final's
    // assignment, the shots on the target (SET_COMP, then the restore lines) and in the lane registry,
    // and goes to sighters until the final re-arms it.
    hooks.restoreToNewTarget
        = [controller, where](int fromLane, int toLane, finals::FinalsEntry entry) -> QCoro::Task<bool> {
        // The lambda's captures live in the hook object, not in the coroutine's frame, and
        // controller is called again after the wait. The hook therefore has to stay alive until
        // the transfer has finished.
        auto service = controller();
        if (!service) {
            co_return false;
        }
        LaneManager& lanes = service->lanes();
        // A copy of the old lane, taken before anything is changed. The shooter, the event type
        // and the shots are all read from it later on.
        const std::optional<LaneState> source = lanes.getLane(fromLane);
        // A failed send is only logged, so an old target that cannot be reached does not stop the
        // finalist from moving.
        if (!service->links().sendToLane(fromLane, Json { { "COMP_END", 1 } })) {
            debugPrint(QStringLiteral("[Finals] COMP_END not sent to lane %1").arg(fromLane));
        }
        players::Player shooter;
        if (source && source->shooter) {
            shooter = *source->shooter;
        } else {
            shooter.name = entry.name;
        }
        // The new lane shoots what the old one did: its event and rule set, from the lane's own
        // competition context (or the relay's) when there is one.
        const std::optional<competition::CompEvent> context = service->getLaneContext(fromLane);
        // The lane's competition context decides first, then the event type stored on the old
        // lane, and 10 m air rifle if neither is known. The rule set is NR only when the context
        // says so, and ISSF otherwise.
        const training::EventType event = context ? context->eventType
            : source && source->eventType         ? *source->eventType
                                                  : training::EventType::airRifle10m;
        const RuleSet ruleSet
            = context && context->ruleSet == competition::RuleSet::nr ? RuleSet::nr : RuleSet::issf;
        lanes.configureLane(toLane, shooter, event, SessionType::finals, ruleSet, true);
        if (context) {
            service->setLaneContext(toLane, *context);
        }
        service->moveLaneAssignment(fromLane, toLane);
        lanes.startLaneSession(toLane, training::MatchPhase::sighting);
        QList<training::Shot> matchShots;
        QList<training::Shot> sightingShots;
        QList<competition::CompShot> onTarget;
        if (source) {
            // Sighters are kept for the lane registry only; the records sent to the target are
            // made from match shots alone.
            for (const training::Shot& shot : source->sightingShots) {
                sightingShots.append(shot);
            }
            for (const training::Shot& shot : source->matchShots) {
                matchShots.append(shot);
                competition::CompShot record;
                // Read after the append, so numbering starts at 1: the first match shot makes the
                // list one long and gets number 1.
                record.shotNumber = static_cast<int>(matchShots.size());
                record.x = shot.x;
                record.y = shot.y;
                record.score = shot.score;
                record.decimalScore = shot.decimalScore;
                record.isInnerTen = shot.isInnerTen;
                record.timestamp = shot.timestamp;
                onTarget.append(record);
            }
        }
        bool restored = false;
        // The text used when the restore returns false or no RelayResume is registered. An
        // exception replaces it with its own message.
        QString failure = QStringLiteral("the new target did not take the restore");
        // An exception must not leave the coroutine here. The phase message, the lane registry and
        // the log entry below are still needed when the target did not take its shots.
        try {
            if (const std::shared_ptr<RelayResume> resume = shell::registeredOrNull<RelayResume>(*where)) {
                restored = co_await resume->restoreShotsToNewTarget(toLane, onTarget);
            }
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        if (!restored) {
            debugPrint(QStringLiteral("[FinalsTransfer] restoreToNewTarget(%1) failed: %2")
                           .arg(toLane)
                           .arg(failure));
        }
        // The controller is looked up again because it may have been unregistered during the wait.
        // From here on the code uses this one and no longer the lanes reference taken earlier.
        auto again = controller();
        if (!again) {
            co_return false;
        }
        // The transfer counts as complete only if the target also takes the phase. Shots restored
        // without it still give false.
        if (!again->links().sendToLane(toLane, Json { { "COMP_PHASE", "SIGHTER" } })) {
            restored = false;
        }
        // Done whatever the result so far, so the new lane holds the finalist's shots even if its
        // target does not. The old lane's configuration is cleared only now, after its data has
        // been handed over.
        again->lanes().restoreLaneState(toLane, matchShots, sightingShots);
        again->lanes().clearLaneConfig(fromLane);
        // The range officer's log keeps where the finalist went.
        addFinalsOpsEvent(again->opsLog(), OpsEventType::sessionResumed, OpsEventSeverity::warning, toLane,
            QStringLiteral(
                "FINALS LANE TRANSFER — %1 moved L%2 → L%3 (paused final). Resume re-arms the new lane.")
                .arg(entry.name)
                .arg(fromLane)
                .arg(toLane));
        co_return restored;
    };
    // The event type is chosen from the wording of the line. A text containing "Cross-fire"
    // becomes a jury correction, and one with none of the four phrases is filed as extended time.
    // The match is case-sensitive, so "void" does not count as "Void"; changing the session's
    // wording can change the type. Exceptions are caught so that a failed log entry does not reach
    // the final.
    hooks.onLogLine = [controller](const QString& text) {
        try {
            auto service = controller();
            if (!service) {
                return;
            }
            const bool jury = text.contains(QLatin1String("Cross-fire"))
                || text.contains(QLatin1String("Void")) || text.contains(QLatin1String("Score correction"))
                || text.contains(QLatin1String("Window CONFIRMED"));
            addFinalsOpsEvent(service->opsLog(),
                jury ? OpsEventType::juryCorrection : OpsEventType::timeExtended, OpsEventSeverity::info,
                std::nullopt, text);
        } catch (const std::exception& e) {
            debugPrint(QStringLiteral("[Finals] ops log write failed: ") + QString::fromUtf8(e.what()));
        }
    };
    // The caller gets std::nullopt both when no repository is registered and when the competition
    // is not found.
    hooks.competitionNameOf = [where](QString competitionId) -> QCoro::Task<std::optional<QString>> {
        auto repository = shell::registeredOrNull<competition::CompetitionRepository>(*where);
        if (!repository) {
            co_return std::nullopt;
        }
        const std::optional<competition::Competition> found
            = co_await repository->getCompetition(competitionId);
        co_return found ? std::optional<QString>(found->name) : std::nullopt;
    };
    // The lane's displays are told first because that needs only the display link; the target
    // message and the log entry also need the controller. The score is written with one decimal,
    // so 10 reads "10.0".
    hooks.onViolation = [controller](int lane, double score) {
        const QString reason = QStringLiteral("AFTER STOP — not scored");
        toLaneDisplayClients(lane, display_protocol::laneShotRejectedToJson({ lane, reason }));
        auto service = controller();
        if (!service) {
            return;
        }
        service->laneCommands().sendRelayMessage(
            lane, finalsRelay(lane, target::RelayMessageType::shotRejected, Json { { "reason", reason } }));
        addFinalsOpsEvent(service->opsLog(), OpsEventType::shotRejected, OpsEventSeverity::warning, lane,
            QStringLiteral("FINALS VIOLATION — lane %1 fired after STOP (%2). Not scored; flagged for jury.")
                .arg(lane)
                .arg(QString::number(score, 'f', 1)));
    };
    hooks.onVoidLaneShot
        = [controller](int lane, bool sighter, const QString& kind, std::optional<int> afterShot,
              std::optional<int> round, std::optional<double> score) {
              auto service = controller();
              if (!service) {
                  return;
              }
              // The lane removes the shot first and returns its index, which the target is then
              // given, so both void the same one. When the lane has nothing to void, no message
              // goes out.
              const std::optional<int> index = service->lanes().voidLastShot(lane, sighter);
              if (!index) {
                  return;
              }
              Json data { { "shotIndex", *index }, { "sighting", sighter }, { "kind", kind } };
              // Optional values are left out of the message when unknown, not sent as null.
              if (afterShot) {
                  data["afterShot"] = *afterShot;
              }
              if (round) {
                  data["round"] = *round;
              }
              if (score) {
                  data["score"] = *score;
              }
              service->laneCommands().sendRelayMessage(
                  lane, finalsRelay(lane, target::RelayMessageType::shotVoid, data));
          };
    // The finalists' lanes whose targets are connected go live.
    hooks.startRelayOnTargets = [controller, where](finals::Final final,
                                    QList<finals::FinalsEntry> entries) -> QCoro::Task<QList<int>> {
        // Returns the lanes that went live. Loading the final as a competition is tried first;
        // configuring the connected lanes directly is the fallback, used when that road is not
        // open or brought no lane live.
        QList<int> live;
        auto service = controller();
        if (!service) {
            co_return live;
        }
        // Lanes that waited for another relay or final show what this final makes of them.
        service->displays().endStoredLanesBut(final.id);
        // Finalists from a competition go on the targets as its one-relay final (SET_COMP, then the
        // phases through its assignments).
        if (where->isRegistered<CompSession>() && !final.competitionId.isEmpty()) {
            FinalLoad load;
            load.competitionId = final.competitionId;
            load.weapon = training::fromStoredName<training::EventType>(final.weapon);
            for (const finals::FinalsEntry& entry : entries) {
                // A finalist without a player id cannot be matched to the competition and is not
                // part of this load.
                if (entry.playerId) {
                    load.finalists.append({ *entry.playerId, entry.lane });
                }
            }
            if (!load.finalists.isEmpty()) {
                const RelayLoadResult loaded
                    = co_await where->lookup<CompSession>()->loadFinalIntoLanes(std::move(load));
                for (auto failure = loaded.failures.cbegin(); failure != loaded.failures.cend(); ++failure) {
                    debugPrint(
                        QStringLiteral("[Finals] lane %1 not loaded: %2").arg(failure.key()).arg(*failure));
                }
                // One live lane is enough to finish here. Lanes that failed to load are then only
                // logged and not configured by the fallback.
                if (!loaded.liveLanes.isEmpty()) {
                    co_return loaded.liveLanes;
                }
            }
        }
        // Targets that do not take the final as a competition still carry its finalists: the lane is
        // configured with the finalist and the final's session, so its display is told the final's
        // shots instead of keeping the lane's practice.
        const training::EventType weapon = training::fromStoredName<training::EventType>(final.weapon);
        for (const finals::FinalsEntry& entry : entries) {
            const std::optional<LaneState> lane = service->lanes().getLane(entry.lane);
            // A lane that is unknown or not connected is neither configured nor reported as live.
            if (lane && lane->connected) {
                players::Player shooter;
                // If the lane already has this very player, the stored record is kept, as it may
                // hold more than the entry does. Otherwise a new one is filled with the id, if
                // there is one, the name and the club, so a previous shooter's details are not
                // carried over.
                if (lane->shooter && entry.playerId && lane->shooter->id == *entry.playerId) {
                    shooter = *lane->shooter;
                } else {
                    if (entry.playerId) {
                        shooter.id = *entry.playerId;
                    }
                    shooter.name = entry.name;
                    shooter.club = entry.club;
                }
                service->lanes().configureLane(
                    entry.lane, shooter, weapon, SessionType::finals, RuleSet::issf, true);
                live.append(entry.lane);
            }
        }
        co_return live;
    };
    hooks.toLaneDisplays = [](int lane, const Json& message) { toLaneDisplayClients(lane, message); };
    hooks.relayToLane = [controller](int lane, const QString& type, const Json& data) {
        if (auto service = controller()) {
            service->laneCommands().sendRelayMessage(
                lane, finalsRelay(lane, target::relayTypeFromWireName(type), data));
        }
    };
    return hooks;
}

// The fan-out of the session built with it; the controller's display link reaches it here.
struct FanoutSlot {
    // Empty until the session is first built and again after it has been torn down, so readers
    // check it before use.
    std::shared_ptr<finals::FinalsTvFanout> fanout;
};

// One slot for the whole process, shared by the session's hooks, the fan-out registration and the
// display link's signal. Callers that keep the shared_ptr hold the slot itself and so see a
// fan-out that is put in or taken out later.
std::shared_ptr<FanoutSlot>& fanoutSlot()
{
    static std::shared_ptr<FanoutSlot> slot = std::make_shared<FanoutSlot>();
    return slot;
}

// Builds the fan-out's outputs. Like the session's hooks these look up the link and the controller
// on each call, so an output is skipped while its receiver is absent and works again once it is
// back.
finals::FinalsFanoutHooks fanoutHooks(shell::ServiceLocator& locator)
{
    shell::ServiceLocator* where = &locator;
    const auto controller = [where]() -> std::shared_ptr<ControllerService> {
        return shell::registeredOrNull<ControllerService>(*where);
    };
    finals::FinalsFanoutHooks hooks;
    hooks.broadcastFinalsData = [](const Json& board) {
        if (ControllerDisplayLink* link = runningDisplayLink()) {
            link->server().tvSessions().broadcastFinalsData(board);
        }
    };
    hooks.broadcastLanePosition
        = [](int lane, int rank, int total, std::optional<double> gapNext, std::optional<double> gapLeader) {
              if (ControllerDisplayLink* link = runningDisplayLink()) {
                  // The two gaps change places here: the hook receives gapNext before gapLeader,
                  // while the link is given the leader's gap first. Both have the same type, so
                  // the compiler would not notice if they were swapped.
                  link->broadcastLanePosition(lane, rank, total, gapLeader, gapNext);
              }
          };
    hooks.buildLaneFinalsStandings = [](int lane, const Json& table) {
        if (ControllerDisplayLink* link = runningDisplayLink()) {
            link->buildLaneFinalsStandings(lane, table);
        }
    };
    hooks.relayToLane = [controller](int lane, const QString& type, const Json& data) {
        if (auto service = controller()) {
            service->laneCommands().sendRelayMessage(
                lane, finalsRelay(lane, target::relayTypeFromWireName(type), data));
        }
    };
    hooks.setControllerStandings = [controller](std::optional<Json> table) {
        if (auto service = controller()) {
            // No table is passed on as a JSON null, which replaces standings set earlier instead
            // of leaving them in place.
            service->setFinalsStandings(table ? std::move(*table) : Json(nullptr));
        }
    };
    // Read from the lane itself in the order it holds them. An unknown lane or an absent
    // controller gives an empty list, just like a lane without sighters.
    hooks.sightersOfLane = [controller](int lane) {
        QList<display_protocol::FinalsLaneShot> sighters;
        auto service = controller();
        if (!service) {
            return sighters;
        }
        if (const LaneState* state = service->lanes().lanePointer(lane)) {
            for (const training::Shot& shot : state->sightingShots) {
                sighters.append(
                    display_protocol::FinalsLaneShot { shot.decimalScore, shot.x, shot.y, false });
            }
        }
        return sighters;
    };
    hooks.bioOfLane = [](int lane) -> std::optional<Json> {
        ControllerDisplayLink* link = runningDisplayLink();
        return link && link->biometricsHub() ? laneBiometricStatus(*link->biometricsHub(), lane)
                                             : std::nullopt;
    };
    hooks.bioShotOfLane = [](int lane) -> std::optional<Json> {
        ControllerDisplayLink* link = runningDisplayLink();
        return link && link->biometricsHub() ? parseLaneShotWindow(*link->biometricsHub(), lane)
                                             : std::nullopt;
    };
    // The cloud service is registered only when cloud sync is available, so it is looked up for
    // each push and its absence is normal.
    hooks.pushLive = [where](QString competitionId, QString finalId, Json live, QString status) {
        if (const auto sync = shell::registeredOrNull<competition::FirebaseFinalsSyncService>(*where)) {
            sync->pushLive(std::move(competitionId), std::move(finalId), std::move(live), std::move(status));
        }
    };
    hooks.standingsEnabled = [] { return shell::finalsLdStandingsEnabled(); };
    hooks.storeStandingsEnabled = [](bool enabled) { shell::setFinalsLdStandingsEnabled(enabled); };
    hooks.holdSeconds = [] { return shell::finalsChampionHoldSeconds(); };
    return hooks;
}

} // namespace

void registerFinalsOutputs(shell::ServiceLocator& locator)
{
    locator.registerLazySingleton<finals::FinalsOutputHooks>([&locator] {
        // Takes its outputs from the same builder as the fan-out, so finals code that uses
        // FinalsOutputHooks reaches TVs, targets and biometrics by the same road. The unused hooks
        // of this set are discarded; the copied functions stand on their own.
        const finals::FinalsFanoutHooks fanout = fanoutHooks(locator);
        auto hooks = std::make_shared<finals::FinalsOutputHooks>();
        hooks->broadcastFinalsData = fanout.broadcastFinalsData;
        hooks->buildLaneFinalsStandings = fanout.buildLaneFinalsStandings;
        hooks->toLaneDisplays = [](int lane, const Json& message) { toLaneDisplayClients(lane, message); };
        hooks->relayToLane = fanout.relayToLane;
        hooks->bioOfLane = fanout.bioOfLane;
        hooks->bioShotOfLane = fanout.bioShotOfLane;
        return hooks;
    });
}

void registerFinalsSession(shell::ServiceLocator& locator)
{
    // Registered before the check below, so the outputs are available even where a missing
    // repository or announcer means there will be no finals session.
    registerFinalsOutputs(locator);
    if (!locator.isRegistered<finals::FinalsRepository>() || !locator.isRegistered<finals::Announcer>()) {
        return;
    }
    locator.registerLazySingleton<finals::FinalsSessionService>([&locator] {
        auto repository = locator.lookup<finals::FinalsRepository>();
        auto announcer = locator.lookup<finals::Announcer>();
        auto arming = std::make_shared<FinalsArming>();
        std::shared_ptr<FanoutSlot> slot = fanoutSlot();
        finals::FinalsSessionHooks hooks = rangeHooks(locator, arming);
        // Each published state reaches the hall after the step that published it.
        hooks.onState = [slot](const finals::FinalsEngineState& state) {
            // The TVs' lane views and the lane displays follow the final's stage, not the targets'
            // firing mode between windows.
            if (ControllerDisplayLink* link = runningDisplayLink()) {
                // The link is told at once, within the step that published the state. Setup and
                // presentation count as not shooting, and the other stages as shooting.
                link->setFinalsShooting(state.stage != finals::FinalsStage::setup
                    && state.stage != finals::FinalsStage::presentation);
            }
            // A weak pointer, so a queued state does not keep the fan-out alive. The slot is still
            // empty while the session is being constructed, and a state published then goes no
            // further than the display link.
            QPointer<finals::FinalsTvFanout> fanout = slot->fanout.get();
            if (!fanout) {
                return;
            }
            // A delay of 0 runs the call from the event loop once the current step is over. The
            // state is copied, so each call passes on the state that was published and not a later
            // one. With the fan-out as context object, Qt drops the call if the fan-out is
            // destroyed first.
            QTimer::singleShot(0, fanout.data(), [fanout, state] {
                if (fanout) {
                    fanout->onStateForTv(state);
                }
            });
        };
        // A registered clock (a test's) replaces the wall clock.
        std::shared_ptr<finals::FinalsClock> clock = shell::registeredOrNull<finals::FinalsClock>(locator);
        auto session = std::make_shared<finals::FinalsSessionService>(
            *repository, *announcer, std::move(hooks), std::move(clock));
        // The fan-out refers to the session, so it is built after it and has to be destroyed
        // before it; the deleter below keeps that order.
        slot->fanout = std::make_shared<finals::FinalsTvFanout>(*session, fanoutHooks(locator));
        QPointer<finals::FinalsSessionService> weak = session.get();
        if (std::shared_ptr<shell::AppSettingsRepository> registered
            = shell::registeredOrNull<shell::AppSettingsRepository>(locator)) {
            // The settings and the session pointer are parameters and not captures. The lambda
            // object is gone at the end of this statement while the coroutine may still be
            // waiting, and only parameters are copied into its frame. The session is returned
            // without waiting for the settings, so the confirm gate is set a little later, if the
            // session still exists by then.
            [](std::shared_ptr<shell::AppSettingsRepository> settings,
                QPointer<finals::FinalsSessionService> target) -> QCoro::Task<void> {
                const shell::AppSettings loaded = co_await settings->loadAppSettings();
                if (target) {
                    target->setConfirmGateEnabled(loaded.finalsConfirmGateEnabled);
                }
            }(std::move(registered), weak);
        }
        // The returned pointer does not own the session directly; its deleter does, through the
        // captures. When the last user lets go, the fan-out is dropped first, then the session.
        // The repository and the announcer, which the session uses by reference, are released only
        // with the deleter itself, after both.
        return std::shared_ptr<finals::FinalsSessionService>(
            session.get(), [session, repository, announcer, slot](finals::FinalsSessionService*) mutable {
                slot->fanout.reset();
                session.reset();
            });
    });
    locator.registerLazySingleton<finals::FinalsTvFanout>([&locator] {
        // The lookup has to come first: building the session is what fills the slot, and reading
        // it earlier would give a null fan-out.
        auto session = locator.lookup<finals::FinalsSessionService>();
        std::shared_ptr<finals::FinalsTvFanout> fanout = fanoutSlot()->fanout;
        return keptWith(fanout, session);
    });
    finalsWiringLine(QStringLiteral("FinalsSessionService registered"));
    if (locator.isRegistered<competition::CompetitionCloudSync>()) {
        locator.registerLazySingleton<competition::FirebaseFinalsSyncService>([&locator] {
            auto sync = locator.lookup<competition::CompetitionCloudSync>();
            auto repository = locator.lookup<finals::FinalsRepository>();
            // The service takes both dependencies by reference, so they are handed to keptWith
            // along with it.
            auto service = std::make_shared<competition::FirebaseFinalsSyncService>(*sync, *repository);
            return keptWith(service, sync, repository);
        });
        finalsWiringLine(QStringLiteral("FirebaseFinalsSyncService registered"));
    }
}

// Gives the caller a function it can keep without knowing whether cloud sync is set up. The
// service is looked up at the time of the call, and a result of 0 means either that there is no
// service or that nothing was written. The competition is taken by value so that it lasts through
// the wait.
std::function<QCoro::Task<int>(competition::Competition)> finalsBackfillOf(shell::ServiceLocator& locator)
{
    shell::ServiceLocator* where = &locator;
    return [where](competition::Competition competition) -> QCoro::Task<int> {
        auto finalsSync = shell::registeredOrNull<competition::FirebaseFinalsSyncService>(*where);
        if (!finalsSync) {
            co_return 0;
        }
        const int written = co_await finalsSync->backfillFinals(competition);
        co_return written;
    };
}

// Has to be called with a controller that already exists; with a null one only a log line is
// written and no slot is set. The link is optional, and without it just the reaction to joining
// displays is left out.
void wireControllerFinals(
    shell::ServiceLocator& locator, ControllerService* controller, ControllerDisplayLink* link)
{
    if (controller == nullptr) {
        finalsWiringLine(
            QStringLiteral("finalsShootOffsForLane skip — ControllerService not ready: none built"));
        return;
    }
    shell::ServiceLocator* where = &locator;
    // Looked up at each call: the session is built on its first use, after the controller.
    const auto session = [where]() -> std::shared_ptr<finals::FinalsSessionService> {
        return shell::registeredOrNull<finals::FinalsSessionService>(*where);
    };
    FinalsSlots taps;
    // A registered session is not enough: there is a current final only when the session has one
    // loaded.
    taps.hasCurrentFinal = [session] {
        auto s = session();
        return s != nullptr && s->isLoaded();
    };
    taps.allowRefire = [session](int lane) {
        if (auto s = session()) {
            s->allowRefire(lane);
        }
    };
    // Packs the target's shot number and the fromRecord flag into one origin value, so the session
    // can tell where a shot came from. Without a session the shot goes no further on this road.
    taps.onFinalsShot = [session](int lane, const training::Shot& shot, bool isSighting,
                            std::optional<int> targetN, bool fromRecord) {
        if (auto s = session()) {
            s->onFinalsShot(lane, shot, isSighting, finals::FinalsShotOrigin { targetN, fromRecord });
        }
    };
    taps.finalsShootOffsForLane = [session](int lane) {
        auto s = session();
        return s != nullptr ? s->finalsShootOffsForLane(lane) : QList<Json>();
    };
    controller->setFinalsSlots(std::move(taps));
    if (link != nullptr) {
        // The slot is read when the signal fires, so the handler finds the fan-out of the current
        // session, or none if no session has been built yet. The link is both sender and context,
        // so the connection ends with it.
        QObject::connect(link, &ControllerDisplayLink::laneDisplayJoined, link, [](int lane) {
            if (const std::shared_ptr<finals::FinalsTvFanout>& fanout = fanoutSlot()->fanout) {
                fanout->forgetLanePosition(lane);
            }
        });
    }
    finalsWiringLine(QStringLiteral("finalsShootOffsForLane wired"));
}

} // namespace tarvex::range
