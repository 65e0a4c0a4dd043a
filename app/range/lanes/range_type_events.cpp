/*
 * Fixed lists that tie each range type to its events and give the display order; callers get a
 * fresh list each time.
 */
#include "range/lanes/range_type_events.h"

namespace tarvex::range
{

using training::EventType;

QList<EventType> eventsForRangeType(shell::RangeType type)
{
    switch (type) {
    case shell::RangeType::range25m:
        return { EventType::sportsPistol25m, EventType::standardPistol25m, EventType::centreFire25m,
            EventType::rapidFire25m };
    case shell::RangeType::range50m:
        return { EventType::freePistol50m, EventType::rifleProne50m, EventType::rifle3P50m };
    case shell::RangeType::range10m:
        // Leaves the switch for the 10 m list below, which also answers for a value outside the
        // enum.
        break;
    }
    return { EventType::airPistol10m, EventType::airRifle10m };
}

QList<shell::RangeType> allRangeTypes()
{
    return { shell::RangeType::range10m, shell::RangeType::range25m, shell::RangeType::range50m };
}

} // namespace tarvex::range
