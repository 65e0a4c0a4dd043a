#include "target/connection_event.h"

namespace tarvex::target
{

namespace
{

template <typename T> Json orNull(const std::optional<T>& value)
{
    return value ? Json(*value) : Json();
}

} // namespace

Json ConnectionEvent::toMap() const
{
    Json row = Json::object();
    row["laneNumber"] = laneNumber;
    row["eventType"] = training::valueName(eventType);
    row["timestamp"] = timestamp.toMSecsSinceEpoch();
    row["rssiDbm"] = orNull(rssiDbm);
    row["reason"] = orNull(reason);
    row["downtimeMs"] = downtime ? Json(static_cast<qint64>(downtime->count())) : Json();
    row["shotsRecovered"] = shotsRecovered.value_or(0);
    row["sessionActive"] = sessionActive.value_or(false) ? 1 : 0;
    row["competitionId"] = orNull(competitionId);
    row["relayId"] = orNull(relayId);
    return row;
}

} // namespace tarvex::target
