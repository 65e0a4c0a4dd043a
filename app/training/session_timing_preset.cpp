/*
 * Builds the start settings of a solo session from fixed tables, or from a stored session that is
 * being continued. timingPresetFor() picks a table by the event's distance, and the tables rely on
 * two builders: one for open-ended practice counting up, one for a timed match counting down. A
 * table may change what it passes on or gets back, so mode, phases and course can differ from a
 * plain builder result. resumePresetFor() uses no table. No state is kept here; callers get a
 * fresh value each time.
 */
#include "training/session_timing_preset.h"

#include "training/session.h"

namespace tarvex::training
{

namespace
{

using std::chrono::minutes;
using std::chrono::seconds;

// Takes no mode, because the tables come here only for practice. The duration is set to 24 hours,
// so a practice preset never carries the field's default of 0.
SessionTimingPreset practicePreset(std::optional<EventType> event)
{
    SessionTimingPreset preset;
    preset.mode = MatchMode::practice;
    preset.includePreparation = false;
    preset.includeSighting = false;
    preset.matchDuration = std::chrono::hours(24);
    preset.shotCount = kOpenEndedShotCount;
    preset.timerMode = TimerMode::countUp;
    preset.eventType = event;
    return preset;
}

// A sighting length of 0 switches the sighting phase off, so the flag and the length cannot
// disagree. Preparation starts off here; the 25 m table turns it on after the call.
SessionTimingPreset countDownPreset(
    MatchMode mode, std::optional<EventType> event, minutes match, int shots, minutes sighting)
{
    SessionTimingPreset preset;
    preset.mode = mode;
    preset.includePreparation = false;
    preset.includeSighting = sighting.count() > 0;
    preset.matchDuration = match;
    preset.shotCount = shots;
    preset.sightingDuration = sighting;
    preset.timerMode = TimerMode::countDown;
    preset.eventType = event;
    return preset;
}

SessionTimingPreset tenMetrePreset(MatchMode mode, std::optional<EventType> event)
{
    switch (mode) {
    case MatchMode::practice:
        return practicePreset(event);
    case MatchMode::match40:
        return countDownPreset(mode, event, minutes(50), 40, minutes(15));
    case MatchMode::finals:
    case MatchMode::txFinalsComp:
    case MatchMode::shadowFinals:
        return countDownPreset(mode, event, minutes(50), 24, minutes(5));
    // These modes leave the switch and share the 60-shot match of 75 minutes below it, where a
    // mode without a case would end up too.
    case MatchMode::match60:
    case MatchMode::txAcademy:
    case MatchMode::catchMe:
    case MatchMode::txSpread:
    case MatchMode::shadowMatch:
    case MatchMode::championshipSim:
    case MatchMode::rankMe:
        break;
    }
    return countDownPreset(mode, event, minutes(75), 60, minutes(15));
}

// The returned mode is not always the one asked for: finals of free pistol and of the default
// branch come back as match60. A caller that still needs the requested mode must keep it.
SessionTimingPreset fiftyMetrePreset(MatchMode mode, EventType event)
{
    if (mode == MatchMode::practice) {
        return practicePreset(event);
    }
    switch (event) {
    case EventType::freePistol50m:
        if (mode == MatchMode::match60 || mode == MatchMode::finals) {
            return countDownPreset(MatchMode::match60, event, minutes(90), 60, minutes(15));
        }
        return countDownPreset(mode, event, minutes(45), 30, minutes(15));
    case EventType::rifle3P50m:
        if (mode == MatchMode::match60) {
            return countDownPreset(mode, event, minutes(105), 60, minutes(15));
        }
        // The event decides the shot count, not the number in the mode's name: match40 means 30
        // shots here.
        if (mode == MatchMode::match40) {
            return countDownPreset(mode, event, minutes(55), 30, minutes(15));
        }
        // The 0 minutes make countDownPreset() clear includeSighting, so these finals have no
        // sighting phase.
        if (mode == MatchMode::finals) {
            return countDownPreset(mode, event, minutes(40), 35, minutes(0));
        }
        return countDownPreset(mode, event, minutes(45), 30, minutes(15));
    default:
        // 50 m rifle prone.
        if (mode == MatchMode::match60 || mode == MatchMode::finals) {
            return countDownPreset(MatchMode::match60, event, minutes(50), 60, minutes(15));
        }
        return countDownPreset(mode, event, minutes(35), 40, minutes(15));
    }
}

SessionTimingPreset twentyFiveMetrePreset(MatchMode mode, EventType event)
{
    SessionTimingPreset preset;
    if (mode == MatchMode::practice) {
        preset = practicePreset(event);
    } else {
        // Only match60 gets the full course. Any other mode takes the short one: rankMe with
        // standard pistol gives 60 minutes, 20 shots and 10 minutes each of preparation and
        // sighting.
        const bool full = mode == MatchMode::match60;
        minutes match { 60 };
        int shots = 30;
        switch (event) {
        case EventType::standardPistol25m:
            match = full ? minutes(180) : minutes(60);
            // The 30-shot match runs the half course of six series; other modes keep 20 shots.
            shots = full ? 60 : (mode == MatchMode::match40 ? 30 : 20);
            break;
        case EventType::rapidFire25m:
            match = full ? minutes(90) : minutes(50);
            shots = full ? 60 : 30;
            break;
        default:
            // Sports and centre-fire pistol.
            match = full ? minutes(120) : minutes(60);
            shots = full ? 60 : 30;
            break;
        }
        const minutes lead = full ? minutes(15) : minutes(10);
        preset = countDownPreset(mode, event, match, shots, lead);
        preset.includePreparation = true;
        preset.preparationDuration = lead;
    }
    // Stands after the branch above so that rapid-fire practice gets its course as well. For other
    // events course25m stays empty.
    if (event == EventType::rapidFire25m) {
        preset.course25m = MatchMode25m::rapidFire;
        preset.course25mSettings = Course25mSettings {};
    }
    return preset;
}

} // namespace

// Only the fields given change. A new event does not choose new durations, shots or a 25 m course;
// timingPresetFor() does that.
SessionTimingPreset SessionTimingPreset::resolved(
    std::optional<EventType> event, std::optional<int> shots, const QVariantMap& options) const
{
    SessionTimingPreset copy = *this;
    if (event) {
        copy.eventType = event;
    }
    if (shots) {
        copy.shotCount = *shots;
    }
    // insert() replaces the value of a name already present, so the argument wins over the preset,
    // while names found only in the preset stay.
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        copy.modeOptions.insert(it.key(), it.value());
    }
    return copy;
}

SessionTimingPreset timingPresetFor(MatchMode mode, std::optional<EventType> event)
{
    // Without an event both distance tests are skipped and the 10 m table applies, as it does for
    // an event that neither test accepts.
    if (event && is25mEvent(*event)) {
        return twentyFiveMetrePreset(mode, *event);
    }
    if (event && is50mEvent(*event)) {
        return fiftyMetrePreset(mode, *event);
    }
    return tenMetrePreset(mode, event);
}

SessionTimingPreset resumePresetFor(const Session& session)
{
    SessionTimingPreset preset;
    preset.mode = session.matchType;
    preset.includePreparation = session.includedPrepTime;
    preset.includeSighting = session.includedSightingTime;
    // A part of a second in the stored time is cut off, not rounded: 90.9 s would become 90 s.
    preset.matchDuration = std::chrono::duration_cast<seconds>(session.remainingTime);
    // The whole match: the shots still to come and the match shots already kept, so that counts,
    // totals and the result card of a resumed match read as if it had not been interrupted.
    int kept = 0;
    for (const Series& series : session.series) {
        kept += static_cast<int>(series.shots.size());
    }
    // With 22 shots in the series and 38 remaining this gives 60. A session without series gives
    // the remaining count alone.
    preset.shotCount = session.shotsRemaining + kept;
    // Both lengths are filled in even when the phase flags copied above are off, so a length here
    // does not mean that its phase is included.
    preset.preparationDuration = minutes(15);
    preset.sightingDuration = minutes(15);
    preset.timerMode = TimerMode::countDown;
    return preset;
}

} // namespace tarvex::training
