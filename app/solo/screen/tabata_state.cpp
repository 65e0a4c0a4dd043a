/*
 * Writes the rhythm timer's value as a JSON map and compares two such values.
 */
#include "solo/screen/tabata_state.h"

namespace tarvex::solo
{

Json TabataState::toMap() const
{
    Json map = Json::object();
    map["isEnabled"] = isEnabled;
    // The cast gives the number one fixed type, whatever type the library counts seconds in.
    map["restDuration"] = static_cast<qint64>(restDuration.count());
    map["alertDuration"] = static_cast<qint64>(alertDuration.count());
    map["firingDuration"] = static_cast<qint64>(firingDuration.count());
    map["currentPhase"] = training::toStoredName(currentPhase);
    map["remainingTime"] = static_cast<qint64>(remainingTime.count());
    map["totalShots"] = totalShots;
    // The key is there even before the first shot, then holding null.
    map["lastShotTime"] = lastShotTime ? Json(*lastShotTime) : Json(nullptr);
    return map;
}

bool TabataState::operator==(const TabataState& other) const
{
    // A new shot still makes two values differ when it raises totalShots.
    return isEnabled == other.isEnabled && restDuration == other.restDuration
        && alertDuration == other.alertDuration && firingDuration == other.firingDuration
        && currentPhase == other.currentPhase && remainingTime == other.remainingTime
        && totalShots == other.totalShots;
}

} // namespace tarvex::solo
