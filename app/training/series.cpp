/*
 * Writes a series in two forms: a flat row without its shots, and a nested map that carries match
 * and sighting shots in list order. The two differ in key names and value kinds, so a reader of
 * one cannot take the other unchanged.
 */
#include "training/series.h"

#include "training/event_rules.h"
#include "training/record_values.h"

namespace tarvex::training
{

Json Series::toMap() const
{
    Json row = Json::object();
    row["id"] = id;
    row["sessionId"] = sessionId;
    row["seriesIndex"] = index;
    row["totalScore"] = totalScore;
    row["decimalTotalScore"] = decimalTotalScore;
    row["isComplete"] = isComplete ? 1 : 0;
    row["startTime"] = isoJson(startTime);
    row["endTime"] = isoJson(endTime);
    row["undo_count"] = undoCount;
    // Series has no field for this key or the next; both are written as null so that the row still
    // has them.
    row["last_undo_time"] = nullptr;
    row["position"] = nullptr;
    return row;
}

Json Series::toTransferMap(MatchMode sessionMode, const QString& sessionIdFallback) const
{
    Json map = Json::object();
    map["id"] = id;
    map["sessionId"] = sessionId.isEmpty() ? sessionIdFallback : sessionId;
    map["index"] = index;
    map["totalScore"] = totalScore;
    map["decimalTotalScore"] = decimalTotalScore;
    // A JSON boolean here, where the row form holds 0 or 1.
    map["isComplete"] = isSeriesComplete(*this, sessionMode);
    map["startTime"] = isoJson(startTime);
    map["endTime"] = isoJson(endTime);
    Json shotList = Json::array();
    for (const Shot& shot : shots) {
        shotList.push_back(shot.toTransferMap());
    }
    map["shots"] = std::move(shotList);
    Json sightingList = Json::array();
    for (const Shot& shot : sightingShots) {
        sightingList.push_back(shot.toTransferMap());
    }
    map["sightingShots"] = std::move(sightingList);
    return map;
}

} // namespace tarvex::training
