#pragma once

#include "platform/json.h"
#include "range/controller/competition_context.h"
#include "range/controller/controller_seams.h"
#include "range/controller/lane_state.h"
#include "range/controller/target_shot_ledger.h"
#include "training/shot.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <QCoroTask>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::competition
{
class CompetitionRepository;
} // namespace tarvex::competition

namespace tarvex::training
{
class SessionRepository;
} // namespace tarvex::training

namespace tarvex::range
{

class LaneManager;
class OpsLog;

// The comp_shots row of a shot just added to the lane: match shots numbered by the lane's count,
// sighters by minus theirs (series 0); the shot's own time.
CompShot laneCompShot(qint64 assignmentId, const LaneState& lane, const training::Shot& shot, bool isSighting,
    int shotsPerSeries);

// The stored number the controller gave a shot from its target's numbering (match shots 1, 2, ...,
// sighters -1, -2, ...), and the target's own number of it; none while that numbering is not known.
// Both travel with the shot object inside the controller, never on the wire.
std::optional<int> targetShotNumber(const Json& raw, bool isSighting);
std::optional<int> targetNumberOf(const Json& raw);
inline constexpr const char* kStoredNumberKey = "storedShotNumber";
inline constexpr const char* kTargetNumberKey = "targetShotN";
// Marks a shot object made from a Black Box record.
inline constexpr const char* kFromRecordKey = "fromBlackBox";

struct ShotIntakeTiming {
    // The TV boards and lane positions are rebuilt from every lane: at most twice a second,
    // however many shots come, while each shot's own `shot` message goes at once.
    int scoreboardDebounceMs = 500;
    // Pause before a failed commit is tried again.
    int commitRetryMs = 250;
};

// The road of one target shot inside the controller: the gates, the lane, then
// the commit of its rows (training shot and, in a competition, comp_shots) in
// one short transaction, and only after the commit the hand-offs (TVs, live
// results, USB backup, shot-limit completion). Shots of one read round (every
// target heard from in one pass of the loop) share the transaction; a failed commit keeps its rows queued in
// order and tries again, and nothing of a shot goes on before it is committed.
class ControllerShotIntake : public QObject
{
    Q_OBJECT

public:
    ControllerShotIntake(LaneManager& lanes, OpsLog& opsLog, training::SessionRepository* sessions,
        storage::DatabaseHelper* database, competition::CompetitionRepository* competition,
        UsbBackupService& usbBackup, LivePublishing& livePublishing, DisplayFanOut& displays,
        ShotIntakeTiming timing = {}, QObject* parent = nullptr);
    ~ControllerShotIntake() override;

    void setCompetitionContext(const CompetitionContext* context) { m_competition = context; }
    // Mirrors the controller's review switch (ControllerService::setZeroReviewEnabled): a zero
    // recorded at once while the review is off is reported.
    void setZeroReviewEnabled(bool enabled) { m_zeroReviewEnabled = enabled; }
    bool zeroReviewEnabled() const { return m_zeroReviewEnabled; }

    // True when it holds the shot back (the zero-score review); the shot then goes no further.
    using HoldGate
        = std::function<bool(int lane, const training::Shot& shot, const Json& raw, bool isSighting)>;
    void setHoldGate(HoldGate gate) { m_holdGate = std::move(gate); }
    // True for a lane that takes no target shot (a simulation's replayed lane): a target's shot for
    // it is dropped with a log line. An empty refusal takes every lane's shots.
    using LaneRefusal = std::function<bool(int lane)>;
    void setLaneRefusal(LaneRefusal refusal) { m_laneRefusal = std::move(refusal); }
    // The reason a lane's shot does not count (a final's window that has all its shots): such a shot is
    // stored marked as not counted and stays off the lane. Nothing, or an empty rule: the shot counts.
    using CountRule
        = std::function<std::optional<QString>(int lane, const training::Shot& shot, bool isSighting)>;
    void setCountRule(CountRule rule) { m_countRule = std::move(rule); }

    void handleTargetShot(int lane, const Json& object);
    // From a (re)connection until its target has counted its shots (COMP_CHECK), a relay lane's live
    // shots are held: a live report names no shot, and only the target's count says which they are.
    // Those heard before the answer were fired before it: the lane takes them from their Black Box
    // records (matched by position), never a second time as live shots.
    void holdLiveShots(int lane);
    // The target's answer to COMP_CHECK, as it arrives: its counts by kind (the counts sent when it
    // answered only that they agree). Live shots after it are numbered on from these.
    void targetCounted(int lane, const Json& reply);
    // The counts a COMP_CHECK is about to send, and its end (answered or not).
    void checkSent(int lane, int match, int sight);
    void checkEnded(int lane, bool answered);
    // A target whose competition starts empty: its shots are numbered from 1.
    void targetStartsEmpty(int lane);
    // Held shots of a lane whose target gave no count go on as the controller numbers them.
    void releaseLiveShots(int lane);
    void releaseAllLiveShots();
    bool holdsLiveShots(int lane) const { return m_heldLive.contains(lane); }
    // Takes the first live report kept back for the lane that struck at the target's (x, y): its
    // Black Box record brings that shot, in its place. False when none is kept back there.
    bool dropHeldShotAt(int lane, double x, double y);
    // A Black Box record of the lane (the shot object of it, SI for its kind): given its stored number.
    void numberRecord(int lane, Json& object, bool sighter);
    // Black Box records the lane's target has sent so far.
    int recordsSeen(int lane) const { return m_recordsSeen.value(lane); }
    // What the lane's assignment holds, by the target's numbers; none outside a relay.
    const TargetShotLedger* ledgerForLane(int lane) const;
    // Shots already stored (a resume takes them from the database): onto the lane in the given
    // order with nothing to commit. Returns how many the lane took.
    // A final's shots may carry the target's numbers they were stored under (in the same order).
    int restoreStoredShots(int lane, const QList<std::pair<training::Shot, bool>>& shots,
        const QList<std::optional<int>>& targetNumbers = {});
    // Shots a resumed final stored that are not on the lane (flagged after a STOP, shoot-off shots):
    // known to the lane's ledger, so that their Black Box records are not taken as new shots.
    void knowFinalShots(int lane, const QList<LedgerShot>& held);
    // The shot the lane is taking right now (inside the lane's shot tap): the target's number of it
    // and whether it came from a Black Box record.
    struct ShotInHand {
        std::optional<int> targetN;
        bool fromRecord = false;
    };
    ShotInHand shotInHand(int lane) const;
    // The assignment's stored rows (voided ones too) as the shots it holds under their numbers: the
    // same shot coming again by any road is then known.
    void knowStoredShots(qint64 assignmentId, const QList<CompShot>& rows);
    // How many shots the lane took (each record kept counts).
    int takenShotCount(int lane) const
    {
        const std::optional<qint64> key = ledgerKeyOfLane(lane);
        return key ? m_taken.value(*key) : 0;
    }
    // Another relay: none of its shots are held yet.
    void forgetHeldShots()
    {
        m_ledgers.clear();
        m_taken.clear();
        m_checks.clear();
    }
    void addShotToLane(int lane, const training::Shot& shot, const Json& raw, bool isSighting);
    bool hasActiveLaneSession(int lane) const;
    static double currentSeriesTotal(const LaneState& lane);

    // Shots added between begin and end share one commit, made at the end.
    void beginBatch() { ++m_batchDepth; }
    void endBatch();
    int pendingCommits() const { return static_cast<int>(m_queue.size()); }
    // The lane's shots that are on the lane but not yet committed.
    int uncommittedShots(int lane, bool isSighting) const;
    bool isCompleting(int lane) const { return m_completing.contains(lane); }

    void scheduleScoreboardRefresh();

Q_SIGNALS:
    // A shot whose rows are committed, after its hand-offs.
    void shotCommitted(int lane, const tarvex::training::Shot& shot, bool isSighting);
    // Stored shots put back on the lane (count of them), as committed ones, for the same hand-offs.
    void storedShotsRestored(int lane, int count);
    void scoreboardRefreshRequested();
    void laneAutoCompleted(int lane);
    // A relay lane's target came back: its shots want counting before its live shots are taken.
    void targetCountWanted(int lane);

private:
    std::optional<std::pair<int, ShotInHand>> m_inHand;

    struct PendingShot {
        int lane = 0;
        training::Shot shot;
        Json raw;
        bool isSighting = false;
        int countBefore = 0;
        qint64 matchCountBefore = 0;
        bool saveTraining = false;
        std::optional<CompShot> compShot;
        std::optional<qint64> assignmentId;
        // A second record under a number already held, with another score: stored beside the first.
        bool disagrees = false;
        bool completes = false;
        // Stored only: the lane does not hold it.
        bool uncounted = false;
    };
    struct InnerTenCount {
        const void* backing = nullptr;
        std::size_t size = 0;
        int count = 0;
    };

    void flush();
    QCoro::Task<> commitPending();
    QCoro::Task<bool> writeBatch(std::vector<PendingShot>& batch);
    void handOn(const PendingShot& pending);
    void storeUncounted(
        int lane, const training::Shot& shot, const Json& raw, bool isSighting, const QString& reason);
    // A relay lane's shot stored voided with its reason under its number, known to the lane's ledger.
    void keepAside(int lane, const training::Shot& shot, const Json& raw, bool isSighting,
        qint64 assignmentId, std::optional<int> number, std::optional<int> targetN, const QString& reason);
    int seriesSizeForCompetition(int lane) const;
    int innerTensOf(const LaneState& lane);
    void completeLaneAssignment(int lane);

    LaneManager& m_lanes;
    OpsLog& m_opsLog;
    QPointer<training::SessionRepository> m_sessions;
    QPointer<storage::DatabaseHelper> m_database;
    competition::CompetitionRepository* m_competitionRepository;
    UsbBackupService& m_usbBackup;
    LivePublishing& m_livePublishing;
    DisplayFanOut& m_displays;
    ShotIntakeTiming m_timing;
    const CompetitionContext* m_competition = nullptr;
    bool m_zeroReviewEnabled = true;
    HoldGate m_holdGate;
    LaneRefusal m_laneRefusal;
    CountRule m_countRule;

    std::deque<PendingShot> m_queue;
    int m_batchDepth = 0;
    bool m_committing = false;
    QSet<int> m_completing;
    QHash<int, InnerTenCount> m_innerTens;
    // Lane to (match, sighting) shots added and not yet committed.
    QHash<int, std::pair<int, int>> m_uncommitted;
    QTimer m_retryTimer;
    QTimer m_scoreboardTimer;
    // Lane to the live shot reports kept back while it waits for its reconciliation.
    QHash<int, QList<Json>> m_heldLive;
    std::optional<qint64> assignmentOfLane(int lane) const;
    // The key of the lane's ledger: its assignment, or for a final's lane minus its number.
    std::optional<qint64> ledgerKeyOfLane(int lane) const;
    TargetShotLedger* countedLedger(int lane);
    void renumberStored(qint64 assignmentId, double x, double y, bool sighter, int targetN);
    QCoro::Task<> writeTargetNumber(qint64 assignmentId, double x, double y, bool sighter, int targetN);
    void watchLinks();

    // Assignment to what it holds by its target's numbers.
    QHash<qint64, TargetShotLedger> m_ledgers;
    // Lane to the live shots heard while its target was being counted: their records bring them.
    QHash<int, int> m_awaitingRecords;
    QHash<int, int> m_recordsSeen;
    struct CheckState {
        int match = 0;
        int sight = 0;
        int inFlight = 0;
    };
    QHash<int, CheckState> m_checks;
    // Relay lanes whose link dropped while counted: their next link is counted again.
    QSet<int> m_dropped;
    // Assignment to the shots it took (each record kept counts).
    QHash<qint64, int> m_taken;
};

} // namespace tarvex::range
