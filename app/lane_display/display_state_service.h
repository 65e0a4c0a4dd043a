#pragma once

#include "audio/solo_announcer.h"
#include "lane_display/display_connection.h"
#include "lane_display/display_state.h"
#include "lane_display/lane_mode_adapter.h"
#include "lane_display/zero_review_log_writer.h"
#include "target/connection/tablet_target_link.h"
#include "target/relay_message.h"
#include "target/target_black_box.h"
#include "training/shot.h"
#include "training/solo_session_recorder.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarvex
{
class OneShotGate;
class PreferenceStore;
} // namespace tarvex

namespace tarvex::lane_display
{

// The service's own waits in milliseconds, beside the link's. Tests shorten them.
struct DisplayServiceTiming {
    DisplayLinkTiming link;
    int controllerWaitMs = 3000;
    int stateRequestMs = 5000;
    int overrideTickMs = 1000;
    int tickerMs = 1000;
    int rejectNoticeMs = 5000;
    int manualSyncMs = 6000;
    int announcerOffMs = 5000;
    // The waits of a session's Black Box on the target.
    target::BlackBoxTiming blackBox;
};

// What the zero-shot prompt shows.
struct ZeroReviewPrompt {
    int shotNumber = 0;
    bool isSighting = false;
    double x = 0.0;
    double y = 0.0;
    training::SensorTimings sensors;
    std::optional<PaperSettingsSnapshot> paper;
};

// A call-out of the phase clock.
struct CallOut {
    int threshold = 0;
    QString key;
    QString text;
    bool stage = false;
};

// The due call-outs, in table order.
QList<CallOut> callOutsDue(
    training::MatchMode mode, training::MatchPhase phase, qint64 durationSeconds, qint64 remainingSeconds);

// A lane's session configuration as the controller sends it or the tablet builds it.
struct LaneConfiguration {
    ShooterConfig shooter;
    EventConfig event;
    SessionTypeConfig session;
    bool isNationalRules = false;
    bool isCompetition = false;
    bool useDecimalScoringForAR = false;
};

// A shot as relay and sync messages carry it; every field tolerant.
training::Shot shotFromRecord(const Json& map);

// The heart of a lane display: the tablet's picture of its lane, kept in step
// through the lane's own target (relayed session messages, the target's shots)
// or, without a controller, run by the tablet itself. Every change replaces
// the DisplayState once and tells stateChanged; every handled event tells changed.
class DisplayStateService : public target::TabletTargetLink
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>;
    using ZeroDecisionPrompt = std::function<QCoro::Task<ZeroShotDecision>(ZeroReviewPrompt)>;
    using PracticeSnapshotHook = std::function<void()>;

    explicit DisplayStateService(target::NetworkScan* scan = nullptr,
        target::DeviceDetection* detection = nullptr, DisplayServiceTiming timing = {}, Clock nowMs = {},
        QObject* parent = nullptr);
    ~DisplayStateService() override;

    const DisplayState& state() const { return m_state; }
    DisplayConnection& connection() { return *m_link; }
    const DisplayConnection& connection() const { return *m_link; }

    // Collaborators the screen sets right after construction.
    void setRecorder(training::SoloSessionRecorder* recorder) { m_recorder = recorder; }
    void setAnnouncer(audio::SoloAnnouncer* announcer) { m_announcer = announcer; }
    void setZeroReviewLog(ZeroReviewLogWriter* writer) { m_zeroReviewLog = writer; }
    void setPaperSettings(std::optional<PaperSettingsSnapshot> paper) { m_paperSettings = paper; }
    // Where the target's clean-end records of its Black Box and the last good target are kept.
    void setPreferences(PreferenceStore* preferences) { m_preferences = preferences; }
    training::SoloSessionRecorder* recorder() const { return m_recorder; }
    audio::SoloAnnouncer* announcer() const { return m_announcer; }
    PreferenceStore* preferences() const { return m_preferences; }
    const std::optional<PaperSettingsSnapshot>& paperSettings() const { return m_paperSettings; }
    // The linked target's MAC as its last ECHO gave it; empty when unknown.
    const QString& targetIdentity() const { return m_targetIdentity; }
    // The mode a finals session gets when it is started without one; empty, it runs as a plain
    // lane session.
    std::function<std::unique_ptr<LaneModeAdapter>()> soloFinalsAdapterFactory;
    ZeroDecisionPrompt zeroDecisionPrompt;
    PracticeSnapshotHook practiceSnapshotHook;

    // ---- TabletTargetLink ----
    QCoro::Task<bool> connectDisplay(QString address, int port) override;
    // Closes the link and puts back the initial state.
    QCoro::Task<> disconnectDisplay();
    std::optional<QString> lastConnectionError() const override { return m_link->lastError(); }
    std::optional<QString> stateError() const override { return m_state.errorMessage; }
    bool isLinked() const override { return m_link->isUp(); }
    void resetReconnect() override;

    // ---- state ----
    void updateDisplayState(const std::function<void(DisplayState&)>& change);
    void resetDisplayState();
    void resetForSnapshot();
    void setShootOffs(QList<Json> rows);
    void setOptions(const DisplayOptions& options);
    void setShowSightingShots(bool show);
    void assignLane(int lane);
    // Configured, without shots or a running clock.
    void applyLaneConfiguration(const LaneConfiguration& config);

    // ---- lane and controller ----
    void handleEcho(const Json& reply);
    void requestSessionConfig(int lane);
    void startControllerTimeout();
    void onControllerTakeover();
    void startStateSyncTimer();
    void requestStateSync();
    void requestSync();

    // ---- relay dispatch ----
    void handleRelayMessage(const target::RelayMessage& message);
    void sendDisplayAck(const QString& msgId, const QString& type);

    // ---- shots ----
    void handleTargetShot(const Json& object);
    void applyShot(const training::Shot& shot, bool isSighting, bool silent = false);
    void runWhenReady(std::function<QCoro::Task<>(audio::SoloAnnouncer&)> work);
    bool announcementsAllowed() const;
    void silenceAnnouncer();
    bool runsOwnSessionUnverified() const;

    // ---- zero review ----
    void dismissReshootNotice();
    int reviewQueueLength() const { return static_cast<int>(m_reviewQueue.size()); }
    bool holdsZeroShot() const { return m_heldZeroShot.has_value(); }
    bool soloReviewOpen() const { return m_soloReviewOpen; }
    int soloReviewQueueLength() const { return static_cast<int>(m_soloReviewQueue.size()); }

    // ---- clock ----
    void startPhase(training::MatchPhase phase, qint64 durationMs);
    void changePhase(training::MatchPhase phase, qint64 durationMs);
    void pauseClock(std::optional<qint64> elapsedMs = std::nullopt);
    void resumeClock();
    void setElapsed(qint64 elapsedMs, bool paused);
    void endSession(const QString& reason);
    void checkDrift(qint64 controllerElapsedSeconds, bool paused);
    void showResultsReview();
    void restartCallOutTicker();
    void stopCallOutTicker();
    void requestManualSync();
    // Spoken phase lines of a tablet running alone.
    void announcePreparationComplete();
    void announceMatchStart(training::MatchMode mode);
    void announceMatchComplete();

    // ---- the target's Black Box ----
    // Attached by a session the tablet runs itself; its replies and recovered shots are taken
    // from the target's stream before anything else.
    void attachBlackBoxLink(std::unique_ptr<target::TargetBlackBoxLink> link);
    target::TargetBlackBoxLink* blackBoxLink() const { return m_blackBoxLink.get(); }
    // Hands the link over; the service no longer routes replies to it.
    std::unique_ptr<target::TargetBlackBoxLink> takeBlackBoxLink() { return std::move(m_blackBoxLink); }
    // A link taken for its end still gets its replies while it lives.
    void hearEndingBlackBoxLink(target::TargetBlackBoxLink* link);
    // A shot from the target's journal: a number seen before is dropped, 0 is never remembered.
    void applyJournalShot(const target::BlackBoxShot& shot);

    // ---- solo modes ----
    void endSoloSession(SoloModeStopReason reason, bool clearBadge = true);
    bool isModeHostValid(const SoloModeHost* host, const QString& operation) const;
    // Attaches a mode with a fresh host and starts it (the start of a solo session).
    SoloModeHost* attachModeAdapter(
        std::unique_ptr<LaneModeAdapter> adapter, const SoloModeStartContext& context);
    LaneModeAdapter* modeAdapter() const { return m_modeAdapter.get(); }

    // ---- local practice ----
    void setLocalPracticeRunning(bool running) { m_localPracticeRunning = running; }
    bool localPracticeRunning() const { return m_localPracticeRunning; }
    // The controller takes the lane ("SESSION_START", "SESSION_STOP"): a practice of the tablet's ends.
    void endLocalPracticeIfRunning(const QString& source);

    void dispose();

    QString displayId() const { return m_displayId; }
    bool standaloneMode() const { return m_standaloneMode; }
    // A SYNC_REQUEST awaits its answer.
    bool syncRequested() const { return m_pendingSyncs > 0; }
    bool disposed() const { return m_disposed; }
    std::optional<int> overrideCountdown() const { return m_overrideCountdown; }
    bool callOutTickerRunning() const { return m_callOutTicker.isActive(); }
    bool stateSyncTimerRunning() const { return m_stateSyncTimer.isActive(); }
    bool controllerTimeoutRunning() const { return m_controllerTimeoutTimer.isActive(); }
    const QSet<QString>& announcedCallOuts() const { return m_announcedCallOuts; }
    void clearAnnouncedCallOuts() { m_announcedCallOuts.clear(); }
    qint64 now() const;
    const DisplayServiceTiming& timing() const { return m_timing; }

Q_SIGNALS:
    // The DisplayState was replaced.
    void stateChanged();
    // The lane's mode is leaving it: told while the mode still exists and modeAdapter() is already
    // empty, so a view of the mode goes before the mode does.
    void modeLeaving();

private:
    void notify();
    void rememberSessionMode();
    void onConnectionState(DisplayConnectionState state);
    void onConnectionError(const QString& text);
    void runBlackBoxCountCheck();
    QCoro::Task<> checkBlackBoxCounts();
    void dropBlackBoxLink();
    int ourLane() const;
    void applySessionConfig(const target::RelayMessage& message);
    void startPracticeOverride(const target::RelayMessage& message);
    void completePracticeOverride();
    void applySessionStart(const target::RelayMessage& message);
    void applyPhaseChange(const target::RelayMessage& message);
    void applyTimerPause(const target::RelayMessage& message);
    void applyTimerResume(const target::RelayMessage& message);
    void applyStateResponse(const Json& data);
    void applySyncResponse(const Json& data);
    void applySessionStop(const Json& data);
    void applyRelayedShotMessage(const Json& data);
    void applyShotRejected(int lane, const Json& data);
    void ignoreTargetShot(const training::Shot& shot, const QString& why);
    void showShotNotice(const QString& reason);
    void applyShotOverride(const Json& data);
    qint64 phaseDurationFor(training::MatchPhase phase) const;
    // The phase clock from zero in the given mode.
    void runPhaseClock(DisplayMode mode, training::MatchPhase phase, qint64 durationMs);
    void appendShot(const training::Shot& shot, bool isSighting);
    void announceShot(const training::Shot& shot);
    void clearStaleZeroReview();
    void zeroReviewGate(const training::Shot& modeShot, const training::Shot& targetShot, bool isSighting,
        const Json& raw, int shotNumber);
    void markZeroHeld(int shotNumber);
    void closeZeroReviewOverlay(const std::optional<QString>& decision);
    void drainReviewQueue();
    QCoro::Task<> runSoloZeroReview(training::Shot shot, Json raw, bool isSighting, int shotNumber);
    void drainSoloReviewQueue();
    void applyZeroReviewHold(const Json& data);
    void applyZeroReviewResolved(const Json& data);
    void applyShotVoid(const Json& data);
    void applyFinalsTimer(const Json& data);
    void applyFinalsStandings(int lane, const Json& data);
    void applyPositionUpdate(const Json& data);
    void onCallOutTick();
    void enqueueAnnouncer(
        std::function<QCoro::Task<>(audio::SoloAnnouncer&)> work, const QString& failureText);

    DisplayServiceTiming m_timing;
    Clock m_now;
    std::unique_ptr<DisplayConnection> m_link;
    DisplayState m_state;

    QTimer m_callOutTicker;
    QTimer m_controllerTimeoutTimer;
    QTimer m_stateSyncTimer;
    QTimer m_manualSyncTimer;
    QTimer m_overrideTimer;
    QTimer m_rejectTimer;
    QTimer m_announcerOffTimer;

    QString m_displayId;
    // SYNC_REQUESTs sent on this link and not answered yet; each answer is applied in turn.
    int m_pendingSyncs = 0;
    bool m_standaloneMode = false;
    bool m_localPracticeRunning = false;
    std::optional<int> m_overrideCountdown;
    std::optional<target::RelayMessage> m_overrideMessage;
    QPointer<training::SoloSessionRecorder> m_recorder;
    QPointer<audio::SoloAnnouncer> m_announcer;
    PreferenceStore* m_preferences = nullptr;
    QString m_targetIdentity;
    std::shared_ptr<OneShotGate> m_announcerTail;
    QSet<QString> m_announcedCallOuts;
    std::unique_ptr<LaneModeAdapter> m_modeAdapter;
    std::unique_ptr<SoloModeHost> m_modeHost;
    // Hosts of detached modes stay, invalidated, for whoever still holds one.
    std::vector<std::unique_ptr<SoloModeHost>> m_retiredHosts;
    std::unique_ptr<target::TargetBlackBoxLink> m_blackBoxLink;
    QList<QPointer<target::TargetBlackBoxLink>> m_endingBlackBoxLinks;
    QSet<int> m_appliedShotNumbers;
    std::optional<training::Shot> m_heldZeroShot;
    bool m_heldZeroShotIsSighting = false;
    QList<std::pair<bool, training::Shot>> m_reviewQueue;
    ZeroReviewLogWriter* m_zeroReviewLog = nullptr;
    std::optional<PaperSettingsSnapshot> m_paperSettings;
    bool m_soloReviewOpen = false;
    bool m_soloReviewDraining = false;
    QList<Json> m_soloReviewQueue;
    int m_reviewEpoch = 0;
    int m_shotNoticeGeneration = 0;
    bool m_disposed = false;
    // The largest shot distance of each list, kept as shots are appended.
    struct SpreadCache {
        const void* data = nullptr;
        qsizetype size = -1;
        double maxRadius = 0.0;
    };
    SpreadCache m_spread[2];
    // A running session's mode while the link is down, given back when it is up again.
    std::optional<DisplayMode> m_sessionModeBeforeDrop;
    // Shots held when the link went down, until a sync answer: what the tablet surely holds
    // in full, so a sync covers every shot fired since, also those heard after the redial.
    std::optional<std::pair<qsizetype, qsizetype>> m_syncBaseline;
};

} // namespace tarvex::lane_display
