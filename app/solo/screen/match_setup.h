#pragma once

#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/series.h"
#include "training/session_enums.h"
#include "training/session_timing_preset.h"

#include <QList>

#include <chrono>
#include <optional>

namespace tarvex::solo
{

// The rules the solo screen sets a session up by, from its preset and the player's event.

// The target face: by the preset's event, else air pistol or air rifle by the preset's player.
training::TargetType targetTypeForPreset(const training::SessionTimingPreset& preset);
// Decimal scores are shown unless the event or the air pistol rule says whole rings.
bool decimalScoringFor(const training::SessionTimingPreset& preset, std::optional<training::EventType> playerEvent);
// How many series a new session starts with.
int seriesCountFor(const training::SessionTimingPreset& preset, std::optional<training::EventType> event);
// The time of a phase when it begins, outside the finals modes.
std::chrono::seconds phaseTimeFor(const training::SessionTimingPreset& preset, training::MatchPhase phase);
// The modes the "Change Match Mode" dialog offers: never the running one.
QList<training::MatchMode> offeredModesFor(
    const training::SessionTimingPreset& preset, std::optional<training::EventType> playerEvent);
// The series a restored session goes on in: the last one with match shots, or the next one when
// that is complete.
int restoredSeriesIndex(const QList<training::Series>& series, training::MatchMode mode);

} // namespace tarvex::solo
