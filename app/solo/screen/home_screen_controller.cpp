/*
 * Assembles the solo screen from its collaborators and steers its life from start-up to disposal.
 * The constructor builds and connects the parts, initHomeScreen starts a new session or resumes a
 * saved one, and disposeHomeScreen stops everything once. The parts work on the shared match state
 * and report by signals, which the controller mostly passes on to the view or turns into an
 * update. Database and target work runs in coroutines or queued calls, so code that continues
 * later first checks that the screen still exists and is shown.
 */
#include "solo/screen/home_screen_controller.h"
#include "biometrics/band/velorin_band_service.h"
#include "platform/ble/qt_ble_central.h"

#include "audio/announcement_service.h"
#include "audio/remote_switch_controller.h"
#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/preference_store.h"
#include "platform/time_limit.h"
#include "players/player_auto_backup.h"
#include "players/player_repository.h"
#include "solo/screen/bound_mode_hooks.h"
#include "solo/screen/course_25m_flow.h"
#include "solo/screen/match_completion.h"
#include "solo/screen/match_setup.h"
#include "solo/screen/mode_change_flow.h"
#include "solo/screen/phase_timer.h"
#include "solo/screen/session_restore.h"
#include "solo/screen/session_saver.h"
#include "solo/screen/shot_intake.h"
#include "solo/screen/shot_recorder.h"
#include "solo/screen/solo_flow_records.h"
#include "solo/screen/solo_hardware_sync.h"
#include "solo/screen/solo_mode_controllers.h"
#include "solo/screen/solo_mode_hooks.h"
#include "solo/screen/solo_mode_starts.h"
#include "solo/screen/solo_profile_settings.h"
#include "solo/screen/solo_remote_switch.h"
#include "solo/screen/solo_service_hooks.h"
#include "solo/screen/solo_store.h"
#include "solo/screen/solo_target_link.h"
#include "solo/screen/solo_training_aids.h"
#include "target/course_25m.h"
#include "target/firmware_update_gate.h"
#include "training/event_rules.h"
#include "training/match_mode_titles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <QCoroTimer>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace tarvex::solo
{

using training::EventType;
using training::MatchMode;
using training::MatchPhase;
using namespace std::chrono_literals;

namespace
{

const QString kHomeScreenControllerTag = QStringLiteral("HomeScreen");

void logLine(const QString& message, LogLevel level = LogLevel::info)
{
    AppLogger::log(message, kHomeScreenControllerTag, level);
}

void logError(const QString& message)
{
    AppLogger::log(message, kHomeScreenControllerTag, LogLevel::error);
}

} // namespace

// Builds the parts but starts no session; that is initHomeScreen's work. The order matters: the
// hooks and mode controllers come first because the parts take them, createShotRoad dereferences
// the link and the saver from createCollaborators, and createTrainingAids needs the phase timer
// from createShotRoad.
HomeScreenController::HomeScreenController(training::SessionTimingPreset preset,
    std::optional<training::Session> resumeSession, HomeScreenServices services, QObject* parent)
    : QObject(parent)
    , m_match(std::move(preset))
    , state(m_match.state)
    , m_resumeSession(std::move(resumeSession))
    , m_services(std::move(services))
{
    if (m_services.modeHooks) {
        m_modeHooks = m_services.modeHooks;
    } else {
        m_ownModeHooks = std::make_unique<SoloModeHooks>();
        m_modeHooks = m_ownModeHooks.get();
    }
    // m_ownServiceHooks doubles as a marker: while it is empty the hooks came from outside. The
    // session saver and the player backup on pausing both depend on that difference.
    if (m_services.serviceHooks) {
        m_serviceHooks = m_services.serviceHooks;
    } else {
        m_ownServiceHooks = std::make_unique<SoloServiceHooks>();
        m_serviceHooks = m_ownServiceHooks.get();
    }
    if (m_services.headband) {
        m_headband = m_services.headband;
    } else {
        // Without a headband service from the caller, the screen makes one on its own Bluetooth
        // central, so m_headband is set in both cases before the hooks and the shot recorder
        // receive it.
        m_ownHeadband = std::make_unique<biometrics::VelorinBandService>(
            std::make_unique<ble::QtBleCentral>(), m_services.preferences);
        m_headband = m_ownHeadband.get();
    }
    m_serviceHooks->setHeadband(m_headband);
    m_controllers = std::make_unique<SoloModeControllers>(state, m_match.preset());
    connect(&m_match, &SoloMatch::changed, this, &HomeScreenController::changed);
    connect(&m_match, &SoloMatch::currentSeriesChanged, this, &HomeScreenController::currentSeriesChanged);
    createCollaborators();
    createShotRoad();
    createTrainingAids();
}

void HomeScreenController::createCollaborators()
{
    SoloTargetLink::Services link;
    link.preferences = m_services.preferences;
    link.connectionServices = m_services.connectionServices;
    link.connectionTiming = m_services.connectionTiming;
    link.networkScan = m_services.networkScan;
    link.savedDevices = m_services.savedDevices;
    link.soloConnectionTiming = m_services.soloConnectionTiming;
    link.mirrorStateRequestMs = static_cast<int>(m_services.timings.mirrorStateRequest.count());
    // The target scores shots it sends without a score on the face of this session's event.
    m_targetLink = std::make_unique<SoloTargetLink>(state, std::move(link), [this] { return event(); });
    // The link asks these each time instead of being told once, so a view that connects to the
    // dialog signals later, or disconnects again, is taken into account.
    m_targetLink->setDialogListeners(
        [this] {
            return isSignalConnected(
                QMetaMethod::fromSignal(&HomeScreenController::selectTargetDialogRequested));
        },
        [this] {
            return isSignalConnected(
                QMetaMethod::fromSignal(&HomeScreenController::recoveryScanDialogRequested));
        });
    connect(m_targetLink.get(), &SoloTargetLink::linkChanged, this, &HomeScreenController::requestUpdate);
    connect(m_targetLink.get(), &SoloTargetLink::trafficChanged, this, &HomeScreenController::requestUpdate);
    connect(
        m_targetLink.get(), &SoloTargetLink::targetLogLine, this, [this](const SoloTargetLog::Entry& entry) {
            // Written out only for a listener.
            if (isSignalConnected(QMetaMethod::fromSignal(&HomeScreenController::targetLogLine))) {
                Q_EMIT targetLogLine(SoloTargetLog::written(entry.msecsSinceEpoch, entry.line.text()));
            }
        });
    connect(m_targetLink.get(), &SoloTargetLink::selectTargetDialogRequested, this,
        &HomeScreenController::selectTargetDialogRequested);
    connect(m_targetLink.get(), &SoloTargetLink::recoveryScanDialogRequested, this,
        &HomeScreenController::recoveryScanDialogRequested);
    connect(m_targetLink.get(), &SoloTargetLink::connectionIssueDialogRequested, this,
        &HomeScreenController::connectionIssueDialogRequested);
    connect(m_targetLink.get(), &SoloTargetLink::incompatibleTargetDialogRequested, this,
        &HomeScreenController::incompatibleTargetDialogRequested);
    connect(m_targetLink.get(), &SoloTargetLink::deviceMismatchDialogRequested, this,
        &HomeScreenController::deviceMismatchDialogRequested);
    // A lost link has just paused the timer, so the state is saved at once instead of waiting for
    // the next automatic save.
    connect(m_targetLink.get(), &SoloTargetLink::timerPausedByLinkLoss, this, [this] {
        if (isShown() && m_sessionSaver) {
            saveSessionInBackground();
        }
    });
    connect(m_targetLink.get(), &SoloTargetLink::selectTargetAnswered, this,
        &HomeScreenController::selectTargetAnswered);
    connect(m_targetLink.get(), &SoloTargetLink::recoveryScanAnswered, this,
        &HomeScreenController::recoveryScanAnswered);
    connect(m_targetLink.get(), &SoloTargetLink::connectedToTarget, this, [this] {
        // A target under a firmware update takes no settings.
        const target::FirmwareUpdateGate* update = m_services.connectionServices.firmwareUpdate;
        // Without an update gate no update can be running, so the settings go out.
        if (!update || !update->isBusy()) {
            m_serviceHooks->syncPlayerHardwareSettings(*this);
        }
    });

    SoloProfileSettings::Services profile;
    profile.preferences = m_services.preferences;
    profile.store = m_services.store;
    profile.players = m_services.players;
    profile.announcer = m_services.announcer;
    profile.trainingOffDelay = m_services.timings.profileTrainingOff;
    m_profileSettings = std::make_unique<SoloProfileSettings>(state, std::move(profile));
    connect(
        m_profileSettings.get(), &SoloProfileSettings::changed, this, &HomeScreenController::requestUpdate);
    connect(m_profileSettings.get(), &SoloProfileSettings::snackBar, this, &HomeScreenController::snackBar);
    connect(
        m_profileSettings.get(), &SoloProfileSettings::logLine, this, &HomeScreenController::appendTargetLog);
    connect(m_profileSettings.get(), &SoloProfileSettings::hardwareSyncRequested, this,
        [this] { m_serviceHooks->syncPlayerHardwareSettings(*this); });
    connect(m_profileSettings.get(), &SoloProfileSettings::trainingModesOffRequested, this,
        [this] { m_serviceHooks->stopAllTrainingModes(*this); });

    // Only hooks that outlive the screen go with a save; the screen's own no-op hooks stay behind.
    m_sessionSaver = std::make_unique<SessionSaver>(state, m_match.preset(), m_services.store,
        m_ownServiceHooks ? nullptr : m_serviceHooks, m_services.timings.sessionWriteLimit,
        m_services.timings.autoSave);
    // Read at the moment of a save, not now: the mode controllers behind them are created only
    // during start-up.
    m_sessionSaver->setSources({ [this] { return m_controllers->finalsStateForSave(); },
        [this] { return m_controllers->threePositionStateForSave(); } });

    SessionRestore::Screen restored;
    restored.isShown = [this] { return isShown(); };
    restored.finalsController = [this] { return finalsController(); };
    restored.rifle3PController = [this] { return rifle3PController(); };
    restored.rifle3PFinalsController = [this] { return rifle3PFinalsController(); };
    restored.shotsPerPosition = [this] { return m_controllers->shotsPerPosition(); };
    // The phase timer does not exist yet at this point. The lambda looks it up when it is called,
    // which must be after createShotRoad has run.
    restored.startClock = [this] { m_phaseTimer->startClockTicker(); };
    m_restore
        = std::make_unique<SessionRestore>(state, m_match.preset(), m_services.store, std::move(restored));
    connect(m_restore.get(), &SessionRestore::changed, this, &HomeScreenController::requestUpdate);
    connect(m_restore.get(), &SessionRestore::currentSeriesChanged, this,
        &HomeScreenController::currentSeriesChanged);

    ModeChangeFlow::Steps steps;
    steps.isShown = [this] { return isShown(); };
    // Two ways to save: the flow can await this one, while saveLater starts a save in the
    // background and returns.
    steps.save = [this] { return saveSessionState(); };
    steps.saveLater = [this] { saveSessionInBackground(true); };
    // Also checks that there is a connection object, because the disconnect step below
    // dereferences it. The flow must therefore ask this before it disconnects.
    steps.isConnected = [this] { return state.isConnected && connection(); };
    steps.disconnect = [this] { return connection()->disconnect(); };
    steps.cleanUp = [this] { cleanUpForModeChange(); };
    const HomeScreenTimings& t = m_services.timings;
    // The values are matched to the fields by position: step, save limit, disconnect limit,
    // emergency closing of the saving dialog.
    m_modeChange = std::make_unique<ModeChangeFlow>(std::move(steps),
        ModeChangeFlow::Timings {
            t.modeChangeStep, t.modeChangeSaveLimit, t.disconnectLimit, t.savingDialogEmergency });
    connect(m_modeChange.get(), &ModeChangeFlow::savingDialogRequested, this,
        &HomeScreenController::savingDialogRequested);
    connect(m_modeChange.get(), &ModeChangeFlow::savingDialogDismissed, this,
        &HomeScreenController::savingDialogDismissed);
    connect(m_modeChange.get(), &ModeChangeFlow::navigateHome, this, &HomeScreenController::navigateHome);
    connect(m_modeChange.get(), &ModeChangeFlow::navigateToMatchSelection, this,
        &HomeScreenController::navigateToMatchSelection);
    connect(m_modeChange.get(), &ModeChangeFlow::snackBar, this, &HomeScreenController::snackBar);
    connect(m_modeChange.get(), &ModeChangeFlow::changed, this, &HomeScreenController::requestUpdate);
}

// A shot goes from the link through the intake and the recorder to the saver; the flows report
// back by signals and none of them crosses the controller.
void HomeScreenController::createShotRoad()
{
    // Ties the mode hooks to this screen once, so the flows below can call them without knowing
    // the controller.
    m_boundHooks = std::make_unique<BoundModeHooks>(*m_modeHooks, *this);
    SoloTargetLink& link = *m_targetLink;
    const auto log = [&link](const QString& text) { link.appendTargetLog(text); };
    // The flows get references to the parts made so far, and each later one builds on earlier
    // ones: the completion takes the phase timer, and the intake takes the recorder, the
    // completion and the saver.
    const SoloFlowParts flow { m_match, *m_boundHooks, *m_controllers, m_services.announcer };
    m_phaseTimer = std::make_unique<PhaseTimer>(flow);
    m_shotRecorder = std::make_unique<ShotRecorder>(flow);
    m_shotRecorder->setHeadband(m_headband);
    m_matchCompletion = std::make_unique<MatchCompletion>(
        m_match, *m_boundHooks, *m_phaseTimer, m_services.flowRecords, m_services.announcer);
    m_shotIntake = std::make_unique<ShotIntake>(ShotIntake::Road { m_match, *m_boundHooks, *m_controllers,
        link, *m_shotRecorder, *m_matchCompletion, *m_sessionSaver, m_services.flowRecords });
    // All four flows get the same set of timings, so their delays stay consistent with one
    // another.
    m_shotIntake->setTimings(m_services.flowTimings);
    m_shotRecorder->setTimings(m_services.flowTimings);
    m_phaseTimer->setTimings(m_services.flowTimings);
    m_matchCompletion->setTimings(m_services.flowTimings);

    MatchCompletion* completion = m_matchCompletion.get();
    // Time running out and a filled match end in the same handler. Both signals are connected with
    // the completion as their context, so neither can reach it after it has been destroyed.
    const auto complete = [completion] { completion->handleMatchComplete(); };
    connect(m_phaseTimer.get(), &PhaseTimer::matchTimeUp, completion, complete);
    connect(
        m_phaseTimer.get(), &PhaseTimer::matchPhaseBegan, m_shotRecorder.get(), &ShotRecorder::hideBarsOnce);
    connect(m_shotRecorder.get(), &ShotRecorder::matchFilled, completion, complete);
    SessionSaver* saver = m_sessionSaver.get();
    connect(
        m_phaseTimer.get(), &PhaseTimer::saveRequested, this, [saver] { saver->saveSessionInBackground(); });
    connect(m_phaseTimer.get(), &PhaseTimer::logLine, &link, log);
    connect(m_shotRecorder.get(), &ShotRecorder::logLine, &link, log);
    connect(m_matchCompletion.get(), &MatchCompletion::logLine, &link, log);
    connect(m_shotIntake.get(), &ShotIntake::logLine, &link, log);
    ShotIntake* intake = m_shotIntake.get();
    // The intake is the connection's context, so shots stop arriving when it is destroyed, even if
    // the link lives longer.
    connect(&link, &SoloTargetLink::shotReceived, intake,
        [intake](const training::Shot& shot, const ShotOrigin& origin) { intake->handleShot(shot, origin); });
}

// The course over the link reports its phases and series ends to the screen's course flow.
void HomeScreenController::createCourse25m()
{
    // Sessions without a course get no flow, so m_course25mFlow stays null and its users must
    // check it.
    if (!course25m()) {
        return;
    }
    MatchCompletion* completion = m_matchCompletion.get();
    m_course25mFlow = std::make_unique<Course25mFlow>(
        m_match, *course25m(), m_services.announcer, [completion] { completion->handleMatchComplete(); },
        m_services.cueSounds);
    Course25mFlow* flow = m_course25mFlow.get();
    // Three answers are possible: nothing when the event is not a 25 m one, the series' own limit
    // when it is positive, and otherwise a number too high to be reached. A limit of 5 gives 5, a
    // limit of 0 gives 999999.
    m_shotRecorder->setCourseShotLimit([flow]() -> std::optional<int> {
        if (!flow->is25mEvent()) {
            return std::nullopt;
        }
        // Free practice has no series limit.
        const int limit = flow->seriesShotLimit();
        return limit > 0 ? limit : 999999;
    });
    m_shotRecorder->setCourseSighting([flow] { return flow->is25mEvent() && flow->course().sightingActive; });
    // The course calls back into the flow through a plain pointer, so the flow must stay alive for
    // as long as these hooks can be called.
    course25m()->setScreenHooks([flow](target::CompetitionPhase25m phase) { flow->on25mPhaseChanged(phase); },
        [flow] { flow->complete25mStage(); });
}

void HomeScreenController::createTrainingAids()
{
    SoloTrainingAids::Parts parts { state, *m_targetLink, *m_profileSettings, *m_phaseTimer, *m_serviceHooks,
        [this] { return isShown(); }, [this] { requestUpdate(); } };
    const HomeScreenTimings& t = m_services.timings;
    // Made before the hardware sync, which keeps a reference to it.
    m_trainingAids = std::make_unique<SoloTrainingAids>(
        std::move(parts), SoloTrainingAids::Timings { t.trainingProgrammesOff, t.followThroughRestore });
    SoloHardwareSync::Parts sync { state, *m_targetLink, *m_trainingAids,
        m_services.connectionServices.firmwareUpdate, [this] { return isShown(); },
        [this] { requestUpdate(); } };
    m_hardwareSync = std::make_unique<SoloHardwareSync>(std::move(sync), t.hardwareSync);
    connect(m_targetLink.get(), &SoloTargetLink::linkChanged, m_hardwareSync.get(), [this] {
        // linkChanged reports more than a loss, so the sync is told only when the state and the
        // connection itself both say that there is no link.
        if (!state.isConnected && !(connection() && connection()->isConnected())) {
            m_hardwareSync->onDisconnected();
        }
    });
}

HomeScreenController::~HomeScreenController()
{
    // Covers an owner that destroys the screen without disposing of it first; after an explicit
    // disposal this is skipped.
    if (!m_disposed) {
        disposeHomeScreen();
    }
    // The link's last callbacks find the screen disposed but still whole.
    m_targetLink.reset();
}

SoloFinalsController* HomeScreenController::finalsController() const
{
    return m_controllers->finals();
}

SoloRifle3PController* HomeScreenController::rifle3PController() const
{
    return m_controllers->rifle3P();
}

SoloRifle3PFinalsController* HomeScreenController::rifle3PFinalsController() const
{
    return m_controllers->rifle3PFinals();
}

// ---- Start-up ---------------------------------------------------------------------------------

void HomeScreenController::initHomeScreen()
{
    // A second call must not create another session id or connect the application's signals twice.
    if (m_initialised) {
        return;
    }
    m_initialised = true;

    // Lifecycle observer and the remote keys.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // A process with a plain QCoreApplication has no application states to follow, so the
        // pause and resume handling is left out there.
        QObject::connect(
            app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
                // Every state other than active counts as a pause, including the inactive state of
                // a window that has merely lost focus. A session may therefore be saved many times
                // in ordinary desktop use.
                if (s == Qt::ApplicationActive) {
                    handleApplicationResumed();
                } else {
                    handleApplicationPaused();
                }
            });
    }
    createRemoteSwitch();

    state.tabata = TabataState {};
    state.headerValue = 1.0;
    state.targetType = targetTypeForPreset(preset());

    if (!m_resumeSession) {
        // The id is set before the match state is prepared and the metadata is created, so the new
        // session has its identity from the start.
        state.sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        state.needsSave = true;
        initializeMatchState();
        state.showSightingShots = true;
        announceWelcome();
    } else {
        state.restoredFromSession = true;
        // Runs up to its first wait now; the rest of the start-up is done before it goes on.
        initializeFromSession(*m_resumeSession);
    }

    debugPrint(QStringLiteral("🎯 Initializing PageController: initialPage=%1 (series %2, hasSighting=%3)")
                   .arg(initialSeriesPage())
                   .arg(state.currentSeriesIndex + 1)
                   .arg(initialSeriesPage() != state.currentSeriesIndex ? QStringLiteral("true")
                                                                        : QStringLiteral("false")));
    m_match.createSessionMetadata(m_resumeSession);

    const std::optional<EventType> playersEvent = playerEvent();
    // Needs both the three-position rifle event and a finals mode. Such a final does not go
    // through initializeFinalsState below; only its sighting display is switched on here.
    state.isRifle3PFinals = playersEvent == EventType::rifle3P50m && training::isFinalsMode(mode());

    if (training::isFinalsMode(mode())) {
        // A failure here is logged and start-up goes on, so the screen still opens, without a
        // working finals controller.
        try {
            m_controllers->createFinals(*m_modeHooks, *this);
            if (finalsController() && !state.isRifle3PFinals) {
                // It enters its sighting once it is attached: entering it here too spoke the
                // sighting line twice.
                state.showSightingShots = true;
                initializeFinalsState();
            } else if (state.isRifle3PFinals) {
                state.showSightingShots = true;
            }
        } catch (const std::exception& e) {
            logError(QStringLiteral("Error creating the finals controller: ") + errorText(e));
        }
    }

    if (!m_resumeSession && (state.phase == MatchPhase::preparation || state.phase == MatchPhase::sighting)) {
        // Queued so that the jump arrives after start-up has returned to the event loop. The
        // conditions are checked again then, because the screen may have been closed or sighting
        // hidden in the meantime.
        QTimer::singleShot(0, this, [this]() {
            if (isShown() && state.showSightingShots) {
                Q_EMIT seriesPagerJumpRequested(0);
            }
        });
    }

    m_sessionSaver->startAutoSave();

    if (m_serviceHooks->headbandConnected() && !state.sessionId.isEmpty()) {
        m_serviceHooks->startTrainingBiometrics(state.sessionId,
            state.selectedPlayer ? std::optional<QString>(state.selectedPlayer->id) : std::nullopt);
    }

    // The link is started first, and the course flow is set up on whatever course is available
    // after that.
    m_targetLink->start();
    createCourse25m();
    requestUpdate();
    // Connecting waits for the event loop as well, and is dropped if a target has been connected
    // by then.
    QTimer::singleShot(0, this, [this]() {
        if (isShown() && state.autoConnect && !state.isConnected) {
            connectByMode();
        }
    });

    state.decimalScoring = decimalScoringFor(preset(), playerEvent());

    state.seriesPageIndex = state.currentSeriesIndex;
    state.selectedPlayer = m_match.presetPlayer();
    if (state.selectedPlayer) {
        // Records are loaded by player and event; a session without an event asks with an empty
        // event name.
        const QString eventName = event() ? training::valueName(*event()) : QString();
        if (m_services.flowRecords) {
            m_services.flowRecords->loadPerformanceRecords(state.selectedPlayer->id, eventName);
        }
    }

    // The mode is started before the event detection and the three-position set-up, which both run
    // on the state and hooks prepared up to here.
    startMode();
    m_modeHooks->detect25mEvent(*this);
    if (m_course25mFlow) {
        m_course25mFlow->detect25mEvent();
    }
    m_controllers->createThreePositions(*m_modeHooks, *this, playerEvent());

    if (state.selectedPlayer) {
        QTimer::singleShot(0, this, [this]() {
            if (isShown()) {
                refreshPlayer();
            }
        });
    }
    requestUpdate();
}

void HomeScreenController::createRemoteSwitch()
{
    // The remote keys work whatever the voice switch's preference; it decides only the listening.
    if (!m_services.preferences || !m_services.recogniser) {
        // m_remoteSwitch stays null without preferences or a recogniser, and disposal checks for
        // that.
        return;
    }
    try {
        m_remoteSwitch = makeSoloRemoteSwitch(*this, *m_services.preferences, *m_services.recogniser);
        state.voiceSwitchEnabled = m_remoteSwitch->voiceSwitchEnabled();
        if (QCoreApplication::instance()) {
            // Installed on the application rather than on one widget, so the remote's keys are
            // seen whichever object has the focus. Disposal has to remove the filter again.
            QCoreApplication::instance()->installEventFilter(m_remoteSwitch.get());
        }
    } catch (const std::exception& e) {
        logError(QStringLiteral("Error creating the remote switch: ") + errorText(e));
    }
}

void HomeScreenController::announceWelcome()
{
    audio::AnnouncementService* speaker = announcer();
    // The welcome is optional: a missing or muted announcer skips it without an error.
    if (speaker == nullptr || !speaker->enabled()) {
        return;
    }
    const training::SessionTimingPreset& p = preset();
    // A preset without a player, or with an unnamed one, is greeted with a general name, so the
    // sentence never has a gap.
    const QString name = p.player && !p.player->name.isEmpty() ? p.player->name : QStringLiteral("Shooter");
    // An empty value tells the announcer that there is no sighting time, which differs from a
    // sighting time of zero.
    const std::optional<std::chrono::milliseconds> sighting
        = p.includeSighting ? std::optional<std::chrono::milliseconds>(p.sightingDuration) : std::nullopt;
    speaker->announceMatchWelcome(
        p.matchDuration, training::matchModeShortLabel(p.mode), name, sighting, p.shotCount);
}

void HomeScreenController::initializeMatchState()
{
    // The match asks for the time of a phase through this callback, so the durations stay with the
    // mode controllers. The clock starts only once the phases and series exist.
    m_match.startNewMatch([this](MatchPhase phase) { return matchTimeFor(phase); });
    m_phaseTimer->startClockTicker();
    requestUpdate();
    logLine(QStringLiteral("Match initialized: %1, phase=%2, %3 series, %4 shots")
                .arg(training::valueName(mode()), training::valueName(state.phase))
                .arg(state.series.size())
                .arg(preset().shotCount));
}

void HomeScreenController::startMode()
{
    // Modes without an entry in the table need no start and leave here. For the others, the entry
    // names a flag in the state and a hook to call, so a new mode needs only a new entry.
    const SoloModeStart* start = soloModeStartFor(mode());
    if (!start) {
        return;
    }
    // Set before the hook runs, so the hook already finds its mode switched on. It stays set if
    // the hook throws, because the failure below is only logged.
    state.*start->flag = true;
    logLine(QString::fromUtf8(start->text));
    try {
        (m_modeHooks->*start->start)(*this);
    } catch (const std::exception& e) {
        logError(QStringLiteral("Error starting the mode: ") + errorText(e));
    }
}

std::chrono::seconds HomeScreenController::matchTimeFor(MatchPhase phase) const
{
    return m_controllers->matchTimeFor(phase);
}

// The session is taken by value so that it lives in the coroutine's frame: the hooks fill it
// through a reference across a wait, and the original could change or vanish meanwhile.
QCoro::Task<> HomeScreenController::initializeFromSession(training::Session session)
{
    try {
        // Losing the headband values must not cost the session: an error is logged and the restore
        // continues with the shots as they are.
        co_await m_serviceHooks->reattachShotReadings(session);
    } catch (const std::exception& e) {
        logError(QStringLiteral("Error initializing from session: ") + errorText(e));
    }
    // The screen can be destroyed while the restore waits on the store. The pointer then turns
    // null, and no member may be touched afterwards.
    QPointer<HomeScreenController> self(this);
    co_await m_restore->restore(std::move(session));
    if (self) {
        co_await offerHeldZeroReviews();
    }
}

QCoro::Task<> HomeScreenController::offerHeldZeroReviews()
{
    // An own reference keeps the records alive until the read has finished, even if the screen and
    // its services go first.
    const std::shared_ptr<SoloFlowRecords> records = m_services.flowRecords;
    if (!records || state.sessionId.isEmpty()) {
        co_return;
    }
    QPointer<HomeScreenController> self(this);
    QList<SoloFlowRecords::HeldZero> held;
    try {
        held = co_await records->heldZeroReviews(state.sessionId);
    } catch (const std::exception& e) {
        if (self) {
            logError(QStringLiteral("Error reading the held zero reviews: ") + errorText(e));
        }
        co_return;
    }
    // The order matters: isShown() may be called only once self has shown that the screen still
    // exists.
    if (!self || !isShown()) {
        co_return;
    }
    for (const SoloFlowRecords::HeldZero& zero : held) {
        // Rebuilds the held zero as a shot at its stored place. Both scores are 0, and the time is
        // that of the resume, since the held entry's time is not carried over here.
        training::Shot shot;
        shot.x = zero.x;
        shot.y = zero.y;
        shot.score = 0;
        shot.decimalScore = 0.0;
        shot.timestamp = QDateTime::currentDateTime();
        ShotOrigin origin;
        // Ties the shot to the review row that already exists, which sets it apart from a new shot
        // coming from the target.
        origin.heldReviewRow = zero.rowId;
        // The intake takes them one after another, each with its own review.
        m_shotIntake->handleShot(shot, origin);
    }
}

// There is no wait inside, so the whole body has run by the time the call returns, and start-up
// can rely on the finals phase being set.
QCoro::Task<> HomeScreenController::initializeFinalsState()
{
    try {
        if (state.sessionId.isEmpty()) {
            logError(QStringLiteral("Cannot initialize finals state - session ID is empty"));
            co_return;
        }
        if (!isShown() || !finalsController()) {
            co_return;
        }
        // The controller has to know its screen before it changes phase, because entering the
        // phase already acts on that screen.
        finalsController()->attach(*this);
        finalsController()->moveToPhase(FinalsPhase::sighting);
        // Asks the controller where it ended up instead of assuming the move succeeded; only a
        // final that really is in sighting shows the sighting page.
        if (finalsController()->phase() == FinalsPhase::sighting) {
            state.showSightingShots = true;
            requestUpdate();
            QTimer::singleShot(0, this, [this]() {
                if (isShown()) {
                    Q_EMIT seriesPagerJumpRequested(0);
                }
            });
        }
    } catch (const std::exception& e) {
        logError(QStringLiteral("Error initializing finals state: ") + errorText(e));
    }
}

// ---- Leaving ----------------------------------------------------------------------------------

QList<MatchMode> HomeScreenController::offeredModes() const
{
    return offeredModesFor(preset(), playerEvent());
}

void HomeScreenController::showChangeMatchModeDialog()
{
    if (isShown()) {
        Q_EMIT changeMatchModeDialogRequested();
    }
}

void HomeScreenController::chooseModeChange(bool goHome, std::optional<MatchMode> targetMode)
{
    m_modeChange->choose(goHome, targetMode);
}

bool HomeScreenController::savingDialogShown() const
{
    return m_modeChange->savingDialogShown();
}

QCoro::Task<> HomeScreenController::changeMode(bool goHome, std::optional<MatchMode> targetMode)
{
    co_await m_modeChange->run(goHome, targetMode);
}

void HomeScreenController::cleanUpForModeChange()
{
    // Holds the first failure back so that the later steps still run: an error while stopping the
    // timers must not leave the target connected.
    QString failure;
    try {
        stopScreenTimers();
        m_controllers->disposeFinals();
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    m_targetLink->closeLog();
    try {
        // Errors here and in the disconnection below are swallowed, since neither should keep the
        // other steps from running or hide the failure already noted.
        m_phaseTimer->stopTabataTick();
    } catch (...) {
    }
    try {
        disposeConnection();
    } catch (...) {
    }
    // Reported only after the connection has been shut down. Just the text survives; the type of
    // the original exception is lost.
    if (!failure.isEmpty()) {
        throw std::runtime_error(failure.toStdString());
    }
}

void HomeScreenController::confirmResetMatch()
{
    // Only asks the view to confirm. The shots are cleared when resetMatch is called.
    if (isShown()) {
        Q_EMIT resetConfirmationRequested();
    }
}

void HomeScreenController::resetMatch()
{
    // A pending move to the next series would put the first shot after the reset there.
    m_shotRecorder->setNextSeriesIndex(0);
    // The match stays in its current phase and gets that phase's full time again.
    m_match.clearShots(matchTimeFor(state.phase));
    requestUpdate();

    const QString text = QStringLiteral("Match has been reset");
    if (m_services.announcer) {
        m_services.announcer->announce(text);
    }
    appendTargetLog(text);
}

// Runs on a mode change and again on disposal, so each of these calls must tolerate being repeated
// on timers that have already stopped.
void HomeScreenController::stopScreenTimers()
{
    m_sessionSaver->stopAutoSave();
    m_phaseTimer->cancelTimers();
    m_shotIntake->cancelTimers();
    m_shotRecorder->cancelTimers();
    m_matchCompletion->cancelTimers();
    m_hardwareSync->cancelTimers();
}

void HomeScreenController::disposeConnection()
{
    m_targetLink->shutDown();
}

void HomeScreenController::disposeHomeScreen()
{
    if (m_disposed) {
        return;
    }
    // Set before any teardown, so a call that comes back in while the parts are being stopped
    // returns at once, and so does the destructor's check.
    m_disposed = true;
    logLine(QStringLiteral("Starting disposal"));
    if (m_services.announcer) {
        m_services.announcer->stop();
    }
    // The parts are marked as hidden before anything is stopped, so late callbacks from the timers
    // or the link find them no longer shown.
    m_match.setShown(false);
    m_targetLink->setShown(false);
    m_profileSettings->setShown(false);
    try {
        if (!state.sessionId.isEmpty()) {
            m_serviceHooks->stopTrainingBiometrics(state.sessionId);
        }
        if (auto* app = QCoreApplication::instance()) {
            // Cuts every connection from the application to this object, so no later state change
            // starts a save or a reconnect on a disposed screen.
            QObject::disconnect(app, nullptr, this, nullptr);
        }
        if (m_remoteSwitch) {
            if (QCoreApplication::instance()) {
                // The filter goes before the switch is disposed, so no key event can reach it half
                // torn down.
                QCoreApplication::instance()->removeEventFilter(m_remoteSwitch.get());
            }
            m_remoteSwitch->dispose();
        }
        // Timers and flows stop before the link is shut down, so none of them fires into a closed
        // connection. The finals are disposed before the controllers are released.
        stopScreenTimers();
        m_modeChange->cancel();
        m_modeHooks->cancelModeTimers(*this);
        disposeConnection();
        m_targetLink->closeLog();
        m_phaseTimer->stopTabataTick();
        m_controllers->disposeFinals();
        m_modeChange->closeSavingDialog();
        m_controllers->release();
    } catch (const std::exception& e) {
        // An exception skips the steps left in the block, but the owner still gets disposed()
        // below and is not left waiting.
        logError(QStringLiteral("Error during disposal: ") + errorText(e));
    }
    logLine(QStringLiteral("Disposal complete"));
    Q_EMIT disposed();
}

// ---- Application lifecycle --------------------------------------------------------------------

void HomeScreenController::handleApplicationPaused()
{
    if (!isShown()) {
        return;
    }
    logLine(QStringLiteral("App entering background - forcing session save"));
    // Started in the background because the system may suspend the application soon; the handler
    // itself does not wait for the result.
    saveSessionInBackground();
    players::startAutoBackup(m_services.players, m_services.autoBackup ? m_services.autoBackup() : nullptr);
    // The screen's own hooks do nothing, so reading all players for them would be wasted work.
    if (m_services.players && !m_ownServiceHooks) {
        SoloServiceHooks* hooks = m_serviceHooks;
        // With this as the context, the callback is dropped if the screen is destroyed before the
        // players have been read.
        QCoro::connect(m_services.players->getAllPlayers(), this,
            [hooks](const QList<players::Player>& all) { hooks->backupPlayers(all); });
    }
}

void HomeScreenController::handleApplicationResumed()
{
    // Coming back to the foreground reconnects only when automatic connection is on and the link
    // has gone; a live connection is left alone.
    if (isShown() && state.autoConnect && !state.isConnected) {
        connectByMode();
    }
}

} // namespace tarvex::solo

#include "moc_home_screen_controller.cpp"
