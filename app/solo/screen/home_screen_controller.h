#pragma once

#include "audio/sound_player.h"
#include "players/player.h"
#include "players/player_auto_backup.h"
#include "solo/screen/home_screen_state.h"
#include "solo/screen/session_saver.h"
#include "solo/screen/solo_flow_timings.h"
#include "solo/screen/solo_hardware_sync.h"
#include "solo/screen/solo_match.h"
#include "solo/screen/solo_profile_settings.h"
#include "solo/screen/solo_target_link.h"
#include "target/connection_handler.h"
#include "target/device_capabilities.h"
#include "target/discovered_device.h"
#include "target/solo_connection.h"
#include "training/match_mode.h"
#include "training/session.h"
#include "training/session_timing_preset.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::audio
{
class AnnouncementService;
class RemoteSwitchController;
class SpeechRecognizer;
} // namespace tarvex::audio

namespace tarvex::players
{
class PlayerRepository;
}

namespace tarvex::target
{
class Course25m;
class NetworkScan;
class SavedDeviceRepo;
class TrainingEventHandler;
} // namespace tarvex::target

namespace tarvex::biometrics
{
class VelorinBandService;
}

namespace tarvex::solo
{

class BoundModeHooks;
class Course25mFlow;
class MatchCompletion;
class ModeChangeFlow;
class PhaseTimer;
class SessionRestore;
class SessionSaver;
class ShotIntake;
class ShotRecorder;
class SoloFinalsController;
class SoloFlowRecords;
class SoloModeControllers;
class SoloModeHooks;
class SoloProfileSettings;
class SoloRifle3PController;
class SoloRifle3PFinalsController;
class SoloServiceHooks;
class SoloStore;
class SoloTargetLink;
class SoloTrainingAids;
class SoloHardwareSync;

// The waits of start-up, saving and leaving. Tests shorten them.
struct HomeScreenTimings {
    std::chrono::milliseconds autoSave { 30000 };
    std::chrono::milliseconds sessionWriteLimit { 5000 };
    std::chrono::milliseconds modeChangeSaveLimit { 3000 };
    std::chrono::milliseconds disconnectLimit { 5000 };
    std::chrono::milliseconds savingDialogEmergency { 4000 };
    std::chrono::milliseconds modeChangeStep { 100 };
    std::chrono::milliseconds profileTrainingOff { 100 };
    // Between the training aids' settings lines.
    std::chrono::milliseconds trainingProgrammesOff { 50 };
    std::chrono::milliseconds followThroughRestore { 100 };
    // The competition mirror's requests for the controller's view of the lane.
    std::chrono::milliseconds mirrorStateRequest { 30000 };
    HardwareSyncTimings hardwareSync {};
};

// What the solo screen works with. Null services are skipped; null hooks fall back to the no-op
// base classes.
struct HomeScreenServices {
    PreferenceStore* preferences = nullptr;
    std::shared_ptr<SoloStore> store {};
    players::PlayerRepository* players = nullptr;
    audio::AnnouncementService* announcer = nullptr;
    // The voice switch listens through it; without one there is no remote switch.
    audio::SpeechRecognizer* recogniser = nullptr;
    SoloModeHooks* modeHooks = nullptr;
    SoloServiceHooks* serviceHooks = nullptr;
    // The registry's headband; null: one of the screen's own that never finds a band.
    biometrics::VelorinBandService* headband = nullptr;
    target::ConnectionServices connectionServices {};
    target::ConnectionTiming connectionTiming {};
    // Null: a scan of the screen's own over the saved devices below.
    target::NetworkScan* networkScan = nullptr;
    target::SavedDeviceRepo* savedDevices = nullptr;
    target::SoloConnectionTiming soloConnectionTiming {};
    HomeScreenTimings timings {};
    SoloFlowTimings flowTimings {};
    std::shared_ptr<SoloFlowRecords> flowRecords {};
    // The 25 m course's start and stop beeps; empty plays them through QSoundEffect.
    audio::SoundPlayerFactory cueSounds {};
    // Asked when the application goes to the background, so the backup is made only once one
    // runs; empty or null: no backup.
    std::function<std::shared_ptr<players::PlayerAutoBackup>()> autoBackup {};
};

// The logic of the one-shooter match screen: start-up, restore, mode change, reset and leaving,
// and the finals and three-positions controllers. It owns the match (SoloMatch), the target link,
// the profile settings, the session saver and the flows of a shot, and wires them to each other;
// a shot goes from the link to the database without passing through it. Widgets listen to
// changed() and call the entry points; navigation and dialogs go out as signals.
class HomeScreenController : public QObject
{
    Q_OBJECT

    // First: the state reference below is bound to it.
    SoloMatch m_match;

public:
    HomeScreenController(training::SessionTimingPreset preset, std::optional<training::Session> resumeSession,
        HomeScreenServices services, QObject* parent = nullptr);
    ~HomeScreenController() override;

    // The match's state (SoloMatch); flows change it and then call requestUpdate().
    HomeScreenState& state;

    SoloMatch& match() { return m_match; }
    const training::SessionTimingPreset& preset() const { return m_match.preset(); }
    training::MatchMode mode() const { return m_match.mode(); }
    // QObject's event handler stays reachable beside the accessor below.
    using QObject::event;
    // The preset's event, else the preset player's primary event.
    std::optional<training::EventType> event() const { return m_match.event(); }
    // The event of the preset's player, for the rules that go by the player's event.
    std::optional<training::EventType> playerEvent() const { return m_match.playerEvent(); }
    // The player of the preset, when there is one.
    std::optional<players::Player> presetPlayer() const { return m_match.presetPlayer(); }
    // The earlier session this screen continues, when it resumes one.
    const std::optional<training::Session>& resumeSession() const { return m_resumeSession; }
    const HomeScreenServices& services() const { return m_services; }
    const HomeScreenTimings& timings() const { return m_services.timings; }
    SoloModeHooks& modeHooks() const { return *m_modeHooks; }
    SoloServiceHooks& serviceHooks() const { return *m_serviceHooks; }
    biometrics::VelorinBandService& headband() const { return *m_headband; }
    audio::AnnouncementService* announcer() const { return m_services.announcer; }

    SoloTargetLink& targetLink() const { return *m_targetLink; }
    SoloProfileSettings& profileSettings() const { return *m_profileSettings; }
    SessionSaver& sessionSaver() const { return *m_sessionSaver; }
    // Follow-through, rhythm and stamina on the target; the target sheets' and headband's callbacks.
    SoloTrainingAids& trainingAids() const { return *m_trainingAids; }
    SoloHardwareSync& hardwareSync() const { return *m_hardwareSync; }

    target::ConnectionHandler* connection() const { return m_targetLink->connection(); }
    // Which address to connect to, the recovery after a lost link and the background scan.
    target::SoloConnection* soloConnection() const { return m_targetLink->soloConnection(); }
    target::NetworkScan* networkScan() const { return m_targetLink->networkScan(); }
    target::SavedDeviceRepo* savedDevices() const { return m_targetLink->savedDevices(); }
    // The 25 m course over the link: its commands, state messages and shot reports.
    target::Course25m* course25m() const { return m_targetLink->course25m(); }
    // The target's training events: the stamina progressions.
    target::TrainingEventHandler* trainingEvents() const { return m_targetLink->trainingEvents(); }
    SoloFinalsController* finalsController() const;
    SoloRifle3PController* rifle3PController() const;
    SoloRifle3PFinalsController* rifle3PFinalsController() const;
    audio::RemoteSwitchController* remoteSwitch() const { return m_remoteSwitch.get(); }

    ShotIntake& shotIntake() const { return *m_shotIntake; }
    ShotRecorder& shotRecorder() const { return *m_shotRecorder; }
    PhaseTimer& phaseTimer() const { return *m_phaseTimer; }
    MatchCompletion& matchCompletion() const { return *m_matchCompletion; }
    // The screen's side of the 25 m course: stages, series ends, phase reactions. Made with the
    // target link at start-up; null before.
    Course25mFlow* course25mFlow() const { return m_course25mFlow.get(); }

    // Start-up: runs once, returns at once; its asynchronous steps finish later.
    void initHomeScreen();
    // False once the screen is disposed; every flow checks it after each wait.
    bool isShown() const { return m_match.isShown(); }
    void disposeHomeScreen();

    // The session saver's saves (SessionSaver).
    QCoro::Task<> saveSessionState() { return m_sessionSaver->saveSessionState(); }
    void saveSessionInBackground(bool nextTurn = false) { m_sessionSaver->saveSessionInBackground(nextTurn); }
    QCoro::Task<> initializeFromSession(training::Session session);
    // The zeros the screen was still asking about when it closed go through the review again.
    QCoro::Task<> offerHeldZeroReviews();
    QCoro::Task<> initializeFinalsState();

    // The "Change Match Mode" dialog: the modes it offers (never the running one).
    QList<training::MatchMode> offeredModes() const;
    // Asks the view to open the dialog, while shown.
    void showChangeMatchModeDialog();
    // The dialog's choice, after it closed: waits a moment, then changeMode while still shown.
    void chooseModeChange(bool goHome, std::optional<training::MatchMode> targetMode);
    QCoro::Task<> changeMode(bool goHome, std::optional<training::MatchMode> targetMode);
    bool savingDialogShown() const;

    // Asks the view for the "Reset Match" confirmation; resetMatch is its "Reset".
    void confirmResetMatch();
    void resetMatch();

    // The time of a phase when it begins.
    std::chrono::seconds matchTimeFor(training::MatchPhase phase) const;
    void setCurrentSeriesIndex(int index) { m_match.setCurrentSeriesIndex(index); }
    // The pager's first page: the current series, after the sighting page when one leads.
    int initialSeriesPage() const { return m_match.initialSeriesPage(); }
    // True when the session's match mode is match40, match60 or a finals-type mode.
    bool isMatchTypeMode() const { return m_match.isMatchTypeMode(); }

    // Target link (SoloTargetLink).
    QCoro::Task<> connectByMode() { return m_targetLink->connectByMode(); }
    QCoro::Task<> connectToTarget() { return m_targetLink->connectToTarget(); }
    void sendTargetCommand(const QString& text) { m_targetLink->sendTargetCommand(text); }
    void appendTargetLog(const QString& text) { m_targetLink->appendTargetLog(text); }
    // The answers of the target dialogs; none when closed without a choice.
    void answerSelectTarget(const std::optional<target::DiscoveredDevice>& device)
    {
        m_targetLink->answerSelectTarget(device);
    }
    void answerRecoveryScan(const std::optional<target::DiscoveredDevice>& device)
    {
        m_targetLink->answerRecoveryScan(device);
    }
    target::DeviceCapabilities currentTargetCapabilities() const
    {
        return m_targetLink->currentTargetCapabilities();
    }

    // Application lifecycle.
    void handleApplicationPaused();
    void handleApplicationResumed();

    // Player preferences (SoloProfileSettings).
    QCoro::Task<> loadProfileSettings(players::Player player)
    {
        return m_profileSettings->loadProfileSettings(std::move(player));
    }
    QCoro::Task<> saveFollowThroughDuration(int seconds)
    {
        return m_profileSettings->saveFollowThroughDuration(seconds);
    }
    QCoro::Task<> setPaperMode(bool stepped) { return m_profileSettings->setPaperMode(stepped); }
    QCoro::Task<> applyPaperSettings(Json settings)
    {
        return m_profileSettings->applyPaperSettings(std::move(settings));
    }
    QCoro::Task<> saveLedBrightness(int percent) { return m_profileSettings->saveLedBrightness(percent); }
    void loadShotInfoPosition() { m_profileSettings->loadShotInfoPosition(); }
    void loadFullscreenShotInfoPosition() { m_profileSettings->loadFullscreenShotInfoPosition(); }
    void saveShotInfoPosition(QPointF position) { m_profileSettings->saveShotInfoPosition(position); }
    void saveFullscreenShotInfoPosition(QPointF position)
    {
        m_profileSettings->saveFullscreenShotInfoPosition(position);
    }
    void loadHeadbandPanelVisibility() { m_profileSettings->loadHeadbandPanelVisibility(); }
    void saveShotReviewVisible(bool visible) { m_profileSettings->saveShotReviewVisible(visible); }
    void saveLiveWidgetVisible(bool visible) { m_profileSettings->saveLiveWidgetVisible(visible); }
    void saveConnectionTarget(const QString& host, quint16 port)
    {
        m_profileSettings->saveConnectionTarget(host, port);
    }
    QCoro::Task<> saveVoicePreferences(shell::VoicePreferences voice)
    {
        return m_profileSettings->saveVoicePreferences(voice);
    }
    QCoro::Task<> saveAnnouncementPreferences() { return m_profileSettings->saveAnnouncementPreferences(); }

    // A screen update: one changed() after a group of field changes.
    void requestUpdate() { m_match.requestUpdate(); }

Q_SIGNALS:
    void changed();
    void snackBar(const QString& text, bool error, int durationMs);
    void targetLogLine(const QString& line);
    void currentSeriesChanged(int index);
    // Navigation: replace the whole stack by match selection for the selected player.
    void navigateToMatchSelection(std::optional<tarvex::training::MatchMode> preselected);
    // Replace the whole stack by the start screen and open the athlete hub on top.
    void navigateHome();
    // Dialogs.
    void changeMatchModeDialogRequested();
    void resetConfirmationRequested();
    void savingDialogRequested();
    void savingDialogDismissed();
    // The first page of the series pager, when it is attached.
    void seriesPagerJumpRequested(int page);
    // The target dialogs. Without a listener the answer is none at once; a listener answers
    // through answerSelectTarget / answerRecoveryScan.
    void selectTargetDialogRequested(const QList<tarvex::target::DiscoveredDevice>& devices);
    void recoveryScanDialogRequested(const QString& notice);
    void connectionIssueDialogRequested();
    void incompatibleTargetDialogRequested(
        const tarvex::target::DeviceInfo& info, tarvex::training::EventType event);
    void deviceMismatchDialogRequested(
        const tarvex::target::DeviceInfo& info, tarvex::training::EventType event);
    void selectTargetAnswered(const std::optional<tarvex::target::DiscoveredDevice>& device);
    void recoveryScanAnswered(const std::optional<tarvex::target::DiscoveredDevice>& device);
    void disposed();

private:
    void createCollaborators();
    void createShotRoad();
    void createCourse25m();
    void initializeMatchState();
    // The match welcome of a new session, when the announcer is on.
    void announceWelcome();
    void createRemoteSwitch();
    void createTrainingAids();
    void startTargetLink();
    void startMode();
    QCoro::Task<> refreshPlayer() { return m_profileSettings->refreshPlayer(); }
    void cleanUpForModeChange();
    void stopScreenTimers();
    void disposeConnection();

    std::optional<training::Session> m_resumeSession;
    HomeScreenServices m_services;
    std::unique_ptr<SoloModeHooks> m_ownModeHooks;
    std::unique_ptr<SoloServiceHooks> m_ownServiceHooks;
    std::unique_ptr<biometrics::VelorinBandService> m_ownHeadband;
    biometrics::VelorinBandService* m_headband = nullptr;
    SoloModeHooks* m_modeHooks = nullptr;
    SoloServiceHooks* m_serviceHooks = nullptr;

    std::unique_ptr<SoloTargetLink> m_targetLink;
    std::unique_ptr<SoloProfileSettings> m_profileSettings;
    std::unique_ptr<SessionSaver> m_sessionSaver;
    std::unique_ptr<ModeChangeFlow> m_modeChange;
    std::unique_ptr<SessionRestore> m_restore;
    std::unique_ptr<SoloModeControllers> m_controllers;
    std::unique_ptr<audio::RemoteSwitchController> m_remoteSwitch;

    std::unique_ptr<BoundModeHooks> m_boundHooks;
    std::unique_ptr<ShotIntake> m_shotIntake;
    std::unique_ptr<ShotRecorder> m_shotRecorder;
    std::unique_ptr<PhaseTimer> m_phaseTimer;
    std::unique_ptr<MatchCompletion> m_matchCompletion;
    std::unique_ptr<Course25mFlow> m_course25mFlow;
    std::unique_ptr<SoloTrainingAids> m_trainingAids;
    std::unique_ptr<SoloHardwareSync> m_hardwareSync;

    bool m_initialised = false;
    bool m_disposed = false;
};

} // namespace tarvex::solo
