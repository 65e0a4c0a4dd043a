#pragma once

#include "platform/json.h"
#include "range/controller/competition_context.h"
#include "range/controller/controller_enums.h"
#include "range/controller/controller_seams.h"
#include "range/controller/controller_shot_intake.h"
#include "range/controller/observable_value.h"
#include "range/controller/practice_black_boxes.h"
#include "range/controller/relay_clock.h"
#include "range/controller/relay_end.h"
#include "range/controller/relay_timer_store.h"
#include "range/controller/reliable_relay.h"
#include "range/controller/session_service.h"
#include "range/controller/target_links.h"
#include "range/controller/target_message_router.h"
#include "range/controller/timer_service.h"
#include "range/controller/zero_review_queue.h"
#include "target/relay_message.h"
#include "training/zero_review_log.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tarvex::shell
{
class AppSettingsRepository;
} // namespace tarvex::shell

namespace tarvex::competition
{
class CompetitionDocuments;
} // namespace tarvex::competition

namespace tarvex::range
{

class DisplayRelay;
class LaneCommands;
class LaneManager;
class OpsLog;
class AlertNotify;

// What the dashboard and discovery answers show of this controller.
struct ControllerStatus {
    QString controllerName;
    QString hostName;
    QString activity;
    int laneCount = 0;
};

struct ControllerTiming {
    TargetLinkTiming links;
    ShotIntakeTiming intake;
    ReliableRelayTiming relay;
    int reconcileDelayMs = 200;
    // The controller sync timer of a loaded relay.
    int syncIntervalMs = 30000;
    RelayClockTiming relayClock;
    TimerTiming sessionTimer;
    target::BlackBoxTiming blackBox;
    // The clocks' source in milliseconds since the epoch; the wall clock when empty.
    std::function<qint64()> clockMs;
};

// How relay messages reach the tablet behind a lane's target. Until the reliable
// relay fills them, a message is written once and an awaited one counts as not
// acknowledged.
struct RelaySenders {
    std::function<void(const target::RelayMessage& message)> send;
    std::function<QCoro::Task<bool>(target::RelayMessage message)> sendAwaitAck;
};

// The running final, as the zero review's reshoot reaches it; empty while no final exists.
struct FinalsSlots {
    std::function<bool()> hasCurrentFinal;
    std::function<void(int lane)> allowRefire;
    // Every shot a lane takes while a final is loaded, after its displays got it, with the target's
    // number of it (none while not known) and whether its Black Box sent it again.
    std::function<void(int lane, const training::Shot& shot, bool isSighting, std::optional<int> targetN,
        bool fromRecord)>
        onFinalsShot;
    // The lane's shoot-off shots for a reconnecting display's snapshot.
    std::function<QList<Json>(int lane)> finalsShootOffsForLane;
};

// Everything the controller is built from; the registry fills it, tests hand in their own.
struct ControllerParts {
    LaneManager* lanes = nullptr;
    OpsLog* opsLog = nullptr;
    training::SessionRepository* sessions = nullptr;
    storage::DatabaseHelper* database = nullptr;
    shell::AppSettingsRepository* settings = nullptr;
    target::ConnectionHealth* health = nullptr;
    target::NetworkScan* scan = nullptr;
    competition::CompetitionRepository* competition = nullptr;
    UsbBackupService* usbBackup = nullptr;
    LivePublishing* livePublishing = nullptr;
    StressTestService* stressTest = nullptr;
    OtaService* ota = nullptr;
    DisplayFanOut* displays = nullptr;
    // Without one the controller keeps its own session service and timer.
    SessionService* session = nullptr;
    // Without one the controller keeps its own store of the default file.
    PreferenceStore* preferences = nullptr;
    // Without one every document fails as not available.
    competition::CompetitionDocuments* documents = nullptr;
    // The operators' alert channels; without one no alert settings are loaded.
    AlertNotify* alerts = nullptr;
};

// The competition dialogue's parts that the controller's own flows call; empty until a
// competition session is wired.
struct CompetitionSlots {
    // COMP_PHASE to one lane's target.
    std::function<void(const QString& phase, int lane)> setTargetPhase;
    // The competition session's periodic sync stops.
    std::function<void()> stopSync;
};

// The hub of the range controller: identity and status, the links to every
// lane target (liveness every 120 s, reconnection every 2 s), the router of
// their messages, the shot road into the lanes and the database, and the
// release of every target when the application ends. The display link (its
// server, the lane journal and the tablets' and TVs' sessions) is wired to it
// from outside, through its parts' display fan-out.
class ControllerService : public QObject
{
    Q_OBJECT

public:
    explicit ControllerService(
        ControllerParts parts, ControllerTiming timing = {}, QObject* parent = nullptr);
    ~ControllerService() override;

    const QString& controllerId() const { return m_controllerId; }
    QString hostName() const { return m_hostName; }
    std::optional<QString> controllerName() const { return m_controllerName; }
    // A custom name (none for the host's); the caller stores it and tells the listeners.
    void setControllerName(std::optional<QString> name) { m_controllerName = std::move(name); }
    ControllerStatus status() const;

    TargetLinks& links() { return *m_links; }
    ControllerShotIntake& shotIntake() { return *m_intake; }
    TargetMessageRouter& router() { return m_router; }
    LaneManager& lanes() { return m_lanes; }
    OpsLog& opsLog() { return m_opsLog; }
    UsbBackupService& usbBackup() { return *m_usbBackup; }
    ReliableRelay& relay() { return *m_relay; }
    // Lane start, stop, pause and resume with the display's acknowledgement, and the lane setters.
    LaneCommands& laneCommands() { return *m_commands; }
    DisplayRelay& displayRelay() { return *m_displayRelayHandler; }

    // The range type chosen for this controller session; the model check uses it.
    void selectRange(std::optional<shell::RangeType> range);
    std::optional<shell::RangeType> selectedRange() const { return m_links->selectedRange(); }
    ControllerWorkflowState workflowState() const { return m_workflowState; }
    // No range, no lanes, the session service idle, back at range selection.
    void resetController();

    // The loaded relay (the competition run sets it); an inactive context leaves competition mode.
    // Sets competition mode, names the operations log, tells the TVs and starts the sync timer.
    void setCompetitionContext(CompetitionContext context);
    void clearCompetitionContext();
    const CompetitionContext& competitionContext() const { return m_competition; }
    // The lane's own event, else the relay's.
    std::optional<competition::CompEvent> getLaneContext(int lane) const;
    void setLaneContext(int lane, const competition::CompEvent& event);
    std::optional<Assignment> assignmentForLane(int lane) const;
    void moveAssignmentToLane(qint64 assignmentId, int newLane);
    // The loaded assignment on one lane moved to another, stored or not (a final's are not).
    void moveLaneAssignment(int fromLane, int toLane);
    // The loaded relay's own copies, as the competition session changes them.
    void setAssignmentStatus(qint64 assignmentId, competition::AssignmentStatus status,
        std::optional<QString> endReason = std::nullopt);
    void setRelayRecord(const competition::Relay& relay);
    void broadcastCompetitionConfig();
    void refreshScoreboard() { m_displays.refreshScoreboard(); }
    DisplayFanOut& displays() { return m_displays; }
    target::ConnectionHealth* health() const;
    // Every sync tick of a loaded relay runs the Black Box sweep and then the relay timer save,
    // waiting for neither.
    void setBlackBoxSweep(std::function<void()> sweep) { m_blackBoxSweep = std::move(sweep); }
    void setRelayTimerSave(std::function<void()> save) { m_saveRelayTimers = std::move(save); }
    void startSyncTimer();
    void stopSyncTimer();
    bool isSyncTimerRunning() const { return m_syncTimer.isActive(); }
    void syncTick();
    // The relay's lane timers stored now, as the sync tick stores them.
    void saveRelayTimersNow();
    // The range officer's assignment of a shooter to a lane: the lane is configured and its displays
    // told; in competition mode the lane's target is configured again through the resend hook.
    void assignShooterToLane(int lane, const players::Player& shooter, training::EventType event,
        std::optional<SessionType> sessionType = std::nullopt);
    void setLaneConfigResend(
        std::function<void(int lane, training::EventType event, const QString& playerId)> resend)
    {
        m_laneConfigResend = std::move(resend);
    }
    // The competition session's hook for competition acknowledgements and Black Box records;
    // an empty one removes it.
    void setCompetitionAckHook(std::function<void(const QString& targetKey, const Json& object)> hook);
    bool hasCompetitionAckHook() const;
    // A shooter who joins the loaded relay late: the assignment and the lane's event are added.
    void assignLaneContext(const Assignment& assignment, training::EventType event);
    QSet<int> pendingReconcileLanes() const { return m_pendingReconcileLanes; }
    QSet<int> takePendingReconcileLanes();

    // The relay clock's side of the sighting-exit watcher; the controller's relay clock until set.
    void setRelayClockHooks(std::function<bool()> relayInSighting, std::function<void()> switchToMatch);

    // Display messages relayed by a target ("type" objects and ">" lines); the display relay answers them
    // unless a handler is set here.
    void setDisplayRelayHandler(
        std::function<void(const QString& targetKey, int lane, const Json& object)> handler);

    // The TV displays' saved configurations, a list of objects kept as they came (a drive backup's
    // "tvDisplays").
    const Json& savedTvConfigs() const { return m_savedTvConfigs; }
    void setSavedTvConfigs(Json configs) { m_savedTvConfigs = std::move(configs); }

    // The relay clock of a competition relay.
    RelayClock& relayClock() { return *m_relayClock; }
    // The relay lanes' timer snapshots (saveRelayTimers, restoreRelayTimers).
    RelayTimerStore& relayTimers() { return *m_relayTimers; }
    SessionService& sessionService() { return *m_session; }

    void setRelaySenders(RelaySenders senders) { m_relaySenders = std::move(senders); }
    // Through the relay's repeats when it is wired, else written once.
    void sendRelayMessage(const target::RelayMessage& message);
    // Written once, without msgId, on the lane's registered target socket.
    bool sendRelayLine(const target::RelayMessage& message);
    // TIMER_PAUSE {"elapsed": whole seconds} / TIMER_RESUME; true when the lane's display acknowledged.
    QCoro::Task<bool> sendTimerPauseToLane(qint64 elapsedUs, int lane);
    QCoro::Task<bool> sendTimerResumeToLane(int lane);

    // The zero-score review: held 0.0 shots and the decisions on them.
    ZeroReviewQueue& zeroReview() { return m_zeroReview; }
    training::ZeroReviewLog& zeroReviewLog() { return m_zeroReviewLog; }
    void setZeroReviewEnabled(bool enabled);
    // {"shotNum", "isSighting"} of the lane's held review; null when it holds none.
    Json activeReview(int lane) const;
    void resolveZeroReview(int lane, training::ZeroReviewAction action);
    // The PENDING review row of a held shot; failures are logged.
    QCoro::Task<> recordZeroReviewHold(ZeroReviewHold hold, std::optional<LaneState> lane, int shotNumber);
    void onZeroReviewResolved(const ZeroReviewHold& hold, training::ZeroReviewAction action);
    // Also taps the lane shot callback for the final.
    void setFinalsSlots(FinalsSlots finals);
    const FinalsSlots& finalsSlots() const { return m_finals; }
    // The running final's lane standings table that lane snapshots carry; null when none.
    void setFinalsStandings(Json table) { m_finalsStandings = std::move(table); }
    const Json& finalsStandings() const { return m_finalsStandings; }

    // A target's reject record: warning, operations event, stress count, lane counts and SHOT_REJECTED.
    void handleSensorReject(int lane, const Json& reject);
    // The target's name from the lane's device information, else "Lane <lane>".
    QString targetLabel(int lane) const;

    // Settings read at start-up (zero-score review switch, controller name); completes when applied.
    QCoro::Task<> loadSettings();
    // The lane sessions an earlier run left open (it stopped without closing them), closed as
    // abandoned sessions are; completes when done.
    QCoro::Task<> closeSessionsLeftOpen(QPointer<training::SessionRepository> sessions);
    QCoro::Task<> startAlerts(QPointer<AlertNotify> alerts);

    // Practice 40- and 60-shot matches keep a Black Box on their target.
    PracticeBlackBoxes& practiceBlackBoxes() { return *m_practice; }
    void setCompetitionSlots(CompetitionSlots given) { m_competitionSlots = std::move(given); }
    // PHASE_CHANGE MATCH to the lane's display; the lane goes to match either way. True when acknowledged.
    QCoro::Task<bool> skipSightingOnLane(int lane);

    // The relay ends by itself once every lane is done.
    void completeRelay();
    ObservableValue<bool>& relayCompleted() { return m_relayCompleted; }
    // A completion no dashboard has taken yet (the relay completed during a resume, before the
    // dashboard opened): true once, to the dashboard that shows its screen and documents.
    bool takeUnshownRelayCompletion() { return std::exchange(m_relayCompletionUnshown, false); }
    void resetRelayClock();
    // The sighting time is over: the relay clock and every lane still in sighting go to match.
    void startMatchOnSightingLanes();
    // lane_session_stop to the lane's tablets and SESSION_STOP through its target; the relay send's result.
    bool sendLaneCompleted(int lane, bool toTablets = true);
    // The loaded relay's results to the live results site, when publishing is on.
    QCoro::Task<> pushRelayResults();
    // The hand-offs of a newly loaded relay to the live results site, when publishing is on.
    void publishRelayHandOffs();
    // A committed lane shot and the lane's standing to the live results site.
    void pushLaneToLive(int lane, const training::Shot& shot, bool isSighting);
    // Every standing shot of the lane published again in firing order, as after a restart the
    // relay's hand-offs clear the lane's published nodes and writes in flight were lost.
    void republishLane(int lane);
    // After a shot was voided or overridden: the scoreboard, and every relay lane's standing again.
    void refreshAfterCorrection();
    // "Safety Record" and "Relay Summary", then the summary hook.
    QCoro::Task<> generateRelayEndReports();
    void setRelayEndSummaryHook(std::function<void(const RelayEndSummary&)> hook)
    {
        m_relayEndSummary = std::move(hook);
    }
    // Before a relay loads and when competition mode is left: the session's state is wiped, the
    // connected targets stay as bare lanes, and a new controller session id begins.
    QCoro::Task<> resetForNewSession();

    void dispose();
    // CTRL_UNLOCK to every target with a flush of at most 400 ms, then every socket closed.
    // Runs once; a second call returns at once.
    QCoro::Task<> shutdownForExit();
    bool isExiting() const { return m_exiting; }

Q_SIGNALS:
    void changed();

private:
    void wireRouter();
    void onRssi(int lane, int dbm);
    void onLanesChanged();
    void afterReconnect(int lane);
    QCoro::Task<> recoverPracticeBlackBox(int lane);
    void wireZeroReview();
    void onZeroReviewHeld(const ZeroReviewHold& hold);
    qint64 nowMs() const;
    QCoro::Task<bool> sendAwaitingAck(target::RelayMessage message);
    void wirePracticeBlackBoxes(PreferenceStore* preferences, const target::BlackBoxTiming& timing);
    void afterLaneAutoCompleted(int lane);

    // Stand-ins for the seams the parts leave empty; declared first, so they outlive their users.
    InactiveUsbBackup m_noUsbBackup;
    UsbBackupService* m_usbBackup = nullptr;
    DisabledLivePublishing m_noLivePublishing;
    IdleStressTest m_noStressTest;
    IdleOta m_noOta;
    NoDisplays m_noDisplays;

    LaneManager& m_lanes;
    OpsLog& m_opsLog;
    QPointer<shell::AppSettingsRepository> m_settings;
    QPointer<target::ConnectionHealth> m_health;
    QPointer<target::NetworkScan> m_scan;
    StressTestService& m_stressTest;
    OtaService& m_ota;
    ControllerTiming m_timing;

    QString m_controllerId;
    QString m_hostName;
    std::optional<QString> m_controllerName;
    ControllerWorkflowState m_workflowState = ControllerWorkflowState::rangeSelection;
    CompetitionContext m_competition;
    QSet<int> m_pendingReconcileLanes;
    bool m_exiting = false;
    bool m_disposed = false;
    bool m_inChunk = false;

    std::function<qint64()> m_clockMs;
    std::unique_ptr<TimerService> m_ownTimer;
    std::unique_ptr<SessionService> m_ownSession;
    SessionService* m_session = nullptr;
    DisplayFanOut& m_displays;
    RelaySenders m_relaySenders;
    FinalsSlots m_finals;
    Json m_finalsStandings = nullptr;
    Json m_savedTvConfigs = Json::array();
    ZeroReviewQueue m_zeroReview;
    training::ZeroReviewLog m_zeroReviewLog;
    QHash<int, qint64> m_zeroReviewRowByLane;
    QHash<int, int> m_zeroReviewShotByLane;

    std::unique_ptr<TargetLinks> m_links;
    std::unique_ptr<ControllerShotIntake> m_intake;
    std::unique_ptr<ReliableRelay> m_relay;
    std::unique_ptr<LaneCommands> m_commands;
    std::unique_ptr<DisplayRelay> m_displayRelayHandler;
    TargetMessageRouter m_router;
    std::unique_ptr<RelayClock> m_relayClock;
    std::unique_ptr<RelayTimerStore> m_relayTimers;
    std::function<bool()> m_relayInSighting;
    std::function<void()> m_switchToMatch;
    std::function<void(const QString&, int, const Json&)> m_displayRelay;
    QMetaObject::Connection m_watcher;

    QPointer<storage::DatabaseHelper> m_database;
    QPointer<competition::CompetitionRepository> m_competitionRepo;
    std::unique_ptr<competition::CompetitionDocuments> m_noDocuments;
    competition::CompetitionDocuments* m_documents = nullptr;
    std::unique_ptr<PreferenceStore> m_ownPreferences;
    std::unique_ptr<PracticeBlackBoxes> m_practice;
    CompetitionSlots m_competitionSlots;
    LivePublishing* m_live = nullptr;
    ObservableValue<bool> m_relayCompleted { false };
    bool m_relayCompletionUnshown = false;
    std::function<void(const RelayEndSummary&)> m_relayEndSummary;
    QTimer m_syncTimer;
    std::function<void()> m_blackBoxSweep;
    std::function<void()> m_saveRelayTimers;
    std::function<void(int, training::EventType, const QString&)> m_laneConfigResend;
};

} // namespace tarvex::range
