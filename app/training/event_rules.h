#pragma once

#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/session_enums.h"

#include <optional>

// The fixed rules of the disciplines: series sizes, target families and when
// scores show decimals.
namespace tarvex::training
{

struct Series;

// 5 for the four 25 m events, 10 for all others.
int shotsPerSeriesForEvent(EventType event);
// Finals-type modes: 5 in stages 0 and 1, 2 from stage 2 on; 10 otherwise.
int shotsPerSeriesForMode(MatchMode mode, int stage = 0);
// Holds at least the first-stage series size of the mode in match shots.
bool isSeriesComplete(const Series& series, MatchMode mode);

TargetType targetTypeForEvent(EventType event);
// The event a target family stands for in the session transfer form.
QString eventNameForTargetType(TargetType targetType);
// The event a stored session was shot in: the one it was stored with; else the given event when the
// session's target family fits it; else the event the target family stands for.
EventType sessionEventType(std::optional<EventType> stored, TargetType target, EventType fallback);

bool usesDecimalScoring(
    EventType event, MatchMode mode, bool integerOverride = false, bool decimalForAirRifle = false);

} // namespace tarvex::training
