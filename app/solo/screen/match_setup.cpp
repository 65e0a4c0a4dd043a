/*
 * Turns a session preset and the player's event into the starting values of a solo session: target
 * face, scoring, series count, phase times and the modes on offer, plus the series in which a
 * restored session resumes. The functions keep no state and depend only on their arguments, so
 * they can be called in any order.
 */
#include "solo/screen/match_setup.h"

#include "players/player.h"
#include "training/event_rules.h"

#include <algorithm>

namespace tarvex::solo
{

using training::EventType;
using training::MatchMode;
using training::MatchPhase;
using namespace std::chrono_literals;

// With neither event nor player the face is air pistol. Events without a case of their own get the
// custom face.
training::TargetType targetTypeForPreset(const training::SessionTimingPreset& preset)
{
    using training::TargetType;
    if (!preset.eventType) {
        return (!preset.player || preset.player->isAirPistol) ? TargetType::airPistol : TargetType::airRifle;
    }
    switch (*preset.eventType) {
    case EventType::airPistol10m:
        return TargetType::airPistol;
    case EventType::airRifle10m:
        return TargetType::airRifle;
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return TargetType::smallbore;
    default:
        return TargetType::custom;
    }
}

bool decimalScoringFor(const training::SessionTimingPreset& preset, std::optional<EventType> playerEvent)
{
    const bool finals = training::isFinalsMode(preset.mode);
    // Goes by the player's event, even when the preset names another one, and comes first so that
    // the air pistol rule below cannot turn decimals back on for free pistol finals.
    if (playerEvent == EventType::freePistol50m || (playerEvent == EventType::rifle3P50m && !finals)) {
        return false;
    }
    const std::optional<EventType> sessionEvent = preset.eventType ? preset.eventType : playerEvent;
    // Either the event or the player's air pistol setting is enough. Such a session shows whole
    // rings in match60 and decimals in finals, while an air rifle session shows decimals in both.
    const bool airPistol = sessionEvent == EventType::airPistol10m || (preset.player && preset.player->isAirPistol);
    return airPistol ? finals : true;
}

int seriesCountFor(const training::SessionTimingPreset& preset, std::optional<EventType> event)
{
    const MatchMode mode = preset.mode;
    if (event == EventType::rifle3P50m) {
        if (mode == MatchMode::practice) {
            return 6;
        }
        if (training::isFinalsMode(mode)) {
            return 5;
        }
        // Ten-shot series: 120 shots make 12.
        return preset.shotCount / 10;
    }
    if (event && training::is25mEvent(*event) && (mode == MatchMode::match40 || mode == MatchMode::match60)) {
        // Five-shot series: a 25 m match needs its whole course (12 or 6 series), not 6 or 4 of them.
        return std::max(1, (preset.shotCount + 4) / 5);
    }
    if (mode == MatchMode::match40) {
        return 4;
    }
    if (training::isFinalsMode(mode)) {
        return 9;
    }
    return 6;
}

std::chrono::seconds phaseTimeFor(const training::SessionTimingPreset& preset, MatchPhase phase)
{
    switch (phase) {
    case MatchPhase::preparation:
        return 60s;
    case MatchPhase::sighting:
        return 900s;
    case MatchPhase::complete:
        return 0s;
    case MatchPhase::match:
        // Only the match phase depends on the mode, so it alone goes on to the second switch.
        break;
    }
    switch (preset.mode) {
    case MatchMode::practice:
        return 3600s;
    case MatchMode::match60:
    case MatchMode::match40:
        return std::chrono::duration_cast<std::chrono::seconds>(preset.matchDuration);
    default:
        return 4500s;
    }
}

QList<MatchMode> offeredModesFor(const training::SessionTimingPreset& preset, std::optional<EventType> playerEvent)
{
    QList<MatchMode> modes { MatchMode::practice, MatchMode::match40, MatchMode::match60 };
    if (!preset.player) {
        modes.append(MatchMode::finals);
    } else {
        // A player whose event is unknown passes this test and is offered finals, but not the 10 m
        // mode below.
        if (playerEvent != EventType::freePistol50m && playerEvent != EventType::rifleProne50m) {
            modes.append(MatchMode::finals);
        }
        if (playerEvent == EventType::airPistol10m || playerEvent == EventType::airRifle10m) {
            modes.append(MatchMode::txAcademy);
        }
    }
    // Removed last, so it works whichever rule added the mode. An air pistol player in match60 is
    // left with practice, match40, finals and txAcademy.
    modes.removeAll(preset.mode);
    return modes;
}

int restoredSeriesIndex(const QList<training::Series>& series, MatchMode mode)
{
    int index = 0;
    if (series.isEmpty()) {
        return index;
    }
    // Searching from the end passes over gaps: with 10, 0 and 3 shots the result is index 2. If no
    // series has shots, the index stays 0.
    for (int i = static_cast<int>(series.size()) - 1; i >= 0; --i) {
        if (!series.at(i).shots.isEmpty()) {
            index = i;
            break;
        }
    }
    // With series of 10, 10, 0 and 0 shots, index 1 is complete and the session resumes at 2. A
    // complete last series has no successor, so the index stays on it.
    if (index < static_cast<int>(series.size()) - 1 && training::isSeriesComplete(series.at(index), mode)) {
        ++index;
    }
    return index;
}

} // namespace tarvex::solo
