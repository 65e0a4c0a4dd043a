#pragma once

#include "competition/competition_records.h"
#include "platform/json.h"
#include "platform/signal_wait.h"
#include "range/controller/competition_context.h"
#include "range/controller/controller_enums.h"
#include "range/controller/lane_sync_result.h"
#include "target/comp_reconcile.h"
#include "training/event_type.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tarvex::competition
{
class CompetitionRepository;
} // namespace tarvex::competition

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::range
{

class CompRelayClose;
class CompShotReconciler;
class ControllerService;
class LaneManager;

// Every wait of the competition dialogue with the targets, in milliseconds; the defaults are the
// protocol's.
struct CompSessionTiming {
    int ackTimeoutMs = 5000;
    int compShotsTimeoutMs = 15000;
    int periodicSyncMs = 30000;
};

struct RelayLoadResult {
    // In the order the lanes went live.
    QList<int> liveLanes;
    QMap<int, QString> failures;
};

// An ISSF final as the lanes take it: the competition, the weapon and each finalist's lane.
struct FinalLoad {
    struct Finalist {
        QString playerId;
        int lane = 0;
    };
    QString competitionId;
    training::EventType weapon = training::EventType::airRifle10m;
    QList<Finalist> finalists;
};

// One pending acknowledgement; completes once.
class CompAckWaiter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    bool isCompleted() const { return m_completed; }
    const Json& reply() const { return m_reply; }
    void complete(const Json& reply);

Q_SIGNALS:
    void completed();

private:
    bool m_completed = false;
    Json m_reply;
};

// The wait the session gives a target's acknowledgement: the waiter's completion, the end of the time
// (none when negative) or the waiter's end. It goes on before the loop polls again: a sweep asks each
// target when the one before has answered, and every pass polls every socket of the range.
SignalWait ackWait(CompAckWaiter* waiter, qint64 ms);

// The controller's competition dialogue with the lane targets: the commands and their
// acknowledgement waits (keyed "<target>/<COMMAND>"), loading a relay onto the targets, phase
// changes, late shooters, the Black Box records the targets send again and the reconciliation of
// every lane's shots with its target (on a timer, after a reconnect, on demand and at the relay's
// end). It installs itself as the controller's competition hook for as long as it lives; the
// reconciliation and the relay's close are its two collaborators.
class CompSession : public QObject
{
    Q_OBJECT

public:
    CompSession(ControllerService& controller, competition::CompetitionRepository* repository,
        storage::DatabaseHelper* database, CompSessionTiming timing = {}, QObject* parent = nullptr);
    ~CompSession() override;

    const CompSessionTiming& timing() const { return m_timing; }

    // The command written to the target and its acknowledgement awaited; none on a failed write
    // or a time-out. A pending wait for the same target and command is completed empty first.
    QCoro::Task<std::optional<Json>> waitForTargetAck(
        QString targetKey, Json command, QString commandName, std::optional<int> timeoutMs = std::nullopt);
    int pendingWaitCount() const { return static_cast<int>(m_ackWaiters.size()); }
    bool hasPendingWait(const QString& key) const;

    // The router's hook: acknowledgements complete their waits, CS records reach their lanes.
    void handleTargetAck(const QString& targetKey, const Json& message);
    void handleCompShot(const QString& targetKey, const Json& record);

    QCoro::Task<RelayLoadResult> loadRelayIntoLanes(QList<competition::Assignment> assignments,
        competition::CompEvent event, competition::Competition competition,
        QHash<QString, competition::CompEvent> playerEvents, competition::Relay relay, int relayCount);
    // Player id to the event each shooter shoots: the registered event of the wanted type, else
    // the player's first registered one.
    QCoro::Task<QHash<QString, competition::CompEvent>> resolveMixedWeapon(
        QList<competition::Assignment> assignments, QString competitionId,
        training::EventType groupEventType);
    // COMP_PHASE "SIGHTER" or "MATCH" to every shooting lane, or to one.
    QCoro::Task<> setTargetPhase(QString phase, std::optional<int> lane = std::nullopt);
    QCoro::Task<bool> resendLaneConfig(int lane, training::EventType eventType, QString playerId);
    QCoro::Task<bool> addShooterToLiveRelay(training::EventType eventType, int lane, QString playerId);
    // The final as a competition of one relay; an empty result without the competition or a finalist.
    QCoro::Task<RelayLoadResult> loadFinalIntoLanes(FinalLoad final);

    // Reconciliation with the targets' Black Boxes.
    QCoro::Task<int> reconcileLane(int lane);
    QCoro::Task<QMap<int, int>> reconcileAllLanes();
    QCoro::Task<QMap<int, int>> manualSyncLanes();
    QCoro::Task<LaneSyncResult> manualSyncAllLanes();
    QCoro::Task<> reconcileAfterReconnect(int lane);
    void reconcileReconnectedLanes();
    // The controller sync timer's sweep over the relay's lanes.
    QCoro::Task<> blackBoxSweep();
    void startPeriodicSync();
    void stopPeriodicSync();
    bool isPeriodicSyncRunning() const;
    QCoro::Task<> periodicReconcileTick();

    // The relay's end: lane statuses stored, then the final pass.
    QCoro::Task<> applyRelayEndStatuses(
        QHash<int, QString> statusByLane, QHash<int, QString> reasonByLane, QString relayEndReason);
    QCoro::Task<> runFinalReconciliation(QString relayEndReason, QSet<int> notCompletedLanes);
    QCoro::Task<> finalizeLaneOnTarget(competition::Assignment assignment, QSet<int> notCompletedLanes);

    // The lane's shots whose rows are committed (sighters, or match shots).
    int committedShotCount(int lane, bool sighters) const;
    const QHash<int, QString>& lanePhases() const { return m_lanePhases; }
    void forgetLanePhases() { m_lanePhases.clear(); }

    // The SET_COMP command of an assignment.
    static Json buildSetCompForAssignment(const competition::Assignment& assignment,
        const competition::CompEvent& event, const competition::Competition& competition,
        const competition::CompPlayer& player, const competition::Relay& relay);
    static SessionType sessionTypeForMatch(training::MatchMode mode);
    // The relay clock's session type: the longest match of the relay's event and its lanes' own.
    static SessionType relaySessionTypeOf(const CompetitionContext& context, training::MatchMode eventMode);
    // The key of the lane's target while it is connected.
    std::optional<QString> connectedTargetKey(int lane) const;
    // The lane set up for the entrant in the event: shooter, event, session type, rule set, scoring.
    void configureLaneFor(int lane, const competition::CompPlayer& player,
        const competition::CompEvent& event, const competition::Competition& competition);
    // The same set-up on the given lanes.
    static void configureLaneOn(LaneManager& lanes, int lane, const competition::CompPlayer& player,
        const competition::CompEvent& event, const competition::Competition& competition);
    // Status and stored end reason of a relay lane's end text.
    static std::pair<competition::AssignmentStatus, std::optional<QString>> endStatusFor(
        const QString& text, const QString& reason);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> configureTarget(competition::Assignment assignment, competition::CompEvent event,
        competition::Competition competition, std::shared_ptr<RelayLoadResult> result,
        competition::CompPlayer player, competition::Relay relay);
    QCoro::Task<> phaseOnLane(QString phase, int lane, QString targetKey);
    target::CompSendAndWait senderFor(const QString& targetKey);

    ControllerService& m_controller;
    LaneManager& m_lanes;
    QPointer<competition::CompetitionRepository> m_repository;
    QPointer<storage::DatabaseHelper> m_database;
    CompSessionTiming m_timing;
    QHash<int, QString> m_lanePhases;
    // The sighters each target held when it answered a SET_COMP with RESUMED. A resumed final's lane
    // does not get its sighting stage back, which the final no longer counts: those are not asked again.
    QHash<int, int> m_resumedSighters;
    // The phase each target was last told, by its key: its acknowledgement turns the lane, in the order
    // the target's lines come (a shot right behind it was fired in the new phase).
    QHash<QString, std::pair<int, QString>> m_phaseSent;
    void turnLaneTo(int lane, const QString& phase);
    QHash<QString, QPointer<CompAckWaiter>> m_ackWaiters;
    std::unique_ptr<CompShotReconciler> m_reconciler;
    std::unique_ptr<CompRelayClose> m_relayClose;
    QMetaObject::Connection m_controllerChanged;
};

} // namespace tarvex::range
