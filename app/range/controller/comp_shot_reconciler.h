#pragma once

#include "range/controller/comp_session.h"
#include "range/controller/lane_sync_result.h"
#include "target/comp_reconcile.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::range
{

class ControllerService;
class LaneManager;

// The reconciliation of every competition lane's shots with its target's Black Box: the counts the
// lane holds sent to the target, which sends again what the lane is missing. It runs on the periodic
// timer, on the controller's sync sweep, after a lane reconnects, on demand and at the relay's end.
class CompShotReconciler : public QObject
{
    Q_OBJECT

public:
    // The command sender of a target, through the competition session's acknowledgement waits.
    using SenderFor = std::function<target::CompSendAndWait(const QString& targetKey)>;
    // The sighters a final's target held when it resumed; none when it did not resume.
    using ResumedSighters = std::function<std::optional<int>(int lane)>;

    CompShotReconciler(ControllerService& controller, storage::DatabaseHelper* database,
        CompSessionTiming timing, SenderFor senderFor, ResumedSighters resumedSighters,
        QObject* parent = nullptr);
    ~CompShotReconciler() override;

    QCoro::Task<int> reconcileLane(int lane);
    // timed: a sweep of a 30 s timer, which leaves out a lane counted within half that time (the
    // controller's sweep and the periodic sync both run every 30 s: one check a lane a sync).
    QCoro::Task<QMap<int, int>> reconcileAllLanes(bool timed = false);
    QCoro::Task<QMap<int, int>> manualSyncLanes();
    // Every live relay lane checked; the lanes whose target did not answer are listed as failed.
    QCoro::Task<LaneSyncResult> manualSyncAllLanes();
    QCoro::Task<> reconcileAfterReconnect(int lane);
    void reconcileReconnectedLanes();
    QCoro::Task<> blackBoxSweep();
    void startPeriodicSync();
    void stopPeriodicSync();
    bool isPeriodicSyncRunning() const { return m_periodicSync.isActive(); }
    QCoro::Task<> periodicReconcileTick();

    // The lane's shots whose rows are committed (sighters, or match shots).
    int committedShotCount(int lane, bool sighters) const;
    // The key of the lane's target while it is connected.
    std::optional<QString> connectedTargetKey(int lane) const;

private:
    // One lane's count check: left out (no connected target, not in the relay), answered, or failed.
    struct LaneCheck {
        enum class State { skipped, answered, failed };
        State state = State::skipped;
        int recovered = 0;
    };
    QCoro::Task<LaneCheck> checkLane(int lane);
    // reconcileAllLanes, lane by lane into result as each check ends, so that what was found before
    // an error is kept.
    QCoro::Task<> sweepLanes(bool timed, LaneSyncResult& result);

    // A relay lane: its held counts in COMP_CHECK, then the target's records from the first of its
    // numbers the lane lacks; how many shots it took.
    QCoro::Task<LaneCheck> reconcileRelayLane(int lane, QString key, std::optional<qint64> assignmentId);
    // The assignment's voided match shots in comp_shots; 0 when unreadable.
    QCoro::Task<int> voidedMatchShots(qint64 assignmentId);
    // reconcileLane for every relay lane with a connected target: lane to recovered, -1 where it failed.
    QCoro::Task<QMap<int, int>> reconcileConnectedLanes(QString errorPrefix, bool timed = false);
    bool countedThisSync(int lane) const;

    ControllerService& m_controller;
    LaneManager& m_lanes;
    QPointer<storage::DatabaseHelper> m_database;
    CompSessionTiming m_timing;
    SenderFor m_senderFor;
    ResumedSighters m_resumedSighters;
    QTimer m_periodicSync;
    // Lane to the time its last COMP_CHECK went out.
    QHash<int, QElapsedTimer> m_lastCheck;
};

} // namespace tarvex::range
