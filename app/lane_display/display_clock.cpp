/*
 * Runs the lane display's phase clock, speaks the time calls of a tablet running alone and brings
 * the controller's view of the session into the local state. Local operations and controller
 * messages both write the clock through updateDisplayState(), so phase, start time, paused time
 * and end stage change together. A ticker asks callOutsDue() which calls have been reached and
 * speaks the latest one not yet announced. The clock counts in milliseconds while controller
 * messages carry seconds, which are multiplied by 1000 on the way in.
 */
#include "lane_display/display_state_service.h"

#include "audio/solo_announcer.h"
#include "lane_display/lane_display_ws.h"
#include "lane_display/service_log.h"

#include <algorithm>
#include <cstdlib>

namespace tarvex::lane_display
{

namespace
{

// Times 1000 this is 10^15, far below the qint64 limit of about 9.2 * 10^18, which also leaves
// room to subtract it from a current timestamp.
constexpr qint64 kSecondsLimit = 1000000000000;

using training::MatchMode;
using training::MatchPhase;

// These two modes get the ISSF wording and their own set of time calls.
bool isIssfMatch(MatchMode mode)
{
    return mode == MatchMode::match60 || mode == MatchMode::match40;
}

// SIGHTING, MATCH, COMPLETE; what is left is the fallback.
MatchPhase phaseFromText(const QString& text, MatchPhase fallback)
{
    const QString upper = text.toUpper();
    if (upper == QLatin1String("SIGHTING")) {
        return MatchPhase::sighting;
    }
    if (upper == QLatin1String("MATCH")) {
        return MatchPhase::match;
    }
    if (upper == QLatin1String("COMPLETE")) {
        return MatchPhase::complete;
    }
    return fallback;
}

qint64 integerOr(const Json& map, const char* key, qint64 fallback)
{
    // A missing key or a value that is not a number, such as one in quotes, gives the fallback.
    const Json* value = jsonMember(map, key);
    // Seconds: held within a range whose milliseconds cannot overflow.
    return value != nullptr && value->is_number()
        ? std::clamp<qint64>(wholeNumber<qint64>(value->get<double>()), -kSecondsLimit, kSecondsLimit)
        : fallback;
}

bool flagOr(const Json& map, const char* key, bool fallback)
{
    const Json* value = jsonMember(map, key);
    // Only a JSON boolean counts; 1 or "true" gives the fallback.
    return value != nullptr && value->is_boolean() ? value->get<bool>() : fallback;
}

QList<Json> objectsOf(const Json& map, const char* key)
{
    QList<Json> out;
    const Json* list = jsonMember(map, key);
    if (list == nullptr || !list->is_array()) {
        return out;
    }
    for (const Json& entry : *list) {
        // An entry that is not an object is passed over alone, and the rest of the list is kept.
        if (entry.is_object()) {
            out.append(entry);
        }
    }
    return out;
}

// Merged in firing order; a shot already held (same millisecond) is not added again.
int mergeDelta(QList<training::Shot>& held, const QList<Json>& incoming)
{
    // The timestamp is what identifies a shot. The held list must already be in time order,
    // because the insert position is found by binary search. With shots held at 1000 and 3000 ms,
    // incoming ones at 2000 and 3000 put the first in between, skip the second and return 1.
    QSet<qint64> times;
    for (const training::Shot& shot : held) {
        times.insert(shot.timestamp.toMSecsSinceEpoch());
    }
    int added = 0;
    for (const Json& entry : incoming) {
        const training::Shot shot = shotFromRecord(entry);
        const qint64 at = shot.timestamp.toMSecsSinceEpoch();
        if (times.contains(at)) {
            continue;
        }
        // Noted at once, so a shot that comes twice in the same message is also added only once.
        times.insert(at);
        const auto place = std::upper_bound(held.begin(), held.end(), at,
            [](qint64 t, const training::Shot& s) { return t < s.timestamp.toMSecsSinceEpoch(); });
        held.insert(place, shot);
        ++added;
    }
    return added;
}

} // namespace

// Depends on its arguments alone and gives a call again each time it is asked while the remaining
// time is at or below the threshold; onCallOutTick() filters out the repeats. Rows run from the
// highest threshold to the lowest, so the last one due is the most recent. An ISSF match of 3600 s
// with 290 s left gives the 10 and 5 minute calls. Finals modes, and phases other than sighting
// and match, give none.
QList<CallOut> callOutsDue(MatchMode mode, MatchPhase phase, qint64 durationSeconds, qint64 remainingSeconds)
{
    QList<CallOut> rows;
    if (training::isFinalsMode(mode)) {
        return rows;
    }
    const bool issf = isIssfMatch(mode);
    if (phase == MatchPhase::sighting) {
        rows = issf ? QList<CallOut> { { 30, QStringLiteral("phase_30sec_issf"), QStringLiteral("30 SECONDS"),
                   false } }
                    : QList<CallOut> { { 30, QStringLiteral("phase_30sec"),
                        QStringLiteral("30 seconds remaining in sighting time"), true } };
    } else if (phase == MatchPhase::match) {
        rows = issf ? QList<CallOut> {
                   { 600, QStringLiteral("issf_10min"), QStringLiteral("10 minutes"), true },
                   { 300, QStringLiteral("issf_5min"), QStringLiteral("5 minutes"), true },
                   { 0, QStringLiteral("issf_stop"), QStringLiteral("STOP"), false },
               }
                    : QList<CallOut> {
                          { 600, QStringLiteral("10min"), QStringLiteral("10 minutes remaining in match"), true },
                          { 300, QStringLiteral("5min"), QStringLiteral("5 minutes remaining in match"), true },
                          { 30, QStringLiteral("30sec"), QStringLiteral("30 seconds remaining in match"), true },
                      };
    }
    QList<CallOut> due;
    for (const CallOut& row : rows) {
        // A phase must be longer than the threshold for its call to make sense: a match of 300 s
        // gets neither the 10 nor the 5 minute call. The stop call at 0 is exempt from this test.
        if (row.threshold > 0 && durationSeconds <= row.threshold) {
            continue;
        }
        if (remainingSeconds <= row.threshold) {
            due.append(row);
        }
    }
    return due;
}

// ---- phase operations ----

void DisplayStateService::startPhase(MatchPhase phase, qint64 durationMs)
{
    runPhaseClock(
        phase == MatchPhase::sighting ? DisplayMode::sighting : DisplayMode::match, phase, durationMs);
}

void DisplayStateService::changePhase(MatchPhase phase, qint64 durationMs)
{
    // A finished match has no running clock, so the duration is ignored and the session ends
    // instead.
    if (phase == MatchPhase::complete) {
        endSession(QStringLiteral("COMPLETED"));
        return;
    }
    runPhaseClock(phase == MatchPhase::match ? DisplayMode::match : DisplayMode::sighting, phase, durationMs);
}

void DisplayStateService::runPhaseClock(DisplayMode mode, MatchPhase phase, qint64 durationMs)
{
    const qint64 at = now();
    // Resets every clock field in one update. Paused time left over from the phase before would
    // otherwise count into the new one, and an old end stage would outlive the restart.
    updateDisplayState([&](DisplayState& s) {
        s.mode = mode;
        s.phase = phase;
        s.phaseStartedAt = at;
        s.phaseDuration = durationMs;
        s.pausedElapsed = 0;
        s.isPaused = false;
        s.endStage = EndStage::none;
    });
}

void DisplayStateService::pauseClock(std::optional<qint64> elapsedMs)
{
    // A caller may name the elapsed time; otherwise the clock is read here, before the update
    // marks it as paused.
    const qint64 elapsed = elapsedMs.value_or(m_state.elapsedTime(now()));
    updateDisplayState([elapsed](DisplayState& s) {
        s.isPaused = true;
        s.pausedElapsed = elapsed;
        s.mode = DisplayMode::paused;
    });
}

void DisplayStateService::resumeClock()
{
    const qint64 at = now();
    updateDisplayState([at](DisplayState& s) {
        s.isPaused = false;
        // The start moves to now while pausedElapsed keeps the time run before the pause, so the
        // pause itself is not counted.
        s.phaseStartedAt = at;
        s.mode = s.phase == MatchPhase::sighting ? DisplayMode::sighting : DisplayMode::match;
    });
}

void DisplayStateService::setElapsed(qint64 elapsedMs, bool paused)
{
    const qint64 at = now();
    updateDisplayState([&](DisplayState& s) {
        // For a running clock the whole elapsed time goes into the start, and pausedElapsed must
        // be 0 or it would count twice: 90 s gives a start 90000 ms ago. For a paused clock
        // pausedElapsed holds the 90000, ready for resumeClock(). The pause flag itself is not
        // touched.
        s.phaseStartedAt = at - elapsedMs;
        s.pausedElapsed = paused ? elapsedMs : 0;
    });
}

void DisplayStateService::endSession(const QString& reason)
{
    updateDisplayState([&reason](DisplayState& s) {
        // The end stage only moves forward: the first end freezes the live view, and a later one
        // opens the review only when its reason is "STOPPED". Ending again for another reason
        // leaves the stage as it is.
        if (s.endStage == EndStage::none) {
            s.endStage = EndStage::frozenLive;
        } else if (s.endStage == EndStage::frozenLive && reason == QLatin1String("STOPPED")) {
            s.endStage = EndStage::review;
        }
        s.isPaused = false;
        s.phase = MatchPhase::complete;
        s.mode = DisplayMode::results;
    });
}

void DisplayStateService::showResultsReview()
{
    // Works from the frozen view alone; in any other stage nothing changes and no signal is sent.
    if (m_state.endStage == EndStage::frozenLive) {
        updateDisplayState([](DisplayState& s) { s.endStage = EndStage::review; });
        Q_EMIT changed();
    }
}

void DisplayStateService::checkDrift(qint64 controllerElapsedSeconds, bool paused)
{
    const qint64 local = m_state.elapsedTime(now());
    // Up to two seconds of difference is tolerated, so the clock does not jump for the
    // controller's whole seconds. At 100 s from the controller, a local 98.5 s is left alone,
    // while 97.9 s is set to 100 s.
    if (std::llabs(controllerElapsedSeconds * 1000 - local) <= 2000) {
        return;
    }
    serviceLog(QStringLiteral("Timer drift detected: local=%1s, controller=%2s")
                   .arg(local / 1000)
                   .arg(controllerElapsedSeconds));
    setElapsed(controllerElapsedSeconds * 1000, paused);
}

// ---- call-outs ----

void DisplayStateService::restartCallOutTicker()
{
    m_callOutTicker.stop();
    m_callOutTicker.start(m_timing.tickerMs);
}

void DisplayStateService::stopCallOutTicker()
{
    m_callOutTicker.stop();
}

void DisplayStateService::onCallOutTick()
{
    // The ticker is also started while a controller leads the session; its ticks then end here, as
    // the time calls are spoken only by a tablet running alone.
    if (!announcementsAllowed() || !m_standaloneMode || !m_state.hasTimedMode() || !m_state.session) {
        return;
    }
    // Both times are cut to whole seconds, so with 300999 ms left the 5 minute call is already
    // due.
    const QList<CallOut> due = callOutsDue(m_state.displayMatchMode(), m_state.phase,
        m_state.phaseDuration / 1000, m_state.displayRemaining(now()) / 1000);
    if (due.isEmpty()) {
        return;
    }
    // Every call due is marked as announced, but only the last new one is spoken. If the clock
    // jumps from 700 s to 200 s left, the 5 minute call is heard and the 10 minute call is dropped
    // for good instead of coming late.
    std::optional<CallOut> lastFresh;
    for (const CallOut& callOut : due) {
        if (!m_announcedCallOuts.contains(callOut.key)) {
            lastFresh = callOut;
        }
        m_announcedCallOuts.insert(callOut.key);
    }
    if (lastFresh) {
        const CallOut spoken = *lastFresh;
        runWhenReady([spoken](audio::SoloAnnouncer& announcer) -> QCoro::Task<> {
            if (spoken.stage) {
                co_await announcer.speakIfEnabled(spoken.text);
            } else {
                co_await announcer.announce(spoken.text);
            }
        });
    }
    Q_EMIT changed();
}

// ---- phase lines of a tablet running alone ----

void DisplayStateService::announcePreparationComplete()
{
    runWhenReady([](audio::SoloAnnouncer& announcer) -> QCoro::Task<> {
        co_await announcer.speakIfEnabled(
            QStringLiteral("Preparation time complete. Sighting time begins now."));
        co_await announcer.announce(QStringLiteral("PREPARATION TIME COMPLETE. LOAD... FIRE!"));
    });
}

void DisplayStateService::announceMatchStart(MatchMode mode)
{
    if (!m_announcer) {
        return;
    }
    // The match start is spoken even when the announcer is switched off, by enabling it for these
    // lines. The off timer starts only if it was off before, so an announcer that was already on
    // is left on.
    const bool wasOff = !m_announcer->enabled();
    m_announcer->setEnabled(true);
    runWhenReady([mode](audio::SoloAnnouncer& announcer) -> QCoro::Task<> {
        if (isIssfMatch(mode)) {
            co_await announcer.announce(QStringLiteral("END OF PREPARATION AND SIGHTING...STOP"));
            co_await announcer.announce(QStringLiteral("MATCH FIRING...START"));
        } else {
            co_await announcer.announce(QStringLiteral("Sighting time complete. Match time begins now."));
        }
    });
    if (wasOff) {
        m_announcerOffTimer.stop();
        m_announcerOffTimer.start(m_timing.announcerOffMs);
    }
}

void DisplayStateService::announceMatchComplete()
{
    runWhenReady([](audio::SoloAnnouncer& announcer) -> QCoro::Task<> {
        co_await announcer.announce(QStringLiteral("Match complete. Thank you for shooting."));
    });
}

// ---- controller state and sync ----

void DisplayStateService::applyStateResponse(const Json& data)
{
    serviceLog(QStringLiteral("STATE_RESPONSE received: ") + jsonText(data));
    const bool active = flagOr(data, "isSessionActive", false);
    // A missing or unknown phase becomes preparation. An active session in that phase meets
    // neither branch below, so the display stays as it is.
    const MatchPhase phase
        = phaseFromText(jsonString(data, "phase", QStringLiteral("PREPARATION")), MatchPhase::preparation);
    const bool paused = flagOr(data, "isPaused", false);
    const qint64 elapsed = integerOr(data, "elapsed", 0);
    const DisplayMode mode = m_state.mode;
    if (active && (phase == MatchPhase::sighting || phase == MatchPhase::match)) {
        const qint64 duration = phaseDurationFor(phase);
        // Starting comes before the pause check because startPhase() clears the pause flag; a
        // session joined during a pause is started here and paused just below.
        if (mode == DisplayMode::waiting || mode == DisplayMode::configured) {
            serviceLog(QStringLiteral("STATE_SYNC: Starting session (was in ") + training::toStoredName(mode)
                + QLatin1Char(')'));
            startPhase(phase, duration);
            restartCallOutTicker();
        }
        if (paused && !m_state.isPaused) {
            serviceLog(QStringLiteral("STATE_SYNC: Pausing (was running)"));
            pauseClock();
        } else if (!paused && m_state.isPaused) {
            serviceLog(QStringLiteral("STATE_SYNC: Resuming (was paused)"));
            resumeClock();
        }
        if (phase != m_state.phase) {
            serviceLog(QStringLiteral("STATE_SYNC: Phase change to %1 (was %2)")
                           .arg(training::toStoredName(phase), training::toStoredName(m_state.phase)));
            changePhase(phase, duration);
        }
        // Also puts a clock started above in its place: joining 600 s into a match, the local
        // clock stands near 0 and is moved to 600 s.
        checkDrift(elapsed, paused);
        const qint64 at = now();
        updateDisplayState([at](DisplayState& s) {
            s.lastSyncAt = at;
            s.syncInProgress = false;
        });
    } else if (!active && (mode == DisplayMode::sighting || mode == DisplayMode::match)) {
        // Only a display in sighting or match mode is ended, so a repeated inactive answer finds
        // the results already showing and does nothing. The reason "SYNC" cannot open the review.
        serviceLog(QStringLiteral("STATE_SYNC: Stopping session (was active)"));
        stopCallOutTicker();
        endSession(QStringLiteral("SYNC"));
    }
}

void DisplayStateService::requestManualSync()
{
    // A manual sync needs a controller to ask, so it does nothing while the link is down or the
    // tablet runs alone.
    if (!m_link->isUp() || m_standaloneMode) {
        return;
    }
    updateDisplayState([](DisplayState& s) {
        s.syncInProgress = true;
        s.lastSyncShotCount = 0;
    });
    if (m_link->mode() == ConnectionMode::networked) {
        // The controller answers with a sync check of this lane alone.
        if (LaneDisplayWS* client = m_link->client()) {
            client->sendSyncRequestSelf();
        }
        m_manualSyncTimer.stop();
        m_manualSyncTimer.start(m_timing.manualSyncMs);
    } else {
        requestSync();
    }
    Q_EMIT changed();
}

void DisplayStateService::applySyncResponse(const Json& data)
{
    const QString forDisplayId = jsonString(data, "forDisplayId");
    const QString syncType = jsonString(data, "syncType", QStringLiteral("SYNC_OK"));
    // Checked before the pending count, so an answer meant for another display does not use up
    // this one's request. An answer that names no display is taken as meant for this one.
    if (!forDisplayId.isEmpty() && forDisplayId != m_displayId) {
        serviceLog(QStringLiteral("Ignoring sync for %1 (I am %2)").arg(forDisplayId, m_displayId));
        return;
    }
    // Only an answer to an open request may change the state. Each accepted one takes one off the
    // count, and the baseline is dropped with the last.
    if (m_pendingSyncs == 0) {
        serviceLog(QStringLiteral("Ignoring unsolicited sync response"));
        return;
    }
    if (--m_pendingSyncs == 0) {
        m_syncBaseline.reset();
    }
    serviceLog(QStringLiteral("Sync response: ") + syncType);
    const Json* timer = jsonMember(data, "timer");
    const bool hasTimer = timer != nullptr && timer->is_object();
    const qint64 elapsed = hasTimer ? integerOr(*timer, "elapsed", 0) : 0;
    const bool timerPaused = hasTimer && flagOr(*timer, "isPaused", false);
    const qint64 at = now();
    // The shots already agree, so only the clock and the sync marks are set. A message without a
    // sync type is handled this way too. If it has no timer, the clock is left alone.
    if (syncType == QLatin1String("SYNC_OK")) {
        if (hasTimer) {
            setElapsed(elapsed * 1000, timerPaused);
        }
        updateDisplayState([at](DisplayState& s) {
            s.lastSyncAt = at;
            s.syncInProgress = false;
            s.lastSyncShotCount = 0;
        });
        Q_EMIT changed();
        return;
    }
    // Without a timer object, or with an unknown phase text, the lane is taken to be in the match.
    const MatchPhase phase = hasTimer
        ? phaseFromText(jsonString(*timer, "phase", QStringLiteral("MATCH")), MatchPhase::match)
        : MatchPhase::match;
    const QList<Json> shots = objectsOf(data, "shots");
    const QList<Json> sighters = objectsOf(data, "sighters");
    // Shared by the full and the delta sync and called inside their state updates, so shots, phase
    // and clock change in one step.
    const auto applyLists = [&](DisplayState& s) {
        s.mode = phase == MatchPhase::sighting ? DisplayMode::sighting
            : phase == MatchPhase::complete    ? DisplayMode::results
                                               : DisplayMode::match;
        if (s.mode == DisplayMode::results) {
            // A display already in review stays there; only one without an end stage is frozen.
            // Going back to sighting or match clears the stage.
            if (s.endStage == EndStage::none) {
                s.endStage = EndStage::frozenLive;
            }
        } else {
            s.endStage = EndStage::none;
        }
        // An elapsed time of 120 s puts the start 120000 ms before now.
        s.phaseStartedAt = at - elapsed * 1000;
        s.phase = phase;
        s.lastSyncAt = at;
        s.syncInProgress = false;
    };
    if (syncType == QLatin1String("SYNC_FULL")) {
        // A full sync replaces both shot lists, so shots held here but missing from the message
        // are gone afterwards.
        clearStaleZeroReview();
        QList<training::Shot> match;
        QList<training::Shot> sighting;
        for (const Json& entry : shots) {
            match.append(shotFromRecord(entry));
        }
        for (const Json& entry : sighters) {
            sighting.append(shotFromRecord(entry));
        }
        updateDisplayState([&](DisplayState& s) {
            s.matchShots = std::move(match);
            s.sightingShots = std::move(sighting);
            applyLists(s);
            // Counted from the state, because the local lists were moved from just above.
            s.lastSyncShotCount = static_cast<int>(s.matchShots.size() + s.sightingShots.size());
        });
        serviceLog(QStringLiteral("SYNC_FULL: %1 match, %2 sighters").arg(shots.size()).arg(sighters.size()));
    } else if (syncType == QLatin1String("SYNC_DELTA")) {
        updateDisplayState([&](DisplayState& s) {
            // Shots already held are skipped, so the same delta applied twice leaves the lists
            // unchanged. The sync count below takes in every shot sent, including the skipped
            // ones.
            mergeDelta(s.matchShots, shots);
            mergeDelta(s.sightingShots, sighters);
            applyLists(s);
            s.lastSyncShotCount = static_cast<int>(shots.size() + sighters.size());
        });
        serviceLog(
            QStringLiteral("SYNC_DELTA: +%1 match, +%2 sighters").arg(shots.size()).arg(sighters.size()));
    } else {
        // An unknown sync type leaves the shots and the clock as they were.
        Q_EMIT changed();
        return;
    }
    m_spread[0] = {};
    m_spread[1] = {};
    restartCallOutTicker();
    Q_EMIT changed();
}

void DisplayStateService::applySessionStop(const Json& data)
{
    const Json* total = jsonMember(data, "totalScore");
    // The total goes into the log only; the score shown is not changed by it.
    const double totalScore = total != nullptr && total->is_number() ? total->get<double>() : 0.0;
    const QString reason = jsonString(data, "reason", QStringLiteral("STOPPED"));
    serviceLog(QStringLiteral("Session stopped: %1, score: %2").arg(reason).arg(totalScore));
    endLocalPracticeIfRunning(QStringLiteral("SESSION_STOP"));
    stopCallOutTicker();
    // With no reason given this is "STOPPED", so a second stop message moves a frozen display on
    // to the review.
    endSession(reason);
}

} // namespace tarvex::lane_display
