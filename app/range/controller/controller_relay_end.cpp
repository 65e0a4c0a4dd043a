/*
 * Takes a relay from its last shots to its end and clears the controller for the next session.
 * Once the assigned lanes all count as done, the relay is marked completed, its results are
 * pushed, and the backup, displays and ops log are told. Reports and the session reset are
 * separate coroutines. The controller can be destroyed while a coroutine is suspended, so they
 * hold a QPointer to it and test that after resuming, before touching members again.
 */
#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "platform/bool_text.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_commands.h"
#include "range/controller/lane_manager.h"
#include "range/ops/ops_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <QDateTime>

#include <stdexcept>

namespace tarvex::range
{

namespace
{

using competition::AssignmentStatus;

void relayEndLog(const QString& text)
{
    debugPrint(QStringLiteral("[ControllerService] ") + text);
}

// Did not start or did not finish: such a lane is settled without its shots being looked at.
bool isOut(AssignmentStatus status)
{
    return status == AssignmentStatus::dns || status == AssignmentStatus::dnf;
}

} // namespace

// The assignment's status is checked first, so a lane marked out or completed is done whatever its
// record says. Only a connected lane with an open status is held to its shot limit.
bool relayLaneDone(const Assignment& assignment, const LaneManager& lanes)
{
    if (isOut(assignment.status) || assignment.status == AssignmentStatus::completed) {
        return true;
    }
    // A lane the range cannot hear from (no record, or its target not connected) holds no relay open:
    // what its target fires meanwhile is in its Black Box, and the relay's end reconciles it.
    const LaneState* lane = lanes.lanePointer(assignment.laneNumber);
    if (lane == nullptr || !lane->connected) {
        return true;
    }
    return lane->shotLimitReached();
}

// Gives one reason per assignment, in assignment order. Stored statuses win over what the lane
// shows, and dns and dnf are tested first, so a lane marked dnf stays dnf even if its shot limit
// was reached.
QList<std::pair<int, QString>> laneCompletionReasons(
    const CompetitionContext& competition, const LaneManager& lanes)
{
    QList<std::pair<int, QString>> reasons;
    for (const Assignment& assignment : competition.assignments) {
        const int number = assignment.laneNumber;
        if (assignment.status == AssignmentStatus::dns) {
            reasons.append({ number, QStringLiteral("dns") });
            continue;
        }
        if (assignment.status == AssignmentStatus::dnf) {
            reasons.append({ number, QStringLiteral("dnf") });
            continue;
        }
        const LaneState* lane = lanes.lanePointer(number);
        if (assignment.status == AssignmentStatus::completed
            || (lane != nullptr && lane->shotLimitReached())) {
            reasons.append({ number, QStringLiteral("completed") });
            continue;
        }
        // This must come after the completed test, so that an assignment stored as completed keeps
        // that reason even when its lane has no record or no counted shots.
        if (lane == nullptr || lane->matchShotCount == 0) {
            reasons.append({ number, QStringLiteral("dns") });
            continue;
        }
        // Shots were fired: a lane with a limit that is not reached did not finish; a lane without
        // one (unlimited, finals) finished once its session ended.
        const bool limited = lane->shotLimit().has_value();
        // With 45 match shots, a lane limited to 60 gives dnf. A lane without a limit gives dnf
        // while its session is active and completed once it has ended.
        reasons.append({ number,
            limited || lane->isSessionActive ? QStringLiteral("dnf") : QStringLiteral("completed") });
    }
    return reasons;
}

// Counts from the shotsFired values in the list passed in, not from the lanes. With 60 expected
// and 60, 58 and 60 fired, the lines read "2 / 3 shooters have completed their shots." and "1
// still shooting"; the second line is left out when all are done.
RelayTimeUpPrompt relayTimeUpPrompt(const QList<Assignment>& assignments, int expected)
{
    const int total = static_cast<int>(assignments.size());
    int done = 0;
    for (const Assignment& assignment : assignments) {
        if (assignment.shotsFired >= expected) {
            ++done;
        }
    }
    RelayTimeUpPrompt prompt;
    prompt.title = QStringLiteral("Match Time Expired");
    prompt.lines.append(QStringLiteral("%1 / %2 shooters have completed their shots.").arg(done).arg(total));
    if (done < total) {
        prompt.lines.append(QStringLiteral("%1 still shooting — extend time if needed.").arg(total - done));
    }
    prompt.extendLabel = QStringLiteral("Extend 5 min");
    prompt.endLabel = QStringLiteral("End Relay");
    return prompt;
}

// Can be called after each lane finishes: it returns without effect until the last lane is done,
// and again once the relay is completed. An empty assignment list is refused because the loop
// below would otherwise find no open lane and end the relay at once.
void ControllerService::completeRelay()
{
    if (!m_competition.active || !m_competition.relay || m_competition.assignments.isEmpty()
        || m_competition.relay->status == competition::RelayStatus::completed) {
        return;
    }
    for (const Assignment& assignment : std::as_const(m_competition.assignments)) {
        if (!relayLaneDone(assignment, m_lanes)) {
            return;
        }
    }
    competition::Relay done = *m_competition.relay;
    done.status = competition::RelayStatus::completed;
    done.completedAt = QDateTime::fromMSecsSinceEpoch(nowMs());
    // The completed relay is put back before anything is told about it. This also makes a second
    // call return early, so the end is not announced twice.
    m_competition.relay = done;
    if (m_competitionRepo) {
        m_competitionRepo->updateRelay(done);
    }
    const int number = done.relayNumber;
    relayEndLog(QStringLiteral("Relay %1 COMPLETED - all lanes done").arg(number));
    // Not awaited: a QCoro task starts running at once and hands control back at its first
    // suspension, so the steps below need not wait for the results to go out.
    pushRelayResults();
    if (m_usbBackup->isUsbBackupActive()) {
        m_usbBackup->relayEnded(m_competition.competition ? m_competition.competition->id : QString());
    }
    m_relayCompletionUnshown = true;
    m_relayCompleted.set(true);
    m_displays.broadcastRelayComplete(number);
    m_opsLog.logRelayCompleted(number);
    m_opsLog.saveRelayOpsSnapshot(number);
    resetRelayClock();
    Q_EMIT changed();
}

// Builds one entry per held assignment, with totals from the stored rows and series from the lane.
// Standard exceptions, including the one thrown here for a missing relay, are logged and end the
// push without reaching the caller.
QCoro::Task<> ControllerService::pushRelayResults()
{
    if (m_live == nullptr || !m_live->isLivePublishingEnabled()) {
        co_return;
    }
    QPointer<ControllerService> self(this);
    try {
        if (!m_competition.relay) {
            throw std::runtime_error("No relay loaded");
        }
        // Copied because m_competition can change while the query is suspended; the id and number
        // pushed at the end are those of the relay that ended.
        const competition::Relay relay = *m_competition.relay;
        // The shot road writes each lane's totals to its assignment row and the relay end recounts
        // them from the shots; the assignments held here keep the values they were loaded with.
        QHash<qint64, Assignment> stored;
        // Without a repository the map stays empty, and each entry falls back to the totals held
        // in memory.
        if (QPointer<competition::CompetitionRepository> repo = m_competitionRepo) {
            const QList<Assignment> rows = co_await repo->getAssignmentsForRelay(relay.id);
            if (!self) {
                co_return;
            }
            for (const Assignment& row : rows) {
                if (row.id) {
                    stored.insert(*row.id, row);
                }
            }
        }
        // Tested again because the publisher may have gone while the rows were being read.
        if (m_live == nullptr) {
            co_return;
        }
        const QString defaultEvent
            = m_competition.relayEvent ? training::eventShortName(*m_competition.relayEvent) : QString();
        QList<Json> entries;
        for (const Assignment& held : std::as_const(m_competition.assignments)) {
            const Assignment& assignment = held.id && stored.contains(*held.id) ? stored[*held.id] : held;
            const int number = held.laneNumber;
            const LaneState* lane = m_lanes.lanePointer(number);
            Json series = Json::array();
            if (lane != nullptr) {
                for (const SeriesPtr& one : lane->series) {
                    if (one->shots.isEmpty()) {
                        continue;
                    }
                    series.push_back(
                        Json { { "score", one->decimalTotalScore }, { "scoreInt", one->totalScore } });
                }
            }
            const auto ownEvent = m_competition.laneEvents.constFind(number);
            const QString event = ownEvent != m_competition.laneEvents.constEnd()
                ? training::eventShortName(*ownEvent)
                : defaultEvent;
            entries.append(Json { { "playerId", held.playerId },
                { "name",
                    m_competition.publishedShooterName(
                        number, lane != nullptr && lane->shooter ? lane->shooter->name : QString()) },
                { "club",
                    lane != nullptr && lane->shooter ? lane->shooter->club.value_or(QString()) : QString() },
                { "bibNumber", held.bibNumber ? Json(*held.bibNumber) : Json() }, { "laneNumber", number },
                { "totalScore", assignment.totalScore },
                { "totalDecimalScore", assignment.totalDecimalScore }, { "innerTens", assignment.innerTens },
                { "shotsFired", assignment.shotsFired }, { "seriesScores", series },
                { "status", training::toStoredName(held.status) }, { "rank", 0 }, { "event", event } });
        }
        m_live->pushRelayFinalized(defaultEvent, relay.id, relay.relayNumber, entries);
    } catch (const std::exception& error) {
        relayEndLog(QStringLiteral("Firebase finalize error (ignored): ") + errorText(error));
    }
}

void ControllerService::resetRelayClock()
{
    m_relayClock->stopRelayClock();
}

// Starts the relay clock's match phase, then moves over the lanes that are still sighting in an
// active session. Lanes already in the match, stopped or without a record are left alone.
void ControllerService::startMatchOnSightingLanes()
{
    m_relayClock->startRelayMatchPhase();
    for (const Assignment& assignment : std::as_const(m_competition.assignments)) {
        const int lane = assignment.laneNumber;
        const LaneState* state = m_lanes.lanePointer(lane);
        if (state == nullptr || !state->isSessionActive || state->phase != training::MatchPhase::sighting) {
            continue;
        }
        m_commands->sendPhaseChangeWithAck(lane, training::MatchPhase::match);
        // An optional hook, so it is tested before the call.
        if (m_competitionSlots.setTargetPhase) {
            m_competitionSlots.setTargetPhase(QStringLiteral("MATCH"), lane);
        }
    }
}

// A lane without a record is reported with zero shots and a zero total. The result is that of the
// relay message alone; whether the tablets were told does not show in it.
bool ControllerService::sendLaneCompleted(int lane, bool toTablets)
{
    const LaneState* state = m_lanes.lanePointer(lane);
    const double total = state != nullptr ? state->totalScore : 0.0;
    const qint64 shots = state != nullptr ? state->matchShotCount : 0;
    if (toTablets) {
        m_displays.sendLaneSessionStop(
            lane, Json { { "reason", "COMPLETED" }, { "totalScore", total }, { "totalShots", shots } });
    }
    return m_commands->sendRelayMessage(
        lane, buildSessionStopMessage(lane, QStringLiteral("COMPLETED"), shots, total));
}

// The lane's own stop message and its practice black box come first; completeRelay is last because
// this lane may be the one that ends the relay.
void ControllerService::afterLaneAutoCompleted(int lane)
{
    // The shot road has told the tablets already.
    sendLaneCompleted(lane, false);
    m_practice->endPracticeBlackBox(lane);
    completeRelay();
}

// The acknowledgement decides only the log text and the return value. The lane is moved to the
// match phase either way, so false means not confirmed, not that sighting goes on.
QCoro::Task<bool> ControllerService::skipSightingOnLane(int lane)
{
    relayEndLog(QStringLiteral("Sending PHASE_CHANGE to lane %1, waiting for ACK...").arg(lane));
    QPointer<ControllerService> self(this);
    const bool acked
        = co_await m_relaySenders.sendAwaitAck(buildPhaseChangeMessage(lane, QStringLiteral("MATCH")));
    if (!self) {
        co_return acked;
    }
    relayEndLog(acked ? QStringLiteral("ACK received from lane %1, changing phase locally").arg(lane)
                      : QStringLiteral("No ACK from lane %1, changing phase anyway").arg(lane));
    m_lanes.changeLanePhase(lane, training::MatchPhase::match);
    m_practice->sendCompPhase(lane, QStringLiteral("MATCH"));
    m_intake->scheduleScoreboardRefresh();
    relayEndLog(QStringLiteral("Skipped sighting for lane %1 (ACKed: %2)").arg(lane).arg(boolText(acked)));
    co_return acked;
}

// Makes the two end-of-relay documents and passes them in one summary to m_relayEndSummary. A
// document that fails is still listed, with its error text, so one failure does not hide the
// other's result. Nothing is reported if the competition has no relay groups.
QCoro::Task<> ControllerService::generateRelayEndReports()
{
    if (!m_competition.active || !m_competition.competition || !m_competition.relay || !m_competitionRepo) {
        co_return;
    }
    QPointer<ControllerService> self(this);
    // The competition and relay are copied so that the reports stay on this relay even if another
    // is loaded during one of the waits below.
    const competition::Competition comp = *m_competition.competition;
    const competition::Relay relay = *m_competition.relay;
    QPointer<competition::CompetitionRepository> repo = m_competitionRepo;
    competition::CompetitionDocuments* documents = m_documents;

    const QList<competition::RelayGroup> groups = co_await repo->getRelayGroups(comp.id);
    if (!self || !repo || groups.isEmpty()) {
        co_return;
    }
    // The first group is the fallback when no group has the relay's id; the list is known not to
    // be empty here.
    competition::RelayGroup group = groups.first();
    for (const competition::RelayGroup& one : groups) {
        if (one.id == relay.relayGroupId) {
            group = one;
            break;
        }
    }
    const QList<Assignment> assignments = co_await repo->getAssignmentsForRelay(relay.id);
    if (!self || !repo) {
        co_return;
    }

    RelayEndSummary summary;
    summary.completedAt = relay.completedAt;
    summary.groupName = competition::relayGroupDisplayName(group);
    summary.relayNumber = relay.relayNumber;
    summary.assignmentCount = static_cast<int>(assignments.size());
    // Taken from the copied relay, so a relay that completes while the reports are being made is
    // still shown as in progress.
    summary.inProgress = relay.status != competition::RelayStatus::completed;

    RelayReportEntry safety { QStringLiteral("Safety Record"), std::nullopt, std::nullopt, false };
    try {
        safety.file = co_await documents->relayScoresheets(comp, relay, group);
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[RelayEnd] Safety Record failed: ") + errorText(error));
        safety.error = errorText(error);
        // The exception type separates documents that are unavailable from a document that failed
        // for another reason.
        safety.unavailable = dynamic_cast<const competition::DocumentsUnavailableError*>(&error) != nullptr;
    }
    // Placed after the catch block so that it covers both outcomes of the wait: a file made and an
    // exception thrown.
    if (!self || !repo) {
        co_return;
    }
    summary.reports.append(safety);

    RelayReportEntry results { QStringLiteral("Relay Summary"), std::nullopt, std::nullopt, false };
    try {
        const QList<competition::CompEvent> events = co_await repo->getCompEvents(comp.id);
        if (!self || !repo) {
            co_return;
        }
        if (events.isEmpty()) {
            // Thrown to reach the catch block below, which stores the text as this report's error;
            // the summary is still delivered.
            throw std::runtime_error("No events");
        }
        // As with the group, the first event is used if no event type matches the group's stored
        // name.
        competition::CompEvent event = events.first();
        for (const competition::CompEvent& one : events) {
            if (training::toStoredName(one.eventType) == group.eventType) {
                event = one;
                break;
            }
        }
        const QList<Json> rows = co_await repo->getScoreboard(relay.id);
        if (!self || !repo) {
            co_return;
        }
        // Only the number of relays in the group is used, for the results document.
        const QList<competition::Relay> relays = co_await repo->getRelaysForGroup(group.id);
        if (!self || !repo) {
            co_return;
        }
        const QString folder = competition::relayReportsFolder(comp.name);
        results.file = co_await documents->relayResults(
            event, comp, relay, rows, static_cast<int>(relays.size()), folder);
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[RelayEnd] Summary generation failed: ") + errorText(error));
        results.error = errorText(error);
        results.unavailable = dynamic_cast<const competition::DocumentsUnavailableError*>(&error) != nullptr;
    }
    // The repository is not needed any more, so only the controller is checked before its callback
    // is read.
    if (!self) {
        co_return;
    }
    summary.reports.append(results);
    if (m_relayEndSummary) {
        m_relayEndSummary(summary);
    }
}

// Ends the session but keeps the connected targets. The clock and the syncs stop first, then the
// competition and lanes are cleared, the targets are put back as new lanes, and the displays are
// reset under a new controller id. The completion flags and time-up notices are cleared after
// that, and changed() is emitted last.
QCoro::Task<> ControllerService::resetForNewSession()
{
    relayEndLog(QStringLiteral("=== RESET FOR NEW SESSION ==="));
    QPointer<ControllerService> self(this);
    m_relayClock->stopRelayClock();
    stopSyncTimer();
    if (m_competitionSlots.stopSync) {
        m_competitionSlots.stopSync();
    }
    // The stored timer rows are found by relay id, so they must be deleted before m_competition is
    // replaced below.
    if (m_competition.active && m_competition.relay) {
        const QString relayId = m_competition.relay->id;
        try {
            co_await m_relayTimers->deleteRelayRows(relayId);
            if (!self) {
                co_return;
            }
        } catch (const std::exception& error) {
            debugPrint(
                QStringLiteral("[Reset] relay_timer_state cleanup error (ignored): ") + errorText(error));
        }
    }
    m_competition = CompetitionContext {};
    if (m_commands->hooks().sessionReset) {
        m_commands->hooks().sessionReset();
    }
    struct KeptTarget {
        int lane;
        QString address;
        target::DeviceInfoPtr deviceInfo;
    };
    // The lane number, address and device info are copied out first, since clearAllLanes drops the
    // records they come from. Lanes without an address are not kept.
    std::vector<KeptTarget> kept;
    for (const LaneState& lane : m_lanes.getConnectedLanes()) {
        if (lane.connected && lane.targetIp && !lane.targetIp->isEmpty()) {
            kept.push_back(KeptTarget { static_cast<int>(lane.lane), *lane.targetIp, lane.deviceInfo });
        }
    }
    m_lanes.clearAllLanes();
    for (const KeptTarget& target : kept) {
        m_lanes.addOrUpdateLane(target.lane, target.address);
        // The lane was just added afresh, so its connected flag and device info are set again from
        // the copy; shots and shooter are not carried over.
        m_lanes.updateLane(target.lane, [&target](const LaneState& state) {
            LaneChanges changes;
            changes.connected = true;
            changes.deviceInfo = target.deviceInfo;
            return state.with(changes);
        });
    }
    // The id is made from the clock in milliseconds. A second reset within the same millisecond
    // would repeat it, so one is added: after ctrl_1000 the next becomes ctrl_1001.
    QString nextId = QStringLiteral("ctrl_") + QString::number(nowMs());
    if (nextId == m_controllerId) {
        nextId = QStringLiteral("ctrl_") + QString::number(nowMs() + 1);
    }
    m_controllerId = nextId;
    co_await m_displays.resetForNewSession(m_controllerId);
    if (!self) {
        co_return;
    }
    m_practice->disposePracticeBlackBoxes();
    m_pendingReconcileLanes.clear();
    m_relayCompletionUnshown = false;
    m_relayCompleted.set(false);
    // The last relay's time-up notices: the dashboard stops waiting on lanes that are gone.
    m_relayClock->sightingExpired().set(false);
    m_relayClock->expiredLanes().set({});
    Q_EMIT changed();
    relayEndLog(QStringLiteral("=== RESET COMPLETE ==="));
}

// Adds the lanes already connected to the targets the wizard found. Entries are keyed by the full
// address including any port, and an address already present keeps its entry. Returns only the
// number added.
int addConnectedLanesToWizardTargets(
    QMap<QString, target::DiscoveredDevice>& targets, const LaneManager& lanes, const QDateTime& now)
{
    int added = 0;
    for (const LaneState& lane : lanes.getConnectedLanes()) {
        if (lane.lane < 0 || !lane.targetIp || lane.targetIp->isEmpty() || targets.contains(*lane.targetIp)) {
            continue;
        }
        const QString& address = *lane.targetIp;
        const qsizetype colon = address.indexOf(QLatin1Char(':'));
        target::DiscoveredDevice device;
        device.ip = colon < 0 ? address : address.left(colon);
        bool portOk = false;
        const int port = colon < 0 ? 0 : address.mid(colon + 1).toInt(&portOk);
        // The port after the colon is used only if it is a number from 1 to 65535. An address
        // ending in ":8080" gives 8080; one with no colon, or ending in ":70000" or ":abc", gives
        // 10901.
        device.port = portOk && port > 0 && port <= 65535 ? port : 10901;
        device.name = QStringLiteral("LANE") + QString::number(lane.lane);
        device.lastSeen = now;
        targets.insert(address, device);
        ++added;
    }
    return added;
}

} // namespace tarvex::range
