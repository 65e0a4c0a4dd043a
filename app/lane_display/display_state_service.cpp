/*
 * Keeps the lane display's m_state in step with its target link, its controller and the solo modes
 * that run on the tablet. Link events arrive through the hooks set in the constructor, change
 * m_state through updateDisplayState and are then announced with changed. When the link drops, the
 * running mode and the shot counts are set aside, so that a later connection can show the session
 * again and ask the controller for what it missed. A controller takeover or dispose ends a solo
 * session. Coroutines hold a QPointer to the service and test it after each wait, because the
 * service may be gone by then.
 */
#include "lane_display/display_state_service.h"

#include "audio/solo_announcer.h"
#include "lane_display/service_log.h"
#include "platform/one_shot_gate.h"
#include "target/connection/display_target.h"
#include "target/device_info.h"
#include "target/range_shot_parser.h"
#include "training/solo_session_recorder.h"

#include <QDateTime>

namespace tarvex::lane_display
{

// Members initialise in declaration order, so m_now has to be declared ahead of m_link, which is
// given it; nowMs itself has been moved from by then.
DisplayStateService::DisplayStateService(target::NetworkScan* scan, target::DeviceDetection* detection,
    DisplayServiceTiming timing, Clock nowMs, QObject* parent)
    : target::TabletTargetLink(parent)
    , m_timing(timing)
    , m_now(std::move(nowMs))
    , m_link(std::make_unique<DisplayConnection>(scan, detection, timing.link, m_now))
{
    // Built from the clock: at 1000 ms the id is "display-1000". It goes out with sync requests as
    // displayId.
    m_displayId = QStringLiteral("display-") + QString::number(now());
    m_announcerTail = std::make_shared<OneShotGate>();
    m_announcerTail->open();

    m_controllerTimeoutTimer.setSingleShot(true);
    m_manualSyncTimer.setSingleShot(true);
    m_rejectTimer.setSingleShot(true);
    m_announcerOffTimer.setSingleShot(true);
    connect(&m_announcerOffTimer, &QTimer::timeout, this, [this] {
        if (m_announcer) {
            m_announcer->setEnabled(false);
        }
    });
    // Falls back to standalone mode only while the link is up and no controller has been verified.
    // On a link that is down, the silence says nothing about the controller, so the mode stays as
    // it is.
    connect(&m_controllerTimeoutTimer, &QTimer::timeout, this, [this] {
        if (m_state.controllerVerified || !m_link->isUp()) {
            return;
        }
        serviceLog(QStringLiteral("Controller timeout - switching to standalone mode"));
        m_standaloneMode = true;
        Q_EMIT changed();
    });
    // This timer repeats, so the conditions are tested again on each tick: ticks while the
    // controller is unverified, or in standalone mode, send nothing.
    connect(&m_stateSyncTimer, &QTimer::timeout, this, [this] {
        if (m_state.controllerVerified && !m_standaloneMode) {
            requestStateSync();
        }
    });
    // Ends the sync indication when no other path has cleared it by the time-out; if it is already
    // cleared, no signal is emitted.
    connect(&m_manualSyncTimer, &QTimer::timeout, this, [this] {
        if (m_state.syncInProgress) {
            updateDisplayState([](DisplayState& s) { s.syncInProgress = false; });
            Q_EMIT changed();
        }
    });
    connect(&m_overrideTimer, &QTimer::timeout, this, [this] {
        if (!m_overrideCountdown) {
            m_overrideTimer.stop();
            return;
        }
        // A countdown of 3 announces 2, then 1, and the tick that takes it to 0 completes the
        // override without announcing 0. The test for a negative value also completes a countdown
        // that was started at 0.
        const int before = *m_overrideCountdown;
        m_overrideCountdown = before - 1;
        if (before == 1 || *m_overrideCountdown < 0) {
            m_overrideTimer.stop();
            completePracticeOverride();
        } else {
            Q_EMIT changed();
        }
    });
    connect(&m_callOutTicker, &QTimer::timeout, this, [this] { onCallOutTick(); });

    DisplayConnectionHooks hooks;
    hooks.onState = [this](DisplayConnectionState state) { onConnectionState(state); };
    hooks.onRelay = [this](const target::RelayMessage& message) { handleRelayMessage(message); };
    hooks.onEcho = [this](const Json& reply) { handleEcho(reply); };
    hooks.onTargetShot = [this](const Json& object) { handleTargetShot(object); };
    hooks.onError = [this](const QString& text) { onConnectionError(text); };
    // Returning true marks the object as taken. The current link is asked first, then the links
    // still ending, so that a late reply to one of those still reaches it; the first that accepts
    // stops the search.
    hooks.jsonInterceptor = [this](const Json& map) {
        if (m_blackBoxLink && m_blackBoxLink->handleTargetJson(map)) {
            return true;
        }
        // as_const keeps the loop from detaching the implicitly shared list. An entry turns null
        // when its link is destroyed, hence the test before the call.
        for (const QPointer<target::TargetBlackBoxLink>& ending : std::as_const(m_endingBlackBoxLinks)) {
            if (ending && ending->handleTargetJson(map)) {
                return true;
            }
        }
        return false;
    };
    hooks.onResetForSnapshot = [this] { resetForSnapshot(); };
    hooks.onLaneAssigned = [this](int lane) { assignLane(lane); };
    hooks.onShootOffs = [this](QList<Json> rows) { setShootOffs(std::move(rows)); };
    m_link->setHooks(std::move(hooks));
}

DisplayStateService::~DisplayStateService()
{
    // Does nothing when the owner has already called dispose, which runs its body once.
    dispose();
}

qint64 DisplayStateService::now() const
{
    // An empty Clock falls back to the system time; one passed in replaces it throughout the
    // service and the connection alike.
    return m_now ? m_now() : QDateTime::currentMSecsSinceEpoch();
}

void DisplayStateService::notify()
{
    // For code that assigns m_state as a whole and so bypasses updateDisplayState. It emits both
    // signals, where updateDisplayState emits stateChanged alone.
    Q_EMIT stateChanged();
    Q_EMIT changed();
}

void DisplayStateService::updateDisplayState(const std::function<void(DisplayState&)>& change)
{
    // The change is complete before stateChanged goes out, so directly connected listeners read
    // the new state. Callers emit changed themselves, once their other members are up to date too.
    change(m_state);
    Q_EMIT stateChanged();
}

int DisplayStateService::ourLane() const
{
    // Lane 0 stands for no connection info yet.
    return m_state.connection ? m_state.connection->lane : 0;
}

// ---- the link and its reactions ----

QCoro::Task<bool> DisplayStateService::connectDisplay(QString address, int port)
{
    // The service can be destroyed while the connection attempt is awaited. Testing self comes
    // before any member access, and a destroyed service yields false like a failed attempt.
    QPointer<DisplayStateService> self(this);
    updateDisplayState([](DisplayState& s) { s.mode = DisplayMode::connecting; });
    Q_EMIT changed();
    const bool connected = co_await m_link->connect(address, port);
    if (!self) {
        co_return false;
    }
    // A service that is disposed but not yet destroyed still reports the result, but leaves its
    // state alone and emits nothing.
    if (!connected && !m_disposed) {
        const QString error = m_link->lastError().value_or(QStringLiteral("Connection failed"));
        updateDisplayState([&error](DisplayState& s) {
            s.mode = DisplayMode::error;
            s.errorMessage = error;
        });
        Q_EMIT changed();
    }
    co_return connected;
}

QCoro::Task<> DisplayStateService::disconnectDisplay()
{
    QPointer<DisplayStateService> self(this);
    stopCallOutTicker();
    co_await m_link->disconnect();
    if (!self) {
        co_return;
    }
    // Reset only after the link has closed: a drop reported during the wait would set the mode,
    // the remembered mode and the baseline again, and this clears them. Unlike resetDisplayState,
    // it also returns the options to their defaults.
    m_state = DisplayState {};
    m_sessionModeBeforeDrop.reset();
    m_syncBaseline.reset();
    m_spread[0] = {};
    m_spread[1] = {};
    notify();
}

void DisplayStateService::resetReconnect()
{
    m_link->resetReconnect();
    Q_EMIT changed();
}

void DisplayStateService::rememberSessionMode()
{
    // Modes outside a session leave the remembered one untouched. With match running, a drop
    // stores match and sets disconnected; the connecting step that follows then finds disconnected
    // and keeps match.
    const DisplayMode mode = m_state.mode;
    if (mode == DisplayMode::sighting || mode == DisplayMode::match || mode == DisplayMode::paused
        || mode == DisplayMode::configured) {
        m_sessionModeBeforeDrop = mode;
    }
}

void DisplayStateService::onConnectionState(DisplayConnectionState state)
{
    serviceLog(QStringLiteral("Connection state: ") + training::toStoredName(state));
    switch (state) {
    case DisplayConnectionState::disconnected:
        stopCallOutTicker();
        rememberSessionMode();
        // Requests sent on the lost link get no answer.
        m_pendingSyncs = 0;
        // Only the first drop sets the baseline. If 20 match shots were held then and 22 at a
        // second drop, it stays at 20, so shots from the gap between remain covered by the next
        // sync.
        if (!m_syncBaseline) {
            m_syncBaseline = std::pair { m_state.matchShots.size(), m_state.sightingShots.size() };
        }
        updateDisplayState([](DisplayState& s) {
            s.mode = DisplayMode::disconnected;
            s.controllerVerified = false;
        });
        break;
    case DisplayConnectionState::connecting:
        // A networked link goes from live to connecting without passing disconnected.
        rememberSessionMode();
        updateDisplayState([](DisplayState& s) { s.mode = DisplayMode::connecting; });
        break;
    case DisplayConnectionState::connected: {
        // The session that ran before the link dropped runs on: the screen shows it again.
        const std::optional<DisplayMode> kept = std::exchange(m_sessionModeBeforeDrop, std::nullopt);
        updateDisplayState([kept](DisplayState& s) {
            // A session mode that is already showing wins over the remembered one; with neither,
            // the screen goes to waiting.
            const bool running = s.mode == DisplayMode::sighting || s.mode == DisplayMode::match
                || s.mode == DisplayMode::paused || s.mode == DisplayMode::configured;
            if (!running) {
                s.mode = kept.value_or(DisplayMode::waiting);
            }
            // Being connected does not carry over an earlier verification: the flag returns only
            // with the verified state.
            s.controllerVerified = false;
        });
        runBlackBoxCountCheck();
        break;
    }
    case DisplayConnectionState::verifying:
        break;
    case DisplayConnectionState::verified: {
        // Back from connecting without passing connected (the networked link): the session shows again.
        const std::optional<DisplayMode> kept = m_state.mode == DisplayMode::connecting
            ? std::exchange(m_sessionModeBeforeDrop, std::nullopt)
            : std::nullopt;
        updateDisplayState([kept](DisplayState& s) {
            s.controllerVerified = true;
            if (kept) {
                s.mode = *kept;
            }
        });
        // A sync needs a configured session to add shots to, so it is requested only when shooter,
        // event and session are all held.
        if (m_state.shooter && m_state.event && m_state.session) {
            requestSync();
        }
        break;
    }
    case DisplayConnectionState::error: {
        // Has to run before the mode becomes error, or the session mode would be lost to a later
        // reconnect.
        rememberSessionMode();
        const QString error = m_link->lastError().value_or(QStringLiteral("Connection error"));
        updateDisplayState([&error](DisplayState& s) {
            s.mode = DisplayMode::error;
            s.errorMessage = error;
        });
        break;
    }
    }
    Q_EMIT changed();
}

void DisplayStateService::onConnectionError(const QString& text)
{
    serviceLog(QStringLiteral("Error: ") + text);
    // Same order as in the error state: the mode is remembered first, then overwritten.
    rememberSessionMode();
    updateDisplayState([&text](DisplayState& s) {
        s.mode = DisplayMode::error;
        s.errorMessage = text;
    });
    Q_EMIT changed();
}

void DisplayStateService::attachBlackBoxLink(std::unique_ptr<target::TargetBlackBoxLink> link)
{
    // The old link is dropped before the new one moves in, and the applied numbers are cleared
    // because shot numbers are matched per link. Passing null leaves the service without a link.
    dropBlackBoxLink();
    m_blackBoxLink = std::move(link);
    m_appliedShotNumbers.clear();
    if (m_blackBoxLink) {
        m_blackBoxLink->setShotHandler([this](const target::BlackBoxShot& shot) { applyJournalShot(shot); });
    }
}

void DisplayStateService::hearEndingBlackBoxLink(target::TargetBlackBoxLink* link)
{
    // Entries whose link has been destroyed are pruned on each call, so the list does not grow
    // with finished links.
    m_endingBlackBoxLinks.removeIf(
        [](const QPointer<target::TargetBlackBoxLink>& held) { return held.isNull(); });
    m_endingBlackBoxLinks.append(QPointer<target::TargetBlackBoxLink>(link));
}

void DisplayStateService::dropBlackBoxLink()
{
    if (!m_blackBoxLink) {
        return;
    }
    m_blackBoxLink->cancel();
    // During dispose the link may outlive the preference store, so it must let go of it before its
    // deferred deletion.
    if (m_disposed) {
        m_blackBoxLink->forgetPreferences();
    }
    // A count check may still be waiting inside it: it goes once that has unwound.
    m_blackBoxLink.release()->deleteLater();
}

void DisplayStateService::runBlackBoxCountCheck()
{
    // The returned task is not awaited: a QCoro task starts at once and runs on by itself, so the
    // caller carries on while the check waits for its reply.
    if (m_blackBoxLink && m_blackBoxLink->armed()) {
        checkBlackBoxCounts();
    }
}

QCoro::Task<> DisplayStateService::checkBlackBoxCounts()
{
    // Needs a current link, which runBlackBoxCountCheck ensures. The counts are taken before the
    // wait, so shots that arrive during it are not part of what is compared.
    QPointer<DisplayStateService> self(this);
    QPointer<target::TargetBlackBoxLink> link(m_blackBoxLink.get());
    const auto match = static_cast<int>(m_state.matchShots.size());
    const auto sight = static_cast<int>(m_state.sightingShots.size());
    const target::ReconcileResult result = co_await link->checkCounts(match, sight);
    if (!self || m_disposed) {
        co_return;
    }
    if (result.sent > 0) {
        serviceLog(QStringLiteral("Black Box recovered %1 shots").arg(result.sent));
    }
}

void DisplayStateService::applyJournalShot(const target::BlackBoxShot& recovered)
{
    // Only positive numbers are checked for duplicates. A shot numbered 7 that comes twice is
    // applied once, while shots numbered 0 pass each time, as they cannot be told apart by number.
    if (recovered.number > 0) {
        if (m_appliedShotNumbers.contains(recovered.number)) {
            serviceLog(QStringLiteral("Black Box shot %1 already applied — dropped").arg(recovered.number));
            return;
        }
        m_appliedShotNumbers.insert(recovered.number);
    }
    // The recovered shot is put into the form of a target message, so it takes the same path as a
    // live shot from onTargetShot.
    Json map = Json::object();
    map["x"] = recovered.x;
    map["y"] = recovered.y;
    map["shot"] = recovered.number;
    map["miss"] = 0;
    map["ts"] = recovered.ts;
    // An exception from an unreadable shot ends here in the log, so it does not travel back into
    // the link that delivered the shot.
    try {
        handleTargetShot(map);
    } catch (const std::exception& e) {
        serviceLog(QStringLiteral("Black Box shot %1 unreadable: %2")
                       .arg(recovered.number)
                       .arg(QString::fromUtf8(e.what())));
    }
}

void DisplayStateService::requestSync()
{
    // Count-based syncs are for a direct link that is up; in other cases nothing is sent and
    // m_pendingSyncs stays unchanged.
    if (!m_link->isUp() || m_link->mode() != ConnectionMode::direct) {
        return;
    }
    target::RelayMessage message;
    message.type = target::RelayMessageType::syncRequest;
    message.lane = ourLane();
    // After a drop only the shots held before it count: the controller then sends every shot since.
    const qsizetype matchCount = m_syncBaseline ? std::min(m_syncBaseline->first, m_state.matchShots.size())
                                                : m_state.matchShots.size();
    const qsizetype sighterCount = m_syncBaseline
        ? std::min(m_syncBaseline->second, m_state.sightingShots.size())
        : m_state.sightingShots.size();
    // The timestamp belongs to the last counted shot, not the last held: for 20 of 23 shots it is
    // that of index 19. A count of 0 gives 0, since there is no index -1 to read.
    const auto lastMs = [](const QList<training::Shot>& shots, qsizetype count) -> qint64 {
        return count == 0 ? 0 : shots.at(count - 1).timestamp.toMSecsSinceEpoch();
    };
    message.data = Json::object();
    message.data["displayId"] = m_displayId;
    message.data["matchShotCount"] = matchCount;
    message.data["sighterCount"] = sighterCount;
    message.data["lastShotTimestamp"] = lastMs(m_state.matchShots, matchCount);
    message.data["lastSighterTimestamp"] = lastMs(m_state.sightingShots, sighterCount);
    message.data["phase"] = training::valueName(m_state.phase).toUpper();
    ++m_pendingSyncs;
    m_link->sendRelay(message);
    serviceLog(QStringLiteral("Sync requested (%1): match=%2, sighters=%3")
                   .arg(m_displayId)
                   .arg(matchCount)
                   .arg(sighterCount));
}

// ---- lane and controller ----

void DisplayStateService::handleEcho(const Json& reply)
{
    // A NAME that is absent or not a string becomes LANE000. The screen state is still updated in
    // that case, but the target is not saved.
    const Json& nameValue = reply.contains("NAME") ? reply["NAME"] : Json();
    const QString name = nameValue.is_string() ? QString::fromStdString(nameValue.get<std::string>())
                                               : QStringLiteral("LANE000");
    serviceLog(QStringLiteral("ECHO received: ") + (nameValue.is_string() ? name : QStringLiteral("null")));
    const Json& versionValue = reply.contains("VERSION") ? reply["VERSION"] : Json();
    DisplayConnectionInfo info;
    info.name = name;
    info.version
        = versionValue.is_string() ? QString::fromStdString(versionValue.get<std::string>()) : QString();
    info.lane = laneFromTargetName(name);
    // Without a dialled target the host stays empty, which also keeps the target from being saved
    // below.
    if (const auto& dialled = m_link->target()) {
        info.host = dialled->host;
        info.port = dialled->port;
    }
    m_targetIdentity = target::DeviceInfo::fromEcho(reply, info.host).mac.value_or(QString());
    if (m_preferences != nullptr && nameValue.is_string() && !info.host.isEmpty()) {
        target::saveDisplayTarget(*m_preferences, info.host, info.name, info.lane, info.port);
    }
    updateDisplayState([&info](DisplayState& s) { s.connection = info; });
    Q_EMIT changed();
    // An echo during a session, for instance after a reconnect, must neither ask for the
    // configuration again nor start the wait that ends in standalone mode.
    const DisplayMode mode = m_state.mode;
    if (mode == DisplayMode::sighting || mode == DisplayMode::match || mode == DisplayMode::paused
        || mode == DisplayMode::configured) {
        serviceLog(QStringLiteral("Skipping config request - session active (mode: ")
            + training::toStoredName(mode) + QLatin1Char(')'));
        return;
    }
    requestSessionConfig(info.lane);
    startControllerTimeout();
}

void DisplayStateService::requestSessionConfig(int lane)
{
    if (!m_link->isUp()) {
        return;
    }
    target::RelayMessage ping;
    ping.type = target::RelayMessageType::displayPing;
    ping.lane = lane;
    m_link->sendRelay(ping);
    serviceLog(QStringLiteral("Sent PING to request config for lane %1").arg(lane));
}

void DisplayStateService::startControllerTimeout()
{
    // Each call begins the full wait anew, so a second echo puts off the switch to standalone
    // mode.
    m_controllerTimeoutTimer.stop();
    m_controllerTimeoutTimer.start(m_timing.controllerWaitMs);
}

void DisplayStateService::onControllerTakeover()
{
    // Both facts are read first because the steps below erase them: the flag is cleared and
    // endSoloSession empties m_modeAdapter. They decide whether the announcer has to be silenced.
    const bool wasStandalone = m_standaloneMode;
    const bool modeWasActive = m_modeAdapter != nullptr;
    m_controllerTimeoutTimer.stop();
    m_standaloneMode = false;
    // An open recording is completed before the solo mode is stopped.
    if (m_recorder && m_recorder->isActive()) {
        serviceLog(QStringLiteral("Controller took over the lane — closing the open solo session"));
        m_recorder->complete();
    }
    endSoloSession(SoloModeStopReason::takeover);
    dropBlackBoxLink();
    if (wasStandalone || modeWasActive) {
        silenceAnnouncer();
    }
    clearStaleZeroReview();
}

void DisplayStateService::startStateSyncTimer()
{
    // Stopped in either case, so a change away from the direct mode also ends a timer that was
    // still running.
    m_stateSyncTimer.stop();
    if (m_link->mode() == ConnectionMode::direct) {
        m_stateSyncTimer.start(m_timing.stateRequestMs);
        serviceLog(QStringLiteral("State sync timer started (5s interval)"));
    } else {
        serviceLog(QStringLiteral("State sync timer skipped (Mode 2 has its own sync)"));
    }
}

void DisplayStateService::requestStateSync()
{
    // Called from a timer, so exceptions are caught here rather than let out into the Qt event
    // loop.
    try {
        target::RelayMessage request;
        request.type = target::RelayMessageType::stateRequest;
        request.lane = ourLane();
        if (m_link->sendRelay(request)) {
            serviceLog(QStringLiteral("STATE_REQUEST sent"));
        }
    } catch (const std::exception& e) {
        serviceLog(QStringLiteral("Error in _requestStateSync: ") + QString::fromUtf8(e.what()));
    }
}

void DisplayStateService::assignLane(int lane)
{
    serviceLog(QStringLiteral("Lane assigned (Mode 2): %1").arg(lane));
    DisplayConnectionInfo info;
    // Host, version and port of an existing connection are kept and only name and lane change.
    // Without one, the port is set to 0 in place of the default 10901, as nothing was dialled.
    if (m_state.connection) {
        info = *m_state.connection;
    } else {
        info.port = 0;
    }
    info.name = QStringLiteral("Lane %1").arg(lane);
    info.lane = lane;
    updateDisplayState([&info](DisplayState& s) { s.connection = info; });
    Q_EMIT changed();
}

// ---- resets and options ----

void DisplayStateService::resetDisplayState()
{
    // Starts from defaults and carries over only the connection, the verification and the view
    // options; shots, configuration and review fields go. The mode becomes waiting, since the
    // default would be connecting.
    DisplayState fresh;
    fresh.mode = DisplayMode::waiting;
    fresh.connection = m_state.connection;
    fresh.controllerVerified = m_state.controllerVerified;
    fresh.options = m_state.options;
    m_state = std::move(fresh);
    // The remembered mode and the baseline describe the session just dropped; left in place, a
    // reconnect would bring back its mode and a sync would count against its shots.
    m_sessionModeBeforeDrop.reset();
    m_syncBaseline.reset();
    m_spread[0] = {};
    m_spread[1] = {};
    notify();
}

void DisplayStateService::resetForSnapshot()
{
    serviceLog(QStringLiteral("Resetting state for snapshot hydrate"));
    // Cleared before resetDisplayState emits its signals, so listeners do not meet a held shot
    // from the old session.
    m_heldZeroShot.reset();
    m_heldZeroShotIsSighting = false;
    m_reviewQueue.clear();
    resetDisplayState();
    m_manualSyncTimer.stop();
    // The sync time is written after the reset, which would otherwise wipe it.
    const qint64 at = now();
    updateDisplayState([at](DisplayState& s) {
        s.lastSyncAt = at;
        s.syncInProgress = false;
    });
    Q_EMIT changed();
}

void DisplayStateService::setShootOffs(QList<Json> rows)
{
    updateDisplayState([&rows](DisplayState& s) { s.shootOffs = std::move(rows); });
    Q_EMIT changed();
}

void DisplayStateService::setOptions(const DisplayOptions& options)
{
    updateDisplayState([&options](DisplayState& s) { s.options = options; });
    Q_EMIT changed();
}

void DisplayStateService::setShowSightingShots(bool show)
{
    if (show != m_state.options.showSightingShots) {
        updateDisplayState([show](DisplayState& s) { s.options.showSightingShots = show; });
        Q_EMIT changed();
    }
    // The adapter is told even when the option already had this value.
    if (m_modeAdapter) {
        m_modeAdapter->onShowSightingShotsChanged(show);
    }
}

// ---- solo modes ----

SoloModeHost* DisplayStateService::attachModeAdapter(
    std::unique_ptr<LaneModeAdapter> adapter, const SoloModeStartContext& context)
{
    // The former session has to end before its adapter and host are replaced. Its timer badge is
    // left alone, as the second argument is false.
    endSoloSession(SoloModeStopReason::replaced, false);
    m_modeAdapter = std::move(adapter);
    m_modeHost = std::make_unique<SoloModeHost>(*this, m_modeAdapter.get());
    SoloModeHost* host = m_modeHost.get();
    // The adapter gets its host before start, so it can already use it while starting.
    m_modeAdapter->attach(host);
    // The mode may end its own session while it starts.
    if (m_modeAdapter && m_modeHost.get() == host) {
        m_modeAdapter->start(context);
    }
    // If the mode ended itself during start, this host is already invalidated; it was moved to
    // m_retiredHosts instead of being destroyed, so the pointer can still be returned.
    return host;
}

void DisplayStateService::endSoloSession(SoloModeStopReason reason, bool clearBadge)
{
    // Moving the adapter out first makes a nested call, for example from stop, find nothing to
    // end. From here on isModeHostValid refuses the old host as well. The adapter itself lives
    // until this method returns.
    std::unique_ptr<LaneModeAdapter> adapter = std::move(m_modeAdapter);
    if (m_modeHost) {
        m_modeHost->invalidate();
        // The adapter may still hold the pointer; an invalidated host refuses every call.
        m_retiredHosts.push_back(std::move(m_modeHost));
    }
    if (adapter) {
        // Emitted before stop, while the mode has not yet been torn down.
        Q_EMIT modeLeaving();
        adapter->stop(reason);
        adapter->dispose();
        if (clearBadge) {
            updateDisplayState([](DisplayState& s) {
                s.finalsTimerLabel.clear();
                s.finalsTimerRemaining = -1;
            });
        }
    }
}

bool DisplayStateService::isModeHostValid(const SoloModeHost* host, const QString& operation) const
{
    // A host must be valid and also belong to the current adapter, so a host from a replaced mode
    // cannot act on its successor's session. A null host is refused too and logged with an empty
    // key.
    if (host != nullptr && host->valid() && m_modeAdapter && m_modeAdapter.get() == host->adapter()) {
        return true;
    }
    const QString key = host != nullptr ? host->soloModeKey() : QString();
    serviceLog(key + QStringLiteral(": ") + operation
        + QStringLiteral(" ignored — the mode host has been invalidated (its session is over)"));
    return false;
}

// ---- dispose ----

void DisplayStateService::dispose()
{
    if (m_disposed) {
        return;
    }
    // Set before the steps below because they depend on it: dropBlackBoxLink lets go of the
    // preferences only when it is set, and coroutines that resume later stop on it.
    m_disposed = true;
    m_callOutTicker.stop();
    m_stateSyncTimer.stop();
    m_controllerTimeoutTimer.stop();
    m_manualSyncTimer.stop();
    m_overrideTimer.stop();
    m_rejectTimer.stop();
    m_announcerOffTimer.stop();
    silenceAnnouncer();
    endSoloSession(SoloModeStopReason::disposed, false);
    clearStaleZeroReview();
    dropBlackBoxLink();
    // The links still ending outlive this service, and the preference store with it. Their target
    // goes with the service's connection, so their waits end now rather than at their time-outs:
    // a wait left for the time-out would outlive the event loop on the way out.
    for (const QPointer<target::TargetBlackBoxLink>& ending : std::as_const(m_endingBlackBoxLinks)) {
        if (ending) {
            ending->forgetPreferences();
            ending->cancel();
        }
    }
    m_link->dispose();
}

} // namespace tarvex::lane_display

#include "moc_display_state_service.cpp"
