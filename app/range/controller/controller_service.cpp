/*
 * Builds the controller's services, joins them with hooks and signals, and then mostly passes
 * events between them. Objects read from a target come in through the links' object handler and
 * the router, which has handlers into the shot intake, practice black boxes, update service and
 * display relay; shots the intake commits go on to live publishing. The competition context is
 * shared with several of these services and decides here between the practice and the competition
 * path after a reconnect. Lane changes are watched as well, to move the relay clock from sighting
 * to match. Teardown runs through dispose, while shutdownForExit first gives the targets time to
 * be unlocked.
 */
#include "range/controller/controller_service.h"

#include "competition/competition_documents.h"
#include "platform/bool_text.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/preference_store.h"
#include "range/controller/display_relay.h"
#include "range/controller/lane_commands.h"
#include "range/controller/lane_manager.h"
#include "range/controller/stress_counting.h"
#include "range/ops/alert_notify.h"
#include "range/ops/ops_log.h"
#include "shell/app_settings_repository.h"
#include "target/connection_health.h"
#include "target/network_scan.h"
#include "training/session_repository.h"

#include <QDateTime>
#include <QHostInfo>
#include <QTimer>

namespace tarvex::range
{

namespace
{

constexpr const char* kControllerServiceTag = "ControllerService";
constexpr int kRssiHistory = 100;
// The comparison is strict: -75 dBm gives no warning, -76 dBm does.
constexpr int kWeakRssiBelow = -75;

void serviceLog(const QString& text)
{
    debugLog(kControllerServiceTag, text);
}

template <typename T> T& orDefault(T* given, T& fallback)
{
    return given != nullptr ? *given : fallback;
}

} // namespace

ControllerService::ControllerService(ControllerParts parts, ControllerTiming timing, QObject* parent)
    : QObject(parent)
    , m_lanes(*parts.lanes)
    , m_opsLog(*parts.opsLog)
    , m_settings(parts.settings)
    , m_health(parts.health)
    , m_scan(parts.scan)
    , m_stressTest(orDefault<StressTestService>(parts.stressTest, m_noStressTest))
    , m_ota(orDefault<OtaService>(parts.ota, m_noOta))
    , m_timing(timing)
    , m_clockMs(timing.clockMs)
    , m_displays(orDefault<DisplayFanOut>(parts.displays, m_noDisplays))
    , m_zeroReview([this](int lane, const training::Shot& shot, const Json& raw, bool isSighting) {
        // The intake does not exist yet when this callback is made; m_intake is read when the
        // callback runs, so the review queue must not deliver a shot before the constructor body
        // has created it.
        m_intake->addShotToLane(lane, shot, raw, isSighting);
    })
    , m_zeroReviewLog(parts.database, timing.clockMs)
{
    if (parts.session != nullptr) {
        m_session = parts.session;
    } else {
        // The session service holds a reference to the timer, so the timer is made first. Its
        // member is also declared first, so it is destroyed last.
        m_ownTimer = std::make_unique<TimerService>(timing.sessionTimer, timing.clockMs);
        m_ownSession = std::make_unique<SessionService>(m_lanes, *m_ownTimer, &m_opsLog);
        m_session = m_ownSession.get();
    }
    m_controllerId = QStringLiteral("ctrl_") + QString::number(QDateTime::currentMSecsSinceEpoch());
    m_links = std::make_unique<TargetLinks>(
        m_lanes, m_opsLog, parts.health, parts.scan, m_stressTest, timing.links);
    // Must be set before the intake is built, as the intake's constructor call dereferences it.
    m_usbBackup = &orDefault<UsbBackupService>(parts.usbBackup, m_noUsbBackup);
    m_intake = std::make_unique<ControllerShotIntake>(m_lanes, m_opsLog, parts.sessions, parts.database,
        parts.competition, *m_usbBackup, orDefault<LivePublishing>(parts.livePublishing, m_noLivePublishing),
        m_displays, timing.intake);
    m_intake->setCompetitionContext(&m_competition);
    // The guarded pointer lets the socket lookup answer null once the links are gone instead of
    // reaching into a destroyed object.
    QPointer<TargetLinks> socketLinks = m_links.get();
    m_relay = std::make_unique<ReliableRelay>(
        m_lanes, m_opsLog,
        [socketLinks](const QString& key) { return socketLinks ? socketLinks->socketFor(key) : nullptr; },
        timing.relay);
    // Construction order matters from here: the lane commands take the reliable relay by
    // reference, and the display relay takes both.
    m_commands = std::make_unique<LaneCommands>(m_lanes, *m_relay, m_displays, m_competition);
    m_displayRelayHandler
        = std::make_unique<DisplayRelay>(m_lanes, m_opsLog, *m_relay, *m_commands, m_competition);
    m_relayClock
        = std::make_unique<RelayClock>(m_lanes, m_displays, m_competition, timing.relayClock, timing.clockMs);
    m_relayTimers = std::make_unique<RelayTimerStore>(m_lanes, m_competition, parts.database, timing.clockMs);
    // The default way to store the timers, which setRelayTimerSave can replace; saveRelayTimersNow
    // calls whatever is held here.
    m_saveRelayTimers = [this] { m_relayTimers->saveRelayTimers(); };
    connect(m_relayClock.get(), &RelayClock::phaseExpired, this, &ControllerService::changed);
    // The relay clock is the sighting-exit watcher's clock until someone sets other hooks.
    m_relayInSighting = [this] {
        return m_relayClock->sessionType() && m_relayClock->isRunning()
            && m_relayClock->phase() == training::MatchPhase::sighting;
    };
    // The save follows the switch, so the timers are stored with the clock already moved to match.
    m_switchToMatch = [this] {
        m_relayClock->switchRelayClockToMatch();
        saveRelayTimersNow();
    };
    // The relay clock's session type wins. Without one, the first active lane that has a type
    // decides, and with neither the session has no type.
    m_session->setSessionTypeSource([this]() -> std::optional<SessionType> {
        if (m_relayClock->sessionType()) {
            return m_relayClock->sessionType();
        }
        for (const LaneState& lane : m_lanes.getActiveLanes()) {
            if (lane.sessionType) {
                return lane.sessionType;
            }
        }
        return std::nullopt;
    });
    wireZeroReview();
    m_database = parts.database;
    m_competitionRepo = parts.competition;
    m_live = &orDefault<LivePublishing>(parts.livePublishing, m_noLivePublishing);
    // The empty document set is made just when none was handed in, so m_documents is not null
    // after this point.
    if (parts.documents == nullptr) {
        m_noDocuments = std::make_unique<competition::CompetitionDocuments>();
    }
    m_documents = parts.documents != nullptr ? parts.documents : m_noDocuments.get();
    wirePracticeBlackBoxes(parts.preferences, timing.blackBox);
    // The live results follow every committed shot.
    connect(m_intake.get(), &ControllerShotIntake::shotCommitted, this,
        [this](int lane, const training::Shot& shot, bool isSighting) {
            pushLaneToLive(lane, shot, isSighting);
        });
    connect(m_intake.get(), &ControllerShotIntake::storedShotsRestored, this,
        [this](int lane, int) { republishLane(lane); });
    connect(m_intake.get(), &ControllerShotIntake::laneAutoCompleted, this,
        [this](int lane) { afterLaneAutoCompleted(lane); });
    // Handled like a reconnect: a practice lane starts its Black Box recovery, a competition lane
    // is queued for reconciling.
    connect(m_intake.get(), &ControllerShotIntake::targetCountWanted, this,
        [this](int lane) { afterReconnect(lane); });
    m_relaySenders.send
        = [this](const target::RelayMessage& message) { m_relay->reliableSend(message.lane, message); };
    m_relaySenders.sendAwaitAck = [this](target::RelayMessage message) {
        // The lane is copied out first because the message is moved in the same call, and the
        // order in which arguments are evaluated is not fixed.
        const int lane = message.lane;
        return m_relay->reliableSendAwaitAck(lane, std::move(message));
    };
    LaneCommandHooks hooks;
    hooks.laneStarted = [this](training::MatchPhase phase) {
        // Read before the call, which may start the clock. The lane that sets it going finds false
        // here and true afterwards and so saves; a later lane finds true and does not save again.
        const bool wasRunning = m_relayClock->isRunning();
        m_relayClock->onFirstLaneStarted(phase);
        // Kept at once, not at the next sync tick: a stop in the first seconds of the relay still
        // finds the clock it ran on.
        if (!wasRunning && m_relayClock->isRunning()) {
            saveRelayTimersNow();
        }
    };
    hooks.allLanesPaused = [this] { m_session->pause(); };
    hooks.allLanesResumed = [this] { m_session->resume(); };
    hooks.pauseRelayClock = [this] {
        m_relayClock->pauseRelayClock();
        saveRelayTimersNow();
    };
    hooks.resumeRelayClock = [this] {
        m_relayClock->resumeRelayClock();
        saveRelayTimersNow();
    };
    // resetController also calls this hook, reading it back from the lane commands, so a replaced
    // hook changes both.
    hooks.sessionReset = [this] { m_session->reset(); };
    hooks.laneSessionStarted
        = [this](int lane, training::MatchPhase phase) { m_practice->startPracticeBlackBox(lane, phase); };
    hooks.laneSessionStopped = [this](int lane) { m_practice->endPracticeBlackBox(lane); };
    m_commands->setHooks(std::move(hooks));
    connect(m_links.get(), &TargetLinks::changed, this, &ControllerService::changed);

    wireRouter();
    m_links->setAfterReconnect([this](int lane) { afterReconnect(lane); });
    // Each id is given just while competition mode is active and its record is set: a competition
    // without a loaded relay yields its id and an empty second value.
    m_links->setCompetitionIds([this] {
        return std::pair<std::optional<QString>, std::optional<QString>>(
            m_competition.active && m_competition.competition
                ? std::optional<QString>(m_competition.competition->id)
                : std::nullopt,
            m_competition.active && m_competition.relay ? std::optional<QString>(m_competition.relay->id)
                                                        : std::nullopt);
    });
    // The scan is not owned and may outlive the controller, so the provider guards its pointer and
    // answers with an empty set once the links are gone. The destructor removes it.
    if (m_scan) {
        QPointer<TargetLinks> links = m_links.get();
        m_scan->setProtectedIpsProvider(
            [links] { return links ? links->protectedHosts() : QSet<QString>(); });
    }
    m_watcher = connect(&m_lanes, &LaneManager::changed, this, [this] { onLanesChanged(); });
    // Sets the interval without starting the timer; startSyncTimer is a separate call.
    m_syncTimer.setInterval(timing.syncIntervalMs);
    connect(&m_syncTimer, &QTimer::timeout, this, &ControllerService::syncTick);
    serviceLog(QStringLiteral("Initialized"));
    // Started after the router, the reconnect callback and the id source are in place, so the
    // first link events find their handlers.
    m_links->startTimers();
    if (parts.alerts != nullptr) {
        startAlerts(parts.alerts);
    }
    m_hostName = QHostInfo::localHostName();
    // The task is not awaited: it runs to its first suspension and finishes later from the event
    // loop, so the settings may not be applied yet when the constructor returns.
    loadSettings();
    if (parts.sessions != nullptr) {
        closeSessionsLeftOpen(parts.sessions);
    }
}

// Touches no member after the wait, so it needs no guard against the controller being destroyed
// meanwhile. Errors are logged here because the constructor does not await the task.
QCoro::Task<> ControllerService::closeSessionsLeftOpen(QPointer<training::SessionRepository> sessions)
{
    try {
        const int closed = co_await sessions->closeLaneSessionsLeftOpen();
        if (closed > 0) {
            serviceLog(QStringLiteral("Closed %1 lane session(s) left open by the last run").arg(closed));
        }
    } catch (const std::exception& e) {
        serviceLog(QStringLiteral("Closing the sessions left open failed: ") + errorText(e));
    }
}

ControllerService::~ControllerService()
{
    dispose();
    if (m_scan) {
        m_scan->setProtectedIpsProvider({});
    }
}

void ControllerService::wireRouter()
{
    QPointer<ControllerService> self(this);
    TargetRouteHandlers handlers;
    handlers.phantomGate = [this](int lane, const Json& object) {
        return isStressPhantom(m_stressTest, m_opsLog, m_lanes, lane, object);
    };
    handlers.sensorReject = [this](int lane, const Json& object) { handleSensorReject(lane, object); };
    handlers.shot
        = [this](const QString&, int lane, const Json& object) { m_intake->handleTargetShot(lane, object); };
    // Replies are dropped unless an update is running.
    handlers.otaReply = [this](const QString& key, const Json& object) {
        if (m_ota.isUpdating()) {
            m_ota.deliverReply(key, object);
        }
    };
    handlers.pausedForOta = [this] { return m_ota.isUpdating(); };
    handlers.rssi = [this](int lane, int dbm) { onRssi(lane, dbm); };
    handlers.hasPracticeBlackBox = [this] { return !m_practice->isEmpty(); };
    handlers.offerToBlackBox
        = [this](int lane, const Json& object) { return m_practice->offer(lane, object); };
    // The handler is looked up for each message, so one set later takes over at once. It replaces
    // the built-in display relay entirely and also receives the target key.
    handlers.displayRelay = [this](const QString& key, int lane, const Json& object) {
        if (m_displayRelay) {
            m_displayRelay(key, lane, object);
            return;
        }
        m_displayRelayHandler->handleDisplayRelay(lane, object);
    };
    m_router.setHandlers(std::move(handlers));
    // The first object of a chunk opens an intake batch and the after-chunk callback closes it. A
    // chunk with three objects gives one beginBatch, three routed objects and one endBatch; a
    // chunk without objects opens no batch.
    m_links->setObjectHandler([this](const QString& key, int lane, const Json& object, bool relayMark) {
        if (!m_inChunk) {
            m_inChunk = true;
            m_intake->beginBatch();
        }
        m_router.route(key, lane, object, relayMark);
    });
    m_links->setAfterChunk([this] {
        if (m_inChunk) {
            // Cleared before endBatch, so an object handled while the batch is closing would open
            // a new one.
            m_inChunk = false;
            m_intake->endBatch();
        }
    });
}

// Without a given store the controller makes its own, declared ahead of m_practice so that it
// outlives the black boxes that refer to it.
void ControllerService::wirePracticeBlackBoxes(
    PreferenceStore* preferences, const target::BlackBoxTiming& timing)
{
    if (preferences == nullptr) {
        m_ownPreferences = std::make_unique<PreferenceStore>();
        preferences = m_ownPreferences.get();
    }
    PracticeBlackBoxHooks hooks;
    hooks.sendToLane = [this](int lane, const Json& command) { return m_links->sendToLane(lane, command); };
    hooks.readFromLane = [this](int lane) { m_links->readArrivedFromLane(lane); };
    hooks.addShotToLane = [this](int lane, const training::Shot& shot, const Json& raw, bool isSighting) {
        m_intake->addShotToLane(lane, shot, raw, isSighting);
    };
    // Asked anew on each call, so entering or leaving competition mode needs no rewiring.
    hooks.competitionMode = [this] { return m_competition.active; };
    hooks.nowMs = [this] { return nowMs(); };
    hooks.holdLiveShots = [this](int lane) { m_intake->holdLiveShots(lane); };
    hooks.releaseLiveShots = [this](int lane) { m_intake->releaseLiveShots(lane); };
    hooks.dropHeldShotAt
        = [this](int lane, double x, double y) { return m_intake->dropHeldShotAt(lane, x, y); };
    m_practice = std::make_unique<PracticeBlackBoxes>(m_lanes, *preferences, std::move(hooks), timing);
}

void ControllerService::onRssi(int lane, int dbm)
{
    m_lanes.updateLane(lane, [dbm](const LaneState& state) {
        LaneChanges c;
        c.rssi = dbm;
        return state.with(c);
    });
    // Only the history depends on the health object; the lane value, the weak-signal warning and
    // the stress count work without it.
    if (m_health) {
        QList<int>& samples = m_health->rssiSamples()[lane];
        samples.append(dbm);
        // Once 100 samples are held, each new one pushes out the oldest.
        while (samples.size() > kRssiHistory) {
            samples.removeFirst();
        }
    }
    if (dbm < kWeakRssiBelow) {
        m_opsLog.warnWeakRssi(lane, dbm);
    }
    countStressRssi(m_stressTest, lane, dbm);
}

// The pointer must not be null on entry, as it is used before the first wait. It is tested again
// afterwards because the object may have been destroyed in between, and default destinations are
// set up just when the load left none configured.
QCoro::Task<> ControllerService::startAlerts(QPointer<AlertNotify> alerts)
{
    co_await alerts->loadAlertSettings();
    if (alerts && !alerts->anyConfigured()) {
        co_await alerts->configureDefaultDestinations();
    }
}

QCoro::Task<> ControllerService::loadSettings()
{
    if (!m_settings) {
        co_return;
    }
    QPointer<ControllerService> self(this);
    try {
        const shell::AppSettings settings = co_await m_settings->loadAppSettings();
        // The controller may be destroyed while the settings load; from here on members are used,
        // so the task stops if it is gone.
        if (!self) {
            co_return;
        }
        setZeroReviewEnabled(settings.zeroReviewEnabled);
        serviceLog(QStringLiteral("zeroReviewEnabled=") + boolText(settings.zeroReviewEnabled));
        // A name of blanks counts as none and leaves the current name alone; " North " is stored
        // as "North".
        if (settings.controllerName && !settings.controllerName->trimmed().isEmpty()) {
            m_controllerName = settings.controllerName->trimmed();
        }
    } catch (const std::exception& e) {
        serviceLog(QStringLiteral("Settings not loaded (ignored): ") + errorText(e));
    }
}

ControllerStatus ControllerService::status() const
{
    ControllerStatus status;
    status.hostName = m_hostName;
    // The custom name comes first, then the host name, then a fixed label when the host name is
    // empty.
    status.controllerName = m_controllerName ? *m_controllerName
        : !m_hostName.isEmpty()              ? m_hostName
                                             : QStringLiteral("Range Controller");
    // A competition without a name shows as idle even with a relay loaded. With the name "Cup" and
    // relay 3 the text is "Cup · Relay 3 LIVE"; LIVE follows from the loaded relay, not from a
    // running clock.
    if (!m_competition.active || !m_competition.competition || m_competition.competition->name.isEmpty()) {
        status.activity = QStringLiteral("Idle");
    } else if (m_competition.relay) {
        status.activity = m_competition.competition->name
            + QStringLiteral(" · Relay %1 LIVE").arg(m_competition.relay->relayNumber);
    } else {
        status.activity = m_competition.competition->name;
    }
    status.laneCount = static_cast<int>(m_lanes.getConnectedLanes().size());
    return status;
}

void ControllerService::selectRange(std::optional<shell::RangeType> range)
{
    m_links->setSelectedRange(range);
    Q_EMIT changed();
    serviceLog(QStringLiteral("Selected range: ") + (range ? rangeLabel(*range) : QStringLiteral("null")));
}

// Call once per assignment: append adds an entry each time, while insert replaces the lane's
// earlier event.
void ControllerService::assignLaneContext(const Assignment& assignment, training::EventType event)
{
    m_competition.assignments.append(assignment);
    m_competition.laneEvents.insert(assignment.laneNumber, event);
}

// Clears the range, the lanes and the session, but leaves the competition context as it is.
void ControllerService::resetController()
{
    m_links->setSelectedRange(std::nullopt);
    m_workflowState = ControllerWorkflowState::rangeSelection;
    m_lanes.clearAllLanes();
    if (m_commands->hooks().sessionReset) {
        m_commands->hooks().sessionReset();
    }
    Q_EMIT changed();
    serviceLog(QStringLiteral("Reset"));
}

QSet<int> ControllerService::takePendingReconcileLanes()
{
    // The swap empties the member, so a lane is handed out once and later reconnects gather in a
    // fresh set.
    QSet<int> lanes;
    lanes.swap(m_pendingReconcileLanes);
    return lanes;
}

// Both hooks are needed: if either is empty, onLanesChanged does nothing.
void ControllerService::setRelayClockHooks(
    std::function<bool()> relayInSighting, std::function<void()> switchToMatch)
{
    m_relayInSighting = std::move(relayInSighting);
    m_switchToMatch = std::move(switchToMatch);
}

// An empty function gives the messages back to the built-in display relay.
void ControllerService::setDisplayRelayHandler(std::function<void(const QString&, int, const Json&)> handler)
{
    m_displayRelay = std::move(handler);
}

// Runs on every change the lane manager signals, so the cheap tests come first. With the
// controller's own hooks the switch ends the sighting phase, and later changes stop at the second
// test.
void ControllerService::onLanesChanged()
{
    if (!m_competition.active || m_competition.assignments.isEmpty() || !m_relayInSighting
        || !m_switchToMatch) {
        return;
    }
    if (!m_relayInSighting()) {
        return;
    }
    bool anyActive = false;
    for (const Assignment& assignment : std::as_const(m_competition.assignments)) {
        const LaneState* lane = m_lanes.lanePointer(assignment.laneNumber);
        // Unknown lanes and lanes without an active session do not hold the relay back. With lanes
        // 1 and 2 active in match and lane 3 stopped during sighting, the clock still switches.
        if (lane == nullptr || !lane->isSessionActive) {
            continue;
        }
        anyActive = true;
        if (lane->phase == training::MatchPhase::sighting) {
            return;
        }
    }
    // Without this test a relay whose lanes have not started, or have all stopped, would be sent
    // to match.
    if (!anyActive) {
        return;
    }
    serviceLog(QStringLiteral("All active lanes left sighting — header → MATCH"));
    m_switchToMatch();
}

void ControllerService::afterReconnect(int lane)
{
    if (!m_competition.active) {
        recoverPracticeBlackBox(lane);
        return;
    }
    QPointer<ControllerService> self(this);
    // The assignment is checked after the delay, since the relay may have changed by then.
    // Repeated reconnects of a lane collapse into one entry of the set, and listeners learn of it
    // through changed and collect it with takePendingReconcileLanes.
    QTimer::singleShot(m_timing.reconcileDelayMs, this, [self, lane] {
        if (!self || self->m_competition.assignmentForLane(lane) == nullptr) {
            return;
        }
        self->m_pendingReconcileLanes.insert(lane);
        Q_EMIT self->changed();
    });
}

QCoro::Task<> ControllerService::recoverPracticeBlackBox(int lane)
{
    // Shots the target counted while its link was down reach the lane only through its Black Box.
    QPointer<ControllerService> self(this);
    try {
        const int recovered = co_await m_practice->recoverAfterReconnect(lane);
        // The guard comes before the operations log is used, as the controller may be gone after
        // the wait. Nothing is logged when no shot was recovered.
        if (!self || recovered <= 0) {
            co_return;
        }
        m_opsLog.logBlackBoxSync(lane, recovered);
        serviceLog(QStringLiteral("Black Box recovered %1 shots on lane %2").arg(recovered).arg(lane));
    } catch (const std::exception& e) {
        serviceLog(QStringLiteral("Black Box recovery failed on lane %1: %2").arg(lane).arg(errorText(e)));
    }
}

void ControllerService::saveRelayTimersNow()
{
    // Lets the clock hooks call this freely: outside a loaded competition relay it does nothing.
    if (m_competition.active && m_competition.relay && m_saveRelayTimers) {
        m_saveRelayTimers();
    }
}

// May be called more than once, as the destructor calls it too. The practice black boxes are shut
// down while the target sockets are still open, and the link timers stop before those sockets
// close.
void ControllerService::dispose()
{
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    m_practice->disposePracticeBlackBoxes();
    m_syncTimer.stop();
    m_relayClock->stopRelayClock();
    m_links->stopTimers();
    m_links->closeAllTargetSockets();
    QObject::disconnect(m_watcher);
}

QCoro::Task<> ControllerService::shutdownForExit()
{
    if (m_exiting) {
        co_return;
    }
    // Set before the first wait, so a second call made during the unlock returns at once and does
    // not wait for the first to finish.
    m_exiting = true;
    serviceLog(QStringLiteral("App exit — releasing CTRL_LOCK on all targets + stopping server"));
    QPointer<ControllerService> self(this);
    try {
        m_links->stopTimers();
        // The unlock is sent over the target sockets, so they are closed after it. If it throws,
        // the close below is skipped and dispose closes them later.
        co_await m_links->unlockAllForExit();
        if (!self) {
            co_return;
        }
        m_links->closeAllTargetSockets();
    } catch (const std::exception& e) {
        serviceLog(QStringLiteral("Exit release error (ignored): ") + errorText(e));
    }
}

} // namespace tarvex::range

#include "moc_controller_service.cpp"
