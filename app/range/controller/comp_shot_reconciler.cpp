#include "range/controller/comp_shot_reconciler.h"

#include "platform/error_text.h"
#include "range/controller/comp_replies.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/ops/ops_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "target/connection_health.h"

#include <QStringList>

#include <algorithm>

namespace tarvex::range
{

using competition::Assignment;
using competition::AssignmentStatus;

namespace
{

bool isDoneAssignment(AssignmentStatus status)
{
    return status == AssignmentStatus::dns || status == AssignmentStatus::dnf
        || status == AssignmentStatus::completed;
}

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
    m_periodicSync.setInterval(m_timing.periodicSyncMs);
    connect(&m_periodicSync, &QTimer::timeout, this, [this] { periodicReconcileTick(); });
}

CompShotReconciler::~CompShotReconciler()
{
    m_periodicSync.stop();
}

int CompShotReconciler::committedShotCount(int lane, bool sighters) const
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr) {
        return 0;
    }
    const int onLane = static_cast<int>(sighters ? state->sightingShots.size() : state->matchShotCount);
    return std::max(0, onLane - m_controller.shotIntake().uncommittedShots(lane, sighters));
}

std::optional<QString> CompShotReconciler::connectedTargetKey(int lane) const
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr || !state->targetIp || state->targetIp->isEmpty() || !state->connected) {
        return std::nullopt;
    }
    return *state->targetIp;
}

QCoro::Task<QSet<int>> CompShotReconciler::storedShotNumbers(qint64 assignmentId)
{
    QPointer<CompShotReconciler> self(this);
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

int CompShotReconciler::unbrokenRun(const QSet<int>& numbers, bool sighters)
{
    int run = 0;
    while (numbers.contains(sighters ? -(run + 1) : run + 1)) {
        ++run;
    }
    return run;
}

QCoro::Task<int> CompShotReconciler::reconcileLane(int lane)
{
    QPointer<CompShotReconciler> self(this);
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
    if (const std::optional<int> resumed = finalLane ? m_resumedSighters(lane) : std::nullopt) {
        sight = std::max(sight, *resumed);
    }
    const target::ReconcileWaits waits { m_timing.ackTimeoutMs, m_timing.compShotsTimeoutMs };
    const target::ReconcileResult result
        = co_await target::reconcileTarget(match, sight, m_senderFor(*key), waits);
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
                    .arg(shotNumbersText(result.missing))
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

QCoro::Task<QMap<int, int>> CompShotReconciler::reconcileAllLanes()
{
    QPointer<CompShotReconciler> self(this);
    QMap<int, int> recovered;
    const QList<Assignment> assignments = m_controller.competitionContext().assignments;
    for (const Assignment& assignment : assignments) {
        if (isDoneAssignment(assignment.status)) {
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
        compLog(QStringLiteral("Reconciliation complete: ") + compCountsText(recovered));
    }
    co_return recovered;
}

QCoro::Task<> CompShotReconciler::blackBoxSweep()
{
    QPointer<CompShotReconciler> self(this);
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

void CompShotReconciler::startPeriodicSync()
{
    m_periodicSync.stop();
    m_periodicSync.start();
    compLog(QStringLiteral("Periodic sync started (%1s interval)").arg(m_timing.periodicSyncMs / 1000));
}

void CompShotReconciler::stopPeriodicSync()
{
    m_periodicSync.stop();
}

QCoro::Task<QMap<int, int>> CompShotReconciler::reconcileConnectedLanes(QString errorPrefix)
{
    QPointer<CompShotReconciler> self(this);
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

QCoro::Task<> CompShotReconciler::periodicReconcileTick()
{
    QPointer<CompShotReconciler> self(this);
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

QCoro::Task<QMap<int, int>> CompShotReconciler::manualSyncLanes()
{
    const QString prefix = QStringLiteral("Manual sync");
    co_return co_await reconcileConnectedLanes(prefix);
}

QCoro::Task<QMap<int, int>> CompShotReconciler::manualSyncAllLanes()
{
    QPointer<CompShotReconciler> self(this);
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

void CompShotReconciler::reconcileReconnectedLanes()
{
    const QSet<int> lanes = m_controller.takePendingReconcileLanes();
    for (int lane : lanes) {
        reconcileAfterReconnect(lane);
    }
}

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
