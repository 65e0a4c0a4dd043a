#pragma once

#include "platform/json.h"
#include "training/event_type.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The foreign athlete-results document (an athlete with competitions, events and shots in metres)
// turned into a player file of this application.
namespace tarvex::players
{

// The 21 event codes the document uses.
const QHash<QString, training::EventType>& athleteEventCodes();

// True for an object with both "athlete" and "competitions".
bool isAthleteResultsDocument(const Json& document);
// "female" or "male" by the first code ending in "W" or "M"; "male" when none does.
QString genderFromEventCodes(const Json& competitions);
// The most frequent known event, the first met on a tie; airPistol10m without one.
training::EventType primaryEventFromCodes(const Json& competitions);
// Shot counts per series: finals of the 10 m events 5, 5, then 2s; other finals 5s; qualification
// 10s; else 5s, or the shots shared over the event's series list.
QList<int> seriesSizes(int shots, const QString& subevent, training::EventType event, const Json& seriesList);
// Raises std::runtime_error for an entry of the wrong type, and for a document holding no player data
// (an athlete without a name and no event with shots); the player has a "temp_pin_" placeholder.
Json convertAthleteResults(const Json& document);

} // namespace tarvex::players
