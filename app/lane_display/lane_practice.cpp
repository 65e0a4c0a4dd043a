/*
 * Starts, stops and steers shooting sessions that run on the tablet's own lane, and carries the
 * shooting screen's zoom and voice switches. A shooter is first turned into a PracticeStart, which
 * startPractice feeds to the service as a lane configuration, a running match phase, a spoken
 * welcome and, for a stored player, a recording. The functions hold no state of their own: they
 * work on the DisplayStateService passed in and finish a change by emitting its signals. Where a
 * session ends, the recording and the target's journal are closed before the display state is
 * reset, because both take their shots or shot counts from that state.
 */
#include "lane_display/lane_practice.h"

#include "audio/solo_announcer.h"
#include "lane_display/display_state_service.h"
#include "lane_display/lane_solo_session.h"
#include "lane_display/service_log.h"
#include "platform/preference_store.h"
#include "shell/player_preference_blobs.h"
#include "target/target_black_box.h"
#include "training/solo_mode_rules.h"
#include "training/solo_session_recorder.h"

#include <algorithm>

namespace tarvex::lane_display
{

namespace
{

using training::MatchMode;
using training::MatchPhase;

void tellPracticeListeners(DisplayStateService& service)
{
    Q_EMIT service.stateChanged();
    Q_EMIT service.changed();
}

// Hands the match shots in the display state to the recorder, so it has to run before
// resetDisplayState. Without a recorder, or with an idle one, it does nothing, which lets the stop
// functions call it for unrecorded guests too.
void finishRecording(DisplayStateService& service)
{
    training::SoloSessionRecorder* recorder = service.recorder();
    if (recorder != nullptr && recorder->isActive()) {
        recorder->complete(service.state().matchShots);
    }
}

// The common tail of both ways skipPhase enters the match. The caller has already changed the
// phase; this step turns the sighting shots off, tells the target and clears the spoken call-outs.
void enterStandaloneMatch(DisplayStateService& service)
{
    if (service.state().options.showSightingShots) {
        service.setShowSightingShots(false);
    }
    // No link is attached in a plain practice, so the target is told of the new phase just when a
    // journal link exists.
    if (target::TargetBlackBoxLink* link = service.blackBoxLink()) {
        link->blackBox().sendCompPhase(QStringLiteral("MATCH"));
    }
    service.clearAnnouncedCallOuts();
    tellPracticeListeners(service);
}

} // namespace

// Fills in what differs from PracticeStart's defaults. Tablet profiles and the guest keep the
// default mode, length and shot count, and their persistPlayerId stays empty, which is what keeps
// startPractice from opening a recording for them.
PracticeStart practiceStartFor(const PracticeShooter& shooter)
{
    PracticeStart start;
    if (const auto* player = std::get_if<players::Player>(&shooter)) {
        // An empty column reads as the default envelope.
        const std::optional<QString> stored = player->announcementPreferences.isEmpty()
            ? std::nullopt
            : std::optional<QString>(player->announcementPreferences);
        start.announcementPreferences = shell::announcementPreferencesOf(
            shell::decodePrefBlob(shell::announcementPreferencesBlobCodec(), stored));
        start.hardwarePreferences = shell::HardwarePreferences::fromColumn(Json(player->hardwarePreferences));
        start.isMale = player->isMale;
        start.name = player->name;
        start.event = players::primaryEventType(*player);
        start.shooterId = player->id;
        start.persistPlayerId = player->id;
        start.mode = MatchMode::practice;
        // 24 hours of 3600 seconds, so the match clock does not cut a practice short in ordinary
        // use.
        start.matchSeconds = 86400;
        start.totalShots = 999;
    } else if (const auto* profile = std::get_if<players::TabletPlayer>(&shooter)) {
        start.isMale = profile->isMale;
        start.name = profile->name;
        start.event = profile->eventType;
        start.shooterId = profile->id;
    } else {
        start.isMale = true;
        start.name = QString::fromLatin1(GuestShooter::name);
        start.event = training::EventType::airRifle10m;
        start.shooterId = QString::fromLatin1(GuestShooter::id);
    }
    return start;
}

void startPracticeFor(DisplayStateService& service, const PracticeShooter& shooter)
{
    startPractice(service, practiceStartFor(shooter));
}

// The configuration goes in before startPhase, so the clock starts on the new session. There is no
// preparation or sighting here: the lane goes straight into the match phase.
void startPractice(DisplayStateService& service, const PracticeStart& start)
{
    serviceLog(QStringLiteral("Starting practice for ") + start.name + QStringLiteral(" on ")
        + training::eventShortName(start.event) + QStringLiteral(" (persist: ")
        + (start.persistPlayerId ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(')'));
    service.setLocalPracticeRunning(true);
    service.setPaperSettings(paperSettingsOf(start.hardwarePreferences));

    ShooterConfig shooter;
    shooter.id = start.shooterId;
    shooter.name = start.name;
    shooter.category = start.isMale ? QStringLiteral("M") : QStringLiteral("F");
    // The fields are total shots, shots per series, sighting seconds and match seconds, in the
    // order startSoloSession fills them too. The 600 sighting seconds are carried in the
    // configuration, but no sighting phase is started from them here.
    SessionTypeConfig session { training::valueName(start.mode), QStringLiteral("Practice"), start.totalShots,
        10, 600, start.matchSeconds };
    service.applyLaneConfiguration(LaneConfiguration {
        std::move(shooter), laneEventConfig(start.event), std::move(session), false, false, false });
    // Phases take milliseconds: a default 4500-second match gives 4,500,000. Widening to qint64
    // before multiplying keeps long durations from overflowing an int.
    service.startPhase(MatchPhase::match, qint64(start.matchSeconds) * 1000);
    announceSoloWelcome(service, MatchMode::practice, start.matchSeconds, start.name,
        start.announcementPreferences, start.totalShots, std::nullopt, std::nullopt);

    if (training::SoloSessionRecorder* recorder = service.recorder()) {
        if (start.persistPlayerId) {
            recorder->start(start.event, start.mode, *start.persistPlayerId);
        } else if (recorder->isActive()) {
            recorder->abandon();
        }
    }
    tellPracticeListeners(service);
}

// Does nothing unless a local practice is running, so a second call is harmless. The recording is
// completed before the reset, while the shots are still in the state.
void stopPractice(DisplayStateService& service)
{
    if (!service.localPracticeRunning()) {
        return;
    }
    serviceLog(QStringLiteral("Stopping practice"));
    service.silenceAnnouncer();
    service.setLocalPracticeRunning(false);
    finishRecording(service);
    service.resetDisplayState();
    tellPracticeListeners(service);
}

// Ends the session but does not reset the display state, unlike resetStandaloneSession. Recording
// and journal are closed first, from the shot lists as they stand. The announcer is silenced
// before the completion message, so that message is not cut off by the silencing.
void stopStandaloneSession(DisplayStateService& service)
{
    if (!service.standaloneMode()) {
        return;
    }
    finishRecording(service);
    disarmBlackBox(service);
    service.endSoloSession(SoloModeStopReason::stopped);
    service.setLocalPracticeRunning(false);
    service.silenceAnnouncer();
    service.announceMatchComplete();
    service.stopCallOutTicker();
    service.endSession(QStringLiteral("STOPPED"));
    tellPracticeListeners(service);
}

// Does not call endSoloSession, since the mode itself is the caller here and stays attached. For
// the same reason the finals timer is cleared by hand: an empty label together with -1 remaining.
void finishSoloSession(DisplayStateService& service)
{
    finishRecording(service);
    disarmBlackBox(service);
    service.stopCallOutTicker();
    service.endSession(QStringLiteral("STOPPED"));
    service.updateDisplayState([](DisplayState& s) {
        s.finalsTimerLabel.clear();
        s.finalsTimerRemaining = -1;
    });
    tellPracticeListeners(service);
}

// Throws the recording away instead of completing it. The journal is still closed with the shot
// counts, so disarmBlackBox must come before resetDisplayState.
void resetStandaloneSession(DisplayStateService& service)
{
    if (!service.standaloneMode()) {
        return;
    }
    if (training::SoloSessionRecorder* recorder = service.recorder()) {
        recorder->abandon();
    }
    disarmBlackBox(service);
    service.endSoloSession(SoloModeStopReason::reset);
    service.setLocalPracticeRunning(false);
    service.silenceAnnouncer();
    service.stopCallOutTicker();
    service.resetDisplayState();
    tellPracticeListeners(service);
}

// Moves preparation to sighting, or to the match when there is no sighting time, and sighting to
// the match. In the match or after completion there is nothing to skip to.
void skipPhase(DisplayStateService& service)
{
    if (!service.standaloneMode()) {
        return;
    }
    // An attached mode that runs its own phases takes the skip; the standard phase order below
    // then does not apply.
    if (LaneModeAdapter* mode = service.modeAdapter(); mode != nullptr && mode->takesPhaseSkip()) {
        mode->skipModePhase();
        return;
    }
    const DisplayState& state = service.state();
    const MatchMode mode = state.displayMatchMode();
    const training::ModeDurations defaults = training::standaloneFormatDefaults(mode);
    // The configured session's durations win, and the mode's defaults stand in when there is no
    // session. A configured 0 counts as a value: with sightingDuration 0, skipping the preparation
    // goes directly to the match.
    const int sightingSeconds = state.session ? state.session->sightingDuration : defaults.sightingSeconds;
    const int matchSeconds = state.session ? state.session->matchDuration : defaults.matchSeconds;
    switch (state.phase) {
    case MatchPhase::preparation:
        if (sightingSeconds > 0) {
            service.changePhase(MatchPhase::sighting, qint64(sightingSeconds) * 1000);
            service.announcePreparationComplete();
            service.clearAnnouncedCallOuts();
            tellPracticeListeners(service);
            return;
        }
        service.changePhase(MatchPhase::match, qint64(matchSeconds) * 1000);
        service.announcePreparationComplete();
        service.announceMatchStart(mode);
        enterStandaloneMatch(service);
        return;
    case MatchPhase::sighting:
        service.changePhase(MatchPhase::match, qint64(matchSeconds) * 1000);
        service.announceMatchStart(mode);
        enterStandaloneMatch(service);
        return;
    case MatchPhase::match:
    case MatchPhase::complete:
        return;
    }
}

void pauseStandalone(DisplayStateService& service)
{
    if (!service.standaloneMode()) {
        return;
    }
    service.pauseClock();
    tellPracticeListeners(service);
}

void resumeStandalone(DisplayStateService& service)
{
    if (!service.standaloneMode()) {
        return;
    }
    service.resumeClock();
    tellPracticeListeners(service);
}

// Zooming by hand turns automatic zoom off. The factor is held between 0.5 and 3.0, so 5.0 becomes
// 3.0 and 0.2 becomes 0.5. The options are copied, changed and set as a whole, which leaves the
// other options as they were.
void setLaneDisplayZoom(DisplayStateService& service, double zoom)
{
    DisplayOptions options = service.state().options;
    options.zoom = std::clamp(zoom, 0.5, 3.0);
    options.autoZoom = false;
    service.setOptions(options);
    tellPracticeListeners(service);
}

void toggleAutoZoom(DisplayStateService& service)
{
    DisplayOptions options = service.state().options;
    options.autoZoom = !options.autoZoom;
    service.setOptions(options);
    tellPracticeListeners(service);
}

void toggleVoice(DisplayStateService& service)
{
    DisplayOptions options = service.state().options;
    options.voiceOn = !options.voiceOn;
    service.setOptions(options);
    tellPracticeListeners(service);
}

void saveDisplayLane(PreferenceStore& preferences, int lane)
{
    preferences.setString(QStringLiteral("lane_display.lane"), QString::number(lane));
}

} // namespace tarvex::lane_display
