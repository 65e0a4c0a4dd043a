/*
 * Closes a relay as a chain of coroutines. applyRelayEndStatuses stores how each lane ended and
 * hands over to runFinalReconciliation, which fetches missing shots, rescores, finishes the lanes
 * through finalizeLaneOnTarget and then marks the relay completed. The controller's context is the
 * shared state: statuses are written there first and read back by the later steps. The object may
 * be destroyed during any wait, so members are touched after one only once a QPointer to it has
 * been tested.
 */
#include "range/controller/comp_relay_close.h"

#include "competition/competition_repository.h"
#include "platform/error_text.h"
#include "range/controller/comp_replies.h"
#include "range/controller/comp_shot_reconciler.h"
#include "range/controller/controller_service.h"
#include "target/comp_reconcile.h"

#include <QDateTime>

#include <vector>

namespace tarvex::range
{

using competition::Assignment;
using competition::AssignmentStatus;
using competition::Relay;

// The repository may be null; the storing steps are then skipped while targets and context are
// still handled. The controller and reconciler are held by reference and must outlive this object.
CompRelayClose::CompRelayClose(ControllerService& controller, competition::CompetitionRepository* repository,
    CompShotReconciler& reconciler, AckWait ackWait, std::function<void()> closed, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_repository(repository)
    , m_reconciler(reconciler)
    , m_ackWait(std::move(ackWait))
    , m_closed(std::move(closed))
{
}

// Case and outer spaces are ignored. " DNS " without a reason gives dns with "dns"; "medical"
// without one gives dnf with "medical". Any other text, an empty one included, counts as
// completed, and a reason given with it is dropped.
std::pair<AssignmentStatus, std::optional<QString>> CompRelayClose::endStatusFor(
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

// The arguments are taken by value because the coroutine uses them after suspending, when a
// caller's own objects may be gone. A lane missing from statusByLane counts as completed.
QCoro::Task<> CompRelayClose::applyRelayEndStatuses(
    QHash<int, QString> statusByLane, QHash<int, QString> reasonByLane, QString relayEndReason)
{
    QPointer<CompRelayClose> self(this);
    QSet<int> notCompleted;
    // A local list, so status changes made in the loop or during a wait do not disturb the
    // iteration.
    const QList<Assignment> assignments = m_controller.competitionContext().assignments;
    for (const Assignment& assignment : assignments) {
        const int lane = assignment.laneNumber;
        const QString text = statusByLane.value(lane, QStringLiteral("completed"));
        // Tested on the text, not on the resulting status, and before the id check, so lanes
        // without a stored assignment are recorded too.
        if (text.trimmed().toLower() != QStringLiteral("completed")) {
            notCompleted.insert(lane);
        }
        if (!assignment.id) {
            continue;
        }
        const auto [status, reason] = endStatusFor(text, reasonByLane.value(lane));
        // The context is updated even without a repository, since the final reconciliation decides
        // from these statuses which lanes to score and finish.
        m_controller.setAssignmentStatus(*assignment.id, status, reason);
        if (m_repository) {
            co_await m_repository->updateAssignmentStatus(*assignment.id, status, reason);
            if (!self) {
                co_return;
            }
        }
    }
    // "Normal Completion" becomes an empty text, which the relay record later stores as no end
    // reason.
    const QString endReason
        = relayEndReason == QStringLiteral("Normal Completion") ? QString() : relayEndReason;
    co_await runFinalReconciliation(endReason, notCompleted);
}

// Reconciling comes before rescoring so that recovered shots count in the scores, and both come
// before the targets are told to archive.
QCoro::Task<> CompRelayClose::runFinalReconciliation(QString relayEndReason, QSet<int> notCompletedLanes)
{
    QPointer<CompRelayClose> self(this);
    compLog(QStringLiteral("Running final shot reconciliation..."));
    const QMap<int, int> recovered = co_await m_reconciler.reconcileAllLanes();
    if (!self) {
        co_return;
    }
    if (!recovered.isEmpty()) {
        compLog(QStringLiteral("Final reconciliation recovered: ") + compCountsText(recovered));
    }
    const QList<Assignment> assignments = m_controller.competitionContext().assignments;
    if (m_repository) {
        for (const Assignment& assignment : assignments) {
            // A lane that did not start is not rescored, but one that did not finish is: the shots
            // it fired still count.
            if (assignment.id && assignment.status != AssignmentStatus::dns) {
                co_await m_repository->recalculateAssignmentScores(*assignment.id);
                if (!self) {
                    co_return;
                }
            }
        }
        compLog(QStringLiteral("Assignment scores recalculated from DB"));
    }
    // A QCoro task starts running when it is called, so the lanes' exchanges are begun in turn
    // without waiting for one another, and awaited together below.
    std::vector<QCoro::Task<>> finals;
    for (const Assignment& assignment : assignments) {
        if (assignment.status == AssignmentStatus::dns || assignment.status == AssignmentStatus::dnf) {
            continue;
        }
        // With no target to ask, the assignment is completed in the database alone, unless the
        // lane ended some other way.
        if (!m_reconciler.connectedTargetKey(assignment.laneNumber)) {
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
    // No test of self is needed between lanes: the tasks are held in this frame and each guards
    // itself, so one test after the loop is enough.
    for (QCoro::Task<>& lane : finals) {
        co_await lane;
    }
    if (!self) {
        co_return;
    }
    // Changes a copy and sets it back before pushing, so the context already shows the relay as
    // completed when its results go out.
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
    // Reached only if this object outlived each wait; an early return skips both the stop and the
    // callback.
    m_reconciler.stopPeriodicSync();
    if (m_closed) {
        m_closed();
    }
}

// Being public, it looks up the target itself and returns quietly when the lane has none.
// Exceptions end here in a log line, so one failing lane does not break the awaiting loop for the
// others.
QCoro::Task<> CompRelayClose::finalizeLaneOnTarget(Assignment assignment, QSet<int> notCompletedLanes)
{
    QPointer<CompRelayClose> self(this);
    const int lane = assignment.laneNumber;
    try {
        const std::optional<QString> key = m_reconciler.connectedTargetKey(lane);
        if (!key) {
            co_return;
        }
        // The end counts leave voided shots out: the target archives what stands.
        const int match = m_reconciler.committedShotCount(lane, false);
        // With 60 match and 12 sighting shots standing, the check sent is COMP_CHECK 1, MATCH 60,
        // SIGHT 12.
        const int sight = m_reconciler.committedShotCount(lane, true);
        const Json check { { "COMP_CHECK", 1 }, { "MATCH", match }, { "SIGHT", sight } };
        const QString checkName = QStringLiteral("COMP_CHECK");
        const std::optional<Json> checked = co_await m_ackWait(*key, check, checkName);
        if (!self) {
            co_return;
        }
        // Only a reply that carries SYNCED and denies it is logged as a mismatch; no reply stays
        // silent. In each case COMP_END follows.
        if (checked && checked->is_object() && checked->contains("SYNCED")
            && !compReplyFlag(checked, "SYNCED")) {
            compLog(QStringLiteral("Lane %1 MISMATCH: app=%2/%3, fw=%4/%5")
                        .arg(lane)
                        .arg(match)
                        .arg(sight)
                        .arg(target::compInt(checked->value("ESP_MATCH", Json()), match))
                        .arg(target::compInt(checked->value("ESP_SIGHT", Json()), sight)));
        }
        const Json end { { "COMP_END", 1 } };
        const QString endName = QStringLiteral("COMP_END");
        const std::optional<Json> ended = co_await m_ackWait(*key, end, endName);
        if (!self) {
            co_return;
        }
        if (compReplyFlag(ended, "OK")) {
            compLog(QStringLiteral("Lane %1 archived: match=%2, sight=%3")
                        .arg(lane)
                        .arg(compReplyText(*ended, "MATCH"), compReplyText(*ended, "SIGHT")));
        } else {
            compLog(QStringLiteral("Lane %1 COMP_END not acknowledged — not archived").arg(lane));
        }
        // Does not depend on the archive reply: a lane whose target stayed silent is still
        // completed in the database. Nothing of this object is used after the wait, so no further
        // test of self follows.
        if (assignment.id && !notCompletedLanes.contains(lane) && m_repository) {
            co_await m_repository->completeAssignment(*assignment.id);
        }
    } catch (const std::exception& e) {
        compLog(QStringLiteral("COMP_END failed lane %1: %2").arg(lane).arg(errorText(e)));
    }
}

} // namespace tarvex::range

#include "moc_comp_relay_close.cpp"
