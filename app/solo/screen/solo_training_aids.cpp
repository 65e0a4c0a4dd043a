/*
 * Switches the follow-through, rhythm and stamina aids on and off, both on the target and in the
 * shared HomeScreenState. Settings leave as JSON maps over the link's connection, and a change of
 * the state is followed by requestUpdate so that the screen redraws. The follow-through paths are
 * coroutines with pauses in them, so they test again that this object and the screen are still
 * there before they go on. When a settings map switches stamina or rhythm off, the stored
 * follow-through is brought back.
 */
#include "solo/screen/solo_training_aids.h"

#include "platform/debug_log.h"
#include "platform/signal_wait.h"
#include "players/player_preference_lookups.h"
#include "solo/screen/home_screen_state.h"
#include "solo/screen/phase_timer.h"
#include "solo/screen/solo_profile_settings.h"
#include "solo/screen/solo_service_hooks.h"
#include "solo/screen/solo_target_link.h"
#include "target/connection_handler.h"
#include "target/training_event_handler.h"

#include <QPointer>


namespace tarvex::solo
{

namespace
{

// The integer under the key, when the map holds a number there.
std::optional<int> settingsNumber(const Json& settings, const char* key)
{
    if (!settings.is_object()) {
        return std::nullopt;
    }
    const auto it = settings.find(key);
    if (it == settings.end() || !it->is_number()) {
        return std::nullopt;
    }
    // Read as a double, so 3 and 3.0 both give 3; a fraction is cut off, 2.7 giving 2.
    return static_cast<int>(it->get<double>());
}

Json oneSetting(const char* key, int value)
{
    Json map = Json::object();
    map[key] = value;
    return map;
}

} // namespace

SoloTrainingAids::SoloTrainingAids(Parts parts, Timings timings, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_timings(timings)
{
}

void SoloTrainingAids::sendSettings(const Json& settings)
{
    // The link has no connection before its start(); settings sent then are dropped here, not
    // queued.
    if (target::ConnectionHandler* connection = m_parts.link.connection()) {
        connection->sendSettings(settings);
    }
}

QCoro::Task<> SoloTrainingAids::setFollowThrough(bool on)
{
    // Becomes null when this object is destroyed, which can happen while the coroutine is
    // suspended. It has to be tested after each wait, before any member is read.
    QPointer<SoloTrainingAids> self(this);
    HomeScreenState& state = m_parts.state;
    if (!state.isConnected || !state.selectedPlayer) {
        co_return;
    }
    const target::DeviceCapabilities capabilities = m_parts.link.currentTargetCapabilities();
    int seconds = 0;
    if (on) {
        // The order of these tests matters: self comes before m_parts, because m_parts is a member
        // of the object that may be gone. The player is tested again since the selection may have
        // been cleared during the pause. Stopping the other two aids first keeps at most one aid
        // running.
        if (!co_await stopRhythmAndStamina() || !self || !m_parts.isShown() || !state.selectedPlayer) {
            co_return;
        }
        const int stored = players::playerTrainingPreferences(*state.selectedPlayer).followThroughDuration;
        // A stored 5 gives 5 seconds; a stored 0, meaning off, would switch nothing on and becomes
        // 3.
        seconds = stored > 0 ? stored : 3;
        if (capabilities.followThrough) {
            sendSettings(oneSetting("FOLLOW_THROUGH", seconds));
        }
        m_parts.link.appendTargetLog(QStringLiteral(">> Follow Through enabled: %1s").arg(seconds));
    } else {
        if (capabilities.followThrough) {
            sendSettings(oneSetting("FOLLOW_THROUGH", 0));
        }
        m_parts.link.appendTargetLog(QStringLiteral(">> Follow Through disabled"));
    }
    // Off is saved as 0, the value restoreFollowThrough takes as nothing to restore.
    co_await m_parts.profile.saveFollowThroughDuration(seconds);
    // The object may have gone while the duration was being saved. The aid is shown as switched
    // only after that save has ended.
    if (!self) {
        co_return;
    }
    state.trainingAidState.setFollowThrough(on);
    m_parts.requestUpdate();
}

QCoro::Task<bool> SoloTrainingAids::stopRhythmAndStamina()
{
    const target::DeviceCapabilities capabilities = m_parts.link.currentTargetCapabilities();
    // Each key goes out in a map of its own, the enabling flag before its times, and only for a
    // programme the target has.
    if (capabilities.tabata) {
        sendSettings(oneSetting("TABATA_ENABLE", 0));
        sendSettings(oneSetting("TABATA_ON", 0));
        sendSettings(oneSetting("TABATA_REST", 0));
    }
    if (capabilities.stamina) {
        sendSettings(oneSetting("STAMINA_ENABLE", 0));
        sendSettings(oneSetting("STAMINA_HOLD_TIME", 0));
    }
    // Done before the pause, because no member may be touched after it.
    m_staminaRun.reset();
    // The wait ends when the time is up, 50 ms by default, or when this object is destroyed. Only
    // the first gives true, which tells the caller that it may go on and send the next setting.
    co_return co_await SignalWait(m_timings.afterProgrammesOff).on(this, &QObject::destroyed)
        == SignalWait::End::timeUp;
}

QCoro::Task<> SoloTrainingAids::restoreFollowThrough()
{
    QPointer<SoloTrainingAids> self(this);
    HomeScreenState& state = m_parts.state;
    if (!state.selectedPlayer || !state.isConnected) {
        co_return;
    }
    // Read before the pause and kept, so a change of the preferences during the wait does not
    // alter what is sent.
    const int duration = players::playerTrainingPreferences(*state.selectedPlayer).followThroughDuration;
    if (duration <= 0) {
        co_return;
    }
    // Leaves the target 100 ms by default after the switch-off before the next setting. As in
    // setFollowThrough, self is tested before m_parts is used.
    if (co_await SignalWait(m_timings.beforeRestore).on(this, &QObject::destroyed) != SignalWait::End::timeUp
        || !self || !m_parts.isShown()) {
        co_return;
    }
    if (m_parts.link.currentTargetCapabilities().followThrough) {
        sendSettings(oneSetting("FOLLOW_THROUGH", duration));
    }
    state.trainingAidState = state.trainingAidState.withFollowThrough(true);
    m_parts.requestUpdate();
    m_parts.link.appendTargetLog(QStringLiteral(">> Follow Through auto-restored: %1s").arg(duration));
}

void SoloTrainingAids::onTargetSettingsEcho(const Json& settings)
{
    HomeScreenState& state = m_parts.state;
    // The map goes to the target unchanged and is noted by the event handler before the screen's
    // own state follows it.
    sendSettings(settings);
    if (target::TrainingEventHandler* events = m_parts.link.trainingEvents()) {
        events->noteSettingsSent(settings);
    }
    // The three tests run on the same map, in this order; one map may pass several.
    if (settingsNumber(settings, "STAMINA_ENABLE") == 0) {
        m_staminaRun.reset();
        state.trainingAidState = state.trainingAidState.withStaminaMode(StaminaMode::off);
        m_parts.requestUpdate();
        // Started but not awaited: it runs up to its pause, control comes back here, and the rest
        // follows from the event loop.
        restoreFollowThrough();
    }
    // A missing key gives nullopt, which never equals 0, so only an explicit 0 counts as switched
    // off.
    if (settingsNumber(settings, "TABATA_ENABLE") == 0) {
        state.trainingAidState = state.trainingAidState.withRhythm(false);
        m_parts.requestUpdate();
        restoreFollowThrough();
    }
    if (const std::optional<int> seconds = settingsNumber(settings, "FOLLOW_THROUGH")) {
        // A value of 4 shows the aid as on and makes 4 the player's duration; 0 shows it as off
        // and leaves later restores nothing to do.
        state.trainingAidState = state.trainingAidState.withFollowThrough(*seconds > 0);
        if (state.selectedPlayer) {
            // In memory only: storing the duration is the follow-through switch's.
            shell::TrainingAppTrainingPreferences preferences = players::playerTrainingPreferences(*state.selectedPlayer);
            preferences.followThroughDuration = *seconds;
            state.selectedPlayer = players::withTrainingPreferences(*state.selectedPlayer, preferences);
        }
        m_parts.requestUpdate();
    }
}

void SoloTrainingAids::onTabataConfigChanged(const TabataState& config)
{
    HomeScreenState& state = m_parts.state;
    if (config.isEnabled) {
        startTabataTimer(config.alertDuration, config.firingDuration, config.restDuration);
        state.trainingAidState = state.trainingAidState.withRhythm(true);
    } else {
        stopTabataTimer();
        state.trainingAidState = state.trainingAidState.withRhythm(false);
    }
    m_parts.requestUpdate();
}

// The three durations share one type, so swapped arguments still compile. The order is alert,
// fire, rest, unlike the order of the fields in TabataState.
void SoloTrainingAids::startTabataTimer(
    std::chrono::seconds alert, std::chrono::seconds fire, std::chrono::seconds rest)
{
    // A running tick is stopped before the value is replaced, so that a restart counts from a full
    // rest.
    m_parts.timer.stopTabataTick();
    TabataState started;
    started.isEnabled = true;
    started.restDuration = rest;
    started.alertDuration = alert;
    started.firingDuration = fire;
    started.currentPhase = TabataPhase::rest;
    // A run opens with its rest phase, so the time left is the rest duration: a rest of 10 starts
    // the countdown at 10.
    started.remainingTime = rest;
    started.totalShots = 0;
    m_parts.state.tabata = started;
    // The counters are set before the tick starts, so its first beat already finds the new values.
    m_parts.timer.setTabataCounters(static_cast<int>(rest.count()), true);
    debugPrint(QStringLiteral("Starting tabata timer with Rest: %1s, Alert: %2s, Fire: %3s")
                   .arg(rest.count())
                   .arg(alert.count())
                   .arg(fire.count()));
    m_parts.timer.startTabataTick();
    m_parts.requestUpdate();
}

void SoloTrainingAids::stopTabataTimer()
{
    debugPrint(QStringLiteral("Stopping tabata timer"));
    // Stopped first, so no tick runs on the value that is reset below.
    m_parts.timer.stopTabataTick();
    // The stopped value: its durations are the timer's defaults.
    m_parts.state.tabata = TabataState {};
    m_parts.requestUpdate();
}

void SoloTrainingAids::onStaminaStarted(const shell::StaminaSettings& settings, bool pyramid)
{
    // Filled by position: settings, pyramid, current hold, running, step. The hold starts at
    // settings.holdTime and the step at 0; a drill already held here is replaced.
    m_staminaRun = StaminaRunState { settings, pyramid, settings.holdTime, true, 0 };
    HomeScreenState& state = m_parts.state;
    state.trainingAidState
        = state.trainingAidState.withStaminaMode(pyramid ? StaminaMode::pyramid : StaminaMode::progressive);
    m_parts.requestUpdate();
}

void SoloTrainingAids::acceptStaminaProgression(const target::StaminaProgressionConfig& config)
{
    shell::StaminaSettings settings;
    // The shortest hold serves as both the starting hold and the lower limit: a range of 5 to 15
    // starts the run at 5.
    settings.holdTime = config.minHold;
    settings.minHoldTime = config.minHold;
    settings.maxHoldTime = config.maxHold;
    settings.stepIncrement = config.holdStep;
    settings.alertTime = config.alertTime;
    settings.restTime = config.restTime;
    settings.fireTime = config.fireTime;
    if (target::TrainingEventHandler* events = m_parts.link.trainingEvents()) {
        events->startProgression(config);
    }
    onStaminaStarted(settings, config.pyramid);
}

// Sends nothing to the target; it only drops the screen's run, the handler's progression and the
// aids shown.
void SoloTrainingAids::clearTrainingAids()
{
    m_staminaRun.reset();
    if (target::TrainingEventHandler* events = m_parts.link.trainingEvents()) {
        events->clearProgression();
    }
    m_parts.state.trainingAidState = TrainingAidState {};
    m_parts.requestUpdate();
}

void SoloTrainingAids::onTrainingPreferencesUpdated(const players::Player& player)
{
    // Replaces the whole player, so the next setFollowThrough or restoreFollowThrough reads its
    // duration from the new preferences.
    m_parts.state.selectedPlayer = player;
    m_parts.requestUpdate();
    debugPrint(QStringLiteral("Training panel took the new preferences of ") + player.name);
}

void SoloTrainingAids::onPaperCommand(const Json& settings)
{
    sendSettings(settings);
    m_parts.profile.applyPaperSettings(settings);
}

void SoloTrainingAids::toggleShotReview()
{
    HomeScreenState& state = m_parts.state;
    state.shotReviewVisible = !state.shotReviewVisible;
    m_parts.requestUpdate();
    m_parts.profile.saveShotReviewVisible(state.shotReviewVisible);
}

void SoloTrainingAids::toggleLiveWidget()
{
    HomeScreenState& state = m_parts.state;
    state.liveWidgetVisible = !state.liveWidgetVisible;
    m_parts.requestUpdate();
    m_parts.profile.saveLiveWidgetVisible(state.liveWidgetVisible);
}

void SoloTrainingAids::closeLiveWidget()
{
    HomeScreenState& state = m_parts.state;
    state.liveWidgetVisible = false;
    m_parts.requestUpdate();
    m_parts.profile.saveLiveWidgetVisible(false);
}

// Nothing is saved here, unlike in closeLiveWidget, so the stored choice stays as it was.
void SoloTrainingAids::closeShotReview()
{
    m_parts.state.shotReviewVisible = false;
    m_parts.requestUpdate();
}

void SoloTrainingAids::onHeadbandConnected()
{
    m_parts.profile.loadHeadbandPanelVisibility();
    const HomeScreenState& state = m_parts.state;
    // Biometrics are tied to a session, so without one only the panels are loaded. The player is
    // optional.
    if (!state.sessionId.isEmpty()) {
        m_parts.hooks.startTrainingBiometrics(state.sessionId,
            state.selectedPlayer ? std::optional<QString>(state.selectedPlayer->id) : std::nullopt);
    }
}

void SoloTrainingAids::onHeadbandDisconnected()
{
    HomeScreenState& state = m_parts.state;
    // Both panels are hidden without saving, so losing the headband does not overwrite the
    // visibility stored for the player.
    state.liveWidgetVisible = false;
    state.shotReviewVisible = false;
    m_parts.requestUpdate();
    m_parts.hooks.stopTrainingBiometrics(state.sessionId);
}

} // namespace tarvex::solo

#include "moc_solo_training_aids.cpp"
