#include "players/tablet_player.h"

#include "training/record_error.h"
#include "training/record_values.h"

namespace tarvex::players
{

using training::EventType;
using training::member;

namespace
{

QString requiredText(const Json& row, const char* key)
{
    const Json& value = member(row, key);
    if (!value.is_string()) {
        throw training::RecordError(QStringLiteral("%1 is not a text").arg(QLatin1String(key)));
    }
    return QString::fromStdString(value.get<std::string>());
}

} // namespace

Json TabletPlayer::toMap() const
{
    Json row = Json::object();
    row["id"] = id;
    row["name"] = name;
    row["gender"] = isMale ? "male" : "female";
    row["eventType"] = training::toStoredName(eventType);
    row["createdAt"] = training::isoJson(createdAt);
    return row;
}

TabletPlayer TabletPlayer::fromMap(const Json& row)
{
    TabletPlayer player;
    player.id = requiredText(row, "id");
    player.name = requiredText(row, "name");
    const Json& gender = member(row, "gender");
    player.isMale = gender.is_null() || (gender.is_string() && gender.get<std::string>() == "male");
    const Json& event = member(row, "eventType");
    player.eventType = event.is_string()
        ? training::tryFromStoredName<EventType>(QString::fromStdString(event.get<std::string>()))
              .value_or(EventType::airRifle10m)
        : EventType::airRifle10m;
    const auto createdAt = training::parseIsoDateTime(requiredText(row, "createdAt"));
    if (!createdAt) {
        throw training::RecordError(QStringLiteral("createdAt is not an ISO-8601 date-time"));
    }
    player.createdAt = *createdAt;
    return player;
}

} // namespace tarvex::players
