/*
 * Turns a player event into a database row and back. Writing is exact, while reading replaces most
 * unusable values with defaults so that one odd column does not lose the event.
 */
#include "players/player_event.h"

#include "training/record_error.h"
#include "training/record_values.h"

namespace tarvex::players
{

using training::EventType;

Json PlayerEvent::toMap() const
{
    Json row = Json::object();
    if (id) {
        row["id"] = *id;
    }
    row["playerId"] = playerId;
    row["eventType"] = training::toStoredName(eventType);
    // Stored as the integer 1 or 0, which is the form fromMap tests for with isIntegerOne.
    row["isPrimary"] = isPrimary ? 1 : 0;
    row["bestScore"] = bestScore;
    row["avgScore"] = avgScore;
    row["totalSessions"] = totalSessions;
    row["addedAt"] = training::isoJson(addedAt);
    row["lastUsedAt"] = training::isoJson(lastUsedAt);
    return row;
}

PlayerEvent PlayerEvent::fromMap(const Json& row)
{
    PlayerEvent event;
    event.id = training::tryInteger(training::member(row, "id"));
    const Json& playerId = training::member(row, "playerId");
    // The one column without a fallback: equality and hashing rest on the player id, so an event
    // without it could not be told from another player's.
    if (!playerId.is_string()) {
        throw training::RecordError(QStringLiteral("playerId is not a text"));
    }
    event.playerId = QString::fromStdString(playerId.get<std::string>());
    const Json& eventType = training::member(row, "eventType");
    // Covers a missing or non-text value; a text is left to fromStoredName to resolve.
    event.eventType = eventType.is_string()
        ? training::fromStoredName<EventType>(QString::fromStdString(eventType.get<std::string>()))
        : EventType::airPistol10m;
    event.isPrimary = training::isIntegerOne(training::member(row, "isPrimary"));
    event.bestScore = training::toReal(training::member(row, "bestScore"));
    event.avgScore = training::toReal(training::member(row, "avgScore"));
    event.totalSessions = static_cast<int>(training::toInteger(training::member(row, "totalSessions")));

    const Json& addedAt = training::member(row, "addedAt");
    // A missing date keeps the member's initial value, the current time, and an unreadable one
    // gets the current time too, so such a row shows a new addedAt at each read.
    if (addedAt.is_string()) {
        event.addedAt = training::parseIsoDateTime(QString::fromStdString(addedAt.get<std::string>()))
                            .value_or(QDateTime::currentDateTime());
    }
    const Json& lastUsedAt = training::member(row, "lastUsedAt");
    if (lastUsedAt.is_string()) {
        // Unlike addedAt, an unreadable date stays empty here, the same as an event never used.
        event.lastUsedAt = training::parseIsoDateTime(QString::fromStdString(lastUsedAt.get<std::string>()));
    }
    return event;
}

QString PlayerEvent::toString() const
{
    return QStringLiteral("PlayerEvent(playerId: ") + playerId + QStringLiteral(", event: ")
        + training::eventFullName(eventType) + QStringLiteral(", sessions: ") + QString::number(totalSessions)
        + QLatin1Char(')');
}

} // namespace tarvex::players
