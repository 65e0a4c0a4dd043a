/*
 * Maps events, modes and target families onto each other by fixed comparisons, without state.
 * Going from event to target loses detail, as five events share custom. The way back can therefore
 * name only one event per family, and sessionEventType tries the stored event and the fallback
 * before settling for that one.
 */
#include "training/event_rules.h"

#include "training/series.h"

namespace tarvex::training
{

int shotsPerSeriesForEvent(EventType event)
{
    return is25mEvent(event) ? 5 : 10;
}

int shotsPerSeriesForMode(MatchMode mode, int stage)
{
    if (isFinalsMode(mode)) {
        return stage < 2 ? 5 : 2;
    }
    return 10;
}

bool isSeriesComplete(const Series& series, MatchMode mode)
{
    // With stage 0 a finals series needs 5 shots and any other 10; extra shots keep it complete.
    return series.shots.size() >= shotsPerSeriesForMode(mode, 0);
}

TargetType targetTypeForEvent(EventType event)
{
    switch (event) {
    case EventType::airPistol10m:
        return TargetType::airPistol;
    case EventType::airRifle10m:
        return TargetType::airRifle;
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return TargetType::smallbore;
    case EventType::sportsPistol25m:
    case EventType::standardPistol25m:
    case EventType::centreFire25m:
    case EventType::rapidFire25m:
    case EventType::freePistol50m:
        return TargetType::custom;
    }
    return TargetType::custom;
}

QString eventNameForTargetType(TargetType targetType)
{
    switch (targetType) {
    case TargetType::airPistol:
        return valueName(EventType::airPistol10m);
    case TargetType::airRifle:
        return valueName(EventType::airRifle10m);
    case TargetType::smallbore:
        return valueName(EventType::rifleProne50m);
    case TargetType::custom:
        return valueName(EventType::standardPistol25m);
    }
    return valueName(EventType::standardPistol25m);
}

EventType sessionEventType(std::optional<EventType> stored, TargetType target, EventType fallback)
{
    if (stored) {
        return *stored;
    }
    // Keeps detail the switch below would lose: centreFire25m with a custom target stays, while
    // airRifle10m with a custom target fails here and becomes standardPistol25m.
    if (targetTypeForEvent(fallback) == target) {
        return fallback;
    }
    switch (target) {
    case TargetType::airPistol:
        return EventType::airPistol10m;
    case TargetType::airRifle:
        return EventType::airRifle10m;
    case TargetType::smallbore:
        return EventType::rifleProne50m;
    case TargetType::custom:
        return EventType::standardPistol25m;
    }
    return fallback;
}

bool usesDecimalScoring(EventType event, MatchMode mode, bool integerOverride, bool decimalForAirRifle)
{
    // The order decides: the integer override beats even a finals mode, and decimalForAirRifle
    // counts only for airRifle10m outside finals.
    if (integerOverride) {
        return false;
    }
    if (isFinalsMode(mode)) {
        return true;
    }
    if (event == EventType::airRifle10m) {
        return decimalForAirRifle;
    }
    return false;
}

} // namespace tarvex::training
