#pragma once

#include <QMetaType>

#include "training/stored_names.h"

namespace tarvex::training
{

// The nine disciplines. The declared order is relied on (index ranges pick the
// 25 m and 50 m events), so new values go at the end.
enum class EventType {
    airPistol10m,
    airRifle10m,
    sportsPistol25m,
    standardPistol25m,
    centreFire25m,
    rapidFire25m,
    rifleProne50m,
    rifle3P50m,
    freePistol50m,
};

// Events are stored by their bare value name ("airRifle10m").
template <> struct StoredNames<EventType> {
    static constexpr std::string_view prefix {};
    static constexpr std::array<std::string_view, 9> names { "airPistol10m", "airRifle10m", "sportsPistol25m",
        "standardPistol25m", "centreFire25m", "rapidFire25m", "rifleProne50m", "rifle3P50m",
        "freePistol50m" };
    static constexpr EventType fallback = EventType::airPistol10m;
};

// "AP 10m", "R 50m Prone", ...
QString eventShortName(EventType event);
// "10m Air Pistol", "50m Rifle 3P", ...
QString eventFullName(EventType event);
// 10, 25 or 50.
int eventDistanceMetres(EventType event);

// Half the outermost scoring ring's diameter of the event's target, millimetres.
double outerScoringRadius(EventType event);

bool is25mEvent(EventType event);
bool is50mEvent(EventType event);

} // namespace tarvex::training

Q_DECLARE_METATYPE(tarvex::training::EventType)
Q_DECLARE_METATYPE(std::optional<tarvex::training::EventType>)
