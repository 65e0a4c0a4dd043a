/*
 * Brings a lane's shots back in line with its target: the held counts go out in COMP_CHECK, the
 * reply gives the target's totals, and COMP_SHOTS asks for records from the first number the
 * lane's ledger lacks. The records do not come in the reply; the controller's shot intake takes
 * them, and this code watches the intake's counters to see them arrive. The timer, sweep, manual
 * and reconnect entry points all lead to checkLane, which passes a usable lane on to
 * reconcileRelayLane. The work is done in coroutines, so lane state can change at a co_await, and
 * the object itself may be gone afterwards.
 */
#include "range/controller/comp_shot_reconciler.h"

#include "platform/error_text.h"
#include "range/controller/comp_replies.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/ops/ops_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "target/connection_health.h"

#include <QDeadlineTimer>
#include <QStringList>

#include <QCoroTimer>

#include <algorithm>

namespace tarvex::range
{

using competition::Assignment;
using competition::AssignmentStatus;

namespace
{

// The sweeps leave out lanes in these states. reconcileConnectedLanes does not ask this, so the
// periodic tick and manualSyncLanes still check such a lane while its target is connected.
bool isDoneAssignment(AssignmentStatus status)
{
    return status == AssignmentStatus::dns || status == AssignmentStatus::dnf
        || status == AssignmentStatus::completed;
}

// Numbers 3 and 7 give "[3, 7]"; an empty list gives "[]".
QString shotNumbersText(const QList<int>& numbers)
{
    QStringList parts;
    for (int n : numbers) {
        parts.append(QString::number(n));
    }
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

CompShotReconciler::CompShotReconciler(ControllerService& controller, storage::DatabaseHelper* database,
    CompSessionTiming timing, SenderFor senderFor, ResumedSighters resumedSighters, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_lanes(controller.lanes())
    , m_database(database)
    , m_timing(timing)
    , m_senderFor(std::move(senderFor))
    , m_resumedSighters(std::move(resumedSighters))
{
    // Only the interval is set here; nothing ticks until startPeriodicSync.
    m_periodicSync.setInterval(m_timing.periodicSyncMs);
    // The returned task is dropped, but a QCoro task starts at once and runs on without its
    // handle. A slow tick therefore does not hold back the next one.
    connect(&m_periodicSync, &QTimer::timeout, this, [this] { periodicReconcileTick(); });
}

CompShotReconciler::~CompShotReconciler()
{
    // Checks still waiting for a reply are not cancelled by this. They resume later, find their
    // QPointer to this object null and leave without touching its members.
    m_periodicSync.stop();
}

// A shot whose row is still being written is not reported to the target as held: 12 on the lane
// with 2 uncommitted gives 10. An unknown lane counts as 0, and the result never goes below 0.
int CompShotReconciler::committedShotCount(int lane, bool sighters) const
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr) {
        return 0;
    }
    const int onLane = static_cast<int>(sighters ? state->sightingShots.size() : state->matchShotCount);
    return std::max(0, onLane - m_controller.shotIntake().uncommittedShots(lane, sighters));
}

// The key is the target's IP address. It is returned as a copy, so it stays usable across later
// waits even if the lane's state changes.
std::optional<QString> CompShotReconciler::connectedTargetKey(int lane) const
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr || !state->targetIp || state->targetIp->isEmpty() || !state->connected) {
        return std::nullopt;
    }
    return *state->targetIp;
}

// A lane that was skipped or whose target did not answer also gives 0; only checkLane tells these
// cases apart.
QCoro::Task<int> CompShotReconciler::reconcileLane(int lane)
{
    const LaneCheck check = co_await checkLane(lane);
    co_return check.recovered;
}

// Decides whether the lane can be checked at all, before anything is sent. It needs a connected
// target, an assignment and a loaded relay; an assignment without a stored id passes only on a
// finals lane. Otherwise the default LaneCheck says skipped, which the sweeps list neither as
// answered nor as failed.
QCoro::Task<CompShotReconciler::LaneCheck> CompShotReconciler::checkLane(int lane)
{
    QPointer<CompShotReconciler> self(this);
    const std::optional<QString> key = connectedTargetKey(lane);
    const std::optional<Assignment> assignment = m_controller.assignmentForLane(lane);
    const LaneState* state = m_lanes.lanePointer(lane);
    // A final's assignments are not stored: its lanes have no voided rows to count.
    const bool finalLane = state != nullptr && state->sessionType == SessionType::finals;
    if (!key || !assignment || (!assignment->id && !finalLane) || !m_controller.competitionContext().relay) {
        co_return LaneCheck {};
    }
    co_return co_await reconcileRelayLane(lane, *key, assignment->id);
}

// A missing database or a failed query gives 0 instead of an error, so the count check still goes
// out, only without the voided shots.
QCoro::Task<int> CompShotReconciler::voidedMatchShots(qint64 assignmentId)
{
    QPointer<CompShotReconciler> self(this);
    if (!m_database) {
        co_return 0;
    }
    try {
        storage::Database* db = co_await m_database->database();
        if (!self || db == nullptr) {
            co_return 0;
        }
        const QList<Json> rows = db->rawQuery(
            QStringLiteral("SELECT COUNT(*) as count FROM comp_shots WHERE assignmentId = ? AND isVoided = 1 "
                           "AND isSighter = 0"),
            QList<Json> { assignmentId });
        co_return rows.isEmpty() ? 0 : target::compInt(rows.first().value("count", Json()), 0);
    } catch (const std::exception&) {
        co_return 0;
    }
}

QCoro::Task<CompShotReconciler::LaneCheck> CompShotReconciler::reconcileRelayLane(
    int lane, QString key, std::optional<qint64> assignmentId)
{
    QPointer<CompShotReconciler> self(this);
    ControllerShotIntake& intake = m_controller.shotIntake();
    const TargetShotLedger* ledger = intake.ledgerForLane(lane);
    if (ledger == nullptr) {
        co_return LaneCheck {};
    }
    // The counts of what the lane holds: its match shots and the voided ones of its assignment (they
    // are the target's shots too), its sighters, and those waiting in the zero-score review.
    // A final's assignments are not stored: its lanes have no voided rows to count.
    const int voided = assignmentId ? co_await voidedMatchShots(*assignmentId) : 0;
    if (!self) {
        co_return LaneCheck {};
    }
    // The database read is already done, so the lane's own counts are taken with no wait between
    // them and the sending. With 18 committed, 1 voided and 1 held for review, MATCH is 20.
    const int match
        = committedShotCount(lane, false) + voided + m_controller.zeroReview().heldShotCount(lane, false);
    int sight = committedShotCount(lane, true) + m_controller.zeroReview().heldShotCount(lane, true);
    // Asked only without an assignment id, as in a final. If the lane holds 0 sighters and the
    // target resumed with 8, SIGHT goes out as 8; once the lane holds more than that, its own
    // count is used.
    if (const std::optional<int> resumed = assignmentId ? std::nullopt : m_resumedSighters(lane)) {
        sight = std::max(sight, *resumed);
    }
    // The baseline for the recovered count, read before the check goes out so that shots taken at
    // any point of the exchange are included.
    const int takenBefore = intake.takenShotCount(lane);
    const target::CompSendAndWait send = m_senderFor(key);
    // Marked before sending, so a check that times out also counts as made: timed sweeps leave the
    // lane alone for the next half interval.
    m_lastCheck[lane].start();
    intake.checkSent(lane, match, sight);
    const Json check { { "COMP_CHECK", 1 }, { "MATCH", match }, { "SIGHT", sight } };
    const std::optional<Json> reply
        = co_await send(check, QStringLiteral("COMP_CHECK"), m_timing.ackTimeoutMs);
    if (!self) {
        co_return LaneCheck {};
    }
    // Closes what checkSent opened, whether the target answered or not.
    intake.checkEnded(lane, reply.has_value());
    const target::ReconcileResult result = target::readCheckReply(reply, match, sight);
    // No reply, a time-out, the link gone or an empty (refused) answer: the lane's count is unknown.
    if (!reply || !reply->is_object() || reply->empty()) {
        co_return LaneCheck { LaneCheck::State::failed, 0 };
    }
    // From here the target has answered, so the lane is reported as answered even if no records
    // follow.
    const LaneCheck answered { LaneCheck::State::answered, 0 };
    // The target's total: its counts, or, when it only said they agree, the counts sent.
    int espMatch
        = target::compInt(reply->value("ESP_MATCH", Json()), result.synced ? match : result.espMatch);
    int espSight
        = target::compInt(reply->value("ESP_SIGHT", Json()), result.synced ? sight : result.espSight);
    // Fetched again after the wait, because the lane's ledger may have changed or gone in the
    // meantime.
    ledger = intake.ledgerForLane(lane);
    if (ledger == nullptr) {
        co_return answered;
    }
    // Counts that agree can still hide a shot fired while the controller was down: the numbers held
    // against the target's, from the first it lacks.
    std::optional<int> from = ledger->firstMissing(espMatch + espSight);
    // A target that lists what it thinks is missing is asked from there when that is earlier.
    if (from && !result.missing.isEmpty() && result.missing.first() > 0) {
        from = std::min(*from, result.missing.first());
    }
    if (!from) {
        co_return answered;
    }
    int sent = 0;
    // A record that names a live shot under another number opens a gap below the first asked for: it
    // is asked for in turn.
    for (int pass = 0; pass < 3 && from; ++pass) {
        // Read before the request is sent, because records may arrive ahead of the reply that
        // counts them. Read afterwards, it would miss those, and the wait below would run to its
        // deadline.
        const int seenBefore = intake.recordsSeen(lane);
        const Json shots { { "COMP_SHOTS", 1 }, { "FROM", *from }, { "SIGHT", -1 } };
        const std::optional<Json> sentReply
            = co_await send(shots, QStringLiteral("COMP_SHOTS"), m_timing.compShotsTimeoutMs);
        if (!self) {
            co_return answered;
        }
        // A missing reply counts as 0 records, which skips the wait below and ends the loop.
        const int count
            = sentReply && sentReply->is_object() ? target::compInt(sentReply->value("SENT", Json()), 0) : 0;
        sent += count;
        // The records may follow the count: the lane waits for them, so what it reports is what it took.
        QDeadlineTimer deadline(m_timing.compShotsTimeoutMs);
        while (self && intake.recordsSeen(lane) - seenBefore < count && !deadline.hasExpired()) {
            // The sleep gives control back to the event loop, which is what lets the awaited
            // records come in.
            co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        }
        if (!self) {
            co_return answered;
        }
        ledger = intake.ledgerForLane(lane);
        const std::optional<int> next
            = ledger != nullptr ? ledger->firstMissing(espMatch + espSight) : std::nullopt;
        // Another pass is worth it only for a gap below the last start. After asking from 14, a
        // new gap at 9 is asked for; one at 14 or above lies in the range just requested, so
        // asking again would only repeat it.
        if (!next || *next >= *from || count == 0) {
            break;
        }
        from = next;
    }
    const int recovered = m_controller.shotIntake().takenShotCount(lane) - takenBefore;
    // The log line depends on what the target said it sent, so an exchange whose records added
    // nothing still shows up, with recovered 0.
    if (sent != 0) {
        compLog(QStringLiteral("Reconciled lane %1: app=%2/%3, fw=%4/%5, missing=%6 — recovered %7")
                    .arg(lane)
                    .arg(match)
                    .arg(sight)
                    .arg(espMatch)
                    .arg(espSight)
                    .arg(shotNumbersText(result.missing))
                    .arg(recovered));
    }
    if (recovered > 0) {
        m_controller.opsLog().logBlackBoxSync(lane, recovered);
    }
    // Keeps a taken count that fell during the exchange from coming out negative;
    // reconcileConnectedLanes uses -1 for a lane that threw.
    co_return LaneCheck { LaneCheck::State::answered, std::max(0, recovered) };
}

// At the default 30000 ms, a check sent less than 15000 ms ago counts, whoever asked for it. A
// lane never checked gives false.
bool CompShotReconciler::countedThisSync(int lane) const
{
    const auto last = m_lastCheck.constFind(lane);
    return last != m_lastCheck.constEnd() && last->isValid() && last->elapsed() < m_timing.periodicSyncMs / 2;
}

QCoro::Task<QMap<int, int>> CompShotReconciler::reconcileAllLanes(bool timed)
{
    LaneSyncResult result;
    co_await sweepLanes(timed, result);
    co_return result.recovered;
}

// Lanes are checked one after another, each waiting for the one before. The result is written by
// reference, so the caller must keep it alive until the task ends, as the callers here do by
// awaiting it.
QCoro::Task<> CompShotReconciler::sweepLanes(bool timed, LaneSyncResult& result)
{
    QPointer<CompShotReconciler> self(this);
    // A copy, since the context's list may change while a lane is awaited; the statuses tested
    // below are those from the start of the sweep.
    const QList<Assignment> assignments = m_controller.competitionContext().assignments;
    for (const Assignment& assignment : assignments) {
        if (isDoneAssignment(assignment.status) || (timed && countedThisSync(assignment.laneNumber))) {
            continue;
        }
        const LaneCheck check = co_await checkLane(assignment.laneNumber);
        if (!self) {
            co_return;
        }
        if (check.state == LaneCheck::State::failed) {
            result.failedLanes.append(assignment.laneNumber);
        } else if (check.state == LaneCheck::State::answered) {
            result.answeredLanes.append(assignment.laneNumber);
        }
        if (check.recovered > 0) {
            result.recovered.insert(assignment.laneNumber, check.recovered);
        }
    }
    if (!result.recovered.isEmpty()) {
        compLog(QStringLiteral("Reconciliation complete: ") + compCountsText(result.recovered));
    }
}

// Errors end here as a log line. The scoreboard is refreshed only when shots were recovered.
QCoro::Task<> CompShotReconciler::blackBoxSweep()
{
    QPointer<CompShotReconciler> self(this);
    try {
        LaneSyncResult result;
        co_await sweepLanes(true, result);
        if (!self) {
            co_return;
        }
        int total = 0;
        for (auto it = result.recovered.cbegin(); it != result.recovered.cend(); ++it) {
            compSyncLog(QStringLiteral("Recovered %1 shots on lane %2").arg(it.value()).arg(it.key()));
            total += it.value();
        }
        // A lane whose target did not answer is not in sync: the log says which.
        if (result.anyFailed()) {
            compSyncLog(result.failedLanesText());
        }
        if (total == 0 && !result.anyFailed()) {
            compSyncLog(QStringLiteral("All lanes in sync"));
        } else if (total > 0) {
            compSyncLog(QStringLiteral("Total recovered: %1 shots").arg(total));
            m_controller.refreshScoreboard();
        }
    } catch (const std::exception& e) {
        compSyncLog(QStringLiteral("Error (ignored): ") + errorText(e));
    }
}

void CompShotReconciler::startPeriodicSync()
{
    // Starting again while running begins a full new interval.
    m_periodicSync.stop();
    m_periodicSync.start();
    compLog(QStringLiteral("Periodic sync started (%1s interval)").arg(m_timing.periodicSyncMs / 1000));
}

void CompShotReconciler::stopPeriodicSync()
{
    // Only further ticks are prevented; one already under way runs to its end.
    m_periodicSync.stop();
}

// Unlike sweepLanes, an error costs only its own lane: it is logged, stored as -1, and the next
// lane follows. A target that merely fails to answer throws nothing and is stored as 0.
QCoro::Task<QMap<int, int>> CompShotReconciler::reconcileConnectedLanes(QString errorPrefix, bool timed)
{
    QPointer<CompShotReconciler> self(this);
    QMap<int, int> counts;
    const QList<Assignment> assignments = m_controller.competitionContext().assignments;
    for (const Assignment& assignment : assignments) {
        const int lane = assignment.laneNumber;
        if (!connectedTargetKey(lane) || (timed && countedThisSync(lane))) {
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

QCoro::Task<> CompShotReconciler::periodicReconcileTick()
{
    QPointer<CompShotReconciler> self(this);
    const QString prefix = QStringLiteral("Periodic sync");
    const QMap<int, int> counts = co_await reconcileConnectedLanes(prefix, true);
    if (!self) {
        co_return;
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // Lanes at -1 need no line here; their error was logged when it happened.
        if (it.value() > 0) {
            compLog(
                QStringLiteral("Periodic sync: recovered %1 shots on lane %2").arg(it.value()).arg(it.key()));
        }
    }
}

// Not timed, so a lane checked a moment ago is checked again.
QCoro::Task<QMap<int, int>> CompShotReconciler::manualSyncLanes()
{
    const QString prefix = QStringLiteral("Manual sync");
    co_return co_await reconcileConnectedLanes(prefix);
}

QCoro::Task<LaneSyncResult> CompShotReconciler::manualSyncAllLanes()
{
    QPointer<CompShotReconciler> self(this);
    if (!m_controller.competitionContext().active) {
        co_return LaneSyncResult {};
    }
    LaneSyncResult result;
    // Copied before the sweep, so that the error path below works on the lanes as they were when
    // it started.
    const QList<Assignment> assignments = m_controller.competitionContext().assignments;
    try {
        co_await sweepLanes(false, result);
        if (!self) {
            co_return LaneSyncResult {};
        }
    } catch (const std::exception& e) {
        compSyncLog(QStringLiteral("Manual sync error: ") + errorText(e));
        if (!self) {
            co_return LaneSyncResult {};
        }
        // The lane the error broke off and those after it were never checked: none of them is in sync.
        for (const Assignment& assignment : assignments) {
            const int lane = assignment.laneNumber;
            // Finished lanes and those without a connected target are not marked failed, as the
            // sweep would have passed over them too.
            if (!isDoneAssignment(assignment.status) && connectedTargetKey(lane)
                && !result.answeredLanes.contains(lane) && !result.failedLanes.contains(lane)) {
                result.failedLanes.append(lane);
            }
        }
    }
    if (result.totalRecovered() > 0) {
        m_controller.refreshScoreboard();
    }
    co_return result;
}

void CompShotReconciler::reconcileReconnectedLanes()
{
    const QSet<int> lanes = m_controller.takePendingReconcileLanes();
    for (int lane : lanes) {
        // The tasks are not awaited, so the reconnected lanes are checked side by side, not in
        // turn as in the sweeps.
        reconcileAfterReconnect(lane);
    }
}

// Catches its own errors, because reconcileReconnectedLanes drops the task and nobody would
// receive them.
QCoro::Task<> CompShotReconciler::reconcileAfterReconnect(int lane)
{
    QPointer<CompShotReconciler> self(this);
    try {
        const int recovered = co_await reconcileLane(lane);
        if (!self) {
            co_return;
        }
        if (recovered == 0) {
            compLog(QStringLiteral("Reconnect reconciliation: lane %1 in sync").arg(lane));
        } else {
            // The connection health may be absent; the log line below is written either way.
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

} // namespace tarvex::range

#include "moc_comp_shot_reconciler.cpp"
