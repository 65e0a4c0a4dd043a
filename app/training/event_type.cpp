/*
 * Answers questions of naming, size and distance from the event value alone. Names and radii come
 * from switches, while the distance rests on the declared order: a closed index range for 25 m,
 * everything from rifleProne50m on for 50 m, and 10 m for the rest.
 */
#include "training/event_type.h"

namespace tarvex::training
{

QString eventShortName(EventType event)
{
    switch (event) {
    case EventType::airPistol10m:
        return QStringLiteral("AP 10m");
    case EventType::airRifle10m:
        return QStringLiteral("AR 10m");
    case EventType::sportsPistol25m:
        return QStringLiteral("SP 25m");
    case EventType::standardPistol25m:
        return QStringLiteral("STP 25m");
    case EventType::centreFire25m:
        return QStringLiteral("CFP 25m");
    case EventType::rapidFire25m:
        return QStringLiteral("RFP 25m");
    case EventType::rifleProne50m:
        return QStringLiteral("R 50m Prone");
    case EventType::rifle3P50m:
        return QStringLiteral("R 50m 3P");
    case EventType::freePistol50m:
        return QStringLiteral("FP 50m");
    }
    // Reached only by a value outside the enumeration, which gets a null QString.
    return {};
}

QString eventFullName(EventType event)
{
    switch (event) {
    case EventType::airPistol10m:
        return QStringLiteral("10m Air Pistol");
    case EventType::airRifle10m:
        return QStringLiteral("10m Air Rifle");
    case EventType::sportsPistol25m:
        return QStringLiteral("25m Sports Pistol");
    case EventType::standardPistol25m:
        return QStringLiteral("25m Standard Pistol");
    case EventType::centreFire25m:
        return QStringLiteral("25m Centre Fire Pistol");
    case EventType::rapidFire25m:
        return QStringLiteral("25m Rapid Fire Pistol");
    case EventType::rifleProne50m:
        return QStringLiteral("50m Rifle Prone");
    case EventType::rifle3P50m:
        return QStringLiteral("50m Rifle 3P");
    case EventType::freePistol50m:
        return QStringLiteral("50m Free Pistol");
    }
    return {};
}

double outerScoringRadius(EventType event)
{
    switch (event) {
    case EventType::airPistol10m:
        return 77.75;
    case EventType::airRifle10m:
        return 22.75;
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return 77.2;
    // Takes the four 25 m events and freePistol50m, and would also take an event added later
    // without a case.
    default:
        return 250.0;
    }
}

bool is25mEvent(EventType event)
{
    // The range runs from index 2 (sportsPistol25m) to 5 (rapidFire25m), so an event inserted
    // between them would count as 25 m.
    const int index = static_cast<int>(event);
    return index >= static_cast<int>(EventType::sportsPistol25m)
        && index <= static_cast<int>(EventType::rapidFire25m);
}

bool is50mEvent(EventType event)
{
    // There is no upper bound: indexes 6 to 8 pass now, and an event appended after freePistol50m
    // would count as 50 m too.
    return static_cast<int>(event) >= static_cast<int>(EventType::rifleProne50m);
}

int eventDistanceMetres(EventType event)
{
    if (is25mEvent(event)) {
        return 25;
    }
    if (is50mEvent(event)) {
        return 50;
    }
    return 10;
}

} // namespace tarvex::training
