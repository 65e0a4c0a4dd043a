#include "solo/screen/home_screen_controller.h"

#include "audio/announcement_service.h"
#include "audio/remote_switch_controller.h"
#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "platform/network_environment.h"
#include "platform/preference_store.h"
#include "players/player_repository.h"
#include "shell/service_locator.h"
#include "solo/screen/match_completion.h"
#include "solo/screen/phase_timer.h"
#include "solo/screen/player_preference_lookups.h"
#include "solo/screen/shot_intake.h"
#include "solo/screen/shot_recorder.h"
#include "solo/screen/solo_mode_hooks.h"
#include "solo/screen/solo_service_hooks.h"
#include "solo/screen/solo_store.h"
#include "solo/screen/time_limit.h"
#include "target/course_25m.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"
#include "target/training_event_handler.h"
#include "training/event_rules.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHostAddress>
#include <QMetaMethod>
#include <QTimer>
#include <QUuid>

#include <QCoroSignal>
#include <QCoroTimer>

#include <algorithm>
#include <exception>
#include "platform/error_text.h"

namespace tarvex::solo
{

using training::EventType;
using training::MatchMode;
using training::MatchPhase;
using namespace std::chrono_literals;

namespace
{

const QString kHomeScreenControllerTag = QStringLiteral("HomeScreen");
const QString kPracticePlayerId = QStringLiteral("practice");
const QString kDefaultTargetHost = QStringLiteral("192.168.109.109");

void logLine(const QString& message, LogLevel level = LogLevel::info)
{
    AppLogger::log(message, kHomeScreenControllerTag, level);
}

void logError(const QString& message)
{
    AppLogger::log(message, kHomeScreenControllerTag, LogLevel::error);
}


qint64 wholeSeconds(std::chrono::milliseconds duration)
{
    return std::chrono::duration_cast<std::chrono::seconds>(duration).count();
}

Json errorData(const QString& error)
{
    Json data = Json::object();
    data["error"] = error;
    return data;
}

bool isLoopbackHost(const QString& host)
{
    if (host == QLatin1String("localhost")) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The pause of the flows' fixed waits; a timer of its own, so it ends even when the screen goes.
QCoro::Task<> pause(std::chrono::milliseconds duration)
{
    co_await QCoro::sleepFor(duration);
}

} // namespace

// Everything one save writes, copied from the screen when the save starts, so a save that goes on
// after the screen went away neither reads freed memory nor loses the last shots.
struct HomeScreenController::SaveSnapshot {
    training::Session session;
    std::optional<Json> finalsState;
    std::optional<Json> threePositionState;
    training::SessionMetadata metadata;
    Json attemptData;
    // Only hooks that outlive the screen; the screen's own no-op hooks are left out.
    SoloServiceHooks* hooks = nullptr;
    std::chrono::milliseconds writeLimit { 5000 };
};

HomeScreenController::HomeScreenController(training::SessionTimingPreset preset,
    std::optional<training::Session> resumeSession, HomeScreenServices services, QObject* parent)
    : QObject(parent)
    , m_preset(std::move(preset))
    , m_resumeSession(std::move(resumeSession))
    , m_services(std::move(services))
{
    if (m_services.modeHooks) {
        m_modeHooks = m_services.modeHooks;
    } else {
        m_ownModeHooks = std::make_unique<SoloModeHooks>();
        m_modeHooks = m_ownModeHooks.get();
    }
    if (m_services.serviceHooks) {
        m_serviceHooks = m_services.serviceHooks;
    } else {
        m_ownServiceHooks = std::make_unique<SoloServiceHooks>();
        m_serviceHooks = m_ownServiceHooks.get();
    }
    state.selectedPlayer = presetPlayer();

    m_shotIntake = std::make_unique<ShotIntake>(*this);
    m_shotRecorder = std::make_unique<ShotRecorder>(*this);
    m_phaseTimer = std::make_unique<PhaseTimer>(*this);
    m_matchCompletion = std::make_unique<MatchCompletion>(*this);
    m_shotIntake->setTimings(m_services.flowTimings);
    m_shotRecorder->setTimings(m_services.flowTimings);
    m_phaseTimer->setTimings(m_services.flowTimings);
    m_matchCompletion->setTimings(m_services.flowTimings);

    m_autoSaveTimer.setInterval(m_services.timings.autoSave);
    QObject::connect(&m_autoSaveTimer, &QTimer::timeout, this, [this]() { saveSessionInBackground(); });
    m_emergencyTimer.setSingleShot(true);
    m_emergencyTimer.setInterval(m_services.timings.savingDialogEmergency);
    QObject::connect(&m_emergencyTimer, &QTimer::timeout, this, [this]() {
        try {
            if (m_savingDialogShown) {
                closeSavingDialog();
            }
        } catch (const std::exception& e) {
            logError(QStringLiteral("Emergency dialog cleanup error: ") + errorText(e));
        }
    });
}

HomeScreenController::~HomeScreenController()
{
    if (!m_disposed) {
        disposeHomeScreen();
    }
    // Its last callbacks find the screen disposed but still whole; the connection flow goes first,
    // as it works on the link.
    m_soloConnection.reset();
    m_connection.reset();
}

std::optional<players::Player> HomeScreenController::presetPlayer() const
{
    if (!m_preset.player) {
        return std::nullopt;
    }
    return *m_preset.player;
}

std::optional<EventType> HomeScreenController::event() const
{
    if (m_preset.eventType) {
        return m_preset.eventType;
    }
    return playerEvent();
}

std::optional<EventType> HomeScreenController::playerEvent() const
{
    if (!m_preset.player) {
        return std::nullopt;
    }
    return players::primaryEventType(*m_preset.player);
}

bool HomeScreenController::isMatchTypeMode() const
{
    return m_preset.mode == MatchMode::match40 || m_preset.mode == MatchMode::match60
        || training::isFinalsMode(m_preset.mode);
}

void HomeScreenController::requestUpdate()
{
    Q_EMIT changed();
}

// ---- Start-up ---------------------------------------------------------------------------------

void HomeScreenController::initHomeScreen()
{
    if (m_initialised) {
        return;
    }
    m_initialised = true;

    // Lifecycle observer and the remote keys.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(
            app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
                if (s == Qt::ApplicationActive) {
                    handleApplicationResumed();
                } else {
                    handleApplicationPaused();
                }
            });
    }
    // The remote keys work whatever the voice switch's preference; it decides only the listening.
    if (m_services.preferences && m_services.recogniser) {
        try {
            audio::RemoteSwitchScreen screen;
            screen.isShown = [this]() { return m_shown; };
            screen.isSightingPeriod = [this]() { return state.phase == MatchPhase::sighting; };
            screen.shotCount = [this]() {
                int count = 0;
                for (const training::Series& series : state.series) {
                    count += static_cast<int>(series.shots.size() + series.sightingShots.size());
                }
                return count;
            };
            screen.startMatch = [this]() {
                if (state.phase == MatchPhase::sighting) {
                    m_phaseTimer->advancePhase();
                }
            };
            screen.speak = [this](const QString& text) {
                if (m_services.announcer) {
                    m_services.announcer->announce(text);
                }
            };
            screen.appendTargetLog = [this](const QString& line) { appendTargetLog(line); };
            screen.rebuild = [this]() { requestUpdate(); };
            m_remoteSwitch = std::make_unique<audio::RemoteSwitchController>(
                std::move(screen), *m_services.preferences, *m_services.recogniser);
            m_remoteSwitch->loadVoiceSwitch();
            state.voiceSwitchEnabled = m_remoteSwitch->voiceSwitchEnabled();
            if (QCoreApplication::instance()) {
                QCoreApplication::instance()->installEventFilter(m_remoteSwitch.get());
            }
        } catch (const std::exception& e) {
            logError(QStringLiteral("Error creating the remote switch: ") + errorText(e));
        }
    }

    state.tabata = TabataState {};
    state.headerValue = 1.0;
    setTargetTypeFromPreset();

    if (!m_resumeSession) {
        state.sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        state.needsSave = true;
        initializeMatchState();
        state.showSightingShots = true;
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
    createSessionMetadata(m_resumeSession);

    const std::optional<EventType> playersEvent = playerEvent();
    state.isRifle3PFinals = playersEvent == EventType::rifle3P50m && training::isFinalsMode(m_preset.mode);

    if (training::isFinalsMode(m_preset.mode)) {
        try {
            m_finalsController = m_modeHooks->createFinalsController(*this);
            if (m_finalsController && !state.isRifle3PFinals) {
                m_finalsController->moveToPhase(FinalsPhase::sighting);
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
        QTimer::singleShot(0, this, [this]() {
            if (m_shown && state.showSightingShots) {
                Q_EMIT seriesPagerJumpRequested(0);
            }
        });
    }

    m_autoSaveTimer.start();

    if (m_serviceHooks->headbandConnected() && !state.sessionId.isEmpty()) {
        m_serviceHooks->startTrainingBiometrics(state.sessionId,
            state.selectedPlayer ? std::optional<QString>(state.selectedPlayer->id) : std::nullopt);
    }

    createConnection();
    loadConnectionPreferences();
    requestUpdate();
    QTimer::singleShot(0, this, [this]() {
        if (m_shown && state.autoConnect && !state.isConnected) {
            connectByMode();
        }
    });

    setDecimalScoring();

    state.seriesPageIndex = state.currentSeriesIndex;
    state.selectedPlayer = presetPlayer();
    if (state.selectedPlayer) {
        const QString eventName = event() ? training::valueName(*event()) : QString();
        m_serviceHooks->loadForPlayer(state.selectedPlayer->id, eventName);
    }

    startMode();
    m_modeHooks->detect25mEvent(*this);
    setUpThreePositions();

    if (state.selectedPlayer) {
        QTimer::singleShot(0, this, [this]() {
            if (m_shown) {
                refreshPlayer();
            }
        });
    }
    requestUpdate();
}

void HomeScreenController::setTargetTypeFromPreset()
{
    using training::TargetType;
    if (!m_preset.eventType) {
        state.targetType = (!m_preset.player || m_preset.player->isAirPistol) ? TargetType::airPistol
                                                                              : TargetType::airRifle;
        return;
    }
    switch (*m_preset.eventType) {
    case EventType::airPistol10m:
        state.targetType = TargetType::airPistol;
        break;
    case EventType::airRifle10m:
        state.targetType = TargetType::airRifle;
        break;
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        state.targetType = TargetType::smallbore;
        break;
    default:
        state.targetType = TargetType::custom;
        break;
    }
}

void HomeScreenController::initializeMatchState()
{
    const MatchMode mode = m_preset.mode;
    if (training::isFinalsMode(mode)) {
        state.phase = MatchPhase::match;
        state.timeLeft = 0s;
    } else if (mode == MatchMode::practice) {
        state.phase = MatchPhase::match;
        state.timeLeft = 0s;
        state.elapsed = 0s;
        state.isPaused = false;
    } else {
        state.phase = m_preset.includeSighting ? MatchPhase::sighting : MatchPhase::match;
        state.timeLeft = matchTimeFor(state.phase);
    }
    state.startTime = QDateTime::currentDateTime();
    state.elapsed = 0s;
    state.shotsRemaining = m_preset.shotCount;

    int seriesCount = 6;
    if (event() == EventType::rifle3P50m) {
        if (mode == MatchMode::practice) {
            seriesCount = 6;
        } else if (training::isFinalsMode(mode)) {
            seriesCount = 5;
        } else {
            seriesCount = m_preset.shotCount / 10;
        }
    } else if (mode == MatchMode::match40) {
        seriesCount = 4;
    } else if (training::isFinalsMode(mode)) {
        seriesCount = 9;
    }
    state.series.clear();
    for (int i = 0; i < seriesCount; ++i) {
        training::Series series;
        series.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        series.sessionId = state.sessionId;
        series.index = i;
        state.series.append(series);
    }
    state.currentSeriesIndex = 0;
    m_phaseTimer->startClockTicker();
    requestUpdate();
    logLine(QStringLiteral("Match initialized: %1, phase=%2, %3 series, %4 shots")
                .arg(training::valueName(mode), training::valueName(state.phase))
                .arg(state.series.size())
                .arg(m_preset.shotCount));
}

void HomeScreenController::createSessionMetadata(const std::optional<training::Session>& resume)
{
    training::SessionMetadata metadata;
    metadata.id = training::SessionMetadata::idForSession(state.sessionId);
    metadata.sessionId = state.sessionId;
    metadata.seriesCompleted = 0;
    metadata.shotsFired = 0;
    metadata.timeElapsed = 0;
    metadata.timeRemaining = static_cast<int>(
        resume ? wholeSeconds(resume->remainingTime) : static_cast<qint64>(state.timeLeft.count()));
    state.sessionMetadata = metadata;
}

int HomeScreenController::initialSeriesPage() const
{
    bool hasSighting = false;
    for (const training::Series& series : state.series) {
        if (!series.sightingShots.isEmpty()) {
            hasSighting = true;
            break;
        }
    }
    return state.currentSeriesIndex + ((state.showSightingShots && hasSighting) ? 1 : 0);
}

void HomeScreenController::setDecimalScoring()
{
    const std::optional<EventType> playersEvent = playerEvent();
    const bool finals = training::isFinalsMode(m_preset.mode);
    if (playersEvent == EventType::freePistol50m || (playersEvent == EventType::rifle3P50m && !finals)) {
        state.decimalScoring = false;
        return;
    }
    const std::optional<EventType> sessionEvent = m_preset.eventType ? m_preset.eventType : playersEvent;
    const bool airPistol
        = sessionEvent == EventType::airPistol10m || (m_preset.player && m_preset.player->isAirPistol);
    state.decimalScoring = airPistol ? finals : true;
}

void HomeScreenController::startMode()
{
    struct ModeStart {
        MatchMode mode;
        bool HomeScreenState::*flag;
        const char* text;
        void (SoloModeHooks::*start)(HomeScreenController&);
    };
    static const ModeStart starts[] = {
        { MatchMode::txAcademy, &HomeScreenState::isTXTrainerMode,
            "VE Divodavodo mode detected via TX Academy", &SoloModeHooks::initTxChallenger },
        { MatchMode::txSpread, &HomeScreenState::isTxSpread, "DI Vedevu mode detected",
            &SoloModeHooks::initTxSpread },
        { MatchMode::catchMe, &HomeScreenState::isCatchMe, "Zirav Ov mode detected",
            &SoloModeHooks::initCatchMe },
        { MatchMode::shadowMatch, &HomeScreenState::isShadowMatch, "Vidovu Rizod mode detected",
            &SoloModeHooks::initShadowMatch },
        { MatchMode::championshipSim, &HomeScreenState::isChampionshipSim, "Championship Sim mode detected",
            &SoloModeHooks::initChampSim },
        { MatchMode::rankMe, &HomeScreenState::isRankMe, "Zive Da mode detected",
            &SoloModeHooks::initRankMe },
        { MatchMode::txFinalsComp, &HomeScreenState::isTxFinalsComp, "TX Finals Competition mode detected",
            &SoloModeHooks::initTxFinals },
        { MatchMode::shadowFinals, &HomeScreenState::isShadowFinals, "Rizuro Vorize mode detected",
            &SoloModeHooks::initShadowFinals },
    };
    for (const ModeStart& start : starts) {
        if (start.mode != m_preset.mode) {
            continue;
        }
        state.*start.flag = true;
        logLine(QString::fromUtf8(start.text));
        try {
            (m_modeHooks->*start.start)(*this);
        } catch (const std::exception& e) {
            logError(QStringLiteral("Error starting the mode: ") + errorText(e));
        }
    }
}

void HomeScreenController::setUpThreePositions()
{
    const bool rifle3P = playerEvent() == EventType::rifle3P50m;
    state.isRifle3PMatch
        = rifle3P && m_preset.mode != MatchMode::practice && !training::isFinalsMode(m_preset.mode);
    try {
        if (state.isRifle3PMatch) {
            debugPrint(QStringLiteral("50m Rifle 3-Position event detected"));
            m_rifle3PController = m_modeHooks->createRifle3PController(*this, seriesShotCapacity());
        }
        if (state.isRifle3PFinals) {
            debugPrint(QStringLiteral("50m Rifle 3-Position FINALS detected"));
            m_rifle3PFinalsController = m_modeHooks->createRifle3PFinalsController(*this);
        }
    } catch (const std::exception& e) {
        logError(QStringLiteral("Error creating the three-positions controller: ") + errorText(e));
    }
}

// Shots per position of a three-positions match.
int HomeScreenController::seriesShotCapacity() const
{
    return std::clamp(m_preset.shotCount / 3, 10, 20);
}

std::chrono::seconds HomeScreenController::matchTimeFor(MatchPhase phase) const
{
    if (training::isFinalsMode(m_preset.mode)) {
        if (state.isRifle3PFinals && m_rifle3PFinalsController) {
            return m_rifle3PFinalsController->phaseTime();
        }
        if (m_finalsController) {
            return m_finalsController->phaseTime();
        }
        return 0s;
    }
    switch (phase) {
    case MatchPhase::preparation:
        return 60s;
    case MatchPhase::sighting:
        return 900s;
    case MatchPhase::complete:
        return 0s;
    case MatchPhase::match:
        break;
    }
    switch (m_preset.mode) {
    case MatchMode::practice:
        return 3600s;
    case MatchMode::match60:
    case MatchMode::match40:
        return std::chrono::duration_cast<std::chrono::seconds>(m_preset.matchDuration);
    default:
        return 4500s;
    }
}

void HomeScreenController::setCurrentSeriesIndex(int index)
{
    state.currentSeriesIndex = index;
    Q_EMIT currentSeriesChanged(index);
}

QCoro::Task<> HomeScreenController::refreshPlayer()
{
    QPointer<HomeScreenController> self(this);
    if (!state.selectedPlayer || !m_services.players) {
        if (state.selectedPlayer) {
            co_await loadProfileSettings(*state.selectedPlayer);
        }
        co_return;
    }
    const QString id = state.selectedPlayer->id;
    std::optional<players::Player> found;
    QString failure;
    try {
        const QList<players::Player> all = co_await m_services.players->getAllPlayers();
        for (const players::Player& player : all) {
            if (player.id == id) {
                found = player;
                break;
            }
        }
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (!self) {
        co_return;
    }
    if (!failure.isEmpty()) {
        logError(QStringLiteral("Error refreshing player: ") + failure);
        if (state.selectedPlayer) {
            co_await loadProfileSettings(*state.selectedPlayer);
        }
        co_return;
    }
    if (found) {
        state.selectedPlayer = found;
        if (m_shown) {
            requestUpdate();
        }
    }
    if (state.selectedPlayer) {
        co_await loadProfileSettings(*state.selectedPlayer);
    }
    if (self && m_shown) {
        requestUpdate();
    }
}

QCoro::Task<> HomeScreenController::loadProfileSettings(players::Player player)
{
    QPointer<HomeScreenController> self(this);
    try {
        if (m_services.announcer) {
            co_await m_services.announcer->applyPreferences(playerAnnouncementPreferences(player));
            if (!self) {
                co_return;
            }
        }
        co_await autoDisableTrainingOnProfileLoad(player);
    } catch (const std::exception& e) {
        if (self) {
            logError(QStringLiteral("Error loading profile settings: ") + errorText(e));
        }
    }
}

QCoro::Task<> HomeScreenController::autoDisableTrainingOnProfileLoad(players::Player player)
{
    QPointer<HomeScreenController> self(this);
    try {
        m_serviceHooks->syncPlayerHardwareSettings(*this);
        state.selectedPlayer = player;
        requestUpdate();
        appendTargetLog(QStringLiteral(">> Player profile loaded: ") + player.name);
        if (state.isConnected) {
            co_await pause(m_services.timings.profileTrainingOff);
            if (!self || !m_shown) {
                co_return;
            }
            m_serviceHooks->stopAllTrainingModes(*this);
        }
    } catch (const std::exception& e) {
        if (self) {
            logError(QStringLiteral("Error in _autoDisableTrainingOnProfileLoad: ") + errorText(e));
            appendTargetLog(QStringLiteral(">> Error applying profile training settings: ") + errorText(e));
        }
    }
}

// ---- Saving and restore -----------------------------------------------------------------------

HomeScreenController::SaveSnapshot HomeScreenController::snapshotForSave() const
{
    SaveSnapshot snapshot;
    const QString playerId = state.selectedPlayer ? state.selectedPlayer->id : kPracticePlayerId;
    const QDateTime now = QDateTime::currentDateTime();

    training::Session& session = snapshot.session;
    session.id = state.sessionId;
    session.playerId = playerId;
    session.matchType = m_preset.mode;
    session.targetType = state.targetType;
    session.status = state.phase == MatchPhase::complete ? QString(training::kSessionComplete)
                                                         : QString(training::kSessionInProgress);
    session.totalScore = state.totalScore;
    session.totalDecimalScore = state.totalDecimalScore;
    session.startTime = state.startTime;
    session.lastUpdated = now;
    session.duration = state.elapsed.count() != 0
        ? std::chrono::milliseconds(state.elapsed)
        : std::chrono::milliseconds(state.startTime.isValid() ? state.startTime.msecsTo(now) : 0);
    session.includedPrepTime = m_preset.includePreparation;
    session.includedSightingTime = m_preset.includeSighting;
    session.series = state.series;
    session.currentPhase = state.phase;
    session.remainingTime = state.timeLeft;
    session.shotsRemaining = state.shotsRemaining;
    session.isPaused = state.isPaused;

    if (training::isFinalsMode(m_preset.mode) && !state.isRifle3PFinals && m_finalsController) {
        Json finals = Json::object();
        finals["currentPhase"] = training::toStoredName(m_finalsController->phase());
        finals["timeLimit"] = static_cast<qint64>(state.timeLeft.count());
        finals["isComplete"] = m_finalsController->isComplete();
        finals["playerId"] = playerId;
        snapshot.finalsState = finals;
    }
    if (state.isRifle3PMatch && m_rifle3PController) {
        snapshot.threePositionState = m_rifle3PController->stateToMap();
    }

    training::SessionMetadata metadata = state.sessionMetadata;
    metadata.seriesCompleted = state.currentSeriesIndex;
    metadata.shotsFired = m_preset.shotCount - state.shotsRemaining;
    metadata.timeElapsed = static_cast<int>(state.elapsed.count());
    metadata.timeRemaining = static_cast<int>(state.timeLeft.count());
    snapshot.metadata = metadata;

    Json attempt = Json::object();
    attempt["phase"] = training::toStoredName(state.phase);
    attempt["shotsRemaining"] = state.shotsRemaining;
    attempt["seriesCount"] = static_cast<qint64>(state.series.size());
    attempt["totalScore"] = state.totalScore;
    snapshot.attemptData = attempt;

    snapshot.hooks = m_ownServiceHooks ? nullptr : m_serviceHooks;
    snapshot.writeLimit = m_services.timings.sessionWriteLimit;
    return snapshot;
}

QCoro::Task<> HomeScreenController::saveSessionState()
{
    if (state.sessionId.isEmpty() || !state.needsSave) {
        co_return;
    }
    if (!m_services.store) {
        co_return;
    }
    // From here on only the copy and the store are used: the screen may be gone when a write ends.
    co_await runSave(snapshotForSave(), m_services.store, QPointer<HomeScreenController>(this));
}

QCoro::Task<> HomeScreenController::runSave(
    SaveSnapshot snapshot, std::shared_ptr<SoloStore> store, QPointer<HomeScreenController> screen)
{
    const QString sessionId = snapshot.session.id;
    try {
        AppLogger::logSessionData(sessionId, QStringLiteral("SAVE_STATE_ATTEMPT"), snapshot.attemptData);

        try {
            co_await withTimeLimit(store->saveSession(snapshot.session), snapshot.writeLimit,
                QStringLiteral("Session save timeout"));
            AppLogger::logSessionData(sessionId, QStringLiteral("SAVE_STATE_SUCCESS"));
            if (snapshot.hooks) {
                snapshot.hooks->writeShotReadings(snapshot.session);
            }
            if (screen && screen->state.sessionId == sessionId) {
                screen->state.needsSave = false;
            }
            if (snapshot.session.status == training::kSessionComplete && snapshot.hooks
                && snapshot.hooks->accountSyncRegistered()) {
                snapshot.hooks->pushCompletedSession(sessionId, snapshot.session.playerId);
            }
        } catch (const std::exception& e) {
            AppLogger::logSessionData(sessionId, QStringLiteral("SAVE_STATE_ERROR"), errorData(errorText(e)));
        }

        if (snapshot.finalsState) {
            try {
                co_await withTimeLimit(store->saveFinalsState(sessionId, *snapshot.finalsState),
                    snapshot.writeLimit, QStringLiteral("Finals state save timeout"));
            } catch (const std::exception& e) {
                AppLogger::logSessionData(
                    sessionId, QStringLiteral("SAVE_FINALS_STATE_ERROR"), errorData(errorText(e)));
            }
        }

        if (snapshot.threePositionState) {
            try {
                co_await withTimeLimit(store->saveThreePositionState(sessionId, *snapshot.threePositionState),
                    snapshot.writeLimit, QStringLiteral("3P state save timeout"));
            } catch (const std::exception& e) {
                AppLogger::logSessionData(
                    sessionId, QStringLiteral("SAVE_3P_STATE_ERROR"), errorData(errorText(e)));
            }
        }

        try {
            co_await withTimeLimit(store->updateSessionMetadata(snapshot.metadata), snapshot.writeLimit,
                QStringLiteral("Metadata save timeout"));
            if (screen && screen->state.sessionId == sessionId) {
                screen->state.sessionMetadata = snapshot.metadata;
            }
        } catch (const std::exception& e) {
            AppLogger::logSessionData(
                sessionId, QStringLiteral("SAVE_METADATA_ERROR"), errorData(errorText(e)));
        }
    } catch (const std::exception& e) {
        AppLogger::logSessionData(sessionId, QStringLiteral("SAVE_STATE_EXCEPTION"), errorData(errorText(e)));
    } catch (...) {
        AppLogger::logSessionData(
            sessionId, QStringLiteral("SAVE_STATE_EXCEPTION"), errorData(QStringLiteral("unknown error")));
    }
}

namespace
{

QCoro::Task<> guardedBackgroundSave(QCoro::Task<> save)
{
    try {
        co_await std::move(save);
    } catch (const std::exception& e) {
        logError(QStringLiteral("Background save failed: ") + errorText(e));
    } catch (...) {
        logError(QStringLiteral("Background save failed: unknown error"));
    }
}

} // namespace

void HomeScreenController::saveSessionInBackground(bool nextTurn)
{
    if (!nextTurn) {
        guardedBackgroundSave(saveSessionState());
        return;
    }
    QTimer::singleShot(0, this, [this]() { guardedBackgroundSave(saveSessionState()); });
}

QCoro::Task<> HomeScreenController::initializeFromSession(training::Session session)
{
    QPointer<HomeScreenController> self(this);
    try {
        state.sessionId = session.id;
        m_serviceHooks->reattachShotReadings(session);

        state.needsSave = true;
        state.phase = session.currentPhase;
        state.timeLeft = std::chrono::duration_cast<std::chrono::seconds>(session.remainingTime);
        state.shotsRemaining = session.shotsRemaining;
        state.startTime = session.startTime;
        state.elapsed = std::chrono::duration_cast<std::chrono::seconds>(session.duration);
        state.targetType = session.targetType;
        state.series = session.series;

        int index = 0;
        if (!state.series.isEmpty()) {
            for (int i = static_cast<int>(state.series.size()) - 1; i >= 0; --i) {
                if (!state.series.at(i).shots.isEmpty()) {
                    index = i;
                    break;
                }
            }
            if (index < static_cast<int>(state.series.size()) - 1
                && training::isSeriesComplete(state.series.at(index), session.matchType)) {
                ++index;
            }
        }
        if (state.phase == MatchPhase::match || state.phase == MatchPhase::complete) {
            state.showSightingShots = false;
        }
        state.currentSeriesIndex = index;
        state.seriesPageIndex = index;
        state.totalScore = session.totalScore;
        state.totalDecimalScore = session.totalDecimalScore;
        Q_EMIT currentSeriesChanged(index);
        requestUpdate();

        // The rest of the start-up (controllers, three-positions flags) comes first.
        co_await pause(0ms);
        if (!self || !m_shown) {
            co_return;
        }

        if (m_services.store) {
            std::shared_ptr<SoloStore> store = m_services.store;
            const Json row = co_await store->loadSessionMetadataRow(session.id);
            if (!self || !m_shown) {
                co_return;
            }
            if (row.is_object() && !row.empty()) {
                state.sessionMetadata = training::SessionMetadata::fromMap(row);
            }

            if (training::isFinalsMode(m_preset.mode) && !state.isRifle3PFinals) {
                const std::optional<Json> finals = co_await store->loadFinalsState(session.id);
                if (!self || !m_shown) {
                    co_return;
                }
                if (finals && finals->is_object()) {
                    FinalsPhase phase = FinalsPhase::sighting;
                    const auto name = finals->find("currentPhase");
                    if (name != finals->end() && name->is_string()) {
                        phase = training::tryFromStoredName<FinalsPhase>(name->get<QString>())
                                    .value_or(FinalsPhase::sighting);
                    }
                    if (m_finalsController) {
                        m_finalsController->moveToPhase(phase);
                    }
                    const auto limit = finals->find("timeLimit");
                    state.timeLeft = (limit != finals->end() && limit->is_number())
                        ? std::chrono::seconds(limit->get<qint64>())
                        : 0s;
                }
            }

            if (state.isRifle3PMatch && m_rifle3PController) {
                const std::optional<Json> threePositions = co_await store->loadThreePositionState(session.id);
                if (!self || !m_shown) {
                    co_return;
                }
                if (!m_rifle3PController) {
                    co_return;
                }
                if (threePositions) {
                    m_rifle3PController->restoreState(*threePositions);
                } else if (state.phase == MatchPhase::match || state.phase == MatchPhase::complete) {
                    m_rifle3PController->reconcileCounts(
                        m_preset.shotCount - session.shotsRemaining, seriesShotCapacity());
                }
                state.showSightingShots
                    = m_rifle3PController->isInitialSighting() || m_rifle3PController->isSightingPhase();
            }
        }

        logLine(QStringLiteral("Session initialized: phase=%1, time=%2s, shotsRemaining=%3")
                    .arg(training::valueName(state.phase))
                    .arg(state.timeLeft.count())
                    .arg(state.shotsRemaining));

        if (!session.isPaused) {
            state.isPaused = false;
            m_phaseTimer->startClockTicker();
        } else {
            state.isPaused = true;
        }
        requestUpdate();
    } catch (const std::exception& e) {
        if (self) {
            logError(QStringLiteral("Error initializing from session: ") + errorText(e));
        }
    }
}

QCoro::Task<> HomeScreenController::initializeFinalsState()
{
    try {
        if (state.sessionId.isEmpty()) {
            logError(QStringLiteral("Cannot initialize finals state - session ID is empty"));
            co_return;
        }
        if (!m_shown || !m_finalsController) {
            co_return;
        }
        m_finalsController->attach(*this);
        m_finalsController->moveToPhase(FinalsPhase::sighting);
        if (m_finalsController->phase() == FinalsPhase::sighting) {
            state.showSightingShots = true;
            requestUpdate();
            QTimer::singleShot(0, this, [this]() {
                if (m_shown) {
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
    QList<MatchMode> modes { MatchMode::practice, MatchMode::match40, MatchMode::match60 };
    const std::optional<EventType> playersEvent = playerEvent();
    if (!m_preset.player) {
        modes.append(MatchMode::finals);
    } else {
        if (playersEvent != EventType::freePistol50m && playersEvent != EventType::rifleProne50m) {
            modes.append(MatchMode::finals);
        }
        if (playersEvent == EventType::airPistol10m || playersEvent == EventType::airRifle10m) {
            modes.append(MatchMode::txAcademy);
        }
    }
    modes.removeAll(m_preset.mode);
    return modes;
}

void HomeScreenController::showChangeMatchModeDialog()
{
    if (m_shown) {
        Q_EMIT changeMatchModeDialogRequested();
    }
}

void HomeScreenController::chooseModeChange(bool goHome, std::optional<MatchMode> targetMode)
{
    QTimer::singleShot(m_services.timings.modeChangeStep, this, [this, goHome, targetMode]() {
        if (m_shown) {
            changeMode(goHome, targetMode);
        }
    });
}

void HomeScreenController::closeSavingDialog()
{
    if (!m_savingDialogShown) {
        return;
    }
    m_savingDialogShown = false;
    Q_EMIT savingDialogDismissed();
}

QCoro::Task<> HomeScreenController::changeMode(bool goHome, std::optional<MatchMode> targetMode)
{
    co_await runChangeMode(goHome, targetMode);
}

QCoro::Task<> HomeScreenController::runChangeMode(bool goHome, std::optional<MatchMode> targetMode)
{
    QPointer<HomeScreenController> self(this);
    try {
        logLine(QStringLiteral("Starting mode change"));
        m_savingDialogShown = true;
        Q_EMIT savingDialogRequested();
        m_emergencyTimer.start();

        co_await pause(m_services.timings.modeChangeStep);
        if (!self) {
            co_return;
        }
        if (!m_shown) {
            m_emergencyTimer.stop();
            co_return;
        }

        bool saveFailed = false;
        QString saveError;
        try {
            co_await withTimeLimit(saveSessionState(), m_services.timings.modeChangeSaveLimit,
                QStringLiteral("Session save timeout"));
        } catch (const TimeLimitExceeded&) {
            if (self) {
                saveSessionInBackground(true);
            }
        } catch (const std::exception& e) {
            saveFailed = true;
            saveError = errorText(e);
        }
        if (!self) {
            co_return;
        }
        logLine(QStringLiteral("Session save complete"));
        if (saveFailed) {
            logError(QStringLiteral("Error saving session: ") + saveError);
            saveSessionInBackground(true);
        }

        m_emergencyTimer.stop();
        if (!m_shown) {
            co_return;
        }

        if (state.isConnected && m_connection) {
            try {
                co_await withTimeLimit(m_connection->disconnect(), m_services.timings.disconnectLimit,
                    QStringLiteral("Disconnect timeout"));
            } catch (const std::exception& e) {
                if (self) {
                    logError(QStringLiteral("Error disconnecting: ") + errorText(e));
                }
            }
            if (!self) {
                co_return;
            }
            requestUpdate();
        }

        try {
            stopScreenTimers();
            disposeFinalsController();
        } catch (const std::exception& e) {
            logError(QStringLiteral("Error during cleanup: ") + errorText(e));
        }
        m_targetLogClosed = true;
        try {
            m_phaseTimer->stopTabataTick();
        } catch (...) {
        }
        try {
            disposeConnection();
        } catch (...) {
        }

        logLine(QStringLiteral("Cleanup complete, navigating to match selection"));
        closeSavingDialog();

        co_await pause(m_services.timings.modeChangeStep);
        if (!self || !m_shown) {
            co_return;
        }

        try {
            if (goHome) {
                Q_EMIT navigateHome();
            } else {
                Q_EMIT navigateToMatchSelection(targetMode);
            }
        } catch (const std::exception& e) {
            logError(QStringLiteral("Error during navigation: ") + errorText(e));
        }
    } catch (const std::exception& e) {
        if (!self) {
            co_return;
        }
        logError(QStringLiteral("Error during mode change: ") + errorText(e));
        closeSavingDialog();
        if (m_shown) {
            Q_EMIT snackBar(QStringLiteral("Error changing mode: ") + errorText(e), true, 3000);
        }
    }
}

void HomeScreenController::confirmResetMatch()
{
    if (m_shown) {
        Q_EMIT resetConfirmationRequested();
    }
}

void HomeScreenController::resetMatch()
{
    state.timeLeft = matchTimeFor(state.phase);
    state.elapsed = 0s;
    state.shotsRemaining = m_preset.shotCount;
    state.totalScore = 0.0;
    state.totalDecimalScore = 0.0;
    for (training::Series& series : state.series) {
        series.shots.clear();
        series.sightingShots.clear();
        series.totalScore = 0;
        series.decimalTotalScore = 0.0;
    }
    // A pending move to the next series would put the first shot after the reset there.
    m_shotRecorder->setNextSeriesIndex(0);
    setCurrentSeriesIndex(0);
    if (state.phase == MatchPhase::match) {
        state.phase = m_preset.includePreparation ? MatchPhase::preparation
            : m_preset.includeSighting            ? MatchPhase::sighting
                                                  : MatchPhase::match;
    }
    state.announcedCallouts.clear();
    // The cleared session replaces the stored one at the next save.
    state.needsSave = true;
    requestUpdate();

    const QString text = QStringLiteral("Match has been reset");
    if (m_services.announcer) {
        m_services.announcer->announce(text);
    }
    appendTargetLog(text);
}

void HomeScreenController::stopScreenTimers()
{
    m_autoSaveTimer.stop();
    m_phaseTimer->cancelTimers();
    m_shotIntake->cancelTimers();
    m_shotRecorder->cancelTimers();
    m_matchCompletion->cancelTimers();
}

void HomeScreenController::disposeFinalsController()
{
    if (!training::isFinalsMode(m_preset.mode)) {
        return;
    }
    if (!state.isRifle3PFinals) {
        try {
            if (m_finalsController) {
                m_finalsController->detach();
                m_finalsController->dispose();
            }
        } catch (const std::exception& e) {
            logError(QStringLiteral("Error disposing finals controller: ") + errorText(e));
        }
        return;
    }
    try {
        if (m_finalsController) {
            m_finalsController->dispose();
        }
        if (m_rifle3PFinalsController) {
            m_rifle3PFinalsController->dispose();
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Warning: finalsController dispose failed: ") + errorText(e));
    }
}

void HomeScreenController::disposeConnection()
{
    if (!m_connection) {
        return;
    }
    QObject::disconnect(m_connection.get(), nullptr, this, nullptr);
    if (m_soloConnection) {
        // Nothing may dial again once the screen is gone.
        m_soloConnection->setRecoverySuppressed(true);
        m_soloConnection->cancelRecoveryTimers();
        m_soloConnection->stopBackgroundScan();
    }
    // A user disconnect: the link stays down, and the object lives on for whoever still reads it.
    m_connection->disconnect();
    if (m_soloConnection) {
        m_soloConnection->onLinkLost();
    }
    state.isConnected = false;
    // Dialogs still open give up their answer.
    answerSelectTarget(std::nullopt);
    answerRecoveryScan(std::nullopt);
}

void HomeScreenController::disposeHomeScreen()
{
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    logLine(QStringLiteral("Starting disposal"));
    if (m_services.announcer) {
        m_services.announcer->stop();
    }
    m_shown = false;
    try {
        if (!state.sessionId.isEmpty()) {
            m_serviceHooks->stopTrainingBiometrics(state.sessionId);
        }
        if (auto* app = QCoreApplication::instance()) {
            QObject::disconnect(app, nullptr, this, nullptr);
        }
        if (m_remoteSwitch) {
            if (QCoreApplication::instance()) {
                QCoreApplication::instance()->removeEventFilter(m_remoteSwitch.get());
            }
            m_remoteSwitch->dispose();
        }
        stopScreenTimers();
        m_emergencyTimer.stop();
        m_modeHooks->cancelModeTimers(*this);
        disposeConnection();
        m_targetLogClosed = true;
        m_phaseTimer->stopTabataTick();
        disposeFinalsController();
        if (m_rifle3PController) {
            m_rifle3PController->dispose();
        }
        closeSavingDialog();
    } catch (const std::exception& e) {
        logError(QStringLiteral("Error during disposal: ") + errorText(e));
    }
    logLine(QStringLiteral("Disposal complete"));
    Q_EMIT disposed();
}

// ---- Target link ------------------------------------------------------------------------------

void HomeScreenController::createConnection()
{
    target::ConnectionCallbacks callbacks;
    callbacks.onMessage = [this](const QString& line) {
        if (m_shown) {
            appendTargetLog(line);
            if (m_soloConnection) {
                m_soloConnection->noteTargetMessage(line);
            }
        }
    };
    callbacks.onShot = [this](const training::Shot& shot, const std::optional<Json>& reply) {
        if (!m_shown) {
            return;
        }
        ShotOrigin origin;
        origin.rawMessage = reply;
        m_shotIntake->handleShot(shot, origin);
    };
    callbacks.onDisconnected = [this]() {
        if (!m_shown) {
            return;
        }
        state.isConnected = false;
        if (state.focusMode) {
            state.headerValue = 1.0;
            state.focusMode = false;
        }
        state.shotTableCollapsed = false;
        requestUpdate();
        if (m_soloConnection) {
            m_soloConnection->onLinkLost();
        }
    };
    callbacks.onIncompatible = [this](const target::DeviceInfo&, EventType event) {
        if (m_shown) {
            appendTargetLog(QStringLiteral("Target cannot score ") + training::valueName(event));
        }
    };
    createNetworkScan();
    target::ConnectionServices connectionServices = m_services.connectionServices;
    if (!connectionServices.scan) {
        // The scan leaves alone the address the link holds.
        connectionServices.scan = m_scan;
    }
    m_connection = std::make_unique<target::ConnectionHandler>(
        std::move(callbacks), connectionServices, m_services.connectionTiming);
    state.isConnected = false;
    // The screen's own connected mark comes from the connection flow: a link the handler brought
    // back by itself is not counted until the recovery has connected it again.
    QObject::connect(
        m_connection.get(), &target::ConnectionHandler::linkStatusChanged, this, [this](target::LinkStatus) {
            if (m_shown) {
                requestUpdate();
            }
        });
    QObject::connect(m_connection.get(), &target::ConnectionHandler::deviceInfoChanged, this,
        [this](target::DeviceInfoPtr) {
            if (m_shown) {
                requestUpdate();
            }
        });
    createSoloConnection();
    createCourseHandlers();
}

void HomeScreenController::createCourseHandlers()
{
    target::Course25mHooks course;
    course.sendCommand = [this](const QString& text) { sendTargetCommand(text); };
    course.isShown = [this] { return m_shown; };
    course.isConnected = [this] { return state.isConnected; };
    course.eventType = [this] { return playerEvent(); };
    course.handleShot = [this](const training::Shot& shot) {
        if (m_shown) {
            m_shotIntake->handleShot(shot, ShotOrigin {});
        }
    };
    course.changed = [this] {
        if (m_shown) {
            requestUpdate();
        }
    };
    m_course25m = std::make_unique<target::Course25m>(std::move(course));
    m_connection->set25mMessageHandler([this](const QString& text) {
        if (m_shown && m_course25m) {
            m_course25m->handle25mMessage(text);
        }
    });

    target::TrainingEventHooks training;
    training.isShown = [this] { return m_shown; };
    training.sendSettings = [this](const Json& settings) {
        if (m_connection) {
            m_connection->sendSettings(settings);
        }
    };
    training.log = [this](const QString& text) {
        if (m_shown) {
            appendTargetLog(text);
        }
    };
    m_trainingEvents = std::make_unique<target::TrainingEventHandler>(std::move(training));
    m_connection->setTrainingEventHandler([this](const Json& event) {
        if (m_shown && m_trainingEvents) {
            m_trainingEvents->handleTrainingEvent(event);
        }
    });
}

void HomeScreenController::createNetworkScan()
{
    m_savedDevices = m_services.savedDevices;
    if (m_services.networkScan) {
        m_scan = m_services.networkScan;
        return;
    }
    shell::ServiceLocator& locator = shell::ServiceLocator::instance();
    try {
        if (!m_savedDevices && locator.isRegistered<target::SavedDeviceRepo>()) {
            m_sharedSavedDevices = locator.lookup<target::SavedDeviceRepo>();
            m_savedDevices = m_sharedSavedDevices.get();
        }
        if (locator.isRegistered<target::NetworkScan>()) {
            m_sharedScan = locator.lookup<target::NetworkScan>();
            m_scan = m_sharedScan.get();
        }
    } catch (const std::exception& e) {
        logError(QStringLiteral("Network scan not available: ") + errorText(e));
    }
    if (!m_scan) {
        m_ownScan = std::make_unique<target::NetworkScan>(m_savedDevices);
        m_scan = m_ownScan.get();
    }
}

target::SoloConnectionHooks HomeScreenController::soloConnectionHooks()
{
    target::SoloConnectionHooks hooks;
    hooks.isShown = [this] { return m_shown; };
    hooks.log = [this](const QString& text) {
        if (m_shown) {
            appendTargetLog(text);
        }
    };
    hooks.targetType = [this] { return state.targetType; };
    hooks.eventType = [this] { return playerEvent(); };
    hooks.chooseTarget
        = [this](QList<target::DiscoveredDevice> devices) { return askSelectTarget(std::move(devices)); };
    hooks.openScanDialog = [this](QString notice) { return askRecoveryScan(std::move(notice)); };
    hooks.showConnectionIssue = [this] {
        if (m_shown) {
            Q_EMIT connectionIssueDialogRequested();
        }
    };
    hooks.afterConnected = [this] {
        if (m_shown) {
            m_serviceHooks->syncPlayerHardwareSettings(*this);
            if (m_course25m) {
                // Only a running 25 m course sends it.
                m_course25m->send25mEventCommand();
            }
        }
    };
    hooks.changed = [this] { takeConnectionState(); };
    return hooks;
}

void HomeScreenController::createSoloConnection()
{
    m_soloConnection = std::make_unique<target::SoloConnection>(
        *m_connection, *m_scan, m_savedDevices, soloConnectionHooks(), m_services.soloConnectionTiming);
    m_soloConnection->setPreferenceStore(m_services.preferences);
    pushConnectionTarget();
}

void HomeScreenController::pushConnectionTarget()
{
    if (!m_soloConnection) {
        return;
    }
    // An address the network may not reach never becomes the flow's target, so no retry of the
    // ladder dials it either.
    if (mayDial(state.targetHost)) {
        m_soloConnection->setTarget(state.targetHost, state.targetPort);
    }
    m_soloConnection->setSelectedMode(state.networkMode);
}

void HomeScreenController::takeConnectionState()
{
    if (!m_soloConnection || !m_shown) {
        return;
    }
    state.targetHost = m_soloConnection->targetHost();
    state.targetPort = m_soloConnection->targetPort();
    state.networkMode = m_soloConnection->selectedMode();
    state.isConnected = m_soloConnection->targetConnected();
    requestUpdate();
}

bool HomeScreenController::mayDial(const QString& host) const
{
    return !NetworkEnvironment::isLoopbackOnly() || isLoopbackHost(host);
}

QCoro::Task<std::optional<target::DiscoveredDevice>> HomeScreenController::askSelectTarget(
    QList<target::DiscoveredDevice> devices)
{
    if (!m_shown
        || !isSignalConnected(QMetaMethod::fromSignal(&HomeScreenController::selectTargetDialogRequested))) {
        co_return std::nullopt;
    }
    QPointer<HomeScreenController> self(this);
    auto pending = std::make_shared<DialogAnswer>();
    m_selectTargetAnswer = pending;
    Q_EMIT selectTargetDialogRequested(devices);
    while (!pending->answered) {
        co_await qCoro(this, &HomeScreenController::selectTargetAnswered);
        if (!self) {
            co_return std::nullopt;
        }
    }
    if (!m_shown) {
        co_return std::nullopt;
    }
    co_return pending->device;
}

QCoro::Task<std::optional<target::DiscoveredDevice>> HomeScreenController::askRecoveryScan(QString notice)
{
    if (!m_shown
        || !isSignalConnected(QMetaMethod::fromSignal(&HomeScreenController::recoveryScanDialogRequested))) {
        co_return std::nullopt;
    }
    QPointer<HomeScreenController> self(this);
    auto pending = std::make_shared<DialogAnswer>();
    m_recoveryScanAnswer = pending;
    Q_EMIT recoveryScanDialogRequested(notice);
    while (!pending->answered) {
        co_await qCoro(this, &HomeScreenController::recoveryScanAnswered);
        if (!self) {
            co_return std::nullopt;
        }
    }
    if (!m_shown) {
        co_return std::nullopt;
    }
    co_return pending->device;
}

void HomeScreenController::answer(
    std::shared_ptr<DialogAnswer>& pending, const std::optional<target::DiscoveredDevice>& device)
{
    if (!pending) {
        return;
    }
    // The dialog may answer before its request returned; the flag keeps that answer.
    pending->answered = true;
    pending->device = device;
    pending.reset();
}

void HomeScreenController::answerSelectTarget(const std::optional<target::DiscoveredDevice>& device)
{
    answer(m_selectTargetAnswer, device);
    Q_EMIT selectTargetAnswered(device);
}

void HomeScreenController::answerRecoveryScan(const std::optional<target::DiscoveredDevice>& device)
{
    answer(m_recoveryScanAnswer, device);
    Q_EMIT recoveryScanAnswered(device);
}

void HomeScreenController::loadConnectionPreferences()
{
    PreferenceStore* preferences = m_services.preferences;
    if (!preferences) {
        return;
    }
    state.targetHost = preferences->getString(QStringLiteral("connection_ip_address"), kDefaultTargetHost);
    const int port = preferences->getInt(QStringLiteral("connection_port"), target::kDefaultTargetPort);
    state.targetPort = (port > 0 && port <= 65535) ? static_cast<quint16>(port) : target::kDefaultTargetPort;
    const QString mode = preferences->getString(QStringLiteral("connection_mode"));
    if (mode == QLatin1String("lan")) {
        state.networkMode = target::NetworkMode::lan;
    } else if (mode == QLatin1String("range") || mode == QLatin1String("sta")) {
        state.networkMode = target::NetworkMode::range;
    } else {
        state.networkMode = target::NetworkMode::direct;
    }
    state.ledBrightness = preferences->getInt(QStringLiteral("led_brightness"), 75);
    pushConnectionTarget();
}

QCoro::Task<> HomeScreenController::connectByMode()
{
    if (!m_shown || !m_soloConnection) {
        co_return;
    }
    pushConnectionTarget();
    const QString host = state.targetHost;
    if (NetworkEnvironment::isLoopbackOnly()) {
        if (!mayDial(host)) {
            refuseDial(host);
            co_return;
        }
        // The direct mode would go to the target's own access point, which is off limits here:
        // the stored loopback address is the target.
        if (state.networkMode == target::NetworkMode::direct) {
            if (!m_soloConnection->targetConnected()) {
                co_await m_soloConnection->connectToTarget();
            }
            co_return;
        }
    }
    co_await m_soloConnection->connectByMode();
}

QCoro::Task<> HomeScreenController::connectToTarget()
{
    if (!m_shown || !m_soloConnection) {
        co_return;
    }
    if (!m_soloConnection->targetConnected()) {
        pushConnectionTarget();
        if (!mayDial(state.targetHost)) {
            refuseDial(state.targetHost);
            co_return;
        }
    }
    co_await m_soloConnection->connectToTarget();
}

void HomeScreenController::refuseDial(const QString& host)
{
    logLine(
        QStringLiteral("Not connecting to %1: only loopback addresses are allowed on this network").arg(host),
        LogLevel::warning);
    appendTargetLog(QStringLiteral("Not connecting to %1: loopback-only network").arg(host));
}

void HomeScreenController::sendTargetCommand(const QString& text)
{
    if (m_connection) {
        m_connection->sendCommand(text);
    }
}

void HomeScreenController::appendTargetLog(const QString& text)
{
    const QString line
        = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(": ") + text;
    state.targetLog.append(line);
    requestUpdate();
    if (!m_targetLogClosed) {
        Q_EMIT targetLogLine(line);
    }
}

target::DeviceCapabilities HomeScreenController::currentTargetCapabilities() const
{
    if (m_connection) {
        if (const target::DeviceInfoPtr info = m_connection->deviceInfo()) {
            return info->capabilities;
        }
    }
    return target::DeviceCapabilities {};
}

// ---- Application lifecycle --------------------------------------------------------------------

void HomeScreenController::handleApplicationPaused()
{
    if (!m_shown) {
        return;
    }
    logLine(QStringLiteral("App entering background - forcing session save"));
    saveSessionInBackground();
    if (m_services.players && !m_ownServiceHooks) {
        SoloServiceHooks* hooks = m_serviceHooks;
        QCoro::connect(m_services.players->getAllPlayers(), this,
            [hooks](const QList<players::Player>& all) { hooks->backupPlayers(all); });
    }
}

void HomeScreenController::handleApplicationResumed()
{
    if (m_shown && state.autoConnect && !state.isConnected) {
        connectByMode();
    }
}

// ---- Player preferences -----------------------------------------------------------------------

QCoro::Task<> HomeScreenController::saveFollowThroughDuration(int seconds)
{
    QPointer<HomeScreenController> self(this);
    if (!state.selectedPlayer) {
        co_return;
    }
    try {
        shell::TrainingAppTrainingPreferences preferences = playerTrainingPreferences(*state.selectedPlayer);
        preferences.followThroughDuration = seconds;
        const players::Player updated = withTrainingPreferences(*state.selectedPlayer, preferences);
        if (!m_services.store) {
            throw std::runtime_error("no database");
        }
        std::shared_ptr<SoloStore> store = m_services.store;
        Json columns = Json::object();
        columns["trainingPreferences"] = updated.trainingPreferences;
        co_await store->updatePlayerColumns(updated.id, columns);
        if (!self) {
            co_return;
        }
        state.selectedPlayer = updated;
    } catch (const std::exception& e) {
        if (self) {
            logError(QStringLiteral("Error saving follow through: ") + errorText(e));
        }
    }
}

QCoro::Task<> HomeScreenController::setPaperMode(bool stepped)
{
    if (!state.selectedPlayer) {
        co_return;
    }
    shell::HardwarePreferences hardware = playerHardwarePreferences(*state.selectedPlayer);
    if (hardware.useBirchPaper == stepped) {
        co_return;
    }
    hardware.useBirchPaper = stepped;
    players::Player updated = *state.selectedPlayer;
    updated.hardwarePreferences = hardware.toColumn();
    state.selectedPlayer = updated;
    requestUpdate();
    co_await savePlayerProfile(updated, QStringLiteral("paper mode"));
}

QCoro::Task<> HomeScreenController::applyPaperSettings(Json settings)
{
    if (!state.selectedPlayer || !settings.is_object()) {
        co_return;
    }
    shell::HardwarePreferences hardware = playerHardwarePreferences(*state.selectedPlayer);
    const auto number = [&settings](const char* key) -> std::optional<int> {
        const auto it = settings.find(key);
        if (it == settings.end() || !it->is_number()) {
            return std::nullopt;
        }
        return static_cast<int>(it->get<double>());
    };
    if (const std::optional<int> stepTime = number("STEP_TIME")) {
        hardware.stepTime = *stepTime;
        hardware.stepCount = number("STEP_COUNT").value_or(1);
        hardware.useBirchPaper = true;
    } else if (const std::optional<int> paperTime = number("PAPER_TIME"); paperTime && *paperTime >= 1) {
        hardware.paperTime = *paperTime;
        hardware.useBirchPaper = false;
    } else {
        co_return;
    }
    players::Player updated = *state.selectedPlayer;
    updated.hardwarePreferences = hardware.toColumn();
    state.selectedPlayer = updated;
    requestUpdate();
    co_await savePlayerProfile(updated, QStringLiteral("paper settings"));
}

QCoro::Task<> HomeScreenController::saveLedBrightness(int percent)
{
    QPointer<HomeScreenController> self(this);
    if (!state.selectedPlayer) {
        co_return;
    }
    if (m_services.preferences) {
        m_services.preferences->setInt(QStringLiteral("led_brightness"), percent);
    }
    state.ledBrightness = percent;
    shell::HardwarePreferences hardware = playerHardwarePreferences(*state.selectedPlayer);
    hardware.ledBrightness = percent;
    players::Player updated = *state.selectedPlayer;
    updated.hardwarePreferences = hardware.toColumn();
    state.selectedPlayer = updated;
    requestUpdate();
    co_await savePlayerProfile(updated, QStringLiteral("LED brightness"));
    if (self) {
        appendTargetLog(QStringLiteral("LED brightness saved: %1%").arg(percent));
    }
}

// Writes only the hardware preferences column: the totals and other columns of the row may have
// changed since the screen read the player, and must not be put back.
QCoro::Task<> HomeScreenController::savePlayerProfile(players::Player player, QString what)
{
    QPointer<HomeScreenController> self(this);
    QString failure;
    try {
        if (!m_services.store) {
            throw std::runtime_error("no database");
        }
        std::shared_ptr<SoloStore> store = m_services.store;
        Json columns = Json::object();
        columns["hardwarePreferences"] = player.hardwarePreferences;
        const int changed = co_await store->updatePlayerColumns(player.id, columns);
        if (changed == 0) {
            throw std::runtime_error(("No player found with ID: " + player.id).toStdString());
        }
        debugPrint(QStringLiteral("Player updated successfully: ") + player.id);
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (!self || failure.isEmpty()) {
        co_return;
    }
    logError(QStringLiteral("Failed to save ") + what + QStringLiteral(" to player profile: ") + failure);
    if (m_shown) {
        Q_EMIT snackBar(
            QStringLiteral("Couldn't save ") + what + QStringLiteral(" - please retry"), true, 4000);
    }
}

void HomeScreenController::loadShotInfoPosition()
{
    PreferenceStore* preferences = m_services.preferences;
    if (!preferences || !preferences->contains(QStringLiteral("shot_info_position_x"))
        || !preferences->contains(QStringLiteral("shot_info_position_y"))) {
        return;
    }
    state.shotInfoPosition = QPointF(preferences->getDouble(QStringLiteral("shot_info_position_x")),
        preferences->getDouble(QStringLiteral("shot_info_position_y")));
    requestUpdate();
}

void HomeScreenController::loadFullscreenShotInfoPosition()
{
    PreferenceStore* preferences = m_services.preferences;
    if (!preferences || !preferences->contains(QStringLiteral("fullscreen_shot_info_position_x"))
        || !preferences->contains(QStringLiteral("fullscreen_shot_info_position_y"))) {
        return;
    }
    state.fullscreenShotInfoPosition
        = QPointF(preferences->getDouble(QStringLiteral("fullscreen_shot_info_position_x")),
            preferences->getDouble(QStringLiteral("fullscreen_shot_info_position_y")));
    requestUpdate();
}

void HomeScreenController::saveShotInfoPosition(QPointF position)
{
    if (PreferenceStore* preferences = m_services.preferences) {
        preferences->setDouble(QStringLiteral("shot_info_position_x"), position.x());
        preferences->setDouble(QStringLiteral("shot_info_position_y"), position.y());
    }
}

void HomeScreenController::saveFullscreenShotInfoPosition(QPointF position)
{
    if (PreferenceStore* preferences = m_services.preferences) {
        preferences->setDouble(QStringLiteral("fullscreen_shot_info_position_x"), position.x());
        preferences->setDouble(QStringLiteral("fullscreen_shot_info_position_y"), position.y());
    }
}

void HomeScreenController::loadHeadbandPanelVisibility()
{
    PreferenceStore* preferences = m_services.preferences;
    if (!preferences) {
        return;
    }
    state.liveWidgetVisible = preferences->getBool(QStringLiteral("vl_live_widget_visible"), true);
    state.shotReviewVisible = preferences->getBool(QStringLiteral("vl_shot_review_visible"), false);
    if (m_shown) {
        requestUpdate();
    }
}

void HomeScreenController::saveShotReviewVisible(bool visible)
{
    if (m_services.preferences) {
        m_services.preferences->setBool(QStringLiteral("vl_shot_review_visible"), visible);
    }
}

void HomeScreenController::saveLiveWidgetVisible(bool visible)
{
    if (m_services.preferences) {
        m_services.preferences->setBool(QStringLiteral("vl_live_widget_visible"), visible);
    }
}

void HomeScreenController::saveConnectionTarget(const QString& host, quint16 port)
{
    if (m_services.preferences) {
        m_services.preferences->setString(QStringLiteral("connection_ip_address"), host);
        m_services.preferences->setInt(QStringLiteral("connection_port"), port);
    }
}

} // namespace tarvex::solo
