/*
 * Converts a club to and from a stored row, and compares and prints it. The subscription is the
 * field whose shape differs between the two: a JSON value in memory, its text in the row.
 */
#include "accounts/clubs/club.h"

#include "accounts/clubs/club_row.h"

namespace tarvex::clubs
{

namespace
{

// Accepts the object itself or its JSON text. Null, a number, an empty text or a text that parses
// to another type, such as a list, gives none.
std::optional<Json> subscriptionFrom(const Json& row)
{
    const auto it = row.find("subscription");
    if (it == row.end()) {
        return std::nullopt;
    }
    if (it->is_object()) {
        return *it;
    }
    if (it->is_string() && !it->get<std::string>().empty()) {
        Json parsed = parseJson(QString::fromStdString(it->get<std::string>()));
        if (parsed.is_object()) {
            return parsed;
        }
    }
    return std::nullopt;
}

} // namespace

Club Club::fromMap(const Json& row)
{
    Club club;
    club.id = rowText(row, "id");
    club.ownerUid = rowText(row, "ownerUid");
    club.name = rowText(row, "name");
    club.logoPath = rowOptionalText(row, "logoPath");
    club.subscription = row.is_object() ? subscriptionFrom(row) : std::nullopt;
    club.createdAt = rowTime(row, "createdAt");
    return club;
}

Json Club::toMap() const
{
    Json row = Json::object();
    row["id"] = id;
    row["ownerUid"] = ownerUid;
    row["name"] = name;
    row["logoPath"] = textValue(logoPath);
    // Written as a string and not as a nested object; subscriptionFrom parses it back. A missing
    // subscription is written as null, so the key is there either way.
    row["subscription"] = subscription ? Json(jsonText(*subscription)) : Json(nullptr);
    row["createdAt"] = timestampText(createdAt);
    return row;
}

QString Club::displayText() const
{
    return QStringLiteral("Club(id: ") + id + QStringLiteral(", owner: ") + ownerUid + QStringLiteral(", name: ")
        + name + QStringLiteral(")");
}

bool Club::operator==(const Club& other) const
{
    // Subscriptions are compared by their JSON text, and a missing one equals only another missing
    // one.
    const auto subscriptionText = [](const std::optional<Json>& value) {
        return value ? std::optional<QString>(jsonText(*value)) : std::nullopt;
    };
    return id == other.id && ownerUid == other.ownerUid && name == other.name && logoPath == other.logoPath
        && subscriptionText(subscription) == subscriptionText(other.subscription) && createdAt == other.createdAt;
}

} // namespace tarvex::clubs
